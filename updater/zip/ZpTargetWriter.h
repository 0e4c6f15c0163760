// updater/zip/ZpTargetWriter.h -- TZpTargetWriter: one extracted item put into its target file, or staged
//
// A part of TZpBaseArchiver, made for one item; for updater/zip/*.cpp only. It works out the target
// below the base folder (refusing names that would leave it), makes the folders, applies the
// overwrite rules and has the item decoded into a temporary file beside its target, which replaces
// the target only once it is complete; with StageExtractedItems it is listed instead.
#pragma once

#include <cstdint>
#include <string>

class TZpBaseArchiver;

class TZpTargetWriter {
public:
    explicit TZpTargetWriter(TZpBaseArchiver& archiver) : FArchiver(archiver) {}

    // fileName: the stored name with "\" separators; baseDir ends in "\".
    void Extract(int index, const std::string& fileName, const std::string& baseDir);

private:
    bool MayOverwrite(int index, const std::string& fileName, std::string& target);
    void WriteItemToTarget(int index, const std::string& target, uint32_t fileAttr);

    TZpBaseArchiver& FArchiver;
};
