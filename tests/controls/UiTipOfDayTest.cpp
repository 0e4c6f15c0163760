// tests/controls/UiTipOfDayTest.cpp -- the tips dialog through its real modal window: tip
// cycling, the show-on-start-up flag in the registry, the two layouts, the fonts, the load
// step and the form-hook mode. Flags are values "controls_tests_<name>" under
// HKCU\Software\UiControls\TipsStartup, removed in TearDown (the key too, when a test made it).
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../desktop/ModalDriver.h"
#include "controls/UiButton.h"
#include "controls/UiSpeedButton.h"
#include "controls/UiTipOfDay.h"
#include "controls/UiWndProcHook.h"
#include "desktop/Application.h"
#include "desktop/CheckBox.h"
#include "desktop/DescriptionReader.h"
#include "desktop/Form.h"
#include "desktop/Label.h"

namespace {

// Opened with read access only to test whether the key is there; SetUp records this for the key
// and its parent so TearDown deletes only keys that the tests created.
bool RawKeyExists(const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// The flag as stored: type and 32-bit data; type 0 when there is no value.
struct TStoredFlag {
    // Holds the type exactly as RegQueryValueExA reports it, so a value of another type (such as
    // the REG_SZ written by one test) can be told apart from a missing one.
    DWORD Type = 0;
    // Filled only for a REG_DWORD of exactly four bytes; it stays 0 otherwise, so tests that check
    // it also check Type when 0 matters.
    DWORD Data = 0;
};

// Answers Type 0 when the key or the value is missing, or when the read fails.
TStoredFlag ReadFlag(const std::string& name) {
    TStoredFlag flag;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, TipsStartupKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return flag;
    DWORD size = sizeof(flag.Data);
    // The read goes into a 64-byte buffer rather than a DWORD so that a value of another type or
    // size still reads successfully and reports its type; the REG_SZ "0" (2 bytes) from one test
    // comes back as type REG_SZ with Data 0.
    BYTE data[64] = {};
    DWORD bigSize = sizeof(data);
    if (RegQueryValueExA(key, name.c_str(), nullptr, &flag.Type, data, &bigSize) != ERROR_SUCCESS) flag.Type = 0;
    else if (flag.Type == REG_DWORD && bigSize == size) memcpy(&flag.Data, data, size);
    RegCloseKey(key);
    return flag;
}

// Creates the key when it is missing, which TearDown later removes if HadKey was false; the ASSERT
// only leaves this function when it fails, so the calling test carries on.
void WriteRaw(const std::string& name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, TipsStartupKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

// Stores the same four-byte REG_DWORD form that ReadFlag decodes into Data.
void WriteFlag(const std::string& name, DWORD value) { WriteRaw(name, REG_DWORD, &value, sizeof(value)); }

// Three tips, so the tests can check cycling as a count modulo 3.
const std::vector<std::string> ThreeTips = {"First tip.", "Second tip.", "Third tip."};

// Gives the component's event pointers a target: it counts OnAfterExecute and OnCanShow calls, and
// Veto makes CanShow refuse the show.
class TRecorder : public TObject {
public:
    int AfterExecute = 0;
    bool Veto = false;
    int CanShowCalls = 0;
    void After(TObject*) { ++AfterExecute; }
    // Without Veto the incoming canShow is left as it came, so the component's own decision
    // stands.
    void CanShow(TObject*, bool& canShow) {
        ++CanShowCalls;
        if (Veto) canShow = false;
    }
};

class UiTipOfDayTest : public ::testing::Test {
protected:
    std::unique_ptr<TUiTipOfDay> Tips;
    std::string ValueName;
    bool HadKey = false, HadParentKey = false;
    TRecorder Recorder;

    // The key's presence is recorded before any test can write; the process id in the name gives
    // each running process its own registry value.
    void SetUp() override {
        HadParentKey = RawKeyExists("Software\\UiControls");
        HadKey = RawKeyExists(TipsStartupKey);
        Tips = std::make_unique<TUiTipOfDay>(nullptr);
        Tips->SetName("tip" + std::to_string(GetCurrentProcessId()));
        // Kept in a member so TearDown can still delete the value after Tips has been freed.
        ValueName = Tips->RegistryValueName();
        Tips->SetTipLines(ThreeTips);
        Tips->OnAfterExecute = TNotifyEvent(&Recorder, &TRecorder::After);
    }
    void TearDown() override {
        // The component goes first; then its value is deleted, the key only if the tests created
        // it and no value (perhaps another process's) is left, then the parent if it was new.
        Tips.reset();
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, TipsStartupKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, ValueName.c_str());
            DWORD values = 0;
            // Counts the values still under the key; a non-zero count keeps the key.
            RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr);
            RegCloseKey(key);
            if (!HadKey && values == 0) RegDeleteKeyA(HKEY_CURRENT_USER, TipsStartupKey);
        }
        if (!HadParentKey) RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\UiControls");   // refused while it has subkeys
    }

    // Shows the dialog (at start-up when asked); once it is up, runs whileOpen and then closes
    // it with its Close button unless whileOpen did. Answers whether the dialog showed.
    bool RunDialog(const std::function<void()>& whileOpen = [] {}, bool atStartup = false) {
        // Stays false when the show is suppressed, because the callback then never finds a modal
        // dialog.
        bool shown = false;
        sxtest::TModalDriver driver([&] {
            TForm* dialog = Tips->Dialog();
            // Answering false until the dialog exists and is modal keeps whileOpen from running
            // before the modal loop is up.
            if (!dialog || !dialog->IsModal()) return false;
            shown = true;
            whileOpen();
            // Dialog() is read again because whileOpen may have ended the show; mrNone means the
            // dialog is still open, and only then is Close pressed.
            if (Tips->Dialog() && Tips->Dialog()->ModalResult() == mrNone) ClickClose();
            return true;
        });
        if (atStartup) Tips->ShowAtStartup(); else Tips->ShowDialog();
        EXPECT_FALSE(driver.TimedOut());
        return shown;
    }
    // A speed button gets a down-up pair at client point (3,3) inside it; any other control gets
    // BM_CLICK.
    static void Press(TControl* c) {
        if (dynamic_cast<TSpeedButton*>(c)) {
            SendMessageA(c->WindowHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
            SendMessageA(c->WindowHandle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        } else {
            SendMessageA(c->WindowHandle(), BM_CLICK, 0, 0);
        }
    }
    // Finds Close as the first direct child of the dialog that is a button or speed button and is
    // not the Next control; nullptr when there is none.
    TControl* CloseControl() {
        for (int i = 0; i < Tips->Dialog()->ControlCount(); ++i) {
            TControl* c = Tips->Dialog()->Controls(i);
            if (c != Tips->NextControl() && (dynamic_cast<TButton*>(c) || dynamic_cast<TSpeedButton*>(c))) return c;
        }
        return nullptr;
    }
    void ClickClose() { Press(CloseControl()); }
    std::string TipShown() { return Tips->TipLabel()->Caption(); }
};

// The first tip shown need not be the first in the list, so the checks are made relative to
// whichever one the dialog opened on.
TEST_F(UiTipOfDayTest, NextCyclesThroughEveryTipAndAfterTheLastComesTheFirst) {
    std::vector<std::string> seen;
    int first = -1;
    bool nextEnabled = false;
    ASSERT_TRUE(RunDialog([&] {
        first = Tips->CurrentTip();
        nextEnabled = Tips->NextControl()->Enabled();
        for (int i = 0; i <= 3; ++i) {
            seen.push_back(TipShown());
            Press(Tips->NextControl());
        }
    }));
    ASSERT_GE(first, 0);
    ASSERT_LT(first, 3);
    EXPECT_TRUE(nextEnabled);
    // Worked example: first = 2 gives seen = tips 2, 0, 1, 2, and after four presses CurrentTip is
    // (2 + 4) % 3 = 0.
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(seen[i], ThreeTips[(first + i) % 3]) << "step " << i;
    EXPECT_EQ(Tips->CurrentTip(), (first + 4) % 3);
    // Dialog and label exist only while the dialog is shown; the after-execute event fires once
    // per show.
    EXPECT_EQ(Tips->Dialog(), nullptr);               // freed with the show
    EXPECT_EQ(Tips->TipLabel(), nullptr);
    EXPECT_EQ(Recorder.AfterExecute, 1);
}

// The same checks run for a single tip and for an empty list; in both the Next control is disabled
// and the index stays 0.
TEST_F(UiTipOfDayTest, OneTipShowsItWithNextDisabledAndNoTipsShowAnEmptyLabel) {
    for (const std::vector<std::string>& tips : {std::vector<std::string>{"Only tip."}, std::vector<std::string>{}}) {
        Tips->SetTipLines(tips);
        std::string shown = "unset";
        bool nextEnabled = true;
        ASSERT_TRUE(RunDialog([&] {
            shown = TipShown();
            nextEnabled = Tips->NextControl()->Enabled();
            Tips->NextTip();                          // also from code: no tip to go to, no division by zero
            EXPECT_EQ(TipShown(), shown);
        }));
        EXPECT_EQ(shown, tips.empty() ? "" : tips[0]);
        EXPECT_FALSE(nextEnabled);
        EXPECT_EQ(Tips->CurrentTip(), 0);
    }
}

// Whatever index the two-tip list reached, shrinking to one tip and showing the current one must
// land on index 0.
TEST_F(UiTipOfDayTest, ATipListThatShrankWhileShownIsTakenRoundToAValidTip) {
    ASSERT_TRUE(RunDialog([&] {
        Tips->SetTipLines({"A.", "B."});
        Tips->NextTip();
        Tips->SetTipLines({"Only."});
        Tips->ShowCurrentTip();
        EXPECT_EQ(TipShown(), "Only.");
        EXPECT_EQ(Tips->CurrentTip(), 0);
    }));
}

// No stored value, so the toShowOnStartUp option lets the start-up show go ahead with the box
// ticked; unticking it then stores REG_DWORD 0 and clears the option.
TEST_F(UiTipOfDayTest, WithoutAStoredFlagTheDialogShowsAndUntickingStoresZero) {
    Tips->SetOptions(toShowOnStartUp | toUseRegistry);
    ASSERT_EQ(ReadFlag(ValueName).Type, 0u);
    bool ticked = false;
    ASSERT_TRUE(RunDialog([&] {
        ticked = Tips->ShowCheckBox()->Checked();
        SendMessageA(Tips->ShowCheckBox()->WindowHandle(), BM_CLICK, 0, 0);
    }, true));
    EXPECT_TRUE(ticked);
    TStoredFlag flag = ReadFlag(ValueName);
    EXPECT_EQ(flag.Type, DWORD(REG_DWORD));
    EXPECT_EQ(flag.Data, 0u);
    EXPECT_FALSE(Tips->Options() & toShowOnStartUp);

    // The next start shows nothing, fires nothing and writes nothing.
    WriteFlag(ValueName, 0);
    // Reset so the next check counts only the following start-up show.
    Recorder.AfterExecute = 0;
    EXPECT_FALSE(RunDialog([] {}, true));
    EXPECT_EQ(Recorder.AfterExecute, 0);
    EXPECT_EQ(ReadFlag(ValueName).Data, 0u);

    // An explicit show still shows, with the box unticked; leaving it so keeps the 0.
    ASSERT_TRUE(RunDialog([&] { ticked = Tips->ShowCheckBox()->Checked(); }));
    // An explicit show ignores the stored 0 but the box mirrors it.
    EXPECT_FALSE(ticked);
    EXPECT_EQ(ReadFlag(ValueName).Data, 0u);
}

// Closing with the box still ticked rewrites the stored 7 as 1.
TEST_F(UiTipOfDayTest, AStoredOneShowsAtStartUpAndAKeptTickWritesOneAgain) {
    Tips->SetOptions(toUseRegistry);                  // the stored flag, not the option, decides
    WriteFlag(ValueName, 7);                          // any non-zero value is true
    ASSERT_TRUE(RunDialog([] {}, true));
    TStoredFlag flag = ReadFlag(ValueName);
    EXPECT_EQ(flag.Type, DWORD(REG_DWORD));
    EXPECT_EQ(flag.Data, 1u);
}

// The REG_SZ "0" (character and terminator) is not read as a flag, so the option decides, and the
// close writes a proper REG_DWORD 1.
TEST_F(UiTipOfDayTest, AFlagOfAnotherTypeCountsAsMissingAndIsReplaced) {
    Tips->SetOptions(toShowOnStartUp | toUseRegistry);
    WriteRaw(ValueName, REG_SZ, "0", 2);
    ASSERT_TRUE(RunDialog([] {}, true));
    TStoredFlag flag = ReadFlag(ValueName);
    EXPECT_EQ(flag.Type, DWORD(REG_DWORD));
    EXPECT_EQ(flag.Data, 1u);
}

// Without toUseRegistry the stored 0 neither stops the show nor is overwritten; only the option
// changes.
TEST_F(UiTipOfDayTest, WithoutTheRegistryOptionNothingIsReadOrWritten) {
    Tips->SetOptions(toShowOnStartUp);
    WriteFlag(ValueName, 0);
    ASSERT_TRUE(RunDialog([&] { SendMessageA(Tips->ShowCheckBox()->WindowHandle(), BM_CLICK, 0, 0); }, true));
    EXPECT_EQ(ReadFlag(ValueName).Data, 0u);           // shown although the stored flag says no
    EXPECT_FALSE(Tips->Options() & toShowOnStartUp);   // the box's state is kept in the options
    EXPECT_FALSE(RunDialog([] {}, true));              // ... which the next start-up show obeys
}

// The stored 0 is read and clears the option before OnCanShow is asked, so the option changes even
// though the veto stops the dialog, the event and the write.
TEST_F(UiTipOfDayTest, AVetoSuppressesTheDialogAndTheWriteAfterTheReadHappened) {
    Tips->SetOptions(toShowOnStartUp | toUseRegistry);
    Tips->OnCanShow = TUiCanShowEvent(&Recorder, &TRecorder::CanShow);
    Recorder.Veto = true;
    WriteFlag(ValueName, 0);
    EXPECT_FALSE(RunDialog());                        // an explicit show, vetoed
    EXPECT_EQ(Recorder.CanShowCalls, 1);
    EXPECT_FALSE(Tips->Options() & toShowOnStartUp);  // read from the registry before the veto
    EXPECT_EQ(Recorder.AfterExecute, 0);
    EXPECT_EQ(ReadFlag(ValueName).Data, 0u);
    // The value is deleted directly so the second vetoed show can be checked for creating one.
    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_CURRENT_USER, TipsStartupKey, 0, KEY_ALL_ACCESS, &key);
    RegDeleteValueA(key, ValueName.c_str());
    RegCloseKey(key);
    EXPECT_FALSE(RunDialog());
    EXPECT_EQ(ReadFlag(ValueName).Type, 0u);          // no value appears
}

// A nested ShowDialog during the modal loop neither opens a second dialog nor fires a second
// after-execute event.
TEST_F(UiTipOfDayTest, ASecondShowWhileTheDialogIsOpenDoesNothing) {
    int dialogsSeen = 0;
    ASSERT_TRUE(RunDialog([&] {
        TForm* first = Tips->Dialog();
        Tips->ShowDialog();                           // returns at once
        dialogsSeen = Tips->Dialog() == first ? 1 : 2;
        EXPECT_TRUE(Tips->Executing());
    }));
    EXPECT_EQ(dialogsSeen, 1);
    EXPECT_EQ(Recorder.AfterExecute, 1);
    EXPECT_FALSE(Tips->Executing());
}

// The sizes and points are in client coordinates, as ChildWindowFromPointEx takes them relative to
// the form's client area.
TEST_F(UiTipOfDayTest, TheVCLayoutStacksDrawingsUnderTheTipAndButtonsInTabOrder) {
    ASSERT_TRUE(RunDialog([&] {
        TForm* d = Tips->Dialog();
        HWND form = d->WindowHandle();
        char caption[64] = {};
        GetWindowTextA(form, caption, sizeof(caption));
        EXPECT_STREQ(caption, "Tips and Tricks");
        EXPECT_EQ(d->ClientWidth(), 400);
        EXPECT_EQ(d->ClientHeight(), 258);
        EXPECT_TRUE(GetWindowLongA(form, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
        // The tip label lies over the white rectangle, the picture over the grey band.
        EXPECT_EQ(ChildWindowFromPointEx(form, POINT{100, 100}, CWP_SKIPINVISIBLE), Tips->TipLabel()->WindowHandle());
        HWND picture = ChildWindowFromPointEx(form, POINT{30, 30}, CWP_SKIPINVISIBLE);
        auto* image = dynamic_cast<TImage*>(TControl::FromHandle(picture));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Picture().Width(), 23);
        EXPECT_EQ(image->Picture().Height(), 30);
        // Tab order: the check box, Next, Close.
        HWND first = GetNextDlgTabItem(form, nullptr, FALSE);
        EXPECT_EQ(first, Tips->ShowCheckBox()->WindowHandle());
        HWND second = GetNextDlgTabItem(form, first, FALSE);
        EXPECT_EQ(second, Tips->NextControl()->WindowHandle());
        EXPECT_EQ(GetNextDlgTabItem(form, second, FALSE), CloseControl()->WindowHandle());
        // Focus starts on the first tab stop, the check box.
        EXPECT_EQ(GetFocus(), first);
        // Both buttons are TUiButtons: Close is the default and the cancel button.
        EXPECT_NE(dynamic_cast<TUiButton*>(Tips->NextControl()), nullptr);
        auto* close = dynamic_cast<TUiButton*>(CloseControl());
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->Default());
        EXPECT_TRUE(close->Cancel());
        EXPECT_EQ(close->ModalResult(), mrOk);
        EXPECT_EQ(close->Caption(), "&Close");
        EXPECT_EQ(Tips->NextControl()->Caption(), "&Next Tip");
        EXPECT_EQ(Tips->ShowCheckBox()->Caption(), "&Show Tips on Startup");
        EXPECT_EQ(GetWindowLongA(Tips->TipLabel()->WindowHandle(), GWL_STYLE) & SS_TYPEMASK, SS_LEFT);   // words wrap
        // Escape ends the dialog through the cancel button.
        PostMessageA(Tips->ShowCheckBox()->WindowHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
    }));
}

// With Flat set on both buttons the standard layout builds speed buttons, and a caption set before
// the show carries over.
TEST_F(UiTipOfDayTest, TheStandardLayoutWithFlatButtonsUsesSpeedButtons) {
    Tips->SetStyle(TUiTipOfDayStyle::tsStandard);
    Tips->ButtonNext().SetFlat(true);
    Tips->ButtonClose().SetFlat(true);
    Tips->ButtonClose().SetCaption("Done");
    ASSERT_TRUE(RunDialog([&] {
        TForm* d = Tips->Dialog();
        EXPECT_EQ(d->ClientWidth(), 347);
        EXPECT_EQ(d->ClientHeight(), 267);
        EXPECT_NE(dynamic_cast<TUiSpeedButton*>(Tips->NextControl()), nullptr);
        auto* close = dynamic_cast<TUiSpeedButton*>(CloseControl());
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->Left(), 252);
        EXPECT_EQ(close->Caption(), "Done");
        EXPECT_EQ(close->ModalResult(), mrOk);
        HWND picture = ChildWindowFromPointEx(d->WindowHandle(), POINT{35, 35}, CWP_SKIPINVISIBLE);
        auto* image = dynamic_cast<TImage*>(TControl::FromHandle(picture));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Width(), 40);                // sized to its picture
        EXPECT_EQ(image->Height(), 53);
        EXPECT_TRUE(image->Transparent());
        std::string before = TipShown();
        Press(Tips->NextControl());
        // With three tips a press must show a different text.
        EXPECT_NE(TipShown(), before);
    }));
}

// While DefaultFonts holds, a style change swaps both fonts for that style's defaults; changing a
// font clears it, and SetDefaultFonts(true) restores the defaults of the style in force, here
// tsVC.
TEST_F(UiTipOfDayTest, DefaultFontsFollowTheStyleUntilAFontIsChanged) {
    EXPECT_TRUE(Tips->DefaultFonts());
    EXPECT_EQ(Tips->HeaderFont().Name(), "Times New Roman");
    EXPECT_EQ(Tips->HeaderFont().Size(), 15);
    EXPECT_EQ(Tips->HeaderFont().Style(), unsigned(fsBold));
    EXPECT_EQ(Tips->TipFont().Name(), "MS Sans Serif");
    EXPECT_EQ(Tips->TipFont().Size(), 8);
    Tips->SetStyle(TUiTipOfDayStyle::tsStandard);
    EXPECT_EQ(Tips->HeaderFont().Name(), "System");
    EXPECT_EQ(Tips->HeaderFont().Size(), 10);
    EXPECT_TRUE(Tips->DefaultFonts());
    Tips->TipFont().SetName("Tahoma");
    EXPECT_FALSE(Tips->DefaultFonts());
    Tips->SetStyle(TUiTipOfDayStyle::tsVC);
    EXPECT_EQ(Tips->HeaderFont().Name(), "System");   // no longer the defaults: kept
    Tips->SetDefaultFonts(true);
    EXPECT_EQ(Tips->HeaderFont().Name(), "Times New Roman");
    EXPECT_EQ(Tips->TipFont().Name(), "MS Sans Serif");
    EXPECT_TRUE(Tips->DefaultFonts());
}

// The probe replaces the application's idle handler for the show and the previous one is put back
// afterwards; PumpUntil runs inside the open dialog, so a true SawDialog shows idle processing
// during the modal loop.
TEST_F(UiTipOfDayTest, IdleEventsRunWhileTheDialogIsOpen) {
    struct TIdleProbe : TObject {
        TUiTipOfDay* Tips = nullptr;
        bool SawDialog = false;
        void Idle(TObject*, bool&) { if (Tips->Dialog()) SawDialog = true; }
    } probe;
    probe.Tips = Tips.get();
    TIdleEvent saved = Application->OnIdle;
    Application->OnIdle = TIdleEvent(&probe, &TIdleProbe::Idle);
    ASSERT_TRUE(RunDialog([&] { sxtest::PumpUntil([&] { return probe.SawDialog; }); }));
    Application->OnIdle = saved;
    EXPECT_TRUE(probe.SawDialog);
}

TEST_F(UiTipOfDayTest, AnEndingApplicationShowsNoDialogAndStoresNothing) {
    Tips->SetOptions(toShowOnStartUp | toUseRegistry);
    TApplication* saved = Application;
    {
        TApplication app;
        Application = &app;
        app.Initialize();
        app.SetTitle(saved->Title());
        app.Terminate();
        EXPECT_FALSE(RunDialog([] {}, true));
    }
    // The global pointer is restored before the stray WM_QUIT is drained.
    Application = saved;
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);   // Terminate's, not for the tests' application
    EXPECT_EQ(Recorder.AfterExecute, 0);
    EXPECT_EQ(ReadFlag(ValueName).Type, 0u);
}

// ---- the load step, from a window description

// The component is found by name: each test gives it a name of its own (its registry value).
class TTipsHostForm : public TForm {
public:
    explicit TTipsHostForm(TComponent* owner) : TForm(owner) {}
    // nullptr when no component has that name or it is of another class.
    TUiTipOfDay* Tips(const std::string& name) { return dynamic_cast<TUiTipOfDay*>(FindComponent(name)); }
};

// Registration happens once per process even though three load tests call this.
void RegisterTipsHostForm() {
    static bool done = false;
    if (done) return;
    done = true;
    TClassRegistration<TTipsHostForm>("TTipsHostForm", "TForm");
}

// The component gets the fixture's name, so its registry value is the same ValueName that TearDown
// deletes; options is pasted in verbatim as a set.
std::string HostDescription(const std::string& name, const std::string& options) {
    return "object host: TTipsHostForm\n"
           "  object " + name + ": TUiTipOfDay\n"
           "    Title = 'Hints'\n"
           "    ButtonNext.Caption = '&Next Tip'\n"
           "    ButtonNext.Flat = False\n"
           "    ButtonNext.HotTrack = False\n"
           "    ButtonNext.HotTrackFont.Charset = DEFAULT_CHARSET\n"
           "    ButtonNext.HotTrackFont.Color = clWindowText\n"
           "    ButtonNext.HotTrackFont.Height = -11\n"
           "    ButtonNext.HotTrackFont.Name = 'MS Sans Serif'\n"
           "    ButtonNext.HotTrackFont.Style = []\n"
           "    ButtonNext.ShowHint = False\n"
           "    ButtonClose.Caption = '&Close'\n"
           "    ButtonClose.Flat = False\n"
           "    DefaultFonts = False\n"
           "    HeaderFont.Charset = DEFAULT_CHARSET\n"
           "    HeaderFont.Color = 10176563\n"
           "    HeaderFont.Height = -20\n"
           "    HeaderFont.Name = 'Tahoma'\n"
           "    HeaderFont.Style = [fsBold]\n"
           "    Options = " + options + "\n"
           "    Style = tsStandard\n"
           "    TipFont.Color = 3681315\n"
           "    TipFont.Height = -11\n"
           "    TipFont.Name = 'Tahoma'\n"
           "    TipFont.Style = []\n"
           "    Tips.Strings = (\n"
           "      'One.'\n"
           "      'Two.')\n"
           "  end\n"
           "end\n";
}

// Reuses SetUp and TearDown; the fixture's own component serves only for its name and registry
// value.
class UiTipOfDayLoadTest : public UiTipOfDayTest {};

TEST_F(UiTipOfDayLoadTest, TheDescriptionsValuesArriveAndTheLoadStepShowsTheDialog) {
    RegisterTipsHostForm();
    TTipsHostForm host(nullptr);
    std::string name = Tips->Name();
    std::string title, header;
    bool shown = false;
    // The driver is armed before loading because the start-up show runs its modal loop inside
    // LoadDescription.
    sxtest::TModalDriver driver([&] {
        TUiTipOfDay* t = host.Tips(name);
        if (!t || !t->Dialog() || !t->Dialog()->IsModal()) return false;
        shown = true;
        title = t->Dialog()->Caption();
        header = t->HeaderFont().Name();
        SendMessageA(t->ShowCheckBox()->WindowHandle(), BM_CLICK, 0, 0);
        // The dialog is ended through IDCANCEL posted to the form rather than through a button.
        PostMessageA(t->Dialog()->WindowHandle(), WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    LoadDescription(&host, RequireClassInfo("TTipsHostForm"), HostDescription(name, "[toShowOnStartUp, toUseRegistry]"));
    EXPECT_FALSE(driver.TimedOut());
    ASSERT_TRUE(shown);
    EXPECT_EQ(title, "Hints");
    EXPECT_EQ(header, "Tahoma");
    TUiTipOfDay& t = *host.Tips(name);
    EXPECT_FALSE(t.DefaultFonts());
    EXPECT_EQ(t.HeaderFont().Height(), -20);
    EXPECT_EQ(t.HeaderFont().Color(), 10176563u);
    EXPECT_EQ(t.HeaderFont().Style(), unsigned(fsBold));
    EXPECT_EQ(t.TipFont().Color(), 3681315u);
    EXPECT_EQ(t.Style(), TUiTipOfDayStyle::tsStandard);
    EXPECT_EQ(t.Tips().Count(), 2);
    EXPECT_EQ(t.ButtonNext().Caption(), "&Next Tip");
    EXPECT_FALSE(t.ButtonNext().Flat());
    EXPECT_EQ(t.ButtonNext().HotTrackFont().Name(), "MS Sans Serif");
    // Color is not in the description, so it keeps its default.
    EXPECT_EQ(t.Color(), clWhite);
    EXPECT_EQ(ReadFlag(ValueName).Type, DWORD(REG_DWORD));
    EXPECT_EQ(ReadFlag(ValueName).Data, 0u);           // unticked in the dialog
}

TEST_F(UiTipOfDayLoadTest, InTheFormHookModeTheDialogWaitsForTheFormsActivation) {
    RegisterTipsHostForm();
    auto host = std::make_unique<TTipsHostForm>(nullptr);
    // The owner must be a control for the hook mode to find a form; the host form is one.
    LoadDescription(host.get(), RequireClassInfo("TTipsHostForm"), HostDescription(Tips->Name(), "[toShowOnStartUp, toShowWhenFormShown]"));
    TUiTipOfDay& t = *host->Tips(Tips->Name());
    EXPECT_EQ(t.HookedForm(), host.get());
    EXPECT_EQ(t.Dialog(), nullptr);
    ASSERT_NE(WindowHookRegistry()->FindInfos(host.get()), nullptr);
    EXPECT_EQ(WindowHookRegistry()->FindInfos(host.get())->HookCount(hoAfter), 1);

    bool shown = false;
    sxtest::TModalDriver driver([&] {
        if (!t.Dialog() || !t.Dialog()->IsModal()) return false;
        shown = true;
        PostMessageA(t.Dialog()->WindowHandle(), WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    // Activation triggers the hook; PumpUntil keeps messages flowing until the dialog has been
    // shown and closed.
    SendMessageA(host->WindowHandle(), WM_ACTIVATEAPP, TRUE, 0);
    sxtest::PumpUntil([&] { return shown && !t.Dialog(); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(t.HookedForm(), nullptr);                // shown once, then the hook is gone
    EXPECT_EQ(WindowHookRegistry()->FindInfos(host.get())->HookCount(hoAfter), 0);
}

TEST_F(UiTipOfDayLoadTest, AComponentFreedWhileItsHookWaitsTakesTheHookWithIt) {
    RegisterTipsHostForm();
    TTipsHostForm host(nullptr);
    LoadDescription(&host, RequireClassInfo("TTipsHostForm"), HostDescription(Tips->Name(), "[toShowWhenFormShown]"));
    // Freeing the component removes its hook but leaves the form's hook record, now with a count
    // of 0.
    delete host.Tips(Tips->Name());
    ASSERT_NE(WindowHookRegistry()->FindInfos(&host), nullptr);
    EXPECT_EQ(WindowHookRegistry()->FindInfos(&host)->HookCount(hoAfter), 0);
    SendMessageA(host.WindowHandle(), WM_ACTIVATEAPP, TRUE, 0);   // reaches no freed component
    sxtest::PumpUntil([] { return true; });   // nor what a hook would have posted
}

} // namespace
