// tests/shell/sxOneInstanceSecond.h -- the shell test program started again as the second
// instance of the single-instance guard's cross-process test
#pragma once

// "shell_tests.exe --second-instance <identifier>" runs RunAsSecondInstance instead of the tests.
constexpr const char* SecondInstanceSwitch = "--second-instance";

// Runs a guard with the given Identifier once; the exit code tells the first process what
// happened: 1 another instance found, 2 the application asked to end, 4 ShowMainForm left on.
int RunAsSecondInstance(const char* identifier);
