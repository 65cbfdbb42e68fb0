// Messages from a device must not size allocations or recursion: every one of these is
// refused before the framework decodes it. Under AddressSanitizer (the CI run) a malloc
// hook also checks that no large block is requested while they are handled.
#include "SyncTestSupport.h"
#include "sync/SyncMessageValidator.h"
#include "sync/SyncSignal.h"

#include <gtest/gtest.h>

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer through this macro, Clang through __has_feature. That query sits
// in an #if of its own, because a compiler without it could not parse the call even behind a
// defined check. Where neither applies, the macro stays undefined and counts as 0 in the
// conditions below.
#define CORVANE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_TEST_ASAN 1
#endif
#endif

#if CORVANE_TEST_ASAN
// GCC ships the sanitizer runtime without its interface headers; the runtime has the hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, std::size_t),
                                                          void (*freeHook) (const volatile void*));
#endif

using namespace sync_test;

namespace
{
/** Records the largest single allocation made while it is alive (only under ASan). */
class LargestAllocationProbe
{
public:
    LargestAllocationProbe()
    {
        // Cleared before recording starts; the other order could wipe out a size that was already
        // recorded.
        largest = 0;
        active = true;
    }

    ~LargestAllocationProbe() { active = false; }

    // Tests ask this before they check the maximum. Without the hook the maximum stays at 0, and a
    // limit check would pass without having measured anything.
    static bool available()
    {
#if CORVANE_TEST_ASAN
        return true;
#else
        return false;
#endif
    }

    std::size_t largestSoFar() const
    {
        return largest.load();
    }

private:
#if CORVANE_TEST_ASAN
    // Runs inside the allocator, on whichever thread allocates. It keeps to atomics and must not
    // allocate, since that would call it again.
    static void onMalloc (const volatile void*, std::size_t size)
    {
        if (active.load (std::memory_order_relaxed))
        {
            auto seen = largest.load (std::memory_order_relaxed);
            // A failed exchange reloads the value seen, so the loop ends when this size is stored
            // or another thread has stored one at least as large.
            while (size > seen && !largest.compare_exchange_weak (seen, size))
            {
            }
        }
    }

    // Frees do not affect a maximum; this only fills the second place of the hook pair.
    static void onFree (const volatile void*)
    {
    }

    // Initialising this static installs the hooks once for the whole run. Probes do not install or
    // remove anything; they switch recording on and off through the flag below.
    static inline const int installed = __sanitizer_install_malloc_and_free_hooks (onMalloc, onFree);
#endif

    // Static, because the runtime calls plain functions that know no object. Two probes alive at
    // once would share one maximum, and the first to end would stop both.
    static inline std::atomic<bool> active{false};
    static inline std::atomic<std::size_t> largest{0};
};

// 1 MiB: far above the size of the messages themselves and far below the 2 GiB that some of them
// claim.
constexpr std::size_t largeAllocation = 1 << 20;

/** Builds a message byte by byte. */
struct Msg
{
    // Returning the object lets calls be chained, so a message reads from left to right in the
    // order of its bytes.
    Msg& byte (int b)
    {
        out.writeByte (static_cast<char> (b));
        return *this;
    }
    Msg& bytes (std::initializer_list<int> bs)
    {
        for (auto b : bs)
            byte (b);
        return *this;
    }
    Msg& count (int n)
    {
        // The framework writes a length byte and then only the bytes the number needs, with the
        // top bit of the length byte marking a negative one. A 0 is therefore a single zero byte.
        out.writeCompressedInt (n);
        return *this;
    }
    Msg& text (const char* s)
    {
        // The closing zero is written too, so an empty name is one zero byte and not nothing.
        out.writeString (s);
        return *this;
    }
    Msg& var (const juce::var& v)
    {
        v.writeToStream (out);
        return *this;
    }
    juce::MemoryBlock block() const { return out.getMemoryBlock(); }

    juce::MemoryOutputStream out;
};

constexpr int hugeCount = 0x7fffffff;

// Builds a chain in which each of the outer nodes has no properties and one child, closed by a
// node with neither. A depth of 200 gives 201 nodes in a row.
juce::MemoryBlock deepTree (int kind, int depth)
{
    Msg m;
    m.byte (kind);

    if (kind == 3)
        m.count (0).count (0); // child added at the root, index 0

    for (int i = 0; i < depth; ++i)
        m.text ("N").count (0).count (1);

    m.text ("N").count (0).count (0);
    return m.block();
}

// Wraps an array holding 1 in as many further arrays as asked, and sends it as the new value of
// property x on the root: the 0 after the kind is a path of no levels.
juce::MemoryBlock deepArray (int depth)
{
    juce::var v = juce::Array<juce::var>{1};

    for (int i = 0; i < depth; ++i)
        v = juce::Array<juce::var>{v};

    Msg m;
    m.byte (1).count (0).text ("x").var (v);
    return m.block();
}

struct BadMessage
{
    const char* what;
    juce::MemoryBlock message;
};

// Three tests run over this list, so an entry added here goes through the validator, a connected
// client and the signal decoder.
std::vector<BadMessage> badMessages()
{
    return {
        {"empty", {}},
        {"unknown kind", Msg().bytes ({7, 0}).block()},
        {"full state claiming 2^31-1 children", Msg().byte (2).text ("CONSOLE").count (0).count (hugeCount).block()},
        {"full state claiming 2^31-1 properties", Msg().byte (2).text ("CONSOLE").count (hugeCount).block()},
        {"full state with a negative child count", Msg().byte (2).text ("CONSOLE").count (0).count (-1).block()},
        {"child added claiming 2^31-1 children", Msg().byte (3).count (0).count (0).text ("PAD").count (0).count (hugeCount).block()},
        {"binary var claiming 2 GiB", Msg().byte (1).count (0).text ("x").count (hugeCount).bytes ({8, 1, 2, 3}).block()},
        {"string var claiming 2 GiB", Msg().byte (1).count (0).text ("x").count (hugeCount).bytes ({5, 'a', 0}).block()},
        {"array var claiming 2^31-1 entries", Msg().byte (1).count (0).text ("x").count (6).byte (7).count (hugeCount).block()},
        {"compressed int of five bytes", Msg().byte (1).bytes ({5, 1, 1, 1, 1, 1}).block()},
        {"path of 65535 levels with no indices", Msg().byte (1).count (65535).block()},
        {"tree nested 200 deep in a full state", deepTree (2, 200)},
        {"tree nested 200 deep in a child added", deepTree (3, 200)},
        {"array nested 200 deep", deepArray (200)},
        {"property change without its value", Msg().byte (1).count (0).text ("x").block()},
        {"property change with an empty name", Msg().byte (1).count (0).text ("").var (1).block()},
        {"full state with an empty property name", Msg().byte (2).text ("C").count (1).text ("").var (1).count (0).block()},
        {"child moved without indices", Msg().byte (5).count (0).block()},
    };
}

/** Encodes every change made to a tree, as the console's synchroniser would. */
struct ChangeRecorder : juce::ValueTreeSynchroniser
{
    explicit ChangeRecorder (const juce::ValueTree& t)
        : juce::ValueTreeSynchroniser (t)
    {
    }
    // The bytes are copied into a block, because the buffer belongs to the synchroniser and is
    // only good during the call.
    void stateChanged (const void* data, size_t size) override { messages.emplace_back (data, size); }
    std::vector<juce::MemoryBlock> messages;
};

std::vector<juce::MemoryBlock> realChanges()
{
    juce::ValueTree root ("CONSOLE");
    // Made before the first property is set, as it records only the changes that follow.
    ChangeRecorder recorder (root);
    root.setProperty ("int", 1, nullptr);
    root.setProperty ("int64", (juce::int64)1 << 40, nullptr);
    root.setProperty ("bool", true, nullptr);
    root.setProperty ("double", 0.25, nullptr);
    root.setProperty ("text", "Host", nullptr);
    root.setProperty ("empty", "", nullptr);
    root.setProperty ("binary", juce::MemoryBlock ("\x01\x02\x03", 3), nullptr);
    root.setProperty ("array", juce::Array<juce::var>{1, "two", juce::Array<juce::var>{3.0}}, nullptr);
    root.setProperty ("void", juce::var(), nullptr);
    root.setProperty ("undefined", juce::var::undefined(), nullptr);
    juce::ValueTree channel ("CHANNEL");
    channel.setProperty ("channelName", "Guest", nullptr);
    channel.appendChild (juce::ValueTree ("EQ").setProperty ("gain", 3, nullptr), nullptr);
    root.appendChild (channel, nullptr);
    root.appendChild (juce::ValueTree ("CHANNEL"), nullptr);
    root.moveChild (0, 1, nullptr);
    // The move put this channel at position 1, so the message carries a path of two indices, 1 for
    // the channel and 0 for its EQ. The root's own properties above have an empty path.
    channel.getChild (0).setProperty ("gain", 4, nullptr);
    channel.removeProperty ("channelName", nullptr);
    root.removeChild (0, nullptr);
    // Ends the list with a full state, so that kind of message is covered as well.
    recorder.sendFullSyncCallback();
    return recorder.messages;
}
} // namespace

TEST (SyncMessageValidation, AcceptsWhatTheFrameworksSynchroniserWrites)
{
    const auto messages = realChanges();
    // Keeps the loop below from passing on a recorder that captured little or nothing.
    ASSERT_GE (messages.size(), 16u);

    for (const auto& m : messages)
        EXPECT_TRUE (SyncMessageValidator::isReadableMessage (m.getData(), m.getSize())) << juce::String::toHexString (m.getData(), (int)m.getSize());

    // The last depth is the limit itself, which must still be accepted.
    for (int depth : {1, 30, SyncMessageValidator::maxNestingDepth})
    {
        const auto tree = deepTree (2, depth);
        EXPECT_TRUE (SyncMessageValidator::isReadableMessage (tree.getData(), tree.getSize())) << depth;
    }
}

TEST (SyncMessageValidation, RefusesEveryTruncation)
{
    for (const auto& m : realChanges())
    {
        // Goes through the shorter prefixes, from the empty message up to the one that lacks only
        // its last byte.
        for (size_t cut = 0; cut < m.getSize(); ++cut)
        {
            // A void var is complete in one byte, so a change cut right after a name holding a
            // void value would be whole again: skip only that ambiguous cut.
            const bool cutIsAVoidValue = cut + 1 == m.getSize() && static_cast<unsigned char> (m[m.getSize() - 1]) == 0;

            if (!cutIsAVoidValue)
            {
                EXPECT_FALSE (SyncMessageValidator::isReadableMessage (m.getData(), cut)) << "cut at " << cut << " of " << m.getSize();
            }
        }
    }
}

TEST (SyncMessageValidation, RefusesOversizedCountsNestingAndMalformedParts)
{
    for (const auto& bad : badMessages())
        EXPECT_FALSE (SyncMessageValidator::isReadableMessage (bad.message.getData(), bad.message.getSize())) << bad.what;
}

TEST (SyncMessageValidation, MeasuresSingleVars)
{
    Msg v;
    v.var (3).var (true);
    const auto block = v.block();
    // The int takes two bytes for its size, one for its type and four for its value: 2 + 1 + 4 =
    // 7. The bool behind it must not be counted.
    EXPECT_EQ (SyncMessageValidator::measureVar (block.getData(), block.getSize()), std::optional<std::size_t> (7));
    // One byte short of the 7, so there is no complete value to measure.
    EXPECT_EQ (SyncMessageValidator::measureVar (block.getData(), 6), std::nullopt);
    EXPECT_EQ (SyncMessageValidator::measureVar (block.getData(), 0), std::nullopt);
}

TEST (SyncBadInput, IsIgnoredWithoutLargeAllocations)
{
    MirroredConsole m;
    m.connectAndSync();
    const auto rootBefore = m.client.getRoot();
    // The handle and the copy answer different questions: comparing handles shows that the root
    // was not replaced, comparing with the copy shows that nothing inside it changed.
    const auto copyBefore = rootBefore.createCopy();

    for (const auto& bad : badMessages())
    {
        {
            // The probe ends with this inner block, so allocations made by the comparisons below
            // are not recorded.
            LargestAllocationProbe probe;
            m.client.handleMessage (bad.message.getData(), bad.message.getSize());

            if (LargestAllocationProbe::available())
            {
                EXPECT_LT (probe.largestSoFar(), largeAllocation) << bad.what;
            }
        }

        EXPECT_EQ (m.client.getRoot(), rootBefore) << bad.what;
        EXPECT_TRUE (m.client.getRoot().isEquivalentTo (copyBefore)) << bad.what;
        EXPECT_TRUE (m.client.isSynced()) << bad.what;
    }

    EXPECT_EQ (m.changesSent(), 0);
    // Only the refused full states asked again, and only once in a row.
    EXPECT_EQ (m.link->sent.size(), 2u);
}

TEST (SyncBadInput, TruncatedRealMessagesChangeNothing)
{
    MirroredConsole m;
    m.connectAndSync();
    const auto copyBefore = m.client.getRoot().createCopy();
    auto channel = m.console->findNode ({"CHANNEL"}, 1);
    channel.setProperty ("channelName", "A much longer channel name", nullptr);
    m.console->getRoot().appendChild (juce::ValueTree ("CHANNEL").setProperty ("channelName", "New", nullptr), nullptr);
    // The last two messages the console sent are the new name and the added channel. They are read
    // from its list while the link is not pumped, so the mirror still has the old state to compare
    // with.
    const auto changes = std::vector<juce::MemoryBlock> (m.console->sent.end() - 2, m.console->sent.end());

    for (const auto& change : changes)
        for (size_t cut = 1; cut < change.getSize(); ++cut)
            m.client.handleMessage (change.getData(), cut);

    EXPECT_TRUE (m.client.getRoot().isEquivalentTo (copyBefore));
}

TEST (SyncBadInput, SignalValuesAreCheckedBeforeDecoding)
{
    for (const auto& bad : badMessages())
    {
        LargestAllocationProbe probe;
        const auto pair = SyncSignal<int>::decode (bad.message);

        if (LargestAllocationProbe::available())
        {
            EXPECT_LT (probe.largestSoFar(), largeAllocation) << bad.what;
        }

        // The result is dropped on purpose: these messages are no signal values, and what counts
        // is that decoding returns and stays below the limit.
        juce::ignoreUnused (pair);
    }

    Msg hugeArray;
    // The 6 is the true size, one byte for the type and five for the count. Only the number of
    // entries is false, so a check of the size against the data would not notice it.
    hugeArray.count (6).byte (7).count (hugeCount);
    LargestAllocationProbe probe;
    // A value that is refused comes back as void.
    EXPECT_TRUE (SyncSignal<int>::decode (hugeArray.block()).value.isVoid());

    if (LargestAllocationProbe::available())
    {
        EXPECT_LT (probe.largestSoFar(), largeAllocation);
    }
}
