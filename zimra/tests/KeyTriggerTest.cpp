// Key combination texts, and the trigger manager firing shortcuts and chord sequences from synthetic keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StreamTestSupport.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CKeyCombination.h"
#include "zimra/CKeyTrigger.h"
#include "zimra/CKeyTriggerManager.h"
#include "zimra/posix/CKeyboardManager.h"
#include "zimra/CParseError.h"
#include "zimra/Create.h"
#include "zimra/IKeyboardManager.h"
#include "zimra/posix/CTimeManager.h"

using namespace zimra;
using streamtest::utf8;

namespace {

class FakeClock : public posix::CTimeManager {
public:
    int64_t nowMillis() override { return now; }
    int64_t now = 1000000;
};

// Answers key states from a set the test fills, as the platform would when it is polled.
class PolledKeyboard : public CObject, public virtual IKeyboardManager {
public:
    int32_t getKeyCode(const String& name) override { return get<IKeyboardManager>()->getKeyCode(name); }
    String getKeyName(int32_t id) override { return get<IKeyboardManager>()->getKeyName(id); }
    bool isKeyDown(int32_t id) override { return std::find(down.begin(), down.end(), id) != down.end(); }
    bool isAvailable() override { return true; }
    bool isKeyDownNow(int32_t id) override { return isKeyDown(id); }
    std::vector<int32_t> down;
};

class Counted : public CObject {
public:
    int32_t refs() const { return count; }
};

int32_t key(const char* name) {
    return get<IKeyboardManager>()->getKeyCode(String(name));
}

std::vector<int32_t> keysOf(IKeyCombination& combination) {
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < combination.getKeyCount(); ++i)
        keys.push_back(combination.getKey(i));
    return keys;
}

// A manager over a fake clock, with triggers that log their id when they fire.
class KeyTriggerManager : public ::testing::Test {
protected:
    P<IKeyTrigger> add(const char* id, const char* sequence) {
        P<IKeyTrigger> trigger = create<CKeyTrigger>(String(id), String(sequence), nullptr, false,
                                                     [this](IKeyTrigger& t) { log += utf8(t.getId()) + ";"; });
        manager->addTrigger(trigger);
        return trigger;
    }
    void down(const char* name) { manager->keyDown(key(name)); }
    void up(const char* name) { manager->keyUp(key(name)); }

    P<FakeClock> clock = create<FakeClock>();
    P<CKeyTriggerManager> manager = create<CKeyTriggerManager>(false, clock);
    std::string log;
};

}  // namespace

TEST(CKeyCombination, ParsesValidTexts) {
    const int32_t control = key("Control"), shift = key("Shift");
    const struct {
        const char* text;
        std::vector<int32_t> keys;
    } cases[] = {
        {"Control+A", {control, 'A'}},
        {" control + SHIFT +a ", {control, shift, 'a'}},
        {"Control+&#43;", {control, '+'}},
        {"&#38;", {'&'}},
        {"&#44;+Space", {',', key("Space")}},
        {"Control+&#8364;", {control, 0x20AC}},
        {"MediaPlayPause", {key("MediaPlayPause")}},
    };
    for (const auto& c : cases) {
        CKeyCombination combination{String(c.text)};
        EXPECT_EQ(keysOf(combination), c.keys) << c.text;
    }
    EXPECT_LT(key("NumpadAdd"), 0);  // keys that are no characters never collide with them
    EXPECT_NE(key("Delete"), '.');
}

TEST(CKeyCombination, RefusesBadTextsWithTheirMessage) {
    const char* const emptyKey = "Error parsing key combination: empty key id.";
    const char* const badEscape = "Error parsing key combination: invalid escape sequence.";
    const char* const badKey = "Error parsing key combination: invalid key id.";
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", emptyKey},
        {"Control+", emptyKey},
        {"Control++A", emptyKey},
        {" + ", emptyKey},
        {"Control+&amp;", badEscape},
        {"Control+&", badEscape},
        {"&#4a;", badEscape},
        {"&#99999999999999999999;", badEscape},
        {"&#55296;", badEscape},  // a lone surrogate is no character
        {"Contrl+A", badKey},
        {"&#38;#43;", badKey},  // the decoded '&' starts no second escape: five characters, no key
        {"&#;", badKey},        // no digits give the character 0, which is no key
        {"&#0;A", badKey},
    };
    for (const auto& c : cases) {
        try {
            CKeyCombination combination{String(c.text)};
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const CParseError& error) {
            EXPECT_EQ(utf8(error.getMessage()), c.message) << c.text;
        }
    }
}

TEST(CKeyCombination, PrintsTextThatParsesBackToTheSameKeys) {
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {
        {"control+a", "Control+a"},
        {"Control+&#43;", "Control+&#43;"},
        {"Shift+&#38;", "Shift+&#38;"},
        {"NumpadAdd+&#8364;", "NumpadAdd+\u20AC"},
    };
    for (const auto& c : cases) {
        CKeyCombination combination{String(c.text)};
        const String printed = combination.toString();
        EXPECT_EQ(utf8(printed), c.printed) << c.text;
        CKeyCombination again{printed};
        EXPECT_EQ(keysOf(again), keysOf(combination)) << c.text;
    }
}

TEST(CKeyTrigger, CutsTheSequenceAtCommas) {
    P<CKeyTrigger> chord = create<CKeyTrigger>(String("chord"), String("Control+K , Control+D"));
    ASSERT_EQ(chord->getCombinationCount(), 2);
    EXPECT_EQ(keysOf(*chord->getCombination(1)), (std::vector<int32_t>{key("Control"), 'D'}));
    EXPECT_EQ(chord->getTimeout(), 2500);
    EXPECT_TRUE(chord->isEnabled());
    EXPECT_EQ(chord->getHandlers(), nullptr);
    EXPECT_EQ(create<CKeyTrigger>(String("none"), String(""))->getCombinationCount(), 0);
    EXPECT_THROW(create<CKeyTrigger>(String("x"), String("Control+K,,Control+D")), CParseError);
    EXPECT_THROW(create<CKeyTrigger>(String("x"), String("Control+K,")), CParseError);
}

TEST(CKeyTrigger, HoldsAnOwnedKeepAliveObjectUntilDestroyed) {
    P<Counted> owner = create<Counted>();
    {
        P<CKeyTrigger> trigger = create<CKeyTrigger>(String("t"), String("A"), owner.get(), true);
        EXPECT_EQ(owner->refs(), 2);
        ASSERT_NE(trigger->getHandlers(), nullptr);
    }
    EXPECT_EQ(owner->refs(), 1);
    P<CKeyTrigger> frail = create<CKeyTrigger>(String("t"), String("A"), owner.get(), false);
    EXPECT_EQ(owner->refs(), 1);
}

TEST_F(KeyTriggerManager, ShortcutFiresOncePerPress) {
    add("copy", "Control+A");
    down("Control");
    down("A");
    EXPECT_EQ(log, "copy;");
    manager->evaluate();  // held: no second firing
    down("A");            // a key repeat changes nothing
    EXPECT_EQ(log, "copy;");
    up("A");
    down("A");
    EXPECT_EQ(log, "copy;copy;");
}

TEST_F(KeyTriggerManager, ExtraKeysAndOrderDoNotMatter) {
    add("copy", "Control+A");
    down("A");
    down("Shift");
    down("Control");
    EXPECT_EQ(log, "copy;");
}

TEST_F(KeyTriggerManager, ChordSequenceFiresWithinTheTimeout) {
    add("comment", "Control+K,Control+D");
    down("Control");
    down("K");
    up("K");
    clock->now += 2500;  // exactly the timeout still counts
    down("D");
    EXPECT_EQ(log, "comment;");
}

TEST_F(KeyTriggerManager, ChordSequenceExpiresAfterTheTimeout) {
    add("comment", "Control+K,Control+D");
    down("Control");
    down("K");
    up("K");
    clock->now += 2501;
    manager->work();  // the worker step drops the stale progress
    down("D");
    EXPECT_EQ(log, "");
    up("D");
    down("K");
    up("K");
    down("D");
    EXPECT_EQ(log, "comment;");
}

TEST_F(KeyTriggerManager, HeldStepKeepsTheSequenceAlive) {
    add("comment", "Control+K,Control+D");
    down("Control");
    down("K");
    for (int i = 0; i < 4; ++i) {  // 4 x 2000 ms with Control+K held
        clock->now += 2000;
        manager->evaluate();
    }
    up("K");
    down("D");
    EXPECT_EQ(log, "comment;");
}

TEST_F(KeyTriggerManager, UnmatchedKeysDoNotResetProgressButResetAndDisablingDo) {
    P<IKeyTrigger> chord = add("comment", "Control+K,Control+D");
    down("Control");
    down("K");
    up("K");
    down("X");
    up("X");
    down("D");
    EXPECT_EQ(log, "comment;");

    log.clear();
    up("D");
    up("Control");
    down("Control");
    down("K");
    manager->reset();  // focus changed: all keys and all progress forgotten
    down("Control");
    down("D");
    EXPECT_EQ(log, "");

    up("D");
    down("K");
    up("K");
    chord->setEnabled(false);
    manager->evaluate();
    chord->setEnabled(true);
    down("D");
    EXPECT_EQ(log, "");
}

TEST_F(KeyTriggerManager, FiresEveryCompletedTriggerAndRemovesOnlyOneRecord) {
    P<IKeyTrigger> a = add("a", "Control+S");
    add("b", "Control+S");
    add("a2", "S");
    down("Control");
    down("S");
    EXPECT_EQ(log, "a2;b;a;");  // the fired list is walked from its last entry

    log.clear();
    manager->removeTrigger(a.get());
    manager->removeTrigger(a.get());  // no longer there: nothing changes
    up("S");
    down("S");
    EXPECT_EQ(log, "a2;b;");
}

TEST_F(KeyTriggerManager, HandlerMayCallTheManagerAgain) {
    P<IKeyTrigger> self;
    self = create<CKeyTrigger>(String("once"), String("F5"), nullptr, false, [&](IKeyTrigger& t) {
        log += utf8(t.getId()) + ";";
        manager->removeTrigger(self.get());
        manager->keyUp(key("F5"));
    });
    manager->addTrigger(self);
    down("F5");
    down("F5");
    EXPECT_EQ(log, "once;");
}

TEST(CKeyTriggerManagerPolling, WorkerStepFiresFromPolledKeyStates) {
    P<FakeClock> clock = create<FakeClock>();
    P<PolledKeyboard> keyboard = create<PolledKeyboard>();
    P<CKeyTriggerManager> manager = create<CKeyTriggerManager>(true, clock, keyboard);
    int fired = 0;
    manager->addTrigger(create<CKeyTrigger>(String("save"), String("Control+S"), nullptr, false,
                                            [&](IKeyTrigger&) { ++fired; }));
    EXPECT_EQ(manager->getInterval(), 50);
    keyboard->down = {key("Control")};
    manager->work();
    EXPECT_EQ(fired, 0);
    keyboard->down = {key("Control"), 'S'};
    manager->work();
    manager->work();
    EXPECT_EQ(fired, 1);
    keyboard->down.clear();
    manager->work();
    keyboard->down = {'S', key("Control")};
    manager->work();
    EXPECT_EQ(fired, 2);
}

TEST(CKeyboardManager, CodesNamesAndVirtualKeysFollowTheFrameworksTable) {
    P<posix::CKeyboardManager> keys = create<posix::CKeyboardManager>();
    for (const char* name : {"pagedown", "PAGEDOWN", "PageDown"})
        EXPECT_EQ(keys->getKeyCode(String(name)), -6) << name;
    EXPECT_EQ(keys->getKeyName(-6), "PageDown");
    EXPECT_EQ(keys->getKeyCode(String("F12")), -42);
    EXPECT_EQ(keys->getKeyName(-42), "F12");
    EXPECT_EQ(keys->getKeyCode(String("F24")), -54);
    EXPECT_EQ(keys->getKeyCode(String("x")), 120);
    EXPECT_EQ(keys->getKeyCode(String("X")), 88);
    EXPECT_EQ(keys->getKeyCode(String("Ctrl")), 0);
    EXPECT_EQ(keys->getKeyCode(String("")), 0);
    EXPECT_EQ(keys->getKeyName(120), "x");
    EXPECT_EQ(keys->getKeyName(-25), "");
    EXPECT_EQ(keys->getKeyName(0), "");
    EXPECT_EQ(keys->getKeyName(8), "Backspace");
    EXPECT_EQ(keys->getVirtualKey(97), 65);
    EXPECT_EQ(keys->getKeyCodeForVirtualKey(65), 97);
    EXPECT_EQ(keys->getKeyCodeForVirtualKey(112), -31);
    EXPECT_EQ(keys->getVirtualKey(-1), 13);
    EXPECT_EQ(keys->getVirtualKey(-25), 0);
    EXPECT_EQ(keys->getKeyCodeForVirtualKey(7), 0);
    // Key states come from the toolkit; an unknown code is never down.
    EXPECT_TRUE(keys->isAvailable());
    EXPECT_FALSE(keys->isKeyDown(-2));
    keys->setKeyDown(17, true);
    EXPECT_TRUE(keys->isKeyDown(-2));
    EXPECT_TRUE(keys->isKeyDownNow(-2));
    keys->setKeyDown(17, false);
    EXPECT_FALSE(keys->isKeyDown(-2));
    EXPECT_FALSE(keys->isKeyDown(-25));
}
