#pragma once
// The add-in object connected to an in-process host, as the IDE connects it.
#include <string>

#include "addin/TSYAddIn.h"
#include "dialogs/SplashWnd.h"
#include "host/AddInManager.h"
#include "host/HostFixture.h"
#include "tracking/MDIClientHook.h"
#include "tracking/Tracking.h"

namespace addintest {

constexpr char kName[] = "TSY.TSY.1";

class AddInTest : public hosttest::HostTest {
 protected:
  void TearDown() override {
    if (host_.AddIns().IsLoaded(kName)) host_.AddIns().Unload(kName, FALSE);
    addIn_ = nullptr;
    object_.reset();
    DismissSplash();
    HostTest::TearDown();
  }
  // The host's cookie, or 0 when the add-in did not connect.
  long Connect(BOOL firstTime) {
    addIn_ = new CTSYAddIn();
    object_ = kit::ComPtr<IDSAddIn>(static_cast<IDSAddIn*>(addIn_));
    return host_.AddIns().Connect(object_.get(), kName, firstTime);
  }
  // The splash stays three seconds; tests that meet dialogs take it away first.
  static void DismissSplash() {
    if (HWND splash = CTSYAddIn::Splash().m_hWnd) ::DestroyWindow(splash);
  }
  CIdeLink& link() { return addIn_->GetLink(); }
  host::CIdeWindow* Open(const std::string& name, const std::string& text = "text\r\n") {
    return host_.OpenFile(File(name, text));
  }

  CTSYAddIn* addIn_ = nullptr;
  kit::ComPtr<IDSAddIn> object_;
};

}  // namespace addintest
