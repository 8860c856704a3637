#pragma once
// One open document: a file read and written as bytes (or an untitled text), shown in one
// or more text windows whose edit controls hold its text.
#include <windows.h>

#include <string>
#include <vector>

#include "kit/ComPtr.h"

namespace host {

class CIdeHost;
class CTextWindow;

class CIdeDocument {
 public:
  CIdeDocument(CIdeHost& host, std::string path, std::string untitledName);

  long Id() const { return id_; }
  // Full path; empty while untitled.
  const std::string& Path() const { return path_; }
  // The part after the last backslash (the untitled name while untitled).
  std::string Name() const;
  // What captions start with: the path, or the untitled name.
  std::string Title() const { return path_.empty() ? untitled_ : path_; }

  // Reads the file; FALSE when it cannot be read.
  BOOL Load();
  // The text as the edit controls hold it (CR LF line ends).
  const std::string& Text() const { return text_; }
  // A window's edit changed: keeps the text, marks the document modified, updates the
  // other windows on it.
  void OnTextEdited(const std::string& text, CTextWindow* from);

  BOOL IsModified() const { return modified_; }
  void SetModified(BOOL modified);
  BOOL IsReadOnly() const { return readOnly_; }
  // Sets the edit controls read-only and the file's read-only attribute.
  BOOL SetReadOnly(BOOL readOnly);
  // Writes the text to path (its own when empty) as bytes; the document takes that path.
  BOOL WriteTo(const std::string& path);

  std::vector<CTextWindow*> Windows() const;
  // The smallest window number not in use (1 is the first window, shown without a number).
  int FreeWindowNumber() const;
  void UpdateCaptions();

  kit::ComPtr<IDispatch> Object();

 private:
  CIdeHost& host_;
  long id_;
  std::string path_, untitled_;
  std::string text_;
  bool lfOnly_ = false;  // the file had bare LF line ends: written back that way
  BOOL modified_ = FALSE;
  BOOL readOnly_ = FALSE;
  kit::ComPtr<IDispatch> object_;
};

// The ids of documents and windows are unique for the process, so an automation object
// that outlives its document never finds another one.
long NewObjectId();

}  // namespace host
