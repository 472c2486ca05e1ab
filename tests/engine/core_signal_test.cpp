/*
 * Checks signals, typed events raised in the current world, and values kept per world. Listeners
 * append to local lists or counters, which are then compared with the exact calls expected. A
 * listener stays connected no longer than its Connection object lives, so the tests hold those
 * objects in variables. Nested scopes create and destroy worlds to show that the newest one is
 * current and that the earlier one takes over again when it ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Knock {
    int strength;
};
struct Other {};

TEST(Signal, ListenersRunInTheOrderTheyConnected) {
    Signal<int> s;
    std::vector<std::string> heard;
    Connection a = s.Connect([&](int v) { heard.push_back("a" + std::to_string(v)); });
    Connection b = s.Connect([&](int v) { heard.push_back("b" + std::to_string(v)); });
    Connection c = s.Connect([&](int v) { heard.push_back("c" + std::to_string(v)); });
    s.Emit(1);
    b.Disconnect();
    s.Emit(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(s.listenerCount(), 2u);
}

TEST(Signal, AConnectionThatGoesDisconnectsAndMayOutliveItsSignal) {
    int heard = 0;
    Connection kept;
    {
        auto s = std::make_unique<Signal<>>();
        {
            Connection scoped = s->Connect([&] { ++heard; });
            s->Emit();
        }
        // scoped has been destroyed by now, so this emission reaches nobody and heard stays 1.
        s->Emit();
        kept = s->Connect([&] { ++heard; });
        EXPECT_TRUE(kept.connected());
    }
    kept.Disconnect();  // the signal is gone: nothing to reach
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(kept.connected());
}

TEST(Signal, ListenersThatDisconnectOrConnectWhileItRunsTakeEffectAtOnceAndNextTime) {
    Signal<> s;
    std::vector<int> heard;
    Connection second, late;
    Connection first = s.Connect([&] {
        heard.push_back(1);
        second.Disconnect();  // not called this time
        // The first Emit calls only this listener, which drops second and adds late. The next one
        // calls this listener and then late, giving 1, 1, 3. The check keeps late from being
        // connected twice.
        if (!late.connected()) late = s.Connect([&] { heard.push_back(3); });
    });
    second = s.Connect([&] { heard.push_back(2); });
    s.Emit();
    s.Emit();
    EXPECT_EQ(heard, (std::vector<int>{1, 1, 3}));
}

TEST(Signal, EachWorldHasItsOwnSignalPerEventType) {
    std::vector<int> heard;
    int others = 0;
    Connection otherListener;
    {
        World first;
        Connection c = Listen<Knock>([&](const Knock& k) { heard.push_back(k.strength); });
        otherListener = Listen<Other>([&](const Other&) { ++others; });
        EXPECT_TRUE(Raise(Knock{5}));
        {
            World second;  // the current world now: the first one's listeners do not hear it
            EXPECT_FALSE(Raise(Knock{7}));
            EXPECT_EQ(second.signals().Of<Knock>().listenerCount(), 0u);
        }
        // With second destroyed, first is current again and its listener hears 9.
        Raise(Knock{9});
    }
    EXPECT_FALSE(Raise(Knock{11}));  // no world: nobody hears it
    EXPECT_EQ(heard, (std::vector<int>{5, 9}));
    EXPECT_EQ(others, 0);
}

WorldLocal<int> counter{5};
WorldLocal<std::vector<int>> queue;

TEST(WorldLocal, EachWorldStartsFromTheInitialValueAndKeepsItsOwn) {
    counter = 9;  // outside any world: a value of its own
    {
        World first;
        EXPECT_EQ(counter, 5);
        // Changes only first's value, to 6. second starts from 5 and sets its own to 7, so 6 is
        // still found here afterwards.
        counter = counter + 1;
        queue->push_back(1);
        {
            World second;
            EXPECT_EQ(counter, 5);
            EXPECT_TRUE(queue->empty());
            counter = 7;
        }
        EXPECT_EQ(counter, 6);
        EXPECT_EQ(queue->size(), 1u);
    }
    EXPECT_EQ(counter, 9);
    World again;
    EXPECT_EQ(counter, 5) << "a new world does not see a gone one's";
    EXPECT_TRUE(queue->empty());
}

}  // namespace
