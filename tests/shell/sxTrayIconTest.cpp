// tests/shell/sxTrayIconTest.cpp -- TsxTrayIcon: the notification record, the callback dispatch,
// showing and hiding without double events, minimise-to-tray, the shell restart, loading from a
// description, and the icon as Wine's notification area really shows it
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/Application.h"
#include "desktop/Classes.h"
#include "desktop/DescriptionReader.h"
#include "desktop/Form.h"
#include "desktop/ImageList.h"
#include "desktop/Menus.h"
#include "shell/sxTrayIcon.h"
#include "tests/support/MessagePump.h"

namespace {

using sxtest::PumpUntil;

// Maps a button to the word used in the recorded log. Any value other than left or right reads as
// "middle".
const char* ButtonName(TsxMouseButton b) {
    return b == TsxMouseButton::mbLeft ? "left" : b == TsxMouseButton::mbRight ? "right" : "middle";
}

// Owner of the components under test; writes every event it sees to Log.
class TRecorder : public TComponent {
public:
    // This ownerless constructor serves tests that keep the recorder on the stack and free the
    // components themselves.
    TRecorder() : TComponent(nullptr) {}
    explicit TRecorder(TComponent* owner) : TComponent(owner) {}
    // Each handler below appends a fixed word. A test can then compare the whole ordered log with
    // one vector and see both missing and doubled events.
    void Note(const std::string& what) { Log.push_back(what); }
    void Click(TObject*) { Note("click"); }
    void DblClick(TObject*) { Note("dblclick"); }
    void PopupMenu(TObject*) { Note("popupmenu"); }
    void Show(TObject*) { Note("show"); }
    void Hide(TObject*) { Note("hide"); }
    void Minimize(TObject*) { Note("minimize"); }
    void CycleIcons(TObject*) { Note("cycle"); }
    void BalloonShow(TObject*) { Note("balloonshow"); }
    void BalloonTimeout(TObject*) { Note("balloontimeout"); }
    void BalloonClick(TObject*) { Note("balloonclick"); }
    void ItemClick(TObject*) { Note("item"); }
    void MouseMove(TObject*, TsxShiftState, int, int) { Note("move"); }
    // Besides the log entry, the shift state of the latest press or release is kept. A test can
    // then check which button flag the dispatch set, such as ssLeft after a left release.
    void MouseDown(TObject*, TsxMouseButton b, TsxShiftState s, int, int) {
        Note(std::string("down ") + ButtonName(b));
        LastShift = s;
    }
    void MouseUp(TObject*, TsxMouseButton b, TsxShiftState s, int, int) {
        Note(std::string("up ") + ButtonName(b));
        LastShift = s;
    }
    // Raises from inside a tray event, to check that the dispatch does not leave a half-updated
    // press behind when a handler fails.
    void Fail(TObject*) { throw Exception("handler failed"); }
    std::vector<std::string> Log;
    TsxShiftState LastShift = 0;
};

class TTestTray : public TsxTrayIcon {
public:
    using TsxTrayIcon::TsxTrayIcon;
    // Switches the icon to the shorter notification record, whose tip field is smaller and which
    // has no balloon fields.
    void UseSmallRecord() { SetLargeRecord(false); }
};

// Records the request instead of running TrackPopupMenu's modal loop.
class TTestPopupMenu : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    // The position arguments are ignored. The count and the component that asked for the popup let
    // tests check how often the menu opened and for whom.
    void Popup(int, int) override {
        ++Popups;
        Component = PopupComponent();
        // Writing into the recorder's own log puts "popup" between the tray's events, so its order
        // against OnClick and OnPopupMenu can be checked.
        if (Log) Log->push_back("popup");
    }
    int Popups = 0;
    TComponent* Component = nullptr;
    std::vector<std::string>* Log = nullptr;
};

// Hooks every tray event to the recorder. A test that wants one event silent clears that handler
// afterwards.
void BindAll(TsxTrayIcon& tray, TRecorder& r) {
    tray.OnClick = TNotifyEvent(&r, &TRecorder::Click);
    tray.OnDblClick = TNotifyEvent(&r, &TRecorder::DblClick);
    tray.OnPopupMenu = TNotifyEvent(&r, &TRecorder::PopupMenu);
    tray.OnShow = TNotifyEvent(&r, &TRecorder::Show);
    tray.OnHide = TNotifyEvent(&r, &TRecorder::Hide);
    tray.OnMinimize = TNotifyEvent(&r, &TRecorder::Minimize);
    tray.OnCycleIcons = TNotifyEvent(&r, &TRecorder::CycleIcons);
    tray.OnBalloonShow = TNotifyEvent(&r, &TRecorder::BalloonShow);
    tray.OnBalloonTimeout = TNotifyEvent(&r, &TRecorder::BalloonTimeout);
    tray.OnBalloonClick = TNotifyEvent(&r, &TRecorder::BalloonClick);
    tray.OnMouseMove = TsxMouseMoveEvent(&r, &TRecorder::MouseMove);
    tray.OnMouseDown = TsxMouseEvent(&r, &TRecorder::MouseDown);
    tray.OnMouseUp = TsxMouseEvent(&r, &TRecorder::MouseUp);
}

// As the shell does: the callback message posted to the hidden window, then the loop runs.
void PostCallbacks(const TsxTrayIcon& tray, std::initializer_list<UINT> codes) {
    // The icon id goes in wParam and the callback code in lParam. All codes are queued before the
    // single ProcessMessages call, so they are handled in the given order.
    for (UINT code : codes)
        PostMessageA(tray.WindowHandle(), TrayCallbackMessage, static_cast<WPARAM>(tray.IconID()), code);
    Application->ProcessMessages();
}

using TLog = std::vector<std::string>;

// ---- the notification record

TEST(sxTrayIconRecordTest, SizesAreThoseOfTheShellStructuresOfThisArchitecture) {
#ifdef _WIN64
    // The sizes differ by pointer width. On 64-bit, the window and icon handles take eight bytes
    // each and padding follows cbSize and uCallbackMessage. That gives 40 bytes before the 64-byte
    // tip (40 + 64 = 104), against 24 on 32-bit (24 + 64 = 88).
    EXPECT_EQ(TrayLargeRecordSize, 504u);
    EXPECT_EQ(TraySmallRecordSize, 104u);
#else
    EXPECT_EQ(TrayLargeRecordSize, 488u);
    EXPECT_EQ(TraySmallRecordSize, 88u);
#endif
    // Ties both constants to the SDK structure. The large record stops right after dwInfoFlags, so
    // later fields of newer headers fall outside cbSize; the small one stops after a 64-byte tip.
    EXPECT_EQ(TrayLargeRecordSize, offsetof(NOTIFYICONDATAA, dwInfoFlags) + sizeof(DWORD));
    EXPECT_EQ(TraySmallRecordSize, offsetof(NOTIFYICONDATAA, szTip) + 64);
}

TEST(sxTrayIconRecordTest, FillsWindowIdFlagsCallbackAndIcon) {
    TTestTray tray(nullptr);
    // A non-zero id, so the check on uID cannot pass by accident on an all-zero record.
    tray.SetIconID(7);
    HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
    tray.SetIcon(icon);
    tray.FillNotifyData();
    const NOTIFYICONDATAA& d = tray.NotifyData();
    EXPECT_TRUE(tray.UsesLargeRecord());   // Wine reports an NT system of version 5 or later
    EXPECT_EQ(d.cbSize, TrayLargeRecordSize);
    EXPECT_EQ(d.hWnd, tray.WindowHandle());
    EXPECT_EQ(d.uID, 7u);
    EXPECT_EQ(d.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_TIP));   // 5 until the icon is shown
    EXPECT_EQ(d.uCallbackMessage, 1235u);
    EXPECT_EQ(d.hIcon, tray.Icon());
    EXPECT_NE(tray.Icon(), nullptr);
    EXPECT_NE(tray.Icon(), icon);   // a copy of its own

    // The icon flag follows the shown state: ShowIcon adds NIF_ICON to the template and HideIcon
    // removes it, while the other two flags stay.
    tray.ShowIcon();
    EXPECT_EQ(tray.NotifyData().uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    tray.HideIcon();
    EXPECT_EQ(tray.NotifyData().uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_TIP));
}

TEST(sxTrayIconRecordTest, TipIsCutToTheFieldOfTheRecordForm) {
    struct TCase {
        bool Small;
        bool ShowHint;
        size_t HintLength;
        size_t TipLength;
    };
    // The large form keeps at most 127 characters of the hint and the small form 63, one byte of
    // each field being left for the terminating zero. With ShowHint off the tip is empty whatever
    // the hint. For example, a 200-character hint in the small form ends up as its first 63
    // characters.
    const TCase cases[] = {
        {false, true, 200, 127}, {false, true, 127, 127}, {false, true, 8, 8},
        {true, true, 200, 63},   {true, true, 63, 63},    {false, false, 8, 0},
    };
    for (const TCase& c : cases) {
        TTestTray tray(nullptr);
        if (c.Small) tray.UseSmallRecord();
        tray.SetShowHint(c.ShowHint);
        std::string hint(c.HintLength, 'h');
        tray.SetHint(hint);
        tray.FillNotifyData();
        const NOTIFYICONDATAA& d = tray.NotifyData();
        std::string tip(d.szTip);
        // The stream suffix prints the row's inputs, since a failure inside the loop would
        // otherwise not say which row failed.
        EXPECT_EQ(tip, hint.substr(0, c.TipLength)) << c.Small << " " << c.ShowHint << " " << c.HintLength;
        // cbSize follows the chosen form in every row, whatever the hint length.
        EXPECT_EQ(d.cbSize, c.Small ? TraySmallRecordSize : TrayLargeRecordSize);
    }
}

TEST(sxTrayIconRecordTest, BalloonSendsInfoFlagAloneWithCutTextsTimeoutAndType) {
    TTestTray tray(nullptr);
    tray.SetHint("tip");
    // Both texts are longer than their fields: 300 characters against room for 255, and 100
    // against room for 63, so both must come back cut.
    tray.SetInfoText(std::string(300, 't'));
    tray.SetInfoTitle(std::string(100, 'T'));
    tray.SetInfoTimeout(3000);
    tray.SetInfoType(TsxTrayIconInfoType::tiiWarning);
    tray.ShowIcon();
    tray.ShowBalloon();
    const NOTIFYICONDATAA& d = tray.NotifyData();
    // NIF_INFO alone tells the shell to change only the balloon, even though szTip in the same
    // record still holds the hint, as the last check of this block shows.
    EXPECT_EQ(d.uFlags, static_cast<UINT>(NIF_INFO));
    EXPECT_EQ(std::string(d.szInfo), std::string(255, 't'));
    EXPECT_EQ(std::string(d.szInfoTitle), std::string(63, 'T'));
    EXPECT_EQ(d.uTimeout, 3000u);
    // tiiWarning is written to dwInfoFlags as NIIF_WARNING.
    EXPECT_EQ(d.dwInfoFlags, static_cast<DWORD>(NIIF_WARNING));
    EXPECT_EQ(std::string(d.szTip), "tip");
    // The template is untouched: the next modify sends message, icon and tip again.
    tray.UpdateTray();
    EXPECT_EQ(tray.NotifyData().uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(tray.NotifyData().szInfo[0], '\0');
}

TEST(sxTrayIconRecordTest, SmallFormSendsNoBalloon) {
    TTestTray tray(nullptr);
    // The small form has no room for balloon fields, so ShowBalloon sends no balloon: the flags
    // are not NIF_INFO and szInfo stays empty.
    tray.UseSmallRecord();
    tray.SetInfoText("text");
    tray.ShowIcon();
    tray.ShowBalloon();
    EXPECT_NE(tray.NotifyData().uFlags, static_cast<UINT>(NIF_INFO));
    EXPECT_EQ(tray.NotifyData().szInfo[0], '\0');
}

TEST(sxTrayIconRecordTest, DefaultsOfANewIcon) {
    TTestTray tray(nullptr);
    EXPECT_FALSE(tray.Visible());
    EXPECT_FALSE(tray.IconShown());
    EXPECT_TRUE(tray.Enabled());
    EXPECT_TRUE(tray.ShowHint());
    EXPECT_FALSE(tray.CycleIcons());
    EXPECT_EQ(tray.CycleInterval(), 200u);
    EXPECT_EQ(tray.InfoTimeout(), 10000);
    EXPECT_EQ(tray.InfoType(), TsxTrayIconInfoType::tiiNone);
    EXPECT_FALSE(tray.IsCycling());
    EXPECT_FALSE(tray.VisibleOnDesigning());
    // The icon state starts at Hidden; the Adding, Shown and Due states appear in the visibility
    // tests.
    EXPECT_EQ(tray.IconState(), TsxTrayIconState::Hidden);
}

// ---- the callback dispatch

class sxTrayIconDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        BindAll(Tray, Rec);
        // The menu logs into the recorder, so each test compares one log that holds both tray
        // events and popups.
        Menu.Log = &Rec.Log;
        Tray.SetPopupMenu(&Menu);
    }
    // Declared before Tray and Menu, which take it as owner, so it is constructed first and
    // destroyed last.
    TRecorder Rec;
    TTestTray Tray{&Rec};
    TTestPopupMenu Menu{&Rec};
};

TEST_F(sxTrayIconDispatchTest, PressAndReleaseGiveDownUpClickInOrder) {
    PostCallbacks(Tray, {WM_LBUTTONDOWN, WM_LBUTTONUP});
    EXPECT_EQ(Rec.Log, (TLog{"down left", "up left", "click"}));
    // The last event, the release, still carries ssLeft.
    EXPECT_TRUE(Rec.LastShift & ssLeft);
    EXPECT_EQ(Menu.Popups, 0);
}

TEST_F(sxTrayIconDispatchTest, ReleaseWithoutPressGivesNoClick) {
    // Only a press on the icon arms a click; a release alone gives just the mouse-up event.
    PostCallbacks(Tray, {WM_LBUTTONUP});
    EXPECT_EQ(Rec.Log, (TLog{"up left"}));
}

TEST_F(sxTrayIconDispatchTest, DoubleClickGivesOneClickAndOneDoubleClick) {
    // The first down-up pair gives the click. The double-click code gives OnDblClick without any
    // mouse-down, and the last release finds no armed press, so no second click follows.
    PostCallbacks(Tray, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
    EXPECT_EQ(Rec.Log, (TLog{"down left", "up left", "click", "dblclick", "up left"}));
}

TEST_F(sxTrayIconDispatchTest, RightReleaseOpensThePopupAfterMouseUp) {
    PostCallbacks(Tray, {WM_RBUTTONDOWN, WM_RBUTTONUP});
    // For the right button, the menu pops up after OnMouseUp and before OnPopupMenu, and
    // PopupComponent names the tray.
    EXPECT_EQ(Rec.Log, (TLog{"down right", "up right", "popup", "popupmenu"}));
    EXPECT_TRUE(Rec.LastShift & ssRight);
    EXPECT_EQ(Menu.Popups, 1);
    EXPECT_EQ(Menu.Component, &Tray);
}

TEST_F(sxTrayIconDispatchTest, PopupByLeftOpensAfterTheClickAndNeverClicksTheDefaultItem) {
    // A default item is present, so the log would show "item" if the double click that follows the
    // left-button popup chose it; it does not.
    auto* item = new TMenuItem(&Rec);
    item->SetCaption("Open");
    item->SetDefault(true);
    item->OnClick = TNotifyEvent(&Rec, &TRecorder::ItemClick);
    Menu.Items()->Add(item);
    Tray.SetPopupByLeft(true);
    // Apart: the popup lets the application process what is pending, a queued double click included.
    PostCallbacks(Tray, {WM_LBUTTONDOWN, WM_LBUTTONUP});
    PostCallbacks(Tray, {WM_LBUTTONDBLCLK});
    EXPECT_EQ(Rec.Log, (TLog{"down left", "up left", "click", "popup", "popupmenu", "dblclick"}));
}

TEST_F(sxTrayIconDispatchTest, NoPopupWhenTheMenuDoesNotPopUpAutomatically) {
    // With AutoPopup off, the tray leaves the menu alone even on a right release.
    Menu.SetAutoPopup(false);
    PostCallbacks(Tray, {WM_RBUTTONUP});
    EXPECT_EQ(Menu.Popups, 0);
}

TEST_F(sxTrayIconDispatchTest, DoubleClickClicksTheFirstEnabledDefaultItem) {
    // A plain item comes first, so the choice must skip non-default items rather than take the
    // first one.
    auto* plain = new TMenuItem(&Rec);
    plain->SetCaption("Plain");
    auto* item = new TMenuItem(&Rec);
    item->SetCaption("Open");
    item->SetDefault(true);
    item->OnClick = TNotifyEvent(&Rec, &TRecorder::ItemClick);
    Menu.Items()->Add(plain);
    Menu.Items()->Add(item);
    PostCallbacks(Tray, {WM_LBUTTONDBLCLK});
    // The default item's click comes before OnDblClick.
    EXPECT_EQ(Rec.Log, (TLog{"item", "dblclick"}));

    // A default item the user could not choose from the menu is not chosen by a double click either.
    Rec.Log.clear();
    item->SetEnabled(false);
    PostCallbacks(Tray, {WM_LBUTTONDBLCLK});
    EXPECT_EQ(Rec.Log, (TLog{"dblclick"}));
}

TEST_F(sxTrayIconDispatchTest, BalloonNotificationsAndOtherCodes) {
    struct TCase {
        UINT Code;
        TLog Expected;
    };
    // NIN_BALLOONHIDE and a right double click reach no event, so their rows expect an empty log.
    // The middle button reaches only the generic down and up events.
    const TCase cases[] = {
        {NIN_BALLOONSHOW, {"balloonshow"}},   {NIN_BALLOONTIMEOUT, {"balloontimeout"}},
        {NIN_BALLOONUSERCLICK, {"balloonclick"}}, {NIN_BALLOONHIDE, {}},
        {WM_MOUSEMOVE, {"move"}},             {WM_MBUTTONDOWN, {"down middle"}},
        {WM_MBUTTONUP, {"up middle"}},        {WM_RBUTTONDBLCLK, {}},
    };
    for (const TCase& c : cases) {
        Rec.Log.clear();
        PostCallbacks(Tray, {c.Code});
        // The code is streamed so that a failing row names its message number.
        EXPECT_EQ(Rec.Log, c.Expected) << c.Code;
    }
}

TEST_F(sxTrayIconDispatchTest, DisabledIconIgnoresEveryCallback) {
    // A disabled icon still receives the posted messages. None of them, balloon codes included,
    // may reach an event or the menu.
    Tray.SetEnabled(false);
    PostCallbacks(Tray, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP, NIN_BALLOONUSERCLICK});
    EXPECT_TRUE(Rec.Log.empty());
    EXPECT_EQ(Menu.Popups, 0);
}

TEST_F(sxTrayIconDispatchTest, ARaisingHandlerDoesNotArmAClickForTheNextRelease) {
    // Application->OnException is global. It is put back before the checks below, and those checks
    // only record failures, so later tests always see the original handler.
    TExceptionEvent saved = Application->OnException;
    // Without a handler for OnException a box would block; count the exceptions through a sink.
    struct TSink : TComponent {
        TSink() : TComponent(nullptr) {}
        void Error(TObject*, const std::exception&) { ++Count; }
        int Count = 0;
    } sink;
    Application->OnException = TExceptionEvent(&sink, &TSink::Error);
    // Mouse up and down are unbound, so only OnClick can write to the log.
    Tray.OnMouseUp = nullptr;
    Tray.OnMouseDown = nullptr;
    Tray.OnClick = TNotifyEvent(&Rec, &TRecorder::Fail);
    // The press arms a click, the click handler raises, and the sink counts that one exception.
    PostCallbacks(Tray, {WM_LBUTTONDOWN, WM_LBUTTONUP});
    Tray.OnClick = TNotifyEvent(&Rec, &TRecorder::Click);
    // A lone release after the failed click must find no armed press: the log stays empty and the
    // sink is not reached again.
    PostCallbacks(Tray, {WM_LBUTTONUP});
    Application->OnException = saved;
    EXPECT_EQ(sink.Count, 1);
    EXPECT_TRUE(Rec.Log.empty());
}

TEST_F(sxTrayIconDispatchTest, FreedPopupMenuIsForgotten) {
    TTestPopupMenu* other = new TTestPopupMenu(&Rec);
    Tray.SetPopupMenu(other);
    // Freeing the menu by hand must clear the tray's reference before the next right release would
    // use it.
    delete other;
    EXPECT_EQ(Tray.PopupMenu(), nullptr);
    PostCallbacks(Tray, {WM_RBUTTONUP});
    // With no menu, only the mouse-up is logged: no popup and no OnPopupMenu.
    EXPECT_EQ(Rec.Log, (TLog{"up right"}));
}

TEST_F(sxTrayIconDispatchTest, QueryEndSessionIsAnsweredYes) {
    // SendMessageA returns the window procedure's answer directly; 1 lets the session end without
    // the hidden window holding it up.
    EXPECT_EQ(SendMessageA(Tray.WindowHandle(), WM_QUERYENDSESSION, 0, 0), 1);
}

// ---- showing and hiding

class sxTrayIconVisibilityTest : public ::testing::Test {
protected:
    // No popup menu here: these tests look only at show and hide events.
    void SetUp() override { BindAll(Tray, Rec); }
    TRecorder Rec;
    TTestTray Tray{&Rec};
};

TEST_F(sxTrayIconVisibilityTest, EachChangeFiresItsEventOnce) {
    // Requests for the state already in place must not fire OnShow or OnHide again.
    Tray.SetVisible(true);
    EXPECT_TRUE(Tray.IconShown());
    Tray.SetVisible(true);
    Tray.ShowIcon();   // already shown
    EXPECT_EQ(Rec.Log, (TLog{"show"}));
    Tray.HideIcon();
    // HideIcon also clears Visible, the counterpart of ShowIcon setting it.
    EXPECT_FALSE(Tray.Visible());
    Tray.HideIcon();
    Tray.SetVisible(false);
    EXPECT_EQ(Rec.Log, (TLog{"show", "hide"}));
    // Called directly, ShowIcon sets Visible without going round through the setter a second time.
    Tray.ShowIcon();
    EXPECT_TRUE(Tray.Visible());
    EXPECT_EQ(Rec.Log, (TLog{"show", "hide", "show"}));
}

TEST_F(sxTrayIconVisibilityTest, ChangingIconIdWhileVisibleMovesTheIcon) {
    Tray.SetVisible(true);
    Rec.Log.clear();
    Tray.SetIconID(3);
    // A visible icon is hidden under its old id and shown under the new one, because the shell
    // tells icons apart by window and id.
    EXPECT_EQ(Rec.Log, (TLog{"hide", "show"}));
    EXPECT_EQ(Tray.NotifyData().uID, 3u);
    EXPECT_TRUE(Tray.Visible());
    Rec.Log.clear();
    Tray.SetVisible(false);
    // Changing the id of a hidden icon fires nothing: the only "hide" in the log comes from
    // SetVisible(false).
    Tray.SetIconID(4);
    EXPECT_EQ(Rec.Log, (TLog{"hide"}));
    EXPECT_FALSE(Tray.Visible());
}

TEST_F(sxTrayIconVisibilityTest, TaskbarCreatedAddsAVisibleIconAgain) {
    PostMessageA(Tray.WindowHandle(), TaskbarCreatedMessage(), 0, 0);
    Application->ProcessMessages();
    EXPECT_TRUE(Rec.Log.empty());   // not visible: nothing to re-add

    Tray.SetVisible(true);
    Rec.Log.clear();
    PostMessageA(Tray.WindowHandle(), TaskbarCreatedMessage(), 0, 0);
    Application->ProcessMessages();
    // A visible icon is re-added through the same hide and show steps, so each of the two events
    // fires once.
    EXPECT_EQ(Rec.Log, (TLog{"hide", "show"}));
    EXPECT_TRUE(Tray.IconShown());
}

TEST_F(sxTrayIconVisibilityTest, TheAddRunsOnAThreadAndTheNextCallToTheShellWaitsForIt) {
    Tray.SetVisible(true);
    // Adding means the add has been handed to a thread and may not have reached the shell yet.
    // Visible and OnShow already report the new state.
    EXPECT_EQ(Tray.IconState(), TsxTrayIconState::Adding);
    EXPECT_TRUE(Tray.Visible());
    EXPECT_EQ(Rec.Log, (TLog{"show"}));
    // The modify caused by the new hint first waits for the add, after which the state reads
    // Shown.
    Tray.SetHint("after the add");
    EXPECT_EQ(Tray.IconState(), TsxTrayIconState::Shown);
}

TEST_F(sxTrayIconVisibilityTest, WhileLoadingVisibleOnlyMarksTheIconDueAndLoadedAddsIt) {
    TTestTray loading(&Rec);
    loading.SetOnShow(TNotifyEvent(&Rec, &TRecorder::Show));
    // Between BeginLoading and Loaded, visibility is only recorded; nothing reaches the shell.
    loading.BeginLoading();
    loading.SetVisible(true);
    EXPECT_TRUE(loading.Visible());
    EXPECT_EQ(loading.IconState(), TsxTrayIconState::Due);
    EXPECT_FALSE(loading.IconShown());
    loading.SetIconID(2);   // hidden and made visible again: still only due
    EXPECT_EQ(loading.IconState(), TsxTrayIconState::Due);
    EXPECT_TRUE(Rec.Log.empty());
    // Loaded adds the due icon once, under the id set while loading, and fires OnShow at that
    // point.
    loading.Loaded();
    EXPECT_TRUE(loading.IconShown());
    EXPECT_EQ(loading.NotifyData().uID, 2u);
    EXPECT_EQ(Rec.Log, (TLog{"show"}));
}

TEST(sxTrayIconDesigningTest, VisibleOnDesigningActsWhileDesigningAndVisibleIsOnlyStored) {
    TRecorder designer;
    // The owner is in design mode before the tray is created with it, and the tray acts
    // accordingly.
    designer.SetDesigning(true);
    auto* tray = new TTestTray(&designer);
    tray->SetVisible(true);
    EXPECT_TRUE(tray->Visible());
    EXPECT_FALSE(tray->IconShown());
    tray->SetVisibleOnDesigning(true);
    EXPECT_TRUE(tray->VisibleOnDesigning());
    // While designing, VisibleOnDesigning decides whether the icon is in the shell, so the icon
    // shows at once.
    EXPECT_TRUE(tray->IconShown());

    // At run time it is the other way round.
    TTestTray running(nullptr);
    running.SetVisibleOnDesigning(true);
    EXPECT_TRUE(running.VisibleOnDesigning());
    EXPECT_FALSE(running.Visible());
    EXPECT_FALSE(running.IconShown());
}

TEST_F(sxTrayIconVisibilityTest, CyclingAndEnabledAreTwoThings) {
    Tray.SetCycleInterval(100000);   // no tick comes while the test runs
    Tray.SetCycleIcons(true);
    Tray.SetEnabled(false);
    // Disabling stops callbacks only; the cycle timer keeps running.
    EXPECT_TRUE(Tray.IsCycling());
    PostCallbacks(Tray, {WM_LBUTTONDOWN, WM_LBUTTONUP});
    EXPECT_TRUE(Rec.Log.empty());
    Tray.SetEnabled(true);
    // Enabled again with cycling off, the click path works and IsCycling follows CycleIcons at
    // once.
    Tray.SetCycleIcons(false);
    EXPECT_FALSE(Tray.IsCycling());
    PostCallbacks(Tray, {WM_LBUTTONDOWN, WM_LBUTTONUP});
    EXPECT_EQ(Rec.Log, (TLog{"down left", "up left", "click"}));
}

TEST_F(sxTrayIconVisibilityTest, CyclingStartsOnceLoadedAndARefusedTimerNamesTheIcon) {
    Tray.SetName("tray");
    Tray.BeginLoading();
    // While loading, CycleIcons is stored but the timer waits for Loaded.
    Tray.SetCycleIcons(true);
    EXPECT_TRUE(Tray.CycleIcons());
    EXPECT_FALSE(Tray.IsCycling());
    Tray.Loaded();
    EXPECT_TRUE(Tray.IsCycling());

    Tray.SetCycleIcons(false);
    // With the hidden window destroyed, the next SetTimer for it fails, and SetCycleIcons reports
    // that as EWin32Error.
    ASSERT_TRUE(DestroyWindow(Tray.WindowHandle()));
    try {
        Tray.SetCycleIcons(true);
        FAIL() << "no exception";
    } catch (const EWin32Error& e) {
        // rfind from position 0 only matches at the start, so this checks that the message begins
        // with the component's name and the failing call.
        EXPECT_EQ(std::string(e.what()).rfind("tray: SetTimer failed", 0), 0u) << e.what();
    }
}

TEST(sxTrayIconTeardownTest, DestructionRemovesTheIconAndFiresNothing) {
    TRecorder rec;
    auto* tray = new TTestTray(&rec);
    BindAll(*tray, rec);
    // Minimise-to-tray is on, so a teardown that fired OnHide would show up in the log.
    tray->SetMinimizeToTray(true);
    tray->SetVisible(true);
    rec.Log.clear();
    // The shell has lost the icon already (explorer restarted): the delete is refused, nothing raises.
    ASSERT_TRUE(tray->UpdateTray());   // the add has reached the shell
    // A copy of the component's record, since Shell_NotifyIconA takes a non-const pointer.
    NOTIFYICONDATAA d = tray->NotifyData();
    Shell_NotifyIconA(NIM_DELETE, &d);
    EXPECT_NO_THROW(delete tray);
    // Destruction fires no OnHide, even though the icon was visible.
    EXPECT_TRUE(rec.Log.empty());
}

// ---- icons from an image list

class sxTrayIconImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        BindAll(Tray, Rec);
        // Three copies of the system's application icon; only their count matters.
        for (int i = 0; i < 3; ++i) Images->AddIcon(LoadIconA(nullptr, IDI_APPLICATION));
    }
    // One tick as the timer gives it.
    void Tick() {
        // The timer message is posted straight to the hidden window, so each step comes from the
        // test and not from the clock.
        PostMessageA(Tray.WindowHandle(), WM_TIMER, 1, 0);
        Application->ProcessMessages();
    }
    TRecorder Rec;
    // Owned by the recorder and allocated on the heap, so a test can delete it and check that the
    // tray forgets it.
    TImageList* Images = new TImageList(&Rec);
    TTestTray Tray{&Rec};
};

TEST_F(sxTrayIconImagesTest, CyclingRunsThroughTheImagesAndWraps) {
    Tray.SetImageList(Images);
    Tray.SetCycleInterval(100000);   // ticks come from the test only
    Tray.SetCycleIcons(true);
    ASSERT_TRUE(Tray.IsCycling());
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Tick();
        seen.push_back(Tray.ImageIndex());
    }
    // Starting from index 0, each tick advances by one modulo the three images: 1, then 2, then 0
    // on wrapping, then 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    // Every tick fires OnCycleIcons once, the wrapping one included.
    EXPECT_EQ(Rec.Log, (TLog{"cycle", "cycle", "cycle", "cycle"}));
    Tray.SetCycleIcons(false);
    EXPECT_FALSE(Tray.IsCycling());
}

TEST_F(sxTrayIconImagesTest, CyclingAnEmptyListStaysAtZero) {
    Images->Clear();
    Tray.SetImageList(Images);
    Tray.SetCycleInterval(100000);
    Tray.SetCycleIcons(true);
    Tick();
    Tick();
    // With no images, the index stays at 0 and no icon is taken.
    EXPECT_EQ(Tray.ImageIndex(), 0);
    EXPECT_EQ(Tray.Icon(), nullptr);
}

TEST_F(sxTrayIconImagesTest, IconFollowsTheListAndOutOfRangeShowsNone) {
    Tray.SetImageList(Images);
    EXPECT_NE(Tray.Icon(), nullptr);
    // Only indexes 0 to 2 exist, so 5 takes no image and Icon() becomes null rather than keeping
    // the old one.
    Tray.SetImageIndex(5);
    EXPECT_EQ(Tray.Icon(), nullptr);
    Tray.SetImageIndex(1);
    ASSERT_NE(Tray.Icon(), nullptr);
    // A change of the list takes the image again; a cleared list leaves no stale image.
    Images->Clear();
    EXPECT_EQ(Tray.Icon(), nullptr);
    Images->AddIcon(LoadIconA(nullptr, IDI_APPLICATION));
    Images->AddIcon(LoadIconA(nullptr, IDI_APPLICATION));
    // Index 1 is still set, and with two images it is in range again, so the icon returns without
    // a new SetImageIndex.
    EXPECT_NE(Tray.Icon(), nullptr);
    // Freed, the list is forgotten and the icon keeps its last image.
    delete Images;
    EXPECT_EQ(Tray.ImageList(), nullptr);
    EXPECT_NE(Tray.Icon(), nullptr);
}

// ---- the application and minimise-to-tray

class sxTrayIconApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The new form must become the main form, so setup fails at once if an earlier test left
        // one behind.
        ASSERT_EQ(Application->MainForm(), nullptr);
        Main = Application->CreateForm<TForm>();
        Main->SetBounds(100, 100, 300, 200);
        Main->SetVisible(true);
        Tray = new TTestTray(Main);
        BindAll(*Tray, Rec);
    }
    void TearDown() override { delete Main; }
    // Shown means on screen and not minimised; IsWindowVisible still reports true for a minimised
    // window.
    bool MainShown() const { return IsWindowVisible(Main->WindowHandle()) && !IsIconic(Main->WindowHandle()); }
    void MinimiseButton() {
        // As the caption's minimise button sends it.
        PostMessageA(Main->WindowHandle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        Application->ProcessMessages();
    }
    TRecorder Rec;
    TForm* Main = nullptr;
    TTestTray* Tray = nullptr;
};

TEST_F(sxTrayIconApplicationTest, MinimisingWithMinimizeToTrayHidesToTheTray) {
    Tray->SetMinimizeToTray(true);
    MinimiseButton();
    EXPECT_FALSE(IsWindowVisible(Main->WindowHandle()));
    EXPECT_FALSE(Main->Visible());
    EXPECT_TRUE(Tray->Visible());
    EXPECT_TRUE(Tray->IconShown());
    // The icon is shown before OnMinimize fires.
    EXPECT_EQ(Rec.Log, (TLog{"show", "minimize"}));

    // A double click brings it back, restored; the next one hides it again.
    PostCallbacks(*Tray, {WM_LBUTTONDBLCLK});
    EXPECT_TRUE(MainShown());
    PostCallbacks(*Tray, {WM_LBUTTONDBLCLK});
    // This second double click hides the form again.
    EXPECT_FALSE(IsWindowVisible(Main->WindowHandle()));
}

TEST_F(sxTrayIconApplicationTest, MinimisingWithoutMinimizeToTrayMinimisesNormally) {
    MinimiseButton();
    // Without minimise-to-tray, the form stays visible but iconic, and the tray neither shows nor
    // logs anything.
    EXPECT_TRUE(IsIconic(Main->WindowHandle()));
    EXPECT_TRUE(IsWindowVisible(Main->WindowHandle()));
    EXPECT_FALSE(Tray->Visible());
    EXPECT_TRUE(Rec.Log.empty());
}

TEST_F(sxTrayIconApplicationTest, ShowAndHideApplicationLeaveTheIconAlone) {
    Tray->SetVisible(true);
    Rec.Log.clear();
    // HideApplication and ShowApplication change only the windows: the icon stays visible and no
    // tray event fires.
    Tray->HideApplication();
    EXPECT_FALSE(IsWindowVisible(Main->WindowHandle()));
    Tray->ShowApplication();
    EXPECT_TRUE(MainShown());
    // Minimised from outside the component, the form must be restored by ShowApplication, not
    // merely shown.
    ShowWindow(Main->WindowHandle(), SW_MINIMIZE);
    Tray->ShowApplication();
    EXPECT_TRUE(MainShown());
    EXPECT_TRUE(Tray->Visible());
    EXPECT_TRUE(Rec.Log.empty());
    // The application's own handle window stays hidden throughout.
    EXPECT_FALSE(IsWindowVisible(Application->Handle()));
}

TEST_F(sxTrayIconApplicationTest, HidingTheIconWithMinimizeToTrayShowsTheApplication) {
    Tray->SetMinimizeToTray(true);
    Tray->SetVisible(true);
    Tray->HideApplication();
    // Hiding the icon while the form sits in the tray brings the form back on screen.
    Tray->SetVisible(false);
    EXPECT_TRUE(MainShown());
    // After a shell restart too: the re-add goes through the hide step.
    Tray->SetVisible(true);
    Tray->HideApplication();
    PostMessageA(Tray->WindowHandle(), TaskbarCreatedMessage(), 0, 0);
    Application->ProcessMessages();
    EXPECT_TRUE(MainShown());
    EXPECT_TRUE(Tray->IconShown());
}

TEST_F(sxTrayIconApplicationTest, FreeingAShownIconWithItsFormShowsNothing) {
    Tray->SetMinimizeToTray(true);
    Tray->SetVisible(true);
    Tray->HideApplication();
    // Deleting the tray while the form is hidden leaves the form hidden and fires no OnHide: the
    // log still holds only the first show.
    delete Tray;
    EXPECT_FALSE(IsWindowVisible(Main->WindowHandle()));
    EXPECT_TRUE(Rec.Log == (TLog{"show"}));
}

// ---- Wine's notification area

// Wine's explorer shows the icons as child windows of its standalone tray window.
std::vector<HWND> WineTrayIcons() {
    // Each FindWindowExA call continues after the previous match, walking every standalone tray
    // window and then each one's icon children.
    std::vector<HWND> icons;
    HWND tray = nullptr;
    while ((tray = FindWindowExA(nullptr, tray, "__winex11_standalone_tray", nullptr)))
        for (HWND icon = nullptr; (icon = FindWindowExA(tray, icon, "__winex11_tray_icon", nullptr));)
            icons.push_back(icon);
    return icons;
}

// The icons that were not in the shell's area when before was taken. Within this program nothing
// else adds icons meanwhile, while those of earlier tests may still be going (a teardown does not
// wait for its delete): the new ones are ours.
std::vector<HWND> NewTrayIcons(const std::vector<HWND>& before) {
    // Icons present before are dropped by a linear search of the earlier list.
    std::vector<HWND> added;
    for (HWND icon : WineTrayIcons())
        if (std::find(before.begin(), before.end(), icon) == before.end()) added.push_back(icon);
    return added;
}

class sxTrayIconShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        BindAll(Tray, Rec);
        Tray.SetHint("Sentinox test");
        Tray.SetIcon(LoadIconA(nullptr, IDI_APPLICATION));
        // Taken after the hint and icon are set but before any test shows the icon, so it holds
        // only icons of others.
        Before = WineTrayIcons();
    }
    bool OurIconsAre(size_t n) {
        // The count must equal n exactly, so a doubled add fails a wait for one icon.
        return PumpUntil([&] { return NewTrayIcons(Before).size() == n; });
    }
    TRecorder Rec;
    TTestTray Tray{&Rec};
    std::vector<HWND> Before;
};

TEST_F(sxTrayIconShellTest, TheIconAppearsInTheNotificationAreaAndGoes) {
    Tray.SetVisible(true);
    ASSERT_TRUE(OurIconsAre(1)) << WineTrayIcons().size() << " icons";
    Tray.SetVisible(false);
    EXPECT_TRUE(OurIconsAre(0));
    Tray.SetVisible(true);
    ASSERT_TRUE(OurIconsAre(1));
    // A shell restart's broadcast leaves exactly one icon, not two.
    PostMessageA(Tray.WindowHandle(), TaskbarCreatedMessage(), 0, 0);
    Application->ProcessMessages();
    EXPECT_TRUE(Tray.UpdateTray());   // the re-add has reached the shell
    EXPECT_TRUE(OurIconsAre(1));
}

// The shell's answers are not acted on: an icon the shell has lost (or refused) stays visible,
// so the "TaskbarCreated" broadcast of a (re)started shell brings it back.
TEST_F(sxTrayIconShellTest, AnIconTheShellLostComesBackWithTheShellsBroadcast) {
    Tray.SetVisible(true);
    ASSERT_TRUE(Tray.UpdateTray());
    // A copy of the record, used to delete the icon without the component knowing.
    NOTIFYICONDATAA lost = Tray.NotifyData();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &lost));
    ASSERT_TRUE(OurIconsAre(0));
    EXPECT_TRUE(Tray.Visible());
    // Visible stays true, and the failed modify only returns false.
    EXPECT_FALSE(Tray.UpdateTray());   // the shell refuses to modify what it does not have
    PostMessageA(Tray.WindowHandle(), TaskbarCreatedMessage(), 0, 0);
    Application->ProcessMessages();
    // After the broadcast, the icon is added again and modifies succeed.
    EXPECT_TRUE(Tray.UpdateTray());
    EXPECT_TRUE(OurIconsAre(1));
}

TEST_F(sxTrayIconShellTest, ACallRightAfterTheAddFindsTheIconInTheShell) {
    // The add is made by a thread; the modification waits for it, so the shell knows the icon.
    Tray.SetVisible(true);
    EXPECT_TRUE(Tray.UpdateTray());
    Tray.SetVisible(false);
    EXPECT_FALSE(Tray.IconShown());
    EXPECT_TRUE(OurIconsAre(0));
}

TEST_F(sxTrayIconShellTest, AClickOnTheShellsIconWindowReachesOnClick) {
    Tray.SetVisible(true);
    ASSERT_TRUE(OurIconsAre(1));
    // The only new icon window is ours.
    HWND ours = NewTrayIcons(Before).front();
    Rec.Log.clear();
    // The press and release go to the shell's icon window at a point inside it, and must come back
    // to the tray as callback messages.
    PostMessageA(ours, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 8));
    PostMessageA(ours, WM_LBUTTONUP, 0, MAKELPARAM(8, 8));
    EXPECT_TRUE(PumpUntil([&] { return std::find(Rec.Log.begin(), Rec.Log.end(), "click") != Rec.Log.end(); }));
    // Exactly one click: the press and release reach the tray once each.
    EXPECT_EQ(std::count(Rec.Log.begin(), Rec.Log.end(), "click"), 1);
}

TEST(sxTrayIconShellTeardownTest, FreeingTheComponentRemovesItsIcon) {
    const std::vector<HWND> before = WineTrayIcons();
    {
        // Scoped, so the destructor runs at the closing brace and its delete is what the last wait
        // checks.
        TTestTray tray(nullptr);
        tray.SetIcon(LoadIconA(nullptr, IDI_APPLICATION));
        tray.SetVisible(true);
        ASSERT_TRUE(PumpUntil([&] { return NewTrayIcons(before).size() == 1; }));
    }
    EXPECT_TRUE(PumpUntil([&] { return NewTrayIcons(before).empty(); }));
}

// ---- loading from a window description

class TTrayTestRoot : public TComponent {
public:
    TTrayTestRoot() : TComponent(nullptr) {}
    void trayClick(TObject*) { Log.push_back("click"); }
    void trayBalloonClick(TObject*) { Log.push_back("balloonclick"); }
    void trayShow(TObject* sender) {
        // The icon is to be added only once every property, the menu reference included, is in place.
        auto* tray = static_cast<TsxTrayIcon*>(sender);
        // The entry notes whether OnShow came while still loading or before the menu reference was
        // set; either would mean the add came too early.
        Log.push_back(std::string("show") + (tray->IsLoading() ? " while loading" : "") +
                      (tray->PopupMenu() ? " with menu" : ""));
    }
    void trayMinimize(TObject*) { Log.push_back("minimize"); }
    std::vector<std::string> Log;
};

const TClassInfo& TrayRootClass() {
    RegisterTrayClasses();
    // A function-local static, so the class is registered once, however many tests call this.
    // RegisterTrayClasses is still called on every call.
    static TClassInfo& info = TClassRegistration<TTrayTestRoot>("TTrayTestRoot", "TComponent")
                                  .Handler("trayClick", &TTrayTestRoot::trayClick)
                                  .Handler("trayBalloonClick", &TTrayTestRoot::trayBalloonClick)
                                  .Handler("trayShow", &TTrayTestRoot::trayShow)
                                  .Handler("trayMinimize", &TTrayTestRoot::trayMinimize)
                                  .Info();
    return info;
}

TEST(TrayClassesTest, MainWindowTrayLoadsAndAddsItsIconAtTheEnd) {
    TTrayTestRoot root;
    // The popup is declared after the tray that refers to it, so the reference can only resolve at
    // the end of loading.
    LoadDescription(&root, TrayRootClass(),
                    "object root: TTrayTestRoot\n"
                    "  object tray: TsxTrayIcon\n"
                    "    About = 'sx'\n"
                    "    Hint = 'Sentinox'\n"
                    "    MinimizeToTray = True\n"
                    "    PopupMenu = popup\n"
                    "    Visible = True\n"
                    "    InfoTimeout = 3000\n"
                    "    InfoType = tiiInfo\n"
                    "    CycleInterval = 500\n"
                    "    OnClick = trayClick\n"
                    "    OnBalloonClick = trayBalloonClick\n"
                    "    OnShow = trayShow\n"
                    "  end\n"
                    "  object popup: TPopupMenu\n"
                    "  end\n"
                    "end\n");
    auto* tray = dynamic_cast<TsxTrayIcon*>(root.FindComponent("tray"));
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->PopupMenu(), root.FindComponent("popup"));
    EXPECT_EQ(tray->Hint(), "Sentinox");
    EXPECT_TRUE(tray->MinimizeToTray());
    EXPECT_EQ(tray->InfoTimeout(), 3000);
    EXPECT_EQ(tray->InfoType(), TsxTrayIconInfoType::tiiInfo);
    EXPECT_EQ(tray->CycleInterval(), 500u);
    EXPECT_TRUE(tray->Visible());
    EXPECT_TRUE(tray->IconShown());
    // One show, after loading, with the menu already set.
    EXPECT_EQ(root.Log, (TLog{"show with menu"}));
    root.Log.clear();
    // Both events reach the handlers the description named.
    PostCallbacks(*tray, {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_BALLOONUSERCLICK});
    EXPECT_EQ(root.Log, (TLog{"click", "balloonclick"}));
}

TEST(TrayClassesTest, MinimizeOnStartMinimisesAndShowsTheIconOnce) {
    struct TCase {
        const char* Visible;
        TLog Expected;
    };
    // Hidden in the description, the minimise shows the icon and the final step must not add it again.
    const TCase cases[] = {{"True", {"minimize", "show"}}, {"False", {"show", "minimize"}}};
    for (const TCase& c : cases) {
        TTrayTestRoot root;
        LoadDescription(&root, TrayRootClass(),
                        std::string("object root: TTrayTestRoot\n"
                                    "  object tray: TsxTrayIcon\n"
                                    "    MinimizeOnStart = True\n"
                                    "    Visible = ") +
                            c.Visible +
                            "\n"
                            "    OnShow = trayShow\n"
                            "    OnMinimize = trayMinimize\n"
                            "  end\n"
                            "end\n");
        // Loading with MinimizeOnStart clears ShowMainForm. It is set back at once, so the next
        // row and later tests start from true.
        EXPECT_FALSE(Application->ShowMainForm);
        Application->ShowMainForm = true;
        EXPECT_EQ(root.Log, c.Expected) << c.Visible;
        auto* tray = static_cast<TsxTrayIcon*>(root.FindComponent("tray"));
        EXPECT_TRUE(tray->Visible());
        EXPECT_TRUE(tray->IconShown());
    }
}

// A 16 x 16, 32-bit icon file, as a description's {hex} value.
std::string IcoFileAsHex() {
    std::vector<unsigned char> ico = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0};
    // The image is 40 header bytes, 16 * 16 * 4 = 1024 pixel bytes and 16 * 4 = 64 trailing bytes,
    // 1128 in all. Both values are appended low byte first, so 1128 gives 0x68, 0x04, 0, 0.
    const uint32_t imageBytes = 40 + 16 * 16 * 4 + 16 * 4, offset = 22;
    for (uint32_t v : {imageBytes, offset})
        for (int i = 0; i < 4; ++i) ico.push_back(static_cast<unsigned char>(v >> (8 * i)));
    const unsigned char header[16] = {40, 0, 0, 0, 16, 0, 0, 0, 32, 0, 0, 0, 1, 0, 32, 0};
    ico.insert(ico.end(), header, header + 16);
    // The 16 fixed bytes plus these 24 zero bytes make up the 40 counted first in imageBytes.
    ico.resize(ico.size() + 24, 0);
    for (int i = 0; i < 16 * 16; ++i) ico.insert(ico.end(), {0x20, 0x40, 0xC0, 0xFF});
    // 64 zero bytes close the image, matching the last term of imageBytes.
    ico.resize(ico.size() + 16 * 4, 0);
    std::string hex = "{";
    // Two upper-case hex digits per byte, wrapped in braces for the description's value.
    for (unsigned char b : ico) hex += Format("%02X", b);
    return hex + "}";
}

TEST(TrayClassesTest, IconDataGivesTheIconTheShellGets) {
    TTrayTestRoot root;
    LoadDescription(&root, TrayRootClass(),
                    "object root: TTrayTestRoot\n  object tray: TsxTrayIcon\n    Icon.Data = " + IcoFileAsHex() +
                        "\n  end\nend\n");
    auto* tray = static_cast<TsxTrayIcon*>(root.FindComponent("tray"));
    ASSERT_NE(tray->Icon(), nullptr);
    tray->FillNotifyData();
    // The icon built from the data is the one the record hands to the shell.
    EXPECT_EQ(tray->NotifyData().hIcon, tray->Icon());
}

TEST(TrayClassesTest, BadReferencesAndValuesAreDescriptionErrors) {
    // Each text fails in one way: a reference to a component that does not exist, a negative
    // interval, an unknown enumeration name, a missing icon resource, or icon data only five bytes
    // long.
    const char* texts[] = {
        "object root: TTrayTestRoot\n object tray: TsxTrayIcon\n  PopupMenu = nothere\n end\nend\n",
        "object root: TTrayTestRoot\n object tray: TsxTrayIcon\n  ImageList = nothere\n end\nend\n",
        "object root: TTrayTestRoot\n object tray: TsxTrayIcon\n  CycleInterval = -1\n end\nend\n",
        "object root: TTrayTestRoot\n object tray: TsxTrayIcon\n  InfoType = tiiLoud\n end\nend\n",
        "object root: TTrayTestRoot\n object tray: TsxTrayIcon\n  Icon.Resource = 'NOSUCHICON'\n end\nend\n",
        "object root: TTrayTestRoot\n object tray: TsxTrayIcon\n  Icon.Data = {0000010000}\n end\nend\n",
    };
    for (const char* text : texts) {
        TTrayTestRoot root;
        // Each text is loaded into a fresh root, so one failure leaves nothing behind for the
        // next.
        EXPECT_THROW(LoadDescription(&root, TrayRootClass(), text), EDescriptionError) << text;
    }
}

} // namespace
