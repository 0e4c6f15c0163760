// core/Trashcan.cpp -- TTrashcan
#include "core/Trashcan.h"

#include <windows.h>

#include <optional>
#include <set>

#include "core/ListFile.h"
#include "desktop/Handle.h"
#include "desktop/IniFile.h"
#include "desktop/IniText.h"
#include "shared/FileNameKey.h"

namespace {

// True once path is gone, or goes when the program that holds it lets go. Wine carries a
// deletion out when the handle DeleteFileA opened is closed and does not report an unlink the
// file system refuses (an immutable file, a folder without write access): DeleteFileA says
// done while the file stays, openable by anyone. Windows shows a file whose deletion waits
// for another handle as missing (ERROR_ACCESS_DENIED); Wine shows it as it was, but as held.
bool DeleteForGood(const std::string& path) {
    if (!DeleteFileA(path.c_str())) return false;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    const THandle alone(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    return !alone.IsValid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

// Which stored file belongs to the entry of the same slot of section "list".
constexpr const char* StoredSection = "stored";

using TSlots = std::vector<std::optional<std::string>>;

// A section's slots as they stand in the text; nullopt: free (for "list", also the free-slot text).
TSlots SlotsOf(const TIniText& text, const char* section) {
    TSlots slots(listfile::SlotCount);
    for (int slot = 0; slot < listfile::SlotCount; ++slot) {
        std::optional<std::string> value = text.Value(section, listfile::SlotKey(slot));
        if (value && (section != listfile::Section || *value != listfile::FreeText)) slots[slot] = std::move(value);
    }
    return slots;
}

// The stored file's name in the folder: the record, or for an entry without one the bare name.
std::string StoredNameOf(const TSlots& stored, int slot, const std::string& path) {
    return stored[slot] && !stored[slot]->empty() ? *stored[slot] : FileNamePart(path);
}

struct TEntry {
    int Slot = -1;          // -1: none
    std::string Stored;     // its stored file's name in the folder
};

// The last entry of path, letter case ignored, as a removal from the list picks it; with
// storedName given, only an entry of that stored file.
TEntry LastEntryOf(const TIniText& text, const std::string& path, const std::string& storedName = "") {
    const TSlots list = SlotsOf(text, listfile::Section), stored = SlotsOf(text, StoredSection);
    TEntry entry;
    for (int slot = 0; slot < listfile::SlotCount; ++slot) {
        if (!list[slot] || CaseBlindKey(*list[slot]) != CaseBlindKey(path)) continue;
        const std::string name = StoredNameOf(stored, slot, *list[slot]);
        if (storedName.empty() || CaseBlindKey(name) == CaseBlindKey(storedName)) entry = {slot, name};
    }
    return entry;
}

// The stored names every entry claims, as CaseBlindKey gives them: a free name is none of them, even where
// the file itself is missing.
std::set<std::string> ClaimedNames(const TIniText& text) {
    const TSlots list = SlotsOf(text, listfile::Section), stored = SlotsOf(text, StoredSection);
    std::set<std::string> claimed;
    for (int slot = 0; slot < listfile::SlotCount; ++slot)
        if (list[slot]) claimed.insert(CaseBlindKey(StoredNameOf(stored, slot, *list[slot])));
    return claimed;
}

// "name.exe", else "name (2).exe", "name (3).exe", ...: neither in the folder nor claimed.
std::string FreeStoredName(const std::string& folder, const std::string& bareName, const std::set<std::string>& claimed) {
    const size_t dot = bareName.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? bareName : bareName.substr(0, dot);
    const std::string extension = bareName.substr(stem.size());
    for (int number = 1;; ++number) {
        const std::string name = number == 1 ? bareName : stem + " (" + IntToStr(number) + ")" + extension;
        if (!claimed.count(CaseBlindKey(name)) && GetFileAttributesA((folder + name).c_str()) == INVALID_FILE_ATTRIBUTES)
            return name;
    }
}

// The entry at slot goes, its record with it; every later slot of both sections moves down one.
void DropEntry(TIniText& text, int slot) {
    const TSlots list = SlotsOf(text, listfile::Section), stored = SlotsOf(text, StoredSection);
    listfile::CloseGap(text, listfile::Section, list, slot);
    listfile::CloseGap(text, StoredSection, stored, slot);
}

// path with its stored file's name in the first free slot; false: the list is full.
bool AddEntry(TIniText& text, const std::string& path, const std::string& storedName) {
    const TSlots list = SlotsOf(text, listfile::Section);
    for (int slot = 0; slot < listfile::SlotCount; ++slot) {
        if (list[slot]) continue;
        text.SetValue(listfile::Section, listfile::SlotKey(slot), path);
        text.SetValue(StoredSection, listfile::SlotKey(slot), storedName);
        return true;
    }
    return false;
}

} // namespace

TTrashcan::TTrashcan(TIniFile& trashList, std::string folder)
    : FList(trashList), FFolder(IncludeTrailingBackslash(folder)) {}

std::string TTrashcan::StoredPath(const std::string& path) const {
    const TEntry entry = LastEntryOf(FList.Text(), path);
    return FFolder + (entry.Slot < 0 ? FileNamePart(path) : entry.Stored);
}

void TTrashcan::EnsureFolder() const {
    const std::string folder = FFolder.substr(0, FFolder.size() - 1);
    if (DirectoryExists(folder)) return;
    if (!CreateDirectoryA(folder.c_str(), nullptr)) throw Exception("Couldn't create a directory for the trashcan.");
}

bool TTrashcan::Store(const std::string& path) {
    // An empty path names no program; as a copy source it would only fail by the platform's grace.
    if (path.empty()) return false;
    EnsureFolder();
    const TIniText text = FList.Text();
    // The first free slot, without the presence test of an add: a path may come back.
    if (listfile::FirstFreeSlot(FList) < 0) return false;

    const std::string name = FreeStoredName(FFolder, FileNamePart(path), ClaimedNames(text));
    const std::string stored = FFolder + name;
    // bFailIfExists: never over another entry's file, should one appear meanwhile.
    if (!CopyFileA(path.c_str(), stored.c_str(), TRUE)) return false;
    bool added = false;
    try {
        FList.Edit([&](TIniText& current) { added = AddEntry(current, path, name); });
    } catch (const EIniFileError&) {
        DeleteFileA(stored.c_str());
        throw;
    }
    if (added && DeleteForGood(path)) return true;
    // The original stays (in use, read-only, immutable, ...): take the copy back so nothing is
    // half moved. Should even that fail, the entry stays, paired with its stored file.
    if (DeleteFileA(stored.c_str()) && added)
        FList.Edit([&](TIniText& current) {
            if (const TEntry entry = LastEntryOf(current, path, name); entry.Slot >= 0) DropEntry(current, entry.Slot);
        });
    return false;
}

bool TTrashcan::Restore(const std::string& path) {
    const TEntry entry = LastEntryOf(FList.Text(), path);
    if (entry.Slot < 0) return false;
    const std::string stored = FFolder + entry.Stored;
    if (!CopyFileA(stored.c_str(), path.c_str(), TRUE)) return false;
    // The entry goes before the stored copy: a list that refuses leaves the file stored and
    // listed, with nothing outside, and one that takes it could only lose a line.
    try {
        FList.Edit([&](TIniText& current) {
            if (const TEntry now = LastEntryOf(current, path, entry.Stored); now.Slot >= 0) DropEntry(current, now.Slot);
        });
    } catch (const EIniFileError&) {
        DeleteFileA(path.c_str());
        throw;
    }
    if (DeleteForGood(stored)) return true;
    // Two copies would leave a file both outside and stored, unlisted: the restored one goes,
    // the entry comes back.
    DeleteFileA(path.c_str());
    FList.Edit([&](TIniText& current) { AddEntry(current, path, entry.Stored); });
    return false;
}

bool TTrashcan::Erase(const std::string& path) {
    const TEntry entry = LastEntryOf(FList.Text(), path);
    const std::string stored = FFolder + entry.Stored;
    // No stored file: nothing to erase, and the entry stays where it is.
    if (entry.Slot < 0 || GetFileAttributesA(stored.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    FList.Edit([&](TIniText& current) {
        if (const TEntry now = LastEntryOf(current, path, entry.Stored); now.Slot >= 0) DropEntry(current, now.Slot);
    });
    if (DeleteForGood(stored)) return true;
    FList.Edit([&](TIniText& current) { AddEntry(current, path, entry.Stored); });
    return false;
}

std::vector<std::string> TTrashcan::Entries() const { return listfile::Entries(FList); }

