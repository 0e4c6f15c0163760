// updater/zip/ZpChangeSet.h -- TZpChangeSet: the item operations that flag items of the new directory
//
// A part of TZpBaseArchiver, made for one call inside an update; for updater/zip/*.cpp only. Items
// are set up from files (found below a folder by mask) or from streams, and refreshed from their
// files; the commit writes their data later. Paths are worked out against BaseDir explicitly: the
// process's current folder is never changed.
#pragma once

#include "ZpTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TZpBaseArchiver;
class TZpStream;
struct TDirItem;

class TZpChangeSet {
public:
    explicit TZpChangeSet(TZpBaseArchiver& archiver) : FArchiver(archiver) {}

    void AddFiles(const std::string& fileMask, int16_t searchAttr, const std::string& exclusionMask);
    void AddFromStream(const std::string& storedName, std::shared_ptr<TZpStream> source);
    void UpdateItem(int index, const std::string& sourceFile);
    // The item's file below baseDir, when it exists and the overwrite rule allows.
    void Refresh(int index, const std::string& baseDir);

private:
    void SetUpItem(TDirItem& item, const std::string& sourceFile, const std::string& storedName, uint32_t attributes,
                   const std::string& comment);
    int FindNewItem(const std::string& storedName) const;
    bool MayReplace(const TDirItem& item, const std::string& sourceFile, const std::string& storedName);
    void PutNewItem(const std::string& sourceFile, std::string storedName, uint32_t attributes,
                    std::shared_ptr<TZpStream> source);
    void AddFoundFile(const std::string& path, bool folder, const std::string& baseDir);
    void AddFolder(const std::string& folder, const std::string& pattern, int16_t searchAttr,
                   const std::vector<std::string>& exclusions, const std::string& baseDir);

    TZpBaseArchiver& FArchiver;
};
