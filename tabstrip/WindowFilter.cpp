/*
 * Matches greedily from left to right and collects the indexes in two lists, names before folders;
 * a candidate matching both counts once, as a name.
 */
#include "tabstrip/WindowFilter.h"

#include <windows.h>

namespace windowfilter {
namespace {

// CharLowerA takes a lone character in the pointer's low word; the unsigned cast keeps bytes from
// 0x80 up from sign-extending into an address.
char Lower(char c) {
  return static_cast<char>(reinterpret_cast<UINT_PTR>(
      ::CharLowerA(reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(static_cast<unsigned char>(c))))));
}

}  // namespace

bool IsSubsequence(const std::string& typed, const std::string& text) {
  size_t at = 0;
  for (char c : typed) {
    const char want = Lower(c);
    while (at < text.size() && Lower(text[at]) != want) ++at;
    if (at == text.size()) return false;
    // Each match is used up: "wsh" takes places 0, 4 and 9 of "WorkspaceHook.h".
    ++at;
  }
  return true;
}

std::vector<int> Filter(const std::vector<Candidate>& candidates, const std::string& typed) {
  std::vector<int> byName, byFolder;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (typed.empty() || IsSubsequence(typed, candidates[i].name))
      byName.push_back(static_cast<int>(i));
    else if (IsSubsequence(typed, candidates[i].folder))
      byFolder.push_back(static_cast<int>(i));
  }
  byName.insert(byName.end(), byFolder.begin(), byFolder.end());
  return byName;
}

}  // namespace windowfilter
