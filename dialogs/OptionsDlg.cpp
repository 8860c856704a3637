/*
 * Shows m_values in the controls and writes them back when OK is accepted. The kinds are edited in
 * a working copy, m_kinds, and the list box must keep the same order, because one index serves
 * both. Buttons change the copy and refill the list, while typing replaces a single row. OnOK
 * checks the kinds before it stores anything, so a refusal leaves m_values as they were.
 */
#include "dialogs/OptionsDlg.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "resources/OptionsDialogIds.h"

namespace {

// The value is what gets stored, and it need not match the position: "Prompt before Closing" comes
// first but stands for 3.
struct Choice {
  const char* text;
  int value;
};

// The captions of the menus' items, in their order.
const Choice kClosing[] = {
    {"Prompt before Closing", 3}, {"Save All without Prompt", 1}, {"No Save without Prompt", 2}};
const Choice kOrders[] = {{"Original Order", 0}, {"Alphabetic Order", 1}, {"MRU Right Most", 2}};
const Choice kFonts[] = {{"Default Font", 0}, {"Arial", 1}, {"Courier New", 2}, {"Times New Roman", 3}};
const Choice kFileTips[] = {{"No Tab Tip", 0}, {"Window Name", 1}, {"Full Path Info", 2}};
const Choice kGroupTips[] = {{"No Tab Tip", 0}, {"File Ext Info", 1}, {"Group Info", 2}};

template <size_t N>
void Fill(HWND combo, const Choice (&choices)[N]) {
  for (const Choice& c : choices) {
    // The returned index is where the item landed, so the value goes to the right item even in a
    // sorted combo box.
    const auto at = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.text));
    ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), c.value);
  }
}

// A value that no item carries leaves the selection unchanged; in a freshly filled combo box that
// means nothing is selected, and SelectedValue then returns its fallback.
void SelectValue(HWND combo, int value) {
  const auto count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    if (::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == value) {
      ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return;
    }
}

int SelectedValue(HWND combo, int fallback) {
  const auto at = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  return at == CB_ERR ? fallback
                      : static_cast<int>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

std::string ListText(const grouping::FileKind& kind) {
  return kind.name + "  (" + kind.patterns + ")";
}

}  // namespace

COptionsDlg::COptionsDlg(HWND owner) : CDialog(IDD_OPTIONS), m_hOwner(owner) {}

// The three grouping buttons must have consecutive ids in the order of the grouping values, since
// the value is added to the first id. Clamping keeps a stored value such as 7 on the last button.
BOOL COptionsDlg::OnInitDialog() {
  ::CheckRadioButton(m_hWnd, IDC_GROUP_BY_EXTENSION, IDC_GROUP_BY_FOLDER,
                     IDC_GROUP_BY_EXTENSION + std::clamp(m_values.grouping, 0, 2));
  m_kinds = m_values.kinds;
  FillKinds(0);
  // The combo boxes must be filled before ShowStripValues, which searches their items for the
  // stored values.
  FillCombos();
  ShowStripValues(IDC_FILE_CLOSING, IDC_FILE_ORDER, IDC_FILE_FONT, IDC_FILE_TIP, m_values.fileStrips);
  ShowStripValues(IDC_GROUP_CLOSING, IDC_GROUP_ORDER, IDC_GROUP_FONT, IDC_GROUP_TIP, m_values.groupStrip);
  CheckDlgButton(IDC_FILE_AT_TOP, m_values.fileStrips.flipped);
  CheckDlgButton(IDC_FILE_BORDER, m_values.fileStrips.border);
  CheckDlgButton(IDC_GROUP_AT_RIGHT, m_values.groupStrip.flipped);
  CheckDlgButton(IDC_GROUP_BORDER, m_values.groupStrip.border);
  CheckDlgButton(IDC_FILE_CLOSE_BOX, m_values.fileStrips.closeBox);
  CheckDlgButton(IDC_KEEP_COLOURS, m_values.keepTabColours);
  CheckDlgButton(IDC_CTRL_TAB, m_values.ctrlTabSwitcher);
  CentreOverOwner();
  return TRUE;
}

void COptionsDlg::FillCombos() {
  Fill(GetDlgItem(IDC_FILE_CLOSING), kClosing);
  Fill(GetDlgItem(IDC_GROUP_CLOSING), kClosing);
  Fill(GetDlgItem(IDC_FILE_ORDER), kOrders);
  Fill(GetDlgItem(IDC_GROUP_ORDER), kOrders);
  Fill(GetDlgItem(IDC_FILE_FONT), kFonts);
  Fill(GetDlgItem(IDC_GROUP_FONT), kFonts);
  Fill(GetDlgItem(IDC_FILE_TIP), kFileTips);
  Fill(GetDlgItem(IDC_GROUP_TIP), kGroupTips);
}

void COptionsDlg::ShowStripValues(int closing, int order, int font, int tip,
                                  const StripOptionValues& values) {
  SelectValue(GetDlgItem(closing), values.saveChanges);
  SelectValue(GetDlgItem(order), values.tabOrder);
  SelectValue(GetDlgItem(font), values.tabFont);
  SelectValue(GetDlgItem(tip), values.tipInfo);
}

StripOptionValues COptionsDlg::ReadStripValues(int closing, int order, int font, int tip, int flipped,
                                               int border) const {
  // Starts from the struct's defaults, so a combo box with no selection yields the default and not
  // the value held before the dialog opened.
  StripOptionValues values;
  values.saveChanges = SelectedValue(GetDlgItem(closing), values.saveChanges);
  values.tabOrder = SelectedValue(GetDlgItem(order), values.tabOrder);
  values.tabFont = SelectedValue(GetDlgItem(font), values.tabFont);
  values.tipInfo = SelectedValue(GetDlgItem(tip), values.tipInfo);
  values.flipped = IsDlgButtonChecked(flipped);
  values.border = IsDlgButtonChecked(border);
  return values;
}

int COptionsDlg::Selected() const {
  const auto at = ::SendMessageA(GetDlgItem(IDC_KIND_LIST), LB_GETCURSEL, 0, 0);
  // The size test keeps a row with no matching kind from being used as an index into m_kinds.
  return at == LB_ERR || at >= static_cast<LRESULT>(m_kinds.size()) ? -1 : static_cast<int>(at);
}

void COptionsDlg::FillKinds(int selected) {
  const HWND list = GetDlgItem(IDC_KIND_LIST);
  ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const grouping::FileKind& kind : m_kinds)
    ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ListText(kind).c_str()));
  if (m_kinds.empty()) selected = -1;
  // After the last of three kinds is removed, index 2 becomes 1. With no kinds left it is -1,
  // which clears the selection and makes ShowKind empty and disable the fields.
  selected = std::min(selected, static_cast<int>(m_kinds.size()) - 1);
  ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  ShowKind(selected);
}

void COptionsDlg::ShowKind(int index) {
  const bool any = index >= 0;
  // Setting an edit's text sends EN_CHANGE at once. Without this flag TakeEdits would run after
  // the name was set and store it with the patterns still showing from the previous kind.
  m_showing = true;
  SetDlgItemText(IDC_KIND_NAME, any ? m_kinds[index].name : std::string());
  SetDlgItemText(IDC_KIND_PATTERNS, any ? m_kinds[index].patterns : std::string());
  m_showing = false;
  for (int id : {IDC_KIND_NAME, IDC_KIND_PATTERNS, IDC_KIND_REMOVE}) ::EnableWindow(GetDlgItem(id), any);
  ::EnableWindow(GetDlgItem(IDC_KIND_UP), index > 0);
  ::EnableWindow(GetDlgItem(IDC_KIND_DOWN), any && index + 1 < static_cast<int>(m_kinds.size()));
}

// Typing renames the kind or edits its patterns at once; the list shows it as typed.
void COptionsDlg::TakeEdits() {
  const int index = Selected();
  if (m_showing || index < 0) return;
  m_kinds[index] = {GetDlgItemText(IDC_KIND_NAME), GetDlgItemText(IDC_KIND_PATTERNS)};
  // A list box has no message to change a row's text, so the row is deleted and inserted again,
  // which loses the selection. Selecting it by message sends no LBN_SELCHANGE, so the edits are
  // not rewritten while the user types.
  const HWND list = GetDlgItem(IDC_KIND_LIST);
  ::SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  ::SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(ListText(m_kinds[index]).c_str()));
  ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void COptionsDlg::MoveKind(int by) {
  const int index = Selected();
  const int to = index + by;
  // Moves past either end do nothing, and so does a move with no selection, where index is -1 and
  // to could otherwise be a valid 0.
  if (index < 0 || to < 0 || to >= static_cast<int>(m_kinds.size())) return;
  std::swap(m_kinds[index], m_kinds[to]);
  // Selecting the new place keeps the moved kind chosen, so the button can be pressed repeatedly.
  FillKinds(to);
}

BOOL COptionsDlg::OnCommand(WORD id, WORD code, HWND control) {
  switch (id) {
    case IDC_KIND_LIST:
      if (code == LBN_SELCHANGE) ShowKind(Selected());
      return TRUE;
    case IDC_KIND_NAME:
    case IDC_KIND_PATTERNS:
      if (code == EN_CHANGE) TakeEdits();
      return TRUE;
    case IDC_KIND_ADD: {
      // A name no kind has yet, for the user to type over.
      std::string name = "New kind";
      // With "New kind" and "New kind 2" taken, the loop ends at "New kind 3". The comparison is
      // exact, including case.
      for (int n = 2;
           std::any_of(m_kinds.begin(), m_kinds.end(), [&](const auto& k) { return k.name == name; }); ++n)
        name = "New kind " + std::to_string(n);
      m_kinds.push_back({name, "*.txt"});
      FillKinds(static_cast<int>(m_kinds.size()) - 1);
      // WM_NEXTDLGCTL moves the focus the dialog manager's way, which also selects the edit's
      // text; a plain SetFocus would not.
      const HWND edit = GetDlgItem(IDC_KIND_NAME);
      ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
      return TRUE;
    }
    case IDC_KIND_REMOVE:
      if (const int index = Selected(); index >= 0) {
        m_kinds.erase(m_kinds.begin() + index);
        // The same index now names the kind that followed the removed one, or is cut back to the
        // new last.
        FillKinds(index);
      }
      return TRUE;
    case IDC_KIND_UP:
      MoveKind(-1);
      return TRUE;
    case IDC_KIND_DOWN:
      MoveKind(1);
      return TRUE;
    case IDC_KIND_DEFAULTS:
      // Only the working copy is replaced; m_values keeps its kinds until OK.
      m_kinds = grouping::DefaultKinds();
      FillKinds(0);
      return TRUE;
    default:
      return CDialog::OnCommand(id, code, control);
  }
}

void COptionsDlg::OnOK() {
  const grouping::KindsFault fault = grouping::FindKindsFault(m_kinds);
  // An empty message means no fault, and m_refusal then ends up empty too.
  m_refusal = fault.message;
  if (!m_refusal.empty()) {
    // The dialog stays, with the kinds as typed and the one to mend chosen, its name or its
    // patterns selected for typing over.
    ::MessageBoxA(m_hWnd, m_refusal.c_str(), "Tessaly Options", MB_OK | MB_ICONEXCLAMATION);
    ::SendMessageA(GetDlgItem(IDC_KIND_LIST), LB_SETCURSEL, static_cast<WPARAM>(fault.kind), 0);
    // Selecting by message sends no notification, so the fields have to be brought into line by
    // hand before one gets the focus.
    ShowKind(fault.kind);
    const HWND edit = GetDlgItem(fault.inPatterns ? IDC_KIND_PATTERNS : IDC_KIND_NAME);
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    return;
  }
  // Extension grouping is also the result when none of the buttons is checked.
  m_values.grouping = IsDlgButtonChecked(IDC_GROUP_BY_FOLDER) ? grouping::GM_FOLDER
                      : IsDlgButtonChecked(IDC_GROUP_BY_KIND) ? grouping::GM_FILE_KIND
                                                              : grouping::GM_EXTENSION;
  // Names are kept as the grouping compares them: without the blanks around them.
  for (grouping::FileKind& kind : m_kinds) {
    // For "  Docs " first is 2 and last is 5, so four characters are kept. A name of blanks alone
    // would make substr throw, so the check above has to refuse it.
    const size_t first = kind.name.find_first_not_of(" \t");
    const size_t last = kind.name.find_last_not_of(" \t");
    kind.name = kind.name.substr(first, last - first + 1);
  }
  m_values.kinds = m_kinds;
  m_values.fileStrips = ReadStripValues(IDC_FILE_CLOSING, IDC_FILE_ORDER, IDC_FILE_FONT, IDC_FILE_TIP,
                                        IDC_FILE_AT_TOP, IDC_FILE_BORDER);
  // ReadStripValues returns a fresh struct without the close box, so this has to follow the
  // assignment or it would be overwritten.
  m_values.fileStrips.closeBox = IsDlgButtonChecked(IDC_FILE_CLOSE_BOX);
  m_values.groupStrip = ReadStripValues(IDC_GROUP_CLOSING, IDC_GROUP_ORDER, IDC_GROUP_FONT, IDC_GROUP_TIP,
                                        IDC_GROUP_AT_RIGHT, IDC_GROUP_BORDER);
  m_values.keepTabColours = IsDlgButtonChecked(IDC_KEEP_COLOURS);
  m_values.ctrlTabSwitcher = IsDlgButtonChecked(IDC_CTRL_TAB);
  EndDialog(IDOK);
}
