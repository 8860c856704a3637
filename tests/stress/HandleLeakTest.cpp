// The process's GDI objects by type, its menus and its windows counted over loops of what
// makes and frees them: tips, both context menus (the file one with its shell submenu), the
// colour dialog, groups made and removed, docking and border changes, unloading and loading
// the add-in. After two warm-up rounds (Wine keeps a DC cache) more rounds add nothing.
// Wine's GetGuiResources answers 0, so the handles are probed: GDI objects and menus answer
// GetObjectType and IsMenu by their handle's low word.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "dialogs/SplashWnd.h"
#include "filetabs/FileTab.h"
#include "grouptabs/GroupTab.h"
#include "resources/MenuIds.h"
#include "stress/KnownFaults.h"
#include "stress/StressSession.h"
#include "tracking/Tracking.h"

namespace stress {
namespace {

using Counts = std::map<std::string, int>;

const char* GdiTypeName(DWORD type) {
  switch (type) {
    case OBJ_PEN:
      return "pen";
    case OBJ_BRUSH:
      return "brush";
    case OBJ_DC:
      return "dc";
    case OBJ_METADC:
      return "metafile dc";
    case OBJ_PAL:
      return "palette";
    case OBJ_FONT:
      return "font";
    case OBJ_BITMAP:
      return "bitmap";
    case OBJ_REGION:
      return "region";
    case OBJ_METAFILE:
      return "metafile";
    case OBJ_MEMDC:
      return "memory dc";
    case OBJ_EXTPEN:
      return "extended pen";
    case OBJ_ENHMETADC:
      return "enhanced metafile dc";
    case OBJ_ENHMETAFILE:
      return "enhanced metafile";
    case OBJ_COLORSPACE:
      return "colour space";
  }
  return "other gdi";
}

BOOL CALLBACK CountChild(HWND, LPARAM lp) {
  ++*reinterpret_cast<int*>(lp);
  return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM lp) {
  int* count = reinterpret_cast<int*>(lp);
  ++*count;
  ::EnumChildWindows(hwnd, CountChild, lp);
  return TRUE;
}

Counts CountHandles() {
  Counts counts;
  for (UINT_PTR low = 1; low < 0x10000; ++low)
    if (DWORD type = ::GetObjectType(reinterpret_cast<HGDIOBJ>(low))) ++counts[GdiTypeName(type)];
  // A menu answers at two neighbouring values; the even one counts it once.
  int menus = 0;
  for (UINT_PTR low = 2; low < 0x10000; low += 2)
    if (::IsMenu(reinterpret_cast<HMENU>(low))) ++menus;
  counts["menu"] = menus;
  int windows = 0;
  ::EnumThreadWindows(::GetCurrentThreadId(), CountTopLevel, reinterpret_cast<LPARAM>(&windows));
  counts["window"] = windows;
  return counts;
}

// The kinds that grew from before to middle and again from middle to after.
std::string GrowthInBoth(const Counts& before, const Counts& middle, const Counts& after) {
  std::string out;
  for (const auto& [name, n] : after) {
    const auto at = [&name](const Counts& c) { return c.count(name) ? c.at(name) : 0; };
    if (at(middle) > at(before) && n > at(middle))
      out += name + " " + std::to_string(at(before)) + " -> " + std::to_string(at(middle)) + " -> " +
             std::to_string(n) + "; ";
  }
  return out;
}

void ShowTipAndSettle(CFolderTabCtrl* strip, int index) {
  ShowTip(strip, index);
  Session::Settle();
}

void FileCommand(Session& s, UINT id) {
  if (CFileTab* strip = Shown()) s.MenuCommand(strip, strip->GetCurTab(), id);
}

void GroupCommand(Session& s, UINT id) {
  if (CGroupTab* g = Groups(); g && g->GetTabCount() > 0) s.MenuCommand(g, g->GetCurTab(), id);
}

void OpenSome(Session& s) {
  for (const char* name : {"res.cpp", "Res.h"}) s.Open(name);
}

struct Loop {
  const char* name;
  std::function<void(Session&)> round;
  const char* knownFault = nullptr;
};

const Loop kLoops[] = {
    {"tips",
     [](Session&) {
       for (int i = 0; i < 3; ++i) {
         if (CFileTab* strip = Shown())
           for (int t = 0; t < strip->GetTabCount(); ++t) ShowTipAndSettle(strip, t);
         if (CGroupTab* g = Groups())
           for (int t = 0; t < g->GetTabCount(); ++t) ShowTipAndSettle(g, t);
       }
     }},
    {"menus with the shell submenu",
     [](Session& s) {
       for (int i = 0; i < 3; ++i) {
         if (CFileTab* strip = Shown())
           for (int t = 0; t < strip->GetTabCount(); ++t) s.MenuCommand(strip, t, 0);
         GroupCommand(s, 0);
       }
     }},
    {"colour dialog",
     [](Session& s) {
       for (const char* answer : {"OK", "Cancel", "OK"}) {
         s.Answers().Prefer(answer);
         FileCommand(s, ID_TAB_TEXT_COLOR);
         GroupCommand(s, ID_TAB_TEXT_COLOR);
       }
     }},
    {"groups made and removed",
     [](Session& s) {
       for (const char* name : {"made.aaa", "made.bbb", "made.ccc"}) {
         host::CIdeWindow* w = s.Open(name);
         if (w) s.Close(w);
       }
     }},
    {"docking and border changes",
     [](Session& s) {
       // Each change applies in place: the windows stay open and nothing is asked.
       s.Answers().Prefer("Yes");
       for (UINT id : {ID_FILE_DOCK_TOP, ID_FILE_DOCK_BOTTOM, ID_FILE_BORDER, ID_FILE_NO_BORDER}) {
         OpenSome(s);
         FileCommand(s, id);
       }
       for (UINT id : {ID_GROUP_DOCK_RIGHT, ID_GROUP_DOCK_LEFT, ID_GROUP_BORDER, ID_GROUP_NO_BORDER}) {
         OpenSome(s);
         GroupCommand(s, id);
       }
       OpenSome(s);
     }},
    // Unload(TRUE) makes the next load a first time, and idehost keeps each first load's
    // toolbar image for good (the stand-in's own memory, not the add-in's).
    {"unload and reload, not the first time",
     [](Session& s) {
       s.Note("unload-addin TSY.TSY.1");
       s.Unload();
       s.Note("load-addin TSY.TSY.1");
       s.Connect(false);
     }},
};

TEST(HandleCounts, NoGrowthAfterWarmUp) {
  std::string report;
  for (const Loop& loop : kLoops) {
    if (loop.knownFault && KnownFaultSkipped(loop.knownFault)) continue;
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "tsy-leak-" + std::to_string(::GetCurrentProcessId());
    {
      Session s(path);
      s.Seed(7);
      ASSERT_TRUE(s.Start());
      for (const char* name : {"res.cpp", "sub\\res.cpp", "Res.h", "Makefile"}) s.Open(name);
      loop.round(s);
      loop.round(s);
      // Two stretches of three rounds: a leak grows in both; Wine's caches (a DC and its
      // region now and then) grow in one at most.
      const Counts warm = CountHandles();
      for (int i = 0; i < 3; ++i) loop.round(s);
      const Counts middle = CountHandles();
      for (int i = 0; i < 3; ++i) loop.round(s);
      const Counts after = CountHandles();
      EXPECT_EQ("", CheckStrips(s.Host())) << "after " << loop.name;
      if (std::getenv("TSY_STRESS_JOURNAL"))
        for (const std::string& line : s.Journal()) std::printf("  %s\n", line.c_str());
      EXPECT_EQ("", GrowthInBoth(warm, middle, after))
          << "over two stretches of three rounds of " << loop.name;
      s.Answers().Prefer("");
      report += std::string(loop.name) + ":";
      for (const auto& [name, n] : after) report += " " + name + " " + std::to_string(n);
      report += "\n";
    }
    RemoveTree(path);
  }
  std::printf("%s", report.c_str());
}

}  // namespace
}  // namespace stress
