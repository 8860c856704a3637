// The strips spend no user handle a tab (Wine gives a whole session about 32,700): with the
// add-in connected, windows opened into groups that exist cost what they cost the host.
#include <gtest/gtest.h>

#include "AddInFixture.h"
#include "host/EditPool.h"
#include "support/Sandbox.h"
#include "support/UserHandles.h"

namespace addintest {
namespace {

constexpr int kWarmUp = static_cast<int>(host::CEditPool::kKept) + 8;
constexpr int kMeasured = 100;

TEST_F(AddInTest, ATabCostsNoUserHandle) {
  ASSERT_NE(Connect(TRUE), 0);
  DismissSplash();
  const auto name = [](int i) { return "f" + std::to_string(i) + (i % 2 ? ".cpp" : ".h"); };
  for (int i = 0; i < kWarmUp; ++i) ASSERT_TRUE(Open(name(i)));
  testing_support::PumpMessages();
  const int before = testing_support::UserHandleCount();
  for (int i = kWarmUp; i < kWarmUp + kMeasured; ++i) ASSERT_TRUE(Open(name(i)));
  testing_support::PumpMessages();
  const int after = testing_support::UserHandleCount();
  // The host's own: the MDI child and its system menu's two; and a window or two made once
  // whenever they are first needed (a tip when the tabs reach the pointer), whatever N is.
  constexpr int kMadeOnce = 2;
  EXPECT_LE(after - before, 3 * kMeasured + kMadeOnce) << (after - before) / double(kMeasured) << " a window";
}

}  // namespace
}  // namespace addintest
