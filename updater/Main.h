// updater/Main.h -- Tmain: the updater's window with its five steps; it shows the update cycle
//
// The cycle itself (TUpdateCycle) runs in the download events, which the window hands on; the
// window shows its steps, its download progress and its messages, answers the zip engine's
// questions with message boxes, and closes once the cycle has ended (UpdExit, the only way).
#pragma once
#include <memory>
#include <string>

#include "desktop/Form.h"
#include "updater/UpdaterUi.h"

class TLabel;
class TProgressBar;
class THttpFetch;
class TUiDirectories;
class TZipComponent;
class TZipMessageUi;
class TUpdateCycle;

class Tmain : public TForm, public TUpdaterUi {
public:
    explicit Tmain(TComponent* owner);
    ~Tmain() override;

    // Components of the description.
    TLabel* pos = nullptr;                 // the arrow beside the current step
    TLabel* luser = nullptr;               // hidden: the user key as Varnel2 returns it
    TProgressBar* progr = nullptr;         // the archive download
    THttpFetch* dllist = nullptr;          // the update list -> "updatelist.txt"
    THttpFetch* dlfile = nullptr;          // the update archive -> "update.zip"
    TZipComponent* zip = nullptr;
    TUiDirectories* dirs = nullptr;

    void SetStatus(int step);              // moves the arrow to the step's row
    void UpdExit();                        // allows closing, then closes
    bool MayClose() const noexcept { return FMayClose; }

    // The installation the updater works on, with a trailing "\": its own folder, unless the
    // program body (a copy run from elsewhere) or a test set another before the first activation.
    const std::string& ProgramFolder() const noexcept { return FProgramFolder; }
    void SetProgramFolder(const std::string& folder);

    // Handlers.
    void FormCreate(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void FormActivate(TObject* sender);    // the first activation after creation starts the cycle
    void dllistError(TObject* sender);
    void dllistDoneFile(TObject* sender, const std::string& fileName, int fileSize);
    void dlfileProgress(TObject* sender, int totalSize, int readed);
    void dlfileError(TObject* sender);
    void dlfileDoneFile(TObject* sender, const std::string& fileName, int fileSize);

    // TUpdaterUi: the cycle shown.
    void ShowStep(TUpdateStep step) override;
    void ShowProgress(int totalSize, int readed) override;
    void Tell(const std::string& text) override;
    TZpUi& ArchiveQuestions() override;
    void CycleEnded() override;

private:
    bool FCreated = false;
    bool FMayClose = false;
    std::string FProgramFolder;
    std::unique_ptr<TZipMessageUi> FQuestions;
    std::unique_ptr<TUpdateCycle> FCycle;  // from the first activation on
};

void RegisterUpdaterClasses();   // Tmain and every class its description names
