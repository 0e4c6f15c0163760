// tests/controls/UiPageControlTest.cpp -- Ctrl+Tab cycling through key messages as the message
// loop hands them to the form, clicks on disabled tabs, hidden tabs and the client border
#include <gtest/gtest.h>

#include "ControlTestHost.h"

#include <commctrl.h>
#include "controls/UiPageControl.h"
#include "tests/support/HeldKeys.h"

namespace {

using sxtest::THeldKeys;

class UiPageControlTest : public ::testing::Test {
protected:
    TControlHost Host;
    TUiPageControl* P = nullptr;
    TTabSheet *A = nullptr, *B = nullptr, *C = nullptr;
    int Changes = 0;
    void Changed(TObject*) { ++Changes; }
    void SetUp() override {
        P = Host.Add<TUiPageControl>(0, 0, 300, 200);
        A = Page("A");
        B = Page("B");
        C = Page("C");
        P->SetActivePage(A);
        P->OnChange = TNotifyEvent(this, &UiPageControlTest::Changed);
    }
    TTabSheet* Page(const char* caption) {
        auto* page = new TTabSheet(&Host.Form());
        page->SetCaption(caption);
        page->SetParent(P);
        return page;
    }
    // Ctrl+Tab as the application's message loop hands it to the form: to the focused window of
    // the form, else to the form.
    void CtrlTab(bool shift = false) {
        THeldKeys keys(true, shift);
        HWND focus = GetFocus();
        MSG msg{focus && IsChild(Host.Form().WindowHandle(), focus) ? focus : Host.Form().WindowHandle(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
        EXPECT_TRUE(Host.Form().DialogMessage(msg));
    }
    void ClickTab(int tabIndex) {
        RECT r{};
        SendMessageA(P->WindowHandle(), TCM_GETITEMRECT, static_cast<WPARAM>(tabIndex), reinterpret_cast<LPARAM>(&r));
        LPARAM at = PointParam((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageA(P->WindowHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(P->WindowHandle(), WM_LBUTTONUP, 0, at);
    }
};

TEST_F(UiPageControlTest, CtrlTabSkipsDisabledPagesBothWays) {
    P->SetHandleGlobalTab(true);
    B->SetEnabled(false);
    CtrlTab();
    EXPECT_EQ(P->ActivePage(), C);
    EXPECT_EQ(Changes, 1);
    CtrlTab();
    EXPECT_EQ(P->ActivePage(), A);          // wraps around
    CtrlTab(true);                          // backward from A: C (B is disabled)
    EXPECT_EQ(P->ActivePage(), C);
    CtrlTab(true);
    EXPECT_EQ(P->ActivePage(), A);
}

TEST_F(UiPageControlTest, CtrlTabDoesNothingUnlessHandleGlobalTabIsOn) {
    CtrlTab();
    EXPECT_EQ(P->ActivePage(), A);
    EXPECT_EQ(Changes, 0);
}

TEST_F(UiPageControlTest, TabWithoutCtrlIsNotCycling) {
    P->SetHandleGlobalTab(true);
    MSG msg{Host.Form().WindowHandle(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
    Host.Form().DialogMessage(msg);
    EXPECT_EQ(P->ActivePage(), A);
}

TEST_F(UiPageControlTest, WithTheFocusInsideCtrlTabIsThePlainPageControls) {
    // HandleGlobalTab off: the page control still changes its page for Ctrl+Tab when the focus is
    // inside it, to the next page with a tab, disabled or not, as the plain control does.
    B->SetEnabled(false);
    P->Handle();
    SetFocus(P->WindowHandle());
    ASSERT_EQ(GetFocus(), P->WindowHandle());
    CtrlTab();
    EXPECT_EQ(P->ActivePage(), B);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(GetFocus(), P->WindowHandle());   // a focused tab strip keeps the focus
}

TEST_F(UiPageControlTest, CtrlTabWithNoVisibleTabLeavesTheActivePage) {
    P->SetHandleGlobalTab(true);
    P->SetHideAllTabs(true);
    CtrlTab();
    EXPECT_EQ(P->ActivePage(), A);
    EXPECT_EQ(Changes, 0);
}

TEST_F(UiPageControlTest, CtrlTabHonoursARefusedChange) {
    struct TRefuse { void Changing(TObject*, bool& allow) { allow = false; } } refuse;
    P->SetHandleGlobalTab(true);
    P->OnChanging = TTabChangingEvent(&refuse, &TRefuse::Changing);
    CtrlTab();
    EXPECT_EQ(P->ActivePage(), A);
    EXPECT_EQ(Changes, 0);
}

TEST_F(UiPageControlTest, ClickOnADisabledTabIsRefusedOnAnEnabledOneSwitches) {
    B->SetEnabled(false);
    ClickTab(1);
    EXPECT_EQ(P->ActivePage(), A);
    EXPECT_EQ(Changes, 0);
    ClickTab(2);
    EXPECT_EQ(P->ActivePage(), C);
    EXPECT_EQ(Changes, 1);
}

TEST_F(UiPageControlTest, HideAllTabsKeepsTheActivePageAndDropsTheTabStop) {
    P->SetActivePage(B);
    P->SetHideAllTabs(true);
    EXPECT_EQ(SendMessageA(P->WindowHandle(), TCM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(P->ActivePage(), B);
    EXPECT_FALSE(P->TabStop());
    P->SetHideAllTabs(false);
    EXPECT_EQ(SendMessageA(P->WindowHandle(), TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(P->ActivePage(), B);
}

TEST_F(UiPageControlTest, ClientBorderWidthGrowsOrShrinksThePageArea) {
    int width4 = A->Width(), height4 = A->Height();
    P->SetClientBorderWidth(0);
    EXPECT_EQ(A->Width(), width4 + 8);
    EXPECT_EQ(A->Height(), height4 + 8);
    P->SetClientBorderWidth(6);
    EXPECT_EQ(A->Width(), width4 - 4);
}

} // namespace
