// core/EditorLists.cpp -- the two operations that change a list file, and the Lists page: the
// White and Black Lists edited by hand
#include "core/Editor.h"

#include "core/EditorPages.h"
#include "core/ListFile.h"
#include "desktop/Button.h"
#include "desktop/Classes.h"
#include "desktop/Dialogs.h"
#include "desktop/IniFile.h"
#include "desktop/ListBox.h"
#include "desktop/SysUtils.h"

namespace {

// A move never loses an entry: the source line goes only once the target holds it, so a
// full target list, or one that refuses the write, leaves the entry where it was. A refusal is
// told by AddToList; a full list here.
void MoveSelected(Teditor& editor, TListBox& sourceBox, TIniFile& source, TIniFile& target, const std::string& sourceName,
                  const std::string& targetName) {
    // The action always returns true and this call sets neither Done nor Failed, so
    // ActOnSelectedLine itself only ever shows the nothing-selected text; any other message comes
    // from inside the action.
    ActOnSelectedLine(editor, sourceBox, {.NothingSelected = "You must select some application first."},
                      [&](const std::string& line) {
                          // AddToList runs first and RemoveFromList runs only when it returned
                          // true. On false, a negative FirstFreeSlot is read as a full target and
                          // gets this box. Any other false gets no text here.
                          if (editor.AddToList(target, line))
                              editor.RemoveFromList(source, line);
                          else if (listfile::FirstFreeSlot(target) < 0)
                              editor.ShowInfo("The " + targetName + " is full (" + IntToStr(listfile::SlotCount) +
                                              " entries): the entry stays on the " + sourceName + ".");
                          // True keeps ActOnSelectedLine quiet, because both of its result texts
                          // are empty here.
                          return true;
                      });
}

// "Remove": the selected line off its list.
void RemoveSelected(Teditor& editor, TListBox& box, TIniFile& list) {
    // Like a move, this shows only the nothing-selected text. RemoveFromList's result is dropped,
    // so a line that is no longer in the file gets no message.
    ActOnSelectedLine(editor, box, {.NothingSelected = "You must select some position first."},
                      [&](const std::string& line) {
                          editor.RemoveFromList(list, line);
                          return true;
                      });
}

} // namespace

// listed starts false, so the caller sees true only when listfile::Add ran inside
// FWriteFailures.Attempt and reported the entry listed. Passing the file to Attempt leaves the
// handling of a failed write to FWriteFailures.
bool Teditor::AddToList(TIniFile& file, const std::string& path) {
    bool listed = false;
    FWriteFailures.Attempt(file, [&] { listed = listfile::Add(file, path); });
    return listed;
}

// Mirrors AddToList: false unless listfile::Remove ran through Attempt and reported the entry
// removed.
bool Teditor::RemoveFromList(TIniFile& file, const std::string& path) {
    bool removed = false;
    FWriteFailures.Attempt(file, [&] { removed = listfile::Remove(file, path); });
    return removed;
}

// LoadListBox clears the box first, so reloading never doubles lines.
void Teditor::LoadWhiteList() { LoadListBox(*whiteList, WhiteListFile()); }

void Teditor::LoadBlackList() { LoadListBox(*blackList, BlackListFile()); }

// The remove and move buttons click this button after they act, so both boxes are rebuilt from the
// files, since a move changes both.
void Teditor::listsRefreshbtnClick(TObject*) {
    LoadWhiteList();
    LoadBlackList();
}

// An empty path means the chooser was cancelled and nothing changes. AddToList's result is not
// checked; the box is reloaded either way, so it shows what the file actually holds.
void Teditor::Button2Click(TObject*) {
    const std::string chosen = ChooseFile(*add);
    if (chosen.empty()) return;
    AddToList(WhiteListFile(), chosen);
    LoadWhiteList();
}

void Teditor::Button3Click(TObject*) {
    const std::string chosen = ChooseFile(*add);
    if (chosen.empty()) return;
    AddToList(BlackListFile(), chosen);
    LoadBlackList();
}

// Removes the selected White List line, then refreshes both boxes.
void Teditor::Button14Click(TObject*) {
    RemoveSelected(*this, *whiteList, WhiteListFile());
    listsRefreshbtn->Click();
}

void Teditor::Button16Click(TObject*) {
    RemoveSelected(*this, *blackList, BlackListFile());
    listsRefreshbtn->Click();
}

// Moves White to Black; Button17 is the same with the lists swapped.
void Teditor::Button15Click(TObject*) {
    MoveSelected(*this, *whiteList, WhiteListFile(), BlackListFile(), "White List", "Black List");
    listsRefreshbtn->Click();
}

void Teditor::Button17Click(TObject*) {
    MoveSelected(*this, *blackList, BlackListFile(), WhiteListFile(), "Black List", "White List");
    listsRefreshbtn->Click();
}

// Binds the form's field and handler names to Teditor members. Each topic file registers only its
// own part of the class.
void RegisterEditorLists() {
    TClassRegistration<Teditor>("Teditor", "TForm")
        .Field("whiteList", &Teditor::whiteList)
        .Field("blackList", &Teditor::blackList)
        .Field("listsRefreshbtn", &Teditor::listsRefreshbtn)
        .Field("add", &Teditor::add)
        .Handler("listsRefreshbtnClick", &Teditor::listsRefreshbtnClick)
        .Handler("Button2Click", &Teditor::Button2Click)
        .Handler("Button3Click", &Teditor::Button3Click)
        .Handler("Button14Click", &Teditor::Button14Click)
        .Handler("Button15Click", &Teditor::Button15Click)
        .Handler("Button16Click", &Teditor::Button16Click)
        .Handler("Button17Click", &Teditor::Button17Click);
}
