/*
 * Runs the player and the UGG reader under real concurrency and checks what comes out. In the
 * first test, the test's own thread changes files, position and rate while an AudioThread keeps
 * calling renderAudio; the two share the player and a pair of atomic block counters, which the
 * test polls instead of sleeping for fixed times. In the second, three threads read random places
 * of one recording whose pages are filled with their own number, so data mixed up between threads
 * shows as a wrong value.
 */
#include "audio/formats/ProgramAudioFormats.h"
#include "audio/formats/UGGEncoderAudioFormat.h"
#include "audio/players/FilePlayer.h"

#include "MessageLoop.h"
#include "TempDirectory.h"
#include "emulators/audio/RecordingFolderBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
juce::String writeWav (const juce::File& file, int numSamples, float value)
{
    return emulators::recordings::stereoWav (file, 48000.0, numSamples, [value] (int)
                                             { return value; })
        .getFullPathName();
}

/** Calls renderAudio like an audio device until told to stop. */
struct AudioThread
{
    explicit AudioThread (FilePlayer& p)
        : player (p)
        , thread ([this]
                  {
                      juce::AudioBuffer<float> buffer (2, 440);
                      while (!quit.load())
                      {
                          buffer.clear();
                          player.renderAudio (buffer);
                          if (buffer.getMagnitude (0, 440) > 0.0f)
                              audibleBlocks.fetch_add (1);
                          renderedBlocks.fetch_add (1);
                          std::this_thread::sleep_for (std::chrono::microseconds (200));
                      } })
    {
    }

    ~AudioThread()
    {
        quit = true;
        thread.join();
    }

    /** Waits (bounded) until this many more blocks have been rendered from now. */
    bool waitForBlocks (int count) const
    {
        // The first block counted may have begun before this call, so waitForBlocks (1) can be met
        // by a render already in progress; with 2, the second one began afterwards.
        const int from = renderedBlocks.load();
        return testing_support::waitUntil ([this, from, count]
                                           { return renderedBlocks.load() >= from + count; });
    }

    FilePlayer& player;
    std::atomic<bool> quit{false};
    std::atomic<int> audibleBlocks{0}, renderedBlocks{0};
    // Must stay the last member: members are initialised in declaration order, and the loop uses
    // player, quit and the counters as soon as the thread starts.
    std::thread thread;
};
} // namespace

TEST (FilePlayerThreads, TheMessageThreadDrivesThePlayerWhileTheAudioThreadRenders)
{
    testing_support::TempDirectory temp;
    const auto a = writeWav (temp.dir.getChildFile ("a.wav"), 96000, 0.5f);
    const auto b = writeWav (temp.dir.getChildFile ("b.wav"), 48000, 0.25f);

    juce::AudioFormatManager formats;
    registerProgramAudioFormats (formats);
    juce::TimeSliceThread background ("Corvane Background");
    background.startThread();
    {
        FilePlayer player (background, formats);
        // Declared after the player, so it is destroyed first: its destructor joins the rendering
        // thread while the player still exists.
        AudioThread audio (player);

        for (int round = 0; round < 20; ++round)
        {
            player.files.set (juce::StringArray (round % 2 == 0 ? a : b));
            player.play();
            EXPECT_TRUE (audio.waitForBlocks (2)) << "blocks are rendered while it plays";
            player.setPosition (1000 + (uint64_t)round * 100);
            player.timerCallback();
            if (round % 5 == 0)
                player.sampleRate.set (round % 10 == 0 ? 44100.0 : 48000.0);
            player.pause();
            player.play();
            EXPECT_TRUE (audio.waitForBlocks (1));
        }
        // Still playing: once the files have opened and the background thread has filled
        // the ring, blocks are heard.
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([&audio]
                                                           { return audio.audibleBlocks.load() > 0; }));

        player.stop();
        const int afterStop = audio.audibleBlocks.load();
        EXPECT_TRUE (audio.waitForBlocks (10)) << "blocks go on being rendered after the stop";
        // A stopped player renders nothing: the stop does not wait for the block in
        // progress, which may still end audibly, but none starts after it.
        EXPECT_LE (audio.audibleBlocks.load(), afterStop + 1);
    }
    background.stopThread (2000);
}

TEST (UggReaderThreads, OneReaderServesSeveralThreads)
{
    // A PCM recording of 20 full pages built in memory.
    juce::MemoryOutputStream out;
    auto appendPage = [&] (uint8_t type, uint64_t granule, uint32_t sequence, const std::vector<uint8_t>& body)
    {
        juce::MemoryOutputStream page;
        page.write ("OggS", 4);
        page.writeByte (0);
        page.writeByte ((char)type);
        page.writeInt64 ((juce::int64)granule);
        page.writeInt (1);
        page.writeInt ((int)sequence);
        page.writeInt (0);
        // Ogg lacing: a packet is a run of 255s ended by a smaller value, even 0. The 28-byte
        // header gives {28}; a 4080-byte body gives sixteen 255s and a 0, since 4080 = 16 * 255.
        // The count goes into one byte, so bodies must stay below 255 * 255 bytes.
        std::vector<uint8_t> lacing (body.size() / 255, 255);
        lacing.push_back ((uint8_t)(body.size() % 255));
        page.writeByte ((char)lacing.size());
        page.write (lacing.data(), lacing.size());
        page.write (body.data(), body.size());
        out << page.getMemoryBlock();
    };
    std::vector<uint8_t> header (28, 0);
    std::memcpy (header.data(), "PCM     ", 8);
    header[16] = 0x80;
    header[17] = 0xbb;
    header[20] = 1;
    header[21] = 1;
    appendPage (0x02, 0, 0, header);
    // 1360 samples of 3 bytes fill the 4080-byte body, so the granule position rises by 1360 per
    // page; the last page carries Ogg's end-of-stream flag, 0x04.
    for (uint32_t p = 1; p <= 20; ++p)
        appendPage (p == 20 ? 0x04 : 0x00, p * 1360u, p, std::vector<uint8_t> (4080, (uint8_t)p));

    testing_support::TempDirectory temp;
    const auto file = temp.dir.getChildFile ("REC.UGG");
    file.replaceWithData (out.getData(), out.getDataSize());
    velk::UGGEncoderAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (file), true));
    ASSERT_NE (reader, nullptr);

    std::atomic<int> wrong{0};
    auto readAll = [&] (int seed)
    {
        juce::Random random (seed);
        std::vector<int> samples (500);
        int* channels[] = {samples.data()};
        for (int i = 0; i < 300; ++i)
        {
            // Starts stay below 25340, so a block of 500 ends before sample 25840 of the 27200
            // recorded and no read runs past the end.
            const auto start = random.nextInt (19 * 1360 - 500);
            if (!reader->readSamples (channels, 1, 0, start, 500))
                wrong.fetch_add (1);
            const int page = start / 1360 + 1;
            // Page 3 is filled with byte 3, so its 24-bit sample is 0x030303, held at the top of
            // the 32-bit int as 0x03030300. Only the first sample is compared, because a block may
            // cross into the next page.
            const auto expected = (int)(((uint32_t)page * 0x010101u) << 8);
            if (samples[0] != expected)
                wrong.fetch_add (1);
        }
    };
    std::thread first (readAll, 1), second (readAll, 2);
    readAll (3);
    first.join();
    second.join();
    EXPECT_EQ (wrong.load(), 0);
}
