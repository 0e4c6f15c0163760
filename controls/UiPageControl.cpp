// controls/UiPageControl.cpp
#include "UiPageControl.h"
#include "ControlPropertiesP.h"

#include <commctrl.h>

namespace {
// The border the native tab control's TCM_ADJUSTRECT already allows for; WndProc widens or narrows
// the page rectangle by its difference to FClientBorderWidth.
constexpr int PlatformBorderWidth = 4;
} // namespace

TUiPageControl::TUiPageControl(TComponent* owner) : TPageControl(owner) {}

// A WM_SIZE with the current client size places the pages again under the new width; without a
// handle only the field changes.
void TUiPageControl::SetClientBorderWidth(int value) {
    if (value == FClientBorderWidth) return;
    FClientBorderWidth = value;
    // The pages are placed through TCM_ADJUSTRECT, which now answers differently.
    if (FHandle) { RECT r; GetClientRect(FHandle, &r); SendMessageA(FHandle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom)); }
}

void TUiPageControl::SetDrawTabShadow(bool value) {
    if (value == FDrawTabShadow) return;
    FDrawTabShadow = value;
    Invalidate();
}

// While designing, loading or without a handle only the flag is stored; Loaded applies a stored
// true once loading has ended.
void TUiPageControl::SetHideAllTabs(bool value) {
    FHideAllTabs = value;
    if (IsDesigning() || IsLoading() || !FHandle) return;
    ApplyHideAllTabs();
}

// The active page is set again after the tabs change so the same page stays shown; with all tabs
// hidden the control also leaves the Tab order.
void TUiPageControl::ApplyHideAllTabs() {
    TTabSheet* active = ActivePage();
    for (int i = 0; i < PageCount(); ++i) Pages(i)->SetTabVisible(!FHideAllTabs);
    SetActivePage(active);
    if (FHideAllTabs) SetTabStop(false);
}

void TUiPageControl::Loaded() {
    TPageControl::Loaded();
    if (FHideAllTabs && !IsDesigning()) ApplyHideAllTabs();
}

// Steps from the active page, wrapping, to the first page with a visible, enabled tab. ((i - 1) %
// n + n) % n keeps the index from going negative: n = 3, i = 0 backward gives 2. With no active
// page (index -1) the first step lands on page 0 or n - 1; coming back to the start page ends the
// search.
bool TUiPageControl::CyclePage(bool forward) {
    int n = PageCount();
    if (n == 0) return false;
    int start = ActivePageIndex();
    int i = start;
    TTabSheet* found = nullptr;
    for (int step = 0; step < n; ++step) {
        i = start < 0 && step == 0 ? (forward ? 0 : n - 1) : ((forward ? i + 1 : i - 1) % n + n) % n;
        if (i == start) break;
        TTabSheet* p = Pages(i);
        if (p->TabVisible() && p->Enabled()) { found = p; break; }
    }
    // No page with a visible, enabled tab (all tabs hidden, say): nothing changes.
    if (!found || found == ActivePage()) return false;
    // CanChange may refuse the switch; Change is announced only once the new page is active.
    if (!CanChange()) return false;
    SetActivePage(found);
    Change();
    return true;
}

void TUiPageControl::CtrlTab(bool forward) {
    if (FHandleGlobalTab) CyclePage(forward);
    else TPageControl::CtrlTab(forward);
}

// A hit counts only on a tab's icon or label; the tab index the native control returns is matched
// against each page's TabIndex, not used as a page index.
bool TUiPageControl::IsDisabledTabAt(int x, int y) {
    TCHITTESTINFO hit{};
    hit.pt = POINT{x, y};
    int tab = static_cast<int>(SendMessageA(FHandle, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (tab < 0 || !(hit.flags & (TCHT_ONITEMICON | TCHT_ONITEMLABEL))) return false;
    for (int i = 0; i < PageCount(); ++i)
        if (Pages(i)->TabIndex() == tab) return !Pages(i)->Enabled();
    return false;
}

LRESULT TUiPageControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        // Coordinates go through short so points left of or above the control keep their sign;
        // returning 0 swallows the click on a disabled page's tab.
        if (!IsDesigning() && IsDisabledTabAt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))
            return 0;
        break;
    case TCM_ADJUSTRECT: {
        LRESULT r = TPageControl::WndProc(msg, wParam, lParam);
        // wParam FALSE asks for the page area; a ClientBorderWidth of 1 gives grow 3, widening the
        // rectangle by 3 pixels on each side, while a width above 4 shrinks it.
        if (!wParam && FClientBorderWidth != PlatformBorderWidth && lParam) {
            int grow = PlatformBorderWidth - FClientBorderWidth;
            InflateRect(reinterpret_cast<RECT*>(lParam), grow, grow);
        }
        return r;
    }
    case WM_MOUSEMOVE:
        // OnMouseEnter fires when FHover.Moved returns true, not while designing; both mouse
        // messages still reach the base WndProc.
        if (FHover.Moved(FHandle) && !IsDesigning() && OnMouseEnter) OnMouseEnter(this);
        break;
    case WM_MOUSELEAVE:
        if (FHover.Left() && OnMouseLeave) OnMouseLeave(this);
        break;
    default:
        break;
    }
    return TPageControl::WndProc(msg, wParam, lParam);
}

// ---- for window descriptions

void RegisterUiPageControlClass() {
    using namespace controls_internal;
    // Binds the property and event names of window descriptions to the setters of this class.
    TClassRegistration<TUiPageControl>("TUiPageControl", "TPageControl")
        .Bool("HandleGlobalTab", &TUiPageControl::SetHandleGlobalTab)
        .Int("ClientBorderWidth", &TUiPageControl::SetClientBorderWidth)
        .Bool("DrawTabShadow", &TUiPageControl::SetDrawTabShadow)
        .Bool("HideAllTabs", &TUiPageControl::SetHideAllTabs)
        .Custom("HintColor", ColorProperty(&TUiPageControl::SetHintColor))
        .Event<TNotifyEvent>("OnMouseEnter", &TUiPageControl::SetOnMouseEnter)
        .Event<TNotifyEvent>("OnMouseLeave", &TUiPageControl::SetOnMouseLeave);
}
