#pragma once
// The trace routine: the system hands it fixed texts at well-known points. It keeps nothing.
namespace kit {
inline void Trace(const char* /*text*/) {}
}  // namespace kit
