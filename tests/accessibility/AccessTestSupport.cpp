/*
 * Reads properties through IAccessible, turning failures into values a test can compare, and
 * collects win events as text lines. The hook is out of context, so its events arrive while the
 * thread pumps messages, which Take does before handing the lines over. The callback gets no user
 * pointer and finds its recorder through one global, so only one recorder may live at a time.
 */
#include "AccessTestSupport.h"

#include "kit/Strings.h"
#include "support/Sandbox.h"

namespace a11y_test {

namespace {
WinEventRecorder* g_recorder = nullptr;

const char* EventName(DWORD event) {
  switch (event) {
    case EVENT_OBJECT_CREATE:
      return "create";
    case EVENT_OBJECT_DESTROY:
      return "destroy";
    case EVENT_OBJECT_SELECTION:
      return "selection";
    case EVENT_OBJECT_NAMECHANGE:
      return "name";
    case EVENT_OBJECT_REORDER:
      return "reorder";
    case EVENT_OBJECT_SHOW:
      return "show";
    case EVENT_OBJECT_HIDE:
      return "hide";
    default:
      return nullptr;
  }
}
}  // namespace

VARIANT Child(long id) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

kit::ComPtr<IAccessible> ClientObject(HWND hwnd) {
  kit::ComPtr<IAccessible> acc;
  ::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, acc.put_void());
  return acc;
}

std::string Name(IAccessible* acc, long id) {
  kit::Bstr name;
  if (FAILED(acc->get_accName(Child(id), name.put()))) return "<failed>";
  return kit::FromBstr(name.get());
}

LONG Role(IAccessible* acc, long id) {
  kit::Variant v;
  // A successful call may still return another type, such as a string role, which also counts as
  // -1.
  if (FAILED(acc->get_accRole(Child(id), v.put())) || v.ref().vt != VT_I4) return -1;
  return v.ref().lVal;
}

LONG State(IAccessible* acc, long id) {
  kit::Variant v;
  if (FAILED(acc->get_accState(Child(id), v.put())) || v.ref().vt != VT_I4) return -1;
  return v.ref().lVal;
}

RECT Location(IAccessible* acc, long id) {
  LONG l = 0, t = 0, w = 0, h = 0;
  if (FAILED(acc->accLocation(&l, &t, &w, &h, Child(id)))) return RECT{-1, -1, -1, -1};
  return RECT{l, t, l + w, t + h};
}

std::vector<std::string> ChildNames(IAccessible* acc) {
  std::vector<std::string> names;
  LONG count = 0;
  if (FAILED(acc->get_accChildCount(&count))) return names;
  // Ids start at 1 because 0 is the object itself; a child that fails adds "<failed>", so later
  // names keep their positions.
  for (long id = 1; id <= count; ++id) names.push_back(Name(acc, id));
  return names;
}

WinEventRecorder::WinEventRecorder(HWND hwnd) : hwnd_(hwnd) {
  g_recorder = this;
  // The hook covers only the constructing thread, so the recorder must be created on the thread
  // that owns the window.
  hook_ = ::SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, ::GetCurrentProcessId(),
                            ::GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
}

WinEventRecorder::~WinEventRecorder() {
  if (hook_) ::UnhookWinEvent(hook_);
  g_recorder = nullptr;
}

std::vector<std::string> WinEventRecorder::Take() {
  testing_support::PumpMessages(20);
  return std::exchange(events_, {});
}

void CALLBACK WinEventRecorder::OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                                        DWORD) {
  const char* name = EventName(event);
  // EventName's null drops event kinds it does not list, since the hook's range lets every kind
  // through.
  if (!g_recorder || hwnd != g_recorder->hwnd_ || object != OBJID_CLIENT || !name) return;
  g_recorder->events_.push_back(std::string(name) + " " + std::to_string(child));
}

}  // namespace a11y_test
