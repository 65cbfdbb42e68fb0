// Every synchroniser message a console sends reaches SyncTree::handleMessage. Whatever the
// bytes, handling must neither crash, recurse without bound nor allocate from counts in the
// data (the run's malloc limit catches that), and the mirror must never lose its root.
// The same bytes are also decoded as an event property's tree value.
#include "sync/SyncMultiClient.h"
#include "sync/SyncProperty.h"
#include "sync/SyncSignal.h"

#include <cstdlib>

namespace
{
struct DiscardingConnection : SyncMultiClient::Connection
{
    void send (const juce::MemoryBlock&) override {}
};

struct Harness
{
    Harness()
    {
        juce::MessageManager::getInstance();

        juce::ValueTree root ("CONSOLE");
        root.setProperty ("name", "console", nullptr);

        for (int i = 0; i < 3; ++i)
        {
            juce::ValueTree channel ("CHANNEL");
            channel.setProperty ("channelInputSource", i, nullptr);
            channel.setProperty ("channelFader", 0.5, nullptr);
            channel.appendChild (juce::ValueTree ("EQ").setProperty ("gain", 1, nullptr), nullptr);
            root.appendChild (channel, nullptr);
        }

        juce::MemoryOutputStream out;
        out.writeByte (2);
        root.writeToStream (out);
        baseState = out.getMemoryBlock();

        client.addConnection (connection);
        connection->connected();
    }

    juce::MemoryBlock baseState;
    SyncMultiClient client;
    std::shared_ptr<DiscardingConnection> connection = std::make_shared<DiscardingConnection>();
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Harness harness;
    auto& client = harness.client;

    // Every input starts from the same mirror, with a view bound to a node it may change.
    client.handleMessage (harness.baseState.getData(), harness.baseState.getSize());
    client.dispatchPendingMessages();
    {
        SyncProperty<int> view (client, 1, {"CHANNEL"}, "channelInputSource", 0);
        client.handleMessage (data, size);
        client.dispatchPendingMessages();

        if (!client.hasRoot())
            std::abort();

        juce::ignoreUnused (view.get());
    }

    const auto pair = SyncSignal<int>::decode (juce::var (juce::MemoryBlock (data, size)));
    juce::ignoreUnused (pair);
    return 0;
}
