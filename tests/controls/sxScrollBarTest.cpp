// tests/controls/sxScrollBarTest.cpp -- button geometry, Min/Max/Position rules, and stepping
// driven by mouse messages with the real cursor placed where the repeat timer looks for it
#include <gtest/gtest.h>

#include <cstring>

#include "ControlTestHost.h"
#include "controls/sxScrollBar.h"
#include "tests/support/MessagePump.h"

namespace {

// The bar's colour, set in SetUp, so a hidden button shows in a snapshot as a rectangle made
// wholly of this colour, which is what ButtonThatCannotStepIsHiddenOrDoesNothing counts.
constexpr COLORREF Background = RGB(0, 128, 0);

// Enumeration callback that adds one to the int behind counter for each window whose class name is
// "SxCustomTimerWindow"; returning TRUE lets the enumeration go on over every window of the
// thread.
BOOL CALLBACK CountTimerWindow(HWND hwnd, LPARAM counter) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof(name));
    if (std::strcmp(name, "SxCustomTimerWindow") == 0) ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// Counts the timer windows of the calling thread; FreeingAHeldBarStopsAndFreesItsTimer compares
// the count before and after deleting the bar, so a timer the bar left behind would keep the count
// unchanged.
int TimerWindowsOfThisThread() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountTimerWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// A bar that counts its repeat timer's ticks, whether they step or not.
class TTickCountingBar : public TsxScrollBar {
public:
    using TsxScrollBar::TsxScrollBar;
    // Goes up on every RepeatTick call, before the base class decides whether to step, so a test
    // can wait for ticks that move nothing.
    int Ticks = 0;

protected:
    // Counts the tick and then hands it to the base, so the bar still steps exactly as an
    // unchanged TsxScrollBar would.
    void RepeatTick(TObject* sender) override {
        ++Ticks;
        TsxScrollBar::RepeatTick(sender);
    }
};

// Each test gets a new 17 by 100 bar at (10, 10) at position 50, so both buttons can step.
// OnChange is hooked after SetPosition(50), so Changes counts only the events a test causes
// itself.
class sxScrollBarTest : public ::testing::Test {
protected:
    TControlHost Host;
    TTickCountingBar* Bar = nullptr;
    TEventCounter Changes;

    void SetUp() override {
        Bar = Host.Add<TTickCountingBar>(10, 10, 17, 100);
        Bar->SetColor(Background);
        Bar->SetPosition(50);
        Bar->SetOnChange(Changes.Event());
    }
    void TearDown() override {
        // A test that fails between Press and Release leaves the mouse captured by the bar;
        // releasing it here keeps the next test from starting with capture still held.
        if (GetCapture()) ReleaseCapture();
    }
    HWND Window() const { return Bar->WindowHandle(); }
    // Midpoint of a button in client coordinates, rounded down by integer division; a button of
    // {0, 0, 17, 17} gives (8, 8).
    POINT Centre(TsxScrollButton button) const {
        RECT r = Bar->ButtonRect(button);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Centre of the whole bar; at a height of 100, and with the arrow length of at least 15 that
    // the geometry test asserts, this point lies between the two buttons.
    POINT Middle() const { return POINT{Bar->Width() / 2, Bar->Height() / 2}; }
    // Moves the real screen cursor to a client point. The repeat timer looks at the actual cursor,
    // not at the coordinates of the sent messages, so tests that pump ticks call this before Press
    // or Move.
    void CursorTo(POINT client) const {
        ClientToScreen(Window(), &client);
        SetCursorPos(client.x, client.y);
    }
    // These helpers use SendMessageA, which returns only after the bar has handled the message, so
    // its state can be checked right after each call without pumping.
    void Press(POINT p) const { SendMessageA(Window(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(p.x, p.y)); }
    void Move(POINT p) const { SendMessageA(Window(), WM_MOUSEMOVE, MK_LBUTTON, PointParam(p.x, p.y)); }
    void Release(POINT p) const { SendMessageA(Window(), WM_LBUTTONUP, 0, PointParam(p.x, p.y)); }
    // The bar's look where one button is.
    TSnapshot ButtonLook(TsxScrollButton button) const {
        // Copies the button's pixels out of a snapshot of the whole window into a snapshot the
        // size of the button, shifted by the rectangle's top-left corner, so two looks can be
        // compared with ==.
        RECT r = Bar->ButtonRect(button);
        TSnapshot whole(Window());
        return TSnapshot(r.right - r.left, r.bottom - r.top, [&](HDC dc) {
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) SetPixel(dc, x - r.left, y - r.top, whole.Pixel(x, y));
        });
    }
};

TEST_F(sxScrollBarTest, ButtonsTakeTheArrowLengthOrShareWhatThereIs) {
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    ASSERT_EQ(Bar->Width(), width);
    // The height-30 case expects two 15-pixel buttons, which is a shared length only when the
    // arrow is at least 15 pixels.
    ASSERT_GE(arrow, 15);
    struct Case { int Height, Margin; RECT First, Second; };
    const Case cases[] = {
        {100, 0, {0, 0, width, arrow}, {0, 100 - arrow, width, 100}},
        {30, 0, {0, 0, width, 15}, {0, 15, width, 30}},
        {100, 5, {0, 5, width, arrow + 5}, {0, 95 - arrow, width, 95}},
        {41, 5, {0, 5, width, 20}, {0, 21, width, 36}},
        {1, 1, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.Height << ", margin " << c.Margin);
        Bar->SetHeight(c.Height);
        Bar->SetMargin(c.Margin);
        RECT first = Bar->ButtonRect(TsxScrollButton::First), second = Bar->ButtonRect(TsxScrollButton::Second);
        EXPECT_TRUE(EqualRect(&first, &c.First));
        EXPECT_TRUE(EqualRect(&second, &c.Second));
    }
}

// Turning the bar horizontal moves its old height of 100 into its width, and takes the system's
// horizontal bar height as its new height.
TEST_F(sxScrollBarTest, ChangingKindTurnsTheControlByAQuarter) {
    Bar->SetKind(TScrollBarKind::sbHorizontal);
    EXPECT_EQ(Bar->Width(), 100);
    EXPECT_EQ(Bar->Height(), GetSystemMetrics(SM_CYHSCROLL));
    RECT first = Bar->ButtonRect(TsxScrollButton::First);
    RECT expected{0, 0, GetSystemMetrics(SM_CXHSCROLL), Bar->Height()};
    EXPECT_TRUE(EqualRect(&first, &expected));
}

// SetMax(5) below Min 10 pulls Min to 5 and clamps Position from 50 to 5, which is one change
// event. SetMin(20) above Max is refused, and positions of -7 and 99 both clamp to the 5 already
// held, so no further event comes.
TEST_F(sxScrollBarTest, MaxBelowMinPullsMinAndPositionDownAndMinNeverPassesMax) {
    Bar->SetMin(10);
    Bar->SetMax(5);
    EXPECT_EQ(Bar->Max(), 5);
    EXPECT_EQ(Bar->Min(), 5);
    EXPECT_EQ(Bar->Position(), 5);
    EXPECT_EQ(Changes.Count, 1);
    Bar->SetMin(20);
    EXPECT_EQ(Bar->Min(), 5);
    Bar->SetPosition(-7);
    Bar->SetPosition(99);
    EXPECT_EQ(Bar->Position(), 5);
    EXPECT_EQ(Changes.Count, 1);
}

// Pressing starts the repeat and captures the mouse but does not step; the step comes on release.
// First goes 50 to 49, and Second then goes from that 49 back to 50, so the second press expects
// 49.
TEST_F(sxScrollBarTest, ShortClickStepsOnceOnRelease) {
    for (auto [button, expected] : {std::pair{TsxScrollButton::First, 49}, std::pair{TsxScrollButton::Second, 50}}) {
        Press(Centre(button));
        EXPECT_EQ(Bar->Position(), button == TsxScrollButton::First ? 50 : 49);
        EXPECT_TRUE(Bar->Repeating());
        EXPECT_EQ(GetCapture(), Window());
        Release(Centre(button));
        EXPECT_EQ(Bar->Position(), expected);
        EXPECT_FALSE(Bar->Repeating());
        EXPECT_EQ(GetCapture(), nullptr);
    }
    Press(Middle());                        // between the buttons: nothing
    EXPECT_FALSE(Bar->Repeating());
    Release(Middle());
    EXPECT_EQ(Bar->Position(), 50);
}

// The test takes 100 as a position the Second button cannot step past. Hidden, its whole rectangle
// is background colour; drawn, none of it is. Pressing it starts no repeat, and releasing it
// leaves the position at 100.
TEST_F(sxScrollBarTest, ButtonThatCannotStepIsHiddenOrDoesNothing) {
    RECT second = Bar->ButtonRect(TsxScrollButton::Second);
    const int area = (second.right - second.left) * (second.bottom - second.top);
    Bar->SetPosition(100);
    EXPECT_EQ(TSnapshot(Window()).Count(Background, second), area);
    Bar->SetHideButtons(false);
    EXPECT_EQ(TSnapshot(Window()).Count(Background, second), 0);
    Press(Centre(TsxScrollButton::Second));
    EXPECT_FALSE(Bar->Repeating());
    Release(Centre(TsxScrollButton::Second));
    EXPECT_EQ(Bar->Position(), 100);
}

// With the cursor on the button, each 20 ms tick steps once, and the release adds one more step.
// Each step raises one event, so a hold that reached 53 ends at 54 with 4 changes.
TEST_F(sxScrollBarTest, HoldingStepsOnEveryTickAndOnceMoreOnRelease) {
    Bar->SetTimerInterval(20);
    CursorTo(Centre(TsxScrollButton::Second));
    Press(Centre(TsxScrollButton::Second));
    ASSERT_TRUE(sxtest::PumpUntil([&] { return Bar->Position() >= 53; }));
    int held = Bar->Position();
    Release(Centre(TsxScrollButton::Second));
    EXPECT_EQ(Bar->Position(), held + 1);
    EXPECT_EQ(Changes.Count, held + 1 - 50);
}

// While the mouse is held and dragged off the button, the button looks released and ticks keep
// arriving but step nothing. Moving back over it shows it pressed again and stepping again, and
// the release restores the released look.
TEST_F(sxScrollBarTest, DraggingOutOfTheHeldButtonStopsSteppingAndShowsItReleased) {
    const TsxScrollButton first = TsxScrollButton::First;
    Bar->SetTimerInterval(10);
    TSnapshot released = ButtonLook(first);
    CursorTo(Centre(first));
    Press(Centre(first));
    EXPECT_FALSE(ButtonLook(first) == released);
    ASSERT_TRUE(sxtest::PumpUntil([&] { return Bar->Position() < 50; }));

    CursorTo(Middle());
    Move(Middle());
    EXPECT_TRUE(ButtonLook(first) == released);
    const int outside = Bar->Position(), ticks = Bar->Ticks;
    ASSERT_TRUE(sxtest::PumpUntil([&] { return Bar->Ticks >= ticks + 3; }));   // ticks come, and step nothing
    EXPECT_EQ(Bar->Position(), outside);

    CursorTo(Centre(first));
    Move(Centre(first));
    EXPECT_FALSE(ButtonLook(first) == released);
    EXPECT_TRUE(sxtest::PumpUntil([&] { return Bar->Position() < outside; }));
    Release(Centre(first));
    EXPECT_TRUE(ButtonLook(first) == released);
}

// Taking capture to the form tells the bar it has lost the mouse, which ends the hold; since the
// step is only made on a release over the button, the position stays at 50.
TEST_F(sxScrollBarTest, LosingTheMouseToAnotherWindowEndsTheHold) {
    Press(Centre(TsxScrollButton::First));
    ASSERT_TRUE(Bar->Repeating());
    SetCapture(Host.Form().WindowHandle());
    EXPECT_FALSE(Bar->Repeating());
    ReleaseCapture();
    EXPECT_EQ(Bar->Position(), 50);
}

// The count is taken before the press, so timers - 1 means deleting the bar also removed its timer
// window and released capture. Pumping until a timer of the same interval ticks three times gives
// any leftover tick of the freed bar the time to arrive.
TEST_F(sxScrollBarTest, FreeingAHeldBarStopsAndFreesItsTimer) {
    int timers = TimerWindowsOfThisThread();
    CursorTo(Centre(TsxScrollButton::First));
    Bar->SetTimerInterval(10);
    Press(Centre(TsxScrollButton::First));
    delete Bar;
    Bar = nullptr;
    EXPECT_EQ(TimerWindowsOfThisThread(), timers - 1);
    EXPECT_EQ(GetCapture(), nullptr);
    // No tick reaches the freed bar while a twin of the same interval ticks three times.
    TsxCustomTimer twin(nullptr);
    TEventCounter twinTicks;
    twin.SetInterval(10);
    twin.SetOnTimer(twinTicks.Event());
    twin.SetEnabled(true);
    EXPECT_TRUE(sxtest::PumpUntil([&] { return twinTicks.Count >= 3; }));
}

} // namespace
