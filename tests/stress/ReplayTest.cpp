// The script a random session writes replays it: a short seeded session runs in-process,
// then its journal runs through idehost.exe's harness with the add-in installed, from a
// folder holding the session's files. Every line must run without a harness error and the
// IDE must end with the windows the in-process session ended with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "filetabs/FileTab.h"
#include "grouptabs/GroupTab.h"
#include "host/IdeHost.h"
#include "host/IdeWindow.h"
#include "kit/Handles.h"
#include "stress/RandomSession.h"
#include "support/IdeProcess.h"

namespace stress {
namespace {

struct EndState {
  std::vector<std::string> captions;  // relative to the session's folder, sorted
  std::string active;
};

std::string Relative(const std::string& caption, const std::string& folder) {
  const std::string prefix = folder + "\\";
  if (caption.size() > prefix.size() && _strnicmp(caption.c_str(), prefix.c_str(), prefix.size()) == 0)
    return caption.substr(prefix.size());
  return caption;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

BOOL CALLBACK AddChild(HWND hwnd, LPARAM lp) {
  auto* out = reinterpret_cast<std::pair<HWND, std::string>*>(lp);
  if (::GetParent(hwnd) != out->first) return TRUE;
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  ::MapWindowPoints(nullptr, out->first, reinterpret_cast<POINT*>(&r), 2);
  char name[64] = {};
  ::GetClassNameA(hwnd, name, sizeof(name));
  out->second += std::string(name) + " " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                 std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) +
                 (::IsWindowVisible(hwnd) ? "" : " hidden") + "\n";
  return TRUE;
}

// The frame's children with their frame-client rectangles, to compare with idehost's dump.
std::string FrameLayout(HWND frame) {
  std::pair<HWND, std::string> out{frame, ""};
  ::EnumChildWindows(frame, AddChild, reinterpret_cast<LPARAM>(&out));
  return out.second;
}

// The session's MDI children top first (the order a minimised window's successor comes
// from) and each strip's tabs: what to compare with idehost's dump where the two part.
std::string SessionState(Session& session, const std::string& folder) {
  std::string out;
  HWND mdi = ::FindWindowExA(session.Host().MainFrame(), nullptr, "MDIClient", nullptr);
  for (HWND c = mdi ? ::GetWindow(mdi, GW_CHILD) : nullptr; c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    char caption[512] = {};
    ::GetWindowTextA(c, caption, sizeof(caption));
    out += "  " + Relative(caption, folder) + (::IsIconic(c) ? " (minimized)" : "") + "\n";
  }
  if (CGroupTab* groups = Groups())
    for (const auto& [key, strip] : groups->GetGroups()) {
      out += "  strip " + key + ":";
      for (int t = 0; strip && t < strip->GetTabCount(); ++t) out += " " + strip->GetTabText(t);
      out += "\n";
    }
  return out;
}

// The keystrokes the replay bound are the IDE's for good: they go again, so that the
// later starts of idehost on this desktop find only their own.
void ForgetBindings(const std::vector<std::vector<std::string>>& stepLines) {
  kit::unique_hkey main;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\idehost\\Keys\\Main", 0, KEY_SET_VALUE, main.put()) !=
      ERROR_SUCCESS)
    return;
  for (const auto& lines : stepLines)
    for (const std::string& line : lines) {
      char verb[8] = {}, keystroke[64] = {};
      if (std::sscanf(line.c_str(), "%7s %63s", verb, keystroke) == 2 && std::string(verb) == "bind")
        ::RegDeleteValueA(main.get(), keystroke);
    }
}

TEST(ReplayScript, ARandomSessionReplaysInIdehostStepByStep) {
  // TSY_REPLAY_SEED and TSY_REPLAY_STEPS replay another session.
  const auto kSeed = static_cast<unsigned>(EnvNumber("TSY_REPLAY_SEED", 11));
  const int kSteps = static_cast<int>(EnvNumber("TSY_REPLAY_STEPS", 60));
  // Per step: its harness lines and the window active after it (relative caption).
  std::vector<std::vector<std::string>> stepLines;
  std::vector<std::string> activeAfter;
  std::vector<std::string> stackAfter;  // the session's MDI children, top first
  EndState expected;
  std::string layout;
  // The session's folder has the install folder's name: tabs of equal file names show their
  // folder's name, so the tabs are as wide in both runs.
  testing_support::IdeInstall install;
  ASSERT_EQ("", install.Install(IDEHOST_PATH, TSY_DLL_PATH, TSYEX_PATH));
  ASSERT_EQ(0u, install.Register());
  const std::string parent = TempFolder() + "\\tsy-replay-source";
  ::CreateDirectoryA(parent.c_str(), nullptr);
  const std::string folder = parent + install.root().substr(install.root().rfind('\\'));
  {
    RandomSession run(kSeed, folder);
    run.DrawFaultsAndShell();
    ASSERT_TRUE(run.Start());
    for (int step = 0; step < kSteps; ++step) {
      const size_t before = run.Journal().size();
      int tries = 0;
      while (!run.Step() && ++tries < 50) {
      }
      ASSERT_EQ("", run.Check()) << "step " << step;
      stepLines.emplace_back(run.Journal().begin() + static_cast<std::ptrdiff_t>(before),
                             run.Journal().end());
      host::CIdeWindow* w = run.session().Host().ActiveWindow();
      activeAfter.push_back(w ? run.session().RelativeCaption(w) : std::string());
      stackAfter.push_back(SessionState(run.session(), folder));
    }
    for (host::CIdeWindow* w : run.session().Host().Windows())
      expected.captions.push_back(run.session().RelativeCaption(w));
    std::sort(expected.captions.begin(), expected.captions.end());
    layout = FrameLayout(run.session().Host().MainFrame());
  }
  std::string script = "wait 3300\r\n";
  for (size_t i = 0; i < stepLines.size(); ++i) {
    for (const std::string& line : stepLines[i]) script += line + "\r\n";
    script += "dump step" + std::to_string(i) + ".txt\r\n";
  }

  ::RemoveDirectoryA(parent.c_str());
  RandomSession::WriteStartFiles(install.root());
  // The session posts its Ctrl+Tab to the focus, which the host's own keys take; the real
  // keys of the replay would open the add-in's switcher instead, so it is off for the replay.
  kit::unique_hkey keys;
  ::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Tessaly\\Keys", 0, nullptr, 0, KEY_WRITE, nullptr,
                    keys.put(), nullptr);
  const DWORD off = 0;
  ::RegSetValueExA(keys.get(), "Ctrl Tab", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof(off));
  const auto replay = install.RunScript("replay", script + "quit\r\n");
  ::RegDeleteValueA(keys.get(), "Ctrl Tab");
  ForgetBindings(stepLines);
  EXPECT_EQ(0u, replay.exitCode);
  EXPECT_EQ(std::string::npos, replay.log.find("error:")) << replay.log;

  // Every click of the replay lands on a tab idehost shows there (the dump before it).
  for (size_t i = 1; i < stepLines.size(); ++i) {
    for (const std::string& line : stepLines[i]) {
      int x = 0, y = 0;
      char verb[16] = {};
      if (std::sscanf(line.c_str(), "%15s %d %d", verb, &x, &y) != 3) continue;
      const std::string v = verb;
      if (v != "click" && v != "rclick") continue;
      const testing_support::Dump dump =
          testing_support::ParseDump(install.Read("step" + std::to_string(i - 1) + ".txt"));
      bool hit = false;
      std::string rowTabs;
      for (const auto& w : dump.windows) {
        // A click back into the IDE after a shell verb's window lands on the status bar.
        if (w.cls == "msctls_statusbar32" && x >= w.x && x < w.x + w.cx && y >= w.y && y < w.y + w.cy)
          hit = true;
        for (const auto& t : w.tabs) {
          if (t.shown && x >= t.x && x < t.x + t.cx && y >= t.y && y < t.y + t.cy) hit = true;
          if (y >= t.y && y < t.y + t.cy)
            rowTabs += "  " + t.name + " " + std::to_string(t.x) + "," + std::to_string(t.y) + " " +
                       std::to_string(t.cx) + "x" + std::to_string(t.cy) + (t.shown ? "" : " offscreen") +
                       "\n";
        }
      }
      EXPECT_TRUE(hit) << "step " << i << ": " << line
                       << " hits no tab idehost shows; its tabs on that row:\n"
                       << rowTabs;
    }
  }

  // The first step after which idehost's active window is not the session's.
  for (size_t i = 0; i < stepLines.size(); ++i) {
    const testing_support::Dump dump =
        testing_support::ParseDump(install.Read("step" + std::to_string(i) + ".txt"));
    std::string active;
    for (const auto& w : dump.ideWindows)
      if (w.active) active = Relative(w.caption, install.root());
    if (active != activeAfter[i]) {
      std::string lines;
      for (size_t j = (i >= 3 ? i - 3 : 0); j <= i; ++j)
        for (const std::string& line : stepLines[j])
          lines += "  step " + std::to_string(j) + ": " + line + "\n";
      ADD_FAILURE() << "after step " << i << " idehost has \"" << active << "\" active, the session had \""
                    << activeAfter[i] << "\"; the last steps:\n"
                    << lines << "the session's windows before the step:\n"
                    << (i > 0 ? stackAfter[i - 1] : std::string()) << "and after it:\n"
                    << stackAfter[i] << "idehost's dump before the step:\n"
                    << (i > 0 ? install.Read("step" + std::to_string(i - 1) + ".txt") : std::string())
                    << "and after it:\n"
                    << install.Read("step" + std::to_string(i) + ".txt");
      break;
    }
  }
  const testing_support::Dump last =
      testing_support::ParseDump(install.Read("step" + std::to_string(stepLines.size() - 1) + ".txt"));
  EndState got;
  for (const auto& w : last.ideWindows) got.captions.push_back(Relative(w.caption, install.root()));
  std::sort(got.captions.begin(), got.captions.end());
  EXPECT_EQ(Lines(expected.captions), Lines(got.captions));
}

}  // namespace
}  // namespace stress
