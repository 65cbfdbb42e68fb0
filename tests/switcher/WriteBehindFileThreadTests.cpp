#include "switcher/WriteBehindFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>

// The producer fills blocks while the writer thread writes the earlier ones: the stream
// receives every committed byte in order, a failed write stops the producer, and dropping
// the writer early does not wait for what is still queued.
namespace
{
/** What a test stream received, kept by the test: the stream itself goes with the writer. */
struct Received
{
    std::vector<char> bytes;
    std::atomic<int> writes{0};
    bool gated = false;
    juce::WaitableEvent entered, release{true};
};

/** A stream that keeps what it is given and can fail, or hold a write until released. */
class TestStream final : public juce::OutputStream
{
public:
    explicit TestStream (Received& r, size_t failAfter = SIZE_MAX)
        : received (r)
        , limit (failAfter)
    {
    }

    bool write (const void* data, size_t bytes) override
    {
        ++received.writes;
        received.entered.signal();
        if (received.gated)
            received.release.wait (10000);
        if (received.bytes.size() + bytes > limit)
            return false;
        received.bytes.insert (received.bytes.end(), static_cast<const char*> (data), static_cast<const char*> (data) + bytes);
        return true;
    }

    void flush() override {}
    juce::int64 getPosition() override { return (juce::int64)received.bytes.size(); }
    bool setPosition (juce::int64) override { return false; }

private:
    Received& received;
    const size_t limit;
};

/** Commits the sizes in turn, each filled with the running byte count, and returns what
    should arrive. */
std::vector<char> produce (WriteBehindFile& file, const std::vector<size_t>& sizes, size_t minimum)
{
    std::vector<char> expected;
    for (auto size : sizes)
    {
        while (size > 0)
        {
            size_t room = 0;
            auto* space = file.space (minimum, room);
            if (space == nullptr)
                return expected;
            const auto n = std::min (room, size);
            for (size_t i = 0; i < n; ++i)
                space[i] = (char)(expected.size() + i);
            expected.insert (expected.end(), space, space + n);
            file.commit (n);
            size -= n;
        }
    }
    return expected;
}
} // namespace

TEST (WriteBehindFile, EveryCommittedByteArrivesInOrder)
{
    struct Case
    {
        const char* name;
        size_t blockSize;
        int blockCount;
        size_t minimum;
        std::vector<size_t> sizes;
    };
    const Case cases[] = {
        {"nothing", 64, 2, 16, {}},
        {"less than a block", 64, 2, 16, {10}},
        {"exactly one block", 64, 2, 16, {64}},
        {"blocks reused many times", 64, 2, 16, {1000, 3, 64, 129}},
        {"small pieces", 64, 3, 1, {1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89}},
        {"a block with little room is sent early", 64, 2, 60, {10, 10, 70}},
        {"a minimum over the block size", 64, 2, 500, {300}},
        {"one block only", 32, 1, 8, {200}},
    };
    for (const auto& c : cases)
    {
        Received received;
        WriteBehindFile file (std::make_unique<TestStream> (received), c.blockSize, c.blockCount);
        const auto expected = produce (file, c.sizes, c.minimum);
        EXPECT_FALSE (file.failed()) << c.name;
        EXPECT_TRUE (file.finish()) << c.name;
        EXPECT_EQ (received.bytes, expected) << c.name;
    }
}

TEST (WriteBehindFile, AFailedWriteStopsTheProducerAndFinishSaysSo)
{
    Received received;
    WriteBehindFile file (std::make_unique<TestStream> (received, 100), 64, 2);
    // Far more than the stream takes: the producer is told to stop instead of waiting for
    // a block that never comes back.
    produce (file, {1 << 16}, 16);
    EXPECT_TRUE (file.failed());
    EXPECT_FALSE (file.finish());
    EXPECT_EQ (received.bytes.size(), 64u);
    EXPECT_EQ (received.writes.load(), 2) << "nothing is written after the failure";
}

TEST (WriteBehindFile, DroppingItEndsOnceTheWriteUnderWayReturns)
{
    Received received;
    received.gated = true;
    received.release.reset();
    auto file = std::make_unique<WriteBehindFile> (std::make_unique<TestStream> (received), 64, 3);
    produce (*file, {64 * 3}, 64);
    ASSERT_TRUE (received.entered.wait (10000));

    auto dropped = std::async (std::launch::async, [&]
                               { file.reset(); });
    received.release.signal();
    ASSERT_EQ (dropped.wait_for (std::chrono::seconds (10)), std::future_status::ready);
    // The queued blocks may or may not have gone before the drop was seen; what went is
    // whole and in order.
    ASSERT_GE (received.bytes.size(), 64u);
    for (size_t i = 0; i < received.bytes.size(); ++i)
        ASSERT_EQ (received.bytes[i], (char)i);
}

TEST (WriteBehindFile, AfterASeekTheBytesLandAtTheirOffsetInTheFile)
{
    // One file filled in ranges out of order, as a download over two connections does:
    // a range ahead of the end leaves a hole that a later one fills.
    const auto file = juce::File::createTempFile ("ranges");
    const juce::ScopeGuard removed{[&]
                                   { file.deleteFile(); }};
    std::vector<char> expected (1000, 0);
    {
        auto stream = std::make_unique<juce::FileOutputStream> (file, 0);
        ASSERT_TRUE (stream->openedOk());
        WriteBehindFile writer (std::move (stream), 64, 2);
        // [offset, length) ranges, each filled with its own byte.
        const std::vector<std::pair<int, int>> ranges{{0, 100}, {700, 300}, {100, 150}, {400, 300}, {250, 150}};
        char mark = 1;
        for (const auto& [offset, length] : ranges)
        {
            writer.seek (offset);
            for (int done = 0; done < length;)
            {
                size_t room = 0;
                auto* space = writer.space (16, room);
                ASSERT_NE (space, nullptr);
                const auto n = std::min<size_t> (room, (size_t)(length - done));
                std::fill (space, space + n, mark);
                std::fill (expected.begin() + offset + done, expected.begin() + offset + done + (int)n, mark);
                writer.commit (n);
                done += (int)n;
            }
            ++mark;
        }
        ASSERT_TRUE (writer.finish());
    }
    juce::MemoryBlock arrived;
    ASSERT_TRUE (file.loadFileAsData (arrived));
    ASSERT_EQ (arrived.getSize(), expected.size());
    EXPECT_EQ (std::memcmp (arrived.getData(), expected.data(), expected.size()), 0);
}
