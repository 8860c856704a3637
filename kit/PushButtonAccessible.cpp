/*
 * Answers accessibility queries for a button with an object that takes its name from the window
 * text, reports the push-button role and offers a press action. AnswerPushButtonObject creates the
 * system's standard object for the window, wraps it in CPushButtonAccessible and returns it
 * through LresultFromObject. The wrapper answers name, role and default action itself and forwards
 * the other IAccessible and IDispatch calls to the inner object. References alone decide how long
 * it lives, so it can outlast the button.
 */
#include "kit/PushButtonAccessible.h"

#include <ole2.h>

#include <utility>

#include "kit/ComPtr.h"
#include "kit/Strings.h"

namespace kit {

namespace {

const char kPress[] = "Press";

// The members answered here know only the button itself; another child id or variant type gets
// E_INVALIDARG from them.
bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Holds only the window handle and the system's object: a button destroyed meanwhile leaves
// the system object to answer for a window that is gone.
class CPushButtonAccessible final : public IAccessible {
 public:
  CPushButtonAccessible(HWND hwnd, ComPtr<IAccessible> inner) : hwnd_(hwnd), inner_(std::move(inner)) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // IAccessible derives from IDispatch, and that from IUnknown, so one pointer serves all three
    // and the IUnknown identity stays the same.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }
  STDMETHODIMP_(ULONG) Release() override {
    // Kept in a local because refs_ no longer exists after the delete.
    const LONG left = ::InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return inner_->GetTypeInfo(index, lcid, info);
  }
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    return inner_->GetIDsOfNames(iid, names, count, lcid, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excep, UINT* argErr) override {
    return inner_->Invoke(id, iid, lcid, flags, params, result, excep, argErr);
  }

  STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    // The out-value is nulled before this check, so a refused call leaves the caller nothing to
    // free.
    if (!IsSelf(child)) return E_INVALIDARG;
    // Text beyond 255 bytes is cut to leave room for the terminator. If the window is gone, the
    // buffer keeps its zeros and reads as empty text.
    char text[256] = {};
    ::GetWindowTextA(hwnd_, text, sizeof(text));
    *name = AllocBstr(text);
    return *name ? S_OK : E_OUTOFMEMORY;
  }
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    ::VariantInit(role);
    // The role is already VT_EMPTY here, so the caller can clear it even after a failure.
    if (!IsSelf(child)) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_PUSHBUTTON;
    return S_OK;
  }
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!action) return E_POINTER;
    *action = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    *action = AllocBstr(kPress);
    return *action ? S_OK : E_OUTOFMEMORY;
  }
  // Posted: a click may open a modal menu, which must not run inside the caller's call.
  STDMETHODIMP accDoDefaultAction(VARIANT child) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    // The object may outlive its window, and a disabled button must refuse the press, so both are
    // checked before posting.
    if (!::IsWindow(hwnd_) || !::IsWindowEnabled(hwnd_)) return E_FAIL;
    // S_OK means the click was queued, not that the button has handled it.
    return ::PostMessageA(hwnd_, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
  }

  // From here on the system object answers. inner_ needs no null check, because
  // AnswerPushButtonObject builds no wrapper without one.
  STDMETHODIMP get_accParent(IDispatch** parent) override { return inner_->get_accParent(parent); }
  STDMETHODIMP get_accChildCount(LONG* count) override { return inner_->get_accChildCount(count); }
  STDMETHODIMP get_accChild(VARIANT child, IDispatch** disp) override {
    return inner_->get_accChild(child, disp);
  }
  STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
    return inner_->get_accValue(child, value);
  }
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override {
    return inner_->get_accDescription(child, text);
  }
  STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
    return inner_->get_accState(child, state);
  }
  STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override { return inner_->get_accHelp(child, help); }
  STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return inner_->get_accHelpTopic(file, child, topic);
  }
  STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return inner_->get_accKeyboardShortcut(child, shortcut);
  }
  STDMETHODIMP get_accFocus(VARIANT* focus) override { return inner_->get_accFocus(focus); }
  STDMETHODIMP get_accSelection(VARIANT* selection) override { return inner_->get_accSelection(selection); }
  STDMETHODIMP accSelect(LONG flags, VARIANT child) override { return inner_->accSelect(flags, child); }
  STDMETHODIMP accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return inner_->accLocation(left, top, width, height, child);
  }
  STDMETHODIMP accNavigate(LONG dir, VARIANT start, VARIANT* end) override {
    return inner_->accNavigate(dir, start, end);
  }
  STDMETHODIMP accHitTest(LONG x, LONG y, VARIANT* child) override { return inner_->accHitTest(x, y, child); }
  STDMETHODIMP put_accName(VARIANT child, BSTR name) override { return inner_->put_accName(child, name); }
  STDMETHODIMP put_accValue(VARIANT child, BSTR value) override { return inner_->put_accValue(child, value); }

 private:
  // Private, so that outside code cannot delete the object or put it on the stack; Release
  // destroys it.
  ~CPushButtonAccessible() = default;

  // Starts at one for the creator, which gives that reference back with Release.
  LONG refs_ = 1;
  HWND hwnd_;
  ComPtr<IAccessible> inner_;
};

}  // namespace

BOOL AnswerPushButtonObject(HWND button, WPARAM wp, LPARAM lp, LRESULT* result) {
  // The object id is a signed 32-bit value. Narrowing lp first makes a zero-extended
  // 0x00000000FFFFFFFC and a sign-extended 0xFFFFFFFFFFFFFFFC both compare as -4, which is
  // OBJID_CLIENT.
  if (static_cast<LONG>(static_cast<DWORD>(lp)) != OBJID_CLIENT || !result) return FALSE;
  ComPtr<IAccessible> inner;
  // Each FALSE return leaves *result untouched, so the caller can still give the message its
  // default handling.
  if (FAILED(::CreateStdAccessibleObject(button, OBJID_CLIENT, IID_IAccessible, inner.put_void())) || !inner)
    return FALSE;
  auto* object = new CPushButtonAccessible(button, std::move(inner));
  *result = ::LresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(object));
  object->Release();  // LresultFromObject took its own reference
  // If LresultFromObject failed, *result holds its error code, and the Release above has already
  // deleted the object.
  return TRUE;
}

}  // namespace kit
