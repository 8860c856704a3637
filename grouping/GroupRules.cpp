#include "grouping/GroupRules.h"

#include <windows.h>

#include <algorithm>
#include <set>

namespace grouping {
namespace {

std::string Upper(std::string text) {
  if (!text.empty()) ::CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The extension from the last dot, cut where the IDE's additions begin: its modified mark
// and resource descriptions after a blank, its window number after a colon.
std::string ExtensionOf(const std::string& name, size_t dot) {
  std::string body = name.substr(dot);
  if (size_t blank = body.find(' '); blank != std::string::npos) body.erase(blank);
  if (size_t colon = body.rfind(':'); colon != std::string::npos) body.erase(colon);
  return body;
}

// Classic wildcard matching over upper-cased text: '*' any run, '?' one character.
bool Wildcard(std::string_view text, std::string_view pattern) {
  size_t t = 0, p = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++t;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool HasBadPatternChar(std::string_view pattern) {
  return std::any_of(pattern.begin(), pattern.end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 ||
           std::string_view("\\/:\"<>|").find(c) != std::string_view::npos;
  });
}

}  // namespace

const FileKinds& DefaultKinds() {
  static const FileKinds kinds = {
      {"C++ sources", "*.c;*.cpp;*.cxx;*.cc"},
      {"Headers", "*.h;*.hpp;*.hh;*.inl;*.tcc;<none>"},
      {"Resources", "*.rc;*.rc2;*.ico;*.bmp"},
  };
  return kinds;
}

std::string ExtensionKey(const std::string& name) {
  std::string body;
  // The last extension: from the last full stop, so that dots before a blank in the name
  // itself ("notes v1.2 final.txt") do not count. A dot with nothing after it is no
  // extension (Windows drops it from the file name): the one before it is looked for.
  for (size_t end = name.size(); body.empty() && end > 0;) {
    const size_t dot = name.rfind('.', end - 1);
    if (dot == std::string::npos) break;
    body = ExtensionOf(name.substr(0, end), dot);
    if (body == ".") body.clear();
    end = dot;
  }
  return Upper("*" + body);
}

std::string FileNameOf(const std::string& name) {
  if (const size_t dot = name.rfind('.'); dot != std::string::npos)
    return name.substr(0, dot) + ExtensionOf(name, dot);
  std::string plain = name;
  if (plain.size() >= 2 && plain.ends_with(" *")) plain.resize(plain.size() - 2);
  if (const size_t colon = plain.rfind(':');
      colon != std::string::npos && colon + 1 < plain.size() &&
      std::all_of(plain.begin() + colon + 1, plain.end(), [](char c) { return c >= '0' && c <= '9'; }))
    plain.resize(colon);
  return plain;
}

bool MatchesPattern(const std::string& name, std::string_view pattern) {
  if (pattern == kNoExtension) return name.rfind('.') == std::string::npos;
  return Wildcard(Upper(FileNameOf(name)), Upper(std::string(pattern)));
}

std::string KindKey(const std::string& name, const FileKinds& kinds) {
  for (const FileKind& kind : kinds)
    for (const std::string& pattern : SplitPatterns(kind.patterns))
      if (MatchesPattern(name, pattern)) return kind.name;
  return ExtensionKey(name);
}

std::string FolderKey(const std::string& folder) {
  std::string_view path = folder;
  // "C:\src\" and "C:\src" are one folder; a root keeps its backslash.
  while (path.size() > 3 && path.ends_with('\\')) path.remove_suffix(1);
  return path.empty() ? std::string(kNoFolderKey) : Upper(std::string(path));
}

std::string FolderLabel(const std::string& folder) {
  std::string_view path = folder;
  while (path.size() > 1 && path.ends_with('\\')) path.remove_suffix(1);
  if (path.empty()) return kNoFolderKey;
  const size_t slash = path.rfind('\\');
  // A drive's root ("C:") reads with its backslash.
  if (slash == std::string_view::npos)
    return path.ends_with(':') ? std::string(path) + '\\' : std::string(path);
  return std::string(path.substr(slash + 1));
}

std::vector<std::string> SplitPatterns(const std::string& patterns) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    const std::string_view part = Trim(std::string_view(patterns).substr(start, end - start));
    if (!part.empty()) parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

// A name that begins with * reads as an extension group's (*, *.TXT), which a kind of that
// name would be mistaken for.
KindsFault FindKindsFault(const FileKinds& kinds) {
  std::set<std::string> names;
  for (size_t i = 0; i < kinds.size(); ++i) {
    const int at = static_cast<int>(i);
    const std::string name(Trim(kinds[i].name));
    if (name.empty()) return {"A file kind needs a name.", at};
    if (name.find_first_of("=\r\n") != std::string::npos)
      return {"The name \"" + name + "\" holds a character a kind's name cannot hold (= or a line break).",
              at};
    if (name.front() == '*')
      return {"The name \"" + name + "\" reads as an extension group's: a kind's name cannot begin with *.",
              at};
    if (!names.insert(Upper(name)).second) return {"Two file kinds are named \"" + name + "\".", at};
    const std::vector<std::string> patterns = SplitPatterns(kinds[i].patterns);
    if (patterns.empty()) return {"The file kind \"" + name + "\" needs at least one pattern.", at, true};
    for (const std::string& pattern : patterns)
      if (pattern != kNoExtension && HasBadPatternChar(pattern))
        return {"The pattern \"" + pattern + "\" of \"" + name +
                    "\" holds a character a file name cannot hold (\\ / : \" < > |).",
                at, true};
  }
  return {};
}

std::string CheckKinds(const FileKinds& kinds) {
  return FindKindsFault(kinds).message;
}

}  // namespace grouping
