// updater/MainProgram.cpp -- starting the main program and telling whether it started
#include "updater/MainProgram.h"

#include <windows.h>

#include "desktop/Handle.h"
#include "desktop/SysUtils.h"

namespace {

// Only a program that has not reached its message loop by then is taken as started anyway: a
// loader failure ends the process long before.
constexpr DWORD StartBoundMs = 30000;

} // namespace

bool StartMainProgram(const std::string& folder) {
    const std::string file = folder + MainProgramName;
    // The file named outright and quoted on its command line: nothing is searched for, and a
    // "C:\Program.exe" cannot stand in for "C:\Program Files\...".
    std::string commandLine = QuotedCommandLine(file, "");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started = {};
    // Its current folder is the installation: the updater's own folder goes once it has ended.
    if (!CreateProcessA(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &started))
        return false;
    CloseHandle(started.hThread);
    THandle process(started.hProcess);
    // Returns at the program's first idle moment, or as soon as the process has ended.
    WaitForInputIdle(process.Get(), StartBoundMs);
    DWORD code = STILL_ACTIVE;
    if (!GetExitCodeProcess(process.Get(), &code)) return true;
    return code == STILL_ACTIVE || code == 0;
}
