// tests/zip/ZpBlockFormatTest.cpp -- the base archiver's own signatures and block format
#include "ZipBuilder.h"
#include "ZipTestSupport.h"
#include "ZpBaseArchiver.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

// Writes v little-endian, low byte first, over four bytes that must already exist at s[at]; it
// never grows the string.
void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// A 50-byte block header, then each block as its 4-byte length and its zlib stream.
std::string BlockItem(const std::string& plain, uint32_t blockSize, uint16_t cipher = 0xFFFF) {
    // Rounds up: FPlain's 228,890 bytes at blockSize 65536 give (228890 + 65535) / 65536 = 4
    // blocks.
    uint32_t count = static_cast<uint32_t>((plain.size() + blockSize - 1) / blockSize);
    std::string data(50, '\0');
    Put32(data, 0, blockSize);
    Put32(data, 4, count);
    // The last block's length: 228890 - 3 * 65536 = 32282 bytes for FPlain.
    Put32(data, 8, static_cast<uint32_t>(plain.size() - (count - 1) * size_t(blockSize)));
    data[12] = 1;
    data[13] = 1;
    // The cipher value goes little-endian into bytes 14 and 15; the encrypted-block test passes 1
    // here instead of the default.
    data[14] = static_cast<char>(cipher & 0xFF);
    data[15] = static_cast<char>(cipher >> 8);
    for (size_t at = 0; at < plain.size(); at += blockSize) {
        std::string block = plain.substr(at, blockSize);
        // compressBound gives zlib's worst case, so compress always has room; it then sets n to
        // the real length, and only those n bytes follow the 4-byte length.
        uLongf n = compressBound(static_cast<uLong>(block.size()));
        std::string packed(n, '\0');
        compress(reinterpret_cast<Bytef*>(&packed[0]), &n, reinterpret_cast<const Bytef*>(block.data()),
                 static_cast<uLong>(block.size()));
        std::string len(4, '\0');
        Put32(len, 0, static_cast<uint32_t>(n));
        data += len + packed.substr(0, n);
    }
    return data;
}

// Each test builds one item from FPlain, extracts it with the base archiver into "out", and reads
// the result from FFailures and the output file.
class ZpBlockFormatTest : public ::testing::Test {
protected:
    zt::TScratch FScratch;
    TZpBaseArchiver FBase;
    std::vector<int> FFailures;
    std::string FPlain;

    ZpBlockFormatTest() {
        // The lines "block 0\n" to "block 19999\n" add up to 228,890 bytes, which is more than
        // three 65536-byte blocks.
        for (int i = 0; i < 20000; ++i) FPlain += "block " + std::to_string(i) + "\n";
        FBase.BaseDir = (FScratch.Path() / "out").string();
        FBase.OnProcessFileFailure = [this](TZpBaseArchiver*, const std::string&, TZpProcessOperation, int native, int,
                                            const std::string&, TZpAction& action) {
            FFailures.push_back(native);
            action = fxaIgnore;
        };
    }

    void ExtractItem(const std::string& data, bool standard = false) {
        TZipBuilder b;
        // Unless standard is set, the builder writes the base archiver's own signatures instead of
        // its defaults.
        if (!standard) {
            b.LocalSignature = 0x05045C61;
            b.CentralSignature = 0x03025C61;
            b.EndSignature = 0x06054141;
        }
        TZipBuilder::TEntry& e = b.Add("blocks.txt", data);
        e.Method = 99;
        e.VersionNeeded = 0x4114;
        // The CRC and size are those of the decoded text, not of the block data that is stored, so
        // the item checks out only if every block decodes back to FPlain.
        e.Crc = TZipBuilder::Crc(FPlain);
        e.UncompressedSize = static_cast<uint32_t>(FPlain.size());
        // Every call writes the same file, so a test that extracts twice replaces the first
        // archive.
        std::string path = FScratch / "variant.zip";
        zt::WriteFile(path, b.Build());
        FBase.FileName = path;
        FBase.OpenArchive(fmOpenReadWrite);
        FBase.ExtractFiles("*.*");
        FBase.CloseArchive();
    }
};

} // namespace

TEST_F(ZpBlockFormatTest, BlocksDecodeToTheItem) {
    ExtractItem(BlockItem(FPlain, 65536));
    EXPECT_TRUE(FFailures.empty());
    EXPECT_TRUE(zt::ReadFile(FScratch.Path() / "out" / "blocks.txt") == FPlain);
}

TEST_F(ZpBlockFormatTest, BlockSizesThatContradictTheItemAreRefused) {
    std::string hostile = BlockItem(FPlain, 65536);
    // Offset 0 of the header is the block size and offset 4 is the block count, as BlockItem
    // writes them.
    Put32(hostile, 0, 0x7FFFFFFF);   // one block of 2 GiB for an item of 200 KB
    Put32(hostile, 4, 1);
    ExtractItem(hostile);
    EXPECT_EQ(FFailures, std::vector<int>{8});
    EXPECT_FALSE(zt::fs::exists(FScratch.Path() / "out" / "blocks.txt"));

    FFailures.clear();
    std::string longBlock = BlockItem(FPlain, 65536);
    // Offset 50 is the first block's length field, directly after the 50-byte header.
    Put32(longBlock, 50, 0x40000000);   // a block length beyond the item's data
    ExtractItem(longBlock);
    EXPECT_EQ(FFailures, std::vector<int>{8});
}

TEST_F(ZpBlockFormatTest, EncryptedBlocksAskUntilSkipped) {
    int asked = 0;
    // skip is set on the third request only, so the two earlier passwords are refused before the
    // item is skipped.
    FBase.OnPassword = [&](TZpBaseArchiver*, const std::string&, std::string&, bool& skip) { skip = ++asked == 3; };
    ExtractItem(BlockItem(FPlain, 65536, 1));
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(FFailures.empty());
    EXPECT_TRUE(FBase.PasswordSkipped());
    EXPECT_FALSE(zt::fs::exists(FScratch.Path() / "out" / "blocks.txt"));
}

TEST_F(ZpBlockFormatTest, StandardSignaturesNeverReachTheBlockDecoder) {
    ExtractItem(BlockItem(FPlain, 65536), true);
    // The same block-encoded item under the standard signatures fails, with native code 8.
    EXPECT_EQ(FFailures, std::vector<int>{8});
}
