#pragma once
// Telling apart tabs that show the same file name: each such tab gets the shortest trailing
// part of its folder that no other tab of the same name (in another folder) ends with.
#include <string>
#include <vector>

namespace namesuffix {

struct Entry {
  std::string name;    // as the tab shows it; names are compared without regard to case
  std::string folder;  // the folder path, backslash-separated, without a trailing backslash
};

// One suffix per entry, in the same order: empty for a name no other entry shows, and for
// entries whose folders all equal its own (windows of one document); otherwise the fewest
// trailing folder parts, joined by backslashes, that no same-name entry in another folder
// also ends with ("internal\custom").
std::vector<std::string> Compute(const std::vector<Entry>& entries);

// The name a tab's text stands for: without the modified mark (" *") and the window
// number (":2") that the IDE appends, so that those never make or break a clash.
std::string BaseName(const std::string& text);

// What Compute tells clashes by: the base name without regard to case. Entries of different
// keys never change each other's suffixes.
std::string NameKey(const std::string& text);

// The folder part of a caption or path: all before its last backslash, or empty.
std::string FolderOf(const std::string& path);

}  // namespace namesuffix
