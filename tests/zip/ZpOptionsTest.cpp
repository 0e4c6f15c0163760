// tests/zip/ZpOptionsTest.cpp -- option defaults, volume sizes and positions, the directory array
#include "ZpDirArray.h"
#include "ZpException.h"
#include "ZpOptions.h"
#include "ZpSpanningOptions.h"
#include "ZpVolumeNumberInfo.h"

#include <gtest/gtest.h>

// A fresh TZpOptions carries the defaults checked here, and assignment copies the fields changed
// on the source, as OverwriteMode and Recurse show.
TEST(ZpOptionsTest, DefaultsAndCopies) {
    TZpOptions o;
    EXPECT_EQ(o.StorePath, spRelativePath);
    EXPECT_TRUE(o.Recurse);
    EXPECT_EQ(o.ShareMode, smShareDenyNone);
    EXPECT_EQ(o.OverwriteMode, omAlways);
    EXPECT_TRUE(o.CreateDirs && o.ReplaceReadOnly && o.SetAttributes);
    EXPECT_EQ(o.SearchAttr, 10431);
    // The numbers behind the names callers pass: the updater opens with mode 2, extracts with mask 10431.
    EXPECT_EQ(ZpAllAttributes, 10431);
    EXPECT_EQ(fmOpenReadWrite, 2);
    TZpOptions p;
    p.OverwriteMode = omPrompt;
    p.Recurse = false;
    o = p;
    EXPECT_EQ(o.OverwriteMode, omPrompt);
    EXPECT_FALSE(o.Recurse);
    // The share-mode mapping gives 32 for deny-write and 0 for the compatibility mode.
    EXPECT_EQ(ZpShareModeFlags(smShareDenyWrite), 32);
    EXPECT_EQ(ZpShareModeFlags(smShareCompat), 0);
}

TEST(ZpOptionsTest, VolumeSizesAndPositions) {
    TZpSpanningOptions s;
    TZpVolumeNumberInfo v;
    v.SetNumber(3);
    // With the default VolumeSize, volume 3 gets -1. A custom size of 1000 reads back as 65536,
    // and it is used only once VolumeSize is vsCustom.
    EXPECT_EQ(s.VolumeSizeFor(v), -1);
    s.SetCustomVolumeSize(1000);
    EXPECT_EQ(s.CustomVolumeSize(), 65536);
    s.VolumeSize = vsCustom;
    EXPECT_EQ(s.VolumeSizeFor(v), 65536);
    s.VolumeSize = vs1_44MB;
    EXPECT_EQ(s.VolumeSizeFor(v), 1457664);
    // A first volume takes FirstVolumeSize instead of its kind's size, here 1000000 rather than
    // the 1457664 of vs1_44MB.
    s.FirstVolumeSize = 1000000;
    v.SetFirst(true);
    EXPECT_EQ(s.VolumeSizeFor(v), 1000000);

    TZpVolumeNumberInfo a, b;
    EXPECT_EQ(a.Kind, TZpVolumeNumberInfo::vkUndetermined);
    EXPECT_FALSE(a.IsLast());
    a.Kind = TZpVolumeNumberInfo::vkLast;
    EXPECT_TRUE(a.IsLast());
    // A volume is last either by its Kind or by a number equal to LastVolumeNumber. Two infos
    // marked last in these two ways are the same volume until b's number becomes 2.
    a.LastVolumeNumber = 4;
    a.SetNumber(4);
    EXPECT_TRUE(a.IsLast());
    b.LastVolumeNumber = 4;
    b.SetLast(true);
    EXPECT_TRUE(a.SameVolume(b));
    b.SetNumber(2);
    EXPECT_FALSE(a.SameVolume(b));
}

TEST(ZpOptionsTest, DirArrayGrowsInDoublingStepsUpToTenThousand) {
    TZpDirArray a;
    // Each step asks for one item past the allocation. Growth doubles (1000, 2000, 4000, 8000) and
    // then stays at 10000, so 15000 grows to 25000 and then 35000.
    const int expected[] = {1000, 3000, 7000, 15000, 25000, 35000};
    for (int allocated : expected) {
        a.SetCount(a.Allocated() + 1);
        EXPECT_EQ(a.Allocated(), allocated);
    }
    a.SetCount(0);
    EXPECT_EQ(a.Allocated(), 0);
}

TEST(ZpOptionsTest, DirArrayDeletesAndCopiesItemsWithTheirExtraFields) {
    TZpDirArray a;
    for (const char* n : {"a", "b", "c"}) {
        TDirItem it;
        it.Name = n;
        it.ExtraFields.push_back({7, 1, {static_cast<uint8_t>(n[0])}});
        a.Add(it);
    }
    // Deleting the first item shifts the rest down with their extra fields, and Assign copies
    // deeply: changing the copy's data leaves a untouched.
    a.Delete(0);
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a[0].Name, "b");
    EXPECT_EQ(a[1].ExtraFields.at(0).Data.at(0), 'c');
    TZpDirArray copy;
    copy.Assign(a);
    copy.ItemRef(0).ExtraFields[0].Data[0] = 'x';
    EXPECT_EQ(a[0].ExtraFields[0].Data[0], 'b');
    a.Delete(1);
    a.Delete(0);
    EXPECT_EQ(a.Count(), 0);

    // Each out-of-range call on a one-item array must throw EZpException with its own native code
    // and message index 1. A call that returns records a failure.
    struct Case { int code; void (*call)(TZpDirArray&); };
    const Case cases[] = {
        {1, [](TZpDirArray& d) { d.PutItem(1, TDirItem()); }},
        {2, [](TZpDirArray& d) { (void)d.GetItem(1); }},
        {3, [](TZpDirArray& d) { (void)d.ItemRef(-1); }},
        {4, [](TZpDirArray& d) { d.Delete(1); }},
    };
    for (const Case& c : cases) {
        TZpDirArray one;
        one.Add(TDirItem());
        try {
            c.call(one);
            ADD_FAILURE() << "no exception for code " << c.code;
        } catch (const EZpException& e) {
            EXPECT_EQ(e.NativeCode(), c.code);
            EXPECT_EQ(e.MessageIndex(), 1);
        }
    }
}
