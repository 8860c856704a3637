#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistryRead.h"
#include "kit/Handles.h"
#include "support/Sandbox.h"

namespace {

// The build's TSYEx.pkg as a path this process can open.
std::string PackageFile() {
  std::string p = TSYEX_PATH;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p[0] == '\\' ? "Z:" + p : p;
}

using EntryPoint = int(WINAPI*)(DWORD);

EntryPoint Export(HMODULE dll, const char* name) {
  return reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(::GetProcAddress(dll, name)));
}

TEST(PackageDll, ExportsItsEntryPointsAndRegistersTheAddIn) {
  testing_support::RegistrySandbox sandbox;
  kit::unique_hmodule dll(::LoadLibraryA(PackageFile().c_str()));
  ASSERT_TRUE(dll) << PackageFile();
  auto init = Export(dll.get(), "InitPackage");
  auto exit = Export(dll.get(), "ExitPackage");
  ASSERT_TRUE(init);
  ASSERT_TRUE(exit);

  EXPECT_EQ(init(0), 1);
  char host[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, host, sizeof(host));
  std::string folder(host, std::string(host).rfind('\\') + 1);
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Tessaly", "Path"), folder + "IDE\\");
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Microsoft\\DevStudio\\6.0\\AddIns\\TSY.TSY.1", nullptr),
            "1");
  EXPECT_EQ(exit(0), 1);
}

TEST(PackageDll, CarriesItsVersionResource) {
  std::string file = PackageFile();
  DWORD handle = 0;
  DWORD size = ::GetFileVersionInfoSizeA(file.c_str(), &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(::GetFileVersionInfoA(file.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  ASSERT_TRUE(::VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(3, 2));
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(3, 2));
  EXPECT_EQ(fixed->dwFileFlags & (VS_FF_PRIVATEBUILD | VS_FF_SPECIALBUILD),
            DWORD(VS_FF_PRIVATEBUILD | VS_FF_SPECIALBUILD));
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_DLL));

  struct Entry {
    const char* name;
    const char* value;
  } entries[] = {
      {"Comments", "The extension module of Tessaly."},
      {"FileDescription", "Tessaly Extension DLL"},
      {"FileVersion", "2.3"},
      {"ProductVersion", "2.3"},
      {"PrivateBuild", "2.3"},
      {"SpecialBuild", "2.3"},
      {"InternalName", "TSYEx"},
      {"OriginalFilename", "TSYEX.PKG"},
      {"LegalTrademarks", "Tessaly"},
      {"ProductName", "Tessaly Extension for Visual C++ 6.0"},
  };
  for (const Entry& e : entries) {
    std::string query = std::string("\\StringFileInfo\\040904B0\\") + e.name;
    char* value = nullptr;
    ASSERT_TRUE(::VerQueryValueA(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &len))
        << e.name;
    EXPECT_STREQ(value, e.value) << e.name;
  }
}

}  // namespace
