// tests/core/WriteFailuresTest.cpp -- refused writes of real files held without sharing, told
// once per file and step, and the work going on
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "TempIniFile.h"
#include "core/WriteFailures.h"
#include "desktop/Handle.h"
#include "desktop/IniFile.h"

namespace {

using enum TWriteFailureTelling;

// Two list files that refuse every write while the test holds them, as an anti-virus would.
class WriteFailuresTest : public ::testing::Test {
protected:
    WriteFailuresTest()
        : FWhiteFile("TESTER_white.snx"), FBlackFile("TESTER_black.snx"), FWhite(FWhiteFile.Path()),
          FBlack(FBlackFile.Path()), FFailures([this](TWriteFailureTelling telling, const EIniFileError& error) {
              Told.push_back({telling, error.what()});
          }) {
        for (TIniFile* file : {&FWhite, &FBlack}) {
            file->WriteString("list", "0", "C:\\a.exe");
            FHolds.emplace_back(CreateFileA(file->FileName().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        }
    }
    // What the work does: one write, then the next thing it has to do.
    bool Write(TIniFile& file) {
        const bool written = FFailures.Attempt(file, [&] { file.WriteString("list", "1", "C:\\b.exe"); });
        ++WentOn;
        return written;
    }
    std::string Refused(const TIniFile& file) const { return "Unable to write to " + file.FileName(); }
    bool Names(size_t index, TWriteFailureTelling telling, const TIniFile& file) const {
        return index < Told.size() && Told[index].first == telling && Told[index].second.rfind(Refused(file), 0) == 0;
    }

    TTempIniFile FWhiteFile, FBlackFile;
    TIniFile FWhite, FBlack;
    std::vector<THandle> FHolds;
    std::vector<std::pair<TWriteFailureTelling, std::string>> Told;
    int WentOn = 0;
    TWriteFailures FFailures;
};

TEST_F(WriteFailuresTest, OutsideEveryStepEachRefusalIsAToldBoxAndTheWorkGoesOn) {
    EXPECT_FALSE(Write(FWhite));
    EXPECT_FALSE(Write(FWhite));
    EXPECT_EQ(2, WentOn);
    ASSERT_EQ(2u, Told.size());
    EXPECT_TRUE(Names(0, Box, FWhite)) << Told[0].second;
    EXPECT_TRUE(Names(1, Box, FWhite)) << Told[1].second;

    FHolds.clear();
    EXPECT_TRUE(Write(FWhite));
    EXPECT_EQ(2u, Told.size());
    EXPECT_EQ("C:\\b.exe", FWhite.ReadString("list", "1", "defval"));
}

TEST_F(WriteFailuresTest, AStepTellsEachFileOnceTheWayItChose) {
    {
        TWriteFailures::TStep scan(FFailures, Line);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(Write(FBlack));
        EXPECT_FALSE(Write(FWhite));
    }
    EXPECT_EQ(4, WentOn);
    ASSERT_EQ(2u, Told.size());
    EXPECT_TRUE(Names(0, Line, FBlack));
    EXPECT_TRUE(Names(1, Line, FWhite));

    // The next step tells again.
    TWriteFailures::TStep button(FFailures, Box);
    EXPECT_FALSE(Write(FBlack));
    ASSERT_EQ(3u, Told.size());
    EXPECT_TRUE(Names(2, Box, FBlack));
}

// A protection reaction in the middle of a scan words its own failures; a button pressed
// meanwhile tells a file the scan has not told yet, and the scan does not tell it again.
TEST_F(WriteFailuresTest, AnInnerStepChoosesForItselfAndTheOuterOneGoesOnAsBefore) {
    TWriteFailures::TStep scan(FFailures, Line);
    {
        TWriteFailures::TStep reaction(FFailures, PassOn);
        EXPECT_THROW(Write(FBlack), EIniFileError);
    }
    {
        TWriteFailures::TStep button(FFailures, Box);
        EXPECT_FALSE(Write(FWhite));
    }
    EXPECT_FALSE(Write(FWhite));
    EXPECT_FALSE(Write(FBlack));
    ASSERT_EQ(2u, Told.size());
    EXPECT_TRUE(Names(0, Box, FWhite));
    EXPECT_TRUE(Names(1, Line, FBlack));
}

TEST_F(WriteFailuresTest, OnlyARefusedWriteIsCaught) {
    TWriteFailures::TStep step(FFailures, Box);
    EXPECT_THROW(FFailures.Attempt(FWhite, [] { throw Exception("The list files are not open yet."); }), Exception);
    EXPECT_TRUE(Told.empty());
}

} // namespace
