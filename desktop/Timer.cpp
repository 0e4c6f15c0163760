// desktop/Timer.cpp -- TTimer over timer 1 of a utility window
#include "Timer.h"

#include "Classes.h"
#include "SysUtils.h"

TTimer::TTimer(TComponent* owner)
    : TComponent(owner), FTick("SxTimerWindow", TUtilityWindowKind::MessageOnly, [this] { Timer(); }) {}

TTimer::TTimer(TComponent* owner, const char* className, TUtilityWindowKind kind, TUtilityWindow::THandler handler)
    : TComponent(owner), FTick(className, kind, [this] { Timer(); }, std::move(handler)) {}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool value) {
    // An unchanged value returns early, so the running count is not restarted; SetOnTimer has no
    // such check and always re-arms.
    if (value == FEnabled) return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned intervalMs) {
    if (intervalMs == FIntervalMs) return;
    FIntervalMs = intervalMs;
    UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& event) {
    FOnTimer = event;
    UpdateTimer();
}

void TTimer::Loaded() {
    // While loading, the setters' Rearm calls start nothing, so the timer is first armed here with
    // the loaded values.
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::Timer() {
    if (FOnTimer) FOnTimer(this);
}

// Rearm adds its own conditions: no timer on a zero interval, or while loading, designing or being
// destroyed.
void TTimer::UpdateTimer() { FTick.Rearm(*this, FEnabled && FOnTimer, FIntervalMs); }

void RegisterTimerClass() {
    TClassRegistration<TTimer>("TTimer", "TComponent")
        .Bool("Enabled", &TTimer::SetEnabled)
        .Custom("Interval", [](TTimer& t, const TPropValue& v, TLoadContext& ctx) {
            int ms = v.AsInteger();
            // Rejected rather than cast, where -1 would become an interval of 4294967295 ms.
            if (ms < 0) throw EDescriptionError(ctx.Where + ": the interval cannot be negative");
            t.SetInterval(static_cast<unsigned>(ms));
        })
        .Event<TNotifyEvent>("OnTimer", &TTimer::SetOnTimer);
}
