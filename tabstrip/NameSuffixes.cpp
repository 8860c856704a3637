#include "tabstrip/NameSuffixes.h"

#include <windows.h>

#include <algorithm>
#include <unordered_map>

namespace namesuffix {

namespace {

std::string Folded(const std::string& text) {
  std::string folded = text;
  if (!folded.empty()) ::CharLowerBuffA(folded.data(), static_cast<DWORD>(folded.size()));
  return folded;
}

// A folder's parts, first to last: folded to compare, and as written to show.
struct Member {
  size_t entry;
  std::vector<std::string> folded, shown;
};

std::vector<std::string> Split(const std::string& folder) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= folder.size()) {
    const size_t slash = folder.find('\\', start);
    const size_t end = slash == std::string::npos ? folder.size() : slash;
    if (end > start) parts.push_back(folder.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// The part `back` places before the end of the first `length` parts, or null when there is
// none there.
const std::string* PartAt(const std::vector<std::string>& parts, size_t length, size_t back) {
  return back < length ? &parts[length - 1 - back] : nullptr;
}

// Whether no member in another folder has the same parts at places back .. back+count-1
// before its end.
bool Unique(const Member& m, const std::vector<Member>& members, size_t back, size_t count) {
  return std::none_of(members.begin(), members.end(), [&](const Member& other) {
    if (other.folded == m.folded) return false;
    for (size_t i = 0; i < count; ++i) {
      const std::string* theirs = PartAt(other.folded, other.folded.size(), back + i);
      if (!theirs || *theirs != *PartAt(m.folded, m.folded.size(), back + i)) return false;
    }
    return true;
  });
}

// Whether the members that have a part `back` places before their end all have
// the same one there.
bool SharedAt(const Member& m, const std::vector<Member>& members, size_t back) {
  const std::string* mine = PartAt(m.folded, m.folded.size(), back);
  return mine && std::all_of(members.begin(), members.end(), [&](const Member& other) {
           const std::string* theirs = PartAt(other.folded, other.folded.size(), back);
           return !theirs || *theirs == *mine;
         });
}

// The fewest consecutive parts, nearest the file, that no other member has at the same
// places; the parts left out towards the file show as one ellipsis, and so do those before
// it when the part right before differs among the members, once something was left out
// after it.
std::string Hint(const Member& m, const std::vector<Member>& members) {
  const size_t length = m.folded.size();
  size_t count = 0, back = 0;
  for (size_t c = 1; c <= length && !count; ++c)
    for (size_t b = 0; b + c <= length; ++b)
      if (Unique(m, members, b, c)) {
        count = c;
        back = b;
        break;
      }
  if (!count) count = length;  // nothing tells it apart: all its own parts
  std::string hint;
  const size_t first = length - back - count;
  const bool trailing = back > 0;
  if (trailing && first > 0 && !SharedAt(m, members, back + count)) hint = std::string(kEllipsis) + "\\";
  for (size_t i = first; i < first + count; ++i) hint += (i > first ? "\\" : "") + m.shown[i];
  if (trailing) hint += std::string("\\") + kEllipsis;
  return hint;
}

void SolveClash(const std::vector<Member>& members, std::vector<std::string>& out) {
  for (const Member& m : members) {
    const bool alone = std::all_of(members.begin(), members.end(),
                                   [&](const Member& other) { return other.folded == m.folded; });
    if (!alone && !m.folded.empty()) out[m.entry] = Hint(m, members);
  }
}

}  // namespace

std::vector<std::string> Compute(const std::vector<Entry>& entries) {
  std::vector<std::string> out(entries.size());
  std::unordered_map<std::string, std::vector<size_t>> byName;
  byName.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) byName[Folded(entries[i].name)].push_back(i);
  for (const auto& [name, indexes] : byName) {
    if (indexes.size() < 2) continue;
    std::vector<Member> members;
    members.reserve(indexes.size());
    for (size_t i : indexes)
      members.push_back({i, Split(Folded(entries[i].folder)), Split(entries[i].folder)});
    SolveClash(members, out);
  }
  return out;
}

std::string BaseName(const std::string& text) {
  std::string name = text;
  if (name.size() >= 2 && name.compare(name.size() - 2, 2, " *") == 0) name.resize(name.size() - 2);
  const size_t colon = name.rfind(':');
  if (colon != std::string::npos && colon + 1 < name.size() &&
      name.find_first_not_of("0123456789", colon + 1) == std::string::npos)
    name.resize(colon);
  return name;
}

std::string NameKey(const std::string& text) {
  return Folded(BaseName(text));
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace namesuffix
