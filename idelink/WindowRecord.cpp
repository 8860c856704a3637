#include "idelink/WindowRecord.h"

#include "grouping/GroupRules.h"

CWindowRecord::~CWindowRecord() = default;

void CWindowRecord::SetCaption(const std::string& text) {
  m_caption = text;
  m_name = NameOf(text);
  m_groupKey = GroupKeyOf(m_name);
}

namespace {

// Where the file name ends in a caption's name part: before the IDE's unsaved-changes mark
// (" *") and before its window number (":2") when they end the name.
size_t FileNameEnd(const std::string& name) {
  size_t end = name.size();
  if (end >= 2 && name.compare(end - 2, 2, " *") == 0) end -= 2;
  const size_t colon = name.rfind(':', end);
  if (colon != std::string::npos && colon + 1 < end && name.find_first_not_of("0123456789", colon + 1) >= end)
    end = colon;
  return end;
}

}  // namespace

std::string CWindowRecord::NameOf(const std::string& caption) {
  size_t slash = caption.rfind('\\');
  std::string name =
      slash == std::string::npos || slash + 1 == caption.size() ? caption : caption.substr(slash + 1);
  // Windows drops the dots that end a file name ("trail." is the file "trail"); a name of
  // dots alone keeps them, having nothing else to show.
  if (const size_t end = FileNameEnd(name); end > 0) {
    const size_t kept = name.find_last_not_of('.', end - 1);
    if (kept != std::string::npos && kept + 1 < end) name.erase(kept + 1, end - kept - 1);
  }
  return name;
}

std::string CWindowRecord::GroupKeyOf(const std::string& name) {
  return grouping::ExtensionKey(name);
}
