#include "shell/VerbThread.h"

#include <atomic>
#include <memory>

#include "kit/ComPtr.h"
#include "kit/Handles.h"
#include "shell/FileShellMenu.h"
#include "shell/ShellItemId.h"
#include "shell/ShellObjects.h"

namespace shell {
namespace {

std::atomic<int> g_running{0};

struct VerbJob {
  std::string path;
  UINT offset = 0;
  std::string verb;
  HMODULE pin = nullptr;  // the module holding this code, kept loaded while the thread runs
};

void Invoke(const VerbJob& job) {
  kit::ComPtr<IShellFolder> desktop = DesktopFolderForThisThread();
  CShellItemId item;
  if (!desktop || FAILED(item.Parse(job.path, desktop.get()))) return;
  kit::ComPtr<IContextMenu> menu;
  if (FAILED(item.GetUIObject(IID_IContextMenu, menu.put_void(), nullptr, desktop.get())) || !menu) return;
  kit::unique_hmenu popup(::CreatePopupMenu());
  if (!popup) return;
  // As the IDE's menu was built, so that the offsets name the same commands.
  menu->QueryContextMenu(popup.get(), 0, ID_SHELL_FIRST, ID_SHELL_LAST, CMF_EXPLORE | CMF_NODEFAULT);
  CMINVOKECOMMANDINFO info{};
  info.cbSize = sizeof(info);
  // No owner: the verb's window would disable it, and the IDE's windows must stay usable.
  info.hwnd = nullptr;
  info.lpVerb = MAKEINTRESOURCEA(job.offset);
  if (!job.verb.empty() && CanonicalVerb(menu.get(), job.offset) != job.verb) info.lpVerb = job.verb.c_str();
  info.nShow = SW_SHOWNORMAL;
  menu->InvokeCommand(&info);
}

DWORD WINAPI VerbThreadProc(void* param) {
  std::unique_ptr<VerbJob> job(static_cast<VerbJob*>(param));
  const HMODULE pin = job->pin;
  // OLE, not only COM: a verb may use the clipboard or drag and drop.
  if (SUCCEEDED(::OleInitialize(nullptr))) {
    Invoke(*job);
    // What a Copy or Cut put on the clipboard stays there after this apartment has gone.
    ::OleFlushClipboard();
    ::OleUninitialize();
  }
  job.reset();
  --g_running;
  ::FreeLibraryAndExitThread(pin, 0);
  return 0;
}

}  // namespace

std::string CanonicalVerb(IContextMenu* menu, UINT offset) {
  char verb[MAX_PATH] = {};
  if (!menu || FAILED(menu->GetCommandString(offset, GCS_VERBA, nullptr, verb, MAX_PATH))) return {};
  verb[MAX_PATH - 1] = '\0';
  return verb;
}

bool InvokeOnOwnThread(const std::string& path, UINT offset, const std::string& verb) {
  auto job = std::make_unique<VerbJob>(VerbJob{path, offset, verb, nullptr});
  if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&VerbThreadProc),
                            &job->pin))
    return false;
  ++g_running;
  kit::unique_handle thread(::CreateThread(nullptr, 0, VerbThreadProc, job.get(), 0, nullptr));
  if (!thread) {
    --g_running;
    ::FreeLibrary(job->pin);
    return false;
  }
  job.release();
  return true;
}

bool WaitForVerbThreads(DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  while (g_running > 0) {
    if (::GetTickCount() - start >= timeoutMs) return false;
    ::Sleep(10);
  }
  return true;
}

}  // namespace shell
