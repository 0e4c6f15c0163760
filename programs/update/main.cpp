// programs/update/main.cpp -- the updater's body
//
// Started from the installation (by the user or the main program), update.exe hands over to a
// copy of itself outside it (updater/OutsideCopy.h) and ends. The copy, or update.exe itself
// when no copy can be made, first finishes or undoes an update that ended early and restarts
// the main program that update had stopped; then it shows its window.
#include <windows.h>

#include "Varnel2/Varnel2Late.h"
#include "desktop/Application.h"
#include "desktop/SysUtils.h"
#include "shared/OwnProgram.h"
#include "shared/UpdateRepair.h"
#include "updater/Main.h"
#include "updater/MainProgram.h"
#include "updater/OutsideCopy.h"
#include "updater/UpdateCycle.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    std::string installation;
    if (!InstallationSwitch(commandLine ? commandLine : "", installation)) {
        installation = OwnProgramFolder();
        RemoveEndedCopies();
        if (StartOutsideCopy(installation)) return 0;
    }
    SetVarnel2Folder(installation);
    const TRepairOutcome repair = RepairInterruptedUpdate(installation);
    if (repair.Refused) MessageBoxA(nullptr, RefusedRecordText, RefusedRecordCaption, MB_OK | MB_ICONWARNING);
    if (repair.StartMainProgram) StartMainProgram(installation);
    RemoveDownloadLeftovers(installation);

    TApplication app;
    Application = &app;
    try {
        app.Initialize();
        RegisterUpdaterClasses();
        app.SetTitle("Update");
        app.CreateForm<Tmain>()->SetProgramFolder(installation);
        app.Run();
    } catch (...) {
        HandleCallbackException();
        return 1;
    }
    return 0;
}
