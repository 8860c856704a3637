#include <gtest/gtest.h>
#include <ole2.h>
#include <windows.h>

#include <cstdio>

#include "kit/Wnd.h"

namespace {

// Fails the run when a test destroyed an owned window after its object's most derived part
// had gone (that class's destructor did not destroy it, so its handlers never saw the end).
class LateDestroyCheck : public ::testing::EmptyTestEventListener {
 public:
  bool failed() const { return failed_; }

 private:
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (CWnd::LateDestroyCount() == 0) return;
    failed_ = true;
    std::printf("[  LATE    ] %s.%s: a window of a %s went after the object's own destructor\n",
                info.test_suite_name(), info.name(), CWnd::LastLateDestroyType());
    CWnd::ClearLateDestroys();
  }
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  auto* late = new LateDestroyCheck;
  ::testing::UnitTest::GetInstance()->listeners().Append(late);  // gtest owns it
  // The system lives on an STA user-interface thread, as inside the IDE.
  ::OleInitialize(nullptr);
  int rc = RUN_ALL_TESTS();
  ::OleUninitialize();
  return rc != 0 || late->failed() ? 1 : 0;
}
