#include "core/OutputDeviceWatcher.h"
#include "emulators/ChangeNotices.h"
#include "emulators/audio/TestAudioDeviceType.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
class OutputDeviceWatcherTest : public ::testing::Test
{
protected:
    OutputDeviceWatcherTest()
    {
        system->outputs = {{"Speakers"}, {"Ulbrek Virtual Output"}, {"Headphones"}};
        system->inputs = {"Microphone", "Line In"};
        system->defaultOutput = 0;
    }

    std::unique_ptr<OutputDeviceWatcher> makeWatcher()
    {
        auto w = std::make_unique<OutputDeviceWatcher> (juce::StringArray{"Ulbrek", "Zeltra"}, factory(), 0);
        connection = w->devicesChanged.connect ([this]
                                                { ++listChanges; });
        defaultChanges = w->defaultDevice.changed.connect ([this] (const juce::String& n)
                                                           { defaults.add (n); });
        return w;
    }

    OutputDeviceWatcher::DeviceSource factory()
    {
        return {[s = system]
                { return std::make_unique<emulators::TestAudioDeviceType> (s); },
                {}};
    }

    std::shared_ptr<emulators::TestAudioSystem> system = std::make_shared<emulators::TestAudioSystem>();
    sigslot::scoped_connection connection, defaultChanges;
    int listChanges = 0;
    juce::StringArray defaults;
};
} // namespace

TEST_F (OutputDeviceWatcherTest, StartsWithTheDefaultDeviceAndListsOnlyNamedDevicesThatAreNotExcluded)
{
    system->outputs.push_back ({""}); // a device whose name cannot be read
    auto watcher = makeWatcher();

    EXPECT_EQ (watcher->defaultDevice.get(), "Speakers");
    EXPECT_EQ (watcher->getOutputDeviceNames(), (juce::StringArray{"Speakers", "Headphones"}));
}

TEST_F (OutputDeviceWatcherTest, ExcludedDefaultDeviceLeavesTheDefaultAsItWas)
{
    auto watcher = makeWatcher();

    // Excluded names are found anywhere in a device's name, in any letter case.
    for (const char* name : {"Ulbrek Virtual Output", "Zeltra Link", "ULBREK VIRTUAL", "Velk zeltra mix"})
    {
        system->outputs[1].name = name;
        system->defaultOutput = 1;
        watcher->pollDevices();
        EXPECT_EQ (watcher->defaultDevice.get(), "Speakers") << name;
        EXPECT_FALSE (watcher->getOutputDeviceNames().contains (name));
    }
    EXPECT_TRUE (defaults.isEmpty());

    system->outputs[1].name = "Studio Monitors";
    watcher->pollDevices();
    EXPECT_EQ (watcher->defaultDevice.get(), "Studio Monitors");
    EXPECT_TRUE (watcher->getOutputDeviceNames().contains ("Studio Monitors"));
}

TEST_F (OutputDeviceWatcherTest, PollReportsAddedAndRemovedDevicesOnceEach)
{
    auto watcher = makeWatcher();

    watcher->pollDevices();
    EXPECT_EQ (listChanges, 0) << "an unchanged list is no change";

    system->outputs.push_back ({"USB Interface"});
    watcher->pollDevices();
    watcher->pollDevices();
    EXPECT_EQ (listChanges, 1);
    EXPECT_TRUE (watcher->getOutputDeviceNames().contains ("USB Interface"));

    system->outputs.erase (system->outputs.begin() + 2); // Headphones unplugged
    watcher->pollDevices();
    EXPECT_EQ (listChanges, 2);
    EXPECT_EQ (watcher->getOutputDeviceNames(), (juce::StringArray{"Speakers", "USB Interface"}));

    // Only excluded devices come and go: nothing the user could choose changed.
    system->outputs.push_back ({"Zeltra Link"});
    watcher->pollDevices();
    EXPECT_EQ (listChanges, 2);
}

TEST_F (OutputDeviceWatcherTest, FollowsTheOutputDefaultButNotTheInputDefault)
{
    auto watcher = makeWatcher();

    system->defaultInput = 1;
    watcher->pollDevices();
    EXPECT_TRUE (defaults.isEmpty());

    system->defaultOutput = 2;
    watcher->pollDevices();
    watcher->pollDevices();
    EXPECT_EQ (defaults, juce::StringArray{"Headphones"});

    system->defaultOutput = 0;
    watcher->refreshDefaultDevice();
    EXPECT_EQ (watcher->defaultDevice.get(), "Speakers");
}

TEST_F (OutputDeviceWatcherTest, WithoutADeviceTypeNothingIsWatched)
{
    OutputDeviceWatcher watcher ({"Ulbrek"}, {[]
                                              { return std::unique_ptr<juce::AudioIODeviceType>(); },
                                              {}},
                                 0);
    watcher.pollDevices();
    watcher.refreshDefaultDevice();
    EXPECT_TRUE (watcher.defaultDevice.get().isEmpty());
    EXPECT_TRUE (watcher.getOutputDeviceNames().isEmpty());
}

TEST_F (OutputDeviceWatcherTest, WithAFingerprintAPollScansOnlyWhenTheFingerprintChanged)
{
    juce::String cards = "0 [PCH ]";
    auto source = factory();
    source.fingerprint = [&cards]
    { return cards; };
    OutputDeviceWatcher watcher ({"Ulbrek"}, source, 0);
    sigslot::scoped_connection c = watcher.devicesChanged.connect ([this]
                                                                   { ++listChanges; });

    system->outputs.push_back ({"USB Interface"});
    const int scansBefore = system->scans;
    watcher.pollDevices();
    EXPECT_EQ (system->scans, scansBefore) << "an idle poll must not pay for a scan";
    EXPECT_EQ (listChanges, 0);

    cards += " 1 [USB ]";
    watcher.pollDevices();
    EXPECT_EQ (listChanges, 1);
    EXPECT_TRUE (watcher.getOutputDeviceNames().contains ("USB Interface"));
}

TEST_F (OutputDeviceWatcherTest, WithNoticesItLooksOnlyWhenTold)
{
    emulators::ChangeNotices notices;
    notices.announce();
    auto source = factory();
    source.watch = [&notices] (ChangeWatch::Notice notice)
    { return notices.watch (std::move (notice)); };
    constexpr int shortPeriodMs = 20;
    OutputDeviceWatcher watcher ({"Ulbrek"}, source, shortPeriodMs);
    sigslot::scoped_connection c = watcher.devicesChanged.connect ([this]
                                                                   { ++listChanges; });
    EXPECT_TRUE (watcher.followsNotices());

    const int scansBefore = system->scans;
    // A polling timer of that period would have run by now.
    ASSERT_TRUE (testing_support::runTimersDueWithin (shortPeriodMs * 10));
    EXPECT_EQ (system->scans, scansBefore) << "nothing is scanned while nothing is announced";

    system->outputs.push_back ({"USB Interface"});
    notices.notify();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                       { return listChanges == 1; }));
    EXPECT_TRUE (watcher.getOutputDeviceNames().contains ("USB Interface"));
}

TEST_F (OutputDeviceWatcherTest, WhenTheSourceGivesNoWatchItPolls)
{
    emulators::ChangeNotices silent; // never announcing: every watch asked for is none
    auto source = factory();
    source.watch = [&silent] (ChangeWatch::Notice notice)
    { return silent.watch (std::move (notice)); };
    OutputDeviceWatcher watcher ({"Ulbrek"}, source, 20);
    EXPECT_FALSE (watcher.followsNotices());

    const int scansBefore = system->scans;
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return system->scans > scansBefore; }));
}

TEST (OutputDeviceWatcherPlatform, StartsAndPollsWithoutASoundCard)
{
    OutputDeviceWatcher watcher ({"Ulbrek", "Zeltra"}, OutputDeviceWatcher::DeviceSource::system(), 0);
    watcher.pollDevices();
    for (const auto& name : watcher.getOutputDeviceNames())
        EXPECT_TRUE (name.isNotEmpty());
}
