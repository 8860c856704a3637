#pragma once
// The headers every test program precompiles once: GoogleTest's templates and the Windows
// headers are most of a test file's compile time.
#include <windows.h>
// After windows.h: these need its types.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <ole2.h>
#include <oleacc.h>
#include <shlobj.h>

#include <map>
#include <memory>
#include <string>
#include <vector>
