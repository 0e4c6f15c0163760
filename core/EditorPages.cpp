// core/EditorPages.cpp -- what the Processes, Trashcan, Lists and Tools pages share
#include "core/EditorPages.h"

#include <windows.h>

#include <memory>

#include "core/Editor.h"
#include "core/ListFile.h"
#include "core/Trashcan.h"
#include "desktop/Dialogs.h"
#include "desktop/IniFile.h"
#include "desktop/ListBox.h"
#include "desktop/Wow64RedirectionOff.h"
#include "shared/PersonalFolder.h"

namespace {

// A null pointer means the start-up sequence has not opened the lists yet. Throwing Exception here
// avoids dereferencing it.
TIniFile& Opened(const std::unique_ptr<TIniFile>& file) {
    if (!file) throw Exception("The list files are not open yet.");
    return *file;
}

} // namespace

TIniFile& WhiteListFile() { return Opened(gWhiteListFile); }
TIniFile& BlackListFile() { return Opened(gBlackListFile); }
TIniFile& TrashListFile() { return Opened(gTrashListFile); }
TIniFile& DeleteListFile() { return Opened(gDeleteListFile); }

// Builds a new TTrashcan on each call. It throws before start-up, because TrashListFile does.
TTrashcan MakeTrashcan() {
    return TTrashcan(TrashListFile(), PersonalFolder() + "Trashcan\\");
}

// Execute returns false when the user cancels, which gives "".
std::string ChooseFile(TOpenDialog& chooser) {
    if (!chooser.Execute()) return "";
    return UnredirectedPath(chooser.FileName());
}

// Clearing first keeps a reload from adding entries after the old ones.
void LoadListBox(TListBox& box, const TIniFile& list) {
    box.Items().Clear();
    for (const std::string& entry : listfile::Entries(list)) box.Items().Add(entry);
}

// ItemIndex is negative when nothing is selected. The upper-bound check also turns a stale index
// into "".
std::string SelectedLine(TListBox& box) {
    int index = box.ItemIndex();
    return index < 0 || index >= box.Items().Count() ? std::string() : box.Items()[index];
}

void ActOnSelectedLine(Teditor& editor, TListBox& box, const TLineActionTexts& texts,
                       const std::function<bool(const std::string& line)>& action) {
    const std::string line = SelectedLine(box);
    // An empty line skips the action and picks NothingSelected. Otherwise the action's result
    // picks Done or Failed. For example, Button11 leaves Done empty, so a successful move shows
    // nothing.
    const std::string& outcome = line.empty() ? texts.NothingSelected : action(line) ? texts.Done : texts.Failed;
    if (!outcome.empty()) editor.ShowInfo(outcome);
}
