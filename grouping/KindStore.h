#pragma once
// The file kinds in the registry: one REG_SZ of lines "name=patterns". Anything that does
// not parse as a usable list (another type, a missing terminator, a bad line, a list the
// Options dialog would refuse) reads as the default kinds.
#include <string>
#include <string_view>

#include "grouping/GroupRules.h"

namespace grouping {

// The key of the options added beside the strips' keys: "Mode" (a grouping::Mode as a
// 4-byte number), the kinds, and "Keep Tab Colours".
inline constexpr char kGroupingKey[] = "Software\\Tessaly\\Tab Windows\\Grouping";
inline constexpr char kModeValue[] = "Mode";
inline constexpr char kKindsValue[] = "File Kinds";
// A 4-byte 0 or 1: whether each document's tab colour is kept across starts.
inline constexpr char kKeepColoursValue[] = "Keep Tab Colours";
// Longer data is not read: a list of that size is no list a user made.
inline constexpr size_t kMaxKindsBytes = 16 * 1024;

std::string FormatKinds(const FileKinds& kinds);
// FALSE (and kinds untouched) unless the whole text parses and CheckKinds accepts it.
bool ParseKinds(std::string_view text, FileKinds* kinds);

FileKinds LoadKinds(const char* keyPath);
// FALSE when the key cannot be opened or the value not written.
bool SaveKinds(const char* keyPath, const FileKinds& kinds);

}  // namespace grouping
