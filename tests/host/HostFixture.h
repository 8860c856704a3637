/*
 * Lets a test drive a host and see it through the same COM interfaces an add-in gets. The free
 * functions wrap the calls that fetch collections, windows and captions, so the tests read as
 * steps. The event recorder is an event sink kept on the test's stack: it is connected to the
 * application, and its handlers append to one vector in order of arrival, which tests compare
 * whole or clear between steps.
 */
#pragma once
// A host started in-process on a registry sandbox and a temporary folder, with helpers to
// reach its object model the way an add-in does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IdeObjectModel.h"
#include "host/IdeHost.h"
#include "kit/ComPtr.h"
#include "kit/Strings.h"
#include "support/Sandbox.h"

namespace hosttest {

std::string ReadFile(const std::string& path);
std::string Caption(IGenericWindow* w);
kit::ComPtr<IWindows> AppWindows(IApplication* app);
kit::ComPtr<IDocuments> AppDocuments(IApplication* app);
kit::ComPtr<IGenericWindow> WindowItem(IApplication* app, long index);
std::vector<std::string> WindowCaptions(IApplication* app);

// Records the application events it is advised of, as "Event" or "Event:caption".
class CEventRecorder : public IApplicationEvents {
 public:
  CEventRecorder();
  ~CEventRecorder();
  bool Connect(IApplication* app);
  void Disconnect();
  std::vector<std::string> events;
  int Count(const std::string& event) const;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  // The fixed counts mean no Release destroys the recorder, so it must outlive every connection
  // made to it.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // lives on the test's stack
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* n) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Events are recorded only when the source calls the interface methods directly; one delivered
  // through Invoke gets E_NOTIMPL and leaves no entry.
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP BeforeBuildStart() override { return Add("BeforeBuildStart"); }
  STDMETHODIMP BuildFinish(LONG, LONG) override { return Add("BuildFinish"); }
  STDMETHODIMP BeforeApplicationShutDown() override { return Add("BeforeApplicationShutDown"); }
  STDMETHODIMP DocumentOpen(IDispatch* d) override { return AddDoc("DocumentOpen", d); }
  STDMETHODIMP BeforeDocumentClose(IDispatch* d) override { return AddDoc("BeforeDocumentClose", d); }
  STDMETHODIMP DocumentSave(IDispatch* d) override { return AddDoc("DocumentSave", d); }
  STDMETHODIMP NewDocument(IDispatch* d) override { return AddDoc("NewDocument", d); }
  STDMETHODIMP WindowActivate(IDispatch* w) override { return AddWindow("WindowActivate", w); }
  STDMETHODIMP WindowDeactivate(IDispatch* w) override { return AddWindow("WindowDeactivate", w); }
  STDMETHODIMP WorkspaceOpen() override { return Add("WorkspaceOpen"); }
  STDMETHODIMP WorkspaceClose() override { return Add("WorkspaceClose"); }
  STDMETHODIMP NewWorkspace() override { return Add("NewWorkspace"); }

 private:
  HRESULT Add(const std::string& e) {
    events.push_back(e);
    return S_OK;
  }
  HRESULT AddWindow(const std::string& e, IDispatch* w);
  // Documents are recorded by short name and windows by full caption, as in "DocumentOpen:a.cpp"
  // beside "WindowActivate:" and the whole path.
  HRESULT AddDoc(const std::string& e, IDispatch* d);
  // Unadvise needs the same connection point and cookie that Advise used, so the two belong
  // together.
  kit::ComPtr<IConnectionPoint> cp_;
  DWORD cookie_ = 0;
};

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  IApplication* app() { return host_.Application(); }
  std::string File(const std::string& name, const std::string& contents) {
    return temp_.File(name, contents);
  }
  // Types text into the window's edit control as keystrokes would arrive (WM_CHAR).
  void TypeInto(host::CIdeWindow* w, const std::string& text);

  // Members are destroyed in reverse order: the host goes first, while its folder and registry
  // sandbox still exist.
  testing_support::RegistrySandbox sandbox_;
  testing_support::TempDir temp_;
  host::CIdeHost host_;
};

}  // namespace hosttest
