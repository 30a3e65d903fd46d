// The two keyboard queries: down-or-pressed-since-last-query, and down now.
#include "Keyboard.h"

#include <gtest/gtest.h>

#include <string>

using namespace scene;

TEST(Keyboard, PressedSinceTheLastQueryLatchIsClearedByEveryQuery)
{
    // Script letters: P press, R release, T tap; d = IsKeyDown, n = IsKeyDownNow
    // (upper case: answer true, lower case: false).
    struct Case {
        const char* script;
    } cases[] = {
        {"PDDRd"},  // held: true on every query; released after a query: false
        {"TDd"},    // tapped between queries: true once
        {"PRDd"},   // pressed and released: the latch answers once
        {"TPRDd"},  // two presses before a query still answer once
        {"Tnd"},    // down-now does not see a tap, and its query clears the latch
        {"PNRnd"},  // down now while held
        {"dn"},     // never touched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptedKeyboard kb;
        for (const char* s = c.script; *s; ++s) {
            switch (*s) {
            case 'P': kb.Press(VK_UP); break;
            case 'R': kb.Release(VK_UP); break;
            case 'T': kb.Tap(VK_UP); break;
            case 'D': EXPECT_TRUE(kb.IsKeyDown(VK_UP)) << (s - c.script); break;
            case 'd': EXPECT_FALSE(kb.IsKeyDown(VK_UP)) << (s - c.script); break;
            case 'N': EXPECT_TRUE(kb.IsKeyDownNow(VK_UP)) << (s - c.script); break;
            case 'n': EXPECT_FALSE(kb.IsKeyDownNow(VK_UP)) << (s - c.script); break;
            }
        }
    }
}

TEST(Keyboard, KeysAreIndependent)
{
    ScriptedKeyboard kb;
    kb.Tap(VK_LEFT);
    kb.Press(VK_SHIFT);
    EXPECT_FALSE(kb.IsKeyDown(VK_RIGHT));
    EXPECT_TRUE(kb.IsKeyDown(VK_LEFT));
    EXPECT_TRUE(kb.IsKeyDownNow(VK_SHIFT));
    kb.ReleaseAll();
    EXPECT_FALSE(kb.IsKeyDown(VK_SHIFT));
}

TEST(Keyboard, CharactersMapToTheKeyThatTypesThemInTheLayout)
{
    ScriptedKeyboard kb;
    EXPECT_EQ(kb.CharToVirtualKey('A'), 'A');
    EXPECT_EQ(kb.CharToVirtualKey('a'), 'A');
    EXPECT_EQ(kb.CharToVirtualKey('7'), '7');
    EXPECT_EQ(kb.CharToVirtualKey('#'), kNoVirtualKey);
    kb.MapChar('A', 'Q'); // A typed by the key in Q's place
    kb.Press('Q');
    EXPECT_TRUE(kb.IsKeyDownNow(kb.CharToVirtualKey('A')));
    EXPECT_FALSE(kb.IsKeyDownNow('A'));
}

TEST(Keyboard, CurrentKeyboardIsSilentUntilTheHostSetsOne)
{
    EXPECT_FALSE(CurrentKeyboard().IsKeyDown(VK_ESCAPE));
    ScriptedKeyboard kb;
    kb.Press(VK_ESCAPE);
    SetCurrentKeyboard(&kb);
    EXPECT_TRUE(CurrentKeyboard().IsKeyDownNow(VK_ESCAPE));
    SetCurrentKeyboard(nullptr);
    EXPECT_FALSE(CurrentKeyboard().IsKeyDownNow(VK_ESCAPE));
    EXPECT_EQ(CurrentKeyboard().CharToVirtualKey('z'), 'Z');
}
