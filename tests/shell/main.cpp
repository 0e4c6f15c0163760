// tests/shell/main.cpp -- the test program's application object, as a program body makes it;
// started with SecondInstanceSwitch it is the other process of the single-instance test
#include <gtest/gtest.h>

#include <cstring>

#include "desktop/Application.h"
#include "sxOneInstanceSecond.h"

int main(int argc, char** argv) {
    TApplication app;
    Application = &app;
    app.Initialize();
    // The same title in both processes: the guard names its mutexes after it.
    app.SetTitle("shell_tests");
    if (argc == 3 && std::strcmp(argv[1], SecondInstanceSwitch) == 0) {
        int code = RunAsSecondInstance(argv[2]);
        Application = nullptr;
        return code;
    }
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    Application = nullptr;
    return result;
}
