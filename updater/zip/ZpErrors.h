// updater/zip/ZpErrors.h -- the native errors EZpException carries: one row a code, with its message text
//
// A row is {code, message index, text}. The codes are fixed: callers and handlers see them, and the
// failure event sees the message index, which codes with one text share (ZpException.cpp checks at
// compile time that an index always names the same text). The texts are the system's own, typos
// included; "%s" and "%d" are filled from the raiser's arguments. Codes the engine never raises are
// kept so the table stays complete; 56 to 60 have no text. A new error is a new row here, and its
// name at its place in ByCode.
#pragma once

namespace zp {

struct TZpError {
    int Code;
    int MessageIndex;       // -1: no text
    const char* Text;       // null: no text
};

} // namespace zp

namespace zp::err {

// no failure of the table ("Unknown error")
inline constexpr TZpError Unknown{0, 0, "Unknown error"};
// a directory item written at an index outside the directory
inline constexpr TZpError DirItemWriteIndex{1, 1, "Index out of bounds"};
// a directory item read at an index outside the directory
inline constexpr TZpError DirItemReadIndex{2, 1, "Index out of bounds"};
// a directory item accessed at an index outside the directory
inline constexpr TZpError DirItemAccessIndex{3, 1, "Index out of bounds"};
// a directory item deleted at an index outside the directory
inline constexpr TZpError DirItemDeleteIndex{4, 1, "Index out of bounds"};
// CompressionMode set above 9
inline constexpr TZpError CompressionModeRange{5, 2, "Invalid compression mode. Mode must be in [0-9] range"};
// a stream the archiver needs to finish an update is missing
inline constexpr TZpError MissingStream{6, 3, "Unexpected nil pointer"};
// reserved: an item index outside the directory
inline constexpr TZpError ItemIndex{7, 1, "Index out of bounds"};
// an extracted item fails its sizes, CRC-32 or method check
inline constexpr TZpError ItemCheck{8, 4, "Invalid size or check sum of file or unsupported compression format"};
// OpenArchive without a mode while FileName has no file name
inline constexpr TZpError BlankNameOnOpen{9, 5, "File name is blank. Specify appropriate file name"};
// OpenArchive with a mode while FileName has no file name
inline constexpr TZpError BlankNameOnOpenMode{10, 5, "File name is blank. Specify appropriate file name"};
// reserved: a file not found
inline constexpr TZpError FileNotFound11{11, 6, "File \"%s\" not found"};
// the archive to open does not exist (fixed drive, no spanning)
inline constexpr TZpError ArchiveNotFound{12, 6, "File \"%s\" not found"};
// an operation needs an open archive and none is open
inline constexpr TZpError NotOpen{13, 7, "Archive is not open"};
// reserved: the archive is not open
inline constexpr TZpError NotOpen14{14, 7, "Archive is not open"};
// reserved: a file not found
inline constexpr TZpError FileNotFound15{15, 6, "File \"%s\" not found"};
// an item to decompress lies outside the directory
inline constexpr TZpError DecompressIndex{16, 1, "Index out of bounds"};
// reserved: no self-extractor stub is set
inline constexpr TZpError NoSfxStub{17, 8, "SFXStub property is not specified"};
// reserved: a file not found
inline constexpr TZpError FileNotFound18{18, 6, "File \"%s\" not found"};
// an output file cannot be created, or an item name is unsafe
inline constexpr TZpError CannotCreateFile{19, 9, "Cannot create file \"%s\""};
// an output folder cannot be created
inline constexpr TZpError CannotCreateDir{20, 10, "Cannot create directory \"%s\""};
// an item to delete lies outside the directory
inline constexpr TZpError DeleteIndex{21, 1, "Index out of bounds"};
// an item is deleted while no update is started
inline constexpr TZpError DeleteNotUpdating{22, 11, "Internal error. Update is not started"};
// reserved: a file cannot be created
inline constexpr TZpError CannotCreateFile23{23, 9, "Cannot create file \"%s\""};
// an item to update lies outside the directory
inline constexpr TZpError UpdateIndex{24, 1, "Index out of bounds"};
// an item is refreshed or updated while no update is started
inline constexpr TZpError UpdateNotUpdating{25, 11, "Internal error. Update is not started"};
// an operation that needs a finished update runs inside one
inline constexpr TZpError UpdateNotEnded{26, 13, "Cannot proceed when update is not ended. Preceding EndUpdate call is required."};
// a file to be deleted cannot be deleted
inline constexpr TZpError CannotDeleteFile{27, 14, "Cannot delete file \"%s\""};
// an in-memory archive is opened other than by creating it
inline constexpr TZpError InMemoryCreateOnly{28, 15, "In-memory archive can be created only"};
// an open in-memory archive goes back to a file without a name
inline constexpr TZpError BlankNameToFile{29, 5, "File name is blank. Specify appropriate file name"};
// reserved: a file not found
inline constexpr TZpError FileNotFound30{30, 6, "File \"%s\" not found"};
// reserved: a file not found
inline constexpr TZpError FileNotFound31{31, 6, "File \"%s\" not found"};
// an update of an archive opened read-only
inline constexpr TZpError ReadOnlyArchive{32, 16, "File is open in read-only mode"};
// a source file cannot be opened
inline constexpr TZpError CannotOpenSource{33, 12, "Cannot open file \"%s\""};
// the compressed size does not match the data read
inline constexpr TZpError CompressedSizeMismatch{34, 17, "Invalid compressed size, rfs.size = %d, count = %d"};
// no end record and no local header found
inline constexpr TZpError NotAnArchive{35, 18, "Invalid archive file."};
// a rewritten archive or volume cannot take its place
inline constexpr TZpError OutputLocked{36, 19, "Cannot create output file. Probably file is locked by another process. FileName = '%s'."};
// reserved: an operation that needs a closed archive
inline constexpr TZpError ArchiveIsOpen{37, 20, "Archive is open. You should close it beore performing this operation."};
// reserved: a file not found
inline constexpr TZpError FileNotFound38{38, 6, "File \"%s\" not found"};
// reserved: a folder cannot be created
inline constexpr TZpError CannotCreateDir39{39, 21, "Unable to create directory"};
// a Zip64 locator points to no Zip64 end record
inline constexpr TZpError NoZip64EndRecord{40, 22, "Cannot find Zip64 directory end record"};
// an item's sizes need Zip64 while Zip64Mode is zmDisabled
inline constexpr TZpError Zip64Disabled{41, 23, "Cannot compress file '%s'. Zip64 mode is not enabled"};
// reserved: a file not found
inline constexpr TZpError FileNotFound42{42, 6, "File \"%s\" not found"};
// a source of 4 GiB or more while Zip64Mode is zmDisabled
inline constexpr TZpError Zip64DisabledSource{43, 23, "Cannot compress file '%s'. Zip64 mode is not enabled"};
// no end record in a spanned archive
inline constexpr TZpError NoSpannedEndRecord{44, 24, "Cannot open archive file. Opening aborted or invalid file"};
// opening aborted (a volume refused or missing) or not an archive
inline constexpr TZpError OpenAborted{45, 24, "Cannot open archive file. Opening aborted or invalid file"};
// a write to the archive stream fails
inline constexpr TZpError WriteFailed{46, 25, "Write to stream error"};
// a self-extractor stub does not fit the first volume
inline constexpr TZpError SfxStubTooLarge{47, 26, "Cannot place SFX stub on volume. Volume size limit is too small"};
// the archive is found damaged while reading it
inline constexpr TZpError ArchiveDamaged{48, 27, "Archive is damaged. Open failed"};
// reserved: MakeSFX on a split or spanned archive
inline constexpr TZpError SfxOnVolumes{49, 28, "MakeSFX is not allowed for splitted or spanned archives. Set SFXStub before archive creation instead of MakeSFX"};
// reserved: the archive already has a stub
inline constexpr TZpError HasSfxStub{50, 29, "Archive already has SFX stub"};
// reserved: volumes asked for a custom stream
inline constexpr TZpError VolumesOnCustomStream{51, 30, "Multi-volume archive is not allowed for custom stream"};
// a multi-volume archive given items other than while it is created
inline constexpr TZpError SpannedModification{52, 31, "Multi-spanned archive is not allowed for modification. Use BeginUpdate/EndUpdate methods to add files several times"};
// reserved: a file not found
inline constexpr TZpError FileNotFound53{53, 6, "File \"%s\" not found"};
// reserved: a file not found
inline constexpr TZpError FileNotFound54{54, 6, "File \"%s\" not found"};
// an item to extract uses method 9 (Deflate64)
inline constexpr TZpError Deflate64{55, 32, "Deflate64 compression method is not supported"};
// reserved, without a message text
inline constexpr TZpError Reserved56{56, -1, nullptr};
// reserved, without a message text
inline constexpr TZpError Reserved57{57, -1, nullptr};
// reserved, without a message text
inline constexpr TZpError Reserved58{58, -1, nullptr};
// reserved, without a message text
inline constexpr TZpError Reserved59{59, -1, nullptr};
// reserved, without a message text
inline constexpr TZpError Reserved60{60, -1, nullptr};

// Every row by its code, 0 to 60; any other code reads as Unknown's text.
inline constexpr const TZpError* ByCode[] = {
    &Unknown, &DirItemWriteIndex, &DirItemReadIndex, &DirItemAccessIndex, &DirItemDeleteIndex,
    &CompressionModeRange, &MissingStream, &ItemIndex, &ItemCheck, &BlankNameOnOpen, &BlankNameOnOpenMode,
    &FileNotFound11, &ArchiveNotFound, &NotOpen, &NotOpen14, &FileNotFound15, &DecompressIndex, &NoSfxStub,
    &FileNotFound18, &CannotCreateFile, &CannotCreateDir, &DeleteIndex, &DeleteNotUpdating, &CannotCreateFile23,
    &UpdateIndex, &UpdateNotUpdating, &UpdateNotEnded, &CannotDeleteFile, &InMemoryCreateOnly, &BlankNameToFile,
    &FileNotFound30, &FileNotFound31, &ReadOnlyArchive, &CannotOpenSource, &CompressedSizeMismatch, &NotAnArchive,
    &OutputLocked, &ArchiveIsOpen, &FileNotFound38, &CannotCreateDir39, &NoZip64EndRecord, &Zip64Disabled,
    &FileNotFound42, &Zip64DisabledSource, &NoSpannedEndRecord, &OpenAborted, &WriteFailed, &SfxStubTooLarge,
    &ArchiveDamaged, &SfxOnVolumes, &HasSfxStub, &VolumesOnCustomStream, &SpannedModification, &FileNotFound53,
    &FileNotFound54, &Deflate64, &Reserved56, &Reserved57, &Reserved58, &Reserved59, &Reserved60,
};

} // namespace zp::err
