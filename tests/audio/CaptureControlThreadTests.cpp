/*
 * Runs the threaded capture control over a scripted mixer and the ALSA backend over a made-up card
 * directory. Test and mixer share one hardware record guarded by a mutex; a change from outside is
 * stored first and then signalled on an eventfd, which the mixer hands out for polling and drains
 * when events are handled. Results arrive from another thread, so the tests wait for a condition
 * with a time limit before they check values. Writes can be held back on a condition variable,
 * which lets a test look at the control while its mixer is blocked.
 */
#include "audio/AlsaCaptureBackend.h"
#include "audio/ThreadedCaptureControl.h"
#include "emulators/usb/UsbSysfsFixture.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace
{
using CaptureVolume::Platform::State;
using CaptureVolume::Platform::ThreadedControl;

/** Waits until the condition holds; false after a generous time-out. */
bool eventually (const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
    // The condition is tested before the clock, so one that already holds returns without a sleep.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

/** The hardware behind a scripted mixer, shared with the test: changes made "elsewhere"
    announce themselves on an eventfd, as a card's control device does. */
struct ScriptedHardware
{
    std::mutex lock;
    std::condition_variable released;
    State answer = State::open;
    std::array<float, 3> levels{-3.0f, -3.0f, -3.0f};
    // Channel and dB of the completed writes, in order. A write that is still held is not in here
    // yet.
    std::vector<std::pair<int, float>> writes;
    bool holdWrites = false;
    // Calls of writeLevel that have not got past the hold; a test reads it to know that a write
    // has reached the mixer.
    int writesWaiting = 0;
    bool gone = false;
    // Non-blocking, so a read with nothing announced returns at once instead of stopping the
    // thread that handles events.
    int eventFd = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);

    // The control is a local of each test body and ends before the fixture's hardware, so the
    // descriptor outlives the mixer that hands it out.
    ~ScriptedHardware() { ::close (eventFd); }

    /** Another program changes a channel's level. */
    void changeElsewhere (int channel, float dB)
    {
        {
            // The level is stored before the announcement, so whoever is woken by it finds the new
            // value. The inner block also frees the mutex first, which the woken thread needs.
            const std::lock_guard<std::mutex> guard (lock);
            levels[(size_t)channel] = dB;
        }
        announce();
    }

    /** The card is unplugged. */
    void unplug()
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            gone = true;
        }
        announce();
    }

    void releaseWrites()
    {
        // The flag changes under the mutex, so a writer cannot test the old value and then miss
        // the notification.
        const std::lock_guard<std::mutex> guard (lock);
        holdWrites = false;
        released.notify_all();
    }

    void announce()
    {
        // An eventfd takes 8-byte integers and adds them up: two announcements before a read
        // become one wake-up.
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write (eventFd, &one, sizeof (one));
    }
};

class ScriptedMixer final : public CaptureVolume::Platform::Mixer
{
public:
    explicit ScriptedMixer (ScriptedHardware& h)
        : hardware (h)
    {
    }

    State open() override
    {
        const std::lock_guard<std::mutex> guard (hardware.lock);
        return hardware.answer;
    }

    CaptureVolume::Range getRange() override { return {-24.0f, 12.0f, 0.25f}; }

    std::vector<pollfd> getPollDescriptors() override { return {{hardware.eventFd, POLLIN, 0}}; }

    bool handleEvents (std::vector<pollfd>&) override
    {
        uint64_t count = 0;
        // Reading sets the counter back to zero. Without it the descriptor would stay readable and
        // each poll would return immediately.
        [[maybe_unused]] const auto taken = ::read (hardware.eventFd, &count, sizeof (count));
        const std::lock_guard<std::mutex> guard (hardware.lock);
        // False tells the caller that the endpoint is gone; unplug() leads here.
        return !hardware.gone;
    }

    std::optional<float> readLevel (int channel) override
    {
        const std::lock_guard<std::mutex> guard (hardware.lock);
        // The channel indexes the array directly and must be 0, 1 or 2.
        return hardware.levels[(size_t)channel];
    }

    bool writeLevel (int channel, float dB) override
    {
        std::unique_lock<std::mutex> guard (hardware.lock);
        // Counted before the wait, so a blocked call is visible. The wait gives up the mutex,
        // which is what lets the test read the count and release the hold meanwhile.
        ++hardware.writesWaiting;
        hardware.released.wait (guard, [this]
                                { return !hardware.holdWrites; });
        --hardware.writesWaiting;
        hardware.writes.emplace_back (channel, dB);
        // Channel 0 is the whole input: writing 1.0 to it sets all three levels to 1.0, while
        // writing to channel 1 leaves the other two alone.
        if (channel == 0)
            hardware.levels.fill (dB);
        else
            hardware.levels[(size_t)channel] = dB;
        return true;
    }

private:
    ScriptedHardware& hardware;
};

struct ThreadedControlFixture : ::testing::Test
{
    ScriptedHardware hardware;

    std::unique_ptr<ThreadedControl> start()
    {
        // The control owns the mixer, but the mixer only refers to the fixture's hardware, so the
        // test can still change it.
        return std::make_unique<ThreadedControl> (std::make_unique<ScriptedMixer> (hardware));
    }

    int writesWaiting()
    {
        const std::lock_guard<std::mutex> guard (hardware.lock);
        return hardware.writesWaiting;
    }
};
} // namespace

TEST_F (ThreadedControlFixture, TheMixerOpensOnTheControlsThreadWithItsRangeAndLevels)
{
    auto control = start();
    ASSERT_TRUE (eventually ([&]
                             { return control->getState() != State::opening; }));
    EXPECT_EQ (control->getState(), State::open);
    EXPECT_EQ (control->getRange().minDb, -24.0f);
    EXPECT_EQ (control->getRange().stepDb, 0.25f);
    EXPECT_EQ (control->getLevel (0), -3.0f);
    EXPECT_EQ (control->getLevel (7), -3.0f); // a channel it does not have: the whole input
}

TEST_F (ThreadedControlFixture, AMixerThatCannotBeUsedAnswersNothing)
{
    for (const auto answer : {State::noHardwareVolume, State::gone})
    {
        // Set before the control starts, since the answer is read when the mixer opens. The
        // control of the previous round has ended with its scope.
        hardware.answer = answer;
        auto control = start();
        ASSERT_TRUE (eventually ([&]
                                 { return control->getState() != State::opening; }));
        EXPECT_EQ (control->getState(), answer);
        EXPECT_EQ (control->getLevel (0), std::nullopt);
        EXPECT_FALSE (control->setLevel (0, 1.0f));
    }
}

TEST_F (ThreadedControlFixture, AChangeMadeElsewhereReachesTheControl)
{
    auto control = start();
    ASSERT_TRUE (eventually ([&]
                             { return control->getState() == State::open; }));
    hardware.changeElsewhere (2, 5.5f);
    EXPECT_TRUE (eventually ([&]
                             { return control->getLevel (2) == 5.5f; }));
    EXPECT_EQ (control->getLevel (1), -3.0f);
}

TEST_F (ThreadedControlFixture, ALevelSetReturnsAtOnceAndIsNotUndoneByAnOlderReading)
{
    hardware.holdWrites = true;
    auto control = start();
    ASSERT_TRUE (eventually ([&]
                             { return control->getState() == State::open; }));

    EXPECT_TRUE (control->setLevel (1, 4.0f)); // the mixer's write hangs meanwhile
    // Makes sure the mixer has already taken 4.0 and hangs in it, so that 6.0 really arrives
    // during a write.
    ASSERT_TRUE (eventually ([&]
                             { return writesWaiting() == 1; }));
    // The hardware still holds -3.0, as levels change only after the hold; 4.0 can therefore only
    // come from the control itself.
    EXPECT_EQ (control->getLevel (1), 4.0f);

    EXPECT_TRUE (control->setLevel (1, 6.0f)); // a second change while the first hangs
    hardware.releaseWrites();
    ASSERT_TRUE (eventually ([&]
                             {
                                 const std::lock_guard<std::mutex> guard (hardware.lock);
                                 return hardware.writes.size() == 2; }));
    EXPECT_EQ (hardware.writes[0], std::make_pair (1, 4.0f));
    EXPECT_EQ (hardware.writes[1], std::make_pair (1, 6.0f));
    EXPECT_TRUE (eventually ([&]
                             { return control->getLevel (1) == 6.0f; }));
    EXPECT_EQ (control->getLevel (0), -3.0f);
}

TEST_F (ThreadedControlFixture, TheLevelJustReadIsNotWrittenAgain)
{
    auto control = start();
    ASSERT_TRUE (eventually ([&]
                             { return control->getState() == State::open; }));
    // Equal to the level found on opening: the call succeeds, yet must not show up among the
    // writes.
    EXPECT_TRUE (control->setLevel (0, -3.0f));
    EXPECT_TRUE (control->setLevel (0, 1.0f));
    ASSERT_TRUE (eventually ([&]
                             { return control->getLevel (2) == 1.0f; }));
    const std::lock_guard<std::mutex> guard (hardware.lock);
    ASSERT_EQ (hardware.writes.size(), 1u);
    EXPECT_EQ (hardware.writes[0], std::make_pair (0, 1.0f));
}

TEST_F (ThreadedControlFixture, AnEndpointThatGoesAwayIsReportedGone)
{
    auto control = start();
    ASSERT_TRUE (eventually ([&]
                             { return control->getState() == State::open; }));
    hardware.unplug();
    EXPECT_TRUE (eventually ([&]
                             { return control->getState() == State::gone; }));
    EXPECT_FALSE (control->setLevel (0, 1.0f));
    EXPECT_EQ (control->getLevel (0), std::nullopt);
}

TEST (AlsaCaptureBackend, ACardThatCannotBeOpenedIsReportedGone)
{
    // The card is found in the fixture's tree, but this computer has no such sound card.
    emulators::UsbSysfsFixture usb;
    const auto device = usb.addUsbDevice ({"1-2", 0x1234, 0x0030});
    const auto proc = usb.root.getChildFile ("proc/asound/card29");
    proc.getChildFile ("pcm0c").createDirectory();
    // The same vendor and product numbers as in the device info below, in hexadecimal, which tie
    // this card to the USB device.
    proc.getChildFile ("usbid").replaceWithText ("1234:0030\n");

    HidDeviceInfo info;
    info.vendorId = 0x1234;
    info.productId = 0x0030;
    CaptureVolume::Platform::AlsaBackend backend ({usb.root.getChildFile ("proc/asound"), usb.sysfs});
    auto control = backend.openControl (info);
    // A control is returned even for a card that cannot be opened; the failure appears later in
    // its state.
    ASSERT_NE (control, nullptr);
    EXPECT_TRUE (eventually ([&]
                             { return control->getState() == State::gone; }));
}
