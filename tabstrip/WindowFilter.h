#pragma once
// Filtering a window list as the user types: a subsequence of the typed letters, without
// regard to case ("wsh" finds "WorkspaceHook.h"), matches in the name ranked before matches
// in the folder only, each kept in the list's order.
#include <string>
#include <vector>

namespace windowfilter {

// Whether every character of typed occurs in text in the same order (any case).
bool IsSubsequence(const std::string& typed, const std::string& text);

struct Candidate {
  std::string name;
  std::string folder;
};

// The indexes of the candidates that match, name matches first; all of them for nothing typed.
std::vector<int> Filter(const std::vector<Candidate>& candidates, const std::string& typed);

}  // namespace windowfilter
