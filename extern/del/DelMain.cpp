// extern/del/DelMain.cpp -- del.exe: with "-s", deletes the files on the current user's delete list
//
// Started once at log-on through the machine's RunOnce value "del.exe -s".
// A GUI-subsystem program so no console flashes up at boot; it shows nothing.
// Exit code: 0 all done, 1 some paths stay listed (not absolute, not found, or
// could not be deleted; one line each on stderr), 2 no delete list could be
// located (empty user name), 3 the list refused its rewrite (it holds every path
// still), 0 without "-s".
#include "DeleteList.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "desktop/IniFile.h"

namespace {

// Whoever started us from a console (or Wine from a shell) reads why a path stayed; at boot
// there is no standard error and the lines go nowhere.
void ReportLine(const std::string& line) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    const std::string text = "del.exe: " + line + "\r\n";
    DWORD written = 0;
    WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc < 2 || std::strcmp(__argv[1], "-s") != 0) return 0;
    std::string fileName = TDeleteList::FileNameForCurrentUser();
    if (fileName.empty()) return 2;
    std::vector<TDeleteList::TKeptPath> kept;
    try {
        kept = TDeleteList(fileName).DeleteAll();
    } catch (const EIniFileError& error) {
        ReportLine(error.what());
        return 3;
    }
    for (const TDeleteList::TKeptPath& entry : kept) ReportLine("kept on the list, " + entry.Reason + ": " + entry.Path);
    return kept.empty() ? 0 : 1;
}
