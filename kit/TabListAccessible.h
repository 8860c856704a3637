#pragma once
// Active Accessibility for a strip of tabs drawn by its own window: the strip's client
// object is a page tab list whose simple children (child id = display index + 1) are its
// tabs, followed by the push button the strip may draw after them. The strip answers through ITabListSource;
// CTabListAccessibleOwner makes the object on the first WM_GETOBJECT, sends the win events, and cuts the
// object off when the strip goes, so that a client still holding it gets CO_E_OBJNOTCONNECTED instead of a
// call into freed memory.
#include <ole2.h>
#include <oleacc.h>
#include <windows.h>

#include <string>

#include "kit/ComPtr.h"

namespace kit {

// What a strip tells its accessibility object. Indexes are display indexes from 0.
class ITabListSource {
 public:
  virtual HWND TabListWindow() const = 0;
  // The list's own name, such as "Groups".
  virtual std::string TabListName() const = 0;
  virtual int TabCount() const = 0;
  virtual std::string TabName(int index) const = 0;
  // The tab's text as drawn (cut, with what it shows beside it), the description of the
  // tab's accessible object; empty for none.
  virtual std::string TabDrawnText(int) const { return {}; }
  // The tab's rectangle in the strip's client coordinates; FALSE when there is no such tab.
  virtual BOOL TabRect(int index, RECT* rect) const = 0;
  virtual BOOL TabSelected(int index) const = 0;
  // Scrolled out of the strip's view.
  virtual BOOL TabOffscreen(int index) const = 0;
  // The tab under a point in client coordinates, or -1.
  virtual int TabHitTest(int x, int y) const = 0;
  // Exactly what a left click on the tab does. May re-enter the strip (and destroy it).
  virtual void TabDefaultAction(int index) = 0;
  // A push button the strip draws after its tabs (the list of every tab), child id
  // TabCount() + 1 while it shows; a strip has none unless it says so.
  virtual BOOL ButtonShown() const { return FALSE; }
  virtual std::string ButtonName() const { return {}; }
  // In the strip's client coordinates; FALSE while the button does not show.
  virtual BOOL ButtonRect(RECT*) const { return FALSE; }
  virtual BOOL ButtonPressed() const { return FALSE; }
  // Queues what a click on the button does (it may open a modal menu, which must not run
  // inside a client's call). FALSE when it cannot.
  virtual BOOL PressButton() { return FALSE; }
  // Close buttons drawn on tabs, children after the tabs and the button: the k-th box that
  // shows now (from 0) lies on tab CloseBoxTab(k), in display order.
  virtual int CloseBoxCount() const { return 0; }
  virtual int CloseBoxTab(int /*k*/) const { return -1; }
  // In the strip's client coordinates.
  virtual BOOL CloseBoxRect(int /*k*/, RECT*) const { return FALSE; }
  // Queues what a click on the k-th box does (closing may ask a question). FALSE when it
  // cannot.
  virtual BOOL PressCloseBox(int /*k*/) { return FALSE; }

 protected:
  ~ITabListSource() = default;
};

// The name of every tab's default action, and of the strip's button.
inline constexpr const char* kTabDefaultAction = "Switch";
inline constexpr const char* kButtonDefaultAction = "Press";
// The name of a tab's close button.
inline constexpr const char* kCloseBoxName = "Close";
// What ends the name of a tab that draws a pin (a pinned tab, or a group holding one).
inline constexpr const char* kPinnedSuffix = ", pinned";

class CTabListAccessible final : public IAccessible, public IOleWindow {
 public:
  // A new object with one reference, which the caller owns.
  static CTabListAccessible* Create(ITabListSource* source);
  // From now on every call answers CO_E_OBJNOTCONNECTED; remote clients are disconnected.
  void Disconnect();
  bool IsConnected() const { return source_ != nullptr; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excep, UINT* argErr) override;
  // IAccessible
  STDMETHODIMP get_accParent(IDispatch** parent) override;
  STDMETHODIMP get_accChildCount(LONG* count) override;
  STDMETHODIMP get_accChild(VARIANT child, IDispatch** disp) override;
  STDMETHODIMP get_accName(VARIANT child, BSTR* name) override;
  STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override;
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override;
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override;
  STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override;
  STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override;
  STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
  STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  STDMETHODIMP get_accFocus(VARIANT* focus) override;
  STDMETHODIMP get_accSelection(VARIANT* selection) override;
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override;
  STDMETHODIMP accSelect(LONG flags, VARIANT child) override;
  STDMETHODIMP accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  STDMETHODIMP accNavigate(LONG dir, VARIANT start, VARIANT* end) override;
  STDMETHODIMP accHitTest(LONG x, LONG y, VARIANT* child) override;
  STDMETHODIMP accDoDefaultAction(VARIANT child) override;
  STDMETHODIMP put_accName(VARIANT child, BSTR name) override;
  STDMETHODIMP put_accValue(VARIANT child, BSTR value) override;
  // IOleWindow
  STDMETHODIMP GetWindow(HWND* hwnd) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL enter) override;

 private:
  explicit CTabListAccessible(ITabListSource* source) : source_(source) {}
  ~CTabListAccessible() = default;
  // The display index a child id names: -1 for the list itself, -2 when invalid, -3 for
  // the strip's button, -100 - k for the k-th close box.
  int IndexOf(const VARIANT& child) const;
  // Tabs, the button while it shows and the close boxes that show.
  int ChildCount() const;
  // The child id of the first close box.
  int FirstCloseBoxId() const;
  HRESULT DoDefault(int index);

  LONG refs_ = 1;
  ITabListSource* source_;
};

// Held by a strip beside its window. Disconnects the object when the window is destroyed
// (OnDestroyed at WM_NCDESTROY) and when the owner itself goes.
class CTabListAccessibleOwner {
 public:
  explicit CTabListAccessibleOwner(ITabListSource* source) : source_(source) {}
  ~CTabListAccessibleOwner() { OnDestroyed(); }
  CTabListAccessibleOwner(const CTabListAccessibleOwner&) = delete;
  CTabListAccessibleOwner& operator=(const CTabListAccessibleOwner&) = delete;

  // WM_GETOBJECT: TRUE with the answer for OBJID_CLIENT; FALSE for every other object id
  // (the window passes those to its default processing).
  BOOL OnGetObject(WPARAM wp, LPARAM lp, LRESULT* result);
  // Both messages the owner needs from the window procedure: WM_GETOBJECT as above, and
  // WM_NCDESTROY (OnDestroyed, then FALSE); FALSE for any other message.
  BOOL OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
  // The strip's window went: cut the object off; a new window gets a new object.
  void OnDestroyed();
  // NotifyWinEvent(event, the strip's window, OBJID_CLIENT, index + 1); index -1 names
  // the list itself. Nothing without a window.
  void Notify(DWORD event, int index) const;
  // The object handed out, if any (for tests).
  CTabListAccessible* Object() const { return object_; }

 private:
  ITabListSource* source_;
  CTabListAccessible* object_ = nullptr;  // one reference, ours
};

// The base of a strip's accessibility adapter, held beside the strip's window: the derived
// class answers for its strip, this keeps the object made from the answers.
class CTabListAccess : public ITabListSource {
 public:
  CTabListAccess(const CTabListAccess&) = delete;
  CTabListAccess& operator=(const CTabListAccess&) = delete;

  // WM_GETOBJECT and WM_NCDESTROY, see CTabListAccessibleOwner::OnMessage.
  BOOL OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    return owner_.OnMessage(msg, wp, lp, result);
  }
  void Notify(DWORD event, int index) const { owner_.Notify(event, index); }
  // The same for the k-th close box that shows (its child id after the tabs and button).
  void NotifyCloseBox(DWORD event, int k) const {
    owner_.Notify(event, TabCount() + (ButtonShown() ? 1 : 0) + k);
  }
  CTabListAccessible* Object() const { return owner_.Object(); }

 protected:
  CTabListAccess() : owner_(this) {}
  ~CTabListAccess() = default;

 private:
  CTabListAccessibleOwner owner_;
};

}  // namespace kit
