#pragma once
// Which group a window goes to: by the last extension of its name (the default), by named
// sets of file name patterns ("file kinds"), or by its document's folder. Pure functions
// over names and paths, shared by the group strip, the options and the Options dialog.
#include <string>
#include <string_view>
#include <vector>

namespace grouping {

enum Mode : int { GM_EXTENSION = 0, GM_FILE_KIND = 1, GM_FOLDER = 2 };

// A named set of patterns ("*.cpp;*.cxx"), tried in order; "<none>" stands for a name
// without an extension.
struct FileKind {
  std::string name;
  std::string patterns;
  bool operator==(const FileKind&) const = default;
};
using FileKinds = std::vector<FileKind>;

inline constexpr char kNoExtension[] = "<none>";

// C++ sources, Headers and Resources.
const FileKinds& DefaultKinds();

// "*" and the upper-cased last extension of a window name, without what the IDE appends
// after a blank or a colon; "*" alone for a name without a dot.
std::string ExtensionKey(const std::string& name);
// The window name as a file name: without the modified mark, the window number and
// resource descriptions.
std::string FileNameOf(const std::string& name);
// Whether the file name of a window name matches one pattern (* and ?), without regard
// to case by the ANSI code page's rules.
bool MatchesPattern(const std::string& name, std::string_view pattern);
// The name of the first kind with a pattern the window name matches, else its extension key.
std::string KindKey(const std::string& name, const FileKinds& kinds);

// Folder grouping: a group per folder, compared without regard to case, and one group for
// windows without a document folder.
inline constexpr char kNoFolderKey[] = "<no folder>";
std::string FolderKey(const std::string& folder);
// The folder's last part, or the whole of a root ("C:\"); the key of no folder reads as is.
std::string FolderLabel(const std::string& folder);

// The patterns of a list ("*.c; *.cpp"), trimmed, empty ones left out.
std::vector<std::string> SplitPatterns(const std::string& patterns);
// What is wrong with a list of kinds: the message, the kind to mend (the later of two of one
// name) and whether its name or its patterns. An empty message when they can be used.
struct KindsFault {
  std::string message;
  int kind = -1;
  bool inPatterns = false;
};
KindsFault FindKindsFault(const FileKinds& kinds);
// The message alone.
std::string CheckKinds(const FileKinds& kinds);

}  // namespace grouping
