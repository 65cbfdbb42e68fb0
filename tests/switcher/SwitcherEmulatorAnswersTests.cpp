#include "ZantorRemoteControlRig.h"

#include <gtest/gtest.h>

using switcher_testing::RemoteControlRig;

namespace
{
/** The remote control against the emulator as its program runs it: it answers what a
    switcher confirms, and its show is the one every test's emulator serves. */
struct AnsweringSwitcher : ::testing::Test
{
    void SetUp() override
    {
        rig.server.setAnswersCommands (true);
        ASSERT_TRUE (rig.connect());
    }

    ZantorOscRemoteControl& model() { return *rig.remote; }
    static bool waitFor (const std::function<bool()>& condition) { return testing_support::runMessageLoopUntil (condition, 3000); }

    RemoteControlRig rig;
};
} // namespace

TEST_F (AnsweringSwitcher, TheProgramsShowIsAShowTheProgramAccepts)
{
    model().requestShow();
    ASSERT_TRUE (waitFor ([&]
                          { return model().scenes[1].name.get() == "SCENE B"; }));
    EXPECT_EQ (model().showName.get(), "Default");
    EXPECT_EQ (model().scenes[0].name.get(), "SCENE A");
    // A custom scene of one layer, and a picture-in-picture scene of the first layout.
    EXPECT_EQ (model().scenes[0].layout.get(), -1);
    EXPECT_EQ (model().scenes[1].layout.get(), 0);
    EXPECT_EQ (model().scenes[1].layers[0].index.get(), 0);
    EXPECT_EQ (model().scenes[1].layers[1].index.get(), 1);
    EXPECT_EQ (model().scenes[1].layers[2].index.get(), -1);
}

TEST_F (AnsweringSwitcher, AStreamProfileAddFillsTheNextProfile)
{
    const auto mark = rig.mark();
    model().addStream();
    ASSERT_TRUE (waitFor ([&]
                          { return model().streams[0].index.get() == 0 && model().streams[0].name.get() == "New Profile"; }));
    EXPECT_FALSE (model().streams[0].enabled.get());
    EXPECT_EQ (model().streams[1].index.get(), -1);
    // The answer is taken without a word back: the add and its bit rate, nothing more.
    EXPECT_EQ (rig.sentSince (mark, 2), (juce::StringArray{"/show/stream/add s:New Profile", "/show/stream/1/bit_rate s:stream_medium"}));
}

TEST_F (AnsweringSwitcher, AnAudioSourceEnableIsConfirmedAndNotSentAgain)
{
    const auto mark = rig.mark();
    model().audioSources[3].enabled.set (true);
    EXPECT_EQ (rig.sentSince (mark, 1), juce::StringArray{"/audioSource/4/enable i:1"});
    EXPECT_TRUE (model().audioSources[3].enabled.get());
}

TEST_F (AnsweringSwitcher, AWifiScanListsTheNetworksAndEnds)
{
    bool complete = false;
    sigslot::scoped_connection c = model().wifiScanComplete.connect ([&]
                                                                     { complete = true; });
    model().wifiScan();
    ASSERT_TRUE (waitFor ([&]
                          { return complete; }));
    const auto points = model().wifiAccessPoints.get();
    ASSERT_EQ (points.size(), 2u);
    EXPECT_EQ (points[0].ssid, "Studio");
    EXPECT_TRUE (points[0].connected);
    EXPECT_TRUE (points[0].secured);
    EXPECT_FLOAT_EQ (points[0].signalLevel, 0.8f);
    EXPECT_EQ (points[1].ssid, "Guest");
    EXPECT_FALSE (points[1].secured);
}
