/*
 * Keeps the current keyboard behind a pointer that always points at an object, falling back to a
 * keyboard that reports no key down. ScriptedKeyboard records presses as per-key down flags plus
 * latches, which every query reads and clears.
 */
#include "Keyboard.h"

namespace scene {

namespace {
class NullKeyboard : public KeyboardState {
public:
    bool IsKeyDown(int) override { return false; }
    bool IsKeyDownNow(int) override { return false; }
};

NullKeyboard gNullKeyboard;
KeyboardState* gCurrent = &gNullKeyboard;
} // namespace

int KeyboardState::CharToVirtualKey(char c) const
{
    // For example, 'q' gives 'Q'.
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return c;
    return kNoVirtualKey;
}

KeyboardState& CurrentKeyboard() { return *gCurrent; }

// A null argument maps back to the do-nothing keyboard, so CurrentKeyboard never dereferences
// null.
void SetCurrentKeyboard(KeyboardState* keyboard) { gCurrent = keyboard ? keyboard : &gNullKeyboard; }

void ScriptedKeyboard::Press(int virtualKey)
{
    // operator[] creates the entry for a key that has never been seen.
    KeyState& k = FKeys[virtualKey];
    k.Down = true;
    k.PressedSinceQuery = true;
}

void ScriptedKeyboard::Release(int virtualKey) { FKeys[virtualKey].Down = false; }

void ScriptedKeyboard::Tap(int virtualKey)
{
    Press(virtualKey);
    Release(virtualKey);
}

void ScriptedKeyboard::ReleaseAll()
{
    for (auto& [key, state] : FKeys)
        state.Down = false;
}

bool ScriptedKeyboard::IsKeyDown(int virtualKey)
{
    const auto it = FKeys.find(virtualKey);
    if (it == FKeys.end())
        return false;
    // After Tap, the first IsKeyDown is true from the latch, and the next one is false.
    const bool result = it->second.Down || it->second.PressedSinceQuery;
    it->second.PressedSinceQuery = false;
    return result;
}

bool ScriptedKeyboard::IsKeyDownNow(int virtualKey)
{
    // A key that was never pressed reports false and gets no entry.
    const auto it = FKeys.find(virtualKey);
    if (it == FKeys.end())
        return false;
    it->second.PressedSinceQuery = false;
    return it->second.Down;
}

int ScriptedKeyboard::CharToVirtualKey(char c) const
{
    const auto it = FLayout.find(c);
    return it != FLayout.end() ? it->second : KeyboardState::CharToVirtualKey(c);
}

} // namespace scene
