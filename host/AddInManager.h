#pragma once
// The add-ins: created by ProgID from HKCU "Software\Microsoft\DevStudio\6.0\AddIns" (each
// subkey whose default value is "1"), connected with OnConnection, their commands and
// toolbar buttons, and their disconnection.
#include <windows.h>

#include <string>
#include <vector>

#include "IdeObjectModel.h"
#include "kit/ComPtr.h"
#include "kit/Handles.h"

namespace host {

class CIdeHost;

// The IDE's AddIns key, and the host's own record of the add-ins it has loaded before
// (value: the ProgID, REG_DWORD 1), which makes later connections pass bFirstTime FALSE.
constexpr char kAddInsKey[] = "Software\\Microsoft\\DevStudio\\6.0\\AddIns";
constexpr char kHostKey[] = "Software\\idehost";
constexpr char kLoadedAddInsKey[] = "Software\\idehost\\AddIns";
// The add-in commands that have a toolbar button (value: the command name, data: the
// add-in's ProgID), kept across starts as the IDE keeps its toolbars: a command added again
// gets its button back. Records of an add-in that is no longer registered are dropped.
constexpr char kToolbarKey[] = "Software\\idehost\\Toolbar";

class CAddInManager {
 public:
  struct Command {
    std::string name, buttonText, statusText, tip, method;
    long imageOffset = 0;
    long cookie = 0;
    UINT id = 0;
    bool hasButton = false;
  };

  explicit CAddInManager(CIdeHost& host) : host_(host) {}
  ~CAddInManager();
  CAddInManager(const CAddInManager&) = delete;
  CAddInManager& operator=(const CAddInManager&) = delete;

  // Loads every enabled add-in of the AddIns key, in key order.
  void LoadAll();
  // Creates the add-in by ProgID and connects it. Failures are logged; FALSE.
  BOOL Load(const std::string& progId);
  // Connects an add-in object the caller made (tests of add-ins). Its cookie, or 0 when
  // OnConnection failed or reported FALSE.
  long Connect(IDSAddIn* addIn, const std::string& name, BOOL firstTime);
  // OnDisconnection(lastTime); its commands and buttons go. With lastTime the host's record
  // is cleared too, so the next load is a first time again.
  BOOL Unload(const std::string& name, BOOL lastTime);
  void UnloadAll(BOOL lastTime);
  bool IsLoaded(const std::string& name) const;
  std::vector<std::string> LoadedNames() const;
  // Every subkey of the AddIns key, with whether its default value is "1".
  std::vector<std::pair<std::string, bool>> Registered() const;
  // Writes the AddIns entry's default value ("1" or "0"), as the Tools menu does.
  static void SetEnabled(const std::string& progId, bool enabled);

  // The IApplication calls.
  HRESULT SetAddInInfo(HINSTANCE module, IDispatch* cmdDispatch, long bitmapNormal, long bitmapLarge,
                       long cookie);
  HRESULT AddCommand(const std::string& cmdString, const std::string& method, long imageOffset, long cookie);
  HRESULT AddCommandBarButton(long type, const std::string& commandName, long cookie);

  // A toolbar button or menu command: invokes the command's method on its add-in's command
  // dispatch object by name. FALSE when id is no add-in command or the call failed.
  BOOL InvokeCommand(UINT id);
  const Command* FindCommand(UINT id) const;
  const Command* FindCommand(const std::string& name) const;
  const std::vector<Command>& Commands() const { return commands_; }

 private:
  struct AddIn {
    std::string name;
    long cookie = 0;
    kit::ComPtr<IDSAddIn> object;
    kit::ComPtr<IDispatch> cmdDispatch;
    HINSTANCE module = nullptr;
    long bitmapNormal = 0, bitmapLarge = 0;
    bool infoSet = false;
  };
  AddIn* FindByCookie(long cookie);
  AddIn* FindByName(const std::string& name);
  void Forget(long cookie);
  // CoCreateInstance, or else what it does by hand from the registry as this process sees
  // it (HKCR through the registry API), so per-process registry views work too.
  HRESULT CreateByClass(const CLSID& clsid, kit::ComPtr<IDSAddIn>* out);
  // As CoFreeUnusedLibraries: the servers the host loaded go once they say they may.
  void FreeUnusedServers();
  static HRESULT ClassOfProgId(const std::string& progId, CLSID* clsid);
  static bool LoadedBefore(const std::string& name);
  static void RecordLoaded(const std::string& name, bool loaded);
  // Puts the command's button on the toolbar; FALSE when that fails.
  BOOL ShowButton(const AddIn& addIn, Command& command);
  static bool ButtonRecorded(const std::string& command, const std::string& addIn);
  static void RecordButton(const std::string& command, const std::string& addIn);
  // Forgets the loads and buttons recorded for the add-in.
  static void ForgetRecords(const std::string& addIn);
  // Forgets the records of add-ins that have no AddIns entry any more.
  void ForgetUnregistered() const;

  CIdeHost& host_;
  std::vector<kit::unique_hmodule> servers_;  // loaded by CreateByClass; outlive the add-ins
  std::vector<AddIn> addIns_;
  std::vector<Command> commands_;
  std::vector<kit::unique_hbitmap> images_;  // button images handed to the toolbar
  long nextCookie_ = 1;
  UINT nextCommandId_ = 0;
};

}  // namespace host
