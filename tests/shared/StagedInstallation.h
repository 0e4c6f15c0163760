// tests/shared/StagedInstallation.h -- an installation as the updater leaves it once every item is staged
//
// Old files in place (a read-only one, one in a folder), the decoded new ones in the staging
// folder "~sxupdate", the folders the items need already made ("new", "new\sub"), and the
// record in phase "replacing" on the disk. WholeOld and WholeNew() are the two snapshots a
// repaired installation may show.
#pragma once
#include <gtest/gtest.h>

#include <memory>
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

// A fixture over a fresh staged installation in a temporary folder of the test's own.
class StagedInstallationTest : public ::testing::Test {
protected:
    explicit StagedInstallationTest(const char* folderPrefix) : FFolderPrefix(folderPrefix) {}
    void SetUp() override { Fresh(); }
    void TearDown() override { testfiles::RemoveTree(Folder); }

    // The next round of a test starts from the staged state again.
    void Fresh() {
        Folder = testfiles::FreshTempFolder(FFolderPrefix);
        Staged = std::make_unique<TStagedInstallation>(Folder);
    }
    // The record with only its first count items, as an update cut short after them wrote it.
    TUpdateRecord FirstItems(size_t count) const {
        TUpdateRecord record = Staged->Record;
        record.Items.resize(count);
        return record;
    }

    std::string Folder;
    std::unique_ptr<TStagedInstallation> Staged;

private:
    const char* FFolderPrefix;
};
