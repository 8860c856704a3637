#pragma once
// Fixtures of the dialog tests: a stand-in IDE frame and application object, a hook on the
// next modal dialog, and rendering into memory.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "IdeObjectModel.h"
#include "kit/Handles.h"
#include "support/Sandbox.h"

namespace dialogs_test {

// A top-level frame with an MDI client: what the host application object is found by.
class FakeFrame {
 public:
  FakeFrame();
  ~FakeFrame();
  HWND hwnd() const { return frame_.get(); }

 private:
  kit::unique_hwnd frame_;
};

// The IDE application: only EnableModeless does something. Each call is recorded together
// with whether the about box was open at the time, and disables or enables a stand-in
// modeless window of the IDE.
class FakeApplication : public IApplication {
 public:
  struct Call {
    VARIANT_BOOL enable;
    bool aboutBoxOpen;
  };
  FakeApplication();
  ~FakeApplication();
  HWND modeless() const { return modeless_.get(); }
  std::vector<Call> calls;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // lives on the stack
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Documents(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Windows(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ActiveWindow(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ActiveDocument(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_CurrentDirectory(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_CurrentDirectory(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Debugger(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Quit() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnableModeless(VARIANT_BOOL enable) override;
  HRESULT STDMETHODCALLTYPE SetAddInInfo(LONG_PTR, IDispatch*, LONG, LONG, LONG) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE AddCommand(BSTR, BSTR, LONG, LONG, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE AddCommandBarButton(LONG, BSTR, LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Name(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_FullName(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE AddKeyBinding(BSTR, BSTR, BSTR) override { return E_NOTIMPL; }

 private:
  ULONG refs_ = 1;
  kit::unique_hwnd modeless_;
};

// The about box of this thread while it is open ("Tessaly" dialog), or null.
HWND FindAboutBox();

// Calls onOpen with the next about box this thread opens, from a timer, while the box's
// modal loop runs; onOpen is expected to close it. A box still open after timeoutMs is
// closed with IDCANCEL so that a failing test cannot hang.
class OnAboutBox {
 public:
  explicit OnAboutBox(std::function<void(HWND)> onOpen, DWORD timeoutMs = 30000);
  ~OnAboutBox();
  int seen() const { return seen_; }

 private:
  bool Tick();
  std::function<void(HWND)> onOpen_;
  DWORD start_;
  DWORD timeoutMs_;
  int seen_ = 0;
  HWND last_ = nullptr;
  testing_support::LoopTicker ticker_;
};

// w x h pixels (as COLORREF) drawn by draw into a memory DC that starts out magenta.
std::vector<COLORREF> Render(int w, int h, const std::function<void(HDC)>& draw);
// The window's own drawing through PrintWindow.
std::vector<COLORREF> PrintWindowPixels(HWND hwnd);

}  // namespace dialogs_test
