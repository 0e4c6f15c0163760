// desktop/Wow64RedirectionOff.cpp -- TWow64RedirectionOff
#include "desktop/Wow64RedirectionOff.h"

#include <windows.h>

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

} // namespace

TWow64RedirectionOff::TWow64RedirectionOff() noexcept {
    if (gDisable && gRevert) FOff = gDisable(&FOldValue) != FALSE;
}

TWow64RedirectionOff::~TWow64RedirectionOff() {
    if (FOff) gRevert(FOldValue);
}
