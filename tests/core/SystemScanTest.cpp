// tests/core/SystemScanTest.cpp -- the scan's rules through TSystemScan, with a scripted window
//
// The four autostart places are scratch keys under HKEY_CURRENT_USER and the lists real files
// under %TEMP%; the running programs, the settings and the answers come from the script.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScratchKey.h"
#include "TempIniFile.h"
#include "core/SystemScan.h"
#include "desktop/Handle.h"
#include "desktop/IniFile.h"

namespace {

// Plays the main window: notes what the scan set, painted, told and asked.
class TScriptedWindow : public TScanWindow {
public:
    // Defaults: both scan areas and RemoveBadKeys on, RemoveBadApps off; any setting not listed
    // here reads false, because operator[] inserts it with false.
    std::map<TScanSetting, bool> Ticked = {{TScanSetting::ScanRegistry, true},
                                           {TScanSetting::ScanMemory, true},
                                           {TScanSetting::RemoveBadKeys, true},
                                           {TScanSetting::RemoveBadApps, false}};
    // Handed back unchanged at each RefreshProcessList, duplicates and letter case included, so
    // merging them is left to the scan.
    std::vector<std::string> Running;
    bool Shown = true;
    // Runs at every "let pending events run", with the number of the call (from 1).
    std::function<void(int call)> OnEvents;
    // The scan's only clock: the fixture passes a lambda returning Now, and only ProcessEvents and
    // Redraw advance it, so each test sets exactly how long a step or a paint takes.
    uint64_t Now = 1000;
    uint64_t MsPerEvents = 0;             // the clock moves on this much at every event run
    uint64_t MsPerRedraw = 0;             // and this much at every paint

    std::vector<std::string> Statuses;    // every text set
    std::vector<std::string> Painted;     // the status at every Redraw
    std::vector<std::pair<int, int>> PaintedProgress;   // position and maximum at every Redraw
    std::map<TScanCounter, std::vector<int>> Counters;   // every value set
    // Stay -1 until the scan sets them.
    int ProgressMax = -1, ProgressPosition = -1;
    int EventRuns = 0;
    std::vector<std::string> Told;
    std::vector<std::string> NewSoftwareDecided;
    std::vector<std::pair<std::string, bool>> BadApplicationsDecided;
    std::vector<std::string> Balloons;
    int ClosesMade = 0;

    void SetStatus(const std::string& text) override { Statuses.push_back(text); }
    void SetProgressMax(int value) override { ProgressMax = value; }
    void SetProgressPosition(int value) override { ProgressPosition = value; }
    void SetCounter(TScanCounter counter, int value) override { Counters[counter].push_back(value); }
    // Records what a viewer would see at that moment, the last status text or "" if none yet, plus
    // the progress pair, then moves the clock after the paint so a paint's own length lies before
    // the next step.
    void Redraw() override {
        Painted.push_back(Statuses.empty() ? "" : Statuses.back());
        PaintedProgress.push_back({ProgressPosition, ProgressMax});
        Now += MsPerRedraw;
    }
    // Counts before the callback so OnEvents gets 1 on the first run, and moves the clock first so
    // the callback already sees the step's time.
    void ProcessEvents() override {
        ++EventRuns;
        Now += MsPerEvents;
        if (OnEvents) OnEvents(EventRuns);
    }
    bool IsTicked(TScanSetting setting) override { return Ticked[setting]; }
    std::vector<std::string> RefreshProcessList() override { return Running; }
    bool IsShown() override { return Shown; }
    void ShowBalloon(const std::string& title, const std::string& text) override { Balloons.push_back(title + ": " + text); }
    void Tell(TScanMessage, const std::string& text) override { Told.push_back(text); }
    // The scan is never told that the program is ending.
    bool IsEnding() override { return false; }
    void DecideAboutNewSoftware(const std::string& commandLine) override { NewSoftwareDecided.push_back(commandLine); }
    void DecideAboutBadApplication(const std::string& path, bool automatic) override {
        BadApplicationsDecided.push_back({path, automatic});
    }
    void CloseHeldBack() override { ++ClosesMade; }

    // -1 when the scan never set that counter; the lookup inserts an empty vector for it.
    int Last(TScanCounter counter) { return Counters[counter].empty() ? -1 : Counters[counter].back(); }
};

class SystemScanTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so FScan, declared last, gets its places from keys
    // that already exist and a clock lambda that reads an already built FWindow.
    SystemScanTest()
        : FWhiteFile("TESTER_white.snx"), FBlackFile("TESTER_black.snx"), FWhite(FWhiteFile.Path()),
          FBlack(FBlackFile.Path()), FScan(FWindow, Places(), [this] { return FWindow.Now; }) {}

    // One place per scratch key, all under HKEY_CURRENT_USER, in array order, which is the order
    // Key(1) to Key(4) are visited.
    std::vector<TAutostartPlace> Places() {
        std::vector<TAutostartPlace> places;
        for (TScratchKey& key : FKeys) places.push_back({HKEY_CURRENT_USER, key.Path()});
        return places;
    }
    TScratchKey& Key(int number) { return FKeys[number - 1]; }   // 1 to 4, in the order visited
    // Both lists keep their entries in section "list" with the decimal slot number as the key
    // name, e.g. slot 7 under "7".
    void White(int slot, const std::string& path) { FWhite.WriteString("list", std::to_string(slot), path); }
    void Black(int slot, const std::string& path) { FBlack.WriteString("list", std::to_string(slot), path); }
    // Returns FScan.Run's result, which is false when a scan is already running, as the
    // refused-start test shows.
    bool Run(bool silent = true) { return FScan.Run(FWhite, FBlack, silent); }

    // Four keys made by one object, so their counter suffixes are consecutive and their paths
    // distinct.
    TScratchKey FKeys[4] = {TScratchKey("SystemScan"), TScratchKey("SystemScan"), TScratchKey("SystemScan"),
                            TScratchKey("SystemScan")};
    TTempIniFile FWhiteFile, FBlackFile;
    TIniFile FWhite, FBlack;
    TScriptedWindow FWindow;
    TSystemScan FScan;
};

struct TSlotCase {
    const char* What;
    int WhiteSlot, BlackSlot;   // -1: not on that list
    // The expected outcome for the program: a new-software decision, nothing at all, or a bad
    // value.
    enum { New, Allowed, Bad } Verdict;
};

TEST_F(SystemScanTest, TheLowestSlotDecidesAndAtOneSlotTheWhiteListWins) {
    // "white 5, black 2" is bad because slot 2 comes first; "white 2, black 5" is allowed for the
    // same reason; at slot 3 of both the White List wins the tie.
    const std::vector<TSlotCase> cases = {
        {"white 5, black 2", 5, 2, TSlotCase::Bad},
        {"white 2, black 5", 2, 5, TSlotCase::Allowed},
        {"slot 3 of both", 3, 3, TSlotCase::Allowed},
        {"black only, far down", -1, 200, TSlotCase::Bad},
        {"white only", 0, -1, TSlotCase::Allowed},
        {"on neither list", -1, -1, TSlotCase::New},
    };
    const std::string program = "C:\\Apps\\tool.exe";
    // Off, so a bad value stays in its key and is reported by BadValues() rather than removed.
    FWindow.Ticked[TScanSetting::RemoveBadKeys] = false;
    for (const TSlotCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Clears the previous case's slots before refilling all 201.
        FWhite.EraseSection("list");
        FBlack.EraseSection("list");
        // Other entries in the slots before, so the slot number is what decides.
        for (int slot = 0; slot <= 200; ++slot) {
            // Every slot other than the case's own gets a path of its own, so the program appears
            // at most once per list.
            White(slot, slot == c.WhiteSlot ? program : "C:\\White\\w" + std::to_string(slot) + ".exe");
            Black(slot, slot == c.BlackSlot ? program : "C:\\Black\\b" + std::to_string(slot) + ".exe");
        }
        // Rewritten each case under the same name; the quoted path with an argument is expected
        // back as the bare path, both in the decisions and in BadValues().
        Key(1).Write("Tool", "\"" + program + "\" /tray");
        FWindow.NewSoftwareDecided.clear();
        ASSERT_TRUE(Run());
        // Only the "New" verdict expects a decision, exactly one.
        EXPECT_EQ(c.Verdict == TSlotCase::New ? std::vector<std::string>{program} : std::vector<std::string>{},
                  FWindow.NewSoftwareDecided);
        EXPECT_EQ(c.Verdict == TSlotCase::Bad ? std::vector<std::string>{program} : std::vector<std::string>{},
                  FScan.BadValues());
    }
}

// Seven values in all; with one event run per value, runs 1 and 2 belong to key 1 and runs 3 and 4
// to key 2's a and b, so the stop comes while key 2's second value is handled.
TEST_F(SystemScanTest, StopDuringKey2SkipsTheRestButReportsAndDecidesWhatWasFound) {
    Key(1).Write("a", "C:\\k1\\a.exe");
    Key(1).Write("b", "C:\\k1\\b.exe");
    Key(2).Write("a", "C:\\k2\\a.exe");
    Key(2).Write("b", "C:\\k2\\b.exe");
    Key(2).Write("c", "C:\\k2\\c.exe");
    Key(3).Write("a", "C:\\k3\\a.exe");
    Key(4).Write("a", "C:\\k4\\a.exe");
    // Listed on slot 7 and running, which yields a bad-application decision only in the unstopped
    // second scan.
    Black(7, "C:\\Bad\\running.exe");
    FWindow.Running = {"C:\\Bad\\running.exe"};
    // Events run once per value: the fourth run is the one of key 2's second value.
    FWindow.OnEvents = [this](int call) {
        // Stop is called from inside the scan, during an event run.
        if (call == 4) FScan.Stop();
    };
    ASSERT_TRUE(Run());

    // The value whose event run stopped the scan is still decided; key 2's c and the values of
    // keys 3 and 4 are not.
    EXPECT_EQ((std::vector<std::string>{"C:\\k1\\a.exe", "C:\\k1\\b.exe", "C:\\k2\\a.exe", "C:\\k2\\b.exe"}),
              FWindow.NewSoftwareDecided);
    EXPECT_TRUE(FWindow.BadApplicationsDecided.empty()) << "Black List slots skipped";
    // Four value runs plus one for each Black List slot 0 to 200, although those slots are no
    // longer compared.
    EXPECT_EQ(4 + 201, FWindow.EventRuns) << "events still run at every Black List slot";
    // Only the four values reached are counted.
    EXPECT_EQ(4, FWindow.Last(TScanCounter::NewValues));
    EXPECT_EQ("Scan finished.", FWindow.Statuses.back());

    // The next scan starts unstopped.
    FWindow.OnEvents = nullptr;
    FWindow.NewSoftwareDecided.clear();
    ASSERT_TRUE(Run());
    // All seven values are decided, plus the one running program on slot 7; BadApplicationsDecided
    // was never cleared, but it was empty after the first scan.
    EXPECT_EQ(7u, FWindow.NewSoftwareDecided.size());
    EXPECT_EQ(1u, FWindow.BadApplicationsDecided.size());
}

struct TRemovalCase {
    const char* What;
    bool RemoveBadKeys;
};

TEST_F(SystemScanTest, CountersCountWhatWasFoundAndBadValuesGoOnlyWhenRemovalIsTicked) {
    // Keys and lists are not reset between cases: the second case rewrites the same value names,
    // which brings back those the first case removed.
    for (const TRemovalCase c : {TRemovalCase{"removal ticked", true}, TRemovalCase{"removal unticked", false}}) {
        SCOPED_TRACE(c.What);
        // Assigns in place, resetting every recorded list and count, so each counter's first entry
        // belongs to this case's scan.
        FWindow = TScriptedWindow();
        FWindow.Ticked[TScanSetting::RemoveBadKeys] = c.RemoveBadKeys;
        Key(1).Write("new1", "C:\\New\\one.exe -x");
        Key(3).Write("new2", "C:\\New\\two.exe");
        Key(2).Write("bad", "\"C:\\Bad\\bad.exe\" /silent");
        // White-listed, but its command line contains the bad entry: it goes with it.
        Key(4).Write("badtoo", "C:\\Tools\\runner.exe C:\\BAD\\BAD.EXE");
        // Slot 1 of the White List holds the whole command line, yet with removal on this value is
        // expected to go together with bad.exe, and it is not counted as a second bad value.
        White(1, "C:\\Tools\\runner.exe C:\\BAD\\BAD.EXE");
        Key(4).Write("fine", "C:\\Fine\\fine.exe");
        White(0, "C:\\Fine\\fine.exe");
        Black(0, "C:\\Bad\\bad.exe");
        Black(1, "C:\\Bad\\app1.exe");
        Black(2, "C:\\Bad\\app2.exe");
        // app1 matches exactly and APP2 only when letter case is ignored; both count as bad
        // applications, while ok.exe is on neither list.
        FWindow.Running = {"C:\\Bad\\app1.exe", "C:\\Good\\ok.exe", "c:\\bad\\APP2.exe"};

        ASSERT_TRUE(Run());
        // Reset at the start, then the counts of this scan.
        for (TScanCounter counter : {TScanCounter::NewValues, TScanCounter::BadValues, TScanCounter::Applications,
                                     TScanCounter::BadApplications})
            EXPECT_EQ(0, FWindow.Counters[counter].front());
        // new1 and new2 only: fine.exe is white-listed and the two values tied to bad.exe are not
        // counted as new.
        EXPECT_EQ(2, FWindow.Last(TScanCounter::NewValues));
        EXPECT_EQ(1, FWindow.Last(TScanCounter::BadValues));
        EXPECT_EQ(0, FWindow.Last(TScanCounter::Applications));
        EXPECT_EQ(2, FWindow.Last(TScanCounter::BadApplications));
        // 3, which is the one bad value plus the two bad applications.
        EXPECT_EQ(3, FWindow.Last(TScanCounter::BadItems));

        // Read back from the registry, not from the scan's own record.
        const auto bad = Key(2).Values(), other = Key(4).Values();
        if (c.RemoveBadKeys) {
            EXPECT_TRUE(bad.empty());
            EXPECT_EQ((std::map<std::string, std::string>{{"fine", "C:\\Fine\\fine.exe"}}), other);
            EXPECT_TRUE(FScan.BadValues().empty());
        } else {
            EXPECT_EQ(1u, bad.size());
            EXPECT_EQ(2u, other.size());
            EXPECT_EQ(std::vector<std::string>{"C:\\Bad\\bad.exe"}, FScan.BadValues()) << "kept until the next scan";
        }
        // Keys 1 and 3 each keep their one new value in both cases.
        EXPECT_EQ(2u, Key(1).Values().size() + Key(3).Values().size()) << "new values are left to the decisions";
    }
}

// Each registered value gets its own decision even when two resolve to the same path, while a
// running program gets one decision however often it runs or is listed.
TEST_F(SystemScanTest, OneDecisionPerRunningProgramAndOnePerRegisteredValue) {
    // Registered in two keys: two entries, two decisions.
    Key(1).Write("twice", "C:\\New\\twice.exe");
    Key(3).Write("twice", "\"C:\\New\\twice.exe\" -min");
    // Running twice, and listed twice in other letter case: one decision.
    Black(3, "C:\\Bad\\app.exe");
    Black(9, "C:\\BAD\\APP.EXE");
    FWindow.Running = {"C:\\Bad\\app.exe", "C:\\Bad\\app.exe"};
    // Ticked, so the single bad-application decision comes with automatic set to true.
    FWindow.Ticked[TScanSetting::RemoveBadApps] = true;

    ASSERT_TRUE(Run());
    EXPECT_EQ((std::vector<std::string>{"C:\\New\\twice.exe", "C:\\New\\twice.exe"}), FWindow.NewSoftwareDecided);
    EXPECT_EQ((std::vector<std::pair<std::string, bool>>{{"C:\\Bad\\app.exe", true}}), FWindow.BadApplicationsDecided);
    EXPECT_EQ(1, FWindow.Last(TScanCounter::BadApplications));
    // Both are expected empty after the run, although a decision was asked for each new and each
    // bad item.
    EXPECT_TRUE(FScan.NewSoftware().empty());
    EXPECT_TRUE(FScan.BadApplications().empty());
}

// The nested calls come from the first event run, inside the outer scan.
TEST_F(SystemScanTest, ASecondScanIsRefusedWhileOneRunsAndAHeldBackCloseComesAtTheEnd) {
    Key(1).Write("a", "C:\\New\\a.exe");
    Key(1).Write("b", "C:\\New\\b.exe");
    bool refused = false, held = false;
    FWindow.OnEvents = [&](int call) {
        if (call != 1) return;
        EXPECT_TRUE(FScan.IsRunning());
        // Not silent, so any message this refused start produced would show up in Told.
        refused = !FScan.Run(FWhite, FBlack, false);
        // True while a scan runs; the close is then made once, through CloseHeldBack, when the
        // outer scan ends.
        held = FScan.HoldBackClose();
        EXPECT_EQ(0, FWindow.ClosesMade) << "not before the scan's end";
    };
    ASSERT_TRUE(Run());
    EXPECT_TRUE(refused);
    EXPECT_TRUE(held);
    EXPECT_FALSE(FScan.IsRunning());
    EXPECT_EQ(1, FWindow.ClosesMade);
    // The refused start changed nothing: one scan's worth of decisions and messages.
    EXPECT_EQ((std::vector<std::string>{"C:\\New\\a.exe", "C:\\New\\b.exe"}), FWindow.NewSoftwareDecided);
    EXPECT_TRUE(FWindow.Told.empty());

    // Without a scan a close waits for nothing.
    FWindow.OnEvents = nullptr;
    // False with no scan running, and the scan that follows makes no held-back close.
    EXPECT_FALSE(FScan.HoldBackClose());
    ASSERT_TRUE(Run());
    EXPECT_EQ(1, FWindow.ClosesMade);
}

// With both areas unticked the scan stops before any work, tells the user even in silent mode, and
// both sets and paints "Scan canceled.".
TEST_F(SystemScanTest, NothingToScanIsToldEvenWhenSilentAndAHiddenWindowGetsTheBalloon) {
    FWindow.Ticked[TScanSetting::ScanRegistry] = false;
    FWindow.Ticked[TScanSetting::ScanMemory] = false;
    ASSERT_TRUE(Run(true));
    EXPECT_EQ(std::vector<std::string>{"First you need to select areas to be scanned - registry,\r"
                                       "memory or both. Go to the 'Settings' tab."},
              FWindow.Told);
    EXPECT_EQ("Scan canceled.", FWindow.Statuses.back());
    EXPECT_EQ("Scan canceled.", FWindow.Painted.back());

    // Fresh window with both areas back on, now hidden: a silent run shows one balloon and tells
    // nothing.
    FWindow = TScriptedWindow();
    FWindow.Shown = false;
    ASSERT_TRUE(Run(true));
    EXPECT_EQ(std::vector<std::string>{"Sentinox: Scan finished. Click here to see the results."}, FWindow.Balloons);
    EXPECT_TRUE(FWindow.Told.empty()) << "silent";
    // The same hidden window without silent: a summary is told instead and the balloon count stays
    // at one, so being hidden alone does not bring the balloon.
    ASSERT_TRUE(Run(false));
    EXPECT_EQ(1u, FWindow.Balloons.size()) << "not silent: no balloon";
    EXPECT_EQ(std::vector<std::string>{"Scan Areas:\r* System memory (RAM)\r* Windows Registry\r\rScan Result:\r"
                                       "* No new or bad software found."},
              FWindow.Told);
}

struct TDrawCase {
    const char* What;
    uint64_t MsPerValue;
    size_t MinPaints, MaxPaints;   // within the loop over 50 values
    // Clock advance of each Redraw; 0 unless a case gives it.
    uint64_t MsPerPaint = 0;
};

// Fifty white-listed values in key 2 make fifty steps with no decisions, and memory is off, so
// only this loop sets statuses with the prefix.
TEST_F(SystemScanTest, EveryStepIsSetButPaintedAtMostEvery16MsAndAlwaysAtEachLoopsEnds) {
    // At 2 ms per value the loop spans 100 ms, so a 16 ms interval gives 100 / 16 = 6 timed paints
    // besides the forced first and last, with one either side allowed: 7 to 9. At 20 ms every step
    // is already due, so all 50 are painted.
    const std::vector<TDrawCase> cases = {
        {"fast: only the first and last step", 0, 2, 2},
        {"2 ms a value: about every eighth", 2, 2 + 100 / 16 - 1, 2 + 100 / 16 + 1},
        {"slow: every step", 20, 50, 50},
        // The interval runs from a paint's end: a paint slower than it does not make the next step due.
        {"paints slower than the interval, fast steps", 0, 2, 2, 40},
        {"paints of 40 ms, 2 ms a value", 2, 2 + 100 / 16 - 1, 2 + 100 / 16 + 1, 40},
    };
    for (int i = 0; i < 50; ++i) Key(2).Write("v" + std::to_string(i), "C:\\W\\v" + std::to_string(i) + ".exe");
    for (int i = 0; i < 50; ++i) White(i, "C:\\W\\v" + std::to_string(i) + ".exe");
    FWindow.Ticked[TScanSetting::ScanMemory] = false;
    for (const TDrawCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Fresh window per case, with ScanMemory switched off again because the reset restores the
        // defaults.
        FWindow = TScriptedWindow();
        FWindow.Ticked[TScanSetting::ScanMemory] = false;
        FWindow.MsPerEvents = c.MsPerValue;
        FWindow.MsPerRedraw = c.MsPerPaint;
        ASSERT_TRUE(Run());
        size_t set = 0, painted = 0;
        // rfind(prefix, 0) == 0 tests for a prefix.
        for (const std::string& status : FWindow.Statuses) set += status.rfind("Checking registry values: ", 0) == 0;
        for (const std::string& status : FWindow.Painted) painted += status.rfind("Checking registry values: ", 0) == 0;
        // Every step sets its status, whether it is painted or not.
        EXPECT_EQ(50u, set);
        EXPECT_GE(painted, c.MinPaints);
        EXPECT_LE(painted, c.MaxPaints);
        // Found by text, then matched to the progress pair recorded at the same paint.
        const auto first = std::find(FWindow.Painted.begin(), FWindow.Painted.end(), "Checking registry values: 0 of 50");
        const auto last = std::find(FWindow.Painted.begin(), FWindow.Painted.end(), "Checking registry values: 49 of 50");
        ASSERT_NE(first, FWindow.Painted.end());
        ASSERT_NE(last, FWindow.Painted.end());
        // Position is the 0-based step and the maximum is the count less one: 0 of 49 at the first
        // step, 49 of 49 at the last.
        EXPECT_EQ((std::pair<int, int>{0, 49}), FWindow.PaintedProgress[first - FWindow.Painted.begin()]);
        EXPECT_EQ((std::pair<int, int>{49, 49}), FWindow.PaintedProgress[last - FWindow.Painted.begin()]);
        EXPECT_EQ("Scan finished.", FWindow.Painted.back()) << "the end is always painted";
    }
}

// Another program may change a list while the scan lets events run: the next value's
// comparison sees the file as it is then, even after a same-size rewrite.
TEST_F(SystemScanTest, AListRewrittenByAnotherProgramDuringAScanCountsFromTheNextComparison) {
    Key(1).Write("a", "C:\\Apps\\aaa.exe");
    Key(1).Write("b", "C:\\Apps\\bbb.exe");
    Black(0, "C:\\Apps\\zzz.exe");
    // Off, so bbb.exe stays listed in BadValues().
    FWindow.Ticked[TScanSetting::RemoveBadKeys] = false;
    bool rewritten = false;
    FWindow.OnEvents = [&](int call) {
        // Before the first value's comparison: both values now black-listed (same size).
        if (call == 1) {
            std::string text = FBlackFile.Text();
            text.replace(text.find("zzz"), 3, "bbb");
            // Records whether the rewrite worked; it is asserted after the scan, outside the
            // callback.
            rewritten = FBlackFile.RewriteFromAnotherProcess(text);
        }
    };
    ASSERT_TRUE(Run());
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(std::vector<std::string>{"C:\\Apps\\aaa.exe"}, FWindow.NewSoftwareDecided);
    EXPECT_EQ(std::vector<std::string>{"C:\\Apps\\bbb.exe"}, FScan.BadValues());

    // And between two scans.
    FWindow.OnEvents = nullptr;
    // Between scans the swap goes the other way: aaa.exe becomes black-listed and bbb.exe new.
    std::string text = FBlackFile.Text();
    text.replace(text.find("bbb"), 3, "aaa");
    ASSERT_TRUE(FBlackFile.RewriteFromAnotherProcess(text));
    FWindow.NewSoftwareDecided.clear();
    ASSERT_TRUE(Run());
    EXPECT_EQ(std::vector<std::string>{"C:\\Apps\\bbb.exe"}, FWindow.NewSoftwareDecided);
    EXPECT_EQ(std::vector<std::string>{"C:\\Apps\\aaa.exe"}, FScan.BadValues());
}

// An anti-virus holds both lists open without sharing from the scan's start: no one can read
// them, yet every value and running program is sorted by what the lists held when last read,
// and the decisions are asked for all the same.
TEST_F(SystemScanTest, ListsHeldOpenWithoutSharingSortAsTheyWereLastRead) {
    White(0, "C:\\Apps\\good.exe");
    Black(0, "C:\\Apps\\bad.exe");
    Black(1, "C:\\Apps\\running.exe");
    Key(3).Write("good", "C:\\Apps\\good.exe");
    Key(3).Write("bad", "C:\\Apps\\bad.exe");
    Key(3).Write("new", "C:\\Apps\\new.exe");
    FWindow.Running = {"C:\\Apps\\running.exe"};
    FWindow.Ticked[TScanSetting::RemoveBadKeys] = false;
    ASSERT_TRUE(Run());   // the lists read once before the hold
    std::vector<THandle> holds;
    // Both lists are opened with share mode 0, so other opens of them are refused while these
    // handles live.
    for (const TTempIniFile* file : {&FWhiteFile, &FBlackFile})
        holds.emplace_back(CreateFileA(file->Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    // Proves the hold took effect: slot 0 must read back as the given default rather than
    // good.exe, or the test stops with this message.
    ASSERT_EQ("", FWhite.ReadString("list", "0", "")) << "the profile API still reads the held White List";

    FWindow.NewSoftwareDecided.clear();
    FWindow.BadApplicationsDecided.clear();
    ASSERT_TRUE(Run());
    // Sorted as in the first run: good.exe allowed, bad.exe bad, new.exe new and running.exe a bad
    // application.
    EXPECT_EQ(std::vector<std::string>{"C:\\Apps\\new.exe"}, FWindow.NewSoftwareDecided);
    EXPECT_EQ(std::vector<std::string>{"C:\\Apps\\bad.exe"}, FScan.BadValues());
    ASSERT_EQ(1u, FWindow.BadApplicationsDecided.size());
    EXPECT_EQ("C:\\Apps\\running.exe", FWindow.BadApplicationsDecided[0].first);
    EXPECT_EQ("Scan finished.", FWindow.Statuses.back());
}

} // namespace
