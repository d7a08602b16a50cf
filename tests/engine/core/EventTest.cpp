/*
 * Checks who gets called when an Event is raised, and in what order, as handlers come and go, even
 * in the middle of a raise. Handlers write to a log that is compared afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Event.h"

using ::testing::ElementsAre;

namespace {

// The logged number tells who was called: value 5 gives 205 from On with id 2, and -5 from Other.
struct Listener {
    std::vector<int>* log;
    int id;
    void On(int value) { log->push_back(id * 100 + value); }
    void Other(int value) { log->push_back(-value); }
};

TEST(EventTest, MemberHandlersAreRemovedByOwnerAndMember) {
    std::vector<int> log;
    Listener a{&log, 1};
    Listener b{&log, 2};
    Engine::Event<int> event;
    event.Add(&a, &Listener::On);
    event.Add(&a, &Listener::Other);
    event.Add(&b, &Listener::On);
    event.Remove(&a, &Listener::On);
    event.Invoke(5);
    EXPECT_THAT(log, ElementsAre(-5, 205));
    event.RemoveAll(&a);
    event.Remove(&b, &Listener::On);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, HandlersAddedDuringARaiseWaitAndRemovedOnesAreSkipped) {
    std::vector<std::string> log;
    Engine::Event<> event;
    Engine::Event<>::Token second = 0;
    event.Add([&] {
        log.push_back("first");
        event.Remove(second);
        event.Add([&] { log.push_back("added"); });
    });
    second = event.Add([&] { log.push_back("second"); });
    event.Invoke();
    EXPECT_THAT(log, ElementsAre("first"));
    log.clear();
    // The handler added by the first raise runs now. This raise adds another one, which again
    // waits, so "added" appears once.
    event.Invoke();
    EXPECT_THAT(log, ElementsAre("first", "added"));
}

}  // namespace
