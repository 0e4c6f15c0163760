// core/Trashcan.h -- TTrashcan: the Trashcan folder and the trash list, kept in step
//
// A trashed program file is stored in the folder under its bare file name, or, when that name
// is taken, under a free one ("evil (2).exe"); the trash list records where it came from
// (section "list") and which stored file belongs to the entry (section "stored", same slot).
// An entry of an earlier version, without that record, means the stored file of its bare name.
//
// Each operation is one transaction: a file counts as moved only once its stored copy exists
// and its entry is on the trash list on disk (one write of the list, slot and record together),
// and a step that fails undoes the earlier ones, so at every moment each file is either in its
// own place or stored with its entry. A trash list that refuses a write raises EIniFileError
// once the files are as they were before the call.
#pragma once
#include <string>
#include <vector>

#include "desktop/SysUtils.h"

class TIniFile;

class TTrashcan {
public:
    // folder: Personal folder + "Trashcan\"; the list file is borrowed.
    TTrashcan(TIniFile& trashList, std::string folder);

    const std::string& Folder() const noexcept { return FFolder; }
    // The stored file of the last entry of path (as Restore and Erase pick it); for a path
    // without one, Folder() + its bare file name.
    std::string StoredPath(const std::string& path) const;

    // Creates the folder (one level) when missing; throws Exception
    // "Couldn't create a directory for the trashcan." when that fails.
    void EnsureFolder() const;
    // Copies path into the folder under a free name, records it in the first free slot and
    // deletes the original. False, with nothing recorded or changed: an empty path, list full,
    // copy failed, or the original is still there after its deletion.
    bool Store(const std::string& path);
    // Copies the stored file of the last entry of path (letter case ignored) back to path (never
    // over an existing file), then drops the entry and deletes the stored copy. False, with
    // nothing changed: no entry or stored file, the copy failed, or the stored copy cannot be deleted.
    bool Restore(const std::string& path);
    // Deletes the stored file of the last entry of path and the entry. False, with nothing
    // changed: no entry or stored file, or it cannot be deleted.
    bool Erase(const std::string& path);
    // The used slots of the trash list in slot order.
    std::vector<std::string> Entries() const;

private:
    TIniFile& FList;
    std::string FFolder;
};
