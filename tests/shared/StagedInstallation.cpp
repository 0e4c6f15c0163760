// tests/shared/StagedInstallation.cpp -- the staged installation the update tests start from
#include "tests/shared/StagedInstallation.h"

#include <windows.h>

#include <stdexcept>

using namespace testfiles;

namespace {

// Every setup step that can fail goes through here, so a failure throws out of the constructor and
// the test stops instead of running on a half-built installation; the message names the step that
// failed.
void Check(bool done, const char* what) {
    if (!done) throw std::runtime_error(std::string("setting up the staged installation: ") + what);
}

} // namespace

// The order matters: the old files are written first and WholeOld is taken before any staging
// exists, so that snapshot holds only a.txt, data\, data\b.txt and keep.txt.
TStagedInstallation::TStagedInstallation(const std::string& folder) : Folder(folder) {
    WriteFile(Folder + "a.txt", "old a");
    // Read-only is set before the record is built, so item 0's old attributes, read back from the
    // disk, carry it and going back has something to restore.
    SetFileAttributesA((Folder + "a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    Check(CreateDirectoryA((Folder + "data").c_str(), nullptr), "data");
    WriteFile(Folder + "data\\b.txt", "old b");
    WriteFile(Folder + "keep.txt", "not in the update");
    WholeOld = Snapshot(Folder);

    Check(CreateDirectoryA((Folder + "new").c_str(), nullptr), "new");
    Check(CreateDirectoryA((Folder + "new\\sub").c_str(), nullptr), "new\\sub");
    Check(CreateDirectoryA((Folder + "~sxupdate").c_str(), nullptr), "~sxupdate");
    WriteFile(Folder + "~sxupdate\\~sx1.tmp", "new a");
    WriteFile(Folder + "~sxupdate\\~sx2.tmp", "new b");
    WriteFile(Folder + "~sxupdate\\~sx3.tmp", "new c");
    Record.Phase = TUpdatePhase::Replacing;
    Record.StagingFolder = "~sxupdate";
    Record.CreatedFolders = {"new", "new\\sub"};
    // Each item gives the target, its new copy in the staging folder, whether the target existed,
    // its attributes then, and the attributes it ends with (a.txt ends hidden); c.txt did not
    // exist, so its old attributes are 0.
    Record.Items = {{"a.txt", "~sxupdate\\~sx1.tmp", true, GetFileAttributesA((Folder + "a.txt").c_str()), FILE_ATTRIBUTE_HIDDEN},
                    {"data\\b.txt", "~sxupdate\\~sx2.tmp", true, GetFileAttributesA((Folder + "data\\b.txt").c_str()), 0},
                    {"new\\sub\\c.txt", "~sxupdate\\~sx3.tmp", false, 0, 0}};
    Check(WriteUpdateRecord(Folder, Record), "the record");
}

// The state after going forward and cleaning up: the staged contents in place, keep.txt untouched,
// the created folders kept and no ~sxupdate entry left.
TSnapshot TStagedInstallation::WholeNew() {
    return {{"a.txt", "new a"},    {"data\\", "<folder>"}, {"data\\b.txt", "new b"},    {"keep.txt", "not in the update"},
            {"new\\", "<folder>"}, {"new\\sub\\", "<folder>"}, {"new\\sub\\c.txt", "new c"}};
}

// An existing target gets its old copy back from the staging folder's "old" subfolder, and a new
// target is deleted.
void TStagedInstallation::PutBackByHand(size_t index) const {
    const TUpdateRecordItem& item = Record.Items[index];
    const std::string target = Folder + item.Target;
    // Attributes are cleared first, since a read-only target can be neither deleted nor replaced
    // by the move.
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!item.Existed) {
        Check(DeleteFileA(target.c_str()), "deleting a new file");
        return;
    }
    // The old copy is named by the item's index, e.g. item 1 of the staged record comes from
    // "~sxupdate\old\1".
    const std::string old = Folder + Record.StagingFolder + "\\old\\" + std::to_string(index);
    Check(MoveFileExA(old.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING), "putting an old file back");
    SetFileAttributesA(target.c_str(), item.OldAttributes);
}
