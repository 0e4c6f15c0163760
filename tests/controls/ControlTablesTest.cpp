// tests/controls/ControlTablesTest.cpp -- character tables, text helpers, version kinds,
// processor speed, file versions, blending and gamma
#include <gtest/gtest.h>

#include "controls/UiCharTables.h"
#include "controls/UiFileVersion.h"
#include "controls/UiGraphicsTables.h"
#include "controls/UiStrUtils.h"
#include "controls/UiSysInfo.h"
#include "desktop/SysUtils.h"

namespace {

TEST(ControlTables, CharacterTypesAndCaseMaps) {
    struct { char C; bool Upper, Lower, Digit; char ToLower, ToUpper, Swapped; } cases[] = {
        {'A', true, false, false, 'a', 'A', 'a'}, {'z', false, true, false, 'z', 'Z', 'Z'},
        {'5', false, false, true, '5', '5', '5'}, {'-', false, false, false, '-', '-', '-'},
        {' ', false, false, false, ' ', ' ', ' '},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsUpperChar(c.C), c.Upper) << c.C;
        EXPECT_EQ(IsLowerChar(c.C), c.Lower) << c.C;
        EXPECT_EQ(IsDigitChar(c.C), c.Digit) << c.C;
        EXPECT_EQ(LowerCaseChar(c.C), c.ToLower) << c.C;
        EXPECT_EQ(UpperCaseChar(c.C), c.ToUpper) << c.C;
        EXPECT_EQ(SwapCaseChar(c.C), c.Swapped) << c.C;
    }
}

TEST(ControlTables, LeftTextAndChangedText) {
    EXPECT_EQ(LeftText("abc", 5), "abc");
    EXPECT_EQ(LeftText("abc", 0), "");
    EXPECT_EQ(LeftText("abc", 2), "ab");
    struct { const char* Text; int Start, Length; char Ch; const char* Out; } cases[] = {
        {"1234", 1, 2, '9', "194"}, {"1234", 1, 2, '\0', "14"}, {"", 0, 0, '7', "7"},
        {"12", 2, 0, '3', "123"}, {"12", 9, 0, '3', "123"}, {"12", 0, 9, '5', "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(ChangedText(c.Text, c.Start, c.Length, c.Ch), c.Out) << c.Text;
}

TEST(ControlTables, CheckOSResultRaisesTheLastError) {
    EXPECT_NO_THROW(CheckOSResult(true));
    SetLastError(ERROR_ACCESS_DENIED);
    try {
        CheckOSResult(false);
        FAIL();
    } catch (const EWin32Error& e) {
        EXPECT_EQ(e.Code(), static_cast<unsigned long>(ERROR_ACCESS_DENIED));
    }
}

TEST(ControlTables, WindowsVersionClassification) {
    using V = TWindowsVersion;
    struct { DWORD Platform, Major, Minor; const char* Sp; DWORD Kernel; V Kind; } cases[] = {
        {1, 4, 0, "", 0, V::wvWin95}, {1, 4, 0, " B ", 0, V::wvWin95OSR2}, {1, 4, 0, "C", 0, V::wvWin95},
        {1, 4, 10, "", 0, V::wvWin98}, {1, 4, 10, " A ", 0, V::wvWin98SE}, {1, 4, 10, "", Kernel32VersionME, V::wvWinME},
        {1, 4, 90, "", 0, V::wvWinME}, {1, 4, 95, "", 0, V::wvUnknown},
        {2, 3, 1, "", 0, V::wvWinNT31}, {2, 3, 5, "", 0, V::wvWinNT35}, {2, 3, 51, "", 0, V::wvWinNT351},
        {2, 3, 2, "", 0, V::wvUnknown}, {2, 4, 0, "Service Pack 6", 0, V::wvWinNT4}, {2, 5, 0, "", 0, V::wvWin2000},
        {2, 5, 1, "", 0, V::wvWinXP}, {2, 5, 2, "", 0, V::wvUnknown}, {2, 6, 1, "", 0, V::wvUnknown},
        {0, 3, 1, "", 0, V::wvUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyWindowsVersion(c.Platform, c.Major, c.Minor, c.Sp, c.Kernel), c.Kind)
            << c.Platform << " " << c.Major << "." << c.Minor << " '" << c.Sp << "'";
}

TEST(ControlTables, SystemTableIsFilledAtStart) {
    const TSystemInfoTable& s = SystemInfoTable();
    EXPECT_GE(s.ProcessorCount, 1u);
    EXPECT_GT(s.PageSize, 0u);
    EXPECT_TRUE(s.IsWinNT);
    EXPECT_EQ(s.KernelVersion, 0u);
}

TEST(ControlTables, MHzSnapsToTheNearestClockStep) {
    struct { int In, Out; } cases[] = {{733, 733}, {451, 450}, {1995, 2000}, {866, 866}, {540, 533}, {545, 550}, {1000, 1000}, {5, 0}};
    for (const auto& c : cases) EXPECT_EQ(SnapProcessorMHz(c.In), c.Out) << c.In;
}

// The programs are built for x86 only (i686, x86_64): every such processor has the time-stamp
// counter and MMX, and Wine a performance counter, so each of these must be there.
TEST(ControlTables, ProcessorSpeedIsMeasuredAndSnapped) {
    const TProcessorInfo& p = ProcessorInfo();
    EXPECT_TRUE(p.IdentificationAvailable);
    ASSERT_TRUE(p.HasTimeStampCounter);
    // A budget no loaded machine runs out of: how long start-up may spend is a speed goal, not a test.
    TProcessorSpeed s = MeasureProcessorSpeed(5000);
    ASSERT_TRUE(s.Measured);
    // Any clock an x86 that runs this has.
    EXPECT_GT(s.RawMHz, 200);
    EXPECT_LT(s.RawMHz, 10000);
    EXPECT_EQ(s.NormalizedMHz, SnapProcessorMHz(s.RawMHz));
}

// A sound FPU must not be taken for one with the division fault.
TEST(ControlTables, DivisionCheckPassesASoundProcessor) {
    EXPECT_TRUE(DivisionIsCorrect());
    EXPECT_TRUE(ProcessorInfo().DivisionCorrect);
}

TEST(ControlTables, ReadFixedFileVersionLeavesTheOutputAloneWithoutAResource) {
    char temp[MAX_PATH], name[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    GetTempFileNameA(temp, "sxv", 0, name);
    VS_FIXEDFILEINFO info{};
    info.dwSignature = 0x12345678;
    EXPECT_FALSE(ReadFixedFileVersion(name, info));
    EXPECT_EQ(info.dwSignature, 0x12345678u);
    DeleteFileA(name);
    EXPECT_TRUE(ReadFixedFileVersion("kernel32.dll", info));
    EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
    EXPECT_FALSE(ModuleLocation(nullptr).empty());
}

TEST(ControlTables, CombineWeighsEachLane) {
    EXPECT_EQ(CombineReg(0x11223344, 0x55667788, 255), 0x11223344u);
    EXPECT_EQ(CombineReg(0x11223344, 0x55667788, 0), 0x55667788u);
    // Lane by lane: ((x*w+128)>>8) + ((y*(255-w)+128)>>8) with w = 128.
    EXPECT_EQ(CombineReg(0x000000FF, 0x00000000, 128), 0x00000080u);
    EXPECT_EQ(CombineReg(0xFF00FF00, 0x00FF00FF, 128), 0x807F807Fu);
    // Master alpha 128 with alpha 255: W = (128 x 255) >> 8 = 127.
    // Lanes: (255x127+128)>>8 = 127; (255x128+128)>>8 = 128.
    EXPECT_EQ(BlendRegEx(0xFF0000FF, 0x00FF0000, 128), 0x7F80007Fu);
    EXPECT_EQ(BlendRegEx(0xFF0000FF, 0, 0), 0u);   // master alpha 0
}

TEST(ControlTables, BlendLinesLeaveCopyOrBlendEachPixel) {
    const uint32_t src[3] = {0x00FFFFFF, 0xFF123456, 0x80FFFFFF};
    // Alpha 0 leaves the background, 255 copies, 128 blends: W = 128 over background 3 gives
    // (255x128+128)>>8 + (3x127+128)>>8 = 128 + 1 in the low lane, 128 + 0 in the next two and
    // (128x128+128)>>8 = 64 in the top one.
    uint32_t line[3] = {1, 2, 3};
    BlendLine(src, line, 3);
    EXPECT_EQ(line[0], 1u);
    EXPECT_EQ(line[1], 0xFF123456u);
    EXPECT_EQ(line[2], 0x40808081u);
    // Master alpha 128: W = (128 x 128) >> 8 = 64; full alpha still copies.
    // (255x64+128)>>8 + (3x191+128)>>8 = 64 + 2; (128x64+128)>>8 = 32.
    uint32_t lineEx[3] = {1, 2, 3};
    BlendLineEx(src, lineEx, 3, 128);
    EXPECT_EQ(lineEx[0], 1u);
    EXPECT_EQ(lineEx[1], 0xFF123456u);
    EXPECT_EQ(lineEx[2], 0x20404042u);
    // The memory variants write what the register ones give.
    uint32_t cell = 3;
    BlendMem(0x80FFFFFF, cell);
    EXPECT_EQ(cell, 0x40808081u);
    cell = 3;
    BlendMemEx(0x80FFFFFF, cell, 128);
    EXPECT_EQ(cell, 0x20404042u);
    // The routine slots filled at start give the same.
    const TBlendRoutines& slots = BlendRoutines();
    ASSERT_NE(slots.BlendReg, nullptr);
    EXPECT_EQ(slots.BlendReg(0x80FFFFFF, 3), 0x40808081u);
    EXPECT_EQ(slots.BlendRegEx(0x80FFFFFF, 3, 128), 0x20404042u);
}

TEST(ControlTables, GammaAlphaAndIdentityTables) {
    // 255 x (i / 255)^0.7, worked out apart from the code and rounded to the nearest.
    struct { int In, Out; } gamma[] = {{0, 0}, {1, 5}, {2, 9}, {10, 26}, {64, 97}, {128, 157}, {200, 215}, {254, 254}, {255, 255}};
    const unsigned char* g = GammaTable();
    for (const auto& c : gamma) EXPECT_EQ(g[c.In], c.Out) << c.In;
    for (int i = 1; i < 256; ++i) EXPECT_GE(g[i], g[i - 1]);

    // Every x86 since 1997 has MMX (the x86_64 baseline too), so the alpha table is made.
    ASSERT_TRUE(ProcessorInfo().HasMmx);
    const uint64_t* a = AlphaTable();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[0], 0u);
    EXPECT_EQ(a[1], 0x0001000100010001u);
    EXPECT_EQ(a[255], 0x00FF00FF00FF00FFu);
    EXPECT_EQ(AlphaBias()[0], 0x0080008000800080u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
    const TFloatMatrix& m = IdentityMatrix();
    EXPECT_EQ(m[0][0], 1.0L);
    EXPECT_EQ(m[1][0], 0.0L);
    EXPECT_EQ(m[2][2], 1.0L);
}

} // namespace
