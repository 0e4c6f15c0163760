// tests/zip/ZipStagingTest.cpp -- StageExtractedItems: every item decoded, no target replaced
#include "ZipArchiver.h"
#include "ZipBuilder.h"
#include "ZipTestSupport.h"
#include "ZpPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A file named as the engine names it ("\" between parts, on every platform).
std::string ReadEngineFile(const std::string& path) {
    std::unique_ptr<TZpStream> in = zp::platform::OpenFile(path, fmOpenRead);
    // Returns "<missing>" when the platform layer cannot open the path, so an absent staged file
    // fails the comparison instead of dereferencing a null stream.
    if (!in) return "<missing>";
    std::string bytes(static_cast<size_t>(in->Size()), '\0');
    // The buffer is cut back to what Read delivered, so a short read shows up as a shorter string
    // rather than trailing zero bytes.
    bytes.resize(in->Read(bytes.data(), bytes.size()));
    return bytes;
}

TEST(ZipStagingTest, DecodedItemsWaitBesideTheirTargetsAndAFailedOneLeavesNothing) {
    zt::TScratch scratch;
    TZipBuilder builder;
    builder.Add("a.txt", "new a");
    // Overwriting the stored check value makes this item's data disagree with it, so only this
    // item fails on extraction and reaches the failure handler.
    builder.Add("bad.txt", "check sum does not match").Crc = 0x12345678;
    builder.AddDeflated("sub/b.txt", std::string(3000, 'b'));
    zt::WriteFile(scratch.Path() / "update.zip", builder.Build());
    // The targets start with old content; with staging on, even omAlways must leave them as they
    // are.
    zt::WriteFile(scratch.Path() / "a.txt", "old a");
    zt::WriteFile(scratch.Path() / "bad.txt", "old bad");

    TZipArchiver zip;
    std::vector<std::string> failed;
    zip.OnProcessFileFailure = [&](TZpBaseArchiver*, const std::string& name, TZpProcessOperation, int, int,
                                   const std::string&, TZpAction& action) {
        failed.push_back(name);
        // Ignoring the failure lets extraction go on, so the items after "bad.txt" are still
        // decoded and staged.
        action = fxaIgnore;
    };
    zip.Options.OverwriteMode = omAlways;
    zip.StageExtractedItems = true;
    const std::string base = scratch.Dir();
    zip.FileName = base + "\\update.zip";
    zip.BaseDir = base;
    zip.OpenArchive(fmOpenReadWrite);
    zip.ExtractFiles("*.*", ZpAllAttributes, "");
    zip.CloseArchive();

    EXPECT_EQ(std::vector<std::string>{"bad.txt"}, failed);
    EXPECT_EQ("old a", zt::ReadFile(scratch.Path() / "a.txt"));
    EXPECT_EQ("old bad", zt::ReadFile(scratch.Path() / "bad.txt"));
    EXPECT_FALSE(zt::fs::exists(scratch.Path() / "sub" / "b.txt"));
    // Staged items come in archive order: a.txt, then sub/b.txt; the failed bad.txt has no entry.
    std::vector<TZpStagedItem> staged = zip.TakeStagedItems();
    ASSERT_EQ(2u, staged.size());
    EXPECT_EQ(base + "\\a.txt", staged[0].Target);
    EXPECT_EQ("new a", ReadEngineFile(staged[0].TempPath));
    EXPECT_EQ(base + "\\sub\\b.txt", staged[1].Target);
    EXPECT_EQ(std::string(3000, 'b'), ReadEngineFile(staged[1].TempPath));
    EXPECT_TRUE(zip.TakeStagedItems().empty()) << "handed over once";
    // Besides the targets' old files, only the two staged temporary files: none of the failed item.
    int files = 0;
    // The recursive walk counts files in subfolders too, and is_regular_file adds 1 or 0, so
    // folders add nothing.
    for (const auto& entry : zt::fs::recursive_directory_iterator(scratch.Path())) files += entry.is_regular_file();
    EXPECT_EQ(5, files);   // update.zip, a.txt, bad.txt and the two staged
}

} // namespace
