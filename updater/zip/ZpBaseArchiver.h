// updater/zip/ZpBaseArchiver.h -- TZpBaseArchiver: one zip archive, its options, events, extraction and changes
//
// Portable component: Name, properties and events are plain members; the default dialogs go
// through Ui (borrowed; TZpHeadlessUi when none is attached). All calls run on the caller's
// thread; item loops of all archivers in the process are serialised by one recursive lock.
//
// The archiver is the engine's front: it holds the properties and events, opens and closes,
// counts updates and runs the item loop. Each job behind that is a part of its own, working on
// the archiver's state (they are its friends):
//   TZpVolumeSet     the files the archive lies in: the current volume's stream, volume names,
//                    reads and writes across volume ends, the kind of archive a file is
//   TZpDirManager    the central directory, read and written
//   TZpItemDecoder   one item's data decoded and checked
//   TZpTargetWriter  one decoded item put into its target file, or staged beside it
//   TZpChangeSet     the item operations that flag items of the new directory
//   TZpCommitWriter  the commit: the archive written anew, put in place only once complete
//
// Changes come in two stages: item operations flag items of a new directory, and the commit
// (the outermost EndUpdate, or CloseArchive) writes the archive anew beside the old one and puts
// it in the old one's place only once it is complete.
#pragma once

#include "ZpArchiveItem.h"
#include "ZpDirManager.h"
#include "ZpErrors.h"
#include "ZpOptions.h"
#include "ZpSpanningOptions.h"
#include "ZpStagedItem.h"
#include "ZpStream.h"
#include "ZpTypes.h"
#include "ZpVolumeNumberInfo.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class TZpUi;
class TZpVolumeSet;

class TZpBaseArchiver {
public:
    TZpBaseArchiver();
    virtual ~TZpBaseArchiver();
    TZpBaseArchiver(const TZpBaseArchiver&) = delete;
    TZpBaseArchiver& operator=(const TZpBaseArchiver&) = delete;

    std::string Name;                    // component name, the prefix of error messages

    // Published properties.
    std::string FileName;
    std::string BaseDir;                 // empty: the current folder
    std::string TempDir;                 // empty: the system's temporary folder
    std::string Password;
    TZpOptions Options;
    TZpSpanningOptions SpanningOptions;
    std::string SFXStub;
    bool ExtractCorruptedFiles = false;
    // True: extraction replaces no target; every item that decoded whole stays in its temporary
    // file, listed for TakeStagedItems, so the caller can replace all targets or none.
    bool StageExtractedItems = false;
    std::string StagingFolder;           // empty: each item is decoded beside its target; else in this folder
    TZip64Mode Zip64Mode = zmAuto;
    TZpUi* Ui = nullptr;

    const std::vector<std::string>& FileMasks() const { return FFileMasks; }
    void SetFileMasks(const std::vector<std::string>& masks) { FFileMasks = masks; }
    const std::vector<std::string>& ExclusionMasks() const { return FExclusionMasks; }
    void SetExclusionMasks(const std::vector<std::string>& masks) { FExclusionMasks = masks; }
    const std::vector<std::string>& NoCompressionMasks() const { return FNoCompressionMasks; }
    void SetNoCompressionMasks(const std::vector<std::string>& masks) { FNoCompressionMasks = masks; }
    TZpCompressionLevel CompressionLevel() const { return FCompressionLevel; }
    void SetCompressionLevel(TZpCompressionLevel level);
    int CompressionMode() const { return FCompressionMode; }
    void SetCompressionMode(int mode);                       // above 9: native error 5
    std::string CurrentVersion() const;                      // "2.55 "
    void SetCurrentVersion(const std::string&) {}            // read-only in effect
    TZpSpanningMode SpanningMode() const { return FSpanningMode; }
    void SetSpanningMode(TZpSpanningMode mode);              // refused while open
    bool InMemory() const { return FInMemory; }
    void SetInMemory(bool value);

    // Events.
    TZpFileProgressEvent OnFileProgress;
    TZpProgressEvent OnOverallProgress;
    TZpConfirmOverwriteEvent OnConfirmOverwrite;
    TZpConfirmProcessFileEvent OnConfirmProcessFile;
    TZpNotifyEvent AfterOpen;
    TZpOnPasswordEvent OnPassword;
    TZpProcessFileFailureEvent OnProcessFileFailure;
    TZpOnRequestBlankVolumeEvent OnRequestBlankVolume;
    TZpOnRequestVolumeEvent OnRequestFirstVolume;
    TZpOnRequestVolumeEvent OnRequestLastVolume;
    TZpOnRequestMiddleVolumeEvent OnRequestMiddleVolume;
    TZpOnDiskFullEvent OnDiskFull;
    TZpOnStoreFileEvent OnStoreFile;
    TZpOnExtractFileEvent OnExtractFile;

    // Opening and closing.
    void OpenArchive(uint16_t mode);                         // fmCreate: a new archive
    void OpenArchive();                                      // the mode chosen from what the file allows
    void CloseArchive();                                     // commits pending changes; never raises
    int64_t Size() const;                                    // of the current volume; native error 13 when closed

    // Extraction and search.
    void ExtractFiles(const std::string& fileMask, int16_t searchAttr = ZpAllAttributes, const std::string& exclusionMask = "");
    bool FindFirst(const std::string& fileMask, TZpArchiveItem& item, const std::string& exclusionMask = "",
                   int16_t searchAttr = ZpAllAttributes);
    bool FindNext(TZpArchiveItem& item);
    void TagFiles(const std::string& fileMask, int16_t searchAttr, const std::string& exclusionMask);
    void ProcessTaggedFiles(TZpProcessOperation operation);
    void ExtractTaggedFile(int index, const std::string& fileName, const std::string& baseDir);
    void DecompressItem(int index, TZpStream& outStream);

    // Changes. Outside BeginUpdate/EndUpdate each operation is an update of its own and commits at once.
    void BeginUpdate();                                      // 13 closed, 32 read-only, 52 existing multi-volume
    void EndUpdate();                                        // the outermost one commits; a failed commit raises
    // Files below BaseDir (or absolute) matching fileMask, or FileMasks when it is empty; subfolders with
    // Options.Recurse. An item of the same stored name is replaced by Options.OverwriteMode's rule.
    void AddFiles(const std::string& fileMask = std::string(), int16_t searchAttr = ZpAllAttributes,
                  const std::string& exclusionMask = std::string());
    void AddFromStream(const std::string& storedName, std::shared_ptr<TZpStream> source);   // read at commit
    // Items matching the mask, refreshed from their files below BaseDir by Options.OverwriteMode's rule.
    void UpdateFiles(const std::string& fileMask, int16_t searchAttr = ZpAllAttributes, const std::string& exclusionMask = "");
    void DeleteFiles(const std::string& fileMask, int16_t searchAttr = ZpAllAttributes, const std::string& exclusionMask = "");
    // Decodes the matching items into a temporary file each; a bad item goes to OnProcessFileFailure.
    void TestFiles(const std::string& fileMask, int16_t searchAttr = ZpAllAttributes, const std::string& exclusionMask = "");
    void UpdateItem(int index, const std::string& sourceFile);   // native error 24 or 25
    void DeleteItem(int index);                                  // native error 21 or 22

    // State of the archive and of the last operation.
    bool Active() const { return FActive; }
    int UpdateCount() const { return FUpdateCount; }
    uint16_t OpenMode() const { return FOpenMode; }
    bool ZipSignatures() const { return FZipSignatures; }
    uint16_t DefaultMethod() const { return FDefaultMethod; }
    bool AcceptDirectory = true;
    int FilesProcessed() const { return FRun.FilesProcessed; }
    int FilesTotal() const { return FRun.FilesTotal; }
    bool Cancelled() const { return FRun.Cancelled; }
    bool PasswordSkipped() const { return FRun.PasswordSkipped; }
    // The items staged since the last call; their temporary files are the caller's from now on.
    std::vector<TZpStagedItem> TakeStagedItems() { return std::exchange(FStagedItems, {}); }
    TZpVolumeNumberInfo VolumeInfo;
    int ItemCount() const;                                   // of the new directory while an update runs
    const TDirItem& Item(int index) const;
    std::string ArchiveComment() const;
    TZpDirManager* Directory() const { return FDirectory.get(); }
    std::string VolumeName(const std::string& fileName, int volumeNumber, bool checkExists) const;
    std::string CurrentVolumeName() const;

protected:
    virtual void UpdateDefaultMethod();
    virtual void DoOnOverallProgress(TZpProcessOperation operation, TZpProgressPhase phase, double progress, bool& cancel);
    virtual void DoOnFileProgress(const std::string& fileName, TZpProcessOperation operation, double progress,
                                  TZpProgressPhase phase, bool& cancel);
    virtual void DoOnConfirmOverwrite(const std::string& sourceFileName, std::string& destFileName, bool& confirm);
    virtual void DoOnConfirmProcessFile(const std::string& fileName, TZpProcessOperation operation, bool& confirm);
    virtual void DoOnPassword(const std::string& fileName, std::string& newPassword, bool& skipFile);
    virtual void DoOnProcessFileFailure(const std::string& fileName, TZpProcessOperation operation, int nativeError,
                                        int errorCode, const std::string& errorMessage, TZpAction& action);
    virtual void DoOnRequestBlankVolume(int volumeNumber, std::string& volumeFileName, bool& cancel);
    virtual void DoOnRequestFirstVolume(std::string& volumeFileName, bool& cancel);
    virtual void DoOnRequestLastVolume(std::string& volumeFileName, bool& cancel);
    virtual void DoOnRequestMiddleVolume(int volumeNumber, std::string& volumeFileName, bool& cancel);
    virtual void DoOnDiskFull(int volumeNumber, const std::string& volumeFileName, bool& cancel);
    virtual void DoOnStoreFile(std::string& fileName, uint32_t& fileAttr, std::string& comment);
    virtual void DoOnExtractFile(std::string& fileName, uint32_t& fileAttr, const std::string& comment);

    bool FZipSignatures = false;
    uint16_t FDefaultMethod = 0xFFFF;

private:
    friend class TZpChangeSet;
    friend class TZpCommitWriter;
    friend class TZpItemDecoder;
    friend class TZpTargetWriter;
    friend class TZpVolumeSet;

    // The running item loop or commit, as the parts see it and the last operation's getters report it.
    struct TRunState {
        TZpProcessOperation Operation = poExtract;
        int FilesProcessed = 0;
        int FilesTotal = 0;
        bool Cancelled = false;
        bool ProgressEnabled = false;
        bool PasswordSkipped = false;
    };

    TZpUi& UiOrDefault() const;
    bool MultiVolume() const { return FSpanningMode != smNone; }
    TZpDirArray& ItemsInUse();
    const TZpDirArray& ItemsInUse() const;
    bool SearchStep(TZpArchiveItem& item);
    void CheckUpdating(const zp::TZpError& error) const;
    void AsUpdate(const std::function<void()>& step);
    void DropUpdate();
    void Commit();
    // One step of the running operation's progress: the file's share done, and the whole loop's.
    void ReportProgress(const std::string& name, double done, double total, bool& cancelled);
    std::string TempFolder() const;
    static std::recursive_mutex& ProcessLock();

    std::vector<std::string> FFileMasks, FExclusionMasks, FNoCompressionMasks;
    TZpCompressionLevel FCompressionLevel = clFastest;
    int FCompressionMode = 1;
    TZpSpanningMode FSpanningMode = smNone;
    bool FInMemory = false;

    bool FActive = false;
    int FUpdateCount = 0;
    uint16_t FOpenMode = 0;
    std::unique_ptr<TZpVolumeSet> FVolumes;
    std::unique_ptr<TZpDirManager> FDirectory;
    TRunState FRun;
    std::vector<TZpStagedItem> FStagedItems;    // with StageExtractedItems, until taken
};
