// tests/shared/StagedInstallation.h -- an installation as the updater leaves it once every item is staged
//
// Old files in place (a read-only one, one in a folder), the decoded new ones in the staging
// folder "~sxupdate", the folders the items need already made ("new", "new\sub"), and the
// record in phase "replacing" on the disk. WholeOld and WholeNew() are the two snapshots a
// repaired installation may show.
#pragma once
#include <string>

#include "shared/UpdateRecord.h"
#include "tests/shared/TestFiles.h"

struct TStagedInstallation {
    explicit TStagedInstallation(const std::string& folder);   // folder exists and is empty

    std::string Folder;
    TUpdateRecord Record;
    testfiles::TSnapshot WholeOld;
    static testfiles::TSnapshot WholeNew();

    // What going back does to one item, done by hand, as a crash would have left it.
    void PutBackByHand(size_t index) const;
};
