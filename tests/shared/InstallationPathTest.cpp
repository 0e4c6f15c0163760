// tests/shared/InstallationPathTest.cpp -- the one rule for a path inside the installation
#include <gtest/gtest.h>

#include <windows.h>

#include "shared/InstallationPath.h"
#include "tests/shared/TestFiles.h"
#include "tests/zip/InsideNameCases.h"

TEST(InstallationPath, NamesStayInsideByTheSameTableAsTheZipEngine) {
    for (const TInsideNameCase& c : InsideNameCases) EXPECT_EQ(c.Inside, IsInsideName(c.Name)) << c.Name;
}
