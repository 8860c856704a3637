#include <gtest/gtest.h>

#include "tracking/WindowRecord.h"

namespace {

TEST(WindowRecord, CaptionGivesNameAndGroupKey) {
  struct Case {
    const char* caption;
    const char* name;
    const char* key;
  } cases[] = {
      {"main.cpp", "main.cpp", "*.CPP"},
      {"main.cpp *", "main.cpp *", "*.CPP"},
      {"main.cpp:2", "main.cpp:2", "*.CPP"},
      {"main.cpp:2 *", "main.cpp:2 *", "*.CPP"},
      {"C:\\src\\Foo.h", "Foo.h", "*.H"},
      {"App.rc - IDD_ABOUTBOX (Dialog)", "App.rc - IDD_ABOUTBOX (Dialog)", "*.RC"},
      {"data.tar.gz", "data.tar.gz", "*.GZ"},
      {"Makefile", "Makefile", "*"},
      {"C:\\src.dir\\Makefile", "Makefile", "*"},
      {"C:\\src\\", "C:\\src\\", "*"},  // a trailing backslash keeps the whole caption
      {"", "", "*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    CWindowRecord record(reinterpret_cast<HWND>(1));
    record.SetCaption(c.caption);
    EXPECT_EQ(record.m_caption, c.caption);
    EXPECT_EQ(record.m_name, c.name);
    EXPECT_EQ(record.m_groupKey, c.key);
  }
}

TEST(WindowRecord, SettingTheCaptionAgainRecomputesEverything) {
  CWindowRecord record;
  record.SetCaption("C:\\src\\main.cpp");
  record.SetCaption("README");
  EXPECT_EQ(record.m_name, "README");
  EXPECT_EQ(record.m_groupKey, "*");
}

}  // namespace
