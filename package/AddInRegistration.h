#pragma once
// The package's start-up work: registering the add-in with the IDE under the current user's
// AddIns key and recording the add-in's folder under the product key, or, when the add-in's
// file is gone, removing the entry that names it.
#include <windows.h>

#include <optional>
#include <string>

namespace package {

// Every value is written from one buffer of this size, terminating zero included.
constexpr size_t kValueBuffer = MAX_PATH;

// The host executable's full path, or nothing when the module file name could not be read
// whole (GetModuleFileNameA failed or cut it to fit kValueBuffer bytes).
std::optional<std::string> ReadHostPath(HMODULE module = nullptr, size_t bufferSize = kValueBuffer);

// Writes "Path" (the host's folder + "IDE\") under "Software\Tessaly", then the AddIns
// entry "TSY.TSY.1" ("Filename", "DisplayName", "Description", the default value kept or
// "1"). A value that would not fit kValueBuffer is never written cut short: without room
// for "Path" nothing is written, without room for "Filename" the AddIns entry is left alone.
void RegisterAddIn(const std::string& hostPath);

// Removes the AddIns entry "TSY.TSY.1" when the file its "Filename" names does not exist (or
// it names none): the IDE would otherwise fail to load it at every start. True when removed.
bool ForgetMissingAddIn();

// The package's start-up: RegisterAddIn when the add-in lies in the host's IDE folder, beside
// the package; else nothing of its own, and an entry naming an add-in that is gone (another
// user uninstalled it, or only the package is left until a restart) is removed.
void RegisterOrForgetAddIn(const std::string& hostPath);

}  // namespace package
