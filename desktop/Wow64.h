// desktop/Wow64.h -- the one question whether this 32-bit process runs on 64-bit Windows (WOW64)
#pragma once
#include <windows.h>

// True when the process runs under WOW64: HKLM\Software and System32 are then redirected for it.
// Asked once and kept; false on 32-bit Windows, whose older versions lack IsWow64Process.
bool IsWow64();
