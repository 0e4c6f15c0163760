// shell/sxCustomTimer.h -- TsxCustomTimer: the timer on a hidden top-level window whose procedure
// descendants may extend; the base of the colour picker and the scroll bar's repeat timer
#pragma once
#include <windows.h>

#include "desktop/Timer.h"

// Enabled, Interval and OnTimer, and the rules they follow, are TTimer's; descendants decide
// which of them they publish in window descriptions, and under which names.
class TsxCustomTimer : public TTimer {
public:
    explicit TsxCustomTimer(TComponent* owner);   // throws EWin32Error when the hidden window cannot be made

protected:
    // The hidden window's procedure: all goes to DefaultHandler, where timer 1's WM_TIMER runs Timer.
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) { return DefaultHandler(msg, wParam, lParam); }
};

// Registers TsxCustomTimer for window descriptions.
void RegisterCustomTimerClass();
