// tests/desktop/TimerTest.cpp -- TTimer in window descriptions; what it shares with
// TsxCustomTimer (ticks, stops, loading, failures) is tested once for both in
// tests/shell/sxCustomTimerTest.cpp
#include <gtest/gtest.h>

#include "desktop/Application.h"
#include "desktop/Classes.h"
#include "desktop/DescriptionReader.h"
#include "desktop/Timer.h"
#include "tests/support/MessagePump.h"

namespace {

// Host component whose Tick handler counts the timer events that reach it.
class TTickHost : public TComponent {
public:
    TTickHost() : TComponent(nullptr) {}
    void Tick(TObject*) { ++Ticks; }
    int Ticks = 0;
};

// RegisterDesktopClasses runs before TTickHost is registered; the static registers TTickHost once,
// with "Tick" as a handler a description's OnTimer can name.
const TClassInfo& HostClass() {
    RegisterDesktopClasses();
    static TClassInfo& info =
        TClassRegistration<TTickHost>("TTickHost", "TComponent").Handler("Tick", &TTickHost::Tick).Info();
    return info;
}

// Timer1 sets OnTimer before Interval, and Timer2 sets Enabled = False before both, yet Timer1
// runs at 15 ms and Timer2 stays stopped.
TEST(TimerTest, DescribedTimerStartsInLoadedNotWhileItsPropertiesAreRead) {
    TTickHost host;
    LoadDescription(&host, HostClass(),
                    "object Host: TTickHost\n"
                    "  object Timer1: TTimer\n    OnTimer = Tick\n    Interval = 15\n  end\n"
                    "  object Timer2: TTimer\n    Enabled = False\n    Interval = 15\n    OnTimer = Tick\n  end\n"
                    "end\n");
    auto* t1 = dynamic_cast<TTimer*>(host.FindComponent("Timer1"));
    auto* t2 = dynamic_cast<TTimer*>(host.FindComponent("Timer2"));
    ASSERT_TRUE(t1 && t2);
    EXPECT_EQ(t1->Interval(), 15u);
    EXPECT_TRUE(t1->IsRunning());
    EXPECT_FALSE(t2->Enabled());
    EXPECT_FALSE(t2->IsRunning());
    // Two ticks, pumped through the message loop, show Timer1's OnTimer was bound to the host's
    // Tick.
    EXPECT_TRUE(sxtest::PumpUntil([&] { return host.Ticks >= 2; }));
}

TEST(TimerTest, DescriptionErrorsNameTheTimer) {
    TTickHost host;
    try {
        LoadDescription(&host, HostClass(), "object Host: TTickHost\n  object T: TTimer\n    Interval = -5\n  end\nend\n");
        FAIL() << "negative interval accepted";
    } catch (const EDescriptionError& e) {
        // The message must contain the component and property as "T.Interval" for the -5 value.
        EXPECT_NE(std::string(e.what()).find("T.Interval"), std::string::npos) << e.what();
    }
}

} // namespace
