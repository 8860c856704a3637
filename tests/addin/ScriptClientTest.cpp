// The add-in object as a scripting client sees it: created by its ProgID from VBScript run
// by cscript, it names itself through the type information of the module's own library.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kit/Handles.h"
#include "support/IdeProcess.h"
#include "support/Sandbox.h"

namespace {

TEST(ScriptClient, VbScriptCreatesTheObjectByItsProgIdAndSeesItsTypeName) {
  kit::unique_hmodule dll(::LoadLibraryA(testing_support::NativePath(TSY_DLL_PATH).c_str()));
  ASSERT_TRUE(dll);
  using Entry = HRESULT(WINAPI*)();
  auto entry = [&](const char* name) {
    return reinterpret_cast<Entry>(reinterpret_cast<void*>(::GetProcAddress(dll.get(), name)));
  };
  // cscript is another process: the registration is real here (this test has the desktop
  // session to itself) and goes again at the end.
  ASSERT_EQ(entry("DllRegisterServer")(), S_OK);
  testing_support::TempDir dir;
  std::ofstream(dir.path() + "\\name.vbs") << "Set o = CreateObject(\"TSY.TSY.1\")\r\n"
                                              "WScript.Echo TypeName(o)\r\n";
  const DWORD code =
      testing_support::RunProcess("cmd.exe /c cscript.exe //nologo name.vbs > name.txt", dir.path(), 60000);
  const std::string out = testing_support::ReadFile(dir.path() + "\\name.txt");
  entry("DllUnregisterServer")();
  EXPECT_EQ(code, 0u) << out;
  EXPECT_EQ(out.substr(0, out.find_first_of("\r\n")), "ITSY") << out;
}

}  // namespace
