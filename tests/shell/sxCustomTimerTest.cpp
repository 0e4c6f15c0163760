// tests/shell/sxCustomTimerTest.cpp -- the behaviour TTimer and TsxCustomTimer share, tested once
// for both: when timer 1 runs, its ticks, a failing tick, a failing SetTimer; then what
// TsxCustomTimer adds, its hidden top-level window
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/Application.h"
#include "desktop/SysUtils.h"
#include "desktop/Timer.h"
#include "shell/sxCustomTimer.h"
#include "tests/support/MessagePump.h"

namespace {

using sxtest::PumpUntil;

class TTimerHost : public TComponent {
public:
    TTimerHost() : TComponent(nullptr) {}
    void Tick(TObject* sender) {
        ++Ticks;
        Sender = sender;
    }
    void Fail(TObject*) {
        ++Ticks;
        throw Exception("tick failed");
    }
    void FreeSender(TObject* sender) {
        ++Ticks;
        delete static_cast<TComponent*>(sender);
    }
    void Error(TObject*, const std::exception& e) { Errors.push_back(e.what()); }
    TNotifyEvent TickEvent() { return TNotifyEvent(this, &TTimerHost::Tick); }
    int Ticks = 0;
    TObject* Sender = nullptr;
    std::vector<std::string> Errors;
};

// Puts a handler of its own in the application's OnException for its life.
class TExceptionSink {
public:
    explicit TExceptionSink(TTimerHost& host) : FSaved(Application->OnException) {
        Application->OnException = TExceptionEvent(&host, &TTimerHost::Error);
    }
    ~TExceptionSink() { Application->OnException = FSaved; }

private:
    TExceptionEvent FSaved;
};

template <class T>
class TimerBehaviourTest : public ::testing::Test {
protected:
    // The marker for "no tick came": a twin of the same kind and interval, started now, ticks
    // ticks times. A stopped timer would have ticked as often meanwhile, however fast the machine.
    void LetATwinTick(unsigned intervalMs, int ticks = 3) {
        TTimerHost twinHost;
        T twin(&twinHost);
        twin.SetInterval(intervalMs);
        twin.SetOnTimer(twinHost.TickEvent());
        ASSERT_TRUE(PumpUntil([&] { return twinHost.Ticks >= ticks; }));
    }
};

using TTimerKinds = ::testing::Types<TTimer, TsxCustomTimer>;
TYPED_TEST_SUITE(TimerBehaviourTest, TTimerKinds);

TYPED_TEST(TimerBehaviourTest, RunsOnlyWithAPositiveIntervalEnabledAndAHandler) {
    struct TCase {
        unsigned IntervalMs;
        bool Enabled;
        bool Handler;
        bool Running;
    };
    const TCase cases[] = {
        {1000, true, true, true},
        {0, true, true, false},
        {1000, false, true, false},
        {1000, true, false, false},
    };
    for (const TCase& c : cases) {
        TTimerHost host;
        TypeParam timer(&host);
        EXPECT_TRUE(timer.Enabled());
        EXPECT_EQ(timer.Interval(), 1000u);
        EXPECT_FALSE(timer.IsRunning());   // no handler yet
        timer.SetInterval(c.IntervalMs);
        timer.SetEnabled(c.Enabled);
        if (c.Handler) timer.SetOnTimer(host.TickEvent());
        EXPECT_EQ(timer.IsRunning(), c.Running) << c.IntervalMs << " " << c.Enabled << " " << c.Handler;
    }
}

TYPED_TEST(TimerBehaviourTest, TicksThroughTheApplicationsLoopUntilDisabledAndAgainWhenEnabled) {
    TTimerHost host;
    TypeParam timer(&host);
    timer.SetInterval(20);
    timer.SetOnTimer(host.TickEvent());
    // Through the application's own loop, as the program runs.
    const DWORD start = GetTickCount();
    while (host.Ticks < 3 && GetTickCount() - start < sxtest::WatchdogMs) Application->HandleMessage();
    ASSERT_GE(host.Ticks, 3);
    EXPECT_EQ(host.Sender, &timer);

    timer.SetEnabled(false);
    EXPECT_FALSE(timer.IsRunning());
    const int ticks = host.Ticks;
    this->LetATwinTick(20);
    EXPECT_EQ(host.Ticks, ticks);

    timer.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return host.Ticks > ticks; }));
    // Unbinding the handler stops it, too.
    timer.SetOnTimer(nullptr);
    EXPECT_FALSE(timer.IsRunning());
}

TYPED_TEST(TimerBehaviourTest, NothingRunsWhileDesigning) {
    TTimerHost designer;
    designer.SetDesigning(true);
    TypeParam timer(&designer);
    timer.SetInterval(10);
    timer.SetOnTimer(designer.TickEvent());
    EXPECT_FALSE(timer.IsRunning());
    this->LetATwinTick(10);
    EXPECT_EQ(designer.Ticks, 0);
}

TYPED_TEST(TimerBehaviourTest, NothingRunsWhileLoadingAndLoadedStartsIt) {
    TTimerHost host;
    TypeParam timer(&host);
    timer.BeginLoading();
    timer.SetInterval(10);
    timer.SetOnTimer(host.TickEvent());
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    EXPECT_FALSE(timer.IsRunning());
    timer.Loaded();
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_TRUE(PumpUntil([&] { return host.Ticks >= 1; }));
}

// A raising handler reaches the application's handler once per tick, and the timer keeps running.
TYPED_TEST(TimerBehaviourTest, AFailingTickGoesToTheApplicationAndTheTimerGoesOn) {
    TTimerHost host;
    {
        TExceptionSink sink(host);
        TypeParam timer(&host);
        timer.SetInterval(10);
        timer.SetOnTimer(TNotifyEvent(&host, &TTimerHost::Fail));
        EXPECT_TRUE(PumpUntil([&] { return host.Ticks >= 2; }));
        EXPECT_TRUE(timer.IsRunning());
    }
    ASSERT_GE(host.Errors.size(), 2u);
    EXPECT_EQ(host.Errors[0], "tick failed");
    EXPECT_EQ(host.Errors.size(), static_cast<size_t>(host.Ticks));
}

TYPED_TEST(TimerBehaviourTest, AHandlerMayFreeItsOwnTimer) {
    TTimerHost host;
    auto* timer = new TypeParam(&host);
    timer->SetInterval(10);
    timer->SetOnTimer(TNotifyEvent(&host, &TTimerHost::FreeSender));
    ASSERT_TRUE(PumpUntil([&] { return host.Ticks == 1; }));
    EXPECT_EQ(host.ComponentCount(), 0);
    this->LetATwinTick(10);
    EXPECT_EQ(host.Ticks, 1);
}

// The system refuses the timer (here: its window is gone): the setter says which timer and why.
TYPED_TEST(TimerBehaviourTest, ARefusedTimerRaisesEWin32ErrorNamingTheComponent) {
    TTimerHost host;
    TypeParam timer(&host);
    timer.SetName("ticker");
    timer.SetOnTimer(host.TickEvent());
    timer.SetEnabled(false);
    HWND window = timer.WindowHandle();
    ASSERT_TRUE(DestroyWindow(window));
    // The code the system gives for it (Wine's differs from Windows').
    SetLastError(0);
    ASSERT_EQ(SetTimer(window, 1, 10, nullptr), 0u);
    const DWORD refused = GetLastError();
    ASSERT_NE(refused, 0u);
    try {
        timer.SetEnabled(true);
        FAIL() << "no exception";
    } catch (const EWin32Error& e) {
        EXPECT_EQ(e.Code(), refused);
        EXPECT_EQ(std::string(e.what()).rfind("ticker: SetTimer failed", 0), 0u) << e.what();
    }
    EXPECT_FALSE(timer.IsRunning());
}

TYPED_TEST(TimerBehaviourTest, DestructionDestroysTheWindow) {
    HWND window;
    {
        TypeParam timer(nullptr);
        window = timer.WindowHandle();
        ASSERT_TRUE(IsWindow(window));
    }
    EXPECT_FALSE(IsWindow(window));
}

// ---- what TsxCustomTimer adds

TEST(sxCustomTimerTest, ItsWindowIsAHiddenTopLevelWindow) {
    TsxCustomTimer timer(nullptr);
    ASSERT_NE(timer.WindowHandle(), nullptr);
    EXPECT_FALSE(IsWindowVisible(timer.WindowHandle()));
    // Not message-only: the shell's broadcasts must reach it.
    EXPECT_EQ(GetAncestor(timer.WindowHandle(), GA_PARENT), GetDesktopWindow());
}

// A descendant's WndProc sees the window's messages, and the ticks still come through it.
TEST(sxCustomTimerTest, ADescendantsWndProcSeesTheMessagesAndPassesTheTicksOn) {
    class TListeningTimer : public TsxCustomTimer {
    public:
        using TsxCustomTimer::TsxCustomTimer;
        int Seen = 0;

    protected:
        LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
            if (msg == WM_APP) return ++Seen;
            return TsxCustomTimer::WndProc(msg, wParam, lParam);
        }
    };
    TTimerHost host;
    TListeningTimer timer(&host);
    EXPECT_EQ(SendMessageA(timer.WindowHandle(), WM_APP, 0, 0), 1);
    timer.SetInterval(10);
    timer.SetOnTimer(host.TickEvent());
    EXPECT_TRUE(PumpUntil([&] { return host.Ticks >= 1; }));
}

} // namespace
