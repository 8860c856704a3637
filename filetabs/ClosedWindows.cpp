/*
 * Keeps the list of closed documents and reopens them through the IDE link. ReopenNewest and
 * Reopen take an entry out of the list and pass it to Open, which holds it in m_reopening while
 * the IDE opens the file. CFileTab::TakeBackClosed finds it there through Reopening, restores the
 * tab, then calls Forget.
 */
#include "filetabs/ClosedWindows.h"

#include <mbstring.h>

#include <algorithm>
#include <utility>

#include "idelink/IdeLink.h"
#include "tabstrip/NameSuffixes.h"

namespace {

bool SamePath(const std::string& a, const std::string& b) {
  return _mbsicmp(reinterpret_cast<const unsigned char*>(a.c_str()),
                  reinterpret_cast<const unsigned char*>(b.c_str())) == 0;
}

}  // namespace

void CClosedWindows::Remember(Entry entry) {
  if (entry.path.empty()) return;
  Forget(entry.path);
  m_entries.push_front(std::move(entry));
  if (m_entries.size() > kLimit) m_entries.resize(kLimit);
}

// The path must not belong to an entry of the list: erasing moves entries while the comparison
// still reads it.
void CClosedWindows::Forget(const std::string& path) {
  std::erase_if(m_entries, [&path](const Entry& e) { return SamePath(e.path, path); });
}

std::optional<CClosedWindows::Entry> CClosedWindows::TakeNewest(
    const std::function<bool(const std::string&)>& exists) {
  while (!m_entries.empty()) {
    Entry entry = std::move(m_entries.front());
    m_entries.pop_front();
    if (exists(entry.path)) return entry;
  }
  return std::nullopt;
}

const CClosedWindows::Entry* CClosedWindows::Reopening(const std::string& path) const {
  // The path of m_reopening is empty while nothing is being reopened, and that must not match an
  // empty path.
  return !m_reopening.path.empty() && SamePath(m_reopening.path, path) ? &m_reopening : nullptr;
}

BOOL CClosedWindows::ReopenNewest(CIdeLink& link) {
  const std::optional<Entry> entry = TakeNewest(FileExists);
  return entry ? Open(link, *entry) : FALSE;
}

BOOL CClosedWindows::Reopen(CIdeLink& link, const std::string& path) {
  auto it = std::find_if(m_entries.begin(), m_entries.end(),
                         [&path](const Entry& e) { return SamePath(e.path, path); });
  if (it == m_entries.end()) return FALSE;
  // Taken out before the IDE runs, since opening the document can call Forget and change the list.
  const Entry entry = std::move(*it);
  m_entries.erase(it);
  return FileExists(entry.path) ? Open(link, entry) : FALSE;
}

BOOL CClosedWindows::Open(CIdeLink& link, const Entry& entry) {
  SetReopening(entry);
  const BOOL opened = link.DocumentsOpen(entry.path);
  EndReopening();
  if (!opened) Remember(entry);  // still to be reopened when the IDE can
  return opened;
}

std::vector<CWindowListPopup::Row> CClosedWindows::Rows(const std::string& group) const {
  std::vector<CWindowListPopup::Row> rows;
  for (const Entry& e : m_entries) {
    if (!group.empty() && e.group != group) continue;
    CWindowListPopup::Row row;
    // C:\src\a.cpp is cut at 7, giving a.cpp; without a backslash npos plus 1 is 0 and the whole
    // path stays.
    row.name = e.path.substr(e.path.find_last_of('\\') + 1);
    row.folder = namesuffix::FolderOf(e.path);
    row.hint = "closed";
    row.group = e.group;
    // No window is set: the callback in CFileTab::ShowTabList takes such a row as closed and
    // passes this path to Reopen.
    row.closedPath = e.path;
    rows.push_back(std::move(row));
  }
  return rows;
}

bool CClosedWindows::FileExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
