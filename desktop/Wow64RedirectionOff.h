// desktop/Wow64RedirectionOff.h -- TWow64RedirectionOff: for its life, this thread's paths mean
// what they mean on the machine
//
// A 32-bit program on 64-bit Windows sees C:\Windows\System32 as C:\Windows\SysWOW64: a file
// named by its System32 path would be looked for, copied or deleted in the wrong folder, and a
// namesake there taken for it. The guard turns that redirection off on the calling thread and
// back on when it goes. Keep it around file calls only: while it lives, a DLL that loads (a
// system one is looked for in System32) is the 64-bit one and fails.
#pragma once
#include <string>

class TWow64RedirectionOff {
public:
    TWow64RedirectionOff() noexcept;   // on 32-bit Windows and on 64-bit programs: does nothing
    ~TWow64RedirectionOff();
    TWow64RedirectionOff(const TWow64RedirectionOff&) = delete;
    TWow64RedirectionOff& operator=(const TWow64RedirectionOff&) = delete;

private:
    void* FOldValue = nullptr;
    bool FOff = false;   // the redirection was on and this guard turned it off
};

// The machine's name for the file a path reaches with the redirection on, as in a 32-bit
// program's file dialogs: a path in System32 that lands in SysWOW64 becomes the same path in
// SysWOW64, so the file the user picked is the one acted on later, with the redirection off.
// Any other path (outside System32, in its folders exempt from redirection, missing, or on
// 32-bit Windows) comes back as given.
std::string UnredirectedPath(const std::string& path);
