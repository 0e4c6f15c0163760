// tests/support/HeldKeys.h -- modifier keys held in this thread's keyboard state, as GetKeyState
// sees them while a key message is handled
#pragma once
#include <windows.h>

namespace sxtest {

// Holds Ctrl and Shift down (or up) for its lifetime.
class THeldKeys {
public:
    THeldKeys(bool ctrl, bool shift) {
        GetKeyboardState(FOld);
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
    }
    ~THeldKeys() { SetKeyboardState(FOld); }
    THeldKeys(const THeldKeys&) = delete;
    THeldKeys& operator=(const THeldKeys&) = delete;

private:
    BYTE FOld[256];
};

} // namespace sxtest
