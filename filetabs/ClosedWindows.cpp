#include "filetabs/ClosedWindows.h"

#include <mbstring.h>

#include <algorithm>
#include <utility>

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
  return !m_reopening.path.empty() && SamePath(m_reopening.path, path) ? &m_reopening : nullptr;
}

bool CClosedWindows::FileExists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
