// desktop/Form.cpp -- top-level windows, modal loops, closing and the dialog keyboard
//
// A form read from a description (InitDescription) is fsCreating while its properties are read
// and its load steps run; it shows nothing then, since a dialog shown from a load step runs its
// modal loop meanwhile. Made visible meanwhile, it shows at the application's next idle moment
// (fsDueAtIdle), after the idle handlers that may still move or size it, so it is drawn once,
// as it ends up. ShowModal runs the application's HandleMessage until ModalResult is set and
// CloseQuery agrees, or the application ends (fsModal); idle events arrive inside it.
//
// The keyboard is the form's own, not the dialog manager's: Tab through the dialog manager never
// stops on a window that holds controls (a tab control holding its pages), walks through the
// controls of a page that is hidden, and, with the focus on such a control, its search for a
// mnemonic (any key typed) never ends. TApplication hands every key message to DialogMessage.
#include "Form.h"

#include "Application.h"
#include "Button.h"
#include "CheckBox.h"
#include "Classes.h"
#include "DescriptionReader.h"
#include "PageControl.h"

namespace {

DWORD StyleFor(TFormBorderStyle border, unsigned icons) {
    DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    switch (border) {
    case TFormBorderStyle::bsNone: style |= WS_POPUP; break;
    case TFormBorderStyle::bsSingle: style |= WS_CAPTION | WS_BORDER; break;
    case TFormBorderStyle::bsSizeable: style |= WS_CAPTION | WS_THICKFRAME; break;
    case TFormBorderStyle::bsDialog: style |= WS_POPUP | WS_CAPTION | DS_MODALFRAME; break;
    case TFormBorderStyle::bsToolWindow: style |= WS_CAPTION | WS_BORDER; break;
    case TFormBorderStyle::bsSizeToolWin: style |= WS_CAPTION | WS_THICKFRAME; break;
    }
    if (border != TFormBorderStyle::bsNone && (icons & biSystemMenu)) {
        style |= WS_SYSMENU;
        if (border != TFormBorderStyle::bsDialog && border != TFormBorderStyle::bsToolWindow &&
            border != TFormBorderStyle::bsSizeToolWin) {
            if (icons & biMinimize) style |= WS_MINIMIZEBOX;
            if (icons & biMaximize) style |= WS_MAXIMIZEBOX;
        }
    }
    return style;
}

DWORD ExStyleFor(TFormBorderStyle border, TFormStyle formStyle) {
    DWORD ex = WS_EX_CONTROLPARENT;
    if (border == TFormBorderStyle::bsDialog) ex |= WS_EX_DLGMODALFRAME;
    if (border == TFormBorderStyle::bsToolWindow || border == TFormBorderStyle::bsSizeToolWin) ex |= WS_EX_TOOLWINDOW;
    if (formStyle == TFormStyle::fsStayOnTop) ex |= WS_EX_TOPMOST;
    return ex;
}

// Disables the other enabled top-level windows of this thread while a modal form runs.
struct TTaskWindows {
    std::vector<HWND> Disabled;
    HWND Except;
    static BOOL CALLBACK Disable(HWND hwnd, LPARAM param) {
        auto* self = reinterpret_cast<TTaskWindows*>(param);
        if (hwnd != self->Except && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
            EnableWindow(hwnd, FALSE);
            self->Disabled.push_back(hwnd);
        }
        return TRUE;
    }
    explicit TTaskWindows(HWND except) : Except(except) {
        EnumThreadWindows(GetCurrentThreadId(), &Disable, reinterpret_cast<LPARAM>(this));
    }
    ~TTaskWindows() {
        for (HWND h : Disabled)
            if (IsWindow(h)) EnableWindow(h, TRUE);
    }
};

// The first button inside control, in child order, that shows, is enabled and plays the role
// (Default, Cancel).
TButton* FindButton(TControl& control, bool (TButton::*role)() const) {
    for (int i = 0; i < control.ControlCount(); ++i) {
        TControl* c = control.Controls(i);
        if (!c->Visible() || !c->Enabled() || !c->HandleAllocated()) continue;
        auto* b = dynamic_cast<TButton*>(c);
        if (b && (b->*role)()) return b;
        if (TButton* inner = FindButton(*c, role)) return inner;
    }
    return nullptr;
}

bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// A window keys may go to: it and every window around it up to root shown and enabled.
bool IsUsable(HWND hwnd, HWND root) {
    for (HWND h = hwnd; h; h = GetParent(h)) {
        if ((GetWindowLongA(h, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) return false;
        if (h == root) return true;
    }
    return false;
}

} // namespace

TForm::TForm(TComponent* owner) : TControl(owner) {
    SetVisible(false);
    MakeWindow();
}

TForm::~TForm() {
    if (OnDestroy) {
        try { OnDestroy(this); } catch (...) { HandleCallbackException(); }
    }
    if (Application) {
        Application->ForgetShowWhenIdle(this);
        if (Application->MainForm() == this) Application->ForgetMainForm();
    }
}

void TForm::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.Style = StyleFor(FBorderStyle, FBorderIcons);
    params.ExStyle = ExStyleFor(FBorderStyle, FFormStyle);
    params.Parent = nullptr;
    auto* ownerForm = dynamic_cast<TForm*>(Owner());
    if (ownerForm && ownerForm->HandleAllocated())
        params.Parent = ownerForm->WindowHandle();
    else if (Application)
        params.Parent = Application->Handle();
    // Owned by the hidden application window, the form needs this to get a taskbar button.
    if (!ownerForm) params.ExStyle |= WS_EX_APPWINDOW;
}

void TForm::InitDescription(const std::string& className) {
    FState = TFormState::fsCreating;
    try {
        LoadDescription(this, RequireClassInfo(className), DescriptionResource(className));
        if (OnCreate) OnCreate(this);
    } catch (...) {
        FState = TFormState::fsReady;
        throw;
    }
    const bool shows = FState == TFormState::fsCreatingShown;
    FState = TFormState::fsReady;
    if (!shows) return;
    // Whatever runs at the first idle moment (a start-up sequence) may resize or move the form:
    // hidden until then, it is drawn once, as it ends up.
    if (Application) {
        FState = TFormState::fsDueAtIdle;
        Application->ShowFormWhenIdle(this);
    } else {
        SetVisible(true);
    }
}

void TForm::ShowWhenIdle() {
    if (FState == TFormState::fsDueAtIdle) SetVisible(true);
}

void TForm::RecreateStyle() {
    if (!FHandle) return;
    int cw = ClientWidth(), ch = ClientHeight();
    ApplyStyles();
    SetClientWidth(cw);
    SetClientHeight(ch);
}

void TForm::ApplyStyles() {
    FWindowFrame = WantedFrame();
    SetWindowLongA(FHandle, GWL_STYLE, static_cast<LONG>(StyleFor(FBorderStyle, FBorderIcons) | (Visible() ? WS_VISIBLE : 0)));
    DWORD ex = ExStyleFor(FBorderStyle, FFormStyle) | (dynamic_cast<TForm*>(Owner()) ? 0 : WS_EX_APPWINDOW);
    SetWindowLongA(FHandle, GWL_EXSTYLE, static_cast<LONG>(ex));
    SetWindowPos(FHandle, FFormStyle == TFormStyle::fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TForm::StyleChanged() {
    // While the description is read, ApplyDescribedFrame applies it with the client size.
    if (!IsReading()) RecreateStyle();
}

// Every restyle and resize of a top-level window costs several trips to the window server under
// Wine: what the description set of them is applied once, and before the controls are laid
// out, in the client area they get.
void TForm::ApplyDescribedFrame() {
    const bool restyle = FWindowFrame != WantedFrame();
    if (!FHandle || !(restyle || FWantedClientWidth >= 0 || FWantedClientHeight >= 0)) return;
    // As RecreateStyle does, a new frame keeps the client size the form had, unless one is asked for.
    RECT client;
    GetClientRect(FHandle, &client);
    const int cw = FWantedClientWidth >= 0 ? FWantedClientWidth : client.right;
    const int ch = FWantedClientHeight >= 0 ? FWantedClientHeight : client.bottom;
    if (restyle) ApplyStyles();
    FWantedClientWidth = FWantedClientHeight = -1;
    RECT window;
    GetWindowRect(FHandle, &window);
    GetClientRect(FHandle, &client);
    SetBounds(Left(), Top(), cw + (window.right - window.left) - client.right, ch + (window.bottom - window.top) - client.bottom);
}

void TForm::CreateMissingWindows(bool evenDeferred) {
    ApplyDescribedFrame();
    TControl::CreateMissingWindows(evenDeferred);
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    StyleChanged();
}

void TForm::SetBorderIcons(unsigned value) {
    if (FBorderIcons == value) return;
    FBorderIcons = value;
    StyleChanged();
}

void TForm::SetFormStyle(TFormStyle value) {
    if (FFormStyle == value) return;
    FFormStyle = value;
    StyleChanged();
}

void TForm::Center() { CenterAtSize(Width(), Height()); }

void TForm::CenterAtSize(int width, int height) {
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    SetBounds(work.left + ((work.right - work.left) - width) / 2, work.top + ((work.bottom - work.top) - height) / 2,
              width, height);
}

void TForm::ApplyPosition() {
    if (FPositioned) return;
    FPositioned = true;
    switch (FPosition) {
    case TPosition::poScreenCenter:
    case TPosition::poDesktopCenter:
        Center();
        break;
    case TPosition::poMainFormCenter:
    case TPosition::poOwnerFormCenter: {
        TForm* other = FPosition == TPosition::poOwnerFormCenter ? dynamic_cast<TForm*>(Owner()) : nullptr;
        if (!other && Application) other = Application->MainForm();
        if (other && other != this && other->Visible())
            SetBounds(other->Left() + (other->Width() - Width()) / 2, other->Top() + (other->Height() - Height()) / 2,
                      Width(), Height());
        else
            Center();
        break;
    }
    default:
        break;
    }
}

void TForm::SetVisible(bool value) {
    // While its description is read (and a dialog shown from a load step runs its loop), a form
    // only notes whether to show: it appears once whole.
    if (IsCreating()) {
        FState = value ? TFormState::fsCreatingShown : TFormState::fsCreating;
        return;
    }
    if (FState == TFormState::fsDueAtIdle) FState = TFormState::fsReady;
    if (value == Visible() && (!FHandle || value == (IsWindowVisible(FHandle) != FALSE))) return;
    if (value) ApplyPosition();
    TControl::SetVisible(value);
    if (!FHandle) return;
    if (value) {
        ShowWindow(FHandle, SW_SHOWNORMAL);
        if (OnShow) OnShow(this);
    } else if (OnHide) {
        OnHide(this);
    }
}

void TForm::BringToForeground() {
    if (!FHandle) return;
    if (IsIconic(FHandle)) ShowWindow(FHandle, SW_RESTORE);
    SetForegroundWindow(FHandle);
}

int TForm::ShowModal() {
    FModalResult = mrNone;
    FState = TFormState::fsModal;
    HWND previousActive = GetActiveWindow();
    {
        TTaskWindows disabled(FHandle);
        SetVisible(true);
        SetForegroundWindow(FHandle);
        while (FModalResult == mrNone && Application && !Application->Terminated()) {
            Application->HandleMessage();
            if (FModalResult != mrNone && !CloseQuery()) FModalResult = mrNone;
        }
        if (FModalResult == mrNone) FModalResult = mrCancel;
        SetVisible(false);
    }
    FState = TFormState::fsReady;
    if (previousActive && IsWindow(previousActive)) SetActiveWindow(previousActive);
    return FModalResult;
}

void TForm::SetModalResult(int value) {
    FModalResult = value;
    // Set from an idle handler, the result would otherwise wait for the next message to be seen.
    if (value != mrNone && IsModal() && FHandle) PostMessageA(FHandle, WM_NULL, 0, 0);
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (IsModal()) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    bool isMain = Application && Application->MainForm() == this;
    TCloseAction action = isMain ? TCloseAction::caFree : TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    if (action == TCloseAction::caNone) return;
    if (isMain) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case TCloseAction::caHide: SetVisible(false); break;
    case TCloseAction::caMinimize: ShowWindow(FHandle, SW_MINIMIZE); break;
    case TCloseAction::caFree: SetVisible(false); Application->ReleaseForm(this); break;
    default: break;
    }
}

bool TForm::DialogKey(WORD key) {
    if (key != VK_RETURN && key != VK_ESCAPE) return false;
    TButton* button = nullptr;
    if (key == VK_RETURN) {
        // Enter is the focused button's, as a click; elsewhere the default button's.
        auto* focused = dynamic_cast<TButton*>(ControlAround(GetFocus()));
        button = focused && ParentForm(focused) == this && IsUsable(focused->WindowHandle(), FHandle)
                     ? focused
                     : FindButton(*this, &TButton::Default);
    } else {
        button = FindButton(*this, &TButton::Cancel);
        // Without a cancel button Escape asks a modal form to close; CloseQuery may refuse.
        if (!button && IsModal()) {
            SetModalResult(mrCancel);
            return true;
        }
    }
    if (!button) return false;
    button->Click();
    return true;
}

bool TForm::DialogMessage(MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    RedirectFromUnusable(msg);
    if (msg.message == WM_KEYDOWN && NavigationKey(msg)) return true;
    return IsDialogMessageA(FHandle, &msg) != FALSE;
}

void TForm::RedirectFromUnusable(MSG& msg) {
    if (msg.hwnd == FHandle || IsUsable(msg.hwnd, FHandle)) return;
    // Nothing should leave the focus there (ReleaseFocus), but the dialog manager never ends its
    // search from such a window: the key goes where the form puts the focus now.
    if (!IsUsable(GetFocus(), FHandle)) {
        TControl* first = FindNextTabStop(nullptr, true);
        ::SetFocus(first ? first->WindowHandle() : FHandle);
    }
    const HWND focus = GetFocus();
    msg.hwnd = focus && IsUsable(focus, FHandle) ? focus : FHandle;
}

bool TForm::NavigationKey(const MSG& msg) {
    const WPARAM key = msg.wParam;
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) return RadioArrow(msg);
    if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE) return false;
    // What a control asks for itself stays its own (a multi-line edit's Enter, say).
    const LRESULT wants = msg.hwnd == FHandle ? 0 : SendMessageA(msg.hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&msg));
    if (wants & DLGC_WANTMESSAGE) return false;
    if (key == VK_TAB) {
        if (KeyDown(VK_CONTROL)) {
            CtrlTab(!KeyDown(VK_SHIFT));
            return true;
        }
        if (wants & DLGC_WANTTAB) return false;
        SelectNext(!KeyDown(VK_SHIFT));
        ShowFocusCues();
        return true;
    }
    if (wants & DLGC_WANTALLKEYS) return false;
    DialogKey(static_cast<WORD>(key));
    return true;
}

// An arrow on a radio button chooses the next (Right, Down) or previous one of its group, and
// the focus goes there. The system's button leaves a plain radio button unchosen when it gets
// the focus, and the dialog manager chooses only those that choose themselves. Chosen before
// it is focused: Wine's button draws the focus rectangle with XOR, at WM_SETFOCUS and again at
// every BM_SETCHECK while focused, so a check after the focus wipes the rectangle out.
bool TForm::RadioArrow(const MSG& msg) {
    auto* radio = dynamic_cast<TRadioButton*>(ControlAround(msg.hwnd));
    if (!radio || ParentForm(radio) != this) return false;
    TRadioButton* next = radio->Neighbour(msg.wParam == VK_RIGHT || msg.wParam == VK_DOWN);
    if (next && next != radio) {
        next->SetChecked(true);
        next->SetFocus();
    }
    ShowFocusCues();
    return true;
}

// The keyboard moved the focus, so from now on it shows where the focus is, as after the dialog
// manager's own Tab and arrows: a window opened by the mouse where Windows hides keyboard cues
// starts with the focus rectangle hidden (UISF_HIDEFOCUS), and only WM_CHANGEUISTATE clears it.
void TForm::ShowFocusCues() {
    if (FHandle) SendMessageA(FHandle, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

void TForm::SelectNext(bool forward) {
    TControl* from = ControlAround(GetFocus());
    if (from == this || (from && ParentForm(from) != this)) from = nullptr;
    FocusControl(FindNextTabStop(from, forward));
}

void TForm::FocusControl(TControl* control) {
    if (!control || !control->HandleAllocated()) return;
    const HWND hwnd = control->WindowHandle();
    ::SetFocus(hwnd);
    // An edit reached by the keyboard has all its text selected, as in a dialog.
    if (SendMessageA(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(hwnd, EM_SETSEL, 0, -1);
}

// Ctrl+Tab changes the page of the innermost page control that holds the focus; failing that,
// of one that takes it from anywhere on the form.
void TForm::CtrlTab(bool forward) {
    TControl* focused = ControlAround(GetFocus());
    if (focused && ParentForm(focused) == this)
        for (TControl* c = focused; c != this; c = c->Parent())
            if (auto* pages = dynamic_cast<TPageControl*>(c); pages && pages->HandlesCtrlTab(true)) {
                pages->CtrlTab(forward);
                return;
            }
    // Depth first in child order, through what shows and is enabled only.
    std::vector<TControl*> pending{this};
    while (!pending.empty()) {
        TControl* c = pending.back();
        pending.pop_back();
        if (auto* pages = dynamic_cast<TPageControl*>(c); pages && pages->HandlesCtrlTab(false)) {
            pages->CtrlTab(forward);
            return;
        }
        for (int i = c->ControlCount() - 1; i >= 0; --i)
            if (TControl* child = c->Controls(i); child->Visible() && child->Enabled()) pending.push_back(child);
    }
}

void TForm::RestoreFocus() {
    const HWND saved = FFocusOnDeactivate;
    FFocusOnDeactivate = nullptr;
    if (saved && IsWindow(saved) && IsUsable(saved, FHandle) && saved != FHandle) {
        ::SetFocus(saved);
        return;
    }
    FocusControl(FindNextTabStop(nullptr, true));
}

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == CreateAllWindowsMessage()) {
        CreateMissingWindows(true);
        return 1;
    }
    if (msg == PublishNamesMessage()) {
        PublishNames();
        return 1;
    }
    switch (msg) {
    case WM_CLOSE:
        Close();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            // The default handling gives the focus to the form itself: the control that had it
            // gets it back, and a form activated for the first time gives it to its first tab stop.
            DefaultHandler(msg, wParam, lParam);
            if (!HIWORD(wParam)) RestoreFocus();
            if (Application) Application->SetActiveForm(this);
            if (OnActivate) OnActivate(this);
            return 0;
        }
        if (const HWND focus = GetFocus(); focus && IsChild(FHandle, focus)) FFocusOnDeactivate = focus;
        if (OnDeactivate) OnDeactivate(this);
        break;
    case WM_SYSCOMMAND:
        // The main form's minimise button minimises the application, so its hooks (minimise to tray) see it.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == this) {
            Application->Minimize();
            return 0;
        }
        break;
    case DM_GETDEFID:
        // The dialog manager asks which button Enter clicks: the default button, when there is one.
        if (TButton* b = FindButton(*this, &TButton::Default))
            return MAKELRESULT(GetDlgCtrlID(b->WindowHandle()), DC_HASDEFID);
        return 0;
    case WM_COMMAND:
        // IDCANCEL with no control (from the dialog manager, say) is Escape.
        if (lParam == 0 && LOWORD(wParam) == IDCANCEL) {
            DialogKey(VK_ESCAPE);
            return 0;
        }
        break;
    default:
        break;
    }
    return TControl::WndProc(msg, wParam, lParam);
}

TForm* ParentForm(TControl* control) {
    for (TControl* c = control; c; c = c->Parent())
        if (auto* form = dynamic_cast<TForm*>(c)) return form;
    return nullptr;
}

void RegisterFormClasses() {
    TClassRegistration<TForm>("TForm", "TControl")
        .Custom("ClientWidth", [](TForm& f, const TPropValue& v, TLoadContext&) { f.FWantedClientWidth = v.AsInteger(); })
        .Custom("ClientHeight", [](TForm& f, const TPropValue& v, TLoadContext&) { f.FWantedClientHeight = v.AsInteger(); })
        .Enum<TFormBorderStyle>("BorderStyle", &TForm::SetBorderStyle,
                                {{"bsNone", TFormBorderStyle::bsNone}, {"bsSingle", TFormBorderStyle::bsSingle},
                                 {"bsSizeable", TFormBorderStyle::bsSizeable}, {"bsDialog", TFormBorderStyle::bsDialog},
                                 {"bsToolWindow", TFormBorderStyle::bsToolWindow},
                                 {"bsSizeToolWin", TFormBorderStyle::bsSizeToolWin}})
        .Custom("BorderIcons", [](TForm& f, const TPropValue& v, TLoadContext& ctx) {
            unsigned icons = 0;
            for (const std::string& s : v.AsSet()) {
                if (SameTextAscii(s, "biSystemMenu")) icons |= biSystemMenu;
                else if (SameTextAscii(s, "biMinimize")) icons |= biMinimize;
                else if (SameTextAscii(s, "biMaximize")) icons |= biMaximize;
                else if (SameTextAscii(s, "biHelp")) icons |= biHelp;
                else throw EDescriptionError(ctx.Where + ": unknown border icon " + s);
            }
            f.SetBorderIcons(icons);
        })
        .Enum<TPosition>("Position", &TForm::SetPosition,
                         {{"poDesigned", TPosition::poDesigned}, {"poDefault", TPosition::poDefault},
                          {"poDefaultPosOnly", TPosition::poDefaultPosOnly},
                          {"poDefaultSizeOnly", TPosition::poDefaultSizeOnly},
                          {"poScreenCenter", TPosition::poScreenCenter}, {"poDesktopCenter", TPosition::poDesktopCenter},
                          {"poMainFormCenter", TPosition::poMainFormCenter},
                          {"poOwnerFormCenter", TPosition::poOwnerFormCenter}})
        .Enum<TFormStyle>("FormStyle", &TForm::SetFormStyle,
                          {{"fsNormal", TFormStyle::fsNormal}, {"fsStayOnTop", TFormStyle::fsStayOnTop}})
        .Ignore("OldCreateOrder")
        .Ignore("PixelsPerInch")
        .Ignore("TextHeight")
        .Ignore("Scaled")
        .Ignore("KeyPreview")
        .Event<TNotifyEvent>("OnCreate", &TForm::SetOnCreate)
        .Event<TNotifyEvent>("OnShow", &TForm::SetOnShow)
        .Event<TNotifyEvent>("OnHide", &TForm::SetOnHide)
        .Event<TNotifyEvent>("OnDestroy", &TForm::SetOnDestroy)
        .Event<TNotifyEvent>("OnActivate", &TForm::SetOnActivate)
        .Event<TNotifyEvent>("OnDeactivate", &TForm::SetOnDeactivate)
        .Event<TCloseEvent>("OnClose", &TForm::SetOnClose)
        .Event<TCloseQueryEvent>("OnCloseQuery", &TForm::SetOnCloseQuery);
}
