#pragma once
// What a document's tab keeps across starts, by the document's path: the place a drag gave
// it in the order of opening, its pin and its text colour (the strips keep and give back
// colours only with "Keep Tab Colours" on). Kept in
// the current user's registry as at most kLimit values of one key, read once; a change
// rewrites the one value of its document. Paths compare without regard to case.
#include <windows.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class CTabStates {
 public:
  static constexpr size_t kLimit = 500;
  // The key under the product key; each value, named by its slot's number, holds one
  // document's state and path as data, so no path can name a key or a value.
  static constexpr char kKey[] = "Software\\Tessaly\\Tab Windows\\Tab States";

  struct State {
    int place = -1;  // in the order of opening, -1 when no drag gave it one
    BOOL pinned = FALSE;
    COLORREF color = CLR_INVALID;  // CLR_INVALID when none is kept
    bool operator==(const State&) const = default;
  };

  // The document's kept state, or null. The first call reads the key.
  const State* Find(const std::string& path);
  // Keeps the state, writing its one value only when it changed. A new document beyond the
  // limit takes the slot of the one changed longest ago. An empty path is no document.
  void Keep(const std::string& path, const State& state);
  // Keep with one change made to the document's state (or to a new one).
  template <typename F>
  void Change(const std::string& path, F change) {
    const State* kept = Find(path);
    State state = kept ? *kept : State{};
    change(state);
    Keep(path, state);
  }
  // Forgets what was read: the next Find reads the key again.
  void Unload();

  // The slot value's data: the layout below then the path's bytes, no terminator.
  struct Header {
    DWORD stamp;  // larger is newer
    LONG place;
    DWORD flags;
    COLORREF color;
  };
  static constexpr DWORD kPinned = 1, kHasColor = 2;
  // A value as read; false for anything that does not parse (type, length, fields, path).
  static bool Parse(DWORD type, const BYTE* data, DWORD size, Header* header, std::string* path);

 private:
  struct Slot {
    std::string path;
    State state;
    DWORD stamp = 0;
  };
  void Load();
  // The slot's value written; false when the key cannot be opened or the write fails.
  bool Write(size_t slot) const;
  size_t FreeOrOldestSlot() const;
  static std::string Folded(const std::string& path);

  bool m_loaded = false;
  DWORD m_nextStamp = 1;
  std::vector<Slot> m_slots;                        // by slot number; empty path: free
  std::unordered_map<std::string, size_t> m_index;  // folded path -> slot
};
