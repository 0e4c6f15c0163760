// updater/MainProgram.cpp -- starting the main program and telling whether it started
#include "updater/MainProgram.h"

#include <windows.h>
#include <shellapi.h>

#include "desktop/Handle.h"

namespace {

// Only a program that has not reached its message loop by then is taken as started anyway: a
// loader failure ends the process long before.
constexpr DWORD StartBoundMs = 30000;

} // namespace

bool StartMainProgram(const std::string& folder) {
    const std::string file = folder + MainProgramName;
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&info)) return false;
    if (!info.hProcess) return true;   // handed to a running instance by the shell: nothing to watch
    THandle process(info.hProcess);
    // Returns at the program's first idle moment, or as soon as the process has ended.
    WaitForInputIdle(process.Get(), StartBoundMs);
    DWORD code = STILL_ACTIVE;
    if (!GetExitCodeProcess(process.Get(), &code)) return true;
    return code == STILL_ACTIVE || code == 0;
}
