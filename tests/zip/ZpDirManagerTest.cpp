// tests/zip/ZpDirManagerTest.cpp -- end record search, directory reading, base offset and repair
#include "ZipBuilder.h"
#include "ZipTestSupport.h"
#include "ZpDirManager.h"
#include "ZpException.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Copies the bytes into a memory stream, so a test can read a built archive without touching the
// disk.
TZpMemoryStream Stream(const std::string& bytes) { return TZpMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end())); }

// Returns the native code of the EZpException that ReadCentralDir raises, or 0 when the read
// succeeds.
int ReadError(const std::string& bytes) {
    TZpMemoryStream s = Stream(bytes);
    // Reading tests pass false as the last argument; the tests that write a directory pass true.
    TZpDirManager d(&s, nullptr, false);
    try {
        d.ReadCentralDir();
    } catch (const EZpException& e) {
        return e.NativeCode();
    }
    return 0;
}

} // namespace

TEST(ZpDirManagerTest, EndRecordMustReachTheEndOfTheStreamExactly) {
    TZipBuilder b;
    b.Add("a.txt", "alpha");
    std::string zip = b.Build();
    TZpMemoryStream s = Stream(zip);
    TZpDirManager d(&s, nullptr, false);
    int64_t pos = 0;
    ASSERT_TRUE(d.FindEndOfCentralDir(0x06054B50, pos));
    // With no archive comment, the end record is 22 bytes long and ends exactly at the end of the
    // stream.
    EXPECT_EQ(pos, static_cast<int64_t>(zip.size() - 22));
    TZpMemoryStream longer = Stream(zip + "x");
    TZpDirManager d2(&longer, nullptr, false);
    // One trailing byte means the record no longer reaches the end of the stream, so it is not
    // accepted.
    EXPECT_FALSE(d2.FindEndOfCentralDir(0x06054B50, pos));

    // A candidate whose comment length does not fit is passed over for the real record before it.
    TZipBuilder c;
    c.Add("a.txt", "alpha");
    // The false candidate's length field falls on "zz", which is 0x7A7A = 31354, but only 12 bytes
    // follow its 22, so the search moves back to the real record.
    c.ArchiveComment = std::string("PK\x05\x06", 4) + std::string(30, 'z');
    TZpMemoryStream s3 = Stream(c.Build());
    TZpDirManager d3(&s3, nullptr, false);
    d3.ReadCentralDir();
    EXPECT_EQ(d3.Items().Count(), 1);
    EXPECT_EQ(d3.Comment().substr(0, 4), std::string("PK\x05\x06", 4));
}

TEST(ZpDirManagerTest, LongestCommentIsFound) {
    TZipBuilder b;
    b.Add("a.txt", "alpha");
    // 65535 is the largest value the 16-bit comment length holds; the record then starts 65,557
    // bytes before the end of the stream.
    b.ArchiveComment = std::string(65535, 'c');
    TZpMemoryStream s = Stream(b.Build());
    TZpDirManager d(&s, nullptr, false);
    d.ReadCentralDir();
    EXPECT_EQ(d.Items().Count(), 1);
    EXPECT_EQ(d.Comment().size(), 65535u);
}

TEST(ZpDirManagerTest, NamesAreNormalisedAndExtraFieldsParsedSafely) {
    TZipBuilder b;
    b.Add("dir\\file.txt", "x");
    b.Add(std::string(300, 'n'), "y");
    // A Zip64 field holding only the offset, then three bytes too few to be a field.
    TZipBuilder::TEntry& odd = b.Add("odd.txt", "z");
    // The Zip64 field (id 1, size 8) holds a single 64-bit value, 7; the three bytes after it are
    // shorter than a 4-byte field header, so parsing stops there.
    odd.CentralExtra = std::string("\x01\x00\x08\x00", 4) + std::string("\x07\x00\x00\x00\x00\x00\x00\x00", 8) + "\x09\x00\x01";
    std::string zip = b.Build();
    TZpMemoryStream s = Stream(zip);
    TZpDirManager d(&s, nullptr, false);
    d.ReadCentralDir();
    ASSERT_EQ(d.Items().Count(), 3);
    // A backslash in a stored name is read back as "/".
    EXPECT_EQ(d.Items()[0].Name, "dir/file.txt");
    EXPECT_EQ(d.Items()[1].Name.size(), 257u);
    const TDirItem& item = d.Items()[2];
    EXPECT_TRUE(item.Zip64);
    EXPECT_EQ(item.ExtraFields.size(), 1u);
    EXPECT_EQ(item.LocalHeaderOffset(), item.Header.LocalHeaderOffset);   // the short field was not all ones
}

TEST(ZpDirManagerTest, PrefixShiftsItemOffsetsByItsLength) {
    TZipBuilder b;
    b.Prefix = std::string(777, 'P');
    b.Add("a.txt", "alpha");
    b.Add("b.txt", "bravo");
    TZpMemoryStream s = Stream(b.Build());
    TZpDirManager d(&s, nullptr, false);
    d.ReadCentralDir();
    EXPECT_EQ(d.BaseOffset(), 777);
    EXPECT_EQ(d.Items()[0].LocalHeaderOffset(), 777u);
    // The second header follows the 777-byte prefix, the first header's 30 fixed bytes, its 5-byte
    // name and 5 bytes of data: 817.
    EXPECT_EQ(d.Items()[1].LocalHeaderOffset(), 777u + 30 + 5 + 5);
}

TEST(ZpDirManagerTest, NoAcceptedLocalHeaderMeansNoShift) {
    TZipBuilder b;
    b.Add("a.txt", "alpha");
    std::string zip = b.Build();
    // Offset 14 of a local header is the first byte of its CRC.
    zip[14] ^= 1;   // the local CRC no longer agrees with the directory's
    TZpMemoryStream s = Stream(zip);
    TZpDirManager d(&s, nullptr, false);
    d.ReadCentralDir();
    // With its only local header rejected, nothing confirms a shifted offset, so the base stays 0.
    EXPECT_EQ(d.Items()[0].LocalHeaderOffset(), 0u);
    EXPECT_EQ(d.BaseOffset(), 0);
}

TEST(ZpDirManagerTest, DamagedRecordsEndInTheirNativeErrors) {
    TZipBuilder b;
    b.Add("a.txt", "alpha");
    std::string zip = b.Build();
    // A 20-byte Zip64 locator, inserted just before the end record, whose 8-byte offset field
    // reads 256, beyond this 113-byte archive.
    std::string locator = std::string("PK\x06\x07", 4) + std::string(4, '\0') + std::string("\x00\x01\x00\x00\x00\x00\x00\x00", 8) +
                          std::string("\x01\x00\x00\x00", 4);
    std::string withLocator = zip.substr(0, zip.size() - 22) + locator + zip.substr(zip.size() - 22);
    EXPECT_EQ(ReadError(withLocator), 40);
    std::string hugeCount = zip;
    // Offsets 10 and 8 of the end record hold the total and this disk's item counts; setting their
    // low bytes raises 1 to 255, more headers than the directory has room for.
    hugeCount[zip.size() - 22 + 10] = '\xFF';
    hugeCount[zip.size() - 22 + 8] = '\xFF';
    EXPECT_EQ(ReadError(hugeCount), 48);
    EXPECT_EQ(ReadError(zt::ReadFile(zt::DataPath("damaged-dirsize.zip"))), 48);
    EXPECT_EQ(ReadError(zt::ReadFile(zt::DataPath("not-a-zip.zip"))), 35);
    // An empty stream has no end record to find, and gives the same code as a file that is not a
    // zip.
    EXPECT_EQ(ReadError(""), 35);
}

TEST(ZpDirManagerTest, RepairListsLocalHeadersAndTellsFoldersByName) {
    TZipBuilder b;
    b.Add("folder/", "");
    b.Add("empty.txt", "");
    b.Add("full.txt", "data");
    std::string zip = b.Build();
    // Cutting at the first central header drops the directory and the end record together, so
    // ReadCentralDir can only rebuild the list from the local headers.
    std::string noDir = zip.substr(0, zip.find("PK\x01\x02"));
    TZpMemoryStream s = Stream(noDir);
    TZpDirManager d(&s, nullptr, false);
    d.ReadCentralDir();
    EXPECT_TRUE(d.Repaired());
    ASSERT_EQ(d.Items().Count(), 3);
    // "folder/" is an empty item like "empty.txt"; only its trailing "/" marks it as a folder.
    EXPECT_TRUE(d.Items()[0].IsDirectory());
    EXPECT_FALSE(d.Items()[1].IsDirectory());
    EXPECT_EQ(d.Items()[2].Header.Crc, TZipBuilder::Crc("data"));

    // Python's zipfile streamed with data descriptors: CRC and sizes come from them.
    TZpMemoryStream p = Stream(zt::ReadFile(zt::DataPath("damaged-descriptor-nodir.zip")));
    TZpDirManager r(&p, nullptr, false);
    r.ReadCentralDir();
    ASSERT_EQ(r.Items().Count(), 2);
    EXPECT_EQ(r.Items()[1].Name, "sub/deep/text.txt");
    EXPECT_EQ(r.Items()[1].UncompressedSize(), zt::ReadFile(zt::DataPath("src/sub/deep/text.txt")).size());
}

TEST(ZpDirManagerTest, EmptyDirectoryIsWrittenAsABareEndRecord) {
    TZpMemoryStream s;
    // With no items added, writing produces the end record alone, compared byte for byte with an
    // empty archive written by Python's zipfile.
    TZpDirManager d(&s, nullptr, true);
    d.WriteCentralDir(false);
    std::string expected = zt::ReadFile(zt::DataPath("py-empty.zip"));
    EXPECT_EQ(std::string(s.Data().begin(), s.Data().end()), expected);
}

TEST(ZpDirManagerTest, ManyItemsGetTheZip64RecordsAndReadBackWhole) {
    // 65,535 items or more do not fit the end record's counts: without the Zip64 records they would read back as 65,535.
    TZpMemoryStream s;
    TZpDirManager writer(&s, nullptr, true);
    TDirItem item;
    // 0x10 is the MS-DOS directory attribute; the same item is passed to Add on every pass, with
    // only its name changed.
    item.Header.ExternalAttributes = 0x10;
    for (int i = 0; i < 70000; ++i) {
        item.Name = std::to_string(i) + "/";
        writer.NewItems().Add(item);
    }
    writer.WriteCentralDir(false);
    TZpDirManager reader(&s, nullptr, false);
    reader.ReadCentralDir();
    EXPECT_TRUE(reader.IsZip64());
    ASSERT_EQ(reader.Items().Count(), 70000);
    EXPECT_EQ(reader.Items()[69999].Name, "69999/");
    // The classic record holds 0xFFFF in place of the count, and the full 70,000 is read from the
    // Zip64 record.
    EXPECT_EQ(reader.EndRecord().TotalEntries, 0xFFFF);
}

namespace {

// A memory stream that counts what is read from it, and whose reads from failAt on fail with a system error.
class TTroubledStream : public TZpMemoryStream {
public:
    // A failAt of -1 leaves every read whole.
    TTroubledStream(const std::string& bytes, int64_t failAt = -1)
        : TZpMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end())), FFailAt(failAt) {}
    size_t Read(void* buffer, size_t count) override {
        // The error is cleared on each read, so a later read that succeeds reports no code left
        // over from an earlier one.
        FError = 0;
        size_t allowed = count;
        // Example: at position 995, a 10-byte read with failAt 1000 gets 5 bytes, and error 23 is
        // set.
        if (FFailAt >= 0 && Position() + static_cast<int64_t>(count) > FFailAt) {
            allowed = static_cast<size_t>(std::max<int64_t>(0, FFailAt - Position()));
            // The code is set only while data remains, so a read at the end of the stream stays a
            // plain short read.
            if (Position() < Size()) FError = 23;   // ERROR_CRC: the disk could not read the sector
        }
        size_t got = TZpMemoryStream::Read(buffer, allowed);
        // Only the bytes actually delivered are counted, which is what the repair-scan bound
        // checks.
        BytesRead += static_cast<int64_t>(got);
        return got;
    }
    int ReadError() const override { return FError; }
    int64_t BytesRead = 0;

private:
    int64_t FFailAt;
    int FError = 0;
};

// Local headers with flag bit 3 and no descriptor, no directory: each is searched for one in vain.
std::string HeadersWithoutDescriptors(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        std::string name = "f" + std::to_string(i) + ".txt";
        // Signature, version 20 and flags 8 (bit 3: CRC and sizes in a data descriptor); CRC,
        // sizes and extra length stay zero, and byte 26 takes the name length.
        char header[30] = {'P', 'K', 3, 4, 20, 0, 8, 0};
        header[26] = static_cast<char>(name.size());
        // The 16 data bytes are followed by the next header, never by a descriptor.
        bytes += std::string(header, sizeof header) + name + "data of the item";
    }
    return bytes;
}

} // namespace

TEST(ZpDirManagerTest, AFailedReadIsAReadErrorWithTheSystemsCode) {
    // Larger than the end record's window, so that the reads of the file's start come later.
    TZipBuilder b;
    b.Add("a.txt", std::string(200000, 'a'));
    b.Add("b.txt", "beta");
    const std::string zip = b.Build();
    const std::string noDirectory = zip.substr(0, zip.find("PK\x01\x02"));
    const struct {
        const char* What;
        std::string Bytes;
        int64_t FailAt;
    } cases[] = {
        {"the end record's window", zip, static_cast<int64_t>(zip.size()) - 10},
        {"the local header the base offset is checked by", zip, 10},
        {"the repair scan", noDirectory, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TTroubledStream s(c.Bytes, c.FailAt);
        TZpDirManager d(&s, nullptr, false);
        int systemError = 0;
        try {
            d.ReadCentralDir();
        } catch (const EZpReadError& e) {
            systemError = e.SystemError();
        } catch (const EZpException& e) {
            ADD_FAILURE() << "raised as " << e.what();
        }
        // systemError stays 0 when nothing is raised or the wrong type is raised, so either case
        // fails here.
        EXPECT_EQ(systemError, 23);
    }
}

TEST(ZpDirManagerTest, RepairScanReadsTheFileOnceWhateverTheNumberOfHeaders) {
    for (int count : {500, 2000, 8000}) {
        SCOPED_TRACE(count);
        const std::string bytes = HeadersWithoutDescriptors(count);
        TTroubledStream s(bytes);
        TZpDirManager d(&s, nullptr, false);
        d.ReadCentralDir();
        ASSERT_EQ(d.Items().Count(), count);
        EXPECT_EQ(d.Items()[count - 1].WorkValue, 1u) << "no descriptor: it cannot pass";
        // The end record's search window, the file once, and each header with its name once more.
        EXPECT_LE(s.BytesRead, 65600 + 2 * static_cast<int64_t>(bytes.size()));
    }
}
