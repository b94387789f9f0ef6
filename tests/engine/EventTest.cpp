/*
 * Checks the order in which an event calls its handlers and what happens when the handlers change
 * or break a raise in progress. Each handler appends a mark to a shared list, so one comparison
 * shows both which handlers ran and in what order. Subscribe returns a token, which is the key for
 * removing that handler later.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Event.h"

using Engine::Event;

TEST(Event, RaisesInSubscriptionOrderAndOnlyWithSubscribers) {
    Event<int> e;
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise(1);  // nobody listens: nothing happens
    std::vector<int> calls;
    // The tens digit is the raised value and the units digit the handler, so 31 means that the
    // first handler got 3.
    auto a = e.Subscribe([&](int v) { calls.push_back(v * 10 + 1); });
    e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    e.Raise(3);
    EXPECT_EQ(calls, (std::vector<int>{31, 32}));
    EXPECT_TRUE(e.Unsubscribe(a));
    EXPECT_FALSE(e.Unsubscribe(a));
    e.Raise(4);
    EXPECT_EQ(calls, (std::vector<int>{31, 32, 42}));
}

TEST(Event, HandlersMaySubscribeAndUnsubscribeWhileRaised) {
    Event<> e;
    std::vector<char> calls;
    // The tokens are captured by reference because a handler's own token exists only after
    // Subscribe has returned.
    Engine::EventToken self = 0, victim = 0;
    self = e.Subscribe([&] {
        calls.push_back('a');
        e.Unsubscribe(self);                         // removes itself mid-call
        e.Unsubscribe(victim);                       // and a later handler: it must not run in this raise
        e.Subscribe([&] { calls.push_back('n'); });  // joins from the next raise on
    });
    victim = e.Subscribe([&] { calls.push_back('v'); });
    e.Subscribe([&] { calls.push_back('c'); });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'c'}));
    calls.clear();
    e.Raise();
    // The first handler ran once before removing itself, so a single 'n' was added, and it comes
    // after 'c' in subscription order.
    EXPECT_EQ(calls, (std::vector<char>{'c', 'n'}));
}

TEST(Event, CopyHasNoSubscribers) {
    Event<> e;
    int n = 0;
    e.Subscribe([&] { ++n; });
    Event<> copy = e;
    copy.Raise();
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(copy.HasSubscribers());
}

TEST(Event, AThrowingHandlerEndsThatRaiseOnlyAndTheEventKeepsWorking) {
    Event<> e;
    std::vector<char> calls;
    bool fail = true;
    const Engine::EventToken thrower = e.Subscribe([&] {
        calls.push_back('t');
        if (fail) throw std::runtime_error("handler failed");
    });
    e.Subscribe([&] { calls.push_back('b'); });
    EXPECT_THROW(e.Raise(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<char>{'t'}));

    // Subscriptions and removals after the failed raise take effect as after any other.
    e.Subscribe([&] { calls.push_back('c'); });
    EXPECT_TRUE(e.Unsubscribe(thrower));
    EXPECT_EQ(e.SubscriberCount(), 2u);
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'b', 'c'}));

    // A throw inside a nested raise leaves the outer one consistent too.
    Event<> outer;
    fail = true;
    // This handler joins behind 'b' and 'c', so a nested raise records both before it throws.
    e.Subscribe([&] { throw std::runtime_error("again"); });
    outer.Subscribe([&] {
        try {
            e.Raise();
        } catch (const std::runtime_error&) {
        }
        // Added while outer is being raised, so it first runs in the next raise. The second raise
        // adds another one, which is why the result holds just one 'n'.
        outer.Subscribe([&] { calls.push_back('n'); });
    });
    outer.Raise();
    calls.clear();
    outer.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'b', 'c', 'n'}));
}
