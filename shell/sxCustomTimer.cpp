// shell/sxCustomTimer.cpp -- TsxCustomTimer
#include "shell/sxCustomTimer.h"

#include "desktop/Classes.h"

// Top-level rather than message-only: broadcasts such as "TaskbarCreated" reach top-level windows only.
TsxCustomTimer::TsxCustomTimer(TComponent* owner)
    : TTimer(owner, "SxCustomTimerWindow", TUtilityWindowKind::TopLevel,
             [this](UINT msg, WPARAM wParam, LPARAM lParam) { return WndProc(msg, wParam, lParam); }) {}

void RegisterCustomTimerClass() {
    TClassRegistration<TsxCustomTimer>("TsxCustomTimer", "TComponent").Ignore("About");
}
