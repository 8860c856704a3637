#include "tabstrip/NameSuffixes.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

namespace namesuffix {

namespace {

// The code page's lower case of every byte, asked once: a call per text costs more than
// the rest of a clash's work under Wine.
const std::array<char, 256>& LowerCase() {
  static const std::array<char, 256> table = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<char>(c);
    ::CharLowerBuffA(t.data() + 1, 255);
    return t;
  }();
  return table;
}

std::string Folded(const std::string& text) {
  const std::array<char, 256>& lower = LowerCase();
  std::string folded = text;
  for (char& c : folded) c = lower[static_cast<unsigned char>(c)];
  return folded;
}

// A folder's parts, first to last: as numbers to compare (equal numbers for parts equal
// without regard to case), and as written to show. Members of one folder share its number.
struct Member {
  size_t entry;
  int folder;
  std::vector<int> parts;
  const std::string* written;  // the folder as the entry has it, split only for a hint
};

// A folder's parts, first to last, as views of it.
std::vector<std::string_view> Split(std::string_view folder) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= folder.size()) {
    const size_t slash = folder.find('\\', start);
    const size_t end = slash == std::string_view::npos ? folder.size() : slash;
    if (end > start) parts.push_back(folder.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Numbers for texts, the same number for the same text: clashes compare numbers, not
// strings (60 names of 40 copies each compare millions of parts).
class Numbers {
 public:
  // The text must outlive the numbers.
  int Of(std::string_view text) {
    return m_numbers.try_emplace(text, static_cast<int>(m_numbers.size())).first->second;
  }

 private:
  std::unordered_map<std::string_view, int> m_numbers;
};

// The numbers of a folder's parts, first to last.
std::vector<int> PartNumbers(std::string_view folder, Numbers& numbers) {
  std::vector<int> out;
  for (std::string_view part : Split(folder)) out.push_back(numbers.Of(part));
  return out;
}

// The part `back` places before the end of the parts, or -1 when there is none there.
int PartAt(const std::vector<int>& parts, size_t back) {
  return back < parts.size() ? parts[parts.size() - 1 - back] : -1;
}

// Whether no member in another folder has the same parts at places back .. back+count-1
// before its end.
bool Unique(const Member& m, const std::vector<Member>& members, size_t back, size_t count) {
  return std::none_of(members.begin(), members.end(), [&](const Member& other) {
    if (other.folder == m.folder) return false;
    for (size_t i = 0; i < count; ++i) {
      const int theirs = PartAt(other.parts, back + i);
      if (theirs < 0 || theirs != PartAt(m.parts, back + i)) return false;
    }
    return true;
  });
}

// Whether the members that have a part `back` places before their end all have
// the same one there.
bool SharedAt(const Member& m, const std::vector<Member>& members, size_t back) {
  const int mine = PartAt(m.parts, back);
  return mine >= 0 && std::all_of(members.begin(), members.end(), [&](const Member& other) {
           const int theirs = PartAt(other.parts, back);
           return theirs < 0 || theirs == mine;
         });
}

// The fewest consecutive parts, nearest the file, that no other member has at the same
// places; the parts left out towards the file show as one ellipsis, and so do those before
// it when the part right before differs among the members, once something was left out
// after it.
std::string Hint(const Member& m, const std::vector<Member>& members) {
  const size_t length = m.parts.size();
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
  const std::vector<std::string_view> shown = Split(*m.written);
  const size_t first = length - back - count;
  const bool trailing = back > 0;
  if (trailing && first > 0 && !SharedAt(m, members, back + count)) hint = std::string(kEllipsis) + "\\";
  for (size_t i = first; i < first + count; ++i) {
    if (i > first) hint += '\\';
    hint += shown[i];
  }
  if (trailing) hint += std::string("\\") + kEllipsis;
  return hint;
}

void SolveClash(const std::vector<Member>& members, std::vector<std::string>& out) {
  for (const Member& m : members) {
    const bool alone = std::all_of(members.begin(), members.end(),
                                   [&](const Member& other) { return other.folder == m.folder; });
    if (!alone && !m.parts.empty()) out[m.entry] = Hint(m, members);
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
    // The numbers hold views of the folded folders: they live as long as this clash.
    std::vector<std::string> folded;
    folded.reserve(indexes.size());
    Numbers folders, parts;
    std::vector<Member> members;
    members.reserve(indexes.size());
    for (size_t i : indexes) {
      folded.push_back(Folded(entries[i].folder));
      members.push_back(
          {i, folders.Of(folded.back()), PartNumbers(folded.back(), parts), &entries[i].folder});
    }
    SolveClash(members, out);
  }
  return out;
}

std::string BaseName(const std::string& text) {
  std::string name = text;
  // The mark goes first because it follows the number: "a.cpp:2 *" becomes "a.cpp:2", then
  // "a.cpp". A colon with no digits after it stays.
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
