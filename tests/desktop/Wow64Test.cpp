// tests/desktop/Wow64Test.cpp -- IsWow64 against what the system tells a WOW64 process apart by
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "desktop/Wow64.h"

// WOW64 gives a 32-bit process PROCESSOR_ARCHITEW6432 (the machine's own architecture); 32-bit
// Windows gives none. The answer is kept, so a second call gives the first.
TEST(Wow64Test, AgreesWithTheEnvironmentWow64Gives) {
    const bool underWow64 = std::getenv("PROCESSOR_ARCHITEW6432") != nullptr;
    EXPECT_EQ(underWow64, IsWow64());
    EXPECT_EQ(IsWow64(), IsWow64());
}
