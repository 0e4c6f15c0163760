// process/RunningPrograms.cpp -- ListRunningPrograms: a Toolhelp snapshot, each path asked of its process
//
// A 32-bit program under WOW64 cannot read a 64-bit process's module list: GetModuleFileNameExA
// fails for every one of them (error 299 on Windows, 998 under Wine). QueryFullProcessImageNameA
// (Vista on) reads the path of any process and needs only the limited query right, which the
// system grants more widely; before Vista there is no WOW64 to speak of and PSAPI serves.
// Both are looked up at run time: Windows 2000 and XP lack the first, and PSAPI's DLL is loaded
// only where it is needed.
#include "process/RunningPrograms.h"

#include <tlhelp32.h>

#include "desktop/Handle.h"
#include "desktop/LateBinding.h"

namespace {

// Not declared for the XP API level the build targets.
constexpr DWORD ProcessQueryLimitedInformation = 0x1000;
using TQueryFullProcessImageName = BOOL WINAPI(HANDLE, DWORD, LPSTR, PDWORD);
using TGetModuleFileNameEx = DWORD WINAPI(HANDLE, HMODULE, LPSTR, DWORD);

// Paths longer than MAX_PATH exist; the ANSI file calls cannot reach them, but the list shows them.
constexpr DWORD LongestPath = 32768;

std::string PathByImageName(TQueryFullProcessImageName* query, DWORD processId) {
    THandle process(OpenProcess(ProcessQueryLimitedInformation, FALSE, processId));
    if (!process.IsValid()) return {};
    std::string path(MAX_PATH + 1, '\0');
    for (;;) {
        DWORD size = static_cast<DWORD>(path.size());
        if (query(process.Get(), 0, path.data(), &size)) return path.substr(0, size);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() >= LongestPath) return {};
        path.resize(LongestPath);
    }
}

std::string PathByModuleList(DWORD processId) {
    static TGetModuleFileNameEx* const moduleFileName =
        BindLate<TGetModuleFileNameEx>("psapi.dll", "GetModuleFileNameExA");
    if (!moduleFileName) return {};
    THandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process.IsValid()) return {};
    char path[MAX_PATH + 1] = {};
    const DWORD length = moduleFileName(process.Get(), nullptr, path, sizeof(path));
    // A full buffer is a path cut short: no path rather than a wrong one.
    return length > 0 && length < sizeof(path) - 1 ? std::string(path, length) : std::string();
}

} // namespace

std::string RunningProgramPath(DWORD processId) {
    static TQueryFullProcessImageName* const query =
        BindLate<TQueryFullProcessImageName>("kernel32.dll", "QueryFullProcessImageNameA");
    return query ? PathByImageName(query, processId) : PathByModuleList(processId);
}

bool ListRunningPrograms(std::vector<TRunningProgram>& programsOut) {
    programsOut.clear();
    THandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid()) return false;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot.Get(), &entry); more; more = Process32Next(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID == 0) continue;
        programsOut.push_back({entry.th32ProcessID, entry.szExeFile, RunningProgramPath(entry.th32ProcessID)});
    }
    return true;
}
