// shared/UpdateRecord.h -- TUpdateRecord: what an update in progress is doing to an installation
//
// The updater writes it, through to disk, before it changes anything, and rewrites it at each
// change of phase; both programs read it at their start to finish or undo an update that
// ended early (shared/UpdateRepair.h). Every path in it is relative to the installation, so
// it stays true whatever drive letter the folder has next time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The record's own names in the installation folder: the archive may not use them.
inline constexpr char UpdateRecordName[] = "~sxupdate.rec";
inline constexpr char UpdateRecordDraftName[] = "~sxupdate.rec.new";   // the next record while it is written

enum class TUpdatePhase {
    Staging,       // items are decoded into the staging folder; no file of the installation changed
    Replacing,     // every item decoded whole: new files go in, each in one rename
    RollingBack,   // the old files go back in
};

struct TUpdateRecordItem {
    std::string Target;            // the file the item replaces or adds, "data\a.txt"
    std::string NewCopy;           // the decoded item waiting in the staging folder
    bool Existed = false;          // Target was there before the update
    uint32_t OldAttributes = 0;    // Target's, to put back with the old file
    uint32_t NewAttributes = 0;    // the item's; 0: the decoded file's own
    bool operator==(const TUpdateRecordItem&) const = default;
};

struct TUpdateRecord {
    TUpdatePhase Phase = TUpdatePhase::Staging;
    bool MainProgramStopped = false;           // the update stopped a running main program
    std::string StagingFolder;                 // every file the update made lives below it
    std::vector<std::string> CreatedFolders;   // folders the update may make, parents first
    std::vector<TUpdateRecordItem> Items;
    bool operator==(const TUpdateRecord&) const = default;
};

// Writes the record under a draft name, flushes it to the disk and renames it over the last
// one, so a record is always whole. False: not written (the last one stands).
bool WriteUpdateRecord(const std::string& folder, const TUpdateRecord& record);

enum class TUpdateRecordState { None, Read, Damaged };
// Reads the folder's record; a leftover draft is never read: its rename had not happened.
TUpdateRecordState ReadUpdateRecord(const std::string& folder, TUpdateRecord& recordOut);

// Removes the record and any draft; false when the record is still there.
bool RemoveUpdateRecord(const std::string& folder);
