#pragma once
// Telling apart tabs that show the same file name: each such tab gets a hint of the folder
// parts that no other tab of the same name (in another folder) has at the same places.
#include <string>
#include <vector>

namespace namesuffix {

struct Entry {
  std::string name;    // as the tab shows it; names are compared without regard to case
  std::string folder;  // the folder path, backslash-separated, without a trailing backslash
};

// The ellipsis of a hint (ANSI, Windows-1252) where folder parts are left out.
inline constexpr char kEllipsis[] = "\x85";

// One hint per entry, in the same order: empty for a name no other entry shows, and for
// entries whose folders all equal its own (windows of one document). Otherwise the fewest
// consecutive folder parts, nearest the file, that no same-name entry in another folder has
// at the same places counted back from the file, joined by backslashes; kEllipsis (written
// "~" here) stands for the parts left out after them, such as the tail all of them share
// ("BSD-x86\asm\~"), and, once something was, for those before them where the part right
// before differs among the entries that have a part there ("~\no-asm\~"). A single last
// part that tells them apart is the hint alone ("geometry").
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
