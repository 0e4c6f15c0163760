// core/EditorProtection.cpp -- Automatic Protection: the six monitors and their reactions
//
// The handlers run on the GUI thread while the monitor's worker waits for them (inside any
// modal loop and in the middle of a scan, too). Nothing may leave them: the registry worker
// would drop the exception, but the folder worker ends on one, and protection would then stop
// while the Home page still says it is on. So every failure becomes a Home page line here.
#include "core/Editor.h"

#include <windows.h>

#include <exception>
#include <vector>

#include "core/AutoProtection.h"
#include "core/AutostartKey.h"
#include "core/EditorPages.h"
#include "desktop/Classes.h"
#include "desktop/Wow64.h"
#include "process/Kill.h"
#include "shell/MonitorClasses.h"
#include "shell/sxFolderMonitor.h"
#include "shell/sxRegistryMonitor.h"

namespace {

// The 32-bit programs' folder of 64-bit Windows, a fixed text as "C:\Program Files" is PFMon's.
constexpr char ProgramFilesX86Folder[] = "C:\\Program Files (x86)";

// Kept for the run: a file that cannot be moved is reported once, not at every change.
TIntruderSweep gIntruderSweep;

// One reaction of a registry monitor: silent when it works. Either view's monitor cleans both:
// what one notification missed the other's reaction finds.
void CleanKey(Teditor& editor, HKEY root, bool once) noexcept {
    try {
        for (REGSAM view : AutostartViews(root)) RemoveBlackListedValues(BlackListFile(), root, AutostartKeyPath(once), view);
    } catch (const std::exception& error) {
        try { editor.AddNotification(std::string("Registry Automatic Protection failed: ") + error.what()); } catch (...) {}
    } catch (...) {
    }
}

} // namespace

std::string Teditor::FindBlackListedValue(HKEY root, bool once) {
    std::string found;
    for (REGSAM view : AutostartViews(root))
        if (std::string entry = ::FindBlackListedValue(BlackListFile(), root, AutostartKeyPath(once), view); !entry.empty())
            found = entry;
    return found;
}

void Teditor::cuMonChange() { CleanKey(*this, HKEY_CURRENT_USER, false); }
void Teditor::cuOnceMonChange() { CleanKey(*this, HKEY_CURRENT_USER, true); }
void Teditor::lmMonChange() { CleanKey(*this, HKEY_LOCAL_MACHINE, false); }
void Teditor::lmOnceMonChange() { CleanKey(*this, HKEY_LOCAL_MACHINE, true); }

void Teditor::WinMonChange() {
    // A trash list that refuses the entry is the reason on the file's one line.
    TWriteFailures::TStep step(FWriteFailures, TWriteFailureTelling::PassOn);
    try {
        const auto lines = gIntruderSweep.Sweep(BlackListFile(), [this](const std::string& path) {
            Kill(path);  // every copy, by file name; MoveToTrash stops what still runs from path
            return MoveToTrash(path);
        });
        for (const std::string& line : lines) AddNotification(line);
    } catch (const std::exception& error) {
        try { AddNotification(std::string("Important Folders Automatic Protection failed: ") + error.what()); } catch (...) {}
    } catch (...) {
    }
}

void Teditor::StartRegistryProtection() {
    for (TsxRegistryMonitor* monitor : {cuMon, cuOnceMon, lmMon, lmOnceMon}) monitor->SetActive(true);
    // Under WOW64 lmMon and lmOnceMon see the 32-bit view of HKLM: the 64-bit one gets twins.
    if (IsWow64())
        for (TsxRegistryMonitor* monitor : {lmMon, lmOnceMon}) ViewTwin(*monitor, KEY_WOW64_64KEY)->SetActive(true);
}

TsxRegistryMonitor* Teditor::ViewTwin(const TsxRegistryMonitor& monitor, REGSAM view) {
    auto* twin = new TsxRegistryMonitor(this);
    twin->SetRootKey(monitor.RootKey());
    twin->SetRegistryKey(monitor.RegistryKey());
    twin->SetRegistryView(view);
    twin->SetNotifyFilters(monitor.NotifyFilters());
    twin->SetWatchSubTree(monitor.WatchSubTree());
    twin->SetOnChange(monitor.OnChange());
    return twin;
}

void Teditor::StartFolderProtection() {
    std::vector<TsxFolderMonitor*> monitors = {WinMon, PFMon};
    // On 64-bit Windows 32-bit programs (this one too) are installed there: PFMon's kind of folder.
    if (IsWow64()) {
        auto* programsX86 = new TsxFolderMonitor(this);
        programsX86->SetFolder(ProgramFilesX86Folder);
        programsX86->SetNotifyFilters(PFMon->NotifyFilters());
        programsX86->SetWatchSubTree(PFMon->WatchSubTree());
        programsX86->SetOnChange(PFMon->OnChange());
        monitors.push_back(programsX86);
    }
    for (TsxFolderMonitor* monitor : monitors) {
        monitor->SetActive(true);
        // FindFirstChangeNotification fails on a missing folder and the worker ends silently.
        if (!DirectoryExists(monitor->Folder()))
            AddNotification("Important Folders Automatic Protection can't watch " + monitor->Folder() +
                            ": the folder doesn't exist.");
    }
}

void RegisterEditorProtection() {
    RegisterMonitorClasses();
    TClassRegistration<Teditor>("Teditor", "TForm")
        .Field("cuMon", &Teditor::cuMon)
        .Field("cuOnceMon", &Teditor::cuOnceMon)
        .Field("lmMon", &Teditor::lmMon)
        .Field("lmOnceMon", &Teditor::lmOnceMon)
        .Field("WinMon", &Teditor::WinMon)
        .Field("PFMon", &Teditor::PFMon)
        .Handler("cuMonChange", &Teditor::cuMonChange)
        .Handler("cuOnceMonChange", &Teditor::cuOnceMonChange)
        .Handler("lmMonChange", &Teditor::lmMonChange)
        .Handler("lmOnceMonChange", &Teditor::lmOnceMonChange)
        .Handler("WinMonChange", &Teditor::WinMonChange);
}
