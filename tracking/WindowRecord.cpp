#include "tracking/WindowRecord.h"

CWindowRecord::~CWindowRecord() = default;

void CWindowRecord::SetCaption(const std::string& text) {
  m_caption = text;
  m_name = NameOf(text);
  m_groupKey = GroupKeyOf(m_name);
}

std::string CWindowRecord::NameOf(const std::string& caption) {
  size_t slash = caption.rfind('\\');
  if (slash == std::string::npos || slash + 1 == caption.size()) return caption;
  return caption.substr(slash + 1);
}

std::string CWindowRecord::GroupKeyOf(const std::string& name) {
  std::string body;
  // The last extension: from the last full stop, so that dots before a blank in the name
  // itself ("notes v1.2 final.txt") do not count.
  if (size_t dot = name.rfind('.'); dot != std::string::npos) {
    body = name.substr(dot);
    // The IDE appends its unsaved-changes mark and resource descriptions after a blank ...
    if (size_t blank = body.find(' '); blank != std::string::npos) body.erase(blank);
    // ... and a window number after a colon.
    if (size_t colon = body.rfind(':'); colon != std::string::npos) body.erase(colon);
  }
  std::string key = "*" + body;
  // Upper-cased by the ANSI code page's rules, not only ASCII.
  ::CharUpperBuffA(key.data(), static_cast<DWORD>(key.size()));
  return key;
}
