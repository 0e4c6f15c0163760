// core/EditorProcesses.cpp -- the Processes page: running programs, "Stop!" and "Move to trashcan"
#include "core/Editor.h"

#include <windows.h>

#include <vector>

#include "core/EditorPages.h"
#include "desktop/Button.h"
#include "desktop/Classes.h"
#include "desktop/SysUtils.h"
#include "desktop/ListBox.h"
#include "process/Kill.h"
#include "process/RunningPrograms.h"

namespace {

// The page lists the NT family's processes from version 4 on.
bool IsNt4OrLater() {
    // Requires the NT platform with a major version above 3, that is 4 or later.
    return OsVersion().dwPlatformId == VER_PLATFORM_WIN32_NT && OsVersion().dwMajorVersion > 3;
}

} // namespace

// Always empties memList first, whatever strings is. On an older system, or when
// ListRunningPrograms fails, it returns false and adds nothing.
bool Teditor::ListProcesses(TListItems& strings) {
    memList->Items().Clear();
    std::vector<TRunningProgram> programs;
    if (!IsNt4OrLater() || !ListRunningPrograms(programs)) return false;
    // A process whose path cannot be read (a system one, another user's) is left out.
    for (const TRunningProgram& program : programs)
        if (!program.Path.empty()) strings.Add(program.Path);
    // True even when every path was empty and nothing was added.
    return true;
}

// The result is ignored: on failure the box simply stays empty.
void Teditor::memRefreshbtnClick(TObject*) { ListProcesses(memList->Items()); }

// Kill's result chooses the Done or Failed text. The refresh afterwards drops a killed program
// from the box.
void Teditor::Button10Click(TObject*) {
    ActOnSelectedLine(*this, *memList,
                      {.NothingSelected = "You must choose some application first.",
                       .Done = "This Application was killed successfully.",
                       .Failed = "Couldn't kill this application. Please take a look at the 'Tools' section."},
                      [](const std::string& line) { return Kill(line); });
    memRefreshbtn->Click();
}

// Done is empty, so a successful move shows nothing; only failure is reported.
void Teditor::Button11Click(TObject*) {
    ActOnSelectedLine(*this, *memList,
                      {.NothingSelected = "You must choose some application first.",
                       .Failed = "Couldn't move this application to the trashcan."},
                      [this](const std::string& line) { return MoveToTrash(line); });
    memRefreshbtn->Click();
}

// Binds the Processes page's controls and click handlers by the names the form uses.
void RegisterEditorProcesses() {
    TClassRegistration<Teditor>("Teditor", "TForm")
        .Field("memList", &Teditor::memList)
        .Field("Button10", &Teditor::Button10)
        .Field("Button11", &Teditor::Button11)
        .Field("memRefreshbtn", &Teditor::memRefreshbtn)
        .Handler("memRefreshbtnClick", &Teditor::memRefreshbtnClick)
        .Handler("Button10Click", &Teditor::Button10Click)
        .Handler("Button11Click", &Teditor::Button11Click);
}
