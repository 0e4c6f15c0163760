// tests/updater/UpdaterTexts.h -- what the updater says and fetches, written out as a user reads it
//
// Spelled here, not taken from the updater's code, so a changed text fails the tests.
#pragma once

namespace updatertexts {

constexpr char ListUrl[] = "http://www.sentinox-update.example/sentinox/update.txt";
constexpr char ArchiveUrl[] = "http://www.sentinox-update.example/sentinox/sentinoxupdate.zip";
constexpr char ListFailed[] = "Couldn't download the update list.";
constexpr char RemoteUnknown[] = "Couldn't determine the remote file version.";
constexpr char LocalUnknown[] = "Couldn't determine the local file version.";
constexpr char UpToDate[] = "There are no updates available.";
constexpr char ArchiveFailed[] = "Couldn't download the remote file.";
constexpr char AboutToReplace[] = "Local File is about to be replaced.";
constexpr char BadArchive[] = "Server error or remote file not found. Please try again later.";
constexpr char Complete[] = "Update complete.";
constexpr char Incomplete[] = "The update did not complete: every file was left as it was. Please try again later.";
constexpr char NotStarted[] = "The update is installed, but Sentinox could not be started.";
// An update list that offers update 6, one above the installation's.
constexpr char DueList[] = "[sentinox]\r\nupdate=6\r\n";

} // namespace updatertexts
