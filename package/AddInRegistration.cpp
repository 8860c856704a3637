#include "package/AddInRegistration.h"

#include <cstring>
#include <vector>

#include "kit/Handles.h"

namespace package {
namespace {

constexpr char kProductKey[] = "Software\\Tessaly";
constexpr char kAddInKey[] = "Software\\Microsoft\\DevStudio\\6.0\\AddIns\\TSY.TSY.1";
constexpr char kDescription[] =
    "A tabbed windows and documents management add-in for Microsoft Visual C++ 6.0";

bool Fits(const std::string& value) {
  return value.size() + 1 <= kValueBuffer;
}

void WriteString(HKEY key, const char* name, const std::string& value) {
  ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

// The key's default value when it is a string that fits the buffer; "1" otherwise.
std::string DefaultValueOrOne(HKEY key) {
  char buffer[kValueBuffer] = {};
  DWORD type = 0, size = sizeof(buffer);
  LONG rc = ::RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  if (rc != ERROR_SUCCESS || type != REG_SZ) return "1";
  // A value of exactly the buffer's size without its zero is too long as well.
  size_t length = strnlen(buffer, sizeof(buffer));
  if (length == sizeof(buffer)) return "1";
  return std::string(buffer, length);
}

bool FileExists(const std::string& path) {
  return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::optional<std::string> ReadHostPath(HMODULE module, size_t bufferSize) {
  std::vector<char> buffer(bufferSize, '\0');
  DWORD got = ::GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
  // A full buffer means the name was cut (and, on older systems, left unterminated).
  if (got == 0 || got >= buffer.size()) return std::nullopt;
  return std::string(buffer.data(), got);
}

void RegisterAddIn(const std::string& hostPath) {
  size_t slash = hostPath.rfind('\\');
  if (slash == std::string::npos) return;
  const std::string path = hostPath.substr(0, slash + 1) + "IDE\\";
  if (!Fits(path)) return;

  kit::unique_hkey product;
  if (::RegCreateKeyA(HKEY_CURRENT_USER, kProductKey, product.put()) != ERROR_SUCCESS) return;
  WriteString(product.get(), "Path", path);
  product.reset();

  // An entry naming no file, or a cut one, would be wrong: leave the AddIns key alone.
  const std::string filename = path + "TSY.dll";
  if (!Fits(filename)) return;

  kit::unique_hkey addIn;
  if (::RegCreateKeyA(HKEY_CURRENT_USER, kAddInKey, addIn.put()) != ERROR_SUCCESS) return;
  WriteString(addIn.get(), "Filename", filename);
  WriteString(addIn.get(), "DisplayName", "Tessaly");
  WriteString(addIn.get(), "Description", kDescription);
  WriteString(addIn.get(), nullptr, DefaultValueOrOne(addIn.get()));
}

bool ForgetMissingAddIn() {
  char filename[kValueBuffer] = {};
  DWORD type = 0, size = sizeof(filename) - 1;
  kit::unique_hkey addIn;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kAddInKey, 0, KEY_READ, addIn.put()) != ERROR_SUCCESS) return false;
  const LONG rc =
      ::RegQueryValueExA(addIn.get(), "Filename", nullptr, &type, reinterpret_cast<BYTE*>(filename), &size);
  addIn.reset();
  if (rc == ERROR_MORE_DATA) return false;  // longer than the package writes: not ours to judge
  const bool names = rc == ERROR_SUCCESS && type == REG_SZ && filename[0] != '\0';
  if (names && FileExists(filename)) return false;
  return ::RegDeleteKeyA(HKEY_CURRENT_USER, kAddInKey) == ERROR_SUCCESS;
}

void RegisterOrForgetAddIn(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('\\');
  if (slash != std::string::npos && FileExists(hostPath.substr(0, slash + 1) + "IDE\\TSY.dll"))
    RegisterAddIn(hostPath);
  else
    ForgetMissingAddIn();
}

}  // namespace package
