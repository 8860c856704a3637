#pragma once
// Shell verbs run on a thread of their own, as the shell runs them from its own windows: a
// verb that opens a window of its own (a property sheet runs its modal loop until it is
// closed) never holds the IDE's thread, and disables no window of the IDE's.
#include <shlobj.h>
#include <windows.h>

#include <string>

namespace shell {

// The canonical verb ("properties") of the command at offset; empty when it has none.
std::string CanonicalVerb(IContextMenu* menu, UINT offset);
// Starts a thread that builds the file's shell menu afresh and invokes the command at
// offset, or the canonical verb when the fresh menu holds another command there. FALSE when
// no thread could be started.
bool InvokeOnOwnThread(const std::string& path, UINT offset, const std::string& verb);
// Waits until no verb thread runs (at most timeoutMs); FALSE when one still runs.
bool WaitForVerbThreads(DWORD timeoutMs);

}  // namespace shell
