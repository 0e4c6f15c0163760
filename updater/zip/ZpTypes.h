// updater/zip/ZpTypes.h -- enumerations, attribute bits and event types shared by the zip engine
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ZpFileModes.h"

// Only declared here, since every event type below takes the archiver as a pointer.
class TZpBaseArchiver;

// The enums are unscoped, so their enumerators share one scope; the prefixes keep them apart, such
// as smShareCompat next to smNone. Each value is its position in the list, starting from 0.
enum TZpStorePathMode { spNoPath, spRelativePath, spFullPath, spFullPathWithDrive };
// The sm prefix is shared with TZpSpanningMode, so no enumerator here may reuse a name from that
// list.
enum TZpFileShareMode { smShareCompat, smShareExclusive, smShareDenyWrite, smShareDenyRead, smShareDenyNone };
enum TZpOverwriteMode { omPrompt, omAlways, omNever, omIfNewer, omIfOlder };
enum TZpCompressionLevel { clNone, clFastest, clNormal, clMax };
// TZpVolumeSet reads this mode. smNone keeps the archive in one file. smSplitting names numbered
// volumes in one folder, such as arc.Z01 or arc_001.zip. smSpanning gives each removable disk the
// same file name.
enum TZpSpanningMode { smNone, smSpanning, smSplitting };
enum TZpVolumeSize { vsAutoDetect, vsCustom, vs1_44MB, vs100MB, vs200MB, vs250MB, vs600MB, vs650MB, vs700MB };
enum TZip64Mode { zmDisabled, zmAuto, zmAlways };
// This is passed to the progress, confirm and failure events, so one handler can tell which
// command the call belongs to.
enum TZpProcessOperation { poAdd, poMove, poDelete, poUpdate, poExtract, poTest, poRename, poChangeAttr, poChangeComment };
// Each progress event tells whether the call opens the operation, reports along the way or closes
// it.
enum TZpProgressPhase { ppStart, ppProcess, ppEnd };
// A TZpProcessFileFailureEvent handler writes one of these into its action argument to choose how
// the failed item goes on.
enum TZpAction { fxaRetry, fxaIgnore, fxaAbort };

// DOS/Win32 file attribute bits as they stand in the external attributes of an item.
constexpr uint32_t faReadOnly = 0x01;
// Each constant is one distinct bit, so values combine with | and are tested with &; for example
// 0x21 is faReadOnly | faArchive.
constexpr uint32_t faHidden = 0x02;
constexpr uint32_t faSysFile = 0x04;
// In the DOS attribute scheme this bit marks a volume label entry, not file data.
constexpr uint32_t faVolumeID = 0x08;
// When this bit is set in an item's attributes, the item is a folder.
constexpr uint32_t faDirectory = 0x10;
constexpr uint32_t faArchive = 0x20;


// Events: called on the caller's thread with the archiver as sender; "var" arguments are references.
using TZpFileProgressEvent = std::function<void(TZpBaseArchiver* sender, const std::string& fileName, double progress,
                                                TZpProcessOperation operation, TZpProgressPhase phase, bool& cancel)>;
using TZpProgressEvent = std::function<void(TZpBaseArchiver* sender, double progress, TZpProcessOperation operation,
                                            TZpProgressPhase phase, bool& cancel)>;
using TZpConfirmOverwriteEvent = std::function<void(TZpBaseArchiver* sender, const std::string& sourceFileName,
                                                    std::string& destFileName, bool& confirm)>;
using TZpConfirmProcessFileEvent = std::function<void(TZpBaseArchiver* sender, const std::string& fileName,
                                                      TZpProcessOperation operation, bool& confirm)>;
using TZpNotifyEvent = std::function<void(TZpBaseArchiver* sender)>;
using TZpOnPasswordEvent = std::function<void(TZpBaseArchiver* sender, const std::string& fileName,
                                              std::string& newPassword, bool& skipFile)>;
// nativeError: the EZpException's native code; errorCode: the index of its message text.
using TZpProcessFileFailureEvent = std::function<void(TZpBaseArchiver* sender, const std::string& fileName,
                                                      TZpProcessOperation operation, int nativeError, int errorCode,
                                                      const std::string& errorMessage, TZpAction& action)>;
using TZpOnRequestBlankVolumeEvent = std::function<void(TZpBaseArchiver* sender, int volumeNumber,
                                                        std::string& volumeFileName, bool& cancel)>;
using TZpOnRequestVolumeEvent = std::function<void(TZpBaseArchiver* sender, std::string& volumeFileName, bool& cancel)>;
using TZpOnRequestMiddleVolumeEvent = std::function<void(TZpBaseArchiver* sender, int volumeNumber,
                                                         std::string& volumeFileName, bool& cancel)>;
using TZpOnDiskFullEvent = std::function<void(TZpBaseArchiver* sender, int volumeNumber,
                                              const std::string& volumeFileName, bool& cancel)>;
using TZpOnStoreFileEvent = std::function<void(TZpBaseArchiver* sender, std::string& fileName, uint32_t& fileAttr,
                                               std::string& comment)>;
using TZpOnExtractFileEvent = std::function<void(TZpBaseArchiver* sender, std::string& fileName, uint32_t& fileAttr,
                                                 const std::string& comment)>;
