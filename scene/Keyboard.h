// Keyboard state as the player and the manager query it. The host (the Qt client, or a
// scripted driver in tools and tests) implements KeyboardState and makes it current.
#pragma once

#include <unordered_map>

namespace scene {

// Windows-style virtual key codes; letters and digits are their upper-case ASCII codes.
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_PRIOR = 0x21; // Page Up
constexpr int VK_NEXT = 0x22;  // Page Down
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_ADD = 0x6B;      // numeric keypad +
constexpr int VK_SUBTRACT = 0x6D; // numeric keypad -

// No key types that character.
constexpr int kNoVirtualKey = -1;

class KeyboardState {
public:
    virtual ~KeyboardState() = default;
    // Down now, or pressed at some moment since the previous query of that key. Every
    // query of a key (either kind) clears its pressed-since latch.
    virtual bool IsKeyDown(int virtualKey) = 0;
    // Down at this moment only.
    virtual bool IsKeyDownNow(int virtualKey) = 0;
    // The key that types c in the current layout; this default is a US-like layout:
    // letters of either case give their upper-case code, digits their own code.
    virtual int CharToVirtualKey(char c) const;
};

// The keyboard the scene layer reads; a do-nothing keyboard until the host sets one.
KeyboardState& CurrentKeyboard();
// nullptr restores the do-nothing keyboard. The host keeps ownership.
void SetCurrentKeyboard(KeyboardState* keyboard);

// A keyboard driven by calls, for headless hosts and tests.
class ScriptedKeyboard : public KeyboardState {
public:
    // The key goes down and stays down until Release.
    void Press(int virtualKey);
    void Release(int virtualKey);
    // Down and up again before anyone looked: only the latch remembers it.
    void Tap(int virtualKey);
    void ReleaseAll();
    // Makes c typed by virtualKey, as in another layout.
    void MapChar(char c, int virtualKey) { FLayout[c] = virtualKey; }

    bool IsKeyDown(int virtualKey) override;
    bool IsKeyDownNow(int virtualKey) override;
    int CharToVirtualKey(char c) const override;

private:
    struct KeyState {
        bool Down = false;
        bool PressedSinceQuery = false;
    };
    std::unordered_map<int, KeyState> FKeys;
    std::unordered_map<char, int> FLayout;
};

} // namespace scene
