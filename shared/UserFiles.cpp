// shared/UserFiles.cpp -- UserFileName
#include "UserFiles.h"

#include "desktop/SysUtils.h"

namespace {

// Reached only for a value outside the enum, which then gets the settings suffix.
const char* SuffixOf(TUserFile file) {
    switch (file) {
    case TUserFile::WhiteList: return "_white.snx";
    case TUserFile::BlackList: return "_black.snx";
    case TUserFile::Settings: return ".snx";
    case TUserFile::TrashList: return "_trash.snx";
    case TUserFile::DeleteList: return "_delete.snx";
    }
    return ".snx";
}

} // namespace

// No separator is added, so personalFolder must end in a backslash: user "bob" with WhiteList
// gives the folder followed by "BOB_white.snx".
std::string UserFileName(const std::string& personalFolder, const std::string& userName, TUserFile file) {
    return personalFolder + UpperCaseAscii(userName) + SuffixOf(file);
}
