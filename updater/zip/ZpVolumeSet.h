// updater/zip/ZpVolumeSet.h -- TZpVolumeSet: the files an archive lies in, and the stream of the current one
//
// A part of TZpBaseArchiver, made and owned by it; for updater/zip/*.cpp only. It reads the archiver's
// FileName, SpanningMode, SpanningOptions, VolumeInfo and open mode, and asks for volumes through the
// archiver's volume events.
#pragma once

#include "ZpStream.h"
#include "ZpVolumeNumberInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TZpBaseArchiver;

class TZpVolumeSet {
public:
    explicit TZpVolumeSet(TZpBaseArchiver& archiver);
    ~TZpVolumeSet();
    TZpVolumeSet(const TZpVolumeSet&) = delete;
    TZpVolumeSet& operator=(const TZpVolumeSet&) = delete;

    // The current volume.
    TZpStream& Stream();                                     // native error 13 when none is open
    TZpStream* StreamOrNull() const { return FStream.get(); }
    const std::string& CurrentName() const { return FCurrentName; }
    void Adopt(std::unique_ptr<TZpStream> stream, const std::string& name);   // name empty: a memory stream
    void Close();
    // The mode a volume is opened with once written: a created archive is never created again.
    uint16_t ReopenMode() const;

    // Reading.
    std::string Name(const std::string& fileName, int volumeNumber, bool checkExists) const;   // -1: the last
    void MakeCurrent(int volumeNumber);
    void MakeCurrent(const TZpVolumeNumberInfo& wanted);     // native error 45 when refused or missing
    size_t Read(void* buffer, size_t count);                 // on into the next volume at a volume's end
    // Opening: probes the file that holds the end record, makes the directory object and settles
    // SpanningMode from the end record and the volume names beside the file.
    void DetectKind(bool selfExtractor);

    // Writing a new multi-volume archive, volume after volume.
    void Create(int volumeNumber);                           // asks for a blank volume; 45 when refused
    void KeepTogether(size_t count);                         // on a fresh volume unless count fits this one
    void Write(const void* buffer, size_t count);            // on over volume ends
    int64_t Room();                                          // bytes the current volume still takes
    void Finish();                                           // the last volume takes the archive's name
    void Discard();                                          // back to an empty first volume
    void ForgetWritten() { FWrittenVolumes.clear(); }
    size_t WrittenCount() const { return FWrittenVolumes.size(); }

    // The volume events' answers when no handler is assigned (volume numbers from 0).
    void AskBlankVolume(int volumeNumber, std::string& volumeFileName, bool& cancel);
    void AskFirstVolume(std::string& volumeFileName, bool& cancel);
    void AskLastVolume(std::string& volumeFileName, bool& cancel);
    void AskMiddleVolume(int volumeNumber, std::string& volumeFileName, bool& cancel);
    void AskDiskFull(int volumeNumber, const std::string& volumeFileName, bool& cancel);

private:
    bool IsSelfExtracting(const std::string& fileName) const;
    void SettleMode(bool found);

    TZpBaseArchiver& FArchiver;
    std::unique_ptr<TZpStream> FStream;
    std::string FCurrentName;                  // the file the stream was opened on
    std::vector<std::string> FWrittenVolumes;  // volumes created by the running commit
};
