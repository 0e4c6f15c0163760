// programs/update/main.cpp -- the updater's body
//
// Started from the installation (by the user or the main program), update.exe hands over to a
// copy of itself in a new folder (updater/OutsideCopy.h) and ends; a copy that cannot be made or
// started is told, and nothing is updated. The copy first finishes or undoes an update that
// ended early and restarts the main program that update had stopped; then it shows its window.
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

namespace {

constexpr char CopyFailedText[] =
    "The updater could not start its working copy. Nothing was changed. Please try again later.";
constexpr char CopyFailedCaption[] = "Update";

// Libraries loaded from now on come from the system folder only, never from the program's own
// folder or the current one. Looked up at run time: Windows before 8 (without KB2533623) lacks it.
void LoadLibrariesFromTheSystemOnly() {
    using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto set = kernel ? reinterpret_cast<TSetDefaultDllDirectories>(
                                  reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))
                            : nullptr;
    if (set) set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    LoadLibrariesFromTheSystemOnly();
    std::string installation;
    if (!InstallationSwitch(commandLine ? commandLine : "", installation)) {
        installation = OwnProgramFolder();
        RemoveEndedCopies(installation);
        if (StartOutsideCopy(installation)) return 0;
        MessageBoxA(nullptr, CopyFailedText, CopyFailedCaption, MB_OK | MB_ICONWARNING);
        return 1;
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
