// desktop/Form.h -- TForm: a top-level window built from its description, shown modeless or modal,
// with the keyboard of a dialog (Tab, Shift+Tab, Ctrl+Tab, Enter, Escape)
#pragma once
#include "Controls.h"

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                       poMainFormCenter, poOwnerFormCenter };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };

// Modal results, as the buttons of a dialog set them.
constexpr int mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrAbort = IDABORT, mrRetry = IDRETRY, mrIgnore = IDIGNORE,
              mrYes = IDYES, mrNo = IDNO, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14;

using TCloseEvent = TBoundMethod<void(TObject* sender, TCloseAction& action)>;

// Where a form is in its life.
enum class TFormState {
    fsReady,           // shown or hidden as Visible says
    fsCreating,        // its description is read and its load steps run: it shows nothing meanwhile
    fsCreatingShown,   // the same, and made visible meanwhile: it shows once whole
    fsDueAtIdle,       // whole, and to show at the application's next idle moment
    fsModal,           // shown by ShowModal, whose loop runs
};

class TForm : public TControl {
public:
    explicit TForm(TComponent* owner);             // an empty form; derived forms then call InitDescription
    ~TForm() override;

    TFormBorderStyle BorderStyle() const noexcept { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    unsigned BorderIcons() const noexcept { return FBorderIcons; }
    void SetBorderIcons(unsigned value);
    TPosition Position() const noexcept { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    TFormStyle FormStyle() const noexcept { return FFormStyle; }
    void SetFormStyle(TFormStyle value);
    int ModalResult() const noexcept { return FModalResult; }
    void SetModalResult(int value);                // wakes a modal loop that waits for messages
    bool IsModal() const noexcept { return FState == TFormState::fsModal; }
    TFormState State() const noexcept { return FState; }

    void SetVisible(bool value) override;
    // Made visible by its description, the form shows at the application's next idle moment
    // (or at the first SetVisible(true) before it); until then it is neither visible nor shown.
    bool ShowsWhenIdle() const noexcept { return FState == TFormState::fsDueAtIdle; }
    void ShowWhenIdle();                           // the idle moment came: shows it if still due
    int ShowModal();                               // runs until ModalResult is set or the application ends
    void Close();                                  // asks CloseQuery, then OnClose decides
    virtual bool CloseQuery();
    void Center();                                 // centred on the work area of the screen
    void CenterAtSize(int width, int height);      // that size and centred, in one move
    // A key a control hands to its form: Enter clicks the focused button, else the default
    // button; Escape the cancel button, else it ends a modal form (enabled and showing buttons
    // only); true: it did.
    bool DialogKey(WORD key);
    // A key message for a window of this form, before it is dispatched: Tab and Shift+Tab move
    // the focus through the tab stops that show, Ctrl+Tab and Ctrl+Shift+Tab change the page of
    // the page control that holds the focus, Enter and Escape as DialogKey, the arrows on a radio
    // button choose the next one of its group; then the dialog manager's keys (mnemonics). A key
    // meant for a control that hides or is disabled goes to the focus the form gives instead.
    // true: handled, not to be dispatched.
    bool DialogMessage(MSG& msg);
    void BringToForeground();

    TNotifyEvent OnCreate, OnShow, OnHide, OnDestroy, OnActivate, OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    void SetOnCreate(const TNotifyEvent& e) { OnCreate = e; }
    void SetOnShow(const TNotifyEvent& e) { OnShow = e; }
    void SetOnHide(const TNotifyEvent& e) { OnHide = e; }
    void SetOnDestroy(const TNotifyEvent& e) { OnDestroy = e; }
    void SetOnActivate(const TNotifyEvent& e) { OnActivate = e; }
    void SetOnDeactivate(const TNotifyEvent& e) { OnDeactivate = e; }
    void SetOnClose(const TCloseEvent& e) { OnClose = e; }
    void SetOnCloseQuery(const TCloseQueryEvent& e) { OnCloseQuery = e; }

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void CreateMissingWindows(bool evenDeferred = false) override;

protected:
    // Reads the description compiled in for className (its RCDATA resource), then fires OnCreate;
    // a Visible set meanwhile (by the description, say) shows the form at the next idle moment.
    void InitDescription(const std::string& className);
    void CreateParams(TCreateParams& params) override;
    void RecreateStyle();

private:
    // The look of the frame, as the window has it and as the properties ask for it.
    struct TFrame {
        TFormBorderStyle Border;
        unsigned Icons;
        TFormStyle Style;
        bool operator==(const TFrame&) const = default;
    };
    TFrame WantedFrame() const noexcept { return {FBorderStyle, FBorderIcons, FFormStyle}; }
    bool IsCreating() const noexcept { return FState == TFormState::fsCreating || FState == TFormState::fsCreatingShown; }
    void ApplyPosition();
    void StyleChanged();                           // now, or before the controls get windows when reading
    void ApplyStyles();                            // the window's styles and frame, as they stand
    void ApplyDescribedFrame();
    bool NavigationKey(const MSG& msg);            // Tab, Ctrl+Tab, Enter, Escape, arrows; true: handled
    bool RadioArrow(const MSG& msg);
    void ShowFocusCues();                          // the focus rectangle shown from now on
    void SelectNext(bool forward);                 // the focus to the next tab stop, wrapping
    void CtrlTab(bool forward);
    void FocusControl(TControl* control);
    void RestoreFocus();                           // on activation: where it was, or the first tab stop
    void RedirectFromUnusable(MSG& msg);
    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    unsigned FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition FPosition = TPosition::poDesigned;
    TFormStyle FFormStyle = TFormStyle::fsNormal;
    int FModalResult = mrNone;
    TFormState FState = TFormState::fsReady;
    bool FPositioned = false;                      // placed as Position says, at its first show
    // What a description asks of the frame is applied in one go before the controls get windows.
    TFrame FWindowFrame = WantedFrame();
    int FWantedClientWidth = -1, FWantedClientHeight = -1;
    HWND FFocusOnDeactivate = nullptr;             // the control that had the focus when the form lost it
    friend void RegisterFormClasses();
};

// The form a control sits on (the control itself when it is a form); null when there is none.
TForm* ParentForm(TControl* control);

void RegisterFormClasses();
