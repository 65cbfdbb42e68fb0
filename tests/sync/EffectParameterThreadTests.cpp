// Pages and meters read effect parameters from other threads while the message thread
// swaps channels and applies the console's changes. Run under ThreadSanitizer in CI.
#include "SyncTestSupport.h"
#include "sync/ProcessingParameters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace sync_test;

TEST (EffectParameterThreads, WorkersReadRealValuesAndTextsDuringSwapsAndConsoleChanges)
{
    juce::ValueTree root ("CONSOLE");
    root.appendChild (juce::ValueTree ("CHANNEL"), nullptr);
    root.appendChild (juce::ValueTree ("CHANNEL"), nullptr);
    MirroredConsole m (std::make_unique<emulators::ConsoleEmulator> (root));
    m.connectAndSync();
    TdSyncEffects::ProcessingParameters first (m.client, 0);
    TdSyncEffects::ProcessingParameters second (m.client, 1);
    m.settle();

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::vector<std::thread> workers;

    for (int w = 0; w < 3; ++w)
    {
        workers.emplace_back ([&, w]
                              {
            for (int i = 0; ! stop.load() && i < 20000; ++i)
            {
                const auto real = first.deesser.deesserFrequency.getRealValue();
                const auto text = second.noiseGate.noiseGateRange.getText (true);
                first.panning.channelPan.setAsync (static_cast<float> ((w + i) % 100) / 100.0f);

                if (real >= 1000.0f && text.endsWith ("dB"))
                    ++reads;
            } });
    }

    auto consoleChannel = m.console->findNode ({"CHANNEL"}, 0);

    // At least 200 rounds, and on until a worker has read beside them (bounded): a worker
    // that no core ran during the first rounds has read nothing yet.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 30000.0;
    for (int round = 0; round < 200 || (reads.load() == 0 && juce::Time::getMillisecondCounterHiRes() < deadline); ++round)
    {
        first.swapWith (second);
        consoleChannel.setProperty ("deesserFrequency", (round % 10) / 10.0, nullptr);
        m.link->deliverPending();
        testing_support::deliverPostedMessages();
    }

    stop = true;

    for (auto& t : workers)
        t.join();

    testing_support::deliverPostedMessages();
    m.settle();
    EXPECT_GT (reads.load(), 0);
    EXPECT_NEAR ((double)m.console->findNode ({"CHANNEL"}, 0).getProperty ("channelPan"), first.panning.channelPan.get(), 1.0e-6);
    EXPECT_NEAR ((double)m.console->findNode ({"CHANNEL"}, 1).getProperty ("deesserFrequency"), second.deesser.deesserFrequency.get(), 1.0e-6);
}
