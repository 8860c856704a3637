#pragma once
// The Options dialog: the grouping mode and its file kinds, and what both strips' menus set.
// It works on a copy: the caller fills m_values, runs DoModal and applies m_values only after
// IDOK. Kinds that cannot be used are refused in the dialog with the reason, never returned.
#include <windows.h>

#include <string>

#include "grouping/GroupRules.h"
#include "kit/Dialog.h"

// The options one kind of strip takes from its menu.
struct StripOptionValues {
  int saveChanges = 3;   // SaveChangesMode: 1 save, 2 do not save, 3 ask
  int tabOrder = 0;      // TabOrder
  int tabFont = 0;       // TabFontOption
  int tipInfo = 2;       // TipInfo of the strip's kind
  BOOL flipped = FALSE;  // file strips at the top, the group strip at the right
  BOOL border = FALSE;
  BOOL closeBox = TRUE;  // file strips only
  bool operator==(const StripOptionValues&) const = default;
};

struct OptionValues {
  int grouping = grouping::GM_EXTENSION;
  grouping::FileKinds kinds = grouping::DefaultKinds();
  StripOptionValues fileStrips, groupStrip;
  BOOL keepTabColours = FALSE;  // each document's tab colour kept across starts
  BOOL ctrlTabSwitcher = TRUE;  // Ctrl+Tab opens the window list
};

class COptionsDlg : public CDialog {
 public:
  explicit COptionsDlg(HWND owner);

  INT_PTR DoModal() { return CDialog::DoModal(m_hOwner); }
  using CDialog::DoModal;

  OptionValues m_values;
  // The message of the last refusal (empty when none), as the message box showed it.
  const std::string& GetRefusal() const { return m_refusal; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WORD id, WORD code, HWND control) override;

 private:
  void FillCombos();
  void ShowStripValues(int closing, int order, int font, int tip, const StripOptionValues& values);
  StripOptionValues ReadStripValues(int closing, int order, int font, int tip, int flipped, int border) const;
  // The list of kinds from m_kinds, with index selected (and its name and patterns shown).
  void FillKinds(int selected);
  void ShowKind(int index);
  // The name and patterns edits into the selected kind.
  void TakeEdits();
  void MoveKind(int by);
  int Selected() const;

  HWND m_hOwner;
  grouping::FileKinds m_kinds;  // the list being edited
  bool m_showing = false;       // the edits are being filled, not typed into
  std::string m_refusal;
};
