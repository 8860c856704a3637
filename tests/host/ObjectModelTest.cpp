// The object model on real MDI windows: captions, documents, closing, events, order.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "host/IdeDocument.h"
#include "host/IdeWindow.h"
#include "host/ModalDriver.h"
#include "host/TextWindow.h"
#include "kit/SubclassWnd.h"

namespace hosttest {
namespace {

// Counts WM_GETTEXT that reach the window while `armed` is set.
class CGetTextSpy : public CSubclassWnd {
 public:
  // Set only around the one Caption read under test, so a WM_GETTEXT sent while the window is
  // opened or looked up is not counted.
  bool armed = false;
  int seenWhileArmed = 0;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    // Counting happens before the message goes on to the base class, which still answers it, so
    // the spy does not change the caption the caller gets.
    if (msg == WM_GETTEXT && armed) ++seenWhileArmed;
    return CSubclassWnd::WindowProc(msg, wp, lp);
  }
};

TEST_F(HostTest, CaptionIsReadFromTheChildInsideTheCall) {
  host::CIdeWindow* w = host_.OpenFile(File("a.cpp", "int a;\r\n"));
  ASSERT_TRUE(w);
  CGetTextSpy spy;
  spy.HookWindow(w->m_hWnd);
  auto item = WindowItem(app(), 1);
  ASSERT_TRUE(item);
  spy.armed = true;
  const std::string caption = Caption(item.get());
  spy.armed = false;
  EXPECT_EQ(caption, temp_.path() + "\\a.cpp");
  // The right text alone could come from a stored copy; a count of zero here would show that the
  // child was never asked. More than one read per call is allowed.
  EXPECT_GE(spy.seenWhileArmed, 1);
}

TEST_F(HostTest, TwoWindowsOnOneDocumentHaveDistinctCaptionsAndOneDocument) {
  const std::string path = File("b.h", "struct B;\r\n");
  host::CIdeWindow* first = host_.OpenFile(path);
  ASSERT_TRUE(first);
  ASSERT_TRUE(host_.NewWindow(first));
  // Only the second window carries a number: the first keeps the bare path and does not become
  // ":1".
  EXPECT_EQ(WindowCaptions(app()), (std::vector<std::string>{path, path + ":2"}));
  auto docs = AppDocuments(app());
  LONG count = 0;
  docs->get_Count(&count);
  EXPECT_EQ(count, 1);
  // Both windows lead to the same document object.
  kit::ComPtr<IDispatch> p1, p2;
  WindowItem(app(), 1)->get_Parent(p1.put());
  WindowItem(app(), 2)->get_Parent(p2.put());
  // Both pointers are IDispatch, so equal addresses mean one object. The test of p1 keeps two
  // failed calls, which would leave two equal null pointers, from passing.
  EXPECT_TRUE(p1 && p1.get() == p2.get());
  // The document's own Windows collection holds the two.
  auto doc = p1.As<IGenericDocument>(IID_IGenericDocument);
  kit::ComPtr<IDispatch> dw;
  doc->get_Windows(dw.put());
  LONG windowCount = 0;
  dw.As<IWindows>(IID_IWindows)->get_Count(&windowCount);
  EXPECT_EQ(windowCount, 2);
}

TEST_F(HostTest, TypingMarksTheDocumentUnsavedUntilSaved) {
  const std::string path = File("c.cpp", "int c;\n");
  host::CIdeWindow* w = host_.OpenFile(path);
  host::CIdeWindow* second = host_.NewWindow(w);
  ASSERT_TRUE(w && second);
  // Only the first window is typed into; the checks on the second one show that text and mark
  // belong to the document and not to a window.
  TypeInto(w, "x");
  EXPECT_EQ(w->GetWindowText(), path + " *");
  // The unsaved mark comes after the window number, so the second window reads path, then ":2",
  // then " *".
  EXPECT_EQ(second->GetWindowText(), path + ":2 *");
  kit::ComPtr<IDispatch> d;
  WindowItem(app(), 1)->get_Parent(d.put());
  auto doc = d.As<IGenericDocument>(IID_IGenericDocument);
  VARIANT_BOOL saved = VARIANT_TRUE;
  doc->get_Saved(&saved);
  EXPECT_EQ(saved, VARIANT_FALSE);
  // The other window shows the same text.
  EXPECT_EQ(kit::GetWindowTextString(static_cast<host::CTextWindow*>(second)->Edit()), "xint c;\r\n");

  // Save takes its file name and its prompt flag as variants by reference; the document's own path
  // is given, with a prompt value of 0.
  kit::Variant name, prompt(0);
  name.get()->vt = VT_BSTR;
  name.get()->bstrVal = kit::AllocBstr(path);
  ASSERT_EQ(doc->Save(name.ref(), prompt.ref()), S_OK);
  EXPECT_EQ(w->GetWindowText(), path);
  doc->get_Saved(&saved);
  EXPECT_EQ(saved, VARIANT_TRUE);
  // Bare LF line ends come back as they were.
  EXPECT_EQ(ReadFile(path), "xint c;\n");
}

struct CloseCase {
  // 1 saves and 2 discards, both without a question; 3 asks, and the answer then decides.
  long saveChanges;
  const char* answer;  // the button pressed when asked, or null when no question may come
  bool fileWritten;
  // True only for Cancel, which must leave the window open and the file as it was on disk.
  bool windowStays;
};

class CloseTest : public HostTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, SaveChangesCodeDecidesWhatHappensToTheFile) {
  const CloseCase c = GetParam();
  const std::string path = File("d.cpp", "old\r\n");
  host::CIdeWindow* w = host_.OpenFile(path);
  ASSERT_TRUE(w);
  // The text goes in at the start, so a written file reads "new old" and an untouched one still
  // reads "old".
  TypeInto(w, "new ");
  host::CModalDriver driver(host_.Log());
  driver.Start();
  // The answer has to be queued before Close is called, because the test gets no turn to give one
  // until that call returns.
  if (c.answer) driver.QueueAnswer(c.answer);
  kit::Variant mode(c.saveChanges);
  // S_OK is expected for each row, Cancel included: a close the user refuses is not an error for
  // the caller.
  EXPECT_EQ(WindowItem(app(), 1)->Close(mode.ref()), S_OK);
  testing_support::PumpMessages();
  EXPECT_EQ(ReadFile(path), c.fileWritten ? "new old\r\n" : "old\r\n");
  EXPECT_EQ(host_.Windows().size(), c.windowStays ? 1u : 0u);
  // The question must be in the log exactly when the row has an answer, so a dialog that appears
  // for code 1 or 2 fails the test as surely as one that is missing for code 3.
  EXPECT_EQ(host_.Log().Contains("dialog \"idehost\" \"Save changes to "), c.answer != nullptr);
  EXPECT_EQ(host_.Log().ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, CloseTest,
                         ::testing::Values(CloseCase{1, nullptr, true, false},
                                           CloseCase{2, nullptr, false, false},
                                           CloseCase{3, "Yes", true, false}, CloseCase{3, "No", false, false},
                                           CloseCase{3, "Cancel", false, true}));

TEST_F(HostTest, CloseAllAsksOncePerModifiedDocumentAndCancelKeepsItsWindows) {
  const std::string a = File("a.cpp", "a\r\n"), b = File("b.cpp", "b\r\n"), c = File("c.cpp", "c\r\n");
  host::CIdeWindow* wa = host_.OpenFile(a);
  host::CIdeWindow* wb = host_.OpenFile(b);
  ASSERT_TRUE(host_.OpenFile(c));
  // b.cpp now has two windows, which must still lead to one question.
  ASSERT_TRUE(host_.NewWindow(wb));
  ASSERT_TRUE(host_.OpenView("App.rc - IDD_ABOUTBOX (Dialog)"));
  TypeInto(wa, "1");
  TypeInto(wb, "2");
  host::CModalDriver driver(host_.Log());
  driver.Start();
  // Answers are used up in the order of the questions: the first goes to a.cpp, the second to
  // b.cpp. They are written here with an ampersand or in lower case, unlike the plain "Yes" and
  // "Cancel" of the close cases.
  driver.QueueAnswer("&Yes");
  driver.QueueAnswer("cancel");
  kit::Variant ask(3);
  // The cancel for b.cpp does not turn the result into a failure, nor does it undo the save and
  // close of a.cpp before it.
  EXPECT_EQ(AppWindows(app())->CloseAll(ask.ref()), S_OK);
  testing_support::PumpMessages();

  int questions = 0;
  // rfind with position 0 can match only at the start of the line, so this is a "starts with"
  // test; its bool adds 0 or 1 to the sum.
  for (const auto& line : host_.Log().Lines()) questions += line.rfind("dialog ", 0) == 0;
  // Five windows were open, but only two documents were modified: c.cpp and the dialog view close
  // without a question, and b.cpp asks once for both its windows.
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(ReadFile(a), "1a\r\n");
  EXPECT_EQ(ReadFile(b), "b\r\n");
  // b.cpp's two windows stayed; everything else closed.
  EXPECT_EQ(WindowCaptions(app()), (std::vector<std::string>{b + " *", b + ":2 *"}));
}

TEST_F(HostTest, WindowActivateFiresOncePerActivationWithTheActivatedWindow) {
  const std::string a = File("a.cpp", ""), b = File("b.h", "");
  CEventRecorder events;
  // Connected before the first file is opened, so that the whole sequence from an empty host is
  // recorded.
  ASSERT_TRUE(events.Connect(app()));
  host::CIdeWindow* wa = host_.OpenFile(a);
  ASSERT_TRUE(host_.OpenFile(b));
  // No WindowDeactivate precedes the first activation, since no window was active then. For b.h
  // the old window's deactivation comes first, then the new one's activation, and DocumentOpen
  // comes last.
  EXPECT_EQ(events.events,
            (std::vector<std::string>{"WindowActivate:" + a, "DocumentOpen:a.cpp", "WindowDeactivate:" + a,
                                      "WindowActivate:" + b, "DocumentOpen:b.h"}));

  events.events.clear();
  ASSERT_TRUE(wa);
  WindowItem(app(), 1)->put_Active(VARIANT_TRUE);
  EXPECT_EQ(events.events, (std::vector<std::string>{"WindowDeactivate:" + b, "WindowActivate:" + a}));

  // The user's way: the next-window key goes through the MDI client.
  events.events.clear();
  ::SendMessageA(host_.MDIClient(), WM_MDINEXT, 0, 0);
  EXPECT_EQ(events.Count("WindowActivate"), 1);
  // With two windows and a.cpp active, the next window can only be b.h.
  EXPECT_EQ(events.events.back(), "WindowActivate:" + b);
  // Activating the active window again is no activation change.
  events.events.clear();
  WindowItem(app(), 2)->put_Active(VARIANT_TRUE);
  EXPECT_EQ(events.Count("WindowActivate"), 0);
}

TEST_F(HostTest, CollectionsKeepTheirOrderWhateverIsActive) {
  const std::string a = File("a.cpp", ""), b = File("b.cpp", ""), c = File("c.cpp", "");
  host_.OpenFile(a);
  host::CIdeWindow* wb = host_.OpenFile(b);
  host::CIdeWindow* wc = host_.OpenFile(c);
  // Activation brings an MDI child to the top of the z-order, so a collection that walked the
  // child windows would now start with b.cpp.
  host_.Activate(wb);
  EXPECT_EQ(WindowCaptions(app()), (std::vector<std::string>{a, b, c}));

  // _NewEnum walks the documents in the same order.
  kit::ComPtr<IUnknown> unk;
  ASSERT_EQ(AppDocuments(app())->get__NewEnum(unk.put()), S_OK);
  auto e = unk.As<IEnumVARIANT>(IID_IEnumVARIANT);
  std::vector<std::string> names;
  for (;;) {
    kit::Variant v;
    ULONG got = 0;
    // The enumerator ends with S_FALSE and no item; asking for one item at a time makes that the
    // plain end of the loop.
    if (e->Next(1, v.put(), &got) != S_OK || got != 1) break;
    kit::ComPtr<IGenericDocument> doc;
    v.ref().pdispVal->QueryInterface(IID_IGenericDocument, doc.put_void());
    kit::Bstr full;
    doc->get_FullName(full.put());
    names.push_back(kit::FromBstr(full.get()));
  }
  EXPECT_EQ(names, (std::vector<std::string>{a, b, c}));

  // Code 2 closes without a question. The two windows left keep their order and close up, so c.cpp
  // moves from item 3 to item 2.
  host_.CloseWindow(wb, 2);
  host_.Activate(wc);
  EXPECT_EQ(WindowCaptions(app()), (std::vector<std::string>{a, c}));
}

TEST_F(HostTest, IDispatchWorksFromTheEmbeddedTypeLibrary) {
  const std::string a = File("a.cpp", "");
  ASSERT_TRUE(host_.OpenFile(a));
  // Calls a member as a script would, by name: GetIDsOfNames gives the id and Invoke runs it with
  // no arguments, which is enough for the plain property reads below. An unknown name returns its
  // failure code before Invoke is reached.
  auto call = [](IDispatch* target, const wchar_t* name, WORD flags, VARIANT* result) {
    // GetIDsOfNames takes names as non-const strings, so the literal is copied into a buffer that
    // may be passed that way.
    std::wstring n = name;
    LPOLESTR names[] = {n.data()};
    DISPID id = 0;
    HRESULT hr = target->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    DISPPARAMS none{};
    return target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &none, result, nullptr, nullptr);
  };
  kit::Variant windows, count, item;
  ASSERT_EQ(call(app(), L"Windows", DISPATCH_PROPERTYGET, windows.put()), S_OK);
  ASSERT_EQ(windows.ref().vt, VT_DISPATCH);
  ASSERT_EQ(call(windows.ref().pdispVal, L"Count", DISPATCH_PROPERTYGET, count.put()), S_OK);
  EXPECT_EQ(count.ref().lVal, 1);
  auto w = WindowItem(app(), 1);
  kit::Variant caption;
  ASSERT_EQ(call(w.get(), L"Caption", DISPATCH_PROPERTYGET, caption.put()), S_OK);
  EXPECT_EQ(kit::FromBstr(caption.ref().bstrVal), a);
}

struct FaultCase {
  // A method name alone, or one with its interface before it, as in "IGenericWindow.Caption".
  const char* rule;
  // How many matching calls still succeed before the rule starts to fail them.
  int afterN;
  int okCalls;  // Caption reads that succeed before the first failure
  HRESULT code = E_FAIL;
};

class FaultTest : public HostTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, ANamedCallFailsFromTheGivenCallOn) {
  const FaultCase c = GetParam();
  ASSERT_TRUE(host_.OpenFile(File("a.cpp", "")));
  auto w = WindowItem(app(), 1);
  // The rule is set after the window object was fetched, so only the calls in the loop count. For
  // {"Caption", 2, 2}, calls 0 and 1 return S_OK, and calls 2 and 3 return the code.
  host_.FailCall(c.rule, c.afterN, c.code);
  for (int i = 0; i < 4; ++i) {
    kit::Bstr caption;
    EXPECT_EQ(w->get_Caption(caption.put()), i < c.okCalls ? S_OK : c.code) << "call " << i;
  }
  host_.ClearFaults();
  kit::Bstr caption;
  // The same window object works again at once, so a fault leaves nothing behind in it.
  EXPECT_EQ(w->get_Caption(caption.put()), S_OK);
}

// The FullName row expects all four Caption reads to succeed, which shows that a rule touches only
// the member it names. The last code needs its cast: the literal is unsigned and too large for an
// HRESULT, which brace initialisation would reject as narrowing.
INSTANTIATE_TEST_SUITE_P(Rules, FaultTest,
                         ::testing::Values(FaultCase{"Caption", 0, 0}, FaultCase{"Caption", 2, 2},
                                           FaultCase{"IGenericWindow.Caption", 1, 1},
                                           FaultCase{"FullName", 0, 4},
                                           FaultCase{"Caption", 1, 1, E_ACCESSDENIED},
                                           FaultCase{"Caption", 0, 0, static_cast<HRESULT>(0x80040201)}));

TEST_F(HostTest, FailedCollectionCallsReachTheCaller) {
  ASSERT_TRUE(host_.OpenFile(File("a.cpp", "")));
  host_.FailCall("Windows");
  kit::ComPtr<IDispatch> d;
  EXPECT_EQ(app()->get_Windows(d.put()), E_FAIL);
  // A new rule for the same name with a high count lets the next call through, so that a
  // collection can be fetched before Item is made to fail.
  host_.FailCall("Windows", 1000);
  ASSERT_EQ(app()->get_Windows(d.put()), S_OK);
  host_.FailCall("Item");
  // Items are counted from 1, so this is the one open window.
  kit::Variant one(1L);
  kit::ComPtr<IDispatch> item;
  EXPECT_EQ(d.As<IWindows>(IID_IWindows)->Item(one.ref(), item.put()), E_FAIL);
  host_.FailCall("SetAddInInfo");
  EXPECT_EQ(app()->SetAddInInfo(0, nullptr, 1, 2, 1), E_FAIL);
}

TEST_F(HostTest, ReadOnlyWindowStateAndCurrentDirectoryActOnTheRealThings) {
  const std::string path = File("r.cpp", "r\r\n");
  host::CIdeWindow* w = host_.OpenFile(path);
  ASSERT_TRUE(w);
  auto item = WindowItem(app(), 1);
  kit::ComPtr<IDispatch> d;
  item->get_Parent(d.put());
  auto doc = d.As<IGenericDocument>(IID_IGenericDocument);

  ASSERT_EQ(doc->put_ReadOnly(VARIANT_TRUE), S_OK);
  // The property must reach two places, the attribute of the file on disk and the style of the
  // edit control; each is read from the system and not from the document.
  EXPECT_TRUE(::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  HWND edit = static_cast<host::CTextWindow*>(w)->Edit();
  EXPECT_TRUE(::GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
  VARIANT_BOOL ro = VARIANT_FALSE;
  doc->get_ReadOnly(&ro);
  EXPECT_EQ(ro, VARIANT_TRUE);
  // Clearing the property has to undo both effects, the file's attribute as well as the control's
  // style.
  ASSERT_EQ(doc->put_ReadOnly(VARIANT_FALSE), S_OK);
  EXPECT_FALSE(::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(::GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);

  // 3 comes last on purpose: the check after the loop then sees the window neither minimized nor
  // maximized. Each state is also read back through the property.
  for (long state : {2L, 1L, 3L}) {
    ASSERT_EQ(item->put_WindowState(state), S_OK);
    LONG now = 0;
    item->get_WindowState(&now);
    EXPECT_EQ(now, state);
  }
  EXPECT_FALSE(::IsIconic(w->m_hWnd) || ::IsZoomed(w->m_hWnd));

  kit::Bstr dir(kit::Widen(temp_.path()).c_str());
  // The current directory belongs to the whole process, and Windows will not remove a folder while
  // it is current, so the test moves to another one at its end.
  ASSERT_EQ(app()->put_CurrentDirectory(dir.get()), S_OK);
  char now[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, now);
  // Compared without regard to case, as Windows paths are.
  EXPECT_EQ(::lstrcmpiA(now, temp_.path().c_str()), 0);
  ::SetCurrentDirectoryA("C:\\");
}

TEST_F(HostTest, SaveAllWritesEveryModifiedDocument) {
  const std::string a = File("a.cpp", "a"), b = File("b.cpp", "b");
  host::CIdeWindow* wa = host_.OpenFile(a);
  host::CIdeWindow* wb = host_.OpenFile(b);
  TypeInto(wa, "1");
  TypeInto(wb, "2");
  CEventRecorder events;
  // Connected only after the opening and typing, so the list below holds just what SaveAll causes.
  ASSERT_TRUE(events.Connect(app()));
  kit::Variant noPrompt(0L);
  ASSERT_EQ(AppDocuments(app())->SaveAll(noPrompt.ref()), S_OK);
  EXPECT_EQ(ReadFile(a), "1a");
  EXPECT_EQ(ReadFile(b), "2b");
  // One event for each document, in collection order, and no activation events: saving does not
  // switch windows.
  EXPECT_EQ(events.events, (std::vector<std::string>{"DocumentSave:a.cpp", "DocumentSave:b.cpp"}));
  EXPECT_EQ(WindowCaptions(app()), (std::vector<std::string>{a, b}));
}

TEST_F(HostTest, OtherWindowKindsHaveTheirTypeAndCloseWithoutAsking) {
  ASSERT_TRUE(host_.OpenView("App.rc - IDD_ABOUTBOX (Dialog)"));
  auto item = WindowItem(app(), 1);
  kit::Bstr type;
  item->get_Type(type.put());
  EXPECT_EQ(kit::FromBstr(type.get()), "Dialog");
  kit::ComPtr<IDispatch> parent;
  item->get_Parent(parent.put());
  // A view has no document behind it, so its parent is the application itself.
  EXPECT_TRUE(parent.As<IApplication>(IID_IApplication));
  ::SendMessageA(host_.Windows().front()->m_hWnd, WM_CLOSE, 0, 0);
  // SendMessage returns only after the window has handled WM_CLOSE, so the list can be checked
  // without pumping messages.
  EXPECT_TRUE(host_.Windows().empty());
  // The object outlives its window and fails cleanly.
  kit::Bstr caption;
  EXPECT_EQ(item->get_Caption(caption.put()), E_FAIL);
}

}  // namespace
}  // namespace hosttest
