/*
 * Finds a partner by swapping the extension of a path for those of the other group, then looking
 * for the resulting names among the open documents and after that on disk. Find runs the whole
 * search: FindOpen ranks open documents by folder distance, and SiblingFolders lists where the
 * disk test is tried once the file's own folder has failed. Nothing is kept between calls, and
 * only backslashes separate folders.
 */
#include "counterpart/Counterpart.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>

namespace counterpart {
namespace {

// The order here is a preference: disk names are tried in it, and it breaks ties between open
// documents that are equally far away.
constexpr std::array<std::string_view, 4> kHeaders = {"h", "hpp", "hh", "inl"};
constexpr std::array<std::string_view, 4> kSources = {"cpp", "cxx", "cc", "c"};
constexpr std::array<std::string_view, 4> kSiblings = {"src", "source", "include", "inc"};

std::string Upper(std::string text) {
  if (!text.empty()) ::CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && Upper(a) == Upper(b);
}

struct Parts {
  std::string folder, stem, extension;
};

// Only the last dot of the name counts, and dots in folders are ignored: C:\a.b\x.test.cpp gives
// C:\a.b, x.test and cpp. Without a backslash the folder is empty.
Parts Split(const std::string& path) {
  const size_t slash = path.rfind('\\');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {folder, name, {}};
  return {folder, name.substr(0, dot), name.substr(dot + 1)};
}

std::vector<std::string> FolderParts(const std::string& folder) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= gives an empty folder one empty part, so two bare names are at distance 0.
  while (start <= folder.size()) {
    size_t end = folder.find('\\', start);
    if (end == std::string::npos) end = folder.size();
    parts.push_back(Upper(folder.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

// Steps from one folder to the other through their deepest common folder.
int Distance(const std::string& from, const std::string& to) {
  const std::vector<std::string> a = FolderParts(from), b = FolderParts(to);
  size_t common = 0;
  while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
  // Steps up plus steps down: C:\p\inc to C:\p\src\x shares two parts, so 1 + 2 = 3.
  return static_cast<int>(a.size() - common + b.size() - common);
}

bool IsOneOf(const std::string& name, const std::string& wanted) {
  return SameText(name, wanted);
}

Result FindOpen(const Parts& file, const std::vector<std::string>& names, const View& view) {
  Result best;
  int bestDistance = INT_MAX;
  size_t bestRank = SIZE_MAX;
  for (const std::string& doc : view.openDocuments) {
    const Parts other = Split(doc);
    // A document without an extension becomes "name." here, which equals no wanted name.
    const std::string name = other.stem + '.' + other.extension;
    const auto it =
        std::find_if(names.begin(), names.end(), [&](const std::string& n) { return IsOneOf(name, n); });
    if (it == names.end()) continue;
    const int distance = Distance(file.folder, other.folder);
    const size_t rank = static_cast<size_t>(it - names.begin());
    // Distance decides before extension, so the file's own folder (0) wins over the others. On a
    // full tie the document listed first stays.
    if (distance < bestDistance || (distance == bestDistance && rank < bestRank)) {
      best = {FOUND_OPEN, doc};
      bestDistance = distance;
      bestRank = rank;
    }
  }
  return best;
}

// The folders to look in after the file's own: the siblings of its folder, then the mirrors
// of each folder above it that is one of the usual names, the nearest first.
std::vector<std::string> SiblingFolders(const std::string& folder) {
  std::vector<std::string> folders;
  std::string below;  // the path under the ancestor looked at
  std::string ancestor = folder;
  while (true) {
    const size_t slash = ancestor.rfind('\\');
    if (slash == std::string::npos) break;
    const std::string parent = ancestor.substr(0, slash);
    const std::string name = ancestor.substr(slash + 1);
    const bool usual = std::any_of(kSiblings.begin(), kSiblings.end(),
                                   [&](std::string_view s) { return SameText(name, std::string(s)); });
    // The folder's own siblings are always tried; above it only usual names have mirrors.
    if (below.empty() || usual) {
      // For C:\p\inc\geo the first pass adds C:\p\inc\src and its like. The pass at inc then adds
      // C:\p\src\geo, C:\p\source\geo and C:\p\include\geo, leaving out inc itself.
      for (std::string_view sibling : kSiblings)
        if (!SameText(name, std::string(sibling)))
          folders.push_back(parent + '\\' + std::string(sibling) + below);
    }
    below = '\\' + name + below;
    ancestor = parent;
  }
  return folders;
}

}  // namespace

std::vector<std::string> CounterpartExtensions(const std::string& path) {
  const std::string extension = Split(path).extension;
  auto in = [&](const auto& list) {
    return std::any_of(list.begin(), list.end(),
                       [&](std::string_view e) { return SameText(extension, std::string(e)); });
  };
  // Both lists have the same array type, so one pointer can serve for either; null marks an
  // extension in neither list.
  const auto* other = in(kHeaders) ? &kSources : in(kSources) ? &kHeaders : nullptr;
  if (!other) return {};
  return {other->begin(), other->end()};
}

Result Find(const std::string& path, const View& view) {
  const std::vector<std::string> extensions = CounterpartExtensions(path);
  if (extensions.empty()) return {};
  const Parts file = Split(path);
  std::vector<std::string> names;
  for (const std::string& extension : extensions) names.push_back(file.stem + '.' + extension);
  // An open document wins even when a nearer file exists on disk.
  if (Result open = FindOpen(file, names, view); open.how != FOUND_NONE) return open;
  // Calling an empty std::function would throw, so without a disk test the search ends here.
  if (!view.exists) return {};
  std::vector<std::string> folders = {file.folder};
  for (std::string& sibling : SiblingFolders(file.folder)) folders.push_back(std::move(sibling));
  // Folders are the outer loop: a.cxx beside the file is found before a.cpp in a sibling folder.
  for (const std::string& folder : folders)
    for (const std::string& name : names) {
      const std::string candidate = folder.empty() ? name : folder + '\\' + name;
      if (view.exists(candidate)) return {FOUND_ON_DISK, candidate};
    }
  return {};
}

}  // namespace counterpart
