#include "ui/shell/CorvaneUpdateWindow.h"

#include "update/CorvaneAppUpdater.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using testing_support::deliverPostedMessages;
using testing_support::runMessageLoopUntil;

namespace
{
/** A hidden update window over an 800 x 600 owner, for an updater with no manifest (no thread
    of its own: the tests emit its signals from threads of their own). */
struct UpdateWindowThreadRig
{
    CorvaneAppUpdater updater{{}, {}, "2.0.56"};
    juce::Component owner;
    std::unique_ptr<CorvaneUpdateWindow> window = std::make_unique<CorvaneUpdateWindow> (updater);

    UpdateWindowThreadRig()
    {
        owner.setSize (800, 600);
        owner.addChildComponent (*window);
        window->setBounds (owner.getLocalBounds());
    }
};

} // namespace

// An update as the worker runs it: started, progress steps, the cancel step's -1 and finished,
// all emitted on another thread; the window follows them in order on the message thread.
TEST (UpdateWindowThreads, AWorkersUpdateReachesTheWindowInOrderOnTheMessageThread)
{
    UpdateWindowThreadRig rig;
    std::atomic<bool> go{false};

    std::thread worker ([&]
                        {
                            while (!go.load())
                                std::this_thread::yield();
                            rig.updater.started();
                            for (const double value : {0.2, 0.25, 0.3125, 0.375})
                                rig.updater.progress.set (value); });
    go = true;
    worker.join();

    EXPECT_FALSE (rig.window->isVisible()) << "nothing is touched before the message loop runs";
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return rig.window->isVisible() && rig.window->component->getProgressValue() == 0.375; }));

    std::thread canceller ([&]
                           {
                               rig.updater.progress.set (-1.0);
                               rig.updater.progress.set (1.6);
                               rig.updater.finished(); });
    canceller.join();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return !rig.window->isVisible(); }));
    EXPECT_EQ (rig.window->component->getProgressValue(), 0.0) << "hidden with the bar back at 0";

    // A start and a value emitted right after it arrive in that order: the start's reset to
    // 0 does not wipe the value.
    std::thread again ([&]
                       {
                           rig.updater.started();
                           rig.updater.progress.set (0.25); });
    again.join();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return rig.window->isVisible() && rig.window->component->getProgressValue() == 0.25; }));
    deliverPostedMessages();
    EXPECT_EQ (rig.window->component->getProgressValue(), 0.25);
}

// The steps of one update are seen one after another, never a later one before an earlier one.
TEST (UpdateWindowThreads, ValuesFromTheWorkerArriveInTheOrderEmitted)
{
    UpdateWindowThreadRig rig;
    std::vector<double> values;
    for (int i = 1; i <= 200; ++i)
        values.push_back (i / 200.0);

    std::thread worker ([&]
                        {
                            rig.updater.started();
                            for (const double v : values)
                                rig.updater.progress.set (v); });

    // Sample what the card holds while the posted calls are delivered.
    std::vector<double> seen;
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (juce::Time::getMillisecondCounter() < deadline)
    {
        const double now = rig.window->component->getProgressValue();
        if (seen.empty() || seen.back() != now)
            seen.push_back (now);
        if (now == 1.0)
            break;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    worker.join();

    ASSERT_FALSE (seen.empty());
    EXPECT_EQ (seen.back(), 1.0);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LT (seen[i - 1], seen[i]) << "step " << i;
}

// The main component may go (and its window with it) while the worker still emits; calls
// posted for the gone window do nothing, and the updater keeps no slot of it.
TEST (UpdateWindowThreads, WindowDeletedWhileTheWorkerPostsIsLeftAlone)
{
    UpdateWindowThreadRig rig;
    std::atomic<int> emitted{0};
    std::atomic<bool> stop{false};
    // Counts the worker's turns that have reached the message thread. The worker stays at
    // most a few hundred turns ahead: an unbounded flood makes the framework's queue (which
    // moves every waiting message on each delivery) slower with each post, and a loaded
    // machine then never drains it.
    auto delivered = std::make_shared<std::atomic<int>> (0);

    std::thread worker ([&]
                        {
                            rig.updater.started();
                            for (int i = 0; !stop.load(); ++i)
                            {
                                rig.updater.progress.set ((i % 100) / 100.0);
                                if (i % 50 == 0)
                                    rig.updater.finished();
                                if (i % 50 == 25)
                                    rig.updater.started();
                                emitted.fetch_add (1);
                                juce::MessageManager::callAsync ([delivered]
                                                                 { delivered->fetch_add (1); });
                                while (!stop.load() && emitted.load() - delivered->load() > 300)
                                    std::this_thread::yield();
                                std::this_thread::yield();
                            } });

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return emitted.load() > 200; }));
    rig.window.reset(); // posted calls for it are still queued, and more are coming
    const int atDeletion = emitted.load();
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return emitted.load() > atDeletion + 200; }));
    stop = true;
    worker.join();
    deliverPostedMessages();

    EXPECT_EQ (rig.updater.progress.changed.num_slots(), 0u);
    EXPECT_EQ (rig.updater.started.num_slots(), 0u);
    EXPECT_EQ (rig.updater.finished.num_slots(), 0u);
    EXPECT_EQ (rig.owner.getNumChildComponents(), 0);
}
