/*
 * Holds a document's text in memory and converts it at the file boundary: Load turns bare LF line
 * ends into CR LF for the edit controls and remembers that it did, and WriteTo turns them back. An
 * edit made in one window is stored here and then pushed to the document's other windows. The
 * windows are asked of the host each time, not kept here, so the host's collections decide who
 * gets updates. Changes of the modified flag or path end in new captions.
 */
#include "host/IdeDocument.h"

#include "host/DocumentObj.h"
#include "host/IdeHost.h"
#include "host/TextWindow.h"
#include "kit/Handles.h"

namespace host {
namespace {

bool ReadBytes(const std::string& path, std::string* out) {
  kit::unique_handle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    file.release();
    return false;
  }
  LARGE_INTEGER size{};
  // A file of exactly 64 MiB is still read, a larger one is refused; the limit also keeps the size
  // within the DWORD that ReadFile takes.
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > 64 * 1024 * 1024) return false;
  out->resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  if (!out->empty() && !::ReadFile(file.get(), out->data(), static_cast<DWORD>(out->size()), &read, nullptr))
    return false;
  // The file can shrink between the size query and the read, so the string is cut to what arrived;
  // an empty file skips the read and ends as an empty string.
  out->resize(read);
  return true;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  kit::unique_handle file(
      ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    file.release();
    return false;
  }
  DWORD written = 0;
  return ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

// Puts a CR before each LF, even one that already has it, so the input must hold no CR: "a\nb"
// becomes "a\r\nb". Load calls it under that condition.
std::string ToCrLf(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 16);
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Drops a CR just when an LF follows: "a\r\nb\rc" becomes "a\nb\rc".
std::string ToLf(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out += s[i];
  }
  return out;
}

}  // namespace

long NewObjectId() {
  static long next = 0;
  return ++next;
}

CIdeDocument::CIdeDocument(CIdeHost& host, std::string path, std::string untitledName)
    : host_(host), id_(NewObjectId()), path_(std::move(path)), untitled_(std::move(untitledName)) {}

std::string CIdeDocument::Name() const {
  if (path_.empty()) return untitled_;
  const auto slash = path_.find_last_of("\\/");
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

BOOL CIdeDocument::Load() {
  std::string bytes;
  if (!ReadBytes(path_, &bytes)) return FALSE;
  // The edit control needs CR LF; a file with bare LF line ends is written back with them.
  lfOnly_ = bytes.find('\n') != std::string::npos && bytes.find('\r') == std::string::npos;
  text_ = lfOnly_ ? ToCrLf(bytes) : bytes;
  const DWORD attrs = ::GetFileAttributesA(path_.c_str());
  readOnly_ = attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY);
  // Set directly, without new captions: the host loads a document before its first window exists.
  modified_ = FALSE;
  return TRUE;
}

void CIdeDocument::OnTextEdited(const std::string& text, CTextWindow* from) {
  text_ = text;
  for (CTextWindow* w : Windows())
    if (w != from) w->SetEditText(text_);
  SetModified(TRUE);
}

void CIdeDocument::SetModified(BOOL modified) {
  // Further edits of a document already modified stop here, so typing does not refresh the
  // captions at each change.
  if (modified_ == modified) return;
  modified_ = modified;
  UpdateCaptions();
}

BOOL CIdeDocument::SetReadOnly(BOOL readOnly) {
  readOnly = readOnly ? TRUE : FALSE;
  if (!path_.empty()) {
    const DWORD attrs = ::GetFileAttributesA(path_.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES) {
      const DWORD wanted =
          readOnly ? (attrs | FILE_ATTRIBUTE_READONLY) : (attrs & ~DWORD{FILE_ATTRIBUTE_READONLY});
      // Leaves before the flag and the windows change, so they keep agreeing with the file when
      // its attribute cannot be set. An untitled document has no attribute and changes just the
      // flag.
      if (wanted != attrs && !::SetFileAttributesA(path_.c_str(), wanted)) return FALSE;
    }
  }
  readOnly_ = readOnly;
  for (CTextWindow* w : Windows()) w->SetEditReadOnly(readOnly_);
  return TRUE;
}

BOOL CIdeDocument::WriteTo(const std::string& path) {
  const std::string target = path.empty() ? path_ : path;
  if (target.empty()) return FALSE;
  if (!WriteBytes(target, lfOnly_ ? ToLf(text_) : text_)) return FALSE;
  // Compared before path_ is overwritten. The path itself changes after a successful write, so a
  // failed save under a new name leaves the document on its old one.
  const bool renamed = target != path_;
  path_ = target;
  modified_ = FALSE;
  if (renamed) {
    const DWORD attrs = ::GetFileAttributesA(path_.c_str());
    readOnly_ = attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY);
  }
  UpdateCaptions();
  return TRUE;
}

std::vector<CTextWindow*> CIdeDocument::Windows() const {
  std::vector<CTextWindow*> out;
  for (CIdeWindow* w : host_.WindowsOf(this)) out.push_back(static_cast<CTextWindow*>(w));
  return out;
}

// Fills gaps: with windows 1 and 3 open the result is 2.
int CIdeDocument::FreeWindowNumber() const {
  const auto windows = Windows();
  for (int n = 1;; ++n) {
    bool used = false;
    for (CTextWindow* w : windows) used = used || w->Number() == n;
    if (!used) return n;
  }
}

void CIdeDocument::UpdateCaptions() {
  for (CTextWindow* w : Windows()) w->UpdateCaption();
}

kit::ComPtr<IDispatch> CIdeDocument::Object() {
  // Made at the first request and then kept; it is given the id instead of a pointer to the
  // document.
  if (!object_) object_ = kit::ComPtr<IDispatch>(new CDocumentObj(id_));
  return object_;
}

}  // namespace host
