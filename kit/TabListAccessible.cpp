#include "kit/TabListAccessible.h"

#include "kit/Guarded.h"
#include "kit/Strings.h"

namespace kit {

namespace {

constexpr int kSelf = -1;
constexpr int kInvalid = -2;
constexpr int kButton = -3;
constexpr int kFirstCloseBox = -100;  // close box k is kFirstCloseBox - k

bool IsCloseBox(int index) {
  return index <= kFirstCloseBox;
}
int CloseBoxOf(int index) {
  return kFirstCloseBox - index;
}

void SetChild(VARIANT* out, LONG childId) {
  out->vt = VT_I4;
  out->lVal = childId;
}

// S_FALSE with an empty variant is a success code: the question was valid, but no child answers
// it.
HRESULT NoChild(VARIANT* out) {
  out->vt = VT_EMPTY;
  return S_FALSE;
}

// The client owns the string and frees it. Empty text still allocates, so a null result can be
// reported as lack of memory.
HRESULT Text(BSTR* out, const std::string& text) {
  *out = AllocBstr(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

CTabListAccessible* CTabListAccessible::Create(ITabListSource* source) {
  return new CTabListAccessible(source);
}

void CTabListAccessible::Disconnect() {
  if (!source_) return;
  // Cleared before the disconnect, so that a call arriving meanwhile is already refused and a
  // second Disconnect returns at once.
  source_ = nullptr;
  // Stubs handed to other apartments or processes let go of us; their clients then get
  // RPC_E_DISCONNECTED. A reference of our own keeps us alive through the call.
  AddRef();
  ::CoDisconnectObject(static_cast<IAccessible*>(this), 0);
  // This can be the last reference, so no member may be touched after it.
  Release();
}

// The class inherits IUnknown twice, through IAccessible and through IOleWindow. COM identity
// needs the same pointer for each IUnknown query, so it is always taken from the IAccessible side.
STDMETHODIMP CTabListAccessible::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible)
    *out = static_cast<IAccessible*>(this);
  else if (iid == IID_IOleWindow)
    *out = static_cast<IOleWindow*>(this);
  else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CTabListAccessible::AddRef() {
  return static_cast<ULONG>(::InterlockedIncrement(&refs_));
}

STDMETHODIMP_(ULONG) CTabListAccessible::Release() {
  // The count is kept in a local because refs_ is gone once the object deletes itself.
  const LONG left = ::InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

int CTabListAccessible::IndexOf(const VARIANT& child) const {
  if (child.vt == VT_EMPTY) return kSelf;
  if (child.vt != VT_I4) return kInvalid;
  if (child.lVal == CHILDID_SELF) return kSelf;
  const int tabs = source_->TabCount();
  if (child.lVal == tabs + 1 && source_->ButtonShown()) return kButton;
  if (const int box = child.lVal - FirstCloseBoxId(); box >= 0 && box < source_->CloseBoxCount())
    return kFirstCloseBox - box;
  if (child.lVal < 1 || child.lVal > tabs) return kInvalid;
  return child.lVal - 1;
}

int CTabListAccessible::FirstCloseBoxId() const {
  return source_->TabCount() + (source_->ButtonShown() ? 1 : 0) + 1;
}

int CTabListAccessible::ChildCount() const {
  return FirstCloseBoxId() - 1 + source_->CloseBoxCount();
}

// The IDispatch side has no type information: clients use the IAccessible methods.
STDMETHODIMP CTabListAccessible::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return source_ ? S_OK : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP CTabListAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  // Any index is out of range, in keeping with the count of 0 from GetTypeInfoCount.
  return source_ ? DISP_E_BADINDEX : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP CTabListAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return source_ ? E_NOTIMPL : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP CTabListAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                        UINT*) {
  return source_ ? E_NOTIMPL : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP CTabListAccessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  if (!source_) return CO_E_OBJNOTCONNECTED;
  // The client object's parent is the strip's window object.
  return ::AccessibleObjectFromWindow(source_->TabListWindow(), static_cast<DWORD>(OBJID_WINDOW),
                                      IID_IDispatch, reinterpret_cast<void**>(parent));
}

STDMETHODIMP CTabListAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  if (!source_) return CO_E_OBJNOTCONNECTED;
  return kit::Guarded([&] {
    *count = ChildCount();
    return S_OK;
  });
}

STDMETHODIMP CTabListAccessible::get_accChild(VARIANT child, IDispatch** disp) {
  if (!disp) return E_POINTER;
  *disp = nullptr;
  if (!source_) return CO_E_OBJNOTCONNECTED;
  const int index = IndexOf(child);
  if (index == kInvalid) return E_INVALIDARG;
  if (index == kSelf) {
    // The returned pointer carries a reference that the client must release.
    AddRef();
    *disp = static_cast<IAccessible*>(this);
    return S_OK;
  }
  return S_FALSE;  // the tabs and the button are simple children, answered by this object
}

STDMETHODIMP CTabListAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  if (!source_) return CO_E_OBJNOTCONNECTED;
  return kit::Guarded([&] {
    const int index = IndexOf(child);
    if (index == kInvalid) return E_INVALIDARG;
    if (index == kButton) return Text(name, source_->ButtonName());
    if (IsCloseBox(index)) return Text(name, kCloseBoxName);
    return Text(name, index == kSelf ? source_->TabListName() : source_->TabName(index));
  });
}

// Neither the list, the tabs nor the button has a value. The id is still checked, so a client can
// tell a bad child from a missing property. Description, help and keyboard shortcut share this
// answer.
STDMETHODIMP CTabListAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_POINTER;
  *value = nullptr;
  if (!source_) return CO_E_OBJNOTCONNECTED;
  return IndexOf(child) == kInvalid ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP CTabListAccessible::get_accDescription(VARIANT child, BSTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  if (!source_) return CO_E_OBJNOTCONNECTED;
  return kit::Guarded([&] {
    const int index = IndexOf(child);
    if (index == kInvalid) return E_INVALIDARG;
    const std::string drawn = index >= 0 ? source_->TabDrawnText(index) : std::string();
    return drawn.empty() ? DISP_E_MEMBERNOTFOUND : Text(text, drawn);
  });
}

STDMETHODIMP CTabListAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_POINTER;
  ::VariantInit(role);
  if (!source_) return CO_E_OBJNOTCONNECTED;
  const int index = IndexOf(child);
  if (index == kInvalid) return E_INVALIDARG;
  SetChild(role, index == kSelf                          ? ROLE_SYSTEM_PAGETABLIST
                 : index == kButton || IsCloseBox(index) ? ROLE_SYSTEM_PUSHBUTTON
                                                         : ROLE_SYSTEM_PAGETAB);
  return S_OK;
}

STDMETHODIMP CTabListAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_POINTER;
  ::VariantInit(state);
  if (!source_) return CO_E_OBJNOTCONNECTED;
  return kit::Guarded([&] {
    const int index = IndexOf(child);
    if (index == kInvalid) return E_INVALIDARG;
    const BOOL hidden = !::IsWindowVisible(source_->TabListWindow());
    LONG bits = hidden ? STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN : 0;
    if (index == kButton) {
      if (source_->ButtonPressed()) bits |= STATE_SYSTEM_PRESSED;
    } else if (IsCloseBox(index)) {
      if (source_->TabOffscreen(source_->CloseBoxTab(CloseBoxOf(index)))) bits |= STATE_SYSTEM_OFFSCREEN;
    } else if (index != kSelf) {
      bits |= STATE_SYSTEM_SELECTABLE;
      if (source_->TabSelected(index)) bits |= STATE_SYSTEM_SELECTED;
      if (source_->TabOffscreen(index)) bits |= STATE_SYSTEM_OFFSCREEN;
    }
    SetChild(state, bits);
    return S_OK;
  });
}

STDMETHODIMP CTabListAccessible::get_accHelp(VARIANT child, BSTR* help) {
  return get_accValue(child, help);
}

STDMETHODIMP CTabListAccessible::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) {
  if (file) *file = nullptr;
  if (topic) *topic = 0;
  if (!source_) return CO_E_OBJNOTCONNECTED;
  return IndexOf(child) == kInvalid ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP CTabListAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  return get_accValue(child, shortcut);
}

STDMETHODIMP CTabListAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_POINTER;
  ::VariantInit(focus);
  if (!source_) return CO_E_OBJNOTCONNECTED;
  // The tabs never take the focus; the strip window only when someone gave it.
  if (::GetFocus() != source_->TabListWindow()) return NoChild(focus);
  SetChild(focus, CHILDID_SELF);
  return S_OK;
}

STDMETHODIMP CTabListAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_POINTER;
  ::VariantInit(selection);
  if (!source_) return CO_E_OBJNOTCONNECTED;
  return kit::Guarded([&] {
    for (int i = 0; i < source_->TabCount(); ++i) {
      if (source_->TabSelected(i)) {
        SetChild(selection, i + 1);
        return S_OK;
      }
    }
    return NoChild(selection);
  });
}

STDMETHODIMP CTabListAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_POINTER;
  *action = nullptr;
  if (!source_) return CO_E_OBJNOTCONNECTED;
  const int index = IndexOf(child);
  if (index == kInvalid) return E_INVALIDARG;
  if (index == kSelf) return DISP_E_MEMBERNOTFOUND;
  return Text(action, index == kButton || IsCloseBox(index) ? kButtonDefaultAction : kTabDefaultAction);
}

// Shared by accSelect and accDoDefaultAction, both of which pass only a tab's index. After the
// action source_ may be null, so nothing reads it again and the result is fixed.
HRESULT CTabListAccessible::DoDefault(int index) {
  // The action may destroy the strip (and disconnect us): hold a reference through it.
  ComPtr<IAccessible> keep(static_cast<IAccessible*>(this));
  source_->TabDefaultAction(index);
  return S_OK;
}

STDMETHODIMP CTabListAccessible::accSelect(LONG flags, VARIANT child) {
  if (!source_) return CO_E_OBJNOTCONNECTED;
  return kit::Guarded([&]() -> HRESULT {
    const int index = IndexOf(child);
    if (index == kInvalid) return E_INVALIDARG;
    // One tab is current at a time: there is no adding to or extending the selection.
    if (flags & (SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION | SELFLAG_EXTENDSELECTION))
      return E_INVALIDARG;
    if (!(flags & SELFLAG_TAKESELECTION)) return flags ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    if (index == kSelf || index == kButton || IsCloseBox(index)) return E_INVALIDARG;
    return DoDefault(index);
  });
}

STDMETHODIMP CTabListAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                             VARIANT child) {
  if (!left || !top || !width || !height) return E_POINTER;
  *left = *top = *width = *height = 0;
  if (!source_) return CO_E_OBJNOTCONNECTED;
  return kit::Guarded([&] {
    const int index = IndexOf(child);
    if (index == kInvalid) return E_INVALIDARG;
    HWND hwnd = source_->TabListWindow();
    RECT r{};
    if (index == kSelf)
      ::GetClientRect(hwnd, &r);
    else if (IsCloseBox(index)  ? !source_->CloseBoxRect(CloseBoxOf(index), &r)
             : index == kButton ? !source_->ButtonRect(&r)
                                : !source_->TabRect(index, &r))
      return E_INVALIDARG;
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  });
}

STDMETHODIMP CTabListAccessible::accNavigate(LONG dir, VARIANT start, VARIANT* end) {
  if (!end) return E_POINTER;
  ::VariantInit(end);
  if (!source_) return CO_E_OBJNOTCONNECTED;
  return kit::Guarded([&]() -> HRESULT {
    const int index = IndexOf(start);
    if (index == kInvalid) return E_INVALIDARG;
    const int count = ChildCount();
    switch (dir) {
      case NAVDIR_FIRSTCHILD:
      case NAVDIR_LASTCHILD:
        // Simple children have no children of their own.
        if (index != kSelf || count == 0) return NoChild(end);
        SetChild(end, dir == NAVDIR_FIRSTCHILD ? 1 : count);
        return S_OK;
      case NAVDIR_NEXT:
      case NAVDIR_PREVIOUS: {
        if (index == kSelf) return DISP_E_MEMBERNOTFOUND;  // siblings are the window's business
        const LONG to = dir == NAVDIR_NEXT ? start.lVal + 1 : start.lVal - 1;
        if (to < 1 || to > count) return NoChild(end);
        SetChild(end, to);
        return S_OK;
      }
      case NAVDIR_UP:
      case NAVDIR_DOWN:
      case NAVDIR_LEFT:
      case NAVDIR_RIGHT:
        return DISP_E_MEMBERNOTFOUND;
      default:
        return E_INVALIDARG;
    }
  });
}

STDMETHODIMP CTabListAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_POINTER;
  ::VariantInit(child);
  if (!source_) return CO_E_OBJNOTCONNECTED;
  return kit::Guarded([&]() -> HRESULT {
    HWND hwnd = source_->TabListWindow();
    POINT pt{x, y};
    ::ScreenToClient(hwnd, &pt);
    RECT client{};
    ::GetClientRect(hwnd, &client);
    if (!::PtInRect(&client, pt)) return NoChild(child);
    // A close box lies on its tab: it is the nearer child.
    for (int k = 0; k < source_->CloseBoxCount(); ++k) {
      if (RECT box{}; source_->CloseBoxRect(k, &box) && ::PtInRect(&box, pt)) {
        SetChild(child, FirstCloseBoxId() + k);
        return S_OK;
      }
    }
    if (RECT button{}; source_->ButtonRect(&button) && ::PtInRect(&button, pt)) {
      SetChild(child, source_->TabCount() + 1);
      return S_OK;
    }
    // A point over a child window (the scroll buttons) belongs to that window's own object.
    HWND over = ::ChildWindowFromPointEx(hwnd, pt, CWP_SKIPINVISIBLE);
    if (over && over != hwnd) {
      IDispatch* disp = nullptr;
      if (SUCCEEDED(::AccessibleObjectFromWindow(over, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                                 reinterpret_cast<void**>(&disp))) &&
          disp) {
        child->vt = VT_DISPATCH;
        child->pdispVal = disp;
        return S_OK;
      }
    }
    SetChild(child, source_->TabHitTest(pt.x, pt.y) + 1);  // -1 + 1 is the list itself
    return S_OK;
  });
}

STDMETHODIMP CTabListAccessible::accDoDefaultAction(VARIANT child) {
  if (!source_) return CO_E_OBJNOTCONNECTED;
  return kit::Guarded([&] {
    const int index = IndexOf(child);
    if (index == kInvalid) return E_INVALIDARG;
    if (index == kSelf) return DISP_E_MEMBERNOTFOUND;
    if (index == kButton) return source_->PressButton() ? S_OK : E_FAIL;
    if (IsCloseBox(index)) return source_->PressCloseBox(CloseBoxOf(index)) ? S_OK : E_FAIL;
    return DoDefault(index);
  });
}

STDMETHODIMP CTabListAccessible::put_accName(VARIANT, BSTR) {
  return source_ ? E_NOTIMPL : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP CTabListAccessible::put_accValue(VARIANT, BSTR) {
  return source_ ? E_NOTIMPL : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP CTabListAccessible::GetWindow(HWND* hwnd) {
  // After a disconnect the client gets a null window along with the error.
  if (!hwnd) return E_POINTER;
  *hwnd = source_ ? source_->TabListWindow() : nullptr;
  return source_ ? S_OK : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP CTabListAccessible::ContextSensitiveHelp(BOOL) {
  return source_ ? E_NOTIMPL : CO_E_OBJNOTCONNECTED;
}

BOOL CTabListAccessibleOwner::OnGetObject(WPARAM wp, LPARAM lp, LRESULT* result) {
  // OBJID_CLIENT is negative, and a 64-bit lParam may carry it without sign extension. Cutting it
  // to 32 bits first turns 0xFFFFFFFC into -4, so the comparison works either way.
  if (static_cast<LONG>(static_cast<DWORD>(lp)) != OBJID_CLIENT || !source_) return FALSE;
  // Later requests reuse the object. LresultFromObject takes its own reference for the client, so
  // the one in object_ remains ours.
  if (!object_) object_ = CTabListAccessible::Create(source_);
  *result = ::LresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(object_));
  return TRUE;
}

BOOL CTabListAccessibleOwner::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_GETOBJECT) return OnGetObject(wp, lp, result);
  // FALSE still follows, so the window goes on with its own handling of the message.
  if (msg == WM_NCDESTROY) OnDestroyed();
  return FALSE;
}

void CTabListAccessibleOwner::OnDestroyed() {
  if (CTabListAccessible* object = object_) {
    // Cleared first, so that a re-entrant call during the disconnect does not find an object being
    // torn down. It also makes a second call harmless, as when the destructor runs after
    // WM_NCDESTROY.
    object_ = nullptr;
    object->Disconnect();
    // Must follow Disconnect, since this may delete the object. If a client still holds a
    // reference, the object lives on and refuses its calls.
    object->Release();
  }
}

void CTabListAccessibleOwner::Notify(DWORD event, int index) const {
  HWND hwnd = source_ ? source_->TabListWindow() : nullptr;
  // Index 2 is announced as child 3. An index equal to the tab count names the button, whose child
  // id is one past the last tab's.
  if (hwnd) ::NotifyWinEvent(event, hwnd, OBJID_CLIENT, index < 0 ? CHILDID_SELF : index + 1);
}

}  // namespace kit
