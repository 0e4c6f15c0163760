// tests/desktop/KeyboardTest.cpp -- the form's keyboard: Tab and Shift+Tab through the tab stops
// that show, Ctrl+Tab for the page control holding the focus, Enter and Escape, a key meant for a
// hidden control, and the focus given back when the form is activated again
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "desktop/Button.h"
#include "desktop/CheckBox.h"
#include "desktop/Edit.h"
#include "desktop/Form.h"
#include "desktop/Label.h"
#include "desktop/PageControl.h"
#include "desktop/Panel.h"
#include "tests/support/HeldKeys.h"

namespace {

using sxtest::THeldKeys;

class TClicks : public TObject {
public:
    void Clicked(TObject* sender) { Log.push_back(static_cast<TControl*>(sender)->Caption()); }
    std::vector<std::string> Log;
};

// A shown form: a button, an edit, a page control (its first page with a check box, a button and
// a label; its second with a button), two radio buttons on a panel (the second chosen), a hidden
// and a disabled button, and a last button.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetBounds(20, 20, 460, 360);
        First = Place<TButton>(&Form, 8, 8, "first");
        Edit = Place<TEdit>(&Form, 100, 8, "abc");
        Pages = Place<TPageControl>(&Form, 8, 40, "");
        Pages->SetBounds(8, 40, 300, 160);
        One = Place<TTabSheet>(Pages, 0, 0, "One");
        Two = Place<TTabSheet>(Pages, 0, 0, "Two");
        Pages->SetActivePage(One);
        Box = Place<TCheckBox>(One, 8, 8, "box");
        OnPage = Place<TButton>(One, 8, 40, "on page");
        Place<TLabel>(One, 8, 80, "a label");
        OnHiddenPage = Place<TButton>(Two, 8, 8, "on hidden page");
        auto* group = Place<TPanel>(&Form, 320, 40, "");
        Left = Place<TRadioButton>(group, 4, 4, "left");
        Right = Place<TRadioButton>(group, 4, 30, "right");
        Right->SetChecked(true);
        Place<TButton>(&Form, 8, 210, "hidden")->Hide();
        Place<TButton>(&Form, 100, 210, "disabled")->SetEnabled(false);
        Last = Place<TButton>(&Form, 200, 210, "last");
        Form.Show();
        Clicks.Log.clear();
    }

    template <class T>
    T* Place(TControl* parent, int left, int top, const char* caption) {
        auto* control = new T(&Form);
        control->SetParent(parent);
        control->SetBounds(left, top, 80, 22);
        control->SetCaption(caption);
        control->OnClick = TNotifyEvent(&Clicks, &TClicks::Clicked);
        return control;
    }

    // A key as the application's message loop hands it to the form: to the window with the focus.
    bool Press(WPARAM key, bool ctrl = false, bool shift = false) {
        THeldKeys held(ctrl, shift);
        HWND focus = GetFocus();
        MSG msg{focus ? focus : Form.WindowHandle(), WM_KEYDOWN, key, 1, 0, {}};
        return Form.DialogMessage(msg);
    }

    TControl* Focused() const { return TControl::ControlAround(GetFocus()); }

    TForm Form{nullptr};
    TClicks Clicks;
    TButton *First = nullptr, *OnPage = nullptr, *OnHiddenPage = nullptr, *Last = nullptr;
    TEdit* Edit = nullptr;
    TPageControl* Pages = nullptr;
    TTabSheet *One = nullptr, *Two = nullptr;
    TCheckBox* Box = nullptr;
    TRadioButton *Left = nullptr, *Right = nullptr;
};

TEST_F(KeyboardTest, TabAndShiftTabWalkTheTabStopsThatShowTabStripsIncludedAndWrap) {
    const std::vector<TControl*> order{First, Edit, Pages, Box, OnPage, Right, Last};
    EXPECT_EQ(Focused(), First) << "a form shown for the first time focuses its first tab stop";
    for (size_t i = 1; i <= order.size(); ++i) {
        EXPECT_TRUE(Press(VK_TAB));
        EXPECT_EQ(Focused(), order[i % order.size()]) << "Tab number " << i;
    }
    for (size_t i = order.size(); i-- > 0;) {
        EXPECT_TRUE(Press(VK_TAB, false, true));
        EXPECT_EQ(Focused(), order[i]) << "Shift+Tab back to number " << i;
    }
}

TEST_F(KeyboardTest, TabIntoAnEditSelectsItsText) {
    First->SetFocus();
    Press(VK_TAB);
    ASSERT_EQ(Focused(), Edit);
    DWORD start = 0, end = 0;
    SendMessageA(Edit->WindowHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
}

TEST_F(KeyboardTest, CtrlTabChangesThePageOfThePageControlHoldingTheFocusAndNothingElse) {
    Box->SetFocus();
    EXPECT_TRUE(Press(VK_TAB, true));
    EXPECT_EQ(Pages->ActivePage(), Two);
    EXPECT_EQ(Focused(), OnHiddenPage) << "the new page's first tab stop";
    EXPECT_TRUE(Press(VK_TAB, true, true));
    EXPECT_EQ(Pages->ActivePage(), One);
    // Outside every page control, Ctrl+Tab neither changes a page nor moves the focus.
    Last->SetFocus();
    EXPECT_TRUE(Press(VK_TAB, true));
    EXPECT_EQ(Pages->ActivePage(), One);
    EXPECT_EQ(Focused(), Last);
}

TEST_F(KeyboardTest, EnterClicksTheFocusedButtonElseTheDefaultOneAndEscapeTheCancelButton) {
    Last->SetDefault(true);
    First->SetCancel(true);
    OnPage->SetFocus();
    EXPECT_TRUE(Press(VK_RETURN));
    Box->SetFocus();
    EXPECT_TRUE(Press(VK_RETURN));
    EXPECT_TRUE(Press(VK_ESCAPE));
    EXPECT_EQ(Clicks.Log, (std::vector<std::string>{"on page", "last", "first"}));
}

TEST_F(KeyboardTest, ArrowsOnARadioButtonChooseTheNextOneOfItsGroupWrappingAround) {
    Right->SetFocus();
    for (auto [key, chosen] : {std::pair{VK_DOWN, Left}, {VK_DOWN, Right}, {VK_UP, Left}, {VK_LEFT, Right}, {VK_RIGHT, Left}}) {
        EXPECT_TRUE(Press(key));
        EXPECT_EQ(Focused(), chosen);
        EXPECT_TRUE(chosen->Checked());
        EXPECT_FALSE((chosen == Left ? Right : Left)->Checked());
    }
    EXPECT_EQ(Clicks.Log, (std::vector<std::string>{"left", "right", "left", "right", "left"}));
}

// A hang would hold the whole test program: it ends then, with a word why.
DWORD WINAPI EndTheProgramUnlessSet(void* event) {
    if (WaitForSingleObject(event, 10000) == WAIT_TIMEOUT) {
        std::fprintf(stderr, "KeyboardTest: a key for a hidden control hung the form's key handling\n");
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    return 0;
}

// The dialog manager's search for a mnemonic starts at the window the key is for and never looks
// inside a hidden window: from a control on a hidden page it would search for ever. Such a key
// goes where the form puts the focus instead.
TEST_F(KeyboardTest, AKeyForAControlOnAHiddenPageGoesToAControlThatShows) {
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE watchdog = CreateThread(nullptr, 0, &EndTheProgramUnlessSet, done, 0, nullptr);
    OnHiddenPage->Handle();
    ::SetFocus(OnHiddenPage->WindowHandle());   // as the system leaves it when a page hides
    for (UINT message : {WM_KEYDOWN, WM_CHAR, WM_KEYUP}) {
        MSG msg{OnHiddenPage->WindowHandle(), message, message == WM_CHAR ? WPARAM('x') : WPARAM(VK_SPACE), 1, 0, {}};
        Form.DialogMessage(msg);
        EXPECT_TRUE(IsWindowVisible(msg.hwnd)) << "message " << message << " still for " << msg.hwnd;
    }
    EXPECT_EQ(Focused(), First);
    SetEvent(done);
    WaitForSingleObject(watchdog, INFINITE);
    CloseHandle(watchdog);
    CloseHandle(done);
}

TEST_F(KeyboardTest, ActivatedAgainTheFormGivesTheFocusBackToTheControlThatHadIt) {
    OnPage->SetFocus();
    TForm other(nullptr);
    other.SetBounds(300, 300, 200, 100);
    other.Show();
    SetActiveWindow(other.WindowHandle());
    ASSERT_EQ(GetActiveWindow(), other.WindowHandle());
    SetActiveWindow(Form.WindowHandle());
    EXPECT_EQ(Focused(), OnPage);
}

} // namespace
