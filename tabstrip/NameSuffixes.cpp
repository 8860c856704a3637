/*
 * Groups entries whose names match without regard to case and gives each member of a clashing
 * group a trailing piece of its folder as suffix. Compute builds the groups, splits each folded
 * folder into part offsets and hands the group to SolveClash, which writes into the result by
 * entry index, so order is kept. Comparison works on lower-case copies, while the suffix is cut
 * from the folder as given. Compute folds names but does not strip marks; BaseName and NameKey do
 * that.
 */
#include "tabstrip/NameSuffixes.h"

#include <windows.h>

#include <algorithm>
#include <unordered_map>

namespace namesuffix {

namespace {

// Lower-cases in place, byte for byte, so the length stays and offsets found in the folded copy
// also fit the original text.
std::string Folded(const std::string& text) {
  std::string folded = text;
  if (!folded.empty()) ::CharLowerBuffA(folded.data(), static_cast<DWORD>(folded.size()));
  return folded;
}

// Folder parts from the last one back, as offsets into the folder: part k starts at
// starts[k] and the trailing k+1 parts are folder.substr(starts[k]).
std::vector<size_t> PartStarts(const std::string& folder) {
  std::vector<size_t> starts;
  size_t end = folder.size();
  while (end > 0) {
    const size_t slash = folder.rfind('\\', end - 1);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // An empty part, as after a trailing or doubled backslash, gets no entry.
    if (start < end) starts.push_back(start);
    if (slash == std::string::npos) break;
    end = slash;
  }
  return starts;
}

struct Member {
  size_t entry;
  std::string folder;  // folded
  std::vector<size_t> starts;
};

// The trailing k parts (k >= 1; all of the folder when it has fewer).
std::string Tail(const std::string& folder, const std::vector<size_t>& starts, size_t k) {
  if (starts.empty()) return {};
  return folder.substr(starts[std::min(k, starts.size()) - 1]);
}

void SolveClash(const std::vector<Member>& members, const std::vector<Entry>& entries,
                std::vector<std::string>& out) {
  for (const Member& m : members) {
    const size_t most = std::max<size_t>(m.starts.size(), 1);
    size_t k = 1;
    // With c:\a\custom and c:\b\custom, k = 1 gives "custom" twice, so k = 2 gives "a\custom" and
    // "b\custom". The last k goes untested: it is the whole folder, with nothing left to add.
    for (; k < most; ++k) {
      const std::string mine = Tail(m.folder, m.starts, k);
      const bool unique = std::none_of(members.begin(), members.end(), [&](const Member& other) {
        // Entries in the same folder never count as a clash, since no length could separate them.
        return other.folder != m.folder && Tail(other.folder, other.starts, k) == mine;
      });
      if (unique) break;
    }
    const bool alone = std::all_of(members.begin(), members.end(),
                                   [&](const Member& other) { return other.folder == m.folder; });
    if (alone) continue;
    const std::string& folder = entries[m.entry].folder;
    out[m.entry] =
        m.starts.empty() ? std::string() : folder.substr(m.starts[std::min(k, m.starts.size()) - 1]);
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
    for (size_t i : indexes) {
      std::string folder = Folded(entries[i].folder);
      std::vector<size_t> starts = PartStarts(folder);
      members.push_back({i, std::move(folder), std::move(starts)});
    }
    SolveClash(members, entries, out);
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
