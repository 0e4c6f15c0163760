// tests/shared/UserFilesTest.cpp -- the per-user file names every program builds from one place
#include <gtest/gtest.h>

#include "shared/UserFiles.h"

namespace {

// The folder ends in "\" and is joined as given; the key "john_Doe2" becomes "JOHN_DOE2" with the
// digit and underscore unchanged; Settings has no suffix, and each other file adds its own
// ("_white", "_black", "_trash", "_delete") before ".snx".
TEST(UserFiles, EachFileIsThePersonalFolderTheUpperCasedUserKeyAndItsSuffix) {
    const struct {
        TUserFile File;
        const char* Name;
    } cases[] = {
        {TUserFile::WhiteList, "C:\\users\\me\\Documents\\JOHN_DOE2_white.snx"},
        {TUserFile::BlackList, "C:\\users\\me\\Documents\\JOHN_DOE2_black.snx"},
        {TUserFile::Settings, "C:\\users\\me\\Documents\\JOHN_DOE2.snx"},
        {TUserFile::TrashList, "C:\\users\\me\\Documents\\JOHN_DOE2_trash.snx"},
        {TUserFile::DeleteList, "C:\\users\\me\\Documents\\JOHN_DOE2_delete.snx"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Name, UserFileName("C:\\users\\me\\Documents\\", "john_Doe2", c.File));
}

} // namespace
