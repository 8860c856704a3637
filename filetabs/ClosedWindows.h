#pragma once
// The documents whose windows were closed lately, newest first: what "Reopen Closed Window"
// opens again, with the place, text colour and pin its tab had. A document opened again
// leaves the list; paths compare without regard to case, as the file system does.
#include <windows.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tabstrip/WindowListPopup.h"

class CIdeLink;

class CClosedWindows {
 public:
  static constexpr size_t kLimit = 20;

  struct Entry {
    std::string path;
    int place = -1;  // its tab's place in the order of opening, -1 when none
    COLORREF color = CLR_INVALID;
    BOOL pinned = FALSE;
    std::string group;  // the key of the group its window was in
  };

  // The document's last window closed: it comes first (an older entry of the same path
  // goes) and the oldest beyond the limit is forgotten. An empty path is not a document.
  void Remember(Entry entry);
  // The document was opened again.
  void Forget(const std::string& path);
  // Takes out the newest entry whose file exists; the newer ones that do not exist are
  // dropped on the way, without a question.
  std::optional<Entry> TakeNewest(const std::function<bool(const std::string&)>& exists);
  const std::deque<Entry>& Entries() const { return m_entries; }
  void Clear() { m_entries.clear(); }

  // While the reopen command has the IDE open an entry's document: the tab that comes for
  // it takes the entry's place, colour and pin. Empty path when nothing is being reopened.
  void SetReopening(const Entry& entry) { m_reopening = entry; }
  void EndReopening() { m_reopening = Entry{}; }
  // The entry being reopened when path is its document, else null.
  const Entry* Reopening(const std::string& path) const;

  // Whether a file of that path exists (the reopen command's test).
  static bool FileExists(const std::string& path);

  // Opens the entry's document again through the IDE (the newest that exists, or the one
  // of path), its tab taking back its place, colour and pin; an entry whose file went is
  // dropped, one the IDE refuses to open stays. FALSE when nothing was opened.
  BOOL ReopenNewest(CIdeLink& link);
  BOOL Reopen(CIdeLink& link, const std::string& path);
  // List rows for the entries (of group only, unless it is empty), newest first.
  std::vector<CWindowListPopup::Row> Rows(const std::string& group = std::string()) const;

 private:
  BOOL Open(CIdeLink& link, const Entry& entry);

  std::deque<Entry> m_entries;
  Entry m_reopening;
};
