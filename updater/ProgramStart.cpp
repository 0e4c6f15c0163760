// updater/ProgramStart.cpp -- StartProgram
#include "updater/ProgramStart.h"

#include "desktop/Handle.h"
#include "desktop/SysUtils.h"

namespace {

// Only a program that has not reached its message loop by then is taken as started anyway: a
// loader failure ends the process long before.
constexpr DWORD StartBoundMs = 30000;

} // namespace

bool StartProgram(const std::string& file, const std::string& arguments, const std::string& folder,
                  const std::function<void(DWORD)>& started) {
    std::string commandLine = QuotedCommandLine(file, arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(file.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    THandle watched(process.hProcess);
    if (started) started(process.dwProcessId);
    // Returns at the program's first idle moment, or as soon as the process has ended.
    WaitForInputIdle(watched.Get(), StartBoundMs);
    DWORD code = STILL_ACTIVE;
    if (!GetExitCodeProcess(watched.Get(), &code)) return true;
    return code == STILL_ACTIVE || code == 0;
}
