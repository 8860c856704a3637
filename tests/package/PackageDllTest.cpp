#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistryRead.h"
#include "Version.h"
#include "kit/Handles.h"
#include "support/Sandbox.h"

namespace {

// A build-tree file as a path this process can open.
std::string BuildFile(std::string p) {
  for (char& c : p)
    if (c == '/') c = '\\';
  // "/home/x" becomes "\home\x" and then "Z:\home\x", Z: being the drive where Wine shows the Unix
  // root. A path with a drive letter only has its slashes turned.
  return p[0] == '\\' ? "Z:" + p : p;
}

std::string PackageFile() {
  return BuildFile(TSYEX_PATH);
}

// The file's version resource; empty when it has none.
std::vector<char> VersionInfo(const std::string& file) {
  // The API demands this argument but merely sets it to zero.
  DWORD handle = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(file.c_str(), &handle);
  std::vector<char> info(size);
  // No resource and a failed read both end as an empty vector, so callers need a single check.
  if (size == 0 || !::GetFileVersionInfoA(file.c_str(), 0, size, info.data())) info.clear();
  return info;
}

// 0409 is US English and 04B0 the Unicode code page, 1200. The value found points into info, so it
// is returned as a string copy; a missing one gives an empty string.
std::string VersionString(const std::vector<char>& info, const std::string& name) {
  const std::string query = "\\StringFileInfo\\040904B0\\" + name;
  char* value = nullptr;
  UINT len = 0;
  if (info.empty() || !::VerQueryValueA(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &len) ||
      !value)
    return {};
  return value;
}

using EntryPoint = int(WINAPI*)(DWORD);

// Null when the name is not exported. The step through void* avoids compiler warnings about
// casting between unlike function types.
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

  char host[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, host, sizeof(host));
  const std::string folder(host, std::string(host).rfind('\\') + 1);
  const char* const addIns = "Software\\Microsoft\\DevStudio\\6.0\\AddIns\\TSY.TSY.1";
  // Without the add-in in the host's IDE folder nothing names it.
  EXPECT_EQ(init(0), 1);
  EXPECT_FALSE(ReadString(HKEY_CURRENT_USER, "Software\\Tessaly", "Path"));
  EXPECT_FALSE(ReadString(HKEY_CURRENT_USER, addIns, nullptr));

  const std::string ide = folder + "IDE", addIn = ide + "\\TSY.dll";
  ::CreateDirectoryA(ide.c_str(), nullptr);
  kit::unique_handle file(::CreateFileA(addIn.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  ASSERT_NE(file.get(), INVALID_HANDLE_VALUE) << addIn;
  file.reset();
  EXPECT_EQ(init(0), 1);
  ::DeleteFileA(addIn.c_str());
  ::RemoveDirectoryA(ide.c_str());
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\Tessaly", "Path"), folder + "IDE\\");
  EXPECT_EQ(ReadString(HKEY_CURRENT_USER, addIns, nullptr), "1");
  EXPECT_EQ(exit(0), 1);
}

TEST(PackageDll, BothModulesCarryTheBuildsVersion) {
  // The macro has to expand to at least four numbers, separated by commas, as indexes 0 to 3 are
  // read.
  const DWORD numbers[] = {TSY_VERSION_NUMBERS};
  for (const std::string& file : {PackageFile(), BuildFile(TSY_DLL_PATH)}) {
    const std::vector<char> info = VersionInfo(file);
    ASSERT_FALSE(info.empty()) << file;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(::VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &len)) << file;
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(numbers[1], numbers[0])) << file;
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(numbers[3], numbers[2])) << file;
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS) << file;
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_DLL)) << file;
    EXPECT_EQ(VersionString(info, "FileVersion"), TSY_VERSION_TEXT) << file;
    EXPECT_EQ(VersionString(info, "ProductVersion"), TSY_VERSION_TEXT) << file;
  }
}

TEST(PackageDll, CarriesItsVersionResource) {
  const std::vector<char> info = VersionInfo(PackageFile());
  ASSERT_FALSE(info.empty());
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  ASSERT_TRUE(::VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
  // Masked, so that other flags, such as the debug one, do not affect the result.
  EXPECT_EQ(fixed->dwFileFlags & (VS_FF_PRIVATEBUILD | VS_FF_SPECIALBUILD),
            DWORD(VS_FF_PRIVATEBUILD | VS_FF_SPECIALBUILD));

  struct Entry {
    const char* name;
    const char* value;
  } entries[] = {
      {"Comments", "The extension module of Tessaly."},
      {"FileDescription", "Tessaly Extension DLL"},
      {"PrivateBuild", TSY_VERSION_TEXT},
      {"SpecialBuild", TSY_VERSION_TEXT},
      {"InternalName", "TSYEx"},
      {"OriginalFilename", "TSYEX.PKG"},
      {"LegalTrademarks", "Tessaly"},
      {"ProductName", "Tessaly Extension for Visual C++ 6.0"},
  };
  for (const Entry& e : entries) EXPECT_EQ(VersionString(info, e.name), e.value) << e.name;
}

}  // namespace
