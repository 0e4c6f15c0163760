// desktop/Timer.h -- TTimer: OnTimer every Interval ms, through a hidden window of its own
#pragma once
#include <windows.h>

#include "Component.h"
#include "Events.h"
#include "TickWindow.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);           // message-only; throws EWin32Error when the window cannot be made
    ~TTimer() override;

    // The timer runs while Enabled with a positive Interval and an OnTimer, never while loading
    // or designing. Each setter re-arms it, counting from now, and throws EWin32Error
    // ("<Name>: SetTimer", the code) when the system has no timer left.
    bool Enabled() const noexcept { return FEnabled; }
    void SetEnabled(bool value);
    unsigned Interval() const noexcept { return FIntervalMs; }
    void SetInterval(unsigned intervalMs);        // 0 stops the timer
    const TNotifyEvent& OnTimer() const noexcept { return FOnTimer; }
    void SetOnTimer(const TNotifyEvent& event);   // Sender = the timer

    bool IsRunning() const noexcept { return FTick.IsRunning(); }
    HWND WindowHandle() const noexcept { return FTick.Handle(); }   // owned
    void Loaded() override;                       // starts the timer set up by the description

protected:
    // For a descendant whose hidden window serves messages of its own: every message goes to
    // handler, which hands what it does not take (the ticks among them) to DefaultHandler.
    TTimer(TComponent* owner, const char* className, TUtilityWindowKind kind, TUtilityWindow::THandler handler);
    virtual void Timer();                         // one tick: fires OnTimer
    LRESULT DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam) { return FTick.DefaultHandler(msg, wParam, lParam); }

private:
    void UpdateTimer();

    bool FEnabled = true;
    unsigned FIntervalMs = 1000;
    TNotifyEvent FOnTimer;
    TTickWindow FTick;
};

void RegisterTimerClass();
