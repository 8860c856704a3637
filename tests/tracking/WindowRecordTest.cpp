#include <gtest/gtest.h>

#include "idelink/WindowRecord.h"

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
      // Dots before a blank belong to the name; the extension is the last one.
      {"notes v1.2 final.txt", "notes v1.2 final.txt", "*.TXT"},
      {"C:\\minutes\\Meeting 2024.03.01 minutes.txt", "Meeting 2024.03.01 minutes.txt", "*.TXT"},
      {"notes v1.2 final.txt:2 *", "notes v1.2 final.txt:2 *", "*.TXT"},
      {"v1.2 release notes", "v1.2 release notes", "*.2"},
      {"Makefile", "Makefile", "*"},
      {"C:\\src.dir\\Makefile", "Makefile", "*"},
      {"C:\\src\\", "C:\\src\\", "*"},  // a trailing backslash keeps the whole caption
      {"", "", "*"},
      // Windows drops the dots that end a file name: they are neither name nor extension.
      {"trail.", "trail", "*"},
      {"C:\\src\\trail. *", "trail *", "*"},
      {"trail.:2", "trail:2", "*"},
      {"data.tar.gz..:3 *", "data.tar.gz:3 *", "*.GZ"},
      {"App.rc. - IDD_ABOUTBOX (Dialog)", "App.rc. - IDD_ABOUTBOX (Dialog)", "*.RC"},
      {"...", "...", "*"},
      {"... *", "... *", "*"},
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

// A reused record must carry nothing over: "README" has no dot, so the key falls back from "*.CPP"
// to "*".
TEST(WindowRecord, SettingTheCaptionAgainRecomputesEverything) {
  CWindowRecord record;
  record.SetCaption("C:\\src\\main.cpp");
  record.SetCaption("README");
  EXPECT_EQ(record.m_name, "README");
  EXPECT_EQ(record.m_groupKey, "*");
}

}  // namespace
