// desktop/Wow64RedirectionOff.cpp -- TWow64RedirectionOff
#include "desktop/Wow64RedirectionOff.h"

#include <windows.h>

#include "desktop/Handle.h"

namespace {

using TDisable = BOOL WINAPI(PVOID*);
using TRevert = BOOL WINAPI(PVOID);

// Looked up at run time: 32-bit Windows before XP SP2 and Server 2003 SP1 lacks both; where
// they exist but the program is not under WOW64 the disabling call fails and changes nothing.
// kernel32 is loaded in every process, so the look-up itself loads nothing.
template <class F>
F* Kernel32Function(const char* name) noexcept {
    return reinterpret_cast<F*>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

TDisable* const gDisable = Kernel32Function<TDisable>("Wow64DisableWow64FsRedirection");
TRevert* const gRevert = Kernel32Function<TRevert>("Wow64RevertWow64FsRedirection");

// The folder a 32-bit program's System32 leads to on 64-bit Windows; "" elsewhere (the call
// fails on 32-bit Windows, and Windows 2000 lacks it).
std::string SystemWow64Folder() {
    using TGetSystemWow64Directory = UINT WINAPI(LPSTR, UINT);
    static TGetSystemWow64Directory* const get = Kernel32Function<TGetSystemWow64Directory>("GetSystemWow64DirectoryA");
    char folder[MAX_PATH] = {};
    const UINT length = get ? get(folder, MAX_PATH) : 0;
    return length > 0 && length < MAX_PATH ? std::string(folder, length) : std::string();
}

// Which file a path reaches, by volume and file index; false when it reaches none.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& identityOut) {
    const THandle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file.IsValid() && GetFileInformationByHandle(file.Get(), &identityOut);
}

bool IsSameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

} // namespace

TWow64RedirectionOff::TWow64RedirectionOff() noexcept {
    if (gDisable && gRevert) FOff = gDisable(&FOldValue) != FALSE;
}

TWow64RedirectionOff::~TWow64RedirectionOff() {
    if (FOff) gRevert(FOldValue);
}

std::string UnredirectedPath(const std::string& path) {
    const std::string wow64 = SystemWow64Folder();
    if (wow64.empty()) return path;
    char system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || path.size() <= length + 1 || path[length] != '\\') return path;
    if (lstrcmpiA(path.substr(0, length).c_str(), system) != 0) return path;
    // Redirected or not is the system's word, not a list of ours: the file the path reaches now
    // is compared with the one it reaches with the redirection off (the same in the exempt
    // folders, and in a 64-bit program, which has no redirection).
    BY_HANDLE_FILE_INFORMATION seen{}, real{};
    if (!FileIdentity(path, seen)) return path;
    bool reachesReal = false;
    {
        const TWow64RedirectionOff nativePaths;
        reachesReal = FileIdentity(path, real);
    }
    if (reachesReal && IsSameFile(seen, real)) return path;
    return wow64 + path.substr(length);
}
