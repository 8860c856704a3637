#include "host/HarnessMain.h"

#include <windows.h>

#include <string>
#include <vector>

#include "host/IdeHost.h"
#include "host/ScriptRunner.h"

namespace host {

int RunIdeHost(int argc, char** argv) {
  HostOptions options;
  options.quitOnClose = true;
  std::string script;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--script" && i + 1 < argc)
      script = argv[++i];
    else if (arg == "--log" && i + 1 < argc)
      options.logPath = argv[++i];
    else if (arg == "--ide-folder" && i + 1 < argc)
      options.ideFolder = argv[++i];
    else if (arg == "--no-packages")
      options.loadPackages = false;
    else if (arg == "--no-addins")
      options.loadAddIns = false;
    else
      files.push_back(arg);
  }

  CIdeHost host;
  if (!host.Start(options)) return 2;
  for (const auto& f : files)
    if (!host.OpenFile(f)) host.Log().Error("cannot open " + f);

  if (!script.empty()) {
    CScriptRunner runner(host);
    runner.RunFile(script);
    if (runner.Quit() || !host.IsRunning()) {
      host.Shutdown(FALSE);
      return host.Log().ErrorCount() ? 1 : 0;
    }
  }
  MSG msg;
  int code = 0;
  while (host.IsRunning()) {
    const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) {
      code = got == 0 ? static_cast<int>(msg.wParam) : 1;
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  host.Shutdown(FALSE);
  return host.Log().ErrorCount() ? 1 : code;
}

}  // namespace host
