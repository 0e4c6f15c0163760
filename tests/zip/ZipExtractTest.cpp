// tests/zip/ZipExtractTest.cpp -- ExtractFiles against archives of Info-ZIP, 7-Zip and Python, and damaged ones
#include "ZipArchiver.h"
#include "ZipTestSupport.h"
#include "ZpException.h"
#include "ZpPlatform.h"
#include "ZpUi.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// One item the failure handler reported: its stored name and the native error code it came with.
struct TFailure {
    std::string Name;
    int NativeError;
};

// Answers every dialog from a script and counts the questions.
class TScriptedUi : public TZpUi {
public:
    // Overwrite is the answer given to every question, Questions counts how many were asked, and
    // LastText keeps the last prompt.
    TOverwriteAnswer Overwrite = oaNo;
    int Questions = 0;
    TOverwriteAnswer AskOverwrite(const std::string& text) override {
        ++Questions;
        LastText = text;
        return Overwrite;
    }
    // The other dialogs are refused or ignored, so a test that reaches one of them never waits for
    // input.
    bool AskPassword(const std::string&, const std::string&, std::string&) override { return false; }
    TFailureAnswer AskFailure(const std::string&) override { return faIgnore; }
    bool AskOkCancel(const std::string&) override { return false; }
    std::string LastText;
};

// Each test extracts into its own scratch folder. The failure handler records every failure and
// answers fxaIgnore, so extraction goes on with the next item.
class ZipExtractTest : public ::testing::Test {
protected:
    zt::TScratch FScratch;
    TZipArchiver FZip;
    std::vector<TFailure> FFailures;

    ZipExtractTest() {
        FZip.Name = "zip";
        FZip.BaseDir = FScratch.Dir();
        FZip.OnProcessFileFailure = [this](TZpBaseArchiver*, const std::string& name, TZpProcessOperation, int native,
                                           int, const std::string&, TZpAction& action) {
            FFailures.push_back({name, native});
            action = fxaIgnore;
        };
    }

    // Opens the test-data archive, extracts the mask with every attribute, and closes the archive
    // again.
    void Extract(const std::string& archive, const std::string& mask = "*.*") {
        FZip.FileName = zt::Data(archive);
        FZip.OpenArchive(fmOpenReadWrite);
        FZip.ExtractFiles(mask, ZpAllAttributes, "");
        FZip.CloseArchive();
    }

    // Extract into an emptied scratch folder, with no failures from before.
    void ExtractAfresh(const std::string& archive) {
        // Without this, files and failures left by the previous case would be counted again.
        zt::RemoveTree(FScratch.Path());
        zt::fs::create_directories(FScratch.Path());
        FFailures.clear();
        Extract(archive);
    }

    zt::fs::path Out(const std::string& rel) const { return FScratch.Path() / rel; }
    // Sources sit under src/ in the test data, under the same relative names the archives store.
    std::string Source(const std::string& rel) const { return zt::ReadFile(zt::DataPath("src/" + rel)); }

    void ExpectSameAsSource(const std::string& rel) {
        ASSERT_TRUE(zt::fs::exists(Out(rel))) << rel;
        EXPECT_TRUE(zt::ReadFile(Out(rel)) == Source(rel)) << rel << " differs";
    }

    // Keyed by stored name, so a name reported twice keeps only its last code.
    std::map<std::string, int> FailureCodes() const {
        std::map<std::string, int> m;
        for (const TFailure& f : FFailures) m[f.Name] = f.NativeError;
        return m;
    }
};

// Reads a file's time in the packed DOS date-and-time form that zip items carry, so extracted
// files and sources can be compared at that precision.
uint32_t DosStamp(const std::string& path) {
    uint32_t stamp = 0;
    zp::platform::FileDosDateTime(path, stamp);
    return stamp;
}

} // namespace

// Archives from different tools and layouts must all extract with no failures and with every
// listed file equal to its source. folders marks the archives that carry emptydir. An empty file
// list marks the big archives, which are checked against big/big.bin instead.
TEST_F(ZipExtractTest, PeerArchivesExtractByteForByte) {
    struct Case {
        const char* archive;
        const char* password;
        std::vector<std::string> files;
        bool folders;
    };
    const std::vector<std::string> all = zt::SourceFiles();
    const std::vector<std::string> two = {"hello.txt", "sub/deep/text.txt"};
    const Case cases[] = {
        {"info-stored.zip", "", all, true},          {"info-deflated.zip", "", all, true},
        {"info-zip64.zip", "", all, true},           {"info-encrypted.zip", "secret", all, true},
        {"7z-deflated.zip", "", all, true},          {"7z-stored.zip", "", all, true},
        {"7z-zipcrypto.zip", "Secret7", all, true},  {"7z-volumes-joined.zip", "", all, true},
        {"prefixed.zip", "", all, true},             {"info-stream.zip", "", two, false},
        {"prefixed-zip64.zip", "", two, false},
        {"py-descriptor.zip", "", two, false},       {"prefixed-descriptor.zip", "", two, false},       {"py-zip64.zip", "", {"sub/deep/text.txt"}, false},
        {"py-mixed.zip", "", {"hello.txt", "sub/deep/text.txt", "sub/data.bin", "empty.txt"}, false},
        {"big-stored.zip", "", {}, false},           {"big-deflated.zip", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        zt::RemoveTree(FScratch.Path());
        zt::fs::create_directories(FScratch.Path());
        // The archives without encryption get an empty password, so a password set by one case
        // never carries into the next.
        FZip.Password = c.password;
        Extract(c.archive);
        EXPECT_TRUE(FFailures.empty()) << FFailures.size() << " failures, first " << FFailures[0].Name;
        // Clearing after the check keeps one failing case from failing every case after it.
        FFailures.clear();
        for (const std::string& f : c.files) ExpectSameAsSource(f);
        if (c.folders) {
            EXPECT_TRUE(zt::fs::is_directory(Out("emptydir")));
        }
        if (c.files.empty()) {
            EXPECT_TRUE(zt::ReadFile(Out("big.bin")) == zt::ReadFile(zt::DataPath("big/big.bin")));
        }
        // Every item counted in FilesTotal must also be counted as processed.
        EXPECT_EQ(FZip.FilesProcessed(), FZip.FilesTotal());
    }
}

TEST_F(ZipExtractTest, TimesAndAttributesComeFromTheItems) {
    Extract("info-deflated.zip");
    EXPECT_EQ(DosStamp(Out("hello.txt").string()), DosStamp(zt::Data("src/hello.txt")));
    EXPECT_EQ(DosStamp(Out("sub/data.bin").string()), DosStamp(zt::Data("src/sub/data.bin")));
    // readonly.txt keeps its read-only attribute from the item, and hello.txt does not gain one.
    EXPECT_TRUE(zp::platform::FileAttributes(Out("readonly.txt").string()) & faReadOnly);
    EXPECT_FALSE(zp::platform::FileAttributes(Out("hello.txt").string()) & faReadOnly);
}

TEST_F(ZipExtractTest, FolderOptionsAndMasks) {
    // With CreateDirs off, the folders are dropped and text.txt lands directly in the base folder.
    FZip.Options.CreateDirs = false;
    Extract("info-deflated.zip");
    ExpectSameAsSource("hello.txt");
    EXPECT_EQ(zt::ReadFile(Out("text.txt")), Source("sub/deep/text.txt"));
    EXPECT_FALSE(zt::fs::exists(Out("sub")));

    zt::RemoveTree(FScratch.Path());
    FZip.Options.CreateDirs = true;
    // With Recurse off, only top-level items are taken.
    FZip.Options.Recurse = false;
    Extract("info-deflated.zip");
    ExpectSameAsSource("hello.txt");
    EXPECT_FALSE(zt::fs::exists(Out("sub/data.bin")));

    zt::RemoveTree(FScratch.Path());
    // A mask with a folder matches only that folder's own files, not those of deeper folders.
    Extract("info-deflated.zip", "sub/*.*");
    ExpectSameAsSource("sub/data.bin");
    EXPECT_FALSE(zt::fs::exists(Out("sub/deep/text.txt")));
    EXPECT_FALSE(zt::fs::exists(Out("hello.txt")));

    zt::RemoveTree(FScratch.Path());
    FZip.Options.Recurse = true;
    // With Recurse back on, "*.TXT" matches the lowercase .txt name deep down and skips data.bin.
    Extract("info-deflated.zip", "*.TXT");
    ExpectSameAsSource("sub/deep/text.txt");
    EXPECT_FALSE(zt::fs::exists(Out("sub/data.bin")));
}

TEST_F(ZipExtractTest, OverwriteModesDecideOverExistingFiles) {
    struct Case {
        TZpOverwriteMode mode;
        uint32_t existingStamp;   // 0: the item's own stamp
        bool replaced;
    };
    // The DOS date sits in the high 16 bits: the year counted from 1980 in seven bits, the month
    // at bit 21, the day at bit 16, with the time left at zero. Sixty years puts future far past
    // the item's own stamp.
    const uint32_t old = (20u << 25) | (1u << 21) | (1u << 16);   // 2000-01-01
    const uint32_t future = (60u << 25) | (1u << 21) | (1u << 16);
    // Over a file stamped like the item, only omAlways replaces it. omIfNewer replaces an older
    // file, and omIfOlder replaces only a newer one.
    const Case cases[] = {
        {omAlways, 0, true},      {omNever, 0, false},       {omIfNewer, 0, false}, {omIfOlder, 0, false},
        {omIfNewer, old, true},   {omIfOlder, future, true}, {omIfOlder, old, false},
    };
    std::string target = Out("hello.txt").string();
    for (const Case& c : cases) {
        zt::WriteFile(target, "old contents");
        // A stamp of 0 in the table stands for the source file's own stamp.
        zp::platform::SetFileDosDateTime(target, c.existingStamp ? c.existingStamp : DosStamp(zt::Data("src/hello.txt")));
        FZip.Options.OverwriteMode = c.mode;
        Extract("info-deflated.zip", "hello.txt");
        EXPECT_EQ(zt::ReadFile(target) == Source("hello.txt"), c.replaced) << "mode " << c.mode;
    }
}

// A to-all answer is asked for only once. It is then written into OverwriteMode as omAlways or
// omNever, and every later file follows it without another question.
TEST_F(ZipExtractTest, PromptAnswersApplyToTheFilesThatFollow) {
    TScriptedUi ui;
    FZip.Ui = &ui;
    for (auto answer : {TZpUi::oaNoToAll, TZpUi::oaYesToAll}) {
        for (const std::string& f : zt::SourceFiles()) zt::WriteFile(Out(f), "old");
        ui.Overwrite = answer;
        ui.Questions = 0;
        FZip.Options.OverwriteMode = omPrompt;
        Extract("info-deflated.zip");
        EXPECT_EQ(ui.Questions, 1);
        bool yes = answer == TZpUi::oaYesToAll;
        EXPECT_EQ(FZip.Options.OverwriteMode, yes ? omAlways : omNever);
        for (const std::string& f : zt::SourceFiles()) EXPECT_EQ(zt::ReadFile(Out(f)) == "old", !yes) << f;
        // Resets each file's attributes to faArchive before the next round writes over it.
        for (const std::string& f : zt::SourceFiles())
            zp::platform::ChangeAttributes(Out(f).string(), faArchive);
    }
    // The prompt must begin with "Overwrite file" followed by the quoted name.
    EXPECT_EQ(ui.LastText.find("Overwrite file \""), 0u);

    // With no UI attached the question is answered as a box closed: keep the file.
    FZip.Ui = nullptr;
    FZip.Options.OverwriteMode = omPrompt;
    zt::WriteFile(Out("hello.txt"), "old");
    Extract("info-deflated.zip", "hello.txt");
    EXPECT_EQ(zt::ReadFile(Out("hello.txt")), "old");
}

// A read-only target left alone still counts as processed. With ReplaceReadOnly on, it is
// replaced.
TEST_F(ZipExtractTest, ReadOnlyTargetStaysWhenReplacingIsOff) {
    zt::WriteFile(Out("hello.txt"), "keep me");
    zp::platform::ChangeAttributes(Out("hello.txt").string(), faReadOnly);
    FZip.Options.ReplaceReadOnly = false;
    Extract("info-deflated.zip", "hello.txt");
    EXPECT_EQ(zt::ReadFile(Out("hello.txt")), "keep me");
    EXPECT_EQ(FZip.FilesProcessed(), 1);
    FZip.Options.ReplaceReadOnly = true;
    Extract("info-deflated.zip", "hello.txt");
    ExpectSameAsSource("hello.txt");
}

// Each bad item fails alone with its expected code while the others extract. text.txt keeps its
// old contents, and no file starting with "~sx" is left anywhere.
TEST_F(ZipExtractTest, BadItemsFailAloneAndKeepTheOldFile) {
    struct Case {
        const char* archive;
        std::map<std::string, int> failures;
    };
    const std::string text = "sub\\deep\\text.txt";
    const Case cases[] = {
        {"damaged-crc.zip", {{text, 8}}},
        {"damaged-data.zip", {{text, 8}}},
        {"damaged-local.zip", {{text, 8}}},
        {"7z-aes.zip", {{"hello.txt", 8}, {"empty.txt", 8}, {"readonly.txt", 8}, {"sub\\data.bin", 8}, {text, 8}}},
        // 7-Zip stores what does not shrink; only the text is BZip2 or Deflate64.
        {"7z-bzip2.zip", {{text, 8}}},
        {"7z-deflate64.zip", {{text, 55}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        FFailures.clear();
        zt::WriteFile(Out("sub/deep/text.txt"), "previous version");
        // Every item of 7z-aes.zip is still expected to fail with 8, even with this password set.
        FZip.Password = "Secret7";
        Extract(c.archive);
        EXPECT_EQ(FailureCodes(), c.failures);
        EXPECT_EQ(zt::ReadFile(Out("sub/deep/text.txt")), "previous version");
        // data.bin is compared only when it is not among the expected failures.
        if (!c.failures.count("sub\\data.bin")) ExpectSameAsSource("sub/data.bin");
        for (auto& e : zt::fs::recursive_directory_iterator(FScratch.Path()))
            EXPECT_EQ(e.path().filename().string().rfind("~sx", 0), std::string::npos) << "left " << e.path();
        zt::RemoveTree(FScratch.Path());
    }
}

// A new target is written straight under its name, an existing one beside it: an item that fails
// after part of it is written must take its new file with it, and must leave an old one whole.
TEST_F(ZipExtractTest, FailedItemLeavesNoNewFileAndTheOldOneWhole) {
    // Four ways an item can end unwritten: a checksum that fails at the end, a disk that fills, a
    // progress handler that cancels, and a password handler that skips. Only the first two reach
    // the failure handler, but all four must leave the files the same way.
    enum TFault { ChecksumAtTheEnd, DiskFullMidway, CancelledMidway, PasswordSkipped };
    struct Case {
        TFault fault;
        const char* archive;
        const char* item;
    };
    const Case cases[] = {
        {ChecksumAtTheEnd, "damaged-crc.zip", "sub/deep/text.txt"},
        {DiskFullMidway, "big-deflated.zip", "big.bin"},
        {CancelledMidway, "big-deflated.zip", "big.bin"},
        {PasswordSkipped, "info-encrypted.zip", "hello.txt"},
    };
    for (const Case& c : cases) {
        for (bool existed : {false, true}) {
            SCOPED_TRACE(std::string(c.archive) + (existed ? ", over an old file" : ", no old file"));
            zt::RemoveTree(FScratch.Path());
            zt::fs::create_directories(Out(c.item).parent_path());
            if (existed) zt::WriteFile(Out(c.item), "old contents");
            FFailures.clear();
            FZip.Password = "wrong";
            FZip.OnPassword = [](TZpBaseArchiver*, const std::string&, std::string&, bool& skip) { skip = true; };
            FZip.OnFileProgress = [&](TZpBaseArchiver*, const std::string&, double p, TZpProcessOperation,
                                      TZpProgressPhase phase, bool& cancel) {
                // Cancels once a process event reports more than half of the item.
                cancel = c.fault == CancelledMidway && phase == ppProcess && p > 50;
            };
            // The first of three chunks fits, the second does not.
            if (c.fault == DiskFullMidway) zp::platform::LimitDiskSpace(1536 * 1024);
            Extract(c.archive, c.item);
            // -1 lifts the limit right after the extraction, before any check runs.
            zp::platform::LimitDiskSpace(-1);

            bool failed = c.fault == ChecksumAtTheEnd || c.fault == DiskFullMidway;
            EXPECT_EQ(FFailures.size(), failed ? 1u : 0u);
            // None of the four cases may count the item as processed.
            EXPECT_EQ(FZip.FilesProcessed(), 0);
            if (existed) EXPECT_EQ(zt::ReadFile(Out(c.item)), "old contents");
            else EXPECT_FALSE(zt::fs::exists(Out(c.item)));
            // Only the old file, if the case wrote one, may remain.
            size_t files = 0;
            for (auto& e : zt::fs::recursive_directory_iterator(FScratch.Path())) files += e.is_regular_file();
            EXPECT_EQ(files, existed ? 1u : 0u) << "a temporary file was left";
        }
    }
}

// Win32 finds a name whatever its letter case: an item meets the file it names in another case,
// and never makes a second one beside it (the native build looks names up the same way).
TEST_F(ZipExtractTest, ExistingFileInAnotherLetterCaseIsTheItemsTarget) {
    // With omNever, the existing HELLO.TXT stays as it is and no lowercase twin appears.
    zt::WriteFile(Out("HELLO.TXT"), "old");
    FZip.Options.OverwriteMode = omNever;
    Extract("info-deflated.zip", "hello.txt");
    FZip.Options.OverwriteMode = omAlways;
    std::vector<std::string> names;
    for (auto& e : zt::fs::directory_iterator(FScratch.Path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"HELLO.TXT"});
    EXPECT_EQ(zt::ReadFile(Out("HELLO.TXT")), "old");
    // With omAlways the single file is replaced, under whichever name the folder then lists.
    Extract("info-deflated.zip", "hello.txt");
    names.clear();
    for (auto& e : zt::fs::directory_iterator(FScratch.Path())) names.push_back(e.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(zt::ReadFile(FScratch.Path() / names[0]), Source("hello.txt"));
}

TEST_F(ZipExtractTest, TargetThatCannotBeReplacedIsReportedAndLeftAlone) {
    // A folder in the way stands for any target Win32 refuses to replace (a running program's file).
    zt::fs::create_directories(Out("hello.txt/inside"));
    Extract("info-deflated.zip", "hello.txt");
    // Only this item is reported, and no "~sx" file is left beside the folder.
    EXPECT_EQ(FailureCodes(), (std::map<std::string, int>{{"hello.txt", 19}}));
    EXPECT_TRUE(zt::fs::is_directory(Out("hello.txt/inside")));
    for (auto& e : zt::fs::directory_iterator(FScratch.Path()))
        EXPECT_EQ(e.path().filename().string().rfind("~sx", 0), std::string::npos) << "left " << e.path();
}

// With ExtractCorruptedFiles on, the CRC mismatch is not reported and the data is kept.
TEST_F(ZipExtractTest, CorruptedFilesAreKeptWhenAsked) {
    FZip.ExtractCorruptedFiles = true;
    Extract("damaged-crc.zip");
    EXPECT_TRUE(FFailures.empty());
    ExpectSameAsSource("sub/deep/text.txt");   // only the stored CRC was changed
}

TEST_F(ZipExtractTest, TruncatedArchiveIsRepairedAsFarAsItGoes) {
    // Items before the cut extract. The cut item fails and leaves no file behind.
    Extract("damaged-truncated.zip");
    ExpectSameAsSource("hello.txt");
    EXPECT_EQ(FailureCodes().count("sub\\deep\\text.txt"), 1u);
    EXPECT_FALSE(zt::fs::exists(Out("sub/deep/text.txt")));

    FFailures.clear();
    zt::RemoveTree(FScratch.Path());
    // This archive must extract completely, with no failure reported.
    Extract("damaged-descriptor-nodir.zip");
    EXPECT_TRUE(FFailures.empty());
    ExpectSameAsSource("hello.txt");
    ExpectSameAsSource("sub/deep/text.txt");
}

TEST_F(ZipExtractTest, PasswordQuestionRetriesAndSkips) {
    std::vector<std::string> asked;
    FZip.Password = "wrong";
    // The handler's answer replaces FZip.Password, the item is asked about once, and the retry
    // succeeds.
    FZip.OnPassword = [&](TZpBaseArchiver*, const std::string& name, std::string& password, bool&) {
        asked.push_back(name);
        password = "secret";
    };
    Extract("info-encrypted.zip", "hello.txt");
    ExpectSameAsSource("hello.txt");
    EXPECT_EQ(asked, std::vector<std::string>{"hello.txt"});
    EXPECT_EQ(FZip.Password, "secret");

    zt::RemoveTree(FScratch.Path());
    FZip.Password = "wrong";
    FZip.OnPassword = [&](TZpBaseArchiver*, const std::string&, std::string&, bool& skip) { skip = true; };
    Extract("info-encrypted.zip");
    // A skipped item is not a failure, so the failure handler stays silent.
    EXPECT_TRUE(FFailures.empty());
    EXPECT_FALSE(zt::fs::exists(Out("hello.txt")));
    // Only the three folders came out; a caller that checks whether every item did (the
    // updater does) must see the five skipped files, also when a folder is the last item.
    EXPECT_EQ(FZip.FilesTotal(), 8);
    EXPECT_EQ(FZip.FilesProcessed(), 3);
    EXPECT_TRUE(zt::fs::is_directory(Out("emptydir")));

    FZip.OnPassword = nullptr;   // no handler, no UI: the item is skipped
    Extract("7z-zipcrypto.zip", "hello.txt");
    EXPECT_FALSE(zt::fs::exists(Out("hello.txt")));
}

// Each of the nine items in py-evil.zip is refused with 19. Only fine.txt is written, so the
// scratch folder holds nothing but base and base/fine.txt.
TEST_F(ZipExtractTest, NamesLeavingTheBaseFolderAreRefused) {
    zt::fs::path base = FScratch.Path() / "base";
    zt::fs::create_directories(base);
    FZip.BaseDir = base.string();
    Extract("py-evil.zip");
    EXPECT_EQ(FFailures.size(), 9u);
    for (const TFailure& f : FFailures) EXPECT_EQ(f.NativeError, 19) << f.Name;
    EXPECT_EQ(zt::ReadFile(base / "fine.txt"), "payload of fine.txt");
    size_t entries = 0;
    for (auto& e : zt::fs::recursive_directory_iterator(FScratch.Path())) {
        ++entries;
        EXPECT_EQ(e.path().filename().string().find("evil"), std::string::npos) << e.path();
    }
    EXPECT_EQ(entries, 2u);   // base and base/fine.txt
}

// big-stored.zip gives five file events: a start, process events, and an end, with the value at
// index 2 within 0.01 of a third. The overall events also begin with a start and end with an end.
TEST_F(ZipExtractTest, ProgressEventsFollowTheChunks) {
    std::vector<std::pair<TZpProgressPhase, double>> file, overall;
    FZip.OnFileProgress = [&](TZpBaseArchiver*, const std::string&, double p, TZpProcessOperation, TZpProgressPhase ph,
                              bool&) { file.push_back({ph, p}); };
    FZip.OnOverallProgress = [&](TZpBaseArchiver*, double p, TZpProcessOperation, TZpProgressPhase ph, bool&) {
        overall.push_back({ph, p});
    };
    Extract("big-stored.zip");
    ASSERT_EQ(file.size(), 5u);
    EXPECT_EQ(file.front().first, ppStart);
    EXPECT_EQ(file[1].first, ppProcess);
    EXPECT_EQ(file[3].first, ppProcess);
    EXPECT_NEAR(file[2].second, 100.0 / 3, 0.01);
    EXPECT_EQ(file.back().first, ppEnd);
    EXPECT_EQ(overall.front().first, ppStart);
    EXPECT_EQ(overall.back().first, ppEnd);
    EXPECT_EQ(overall.size(), 5u);

    file.clear();
    overall.clear();
    // An archive with no items gives no file events, and only a start and an end overall.
    Extract("py-empty.zip");
    EXPECT_TRUE(file.empty());
    ASSERT_EQ(overall.size(), 2u);
    EXPECT_EQ(overall[0].first, ppStart);
    EXPECT_EQ(overall[1].first, ppEnd);
}

// A cancel is not a failure: the failure handler is not called, Cancelled() reports it, and the
// old big.bin stays.
TEST_F(ZipExtractTest, CancelledItemLeavesTheOldFile) {
    zt::WriteFile(Out("big.bin"), "old big");
    FZip.OnFileProgress = [&](TZpBaseArchiver*, const std::string&, double p, TZpProcessOperation, TZpProgressPhase ph,
                              bool& cancel) { cancel = ph == ppProcess && p > 50; };
    Extract("big-deflated.zip");
    EXPECT_TRUE(FZip.Cancelled());
    EXPECT_TRUE(FFailures.empty());
    EXPECT_EQ(zt::ReadFile(Out("big.bin")), "old big");
}

// Every message starts with the component's Name and a colon. Two retries and then an abort make
// exactly three calls and leave some items unprocessed.
TEST_F(ZipExtractTest, FailureAnswersRetryIgnoreAndAbort) {
    int calls = 0;
    FZip.OnProcessFileFailure = [&](TZpBaseArchiver*, const std::string&, TZpProcessOperation, int, int,
                                    const std::string& message, TZpAction& action) {
        ++calls;
        EXPECT_EQ(message.rfind("zip: ", 0), 0u);
        action = calls < 3 ? fxaRetry : fxaAbort;
    };
    Extract("7z-bzip2.zip");
    EXPECT_EQ(calls, 3);
    EXPECT_LT(FZip.FilesProcessed(), FZip.FilesTotal());
}

// OnConfirmProcessFile turns down readonly.txt and OnExtractFile renames hello.txt. The declined
// item is the only one missing from FilesProcessed.
TEST_F(ZipExtractTest, HandlersRenameAndSkipItems) {
    FZip.OnConfirmProcessFile = [](TZpBaseArchiver*, const std::string& name, TZpProcessOperation, bool& confirm) {
        confirm = name != "readonly.txt";
    };
    FZip.OnExtractFile = [](TZpBaseArchiver*, std::string& name, uint32_t&, const std::string&) {
        if (name == "hello.txt") name = "renamed.txt";
    };
    Extract("info-deflated.zip");
    EXPECT_EQ(zt::ReadFile(Out("renamed.txt")), Source("hello.txt"));
    EXPECT_FALSE(zt::fs::exists(Out("hello.txt")));
    EXPECT_FALSE(zt::fs::exists(Out("readonly.txt")));
    EXPECT_EQ(FZip.FilesProcessed(), FZip.FilesTotal() - 1);
}

// prefixed.zip copied under an .exe name must open as one file, not as a spanned set. Its
// directory starts at a base offset past the stub.
TEST_F(ZipExtractTest, SelfExtractorWithItsStubOpensAsOneFile) {
    zt::fs::path exe = FScratch.Path() / "stub" / "update.exe";
    zt::fs::create_directories(exe.parent_path());
    zt::fs::copy_file(zt::DataPath("prefixed.zip"), exe);
    FZip.BaseDir = (FScratch.Path() / "out").string();
    FZip.FileName = exe.string();
    FZip.OpenArchive(fmOpenReadWrite);
    EXPECT_EQ(FZip.SpanningMode(), smNone);
    EXPECT_GT(FZip.Directory()->BaseOffset(), 0);
    FZip.ExtractFiles("*.*");
    FZip.CloseArchive();
    EXPECT_TRUE(FFailures.empty());
    EXPECT_EQ(zt::ReadFile(FScratch.Path() / "out" / "sub/data.bin"), Source("sub/data.bin"));
}

TEST_F(ZipExtractTest, HandlerMayRunAnotherExtractionOnTheSameThread) {
    bool nested = false;
    // nested makes the handler start the inner archiver only once. Both extractions must finish,
    // each into its own folder.
    FZip.OnOverallProgress = [&](TZpBaseArchiver*, double, TZpProcessOperation, TZpProgressPhase phase, bool&) {
        if (phase != ppStart || nested) return;
        nested = true;
        TZipArchiver inner;
        inner.FileName = zt::Data("info-stored.zip");
        inner.BaseDir = (FScratch.Path() / "inner").string();
        inner.OpenArchive(fmOpenReadWrite);
        inner.ExtractFiles("hello.txt");
    };
    Extract("info-deflated.zip", "hello.txt");
    EXPECT_TRUE(nested);
    EXPECT_EQ(zt::ReadFile(FScratch.Path() / "inner" / "hello.txt"), Source("hello.txt"));
    ExpectSameAsSource("hello.txt");
}

// Uses the updater's settings: a prompt answered yes for each file, flushed buffers and OEM names.
// BaseDir is set after OpenArchive, and Size is checked before extracting.
TEST_F(ZipExtractTest, UpdaterRoadReplacesTheInstalledFiles) {
    TScriptedUi ui;
    ui.Overwrite = TZpUi::oaYes;
    TZipArchiver zip;
    zip.Name = "zip";
    zip.Ui = &ui;
    zip.Options.OverwriteMode = omPrompt;
    zip.Options.FlushBuffers = true;
    zip.Options.OEMFileNames = true;
    for (const std::string& f : zt::SourceFiles()) zt::WriteFile(Out(f), "installed");
    zip.FileName = zt::Data("info-deflated.zip");
    zip.OpenArchive(fmOpenReadWrite);
    zip.BaseDir = FScratch.Dir();
    ASSERT_GT(zip.Size(), 0);
    zip.ExtractFiles("*.*", ZpAllAttributes, "");
    zip.CloseArchive();
    // One question for each of the five installed files.
    EXPECT_EQ(ui.Questions, 5);
    for (const std::string& f : zt::SourceFiles()) ExpectSameAsSource(f);
}

namespace {

// Whether the extraction made this file, its name in the ANSI code page ("/" between parts).
bool Made(const zt::TScratch& scratch, const std::string& ansiName) {
    // Builds the path with backslashes and checks it through the platform layer, so the ANSI bytes
    // are passed as they stand.
    std::string path = scratch.Dir() + "\\" + ansiName;
    for (char& c : path)
        if (c == '/') c = '\\';
    return zp::platform::FileExists(path);
}

} // namespace

TEST_F(ZipExtractTest, UtfEightNamesGoToTheCodePageOrFailTheirItem) {
    // Windows-1252 is the code page of these tests: Wine's default, and the native build's choice.
    const struct {
        const char* Archive;
        std::vector<std::string> Made;      // ANSI names
        std::vector<std::string> Refused;   // stored names as the failure event shows them
    } cases[] = {
        {"py-utf8.zip", {"data/caf\xE9.txt", "\xC6r\xF8/na\xEFve \x80.txt", "plain.txt"}, {}},
        {"7z-utf8.zip", {"caf\xE9.txt"}, {}},
        // No look-alikes: "\u0141\u00F3d\u017A" is not written as "L\xF3dz".
        {"py-utf8-foreign.zip", {"plain.txt"}, {"data\\??.txt", "data\\?\xF3" "d?.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Archive);
        // Names that Windows-1252 can spell are written in it. Names with other characters are
        // refused with 19 and appear in the failure event with '?' in place of those characters.
        ExtractAfresh(c.Archive);
        for (const std::string& name : c.Made) EXPECT_TRUE(Made(FScratch, name)) << name;
        std::map<std::string, int> failures = FailureCodes();
        EXPECT_EQ(failures.size(), c.Refused.size());
        for (const std::string& name : c.Refused) EXPECT_EQ(failures[name], 19) << name;
        // Neither a look-alike spelling nor the '?' spelling may be written in any case.
        EXPECT_FALSE(Made(FScratch, "data/L\xF3" "dz.txt"));
        EXPECT_FALSE(Made(FScratch, "data/?\xF3" "d?.txt"));
    }
}

// Each listed item must fail with 8 and leave no file behind.
TEST_F(ZipExtractTest, OverlappingItemsAreRefusedAndNoItemWritesPastItsSize) {
    const struct {
        const char* Archive;
        std::vector<std::string> Refused;
    } cases[] = {
        {"overlap-shared.zip", {"one.txt", "two.txt", "three.txt"}},   // three entries over one stream
        {"overlap-nested.zip", {"outer.txt", "inner.txt"}},            // one item's data holds the next
        {"oversize.zip", {"deflated.txt", "stored.txt"}},               // more data than the declared 1,000 bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Archive);
        ExtractAfresh(c.Archive);
        std::map<std::string, int> failures = FailureCodes();
        EXPECT_EQ(failures.size(), c.Refused.size());
        for (const std::string& name : c.Refused) {
            EXPECT_EQ(failures[name], 8) << name;
            EXPECT_FALSE(Made(FScratch, name)) << name;
        }
    }
    // Decoded into a stream, an item that gives more stops at its declared size.
    FZip.FileName = zt::Data("oversize.zip");
    FZip.OpenArchive(fmOpenRead);
    // Indexes 0 and 1 are the two oversized items in the refused list. Each must fail with 8 and
    // leave at most 1000 bytes in the stream.
    for (int index = 0; index < 2; ++index) {
        TZpMemoryStream out;
        EXPECT_EQ(zt::NativeError([&] { FZip.DecompressItem(index, out); }), 8);
        EXPECT_LE(out.Size(), 1000);
    }
    FZip.CloseArchive();
}
