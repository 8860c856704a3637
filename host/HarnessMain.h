#pragma once
// idehost's command line:
//   idehost.exe [--script FILE] [--log FILE] [--ide-folder DIR] [--no-packages] [--no-addins] [files...]
//   idehost.exe --help
// Records its folder (HKCU "Software\idehost", "Folder"), starts the host, opens the files,
// runs the script, and then keeps running (the message loop) unless the script ended with
// quit. The exit code is non-zero when an error was logged; --help prints the options and
// the harness commands.
namespace host {

int RunIdeHost(int argc, char** argv);

}  // namespace host
