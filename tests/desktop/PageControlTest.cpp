// tests/desktop/PageControlTest.cpp -- pages whose controls get their windows when first shown,
// paint then as they do later, are switched in one go, and take the focus along
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "desktop/Button.h"
#include "desktop/CheckBox.h"
#include "desktop/Classes.h"
#include "desktop/DescriptionReader.h"
#include "desktop/Edit.h"
#include "desktop/Form.h"
#include "desktop/Label.h"
#include "desktop/ListBox.h"
#include "desktop/PageControl.h"

namespace {

// A shown form with three pages; the first is active, the other two have a few controls.
class PageControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetBounds(10, 10, 400, 300);
        Pages = new TPageControl(&Form);
        Pages->SetParent(&Form);
        Pages->SetBounds(0, 0, 380, 260);
        Home = AddPage("Home");
        Settings = AddPage("Settings");
        Lists = AddPage("Lists");
        Pages->SetActivePage(Home);

        Box = Place<TCheckBox>(Settings, 8, 8, 120, 17);
        Name = Place<TEdit>(Settings, 8, 30, 120, 21);
        Note = Place<TLabel>(Settings, 8, 60, 200, 13);
        List = Place<TListBox>(Lists, 8, 8, 200, 100);
        Outside = Place<TButton>(&Form, 300, 265, 75, 25);
        Form.Show();
    }

    template <class T>
    T* Place(TControl* parent, int left, int top, int width, int height) {
        auto* control = new T(&Form);
        control->SetParent(parent);
        control->SetBounds(left, top, width, height);
        return control;
    }

    TTabSheet* AddPage(const char* caption) {
        auto* page = new TTabSheet(&Form);
        page->SetParent(Pages);
        page->SetCaption(caption);
        return page;
    }

    static std::string TextOf(HWND hwnd) {
        char text[256] = {};
        GetWindowTextA(hwnd, text, sizeof(text));
        return text;
    }

    TForm Form{nullptr};
    TPageControl* Pages = nullptr;
    TTabSheet *Home = nullptr, *Settings = nullptr, *Lists = nullptr;
    TCheckBox* Box = nullptr;
    TEdit* Name = nullptr;
    TLabel* Note = nullptr;
    TListBox* List = nullptr;
    TButton* Outside = nullptr;
};

// The colour a window's own painting left at a point of its client area.
COLORREF PixelOf(TControl* control, int x, int y) {
    UpdateWindow(GetAncestor(control->WindowHandle(), GA_ROOT));
    HDC dc = GetDC(control->WindowHandle());
    COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(control->WindowHandle(), dc);
    return color;
}

// Records the painting of some windows, and whether the pages stood as they end up each time.
class TPaintSpy : public TObject {
public:
    struct TEntry {
        TControl* Control;
        UINT Msg;
        bool Final;
    };
    TPaintSpy(std::vector<TControl*> controls, std::function<bool()> final) : FFinal(std::move(final)) {
        for (TControl* c : controls) FHooks.push_back(std::make_unique<THook>(this, c));
    }
    std::vector<TEntry> Entries;

private:
    struct THook : TObject {
        THook(TPaintSpy* spy, TControl* control) : Spy(spy), Control(control), Saved(control->WindowProc) {
            control->WindowProc = TWndMethod(this, &THook::Proc);
        }
        ~THook() override { Control->WindowProc = Saved; }
        void Proc(TMessage& m) {
            if (m.Msg == WM_ERASEBKGND || m.Msg == WM_PAINT) Spy->Entries.push_back({Control, m.Msg, Spy->FFinal()});
            Saved(m);
        }
        TPaintSpy* Spy;
        TControl* Control;
        TWndMethod Saved;
    };
    std::function<bool()> FFinal;
    std::vector<std::unique_ptr<THook>> FHooks;
};

TEST_F(PageControlTest, ValuesSetBeforeThePageIsShownReachItsWindows) {
    Box->SetCaption("Scan on start");
    Box->SetChecked(true);
    Name->SetText("C:\\tools\\app.exe");
    Name->SetEnabled(false);
    Note->SetCaption("Saved.");
    Note->SetVisible(false);
    List->Items().Add("one");
    List->Items().Add("two");
    List->Items().Add("three");
    List->Items().Add("four");
    List->SetItemIndex(1);
    List->Items().Delete(3);

    for (TControl* c : std::vector<TControl*>{Box, Name, Note, List})
        EXPECT_FALSE(c->HandleAllocated()) << "a page not shown yet has no windows";
    // What code reads back meanwhile is what it set.
    EXPECT_TRUE(Box->Checked());
    EXPECT_EQ(Name->Text(), "C:\\tools\\app.exe");
    EXPECT_EQ(List->ItemIndex(), 1);

    Pages->SetActivePage(Settings);
    ASSERT_TRUE(Box->HandleAllocated());
    EXPECT_EQ(TextOf(Box->WindowHandle()), "Scan on start");
    EXPECT_EQ(SendMessageA(Box->WindowHandle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(TextOf(Name->WindowHandle()), "C:\\tools\\app.exe");
    EXPECT_FALSE(IsWindowEnabled(Name->WindowHandle()));
    EXPECT_TRUE(IsWindowVisible(Box->WindowHandle()));
    EXPECT_FALSE(Note->HandleAllocated()) << "a hidden control waits until it shows";
    Note->Show();
    ASSERT_TRUE(Note->HandleAllocated());
    EXPECT_EQ(TextOf(Note->WindowHandle()), "Saved.");
    EXPECT_TRUE(IsWindowVisible(Note->WindowHandle()));
    EXPECT_FALSE(List->HandleAllocated()) << "only the page shown gets its windows";

    Pages->SetActivePage(Lists);
    ASSERT_TRUE(List->HandleAllocated());
    EXPECT_EQ(SendMessageA(List->WindowHandle(), LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(List->WindowHandle(), LB_GETCURSEL, 0, 0), 1);
}

class TPagesHost : public TForm {
public:
    explicit TPagesHost(TComponent* owner) : TForm(owner) {}
};

// Read from a description, the page control shows its active page in its own load step, before
// the pages' load steps: that page and its controls are on screen at once, with nothing asked.
TEST(DescribedPageControlTest, TheActivePageAndItsControlsHaveTheirWindowsOnceTheFormIsRead) {
    RegisterDesktopClasses();
    static TClassInfo& info = TClassRegistration<TPagesHost>("TPagesHost", "TForm").Info();
    TPagesHost form(nullptr);
    LoadDescription(&form, info,
                    "object PagesHost: TPagesHost\n  ClientWidth = 300\n  ClientHeight = 200\n"
                    "  object Pages: TPageControl\n    Align = alClient\n    ActivePage = Second\n"
                    "    object First: TTabSheet\n      Caption = 'First'\n"
                    "      object FirstBox: TCheckBox\n        Caption = 'one'\n      end\n    end\n"
                    "    object Second: TTabSheet\n      Caption = 'Second'\n"
                    "      object SecondList: TListBox\n        Left = 8\n        Top = 8\n      end\n"
                    "      object SecondHidden: TCheckBox\n        Visible = False\n      end\n    end\n"
                    "  end\nend\n");
    form.Show();
    auto* second = dynamic_cast<TControl*>(form.FindComponent("Second"));
    auto* list = dynamic_cast<TControl*>(form.FindComponent("SecondList"));
    ASSERT_TRUE(second && list);
    ASSERT_TRUE(list->HandleAllocated()) << "the active page's controls are made without being asked for";
    EXPECT_TRUE(IsWindowVisible(second->WindowHandle()));
    EXPECT_TRUE(IsWindowVisible(list->WindowHandle()));
    EXPECT_FALSE(dynamic_cast<TControl*>(form.FindComponent("FirstBox"))->HandleAllocated());
    EXPECT_FALSE(dynamic_cast<TControl*>(form.FindComponent("SecondHidden"))->HandleAllocated());
}

TEST_F(PageControlTest, AHandleAskedForEarlyKeepsTheChildOrder) {
    HWND note = Note->Handle();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(GetParent(note), Settings->WindowHandle());
    EXPECT_FALSE(Box->HandleAllocated()) << "only what code asked for is made";
    EXPECT_FALSE(IsWindowVisible(Settings->WindowHandle()));

    Pages->SetActivePage(Settings);
    std::vector<HWND> order;
    for (HWND h = GetWindow(Settings->WindowHandle(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) order.push_back(h);
    EXPECT_EQ(order, (std::vector<HWND>{Box->WindowHandle(), Name->WindowHandle(), note}));
    EXPECT_EQ(Note->WindowHandle(), note) << "not made again";
}

TEST_F(PageControlTest, AskingTheFormForAllWindowsShowsNothing) {
    EXPECT_EQ(SendMessageA(Form.WindowHandle(), CreateAllWindowsMessage(), 0, 0), 1);
    for (TControl* c : std::vector<TControl*>{Box, Name, Note, List}) EXPECT_TRUE(c->HandleAllocated());
    EXPECT_EQ(Pages->ActivePage(), Home);
    EXPECT_FALSE(IsWindowVisible(Box->WindowHandle()));
    EXPECT_FALSE(IsWindowVisible(List->WindowHandle()));
    EXPECT_TRUE(IsWindowVisible(Home->WindowHandle()));
}

TEST_F(PageControlTest, AskedForNamesTheFormPublishesThemOnItsWindowsAndOnThoseMadeLater) {
    auto nameOf = [](HWND hwnd) {
        char text[64] = {};
        if (ATOM atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(hwnd, "SentinoxName"))))
            GlobalGetAtomNameA(atom, text, sizeof(text));
        return std::string(text);
    };
    Home->SetName("pgHome");
    Box->SetName("cbBox");
    EXPECT_EQ(SendMessageA(Form.WindowHandle(), PublishNamesMessage(), 0, 0), 1);
    EXPECT_EQ(nameOf(Home->WindowHandle()), "pgHome");
    // A page's controls made once it shows carry their names from the start; a new name replaces the old.
    Pages->SetActivePage(Settings);
    EXPECT_EQ(nameOf(Box->WindowHandle()), "cbBox");
    Box->SetName("cbRenamed");
    EXPECT_EQ(nameOf(Box->WindowHandle()), "cbRenamed");
}

// A page's window made while the form is on screen paints as one made at start: its own colour
// behind it and behind the labels that take it, not the tab control's grey (made visible, it was
// erased before our window procedure had it).
TEST_F(PageControlTest, APageShownForTheFirstTimePaintsAsItDoesLater) {
    Settings->SetColor(clWhite);
    Note->SetCaption("Saved.");
    const COLORREF white = RGB(255, 255, 255);
    Pages->SetActivePage(Settings);
    EXPECT_EQ(PixelOf(Settings, 300, 150), white) << "the page's background";
    EXPECT_EQ(PixelOf(Note, Note->Width() - 2, 5), white) << "a label that shows its parent's colour";
    Pages->SetActivePage(Home);
    Pages->SetActivePage(Settings);
    EXPECT_EQ(PixelOf(Settings, 300, 150), white);
    EXPECT_EQ(PixelOf(Note, Note->Width() - 2, 5), white);
}

// Nothing of the page control is painted while the pages change: not the tab control behind
// them, nor a page before the old one is hidden and the new one whole. Then the innermost windows
// come first: a page's background is erased only once its controls are drawn, so whatever part
// of the painting comes to the screen, it is never a page erased with its controls missing.
TEST_F(PageControlTest, ASwitchPaintsOnceThePagesStandAsTheyEndUpControlsBeforeTheirPage) {
    const std::vector<std::pair<TTabSheet*, std::vector<TControl*>>> switches{
        {Settings, {Box, Name, Note}}, {Lists, {List}}, {Home, {}}, {Settings, {Box, Name, Note}}};
    for (const auto& [page, controls] : switches) {
        TTabSheet* old = Pages->ActivePage();
        UpdateWindow(Form.WindowHandle());
        TPaintSpy spy({Pages, Home, Settings, Lists, Box, Name, Note, List}, [&, page = page] {
            return IsWindowVisible(page->WindowHandle()) && !IsWindowVisible(old->WindowHandle());
        });
        Pages->SetActivePage(page);
        UpdateWindow(Form.WindowHandle());
        const auto& log = spy.Entries;
        for (const auto& e : log)
            EXPECT_TRUE(e.Final) << (e.Msg == WM_PAINT ? "WM_PAINT" : "WM_ERASEBKGND") << " of " << e.Control
                                 << " while switching to " << page->Caption();
        const auto erased = std::find_if(log.begin(), log.end(), [&, page = page](const auto& e) {
            return e.Control == page && e.Msg == WM_ERASEBKGND;
        });
        ASSERT_NE(erased, log.end()) << page->Caption() << " was not painted";
        for (TControl* c : controls) {
            const auto painted = std::find_if(log.begin(), log.end(), [c](const auto& e) { return e.Control == c && e.Msg == WM_PAINT; });
            EXPECT_LT(painted, erased) << c->Caption() << " painted after the background of " << page->Caption();
        }
    }
}

TEST_F(PageControlTest, TheFocusLeavesAPageThatHidesForTheNewPagesFirstTabStop) {
    Pages->SetActivePage(Settings);
    Box->SetFocus();
    ASSERT_EQ(GetFocus(), Box->WindowHandle());
    Pages->SetActivePage(Lists);
    EXPECT_EQ(GetFocus(), List->WindowHandle());
    // A page with no tab stop gives it to the tab strip.
    Pages->SetActivePage(Home);
    EXPECT_EQ(GetFocus(), Pages->WindowHandle());
    // A focused tab strip keeps it.
    Pages->SetActivePage(Settings);
    EXPECT_EQ(GetFocus(), Pages->WindowHandle());
    // The focus outside the page control stays where it is.
    Outside->SetFocus();
    Pages->SetActivePage(Lists);
    EXPECT_EQ(GetFocus(), Outside->WindowHandle());
}

TEST_F(PageControlTest, AControlThatHidesOrIsDisabledGivesUpTheFocusAndSoDoWindowsAroundIt) {
    Pages->SetActivePage(Settings);
    for (TControl* gone : std::vector<TControl*>{Box, Settings}) {
        Box->Show();
        Settings->Show();
        Box->SetFocus();
        gone->Hide();
        EXPECT_EQ(GetFocus(), Form.WindowHandle()) << "hiding " << gone->Caption();
    }
    Settings->Show();
    for (TControl* gone : std::vector<TControl*>{Box, Settings}) {
        Box->SetEnabled(true);
        Settings->SetEnabled(true);
        Box->SetFocus();
        gone->SetEnabled(false);
        EXPECT_NE(GetFocus(), Box->WindowHandle()) << "disabling " << gone->Caption();
    }
}

} // namespace
