// updater/Main.cpp -- the updater's window: the update cycle's steps, progress and messages
#include "updater/Main.h"

#include "desktop/Application.h"
#include "desktop/Classes.h"
#include "desktop/Dialogs.h"
#include "desktop/Label.h"
#include "desktop/PageControl.h"
#include "desktop/SysUtils.h"
#include "Varnel2/Varnel2.h"
#include "shared/HttpFetch.h"
#include "shared/SharedClasses.h"
#include "shared/UiDirectories.h"
#include "shared/UpdateSite.h"
#include "updater/UpdateCycle.h"
#include "updater/ZipComponent.h"
#include "updater/ZipMessageUi.h"

namespace {

// The step arrow's top is step * StepRowHeight + FirstStepTop, so step 2 sits at 48.
constexpr int StepRowHeight = 16;
constexpr int FirstStepTop = 16;

} // namespace

// FQuestions exists from construction on, so ArchiveQuestions can dereference it whenever the
// cycle asks.
Tmain::Tmain(TComponent* owner) : TForm(owner), FQuestions(std::make_unique<TZipMessageUi>()) { InitDescription("Tmain"); }

// The cycle goes first: it hands the zip component back its own questions.
Tmain::~Tmain() { FCycle.reset(); }

void Tmain::SetStatus(int step) { pos->SetTop(step * StepRowHeight + FirstStepTop); }

// The flag is set before Close because FormCloseQuery answers with FMayClose; without it the close
// would be refused.
void Tmain::UpdExit() {
    FMayClose = true;
    Close();
}

void Tmain::SetProgramFolder(const std::string& folder) { FProgramFolder = IncludeTrailingBackslash(folder); }

// A null UserName gives an empty caption. The program folder defaults to the executable's folder
// only when nothing set one before.
void Tmain::FormCreate(TObject*) {
    FMayClose = false;
    const char* name = UserName();
    luser->SetCaption(name ? name : "");
    if (FProgramFolder.empty()) SetProgramFolder(ExtractFilePath(Application->ExeName()));
    // The site is named once, in UpdateSite.h, for both programs; the description leaves it out.
    dllist->SetURL(UpdateListUrl());
    dlfile->SetURL(UpdateArchiveUrl());
    // From here on, FormActivate may start the cycle.
    FCreated = true;
}

// FMayClose turns true only in UpdExit, so any other close is refused.
void Tmain::FormCloseQuery(TObject*, bool& canClose) { canClose = FMayClose; }

void Tmain::FormActivate(TObject*) {
    // Shown while its description is still being read, the window is activated before its
    // components exist: that activation is not the one that starts the cycle.
    if (!FCreated || FCycle) return;
    // The cycle is made once and receives the user key from the hidden label.
    FCycle = std::make_unique<TUpdateCycle>(*this, *dllist, *dlfile, *zip, FProgramFolder, luser->Caption());
    FCycle->Start();
}

// Download events reach the cycle only once it exists; earlier ones are dropped.
void Tmain::dllistError(TObject* sender) {
    if (FCycle) FCycle->ListFailed(sender);
}
void Tmain::dllistDoneFile(TObject* sender, const std::string& fileName, int fileSize) {
    if (FCycle) FCycle->ListDownloaded(sender, fileName, fileSize);
}
void Tmain::dlfileProgress(TObject* sender, int totalSize, int readed) {
    if (FCycle) FCycle->ArchiveProgress(sender, totalSize, readed);
}
void Tmain::dlfileError(TObject* sender) {
    if (FCycle) FCycle->ArchiveFailed(sender);
}
void Tmain::dlfileDoneFile(TObject* sender, const std::string& fileName, int fileSize) {
    if (FCycle) FCycle->ArchiveDownloaded(sender, fileName, fileSize);
}

void Tmain::ShowStep(TUpdateStep step) { SetStatus(static_cast<int>(step)); }

// A total of 0 or less keeps the previous maximum, so a download of unknown size still moves the
// bar's position.
void Tmain::ShowProgress(int totalSize, int readed) {
    if (totalSize > 0) progr->SetMax(totalSize);
    progr->SetPosition(readed);
}

void Tmain::Tell(const std::string& text) { ShowMessage(text); }

TZpUi& Tmain::ArchiveQuestions() { return *FQuestions; }

// The end of the cycle is the path by which the window may close.
void Tmain::CycleEnded() { UpdExit(); }

// Shared classes and the zip component are registered first. The names here map the description's
// fields and handlers onto Tmain's members.
void RegisterUpdaterClasses() {
    RegisterSharedClasses();
    RegisterZipComponentClass();
    TClassRegistration<Tmain>("Tmain", "TForm")
        .Field("pos", &Tmain::pos)
        .Field("luser", &Tmain::luser)
        .Field("progr", &Tmain::progr)
        .Field("dllist", &Tmain::dllist)
        .Field("dlfile", &Tmain::dlfile)
        .Field("zip", &Tmain::zip)
        .Field("dirs", &Tmain::dirs)
        .Handler("FormCreate", &Tmain::FormCreate)
        .Handler("FormCloseQuery", &Tmain::FormCloseQuery)
        .Handler("FormActivate", &Tmain::FormActivate)
        .Handler("dllistError", &Tmain::dllistError)
        .Handler("dllistDoneFile", &Tmain::dllistDoneFile)
        .Handler("dlfileProgress", &Tmain::dlfileProgress)
        .Handler("dlfileError", &Tmain::dlfileError)
        .Handler("dlfileDoneFile", &Tmain::dlfileDoneFile);
}
