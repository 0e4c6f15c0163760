// desktop/CheckBox.cpp -- check boxes and radio buttons
#include "CheckBox.h"

#include <algorithm>
#include <vector>

TCheckBox::TCheckBox(TComponent* owner) : TControl(owner) {
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
    SetParentColor(true);
}

void TCheckBox::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.ClassName = "BUTTON";
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | BS_AUTOCHECKBOX;
    params.ExStyle = 0;
}

void TCheckBox::CreateWnd() {
    TControl::CreateWnd();
    // A new BUTTON window starts unchecked, so a state set without a window, or saved by
    // DestroyWnd, is put back here.
    if (FChecked) SendMessageA(FHandle, BM_SETCHECK, BST_CHECKED, 0);
}

void TCheckBox::DestroyWnd() {
    // Reads the window's state before it goes, so a click by the user survives the window being
    // remade.
    if (FHandle) FChecked = Checked();
    TControl::DestroyWnd();
}

bool TCheckBox::Checked() const {
    if (FHandle) return SendMessageA(FHandle, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return FChecked;
}

void TCheckBox::SetChecked(bool value) {
    // Compared before anything is set, so Click fires only on a real change, and never while
    // loading.
    bool changed = Checked() != value;
    FChecked = value;
    if (FHandle) SendMessageA(FHandle, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (changed && !IsLoading()) Click();
}

void TCheckBox::CNCommand(WORD code) {
    if (code != BN_CLICKED) return;
    // BS_AUTOCHECKBOX has already toggled itself; FChecked follows the window before the handler
    // runs.
    FChecked = Checked();
    Click();
}

TRadioButton::TRadioButton(TComponent* owner) : TCheckBox(owner) {}

void TRadioButton::CreateParams(TCreateParams& params) {
    TCheckBox::CreateParams(params);
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | BS_RADIOBUTTON;
}

void TRadioButton::SetChecked(bool value) {
    bool changed = Checked() != value;
    FChecked = value;
    if (FHandle) SendMessageA(FHandle, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
    // Unticks every other checked radio button of the same parent; their SetChecked(false) never
    // clicks, as Click needs value true.
    if (value && Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
            if (other && other != this && other->Checked()) other->SetChecked(false);
        }
    }
    if (changed && value && !IsLoading()) Click();
}

bool TRadioButton::TakesTabFocus() const {
    if (!TCheckBox::TakesTabFocus()) return false;
    // Tab reaches the checked button, or, when none of the visible enabled ones is checked, only
    // the first of them.
    if (Checked() || !Parent()) return true;
    const TRadioButton* first = nullptr;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
        if (!other || !other->Visible() || !other->Enabled()) continue;
        if (other->Checked()) return false;
        if (!first) first = other;
    }
    return first == this;
}

TRadioButton* TRadioButton::Neighbour(bool forward) {
    if (!Parent()) return this;
    std::vector<TRadioButton*> group;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* r = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); r && (r == this || (r->Visible() && r->Enabled())))
            group.push_back(r);
    const int n = static_cast<int>(group.size());
    const int at = static_cast<int>(std::find(group.begin(), group.end(), this) - group.begin());
    // Wraps both ways: with n = 3 and at = 0 going back, (-1 % 3 + 3) % 3 = 2, the last button.
    return group[static_cast<size_t>(((forward ? at + 1 : at - 1) % n + n) % n)];
}

void TRadioButton::CNCommand(WORD code) {
    // A plain radio button style: we tick it ourselves so the rule above holds for the user too.
    if (code == BN_CLICKED && !Checked()) SetChecked(true);
}
