#pragma once
// The counterpart of a C and C++ file: foo.h, .hpp, .hh or .inl for foo.cpp, .cxx, .cc or
// .c and the other way. A pure lookup over what it is shown (the open documents and a
// test for a file on disk), so that it can be checked on a made-up tree.
#include <functional>
#include <string>
#include <vector>

namespace counterpart {

struct View {
  // The full paths of the open windows' documents, in any order.
  std::vector<std::string> openDocuments;
  // Whether a file exists at a full path.
  std::function<bool(const std::string&)> exists;
};

enum Found { FOUND_NONE, FOUND_OPEN, FOUND_ON_DISK };

struct Result {
  Found how = FOUND_NONE;
  std::string path;  // as the open document has it, or as built for the disk
};

// The extensions a file's counterpart may have, in the order they are tried; empty for a
// file that is neither a header nor a source.
std::vector<std::string> CounterpartExtensions(const std::string& path);

// An open document first (its own folder, then the nearest other folder), else a file beside
// it on disk, else one in the sibling folders (..\src, ..\source, ..\include, ..\inc) and in
// their mirrors under a common root (inc\geo\a.h and src\geo\a.cpp). Names compare without
// regard to case.
Result Find(const std::string& path, const View& view);

}  // namespace counterpart
