#include <gtest/gtest.h>
#include <ole2.h>
#include <windows.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The system lives on an STA user-interface thread, as inside the IDE.
  ::OleInitialize(nullptr);
  int rc = RUN_ALL_TESTS();
  ::OleUninitialize();
  return rc;
}
