// updater/zip/ZpTargetWriter.h -- TZpTargetWriter: one extracted item put into its target file, or staged
//
// A part of TZpBaseArchiver, made for one item; for updater/zip/*.cpp only. It works out the target
// below the base folder (refusing names that would leave it, and UTF-8 names the code page cannot
// hold: native error 19), makes the folders, and writes a new
// target straight under its name; an existing one goes through the overwrite rules and is replaced
// by a decoded copy beside it only once that is complete. With StageExtractedItems the copy is
// listed instead and no target is touched.
#pragma once

#include <cstdint>
#include <string>

class TZpBaseArchiver;

namespace zp::internal {
class TNewFile;
}

class TZpTargetWriter {
public:
    explicit TZpTargetWriter(TZpBaseArchiver& archiver) : FArchiver(archiver) {}

    // fileName: the stored name with "\" separators; baseDir ends in "\".
    void Extract(int index, const std::string& fileName, const std::string& baseDir);

private:
    void MakeFolders(const std::string& folder);                    // native error 20
    uint32_t AttributesToSet(uint32_t fileAttr) const;              // 0: none
    bool MayOverwrite(int index, const std::string& fileName, std::string& target);
    // Decodes the item into out and stamps it; false: cancelled or skipped (out is still deleted then).
    bool DecodeInto(int index, zp::internal::TNewFile& out);
    bool WriteNewTarget(int index, const std::string& target, uint32_t fileAttr);   // false: the name is taken
    void WriteItemToTarget(int index, const std::string& target, uint32_t fileAttr);

    TZpBaseArchiver& FArchiver;
};
