#pragma once
// The add-in's access to the IDE: its application object, the records of the tracked MDI
// child windows, the caption-probe state, and the IDE operations by window handle. Every
// other part of the add-in reaches the IDE only through this object.
//
// The object model names windows by objects, the strips by handles; the caption probe joins
// the two. A tab click, followed to the selection:
//   1. CFileTab::OnActivateTab -> WindowActivate(hwnd): FindWindowObject finds the window's
//      object (a caption read with an identifying probe armed: the MDI child's view hook
//      sees WM_GETTEXT and answers through AnswerProbe) and sets it Active.
//   2. The IDE activates the window and fires its WindowActivate event with the object;
//      CTSYAddIn passes it to OnWindowActivate.
//   3. OnWindowActivate reads that object's caption with an activating probe armed: the view
//      hook of the activated child answers, and AnswerProbe tells it to select.
//   4. CMDIViewHook::OnWindowActivate -> CGroupTab::Select: the group's file strip shows, and
//      the group tab and the file tab become current.
// So a strip never selects by itself; it asks, and follows the IDE's activation back.
#include <oaidl.h>
#include <windows.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "idelink/WindowRecord.h"
#include "kit/ComPtr.h"

// The IDE's object model (ide/IdeObjectModel.h); declared here so this header stands alone.
struct IApplication;
struct IGenericWindow;
struct IGenericDocument;

// Save-changes values of the IDE's Close.
enum IdeSaveChanges { IDE_SAVE_YES = 1, IDE_SAVE_NO = 2, IDE_SAVE_PROMPT = 3 };

class CIdeLink {
 public:
  CIdeLink();
  ~CIdeLink();
  CIdeLink(const CIdeLink&) = delete;
  CIdeLink& operator=(const CIdeLink&) = delete;

  // Takes its own reference to the IDE application (null lets it go).
  void SetApplication(IApplication* app);
  IApplication* GetApplication() const { return m_pApp.get(); }

  // Window records, in order of adding. AddRecord does not look for an existing record.
  // FindRecord runs on every activation and caption change: it goes through an index.
  CWindowRecord* AddRecord(HWND hwnd);
  CWindowRecord* FindRecord(HWND hwnd);
  void RemoveRecord(HWND hwnd);
  size_t GetRecordCount() const { return m_records.size(); }
  void RemoveAllRecords();

  // IDE operations by window handle; without an IDE object they do nothing or return the
  // stated default.
  void WindowActivate(HWND hwnd);
  void WindowClose(HWND hwnd, int saveChanges);
  void WindowMinimize(HWND hwnd);
  // What a tab or a count needs of a window's document, read in one lookup of it: only
  // the facts asked for (each costs the IDE a call); the others, and all of them without
  // a document, keep their defaults.
  enum DocumentFact : unsigned { FACT_FULL_NAME = 1, FACT_SAVED = 2, FACT_READ_ONLY = 4 };
  struct DocumentFacts {
    std::string fullName;
    BOOL saved = TRUE;
    BOOL readOnly = FALSE;
  };
  DocumentFacts DocumentFactsOf(HWND hwnd, unsigned facts);
  BOOL DocumentIsReadOnly(HWND hwnd);  // FALSE without document
  void DocumentSetReadOnly(HWND hwnd, BOOL readOnly);
  std::string DocumentFullName(HWND hwnd);   // "" without document
  std::string DocumentFileName(HWND hwnd);   // "" also for a name no file can have
  std::string DocumentDirectory(HWND hwnd);  // with its trailing backslash
  BOOL DocumentIsSaved(HWND hwnd);           // TRUE without document
  void DocumentSave(HWND hwnd);
  void DocumentsSaveAll();
  // Opens a file through the IDE, which makes and activates its window; FALSE when refused.
  BOOL DocumentsOpen(const std::string& path);
  void WindowsCloseAll();
  void ApplicationSetCurrentDirectory(const std::string& path);
  // Selects the IDE's active window in the strips.
  void ApplicationSyncActiveWindow();
  // After an activation the strips could not follow (a call to the IDE failed), the next
  // event the add-in sees selects the IDE's active window again; otherwise nothing.
  void ResyncIfLost();

  // The IDE's window or document object of a tracked MDI child, or null. The window object
  // last found for a window with a record is tried first, checked by caption and probe as
  // the search checks each candidate, so a lookup costs a few IDE calls instead of a pass
  // over every window; the search runs when the check fails. A document found for a window
  // with a record stays its document until the record goes.
  kit::ComPtr<IGenericWindow> FindWindowObject(HWND hwnd);
  kit::ComPtr<IGenericDocument> FindDocumentObject(HWND hwnd);
  // One pass over the IDE's windows, probing each: the view hook that answers gives its
  // window, if it has a record, that object as the first candidate of its lookups. Made when
  // many windows are tracked at once, so that each lookup does not walk the IDE's windows.
  void CollectWindowObjects();
  // The view hook of the tracked MDI child hwnd saw the IDE read its caption: answers the
  // probe armed, if any, and disarms it. True when the probe is an activation's: the hook
  // then selects hwnd in the strips.
  bool AnswerProbe(HWND hwnd);
  // No probe is armed and no lookup is under way.
  bool ProbeIdle() const { return m_probeMode == ProbeMode::None && !m_hProbe && !m_bFound && !m_collecting; }

  // The IDE's WindowActivate event: the strips select the window (the add-in acts at no
  // other event of the IDE's but WorkspaceOpen, which is its own).
  void OnWindowActivate(IDispatch* window);

  // The full name's file and directory parts; "" for a name of MAX_PATH or more characters
  // or one holding a character no file name can have.
  static std::string FileNamePart(const std::string& fullName);
  static std::string DirectoryPart(const std::string& fullName);

  kit::ComPtr<IApplication> m_pApp;
  // Changed only through AddRecord, RemoveRecord and RemoveAllRecords (they keep the index).
  std::list<std::unique_ptr<CWindowRecord>> m_records;

 private:
  // What the view hook that answers the IDE's caption query does.
  enum class ProbeMode { None, Identify, Activate, Collect };

  // Arms the probe and reads the window's caption, so that the view hook of its MDI child
  // sees the mode in the nested WM_GETTEXT. Nothing happens for a non-window object. FALSE
  // when the caption could not be read.
  bool WindowProbe(IDispatch* window, ProbeMode mode);
  // A collecting probe's answer: hwnd's record takes the object read as its first candidate.
  void CollectProbed(HWND hwnd);

  HWND m_hProbe = nullptr;  // the window being looked for; null when no lookup runs
  BOOL m_bFound = FALSE;    // set when the probe handle's view hook answers
  ProbeMode m_probeMode = ProbeMode::None;
  kit::ComPtr<IGenericWindow> m_collecting;  // the object a collecting probe reads, else null

  using RecordList = std::list<std::unique_ptr<CWindowRecord>>;
  struct RecordEntry {
    RecordList::iterator first;  // the first record of the handle, the one FindRecord returns
    size_t count = 0;            // records of the handle (AddRecord allows more than one)
  };
  // The IDE objects last found for a window that has a record; either may be null.
  struct KnownObjects {
    kit::ComPtr<IGenericWindow> window;
    kit::ComPtr<IGenericDocument> document;
  };

  // True when window (an IDE window object) is the MDI child hwnd, by caption and probe.
  bool MatchesWindow(IGenericWindow* window, HWND hwnd, const std::wstring& text);
  // True when one of the document's windows is the MDI child hwnd (the search's test of
  // each document).
  bool DocumentHasWindow(IGenericDocument* document, HWND hwnd, const std::wstring& text);
  KnownObjects* Known(HWND hwnd);

  bool m_activeLost = false;  // an activation was missed: the strips may show another window
  std::unordered_map<HWND, RecordEntry> m_recordIndex;
  std::unordered_map<HWND, KnownObjects> m_known;
};
