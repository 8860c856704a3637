/*
 * Keeps each document's tab state in numbered slots in memory, mirrored by registry values named
 * with the same numbers. Find and Keep read the key on first use; Load then fills m_slots and
 * m_index, which maps a case-folded path to its slot. The two must change together, or a document
 * would be given another's state. Stamps tell which slot changed later: they settle which of two
 * values for one document survives loading and which slot is reused when none is free.
 */
#include "filetabs/TabStates.h"

#include <mbstring.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/Handles.h"

namespace {

// A slot's value name: its number, written as to_string writes it.
bool SlotOfName(const char* name, size_t* slot) {
  const size_t length = std::strlen(name);
  // One spelling per slot: "7" passes, while "007" and an empty name do not. Three digits cannot
  // overflow n.
  if (length == 0 || length > 3 || (length > 1 && name[0] == '0')) return false;
  size_t n = 0;
  for (size_t i = 0; i < length; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    n = n * 10 + static_cast<size_t>(name[i] - '0');
  }
  // "499" is the last slot; "500" would index past m_slots.
  if (n >= CTabStates::kLimit) return false;
  *slot = n;
  return true;
}

// A place no strip reaches, and stamps no run of the add-in reaches, mark a value as foreign.
constexpr LONG kMostPlaces = 1000000;
constexpr DWORD kMostStamps = 0x7FFFFFFF;

}  // namespace

bool CTabStates::Parse(DWORD type, const BYTE* data, DWORD size, Header* header, std::string* path) {
  // The header is 16 bytes and the path 1 to 259, so sizes 17 to 275 pass.
  if (type != REG_BINARY || size <= sizeof(Header) || size > sizeof(Header) + MAX_PATH - 1) return false;
  Header h;
  std::memcpy(&h, data, sizeof(h));
  if (h.stamp == 0 || h.stamp > kMostStamps || h.place < -1 || h.place >= kMostPlaces) return false;
  if (h.flags & ~(kPinned | kHasColor)) return false;
  // Flag and colour must agree the way Write stores them: high byte clear with the flag, exactly
  // CLR_INVALID without it.
  if ((h.flags & kHasColor) ? (h.color & 0xFF000000) != 0 : h.color != CLR_INVALID) return false;
  const char* text = reinterpret_cast<const char*>(data + sizeof(Header));
  const size_t length = size - sizeof(Header);
  // Folded stops at a null, so a path holding one would be indexed under its front part only.
  if (std::memchr(text, '\0', length)) return false;
  *header = h;
  path->assign(text, length);
  return true;
}

std::string CTabStates::Folded(const std::string& path) {
  std::vector<unsigned char> bytes(path.begin(), path.end());
  bytes.push_back('\0');
  // Works by multibyte characters, so a trail byte that looks like a small letter stays; it needs
  // the terminator added above.
  _mbsupr(bytes.data());
  return std::string(reinterpret_cast<const char*>(bytes.data()));
}

// Every value is read once; what does not parse, and the older of two values of one
// document, are deleted after the reading (deleting while enumerating would skip values).
void CTabStates::Load() {
  // Set before anything can fail: a missing key counts as read and leaves empty slots, with no new
  // attempt until Unload.
  m_loaded = true;
  m_slots.assign(kLimit, Slot{});
  m_index.clear();
  kit::unique_hkey key;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ | KEY_SET_VALUE, key.put()) != ERROR_SUCCESS)
    return;
  DWORD count = 0, nameMax = 0, dataMax = 0;
  if (::RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &nameMax,
                         &dataMax, nullptr, nullptr) != ERROR_SUCCESS)
    return;
  std::vector<char> name(nameMax + 1);
  std::vector<BYTE> data(dataMax + 1);
  std::vector<std::string> dropped;
  for (DWORD i = 0; i < count; ++i) {
    // RegEnumValueA overwrites both sizes, so they are set to the full buffers again for each
    // value.
    DWORD nameSize = static_cast<DWORD>(name.size()), dataSize = static_cast<DWORD>(data.size()), type = 0;
    if (::RegEnumValueA(key.get(), i, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize) !=
        ERROR_SUCCESS)
      continue;
    const std::string valueName(name.data(), nameSize);
    Header header{};
    std::string path;
    size_t slot = 0;
    if (!SlotOfName(valueName.c_str(), &slot) || !Parse(type, data.data(), dataSize, &header, &path)) {
      dropped.push_back(valueName);
      continue;
    }
    const std::string folded = Folded(path);
    // With slot 3 at stamp 10 and slot 7 at 12 for one document, slot 3 is emptied and its value
    // deleted. On equal stamps the one enumerated later stays.
    if (auto twin = m_index.find(folded); twin != m_index.end()) {
      Slot& other = m_slots[twin->second];
      if (other.stamp > header.stamp) {
        dropped.push_back(valueName);
        continue;
      }
      dropped.push_back(std::to_string(twin->second));
      other = Slot{};
      m_index.erase(twin);
    }
    State state{static_cast<int>(header.place), (header.flags & kPinned) ? TRUE : FALSE,
                (header.flags & kHasColor) ? header.color : CLR_INVALID};
    m_slots[slot] = Slot{path, state, header.stamp};
    m_index[folded] = slot;
    if (header.stamp >= m_nextStamp) m_nextStamp = header.stamp + 1;
  }
  for (const std::string& gone : dropped) ::RegDeleteValueA(key.get(), gone.c_str());
}

const CTabStates::State* CTabStates::Find(const std::string& path) {
  if (!m_loaded) Load();
  if (path.empty() || m_index.empty()) return nullptr;
  auto it = m_index.find(Folded(path));
  // Points into m_slots: a later Keep can change it and Unload invalidates it, which is why Change
  // works on a copy.
  return it == m_index.end() ? nullptr : &m_slots[it->second].state;
}

void CTabStates::Keep(const std::string& path, const State& state) {
  if (!m_loaded) Load();
  // Parse refuses paths this long, so a value written for one would be deleted at the next load.
  if (path.empty() || path.size() >= MAX_PATH) return;
  const std::string folded = Folded(path);
  size_t slot;
  if (auto it = m_index.find(folded); it != m_index.end()) {
    slot = it->second;
    if (m_slots[slot].state == state) return;  // the same document in another case is no change
  } else {
    if (state == State{}) return;  // nothing to keep of a document never kept
    slot = FreeOrOldestSlot();
    // The evicted document's index entry goes first, or its path would still lead to this slot.
    // Its registry value is overwritten under the same number.
    if (!m_slots[slot].path.empty()) m_index.erase(Folded(m_slots[slot].path));
    m_index[folded] = slot;
  }
  m_slots[slot] = Slot{path, state, m_nextStamp};
  if (m_nextStamp < kMostStamps) ++m_nextStamp;
  Write(slot);  // a failed write is tried again with the document's next change
}

void CTabStates::Unload() {
  m_loaded = false;
  m_nextStamp = 1;
  m_slots.clear();
  m_index.clear();
}

// The lowest free slot wins, otherwise the smallest stamp. Relies on Load having sized m_slots.
size_t CTabStates::FreeOrOldestSlot() const {
  size_t oldest = 0;
  for (size_t i = 0; i < m_slots.size(); ++i) {
    if (m_slots[i].path.empty()) return i;
    if (m_slots[i].stamp < m_slots[oldest].stamp) oldest = i;
  }
  return oldest;
}

bool CTabStates::Write(size_t slot) const {
  const Slot& s = m_slots[slot];
  Header header{s.stamp, s.state.place, 0, CLR_INVALID};
  if (s.state.pinned) header.flags |= kPinned;
  if (s.state.color != CLR_INVALID) {
    header.flags |= kHasColor;
    // Parse rejects a colour with a high byte set.
    header.color = s.state.color & 0x00FFFFFF;
  }
  std::vector<BYTE> data(sizeof(Header) + s.path.size());
  std::memcpy(data.data(), &header, sizeof(Header));
  std::memcpy(data.data() + sizeof(Header), s.path.data(), s.path.size());
  kit::unique_hkey key;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr) !=
      ERROR_SUCCESS)
    return false;
  return ::RegSetValueExA(key.get(), std::to_string(slot).c_str(), 0, REG_BINARY, data.data(),
                          static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}
