#pragma once
// idehost's application: the MDI main frame with its documents and windows, the object
// model on them, the packages and add-ins it loads, the log and the fault injector. One per
// process and thread; tests create one in-process, idehost.exe's main creates the other.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "IdeObjectModel.h"
#include "host/EditPool.h"
#include "host/HostLog.h"
#include "host/KeyBindings.h"
#include "kit/ComPtr.h"

namespace host {

class CMainFrame;
class CIdeWindow;
class CIdeDocument;
class CAddInManager;
class CPackageLoader;
class CApplicationObj;
class CDebuggerObj;

struct HostOptions {
  // Folder whose *.pkg files are loaded; empty: "IDE" beside the executable.
  std::string ideFolder;
  bool loadPackages = true;
  bool loadAddIns = true;
  bool show = true;
  // The main frame's window rectangle on the screen.
  RECT frameRect{0, 0, 1024, 768};
  // PostQuitMessage when the main frame goes (the executable's message loop ends then).
  bool quitOnClose = false;
  std::string logPath;
  // As the IDE keeps a workspace's open documents in its options: the documents open when
  // the workspace closes are recorded (HKCU\Software\idehost), and opening that workspace
  // again reopens them. Off for hosts made by tests in their own process.
  bool keepsWorkspaceDocuments = false;
};

class CIdeHost {
 public:
  CIdeHost();
  // Runs Shutdown(FALSE) when still running.
  ~CIdeHost();
  CIdeHost(const CIdeHost&) = delete;
  CIdeHost& operator=(const CIdeHost&) = delete;

  // The host of this process, or null.
  static CIdeHost* Current();

  // Creates the main frame, loads every package (InitPackage) and then every enabled
  // add-in (OnConnection). FALSE when the frame cannot be created.
  BOOL Start(const HostOptions& options = HostOptions());
  BOOL IsRunning() const { return running_; }
  // The exit sequence: with ask, modified documents get the Yes/No/Cancel question and
  // Cancel stops the exit (FALSE). Then WorkspaceClose, BeforeApplicationShutDown,
  // OnDisconnection(FALSE) of every add-in, ExitPackage of every package, and the frame goes.
  BOOL Shutdown(BOOL ask = FALSE);

  HWND MainFrame() const;
  HWND MDIClient() const;
  HWND Workspace() const;
  HWND Toolbar() const;
  HWND StatusBar() const;
  CMainFrame* Frame() const { return frame_.get(); }

  // What the user's commands do. Each returns the new window, or null on failure.
  CIdeWindow* OpenFile(const std::string& path);
  CIdeWindow* NewDocument();
  // Another window on the document of `of` (the active window when null).
  CIdeWindow* NewWindow(CIdeWindow* of = nullptr);
  // A window of a kind other than "Text", e.g. "App.rc - IDD_ABOUTBOX (Dialog)".
  CIdeWindow* OpenView(const std::string& caption);
  // Makes folder the workspace (WorkspaceClose for the previous one, then WorkspaceOpen).
  BOOL OpenWorkspace(const std::string& folder);
  const std::string& WorkspaceFolder() const { return workspace_; }
  // The workspace's open documents, in collection order, recorded before it closes.
  void RecordWorkspaceDocuments() const;
  // The documents recorded when folder last closed as the workspace, those that still exist.
  static std::vector<std::string> RecordedDocuments(const std::string& folder);

  BOOL Activate(CIdeWindow* window);
  CIdeWindow* ActiveWindow() const;
  // On (the default), closing or minimising the active window activates the next one, as
  // the MDI client does by itself. Off, closing it leaves no window active and minimising
  // it keeps it active, so the only other activation is the one an add-in asks for.
  void SetActivatesNext(bool on) { activatesNext_ = on; }
  // Runs f on window (a close or a state change) so that the MDI client activates no other
  // child meanwhile when activating the next is off: it passes over disabled children.
  void HoldActivation(CIdeWindow* window, const std::function<void()>& f);
  // In collection order (order of creation), which never changes for the windows that stay.
  std::vector<CIdeWindow*> Windows() const { return OpenWindows(); }
  // The same without a copy: valid until a window is made or closes.
  const std::vector<CIdeWindow*>& OpenWindows() const;
  std::vector<CIdeDocument*> Documents() const;
  std::vector<CIdeWindow*> WindowsOf(const CIdeDocument* doc) const;
  CIdeWindow* FindWindow(const std::string& caption) const;
  CIdeWindow* FindWindow(HWND hwnd) const;
  CIdeWindow* WindowById(long id) const;
  CIdeDocument* DocumentById(long id) const;
  CIdeDocument* FindDocument(const std::string& path) const;

  // save-changes: 1 save, 2 discard, 3 ask. Closing a window asks only for the last window of
  // a modified document. FALSE when the user cancelled (the window stays) or a save failed.
  BOOL CloseWindow(CIdeWindow* window, int saveChanges);
  BOOL CloseDocument(CIdeDocument* doc, int saveChanges);
  // Every window; with 3 one question per modified document, Cancel keeps its windows.
  BOOL CloseAllWindows(int saveChanges);
  BOOL SaveAll();
  // Saves doc (untitled: asks for a name); FALSE when that fails or is cancelled.
  BOOL SaveDocument(CIdeDocument* doc);
  BOOL SaveDocumentAs(CIdeDocument* doc, const std::string& path);

  // EnableModeless(FALSE) disables the frame's toolbar and owned modeless windows until the
  // matching TRUE; calls nest. The toolbar's buttons show it once the message loop comes
  // round (as command states are brought up to date when the IDE is idle), so a pair of
  // calls within one command leaves them, and their pixels, as they were.
  void EnableModeless(BOOL enable);
  BOOL IsModelessEnabled() const { return modelessOff_ == 0; }

  // The object model's root (no reference added; valid while the host runs).
  IApplication* Application() const;
  CApplicationObj* ApplicationObject() const { return app_; }
  CDebuggerObj* DebuggerObject() const { return debugger_; }
  CAddInManager& AddIns() { return *addIns_; }
  CPackageLoader& Packages() { return *packages_; }
  CHostLog& Log() { return log_; }
  CKeyBindings& KeyBindings() { return keys_; }
  const HostOptions& Options() const { return options_; }

  // With recording on, the object-model calls that change windows or documents, in order:
  // "Active CAPTION", "WindowState N CAPTION", "Close N CAPTION", "CloseAll N", "SaveAll".
  void RecordCalls(bool on) {
    recording_ = on;
    calls_.clear();
  }
  void RecordCall(const std::string& call) {
    if (recording_) calls_.push_back(call);
  }
  const std::vector<std::string>& Calls() const { return calls_; }

  // Fault injection: see CFaultInjector::Fail.
  void FailCall(const std::string& call, int afterN = 0, HRESULT code = E_FAIL);
  void ClearFaults();

  // Events, fired by the windows and documents.
  void FireWindowActivate(CIdeWindow* window);
  void FireWindowDeactivate(CIdeWindow* window);
  void FireDocumentOpen(CIdeDocument* doc);
  void FireNewDocument(CIdeDocument* doc);
  void FireDocumentSave(CIdeDocument* doc);
  void FireBeforeDocumentClose(CIdeDocument* doc);

  // Called by a window at WM_DESTROY (it is no more in the collection), at WM_NCDESTROY
  // while it has its handle, and after it: the window object is deleted here.
  void OnWindowClosing(CIdeWindow* window);
  void OnWindowHandleGone(HWND hwnd);
  void OnWindowDestroyed(CIdeWindow* window);
  // Asks Yes/No/Cancel about saving doc; IDYES, IDNO or IDCANCEL.
  int AskSave(const CIdeDocument* doc);
  void SetStatusText(const std::string& text);
  // The text windows that hold an edit control.
  CEditPool& Edits() { return edits_; }
  // The key bindings, the frame's accelerators and MDI keys for a message about to be
  // dispatched. The host
  // applies it from a message hook, so any message loop (a test's too) gets the keys.
  BOOL PreTranslateMessage(MSG* msg);
  // Runs the add-in command bound to a key press in the frame; FALSE when none is bound.
  BOOL RunKeyBinding(const MSG& msg);

 private:
  CIdeWindow* AddWindow(std::unique_ptr<CIdeWindow> window, const std::string& caption);
  CIdeDocument* AddDocument(const std::string& path);
  // Deletes the document, which no window shows.
  void DropDocument(CIdeDocument* doc);
  void DestroyIdeWindow(CIdeWindow* window);
  RECT NextChildRect() const;
  int DecideSave(CIdeDocument* doc, int saveChanges);
  // Fires an application event whose argument is a window's or document's object. Events
  // that are not for a closing IDE are held back once shut-down has begun.
  using ObjectEvent = HRESULT (STDMETHODCALLTYPE IApplicationEvents::*)(IDispatch*);
  template <typename Item>
  void FireWithObject(ObjectEvent event, Item* item, bool duringShutDown);

  HostOptions options_;
  std::unique_ptr<CMainFrame> frame_;
  std::vector<std::unique_ptr<CIdeWindow>> windows_;
  std::vector<std::unique_ptr<CIdeDocument>> docs_;
  // What an IDE keeps beside its windows so that the object model answers at once: the open
  // windows (a handle, not closing) in collection order, each document's, and windows and
  // documents by id and windows by handle. A window inside Create is in creating_ only: its
  // handle comes from the creation hook unannounced, so it is looked at where it is asked for.
  std::vector<CIdeWindow*> open_;
  std::unordered_map<const CIdeDocument*, std::vector<CIdeWindow*>> openOf_;
  std::unordered_map<long, CIdeWindow*> windowIds_;
  std::unordered_map<long, CIdeDocument*> docIds_;
  std::unordered_map<HWND, CIdeWindow*> handles_;
  std::vector<CIdeWindow*> creating_;
  mutable std::vector<CIdeWindow*> withCreating_;
  std::unique_ptr<CAddInManager> addIns_;
  std::unique_ptr<CPackageLoader> packages_;
  CApplicationObj* app_ = nullptr;  // one reference held
  CDebuggerObj* debugger_ = nullptr;
  CHostLog log_;
  CEditPool edits_;
  CKeyBindings keys_;
  std::string workspace_;
  HHOOK msgHook_ = nullptr;
  int modelessOff_ = 0;
  std::vector<HWND> disabledByModeless_;
  int untitled_ = 0;
  bool running_ = false;
  bool shuttingDown_ = false;
  bool activatesNext_ = true;
  bool recording_ = false;
  std::vector<std::string> calls_;
};

}  // namespace host
