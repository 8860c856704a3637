#pragma once
// The automation object of one IDE window (IGenericWindow). It finds its window by id on
// every call, so it fails cleanly (E_FAIL) once the window is gone.
#include <string>

#include "host/DispatchImpl.h"
#include "kit/ComPtr.h"

namespace host {

class CIdeWindow;

class CWindowObj : public CDispatchImpl<IGenericWindow> {
 public:
  explicit CWindowObj(long windowId) : CDispatchImpl(IID_IGenericWindow), id_(windowId) {}
  void Orphan() { id_ = 0; }

  STDMETHODIMP get_Caption(BSTR* caption) override;
  STDMETHODIMP get_Type(BSTR* type) override;
  STDMETHODIMP get_Active(VARIANT_BOOL* active) override;
  STDMETHODIMP put_Active(VARIANT_BOOL active) override;
  STDMETHODIMP get_WindowState(LONG* state) override;
  STDMETHODIMP put_WindowState(LONG state) override;
  STDMETHODIMP Close(VARIANT saveChanges) override;
  STDMETHODIMP get_Parent(IDispatch** parent) override;
  STDMETHODIMP get_Application(IDispatch** application) override;

 private:
  CIdeWindow* Window() const;
  long id_;
};

// Hands out an object with a new reference (null stays null); S_OK.
HRESULT ReturnObject(const kit::ComPtr<IDispatch>& object, IDispatch** out);
HRESULT ReturnString(const std::string& ansi, BSTR* out);

}  // namespace host
