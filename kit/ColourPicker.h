#pragma once
// A colour-picker button. It takes over an existing push button, draws the button's caption
// in the chosen colour (text-colour mode) or fills the face with it (background mode), and on
// a click opens a small colour pop-up: "Automatic", a palette and "More Colours...", which
// opens the system colour dialog. The colour the pop-up sets is the colour GetColour reads.
#include <windows.h>

#include "kit/SubclassWnd.h"
#include "kit/Wnd.h"

class CColourPicker : public CWnd {
 public:
  enum SelectionMode { CP_MODE_TEXT = 1, CP_MODE_BK = 2 };

  CColourPicker();
  ~CColourPicker() override;

  // Takes over the push button (made owner-drawn); its parent's drawing and click
  // notifications for it come back to this object. FALSE when the button is already taken.
  BOOL SubclassButton(HWND button);
  BOOL SubclassDlgItem(UINT id, HWND parent) {
    return SubclassButton(::GetDlgItem(parent, static_cast<int>(id)));
  }

  // Which colour SetColour/GetColour and the pop-up work on.
  void SetSelectionMode(SelectionMode mode) { m_mode = mode; }
  SelectionMode GetSelectionMode() const { return m_mode; }
  void SetColour(COLORREF colour);
  COLORREF GetColour() const { return m_mode == CP_MODE_TEXT ? m_textColour : m_bkColour; }
  void SetTextColour(COLORREF colour);
  COLORREF GetTextColour() const { return m_textColour; }
  void SetBkColour(COLORREF colour);
  COLORREF GetBkColour() const { return m_bkColour; }
  // What "Automatic" picks: unless set, the system button text colour in text-colour mode and
  // the button face colour in background mode.
  void SetDefaultColour(COLORREF colour) { m_defaultColour = colour; }
  COLORREF GetDefaultColour() const;

  // Opens the pop-up below the button and applies what the user picks; TRUE when the colour
  // was set (the same colour picked again counts).
  BOOL Pick();

  // Draws the face into dc (also what WM_DRAWITEM from the button does).
  void DrawFace(HDC dc, const RECT& rect, UINT state) const;

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  // Brings the parent's WM_DRAWITEM and BN_CLICKED for this button back to the picker.
  class ParentHook : public CSubclassWnd {
   public:
    explicit ParentHook(CColourPicker& picker) : m_picker(picker) {}
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

   private:
    CColourPicker& m_picker;
  };

  void ApplyPicked(COLORREF colour);
  BOOL ChooseMore();

  SelectionMode m_mode = CP_MODE_BK;
  COLORREF m_textColour;
  COLORREF m_bkColour;
  COLORREF m_defaultColour;
  ParentHook m_parentHook;
};
