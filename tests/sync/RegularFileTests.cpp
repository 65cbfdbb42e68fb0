// Reading a file from a folder that a user or a device filled: only a regular file is read,
// and the file read is the one checked. A named pipe (or a device) at the path, there from
// the start or swapped in after a listing checked the path, is refused at once: its open
// never waits for a writer.
#include "sync/RegularFile.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** Opens the path on another thread and waits a bounded time for the open: a regression
    that blocks in the open fails the test instead of holding it. The open that stays
    blocked is left to the pipe's removal. */
struct BoundedOpen
{
    bool returned = false;
    bool opened = false;
    std::string contents;
};

BoundedOpen openWithinBound (const juce::File& file)
{
    auto result = std::async (std::launch::async, [file]
                              {
                                  BoundedOpen r;
                                  r.returned = true;
                                  if (auto stream = openRegularFile (file))
                                  {
                                      r.opened = true;
                                      r.contents = stream->readEntireStreamAsString().toStdString();
                                  }
                                  return r; });
    if (result.wait_for (std::chrono::seconds (5)) != std::future_status::ready)
    {
        // Give the blocked open a writer so the thread (and the future's destructor) ends.
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close (fd);
        result.wait();
        return {};
    }
    return result.get();
}

struct RegularFileOpen : ::testing::Test
{
    testing_support::TempDirectory temp;
    const juce::File file = temp.dir.getChildFile ("take.txt");

    void makeFifo (const juce::File& at) { ASSERT_EQ (::mkfifo (at.getFullPathName().toRawUTF8(), 0600), 0); }
};
} // namespace

TEST_F (RegularFileOpen, ARegularFileIsReadThroughTheCheckedStream)
{
    ASSERT_TRUE (file.replaceWithText ("0123456789"));
    auto stream = openRegularFile (file);
    ASSERT_NE (stream, nullptr);
    EXPECT_EQ (stream->getFile(), file);
    EXPECT_EQ (stream->getTotalLength(), 10);

    char head[4] = {};
    ASSERT_EQ (stream->read (head, 4), 4);
    EXPECT_EQ (std::string (head, 4), "0123");
    ASSERT_TRUE (stream->setPosition (8));
    EXPECT_EQ (stream->readEntireStreamAsString(), "89");
    EXPECT_TRUE (stream->isExhausted());
    EXPECT_EQ (stream->read (head, 4), 0) << "the end reads nothing";
    ASSERT_TRUE (stream->setPosition (0)) << "the readers seek back to probe a file's format";
    EXPECT_EQ (stream->readEntireStreamAsString(), "0123456789");
    EXPECT_TRUE (stream->getStatus().wasOk());
}

TEST_F (RegularFileOpen, WhatIsNoRegularFileIsRefusedAtOnce)
{
    ASSERT_TRUE (file.replaceWithText ("take"));
    const auto folder = temp.dir.getChildFile ("folder");
    ASSERT_TRUE (folder.createDirectory());
    const auto fifo = temp.dir.getChildFile ("pipe.wav");
    makeFifo (fifo);
    const auto linkToFile = temp.dir.getChildFile ("link.wav");
    ASSERT_TRUE (file.createSymbolicLink (linkToFile, true));
    const auto linkToFifo = temp.dir.getChildFile ("link-to-pipe.wav");
    ASSERT_TRUE (fifo.createSymbolicLink (linkToFifo, true));

    struct Case
    {
        const char* what;
        juce::File path;
        bool opens;
    };
    const Case cases[] = {
        {"a regular file", file, true},
        {"a link to a regular file", linkToFile, true},
        {"a named pipe nobody writes to", fifo, false},
        {"a link to a named pipe", linkToFifo, false},
        {"a folder", folder, false},
        {"a device", juce::File ("/dev/null"), false},
        {"a missing file", temp.dir.getChildFile ("missing.wav"), false},
        {"no path", juce::File(), false},
    };
    for (const auto& c : cases)
    {
        const auto result = openWithinBound (c.path);
        EXPECT_TRUE (result.returned) << c.what << ": the open waited";
        EXPECT_EQ (result.opened, c.opens) << c.what;
        if (c.opens)
        {
            EXPECT_EQ (result.contents, "take") << c.what;
        }
    }
}

TEST_F (RegularFileOpen, APathSwappedForAPipeAfterItsCheckIsRefusedWithoutWaiting)
{
    // A listing checks the path; before the read, the file is replaced by a pipe of its name
    // (a device that rewrites its folder, or someone hostile).
    ASSERT_TRUE (file.replaceWithText ("take"));
    ASSERT_TRUE (isRegularFile (file));
    ASSERT_TRUE (file.deleteFile());
    makeFifo (file);

    const auto result = openWithinBound (file);
    EXPECT_TRUE (result.returned) << "the open waited for a writer";
    EXPECT_FALSE (result.opened);
}

TEST_F (RegularFileOpen, TheStreamReadsTheFileItCheckedEvenWhenThePathIsSwappedAfterwards)
{
    ASSERT_TRUE (file.replaceWithText ("checked"));
    auto stream = openRegularFile (file);
    ASSERT_NE (stream, nullptr);
    ASSERT_TRUE (file.deleteFile());
    makeFifo (file);
    EXPECT_EQ (stream->readEntireStreamAsString(), "checked");
}
