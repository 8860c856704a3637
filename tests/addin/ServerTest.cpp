// The add-in DLL as COM loads it: its registration, class factory and unload rule.
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <map>
#include <string>

#include "TSY.h"
#include "kit/ComPtr.h"
#include "kit/Handles.h"
#include "kit/Strings.h"
#include "support/Sandbox.h"

namespace {

// Turns the configured path into the backslash form, so "C:/b/x.dll" becomes "C:\b\x.dll". A path
// that starts at a root slash also gets a drive: "/b/x.dll" becomes "Z:\b\x.dll". The same string
// loads the module and stands in the expected registry values, so both uses must keep going
// through here.
std::string DllFile() {
  std::string p = TSY_DLL_PATH;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p[0] == '\\' ? "Z:" + p : p;
}

// StringFromGUID2 writes the braced form, 38 characters and a terminator, so 40 places are enough
// in both buffers. The braces are part of the registry key names built from this text.
std::string GuidText(REFGUID guid) {
  wchar_t w[40] = {};
  ::StringFromGUID2(guid, w, 40);
  char a[40] = {};
  ::WideCharToMultiByte(CP_ACP, 0, w, -1, a, sizeof(a), nullptr, nullptr);
  return a;
}

// Every key below root\path as "path|value name=data" lines (keys without values as "path|").
void Dump(HKEY root, const std::string& path, std::map<std::string, std::string>& out) {
  kit::unique_hkey key;
  // A key that cannot be opened adds no line, which is why an empty map can stand for "nothing
  // registered".
  if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return;
  // The line is made before the values are read, so a key without values still shows up. The
  // default value enumerates under an empty name and then overwrites this same entry.
  out[path + "|"] = "";
  for (DWORD i = 0;; ++i) {
    char name[256] = {}, data[1024] = {};
    // RegEnumValueA overwrites both lengths with what it stored, so they have to be set afresh for
    // each value. One byte of data is held back so that a string stored without its terminator
    // still ends in a zero.
    DWORD nameLen = sizeof(name), dataLen = sizeof(data) - 1, type = 0;
    if (::RegEnumValueA(key.get(), i, name, &nameLen, nullptr, &type, reinterpret_cast<BYTE*>(data),
                        &dataLen) != ERROR_SUCCESS)
      break;
    // A value of another type is recorded by its type number, for example "<type 4>" for a
    // REG_DWORD, so a wrong type fails the comparison even if the data would look right.
    out[path + "|" + name] = type == REG_SZ ? std::string(data) : "<type " + std::to_string(type) + ">";
  }
  for (DWORD i = 0;; ++i) {
    char sub[256] = {};
    DWORD subLen = sizeof(sub);
    if (::RegEnumKeyExA(key.get(), i, sub, &subLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    // Goes down one level with the full path as prefix; the map sorts the lines, so enumeration
    // order does not matter to the comparisons.
    Dump(root, path + "\\" + sub, out);
  }
}

// Gathers the versioned ProgID, the version-independent one and the class key into one map, which
// lets a test compare the whole registration at once. The type library lies under another key and
// is dumped separately.
std::map<std::string, std::string> Registration() {
  std::map<std::string, std::string> out;
  Dump(HKEY_CLASSES_ROOT, "TSY.TSY.1", out);
  Dump(HKEY_CLASSES_ROOT, "TSY.TSY", out);
  Dump(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(CLSID_TSY), out);
  return out;
}

// Each test loads the module for itself and calls it through its exports. Interface pointers are
// locals of the test bodies, so they are released before the fixture, and with it the module
// handle, is destroyed.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dll.reset(::LoadLibraryA(DllFile().c_str()));
    // A fatal failure here keeps the test body from running, so the export helpers are not reached
    // with a null module.
    ASSERT_TRUE(dll) << DllFile();
  }
  template <typename F>
  F Export(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(dll.get(), name)));
  }
  HRESULT Register() { return Export<HRESULT(WINAPI*)()>("DllRegisterServer")(); }
  HRESULT Unregister() { return Export<HRESULT(WINAPI*)()>("DllUnregisterServer")(); }
  HRESULT CanUnload() { return Export<HRESULT(WINAPI*)()>("DllCanUnloadNow")(); }
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return Export<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>("DllGetClassObject")(clsid, iid, out);
  }

  kit::unique_hmodule dll;
};

TEST_F(ServerTest, RegistersExactlyItsKeysAndTheSameAgain) {
  testing_support::RegistrySandbox sandbox;
  ASSERT_EQ(Register(), S_OK);
  const std::string clsid = "CLSID\\" + GuidText(CLSID_TSY);
  // The maps are compared whole, so a surplus key fails the test just as a missing one or a wrong
  // value does.
  const std::map<std::string, std::string> expected = {
      {"TSY.TSY.1|", "Tessaly"},
      {"TSY.TSY.1\\CLSID|", GuidText(CLSID_TSY)},
      {"TSY.TSY|", "Tessaly"},
      {"TSY.TSY\\CLSID|", GuidText(CLSID_TSY)},
      {"TSY.TSY\\CurVer|", "TSY.TSY.1"},
      {clsid + "|", "Tessaly"},
      {clsid + "\\Description|", "An addin to enhance the IDE of Microsoft Visual Studio."},
      {clsid + "\\ProgID|", "TSY.TSY.1"},
      {clsid + "\\VersionIndependentProgID|", "TSY.TSY"},
      {clsid + "\\Programmable|", ""},
      {clsid + "\\InprocServer32|", DllFile()},
      {clsid + "\\InprocServer32|ThreadingModel", "both"},
      {clsid + "\\TypeLib|", GuidText(LIBID_TSYLib)},
  };
  // A key and its default value share the "path|" line.
  auto first = Registration();
  EXPECT_EQ(first, expected);

  // A stray key below the class's own key goes with the rewrite.
  kit::unique_hkey stray;
  ::RegCreateKeyA(HKEY_CLASSES_ROOT, (clsid + "\\Stray").c_str(), stray.put());
  // The handle is closed before registering again, because a key deleted while a handle to it is
  // open only disappears when the last handle closes.
  stray.reset();
  ASSERT_EQ(Register(), S_OK);
  // Equality shows two things: the stray key is gone, and a second registration neither adds nor
  // changes a line.
  EXPECT_EQ(Registration(), first);

  // The type library is registered for automation, from the DLL's own file.
  std::map<std::string, std::string> typelib;
  Dump(HKEY_CLASSES_ROOT, "TypeLib\\" + GuidText(LIBID_TSYLib), typelib);
  // Only chosen entries are checked here. Looking up an absent line yields an empty string, so a
  // missing key shows as a mismatch.
  EXPECT_EQ(typelib["TypeLib\\" + GuidText(LIBID_TSYLib) + "\\1.0|"], "TSY 1.0 Type Library");
  EXPECT_EQ(typelib["TypeLib\\" + GuidText(LIBID_TSYLib) + "\\1.0\\0\\win32|"], DllFile());
  EXPECT_TRUE(PathIsDirectoryA(typelib["TypeLib\\" + GuidText(LIBID_TSYLib) + "\\1.0\\HELPDIR|"].c_str()));
}

TEST_F(ServerTest, UnregisteringLeavesOtherClassesAndTheTypeLibrary) {
  testing_support::RegistrySandbox sandbox;
  kit::unique_hkey other;
  ::RegCreateKeyA(HKEY_CLASSES_ROOT, "CLSID\\{00000000-1111-2222-3333-444444444444}", other.put());
  // An unrelated class beside the module's own, there to show that removal does not reach its
  // neighbours under CLSID.
  other.reset();
  ASSERT_EQ(Register(), S_OK);
  EXPECT_EQ(Unregister(), S_OK);
  EXPECT_TRUE(Registration().empty());
  kit::unique_hkey key;
  EXPECT_EQ(::RegOpenKeyA(HKEY_CLASSES_ROOT, "CLSID\\{00000000-1111-2222-3333-444444444444}", key.put()),
            ERROR_SUCCESS);
  // The type library key outlives Unregister, unlike the three trees that Registration collects.
  EXPECT_EQ(::RegOpenKeyA(HKEY_CLASSES_ROOT, ("TypeLib\\" + GuidText(LIBID_TSYLib)).c_str(), key.put()),
            ERROR_SUCCESS);
  // Unregistering what is already gone still succeeds.
  EXPECT_EQ(Unregister(), S_OK);
}

TEST_F(ServerTest, HandsOutOnlyItsOwnClass) {
  kit::ComPtr<IClassFactory> factory;
  // An interface identifier passed as a class identifier: a well-formed GUID that names no class
  // of this module.
  EXPECT_EQ(GetClassObject(IID_ITSY, IID_IClassFactory, factory.put_void()), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_FALSE(factory);
  ASSERT_EQ(GetClassObject(CLSID_TSY, IID_IClassFactory, factory.put_void()), S_OK);
  kit::ComPtr<IClassFactory> again;
  ASSERT_EQ(GetClassObject(CLSID_TSY, IID_IClassFactory, again.put_void()), S_OK);
  EXPECT_EQ(factory.get(), again.get());  // one factory, kept by the module

  kit::ComPtr<IUnknown> object;
  // Any non-null outer object will do to ask for aggregation, and the factory is at hand.
  // IID_IUnknown is the one interface COM lets an aggregating caller request, so the refusal
  // cannot be put down to the interface.
  IUnknown* outer = factory.get();
  EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, object.put_void()), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, object.put_void()), E_NOINTERFACE);
}

TEST_F(ServerTest, StaysLoadedWhileAnythingOfItLives) {
  EXPECT_EQ(CanUnload(), S_OK);
  kit::ComPtr<IClassFactory> factory;
  ASSERT_EQ(GetClassObject(CLSID_TSY, IID_IClassFactory, factory.put_void()), S_OK);
  EXPECT_EQ(CanUnload(), S_FALSE);  // a client holds the factory

  kit::ComPtr<IDispatch> addIn;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, addIn.put_void()), S_OK);
  // With the factory reference gone, the add-in object alone has to hold the module.
  factory.reset();
  EXPECT_EQ(CanUnload(), S_FALSE);  // the add-in object lives
  addIn.reset();
  EXPECT_EQ(CanUnload(), S_OK);

  ASSERT_EQ(GetClassObject(CLSID_TSY, IID_IClassFactory, factory.put_void()), S_OK);
  // The lock is taken and the factory then released, so the S_FALSE that follows can come only
  // from the lock.
  factory->LockServer(TRUE);
  factory.reset();
  EXPECT_EQ(CanUnload(), S_FALSE);
  // The lock belongs to the module, not to the reference it was taken through: a factory fetched
  // later undoes it.
  ASSERT_EQ(GetClassObject(CLSID_TSY, IID_IClassFactory, factory.put_void()), S_OK);
  factory->LockServer(FALSE);
  factory.reset();
  EXPECT_EQ(CanUnload(), S_OK);
}

TEST_F(ServerTest, ObjectAnswersItsFaces) {
  kit::ComPtr<IClassFactory> factory;
  ASSERT_EQ(GetClassObject(CLSID_TSY, IID_IClassFactory, factory.put_void()), S_OK);
  kit::ComPtr<IUnknown> unknown;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, unknown.put_void()), S_OK);
  auto tsy = unknown.As<ITSY>(IID_ITSY);
  auto dispatch = unknown.As<IDispatch>(IID_IDispatch);
  ASSERT_TRUE(tsy);
  EXPECT_EQ(static_cast<IDispatch*>(tsy.get()), dispatch.get());

  // The IDE invokes the command by name.
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"TSYCommand")};
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 1);
  LPOLESTR unknownName[] = {const_cast<LPOLESTR>(L"Nothing")};
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, unknownName, 1, 0, &id), DISP_E_UNKNOWNNAME);
  // Without the IDE's main frame there is no application object: no dialog.
  EXPECT_EQ(tsy->TSYCommand(), E_FAIL);

  // One type description, the module's own; any other index has none.
  UINT count = 0;
  ASSERT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  ASSERT_EQ(count, 1u);
  kit::ComPtr<ITypeInfo> info;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0, info.put()), S_OK);
  EXPECT_TRUE(info);
  for (UINT index : {1u, 2u, 0xFFFFFFFFu}) {
    ITypeInfo* other = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(dispatch->GetTypeInfo(index, 0, &other), DISP_E_BADINDEX) << index;
    EXPECT_EQ(other, nullptr) << index;
  }
}

}  // namespace

namespace {

// The IDE finds the commands' methods by name through the type library too: ITSY keeps its
// one method, the commands are ITSYCommands's, each under its DISPID.
TEST(TypeLibrary, ItsyKeepsItsMethodAndTheCommandsHaveAnInterfaceOfTheirOwn) {
  kit::ComPtr<ITypeLib> library;
  ASSERT_EQ(::LoadTypeLibEx(kit::Widen(DllFile()).c_str(), REGKIND_NONE, library.put()), S_OK);
  kit::ComPtr<ITypeInfo> tsy, commands;
  ASSERT_EQ(library->GetTypeInfoOfGuid(IID_ITSY, tsy.put()), S_OK);
  ASSERT_EQ(library->GetTypeInfoOfGuid(IID_ITSYCommands, commands.put()), S_OK);
  const auto idOf = [](ITypeInfo* info, const wchar_t* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    MEMBERID id = MEMBERID_NIL;
    return SUCCEEDED(info->GetIDsOfNames(names, 1, &id)) ? id : MEMBERID_NIL;
  };
  EXPECT_EQ(idOf(tsy.get(), L"TSYCommand"), 1);
  EXPECT_EQ(idOf(tsy.get(), L"TSYNextTab"), MEMBERID_NIL);
  EXPECT_EQ(idOf(commands.get(), L"TSYNextTab"), 101);
  EXPECT_EQ(idOf(commands.get(), L"TSYCloseTab"), 107);
  EXPECT_EQ(idOf(commands.get(), L"TSYCommand"), MEMBERID_NIL);
}

}  // namespace
