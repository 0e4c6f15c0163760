// desktop/Wow64.cpp -- IsWow64
#include "desktop/Wow64.h"

namespace {

bool AskIsWow64() {
    // Looked up at run time: Windows before XP SP2 has no IsWow64Process, and a static import
    // would keep the program from starting there.
    using TIsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto isWow64Process =
        kernel ? reinterpret_cast<TIsWow64Process>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")))
               : nullptr;
    BOOL wow64 = FALSE;
    return isWow64Process && isWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

} // namespace

bool IsWow64() {
    static const bool wow64 = AskIsWow64();
    return wow64;
}
