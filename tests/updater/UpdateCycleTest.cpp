// tests/updater/UpdateCycleTest.cpp -- TUpdateCycle with scripted answers, against a loopback update
// server, on a real installation folder with a real main program
//
// The download and zip components are the window's own, as its description makes them (the
// window is never shown); their events go to the cycle under test. The main program is a copy of
// the driver's probe window (a message loop, so its start can be told) as "sentinox.exe". At
// every step and question the scripted user also copies the whole folder, as a crash at that
// moment would leave it: each copy must repair, as a program's next start does, to the whole
// old or the whole new installation.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "process/Kill.h"
#include "shared/HttpFetch.h"
#include "shared/OwnProgram.h"
#include "shared/UiDirectories.h"
#include "shared/UserFiles.h"
#include "shared/UpdateRecord.h"
#include "shared/UpdateRepair.h"
#include "tests/shared/HttpTestServer.h"
#include "tests/shared/ProxySetting.h"
#include "tests/shared/TestFiles.h"
#include "tests/support/MessagePump.h"
#include "tests/zip/ZipBuilder.h"
#include "tests/updater/UpdaterTexts.h"
#include "updater/Main.h"
#include "updater/MainProgram.h"
#include "updater/UpdateCycle.h"
#include "updater/UpdateNumbers.h"
#include "updater/zip/ZpUi.h"
#include "Varnel2/Varnel2.h"

namespace {

using namespace testfiles;
using namespace updatertexts;

// The user, from a script: every step, message and question goes to Log in order.
class TScriptedUser : public TUpdaterUi, public TZpUi {
public:
    // Holds every step as "step N", every message, every overwrite question and the first line of
    // every failure question, in the order they came.
    std::vector<std::string> Log;
    // Answers every overwrite question with oaYes unless a test replaces this; by default each
    // existing file is replaced.
    std::function<TOverwriteAnswer(const std::string&)> Overwrite = [](const std::string&) { return oaYes; };
    std::function<TFailureAnswer(const std::string&)> Failure = [](const std::string&) { return faAbort; };
    // Runs after each Log entry is added, so it sees that entry as Log.back().
    std::function<void()> AtEveryMoment;   // a look at the disk whenever the cycle waits for the user
    // CycleEnded sets this; Run pumps messages until it is true.
    bool Ended = false;
    // Both start at -1, so a run that never reports progress can be told apart from a zero report.
    int ProgressTotal = -1, ProgressReaded = -1;

    // Steps are logged by number, the "step 1" to "step 4" form the expected logs use.
    void ShowStep(TUpdateStep step) override { Note("step " + std::to_string(static_cast<int>(step))); }
    void ShowProgress(int totalSize, int readed) override {
        ProgressTotal = totalSize;
        ProgressReaded = readed;
    }
    void Tell(const std::string& text) override { Note(text); }
    // The engine's questions come back to this same object, so they fall into Log between the
    // cycle's own steps and messages.
    TZpUi& ArchiveQuestions() override { return *this; }
    void CycleEnded() override { Ended = true; }
    TOverwriteAnswer AskOverwrite(const std::string& text) override {
        Note(text);
        return Overwrite(text);
    }
    // Password and OK/Cancel questions are declined and not logged, so no expected log includes
    // them.
    bool AskPassword(const std::string&, const std::string&, std::string&) override { return false; }
    TFailureAnswer AskFailure(const std::string& text) override {
        // Only the text before the first line break is kept, so tests can match the "failure: "
        // prefix without the engine's detail lines.
        Note("failure: " + text.substr(0, text.find('\n')));
        return Failure(text);
    }
    bool AskOkCancel(const std::string&) override { return false; }

private:
    // Logs first and then calls the hook, so a crash copy shows the folder while the cycle waits
    // for the answer to this very entry.
    void Note(const std::string& entry) {
        Log.push_back(entry);
        if (AtEveryMoment) AtEveryMoment();
    }
};

// Copies a folder tree recursively. Both paths must end with a backslash, since names are appended
// to them directly. Existing target files are overwritten. A source that cannot be listed leaves
// only the empty target folder.
void CopyTree(const std::string& from, const std::string& to) {
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((from + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        // Skips "." and "..", which would otherwise recurse into the folder itself or its parent.
        if (name == "." || name == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CopyTree(from + name + "\\", to + name + "\\");
        else
            CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE);
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

// Builds the due update. It replaces old.txt and keep\old.txt, adds a deflated data.txt and a
// folder entry "sub/", and adds a file two folders deep. The "whole" snapshot in the step-by-step
// test lists exactly this result.
std::string UpdateArchive() {
    TZipBuilder zip;
    zip.Add("old.txt", "new contents of old.txt");
    zip.AddDeflated("data.txt", std::string(5000, 'd') + "end of data");
    // External attributes 0x10 is the directory attribute, so this entry is a folder, not an empty
    // file.
    zip.Add("sub/", "").ExternalAttributes = 0x10;
    // The length 11 is given because the literal begins with a zero byte, which would otherwise
    // end the string at once.
    zip.Add("sub/deeper/new.bin", std::string("\x00\x01\x02\xff binary", 11));
    zip.Add("keep/old.txt", "new in an old folder");
    return zip.Build();
}

class UpdateCycleTest : public ::testing::Test {
protected:
    // Every test starts with update=5 in the settings, two old files (one in "keep") and the main
    // program running from Folder, so stopping and restarting it can be observed.
    void SetUp() override {
        Folder = FreshTempFolder("sxcycle");
        Settings = UserFileName(TUiDirectories(nullptr).Personal(), UserName(), TUserFile::Settings);
        SetLocalNumber("5");
        WriteFile(Folder + "old.txt", "old contents");
        ASSERT_TRUE(CreateDirectoryA((Folder + "keep").c_str(), nullptr));
        WriteFile(Folder + "keep\\old.txt", "old in an old folder");
        PlaceMainProgram();
        StartMainProgram(Folder);
        ASSERT_TRUE(IsProgramRunning(MainProgramName));
        // The window supplies the list download, the archive download and the zip engine that the
        // cycle works with.
        Window = std::make_unique<Tmain>(nullptr);
    }
    // The cycle is destroyed first because it holds references to the window's components. The
    // main program is killed before its folder is removed, because a running program's file cannot
    // be deleted.
    void TearDown() override {
        Cycle.reset();
        Window.reset();
        Kill(MainProgramName);
        for (const auto& [crash, what] : Crashes) RemoveTree(crash);
        RemoveTree(Folder);
        DeleteFileA(Settings.c_str());
    }

    // Deletes the settings file and, unless value is null, writes it again with the given update
    // number; null gives the "no settings file" case.
    void SetLocalNumber(const char* value) {
        DeleteFileA(Settings.c_str());
        if (!value) return;
        WriteFile(Settings, std::string("[application]\r\nversion=3.0.6\r\nupdate=") + value + "\r\n");
    }
    void PlaceMainProgram() const {
        ASSERT_TRUE(CopyFileA((OwnProgramFolder() + "sxprobe.exe").c_str(), (Folder + MainProgramName).c_str(), FALSE));
    }
    static std::string MainProgramBytes() { return ReadFile(OwnProgramFolder() + "sxprobe.exe"); }

    // The installation without the downloads the updater keeps.
    TSnapshot Installation(const std::string& folder) const {
        // update.zip and updatelist.txt are downloads left in the folder after a cycle. Dropping
        // them lets snapshots taken before and after compare only the installation.
        TSnapshot files = Snapshot(folder);
        std::erase_if(files, [](const auto& f) { return f.first == "update.zip" || f.first == "updatelist.txt"; });
        return files;
    }

    // Runs the cycle from its start to its end (or the watchdog); the user answers as scripted.
    void Run() {
        // Each run's expectations see only their own entries.
        User.Log.clear();
        User.Ended = false;
        // The old cycle gives the zip component its own questions back as it goes: first.
        Cycle.reset();
        // The cycle gets User as its interface and, through ArchiveQuestions, the engine's too.
        // Folder is the installation it updates.
        Cycle = std::make_unique<TUpdateCycle>(User, *Window->dllist, *Window->dlfile, *Window->zip, Folder, UserName());
        // The list download's end and error go to the cycle's list handlers. The archive
        // download's progress, end and error go to its archive handlers.
        Window->dllist->SetOnDoneFile(TOnDoneFileEvent(Cycle.get(), &TUpdateCycle::ListDownloaded));
        Window->dllist->SetOnError(TNotifyEvent(Cycle.get(), &TUpdateCycle::ListFailed));
        Window->dlfile->SetOnProgress(TOnProgressEvent(Cycle.get(), &TUpdateCycle::ArchiveProgress));
        Window->dlfile->SetOnDoneFile(TOnDoneFileEvent(Cycle.get(), &TUpdateCycle::ArchiveDownloaded));
        Window->dlfile->SetOnError(TNotifyEvent(Cycle.get(), &TUpdateCycle::ArchiveFailed));
        Cycle->Start();
        // If this second call started anything, an extra request would appear in RequestLines and
        // would use up an answer queued for a later step.
        Cycle->Start();   // a second activation starts nothing
        EXPECT_TRUE(sxtest::PumpUntil([this] { return User.Ended; }));
        // Checked even after a timeout, so a stalled run shows the state it stopped in.
        EXPECT_EQ(TUpdateState::Ended, Cycle->State());
    }
    // The server hands out answers in the order they were queued: first the list saying an update
    // is due, then the archive.
    void RunDue(const std::string& archive) {
        Server.Enqueue(TScriptedAnswer::Ok(DueList));
        Server.Enqueue(TScriptedAnswer::Ok(archive));
        Run();
    }

    // At every moment the user is asked something, the folder as a crash would leave it.
    void CopyAtEveryMoment() {
        // Each moment gets its own folder named "sxcrash<n>_", a full copy of the installation,
        // and an entry pairing the copy with the log entry that triggered it.
        User.AtEveryMoment = [this] {
            const std::string crash = FreshTempFolder("sxcrash" + std::to_string(Crashes.size()) + "_");
            CopyTree(Folder, crash);
            Crashes.emplace_back(crash, User.Log.back());
        };
    }

    std::vector<std::string> RequestLines() const {
        std::vector<std::string> lines;
        for (const auto& r : Server.Requests()) {
            std::string line = r.RequestLine;
            // Wine's WinInet writes the default port into the address it hands a proxy.
            const size_t port = line.find(".example:80/");
            if (port != std::string::npos) line.erase(port + 8, 3);
            lines.push_back(line);
        }
        return lines;
    }
    // The engine's overwrite question for a file below Folder, word for word as it must appear in
    // Log.
    std::string Overwrite(const std::string& name) const {
        return "Overwrite file \"" + Folder + name + "\" with \"" + name + "\"";
    }

    THttpTestServer Server;
    // Routes the requests through the loopback server as a proxy, so every request line carries
    // the full address checked by RequestLines.
    THttpProxySetting Proxy{Server.Port()};
    std::string Folder, Settings;
    std::unique_ptr<Tmain> Window;   // never shown: the product's components, as its description makes them
    std::unique_ptr<TUpdateCycle> Cycle;
    TScriptedUser User;
    std::vector<std::pair<std::string, std::string>> Crashes;   // folder copy, the moment it was made
};

TEST_F(UpdateCycleTest, EachAnswerOfTheUpdateListEndsWithItsMessageAndTouchesNothing) {
    struct TCase {
        const char* What;
        TScriptedAnswer List;
        const char* LocalNumber;   // null: no settings file
        const char* Message;
    };
    const TCase cases[] = {
        {"server closes the connection", TScriptedAnswer::Drop(), "5", ListFailed},
        {"server error page", TScriptedAnswer::Status(500, "[sentinox]\r\nupdate=9\r\n"), "5", ListFailed},
        {"nothing without a length", TScriptedAnswer::WithoutLength(""), "5", ListFailed},
        {"redirected for ever", TScriptedAnswer::Redirect(302, ListUrl), "5", ListFailed},
        {"server 5, installation 5", TScriptedAnswer::Ok("[sentinox]\r\nupdate=5\r\n"), "5", UpToDate},
        {"server 4, installation 5", TScriptedAnswer::Ok("[sentinox]\r\nupdate=4\r\n"), "5", UpToDate},
        {"server 0, installation 0", TScriptedAnswer::Ok("[sentinox]\r\nupdate=0\r\n"), "0", UpToDate},
        {"no section sentinox", TScriptedAnswer::Ok("[other]\r\nupdate=9\r\n"), "5", RemoteUnknown},
        {"server -1", TScriptedAnswer::Ok("[sentinox]\r\nupdate=-1\r\n"), nullptr, RemoteUnknown},
        {"server not a number", TScriptedAnswer::Ok("[sentinox]\r\nupdate=new\r\n"), nullptr, RemoteUnknown},
        {"no settings file", TScriptedAnswer::Ok(DueList), nullptr, LocalUnknown},
        {"installation not a number", TScriptedAnswer::Ok(DueList), "five", LocalUnknown},
        {"server 6, installation 5: the archive is asked for", TScriptedAnswer::Ok(DueList), "5", ArchiveFailed},
        {"server 1, installation 0", TScriptedAnswer::Ok("[sentinox]\r\nupdate=1\r\n"), "0", ArchiveFailed},
    };
    // Taken once, because every case must leave the installation exactly as it was before the
    // first case.
    const TSnapshot before = Installation(Folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        SetLocalNumber(c.LocalNumber);
        // Server keeps the requests of all earlier cases, so this case's first request is at this
        // index.
        const size_t requests = Server.Requests().size();
        // A redirect is asked again five times; a due archive gets no answer (503).
        const bool redirect = std::string(c.What).find("redirect") != std::string::npos;
        // Queues six copies: one for the first request and five for the repeats, each answered
        // with the same 302.
        for (int i = 0; i < (redirect ? 6 : 1); ++i) Server.Enqueue(c.List);
        Run();
        // Only a due update reaches "step 1" and asks for the archive. No archive answer is
        // queued, so it ends with ArchiveFailed.
        const bool due = std::string(c.Message) == ArchiveFailed;
        EXPECT_EQ(due ? (std::vector<std::string>{"step 1", c.Message}) : std::vector<std::string>{c.Message}, User.Log);
        const auto lines = RequestLines();
        ASSERT_LT(requests, lines.size());
        EXPECT_EQ(std::string("GET ") + ListUrl + " HTTP/1.0", lines[requests]);
        // The last request is the archive exactly when the update was due; in every other case it
        // is a list request.
        EXPECT_EQ(due, lines.back() == std::string("GET ") + ArchiveUrl + " HTTP/1.0");
        EXPECT_EQ(before, Installation(Folder));
        EXPECT_TRUE(IsProgramRunning(MainProgramName)) << "the main program is never stopped for these";
    }
}

TEST_F(UpdateCycleTest, ArchiveThatCannotBeDownloadedOrReadIsToldBeforeAnythingStops) {
    TZipBuilder empty;
    const std::string good = UpdateArchive();
    // Answers that break the transfer itself end with ArchiveFailed. A body that arrives whole but
    // is no usable zip ends with BadArchive.
    const struct {
        const char* What;
        TScriptedAnswer Archive;
        const char* Message;
    } cases[] = {
        {"not found", TScriptedAnswer::Status(404, "<html>Not Found</html>"), ArchiveFailed},
        {"connection closed", TScriptedAnswer::Drop(), ArchiveFailed},
        {"no length", TScriptedAnswer::WithoutLength(good), ArchiveFailed},
        {"cut short", TScriptedAnswer::WithLength(std::to_string(good.size()), good.substr(0, good.size() / 2)), ArchiveFailed},
        {"error page with a length", TScriptedAnswer::Ok("<html>Server error</html>"), BadArchive},
        {"archive without items", TScriptedAnswer::Ok(empty.Build()), BadArchive},
        {"damaged directory", TScriptedAnswer::Ok(good.substr(0, good.size() - 30) + std::string(30, 'x')), BadArchive},
        {"first half only", TScriptedAnswer::Ok(good.substr(0, good.size() / 2)), BadArchive},
    };
    const TSnapshot before = Installation(Folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Server.Enqueue(TScriptedAnswer::Ok(DueList));
        Server.Enqueue(c.Archive);
        Run();
        EXPECT_EQ((std::vector<std::string>{"step 1", c.Message}), User.Log);
        EXPECT_EQ(before, Installation(Folder));
        EXPECT_TRUE(IsProgramRunning(MainProgramName));
        // The kept download is removed so that no case begins with the archive of the case before
        // it.
        DeleteFileA((Folder + "update.zip").c_str());
    }
}

TEST_F(UpdateCycleTest, DueUpdateGoesStepByStepAndACrashAtAnyMomentRepairsToOneWholeVersion) {
    const TSnapshot old = Installation(Folder);
    const std::string archive = UpdateArchive();
    bool recordBeforeStop = false, stoppedAtReplace = false, newAtRestart = false;
    CopyAtEveryMoment();
    // Keeps the crash-copying hook. The wrapper below looks at the disk first and then still makes
    // the copy, so every moment gets one.
    const auto copy = User.AtEveryMoment;
    User.AtEveryMoment = [&] {
        TUpdateRecord record;
        const std::string& last = User.Log.back();
        // At "step 2" the record must already say Staging with MainProgramStopped, and the main
        // program must already be stopped.
        if (last == "step 2") {
            recordBeforeStop = ReadUpdateRecord(Folder, record) == TUpdateRecordState::Read &&
                               record.Phase == TUpdatePhase::Staging && record.MainProgramStopped;
            stoppedAtReplace = !IsProgramRunning(MainProgramName);
        }
        // At "step 3" the record must say Replacing, and old.txt must already hold its new
        // contents.
        if (last == "step 3")
            newAtRestart = ReadUpdateRecord(Folder, record) == TUpdateRecordState::Read &&
                           record.Phase == TUpdatePhase::Replacing && ReadFile(Folder + "old.txt") == "new contents of old.txt";
        copy();
    };
    RunDue(archive);

    // Expected order: the list, the warning, the stop, one overwrite question for each existing
    // file, then the restart, the clean-up and the final message.
    EXPECT_EQ((std::vector<std::string>{"step 1", AboutToReplace, "step 2", Overwrite("old.txt"), Overwrite("keep\\old.txt"),
                                        "step 3", "step 4", Complete}),
              User.Log);
    EXPECT_EQ((std::vector<std::string>{std::string("GET ") + ListUrl + " HTTP/1.0", std::string("GET ") + ArchiveUrl + " HTTP/1.0"}),
              RequestLines());
    EXPECT_TRUE(recordBeforeStop) << "the record is on the disk before the main program is stopped";
    EXPECT_TRUE(stoppedAtReplace);
    EXPECT_TRUE(newAtRestart) << "every file in place, the record still there, when the main program starts again";
    // In a snapshot a folder appears as its name with a trailing backslash and the value
    // "<folder>".
    const TSnapshot whole = {{"data.txt", std::string(5000, 'd') + "end of data"}, {"keep\\", "<folder>"},
                             {"keep\\old.txt", "new in an old folder"}, {"old.txt", "new contents of old.txt"},
                             {"sentinox.exe", MainProgramBytes()}, {"sub\\", "<folder>"}, {"sub\\deeper\\", "<folder>"},
                             {"sub\\deeper\\new.bin", std::string("\x00\x01\x02\xff binary", 11)}};
    EXPECT_EQ(whole, Installation(Folder)) << "nothing of the update left in any folder";
    EXPECT_EQ(archive, ReadFile(Folder + "update.zip"));
    EXPECT_EQ(static_cast<int>(archive.size()), User.ProgressTotal);
    EXPECT_EQ(static_cast<int>(archive.size()), User.ProgressReaded);
    EXPECT_TRUE(IsProgramRunning(MainProgramName)) << "started again";

    // Up to "step 2" nothing was staged; from "step 3" on every new file was in.
    ASSERT_EQ(User.Log.size(), Crashes.size());
    for (const auto& [crash, moment] : Crashes) {
        SCOPED_TRACE("a crash at: " + moment);
        const TRepairOutcome repair = RepairInterruptedUpdate(crash, "C:\\elsewhere\\program.exe");
        EXPECT_TRUE(repair.Whole);
        // Copies taken at "step 3", "step 4" or the final message must repair to the new
        // installation. Copies taken at any earlier moment must repair to the old one.
        const bool isNew = moment == "step 3" || moment == "step 4" || moment == Complete;
        TSnapshot expected = isNew ? whole : old;
        EXPECT_EQ(expected, Installation(crash));
        // The record exists only from "step 2" through "step 3", which includes both overwrite
        // questions. Copies from those moments must find it and restart the main program; copies
        // from the others must not.
        const bool recorded = moment != "step 1" && moment != AboutToReplace && moment != Complete && moment != "step 4";
        EXPECT_EQ(recorded, repair.Found);
        EXPECT_EQ(recorded, repair.StartMainProgram) << "the main program had been stopped by then";
    }
}

TEST_F(UpdateCycleTest, OverwriteAnswersDecideWhichExistingFilesAreReplaced) {
    const struct {
        TZpUi::TOverwriteAnswer Answer;
        int Questions;   // asked for a.txt and b.txt, or only for the first
        bool Replaced;
    } cases[] = {{TZpUi::oaYes, 2, true}, {TZpUi::oaNo, 2, false}, {TZpUi::oaYesToAll, 1, true},
                 {TZpUi::oaNoToAll, 1, false}, {TZpUi::oaClosed, 2, false}};
    TZipBuilder zip;
    zip.Add("a.txt", "new a");
    zip.Add("b.txt", "new b");
    const std::string archive = zip.Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        WriteFile(Folder + "a.txt", "old a");
        WriteFile(Folder + "b.txt", "old b");
        // The engine keeps a "to all" answer in its options: fresh components for each case.
        Cycle.reset();
        Window = std::make_unique<Tmain>(nullptr);
        // Captures the current case by reference, which stays valid for this iteration's run.
        User.Overwrite = [&](const std::string&) { return c.Answer; };
        RunDue(archive);
        // A "to all" answer is kept by the engine, so only the first of the two files is asked
        // about.
        EXPECT_EQ(c.Questions, std::count_if(User.Log.begin(), User.Log.end(),
                                             [](const std::string& e) { return e.rfind("Overwrite", 0) == 0; }));
        EXPECT_EQ(c.Replaced ? "new a" : "old a", ReadFile(Folder + "a.txt"));
        EXPECT_EQ(c.Replaced ? "new b" : "old b", ReadFile(Folder + "b.txt"));
        EXPECT_EQ(Complete, User.Log.back()) << "a file the user chose to keep is no failure";
    }
}

TEST_F(UpdateCycleTest, ArchiveThatCannotGoInWholeLeavesEveryFileAndFolderAsItWas) {
    const std::string probe = MainProgramBytes();
    const struct {
        const char* What;
        std::function<void(TZipBuilder&)> Items;
        TZpUi::TFailureAnswer OnFailure;
        bool Asked;   // the engine's failure question comes
    } cases[] = {
        {"a damaged second item, aborted", [](TZipBuilder& z) {
             z.Add("old.txt", "new");
             z.Add("new/notes.txt", "check sum wrong").Crc = 0x12345678;
             z.Add("third.txt", "never needed");
         }, TZpUi::faAbort, true},
        {"a damaged second item, ignored", [](TZipBuilder& z) {
             z.Add("old.txt", "new");
             z.Add("new/notes.txt", "check sum wrong").Crc = 0x12345678;
             z.Add("third.txt", "never needed");
         }, TZpUi::faIgnore, true},
        {"the main program twice, in two letter cases", [&](TZipBuilder& z) {
             z.Add("sentinox.exe", probe);
             z.Add("SENTINOX.EXE", "MZ and nothing that runs");
         }, TZpUi::faAbort, false},
        {"a file and a folder of one name", [](TZipBuilder& z) {
             z.Add("zz", "a file");
             z.Add("zz/inner.txt", "in a folder of the same name");
         }, TZpUi::faAbort, false},
        {"the update's own record", [](TZipBuilder& z) {
             z.Add("old.txt", "new");
             // This item takes the name of the update's own record, which is reserved, so the
             // whole archive is refused.
             z.Add("~sxupdate.rec", "an item of that name");
         }, TZpUi::faAbort, false},
    };
    const TSnapshot before = Installation(Folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TZipBuilder zip;
        c.Items(zip);
        // Captures the current case by reference, as the overwrite test does.
        User.Failure = [&](const std::string&) { return c.OnFailure; };
        RunDue(zip.Build());
        EXPECT_EQ(Incomplete, User.Log.back());
        EXPECT_EQ(c.Asked, std::any_of(User.Log.begin(), User.Log.end(),
                                       [](const std::string& e) { return e.rfind("failure: ", 0) == 0; }));
        EXPECT_EQ(before, Installation(Folder)) << "no file changed, no folder made, nothing left";
        EXPECT_TRUE(IsProgramRunning(MainProgramName)) << "the old main program runs again";
    }
}

// Share mode 0 keeps keep\old.txt open to no one else until CloseHandle. Replacing it fails, and
// old.txt, which comes earlier in the archive, must end up old as well.
TEST_F(UpdateCycleTest, FileThatCannotBeReplacedLeavesTheWholeInstallationAsItWas) {
    const TSnapshot before = Installation(Folder);
    HANDLE held = CreateFileA((Folder + "keep\\old.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    RunDue(UpdateArchive());
    CloseHandle(held);
    EXPECT_EQ(Incomplete, User.Log.back());
    EXPECT_EQ(before, Installation(Folder));
}

TEST_F(UpdateCycleTest, ItemsNamedLikeOldLeftoversAreInstalledAndStay) {
    TZipBuilder zip;
    for (const char* name : {"~sx1234.tmp", "sxABCD.tmp", "readme.txt.sxold", "data/~sx99.tmp", "data/b.txt.sxold"})
        zip.Add(name, std::string("installed as ") + name);
    RunDue(zip.Build());
    ASSERT_EQ(Complete, User.Log.back());
    const TSnapshot installed = Installation(Folder);
    // The next start of either program, and the updater's own start, find nothing to clear.
    RepairInterruptedUpdate(Folder);
    RemoveDownloadLeftovers(Folder);
    Server.Enqueue(TScriptedAnswer::Ok("[sentinox]\r\nupdate=5\r\n"));
    Run();
    EXPECT_EQ(installed, Installation(Folder));
    EXPECT_EQ("installed as data/~sx99.tmp", ReadFile(Folder + "data\\~sx99.tmp"));
}

// The new main program is bytes that do not run. The update still installs it, and the cycle ends
// with NotStarted instead of Complete.
TEST_F(UpdateCycleTest, MainProgramThatDoesNotStartIsReported) {
    TZipBuilder zip;
    zip.Add("sentinox.exe", "MZ and nothing that runs");
    RunDue(zip.Build());
    EXPECT_EQ(NotStarted, User.Log.back());
    EXPECT_EQ("MZ and nothing that runs", ReadFile(Folder + MainProgramName)) << "installed as the archive has it";
}

// Only the partial bodies of the list and the archive are removed. A partial file of any other
// name stays.
TEST_F(UpdateCycleTest, PartialDownloadsOfAnEarlyEndAreRemovedAndNothingElse) {
    WriteFile(Folder + "updatelist.txt.sxpart", "[sentin");
    WriteFile(Folder + "update.zip.sxpart", std::string(131200, 'z'));
    WriteFile(Folder + "other.txt.sxpart", "not the updater's");
    RemoveDownloadLeftovers(Folder);
    EXPECT_EQ("<missing>", ReadFile(Folder + "updatelist.txt.sxpart"));
    EXPECT_EQ("<missing>", ReadFile(Folder + "update.zip.sxpart"));
    EXPECT_EQ("not the updater's", ReadFile(Folder + "other.txt.sxpart"));
}

} // namespace
