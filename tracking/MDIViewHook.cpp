#include "tracking/MDIViewHook.h"

#include "grouptabs/GroupTab.h"
#include "idelink/IdeLink.h"
#include "kit/Trace.h"
#include "tracking/MDIClientHook.h"

CMDIViewHook::~CMDIViewHook() = default;

void CMDIViewHook::Track(HWND hwnd) {
  m_hTracked = hwnd;
  HookWindow(hwnd);
}

LRESULT CMDIViewHook::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = CSubclassWnd::WindowProc(msg, wp, lp);
  switch (msg) {
    case WM_SETTEXT:
      OnCaptionChanged(reinterpret_cast<const char*>(lp));
      break;
    case WM_GETTEXT:
      OnGetText();
      break;
    default:
      break;
  }
  return result;
}

// The IDE reads a window's caption with WM_GETTEXT while a probe is armed.
void CMDIViewHook::OnGetText() {
  CIdeLink* link = m_pOwner ? m_pOwner->m_pLink : nullptr;
  if (!link) return;
  if (link->AnswerProbe(m_hTracked)) OnWindowActivate();
}

void CMDIViewHook::OnCaptionChanged(const char* text) {
  kit::Trace("CMDIViewHook::OnCaptionChanged()\n");
  CIdeLink* link = m_pOwner ? m_pOwner->m_pLink : nullptr;
  CWindowRecord* record = link ? link->FindRecord(m_hTracked) : nullptr;
  if (!record) return;
  record->SetCaption(text ? text : "");
  if (m_pOwner->m_pGroupTab) m_pOwner->m_pGroupTab->Modify(record);
  link->ResyncIfLost();
}

void CMDIViewHook::OnWindowActivate() {
  kit::Trace("CMDIViewHook::OnWindowActivate()\n");
  CIdeLink* link = m_pOwner ? m_pOwner->m_pLink : nullptr;
  CWindowRecord* record = link ? link->FindRecord(m_hTracked) : nullptr;
  // A record is found only through a non-null owner, so the owner needs no test here.
  if (!record || !m_pOwner->m_pGroupTab) return;
  m_pOwner->m_pGroupTab->Select(record);
  // Select may have closed windows; look the record up again.
  if (link->FindRecord(m_hTracked) == record) m_pOwner->m_pGroupTab->Modify(record);
}
