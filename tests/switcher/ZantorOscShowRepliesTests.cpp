/*
 * Drives the remote control with messages as the switcher would send them and checks that its
 * model takes the values without sending them back. The messages go straight into handleMessage,
 * single replies through a table and whole shows as the text of one "/show" message, while the
 * connected emulator records what leaves the remote control. A test notes the emulator's message
 * count with mark() first, applies its replies, compares model values and then makes one local
 * change that must be the first message to arrive. Two small counters listen to the model's change
 * signals where the final values alone would not tell enough.
 */
#include "ZantorRemoteControlRig.h"

#include "support/MixerDocument.h"
#include "support/ShowDocument.h"
#include "switcher/ZantorBridgeConversions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using switcher_testing::oscMessage;
using switcher_testing::RemoteControlRig;

namespace
{
using A = juce::OSCArgument;

using ShowText = testing_support::ShowDocument;

/** Counts the changes of the members a show sets (scenes, layers, files, streams and the
    show-wide values). */
struct ModelChanges
{
    // Counting starts here, so construct it after the show that sets the baseline. The slots
    // capture this, so the object must stay where it was built; moving it would leave them
    // counting into the old place.
    explicit ModelChanges (ZantorInfo& m)
    {
        // Generic because the members hold different value types. The parameter is deduced as a
        // reference, so decltype needs std::decay_t before value_type can be named.
        auto watch = [this] (auto& property)
        {
            using T = typename std::decay_t<decltype (property)>::value_type;
            // Each scoped_connection ends its subscription when the vector is destroyed. The
            // vector is declared after count, so it goes first and no slot can outlive the
            // counter.
            connections.emplace_back (property.changed.connect ([this] (const T&)
                                                                { ++count; }));
        };
        // A test that expects a count of 0 only speaks for the members listed from here on. A new
        // member that shows set has to be added, or its changes go unnoticed.
        for (auto& scene : m.scenes)
        {
            watch (scene.name), watch (scene.layout), watch (scene.borderEnable), watch (scene.borderSize), watch (scene.borderColour);
            for (auto& l : scene.layers)
                watch (l.index), watch (l.name), watch (l.source), watch (l.sourceFile), watch (l.transform);
        }
        for (auto& f : m.mediaFiles)
            watch (f.name), watch (f.filePath), watch (f.mediaInStart), watch (f.pressMode);
        for (auto& s : m.streams)
            watch (s.index), watch (s.enabled), watch (s.name), watch (s.server), watch (s.streamKey), watch (s.bitRate);
        for (auto& s : m.audioSources)
            watch (s.name), watch (s.level), watch (s.enabled);
        // Members a show leaves alone, such as switchingMode and hdmiOut1, are not watched, and
        // neither is streamsClearing, which ClearingFlag counts separately.
        watch (m.showName), watch (m.transition), watch (m.transitionData), watch (m.transitionTime), watch (m.frameRate);
        watch (m.ftbEnable), watch (m.pgmOverlay), watch (m.pvwOverlay), watch (m.pvwScene), watch (m.logoFile);
        watch (m.logoEnable), watch (m.logoPosition), watch (m.newStreamBitRate), watch (m.invertWipe);
    }
    // Counts signals, not differences: a member that is reset and then given its old value again
    // adds 2, although it ends up unchanged.
    int count = 0;
    std::vector<sigslot::scoped_connection> connections;
};

/** Counts the rises and falls of the stream list's refill flag. */
struct ClearingFlag
{
    // Subscribes to the flag's changes only, so its value at construction is not counted. A
    // complete refill adds one rise and one fall; unequal numbers mean the flag was left in
    // another state than it started in.
    explicit ClearingFlag (ZantorInfo& m)
        : connection (m.streamsClearing.changed.connect ([this] (bool on)
                                                         { (on ? rises : falls)++; }))
    {
    }
    // Declared before the connection, so both are zero before the slot exists and still alive when
    // it is disconnected.
    int rises = 0, falls = 0;
    sigslot::scoped_connection connection;
};

// Every test gets its own emulator, connection and model, so no test sees values left by another.
// Within one test the model keeps everything received so far.
class ZantorShowRepliesTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can take a working
    // connection for granted. That matters because a closed connection sends nothing, and the
    // checks for silence would then prove little.
    void SetUp() override { ASSERT_TRUE (rig.connect()); }

    /** Applies a show text as the switcher's "/show" reply. */
    void receiveShow (const juce::String& text) { EXPECT_TRUE (model().handleMessage (oscMessage ("/show", {A (text)}))); }

    /** Expects nothing sent since `mark`: the next local change is the first message. */
    void expectNothingSentSince (size_t mark)
    {
        // An absence cannot be waited for, so the helper provokes one known message and waits for
        // that. An unwanted echo would add a line to the joined text and break the comparison.
        model().menuSelected.set ({}); // no bridge; a marker change follows
        // This overwrites scene 0's name and sends a message. Checks of that name belong before
        // the call, and a later check for silence needs a new mark and a name that has changed
        // again in between.
        model().scenes[0].name.set ("Local marker");
        EXPECT_EQ (rig.sentSince (mark, 1).joinIntoString ("\n"), "/show/scene/1/name s:Local marker");
    }

    // One object plays both roles: tests hand it messages as the remote control and read its
    // members as the ZantorInfo the counters watch.
    ZantorOscRemoteControl& model() { return *rig.remote; }

    // The rig declares its server before the remote control, so the port is known when the remote
    // is built and the remote is destroyed before the emulator.
    RemoteControlRig rig;
};
} // namespace

// The rows run in order on one model, and some rely on earlier ones. Rows for the same member
// alternate values so that a reply without effect shows up, and "clear" comes last because it
// checks every profile and the key stored by "stream key".
TEST_F (ZantorShowRepliesTest, ShowRepliesAreStoredWithoutEcho)
{
    auto& m = model();
    const auto mark = rig.mark();
    ClearingFlag clearing (m);
    // The fourth column is handleMessage's answer, not whether anything was stored:
    // "/show/current" and stream 26 are taken and ignored, while an unknown key, stream 0 and the
    // add and delete commands are refused. Numbers in addresses start at 1 and the model's at 0,
    // so "/show/stream/3" lands in streams[2] with index 2. An index of -1 marks a profile as
    // unused. In the "live running" row the first time sent becomes the second of the stored pair.
    switcher_testing::expectReplies (m, {
                                            {"wipe", "/show/transition", {A ("wipe")}, true, [&]
                                             { return m.transition.get() == ZantorInfo::transitionWipe; }},
                                            {"empty transition is fade", "/show/transition", {A ("")}, true, [&]
                                             { return m.transition.get() == ZantorInfo::transitionFade; }},
                                            {"cut", "/show/transition", {A ("cut")}, true, [&]
                                             { return m.transition.get() == ZantorInfo::transitionCut; }},
                                            {"none is fade", "/show/transition", {A ("none")}, true, [&]
                                             { return m.transition.get() == ZantorInfo::transitionFade; }},
                                            {"pattern", "/show/transition_data", {A ("corners")}, true, [&]
                                             { return m.transitionData.get() == ZantorInfo::patternCorners; }},
                                            {"empty pattern is none", "/show/transition_data", {A ("")}, true, [&]
                                             { return m.transitionData.get() == ZantorInfo::patternNone; }},
                                            {"name", "/show/name", {A ("Morning")}, true, [&]
                                             { return m.showName.get() == "Morning"; }},
                                            {"empty name", "/show/name", {A ("")}, true, [&]
                                             { return m.showName.get() == "Default"; }},
                                            {"overlay 6", "/show/PgmOverlay", {A ("6")}, true, [&]
                                             { return m.pgmOverlay.get() == 6; }},
                                            {"overlay 7", "/show/PgmOverlay", {A ("7")}, true, [&]
                                             { return m.pgmOverlay.get() == -1; }},
                                            {"overlay -3", "/show/PvwOverlay", {A ("-3")}, true, [&]
                                             { return m.pvwOverlay.get() == -1; }},
                                            {"overlay without digits", "/show/PvwOverlay", {A ("x")}, true, [&]
                                             { return m.pvwOverlay.get() == 0; }},
                                            {"show file", "/show/showfile", {A ("Show1")}, true, [&]
                                             { return m.showFile.get() == "Show1.zantorx"; }},
                                            {"show file with its extension", "/show/showfile", {A ("Show1.zantorx")}, true, [&]
                                             { return m.showFile.get() == "Show1.zantorx"; }},
                                            {"show file, other case", "/show/showfile", {A ("Show1.ZANTORX")}, true, [&]
                                             { return m.showFile.get() == "Show1.ZANTORX.zantorx"; }},
                                            {"live running", "/show/activeTimes", {A ("00:01:02"), A ("00:00:00")}, true, [&]
                                             { return m.live.get() && !m.record.get() && m.activeTimes.get() == std::pair<juce::String, juce::String> ("00:00:00", "00:01:02"); }},
                                            {"record", "/show/record", {A (1)}, true, [&]
                                             { return m.record.get(); }},
                                            {"record enabled", "/show/recordEnabled", {A (1)}, true, [&]
                                             { return m.recordEnabled.get(); }},
                                            {"live enabled, a string reads 0", "/show/liveEnabled", {A ("1")}, true, [&]
                                             { return !m.liveEnabled.get(); }},
                                            {"transition status, missing values 0", "/show/sceneTransitionStatus", {A (2), A (3)}, true, [&]
                                             { return m.sceneTransitionStatus.get().tie() == (ZantorInfo::TransitionStatusInfo{2, 3, 0, 0}).tie(); }},
                                            {"invert wipe", "/show/invert_wipe", {A (1)}, true, [&]
                                             { return m.invertWipe.get(); }},
                                            {"transition time", "/show/transition_time", {A (" -20")}, true, [&]
                                             { return m.transitionTime.get() == -20; }},
                                            {"second output", "/show/hdmiOut/2", {A ("multi")}, true, [&]
                                             { return m.hdmiOut2.get() == ZantorInfo::hdmiMulti; }},
                                            {"switching mode", "/show/switchingMode", {A ("preview")}, true, [&]
                                             { return m.switchingMode.get() == ZantorInfo::switchPreview; }},
                                            {"fade to black", "/show/FtbEnable", {A (1)}, true, [&]
                                             { return m.ftbEnable.get(); }},
                                            {"recording inputs", "/show/videoInRec", {A (1)}, true, [&]
                                             { return m.videoInRec.get(); }},
                                            {"on-air mode", "/show/onAirMode", {A ("recordStream")}, true, [&]
                                             { return m.onAirMode.get() == ZantorInfo::onAirRecordStream; }},
                                            {"frame rate", "/show/frameRate", {A (30)}, true, [&]
                                             { return m.frameRate.get() == 30; }},
                                            {"preview scene", "/show/PvwScene", {A ("3")}, true, [&]
                                             { return m.pvwScene.get() == 3; }},
                                            {"unsaved only for 1", "/show/unsavedScene", {A (2)}, true, [&]
                                             { return !m.unsavedScene.get(); }},
                                            {"media path", "/show/mediaPath", {A ("/media/usb"), A (1)}, true, [&]
                                             { return m.mediaPath.get() == "/media/usb" && m.mediaPathValid.get(); }},
                                            {"logo", "/show/logoFile", {A ("logo.png")}, true, [&]
                                             { return m.logoFile.get() == "logo.png"; }},
                                            {"logo on", "/show/logoEnable", {A (1)}, true, [&]
                                             { return m.logoEnable.get(); }},
                                            {"logo corner as a number", "/show/logoPosition", {A (2)}, true, [&]
                                             { return m.logoPosition.get() == ZantorInfo::logoBottomLeft; }},
                                            {"ignored", "/show/current", {A ("scene"), A (2)}, true, []
                                             { return true; }},
                                            {"program scene ignored", "/show/PgmScene", {A ("2")}, true, [&]
                                             { return m.pgmScene.get() == -1; }},
                                            {"unknown key", "/show/volume", {A (1)}, false, []
                                             { return true; }},
                                            {"stream 3 disabled", "/show/stream/3/enabled", {A ("false")}, true, [&]
                                             { return !m.streams[2].enabled.get() && m.streams[2].index.get() == 2; }},
                                            {"stream 3 enabled", "/show/stream/3/enabled", {A ("true")}, true, [&]
                                             { return m.streams[2].enabled.get(); }},
                                            {"an int is not true", "/show/stream/3/enabled", {A (1)}, true, [&]
                                             { return !m.streams[2].enabled.get(); }},
                                            {"an unknown field marks the profile in use", "/show/stream/4/colour", {A ("x")}, true, [&]
                                             { return m.streams[3].index.get() == 3; }},
                                            {"stream key", "/show/stream/4/stream_key", {A ("secret")}, true, [&]
                                             { return m.streams[3].streamKey.get() == "secret"; }},
                                            {"stream 0", "/show/stream/0/name", {A ("x")}, false, [&]
                                             { return m.streams[0].index.get() == -1; }},
                                            {"stream 26 ignored", "/show/stream/26/name", {A ("x")}, true, []
                                             { return true; }},
                                            {"add is a command", "/show/stream/add", {A ("x")}, false, []
                                             { return true; }},
                                            {"delete is a command", "/show/stream/delete", {A (1)}, false, []
                                             { return true; }},
                                            {"clear", "/show/stream/clear", {}, true, [&]
                                             { return std::all_of (m.streams.begin(), m.streams.end(), [] (auto& s)
                                                                   { return s.index.get() == -1; }) &&
                                                      m.streams[3].streamKey.get() == "secret"; }},
                                        });
    // Only the "clear" row may touch the flag. The matching fall shows that it is lowered again
    // once the profiles are marked unused.
    EXPECT_EQ (clearing.rises, 1);
    EXPECT_EQ (clearing.falls, 1);
    expectNothingSentSince (mark);
}

// An attribute missing from a show means its default, not "unchanged". Settings that are not part
// of a show must survive loading one.
TEST_F (ZantorShowRepliesTest, AShowWithoutAttributesGivesTheDefaultsAndKeepsTheRest)
{
    auto& m = model();
    // Values the show leaves alone, received first so that nothing is sent.
    m.handleMessage (oscMessage ("/show/switchingMode", {A ("studioLeft")}));
    m.handleMessage (oscMessage ("/show/hdmiOut/1", {A ("preview")}));
    m.handleMessage (oscMessage ("/audio_settings/fixed_level", {A (1)}));
    // The wipe and the overlay differ from the expected defaults, fade and 0, so the checks below
    // cannot pass merely because the show was ignored.
    m.handleMessage (oscMessage ("/show/transition", {A ("wipe")}));
    m.handleMessage (oscMessage ("/show/PgmOverlay", {A ("3")}));
    const auto mark = rig.mark();
    receiveShow ("<ZantorShow/>");

    EXPECT_EQ (m.showName.get(), "Default");
    EXPECT_EQ (m.transition.get(), ZantorInfo::transitionFade);
    EXPECT_EQ (m.transitionData.get(), ZantorInfo::patternNone);
    EXPECT_FALSE (m.invertWipe.get());
    EXPECT_EQ (m.transitionTime.get(), 500);
    EXPECT_EQ (m.frameRate.get(), 60);
    // Fade to black defaults to on, unlike invertWipe, so a missing attribute must not simply be
    // read as false.
    EXPECT_TRUE (m.ftbEnable.get());
    EXPECT_EQ (m.pgmOverlay.get(), 0);
    EXPECT_EQ (m.pvwOverlay.get(), 0);
    EXPECT_EQ (m.pvwScene.get(), 0);
    EXPECT_EQ (m.logoPosition.get(), ZantorInfo::logoTopLeft);
    EXPECT_EQ (m.newStreamBitRate.get(), ZantorInfo::streamMedium);
    // These three were received before the show and are not in it, so they keep the values from
    // the start of the test.
    EXPECT_EQ (m.switchingMode.get(), ZantorInfo::switchStudioLeft);
    EXPECT_EQ (m.hdmiOut1.get(), ZantorInfo::hdmiPreview);
    EXPECT_TRUE (m.audioSettings.fixedLevel.get());
    expectNothingSentSince (mark);
}

TEST_F (ZantorShowRepliesTest, ScenesLayersAndStreamsAreReplacedAsTheShowHasThem)
{
    auto& m = model();
    // Left-overs that the show must clear: a layer in use in every scene, names, streams.
    for (int k = 0; k < ZantorInfo::numScenes; ++k)
    {
        // Layer 6 in the address is layers[5], beyond the three layers the show gives scene 0. It
        // can only become unused if the load clears slots as well as filling them.
        m.handleMessage (oscMessage ("/show/scene/" + juce::String (k + 1) + "/layer/6/name", {A ("old")}));
        m.handleMessage (oscMessage ("/show/scene/" + juce::String (k + 1) + "/name", {A ("old")}));
    }
    // Becomes streams[8]. The show has a single profile, so this one must end up unused and
    // without a name.
    m.handleMessage (oscMessage ("/show/stream/9/name", {A ("old")}));
    // Becomes mediaFiles[4], just outside the three files of the show. Unlike layers and streams,
    // media files beyond the show's are not cleared.
    m.handleMessage (oscMessage ("/show/MediaFiles/5/name", {A ("kept")}));
    // Scene 1 gets one layer, so layers[2] is a surplus slot whose transform would be emptied. The
    // drag flag must prevent that and leave the full-frame transform checked below.
    m.scenes[1].layers[2].transformDragging.set (true);
    const auto mark = rig.mark();
    ClearingFlag clearing (m);

    ShowText show;
    // Two scenes, with three layers and one. Scene 0 should therefore hold indices 0, 1, 2 and
    // then -1, scene 1 should hold 0 and then -1, and the remaining scenes only -1.
    show.layersPerScene = {3, 1};
    show.streamRates = {"stream_high"};
    show.mediaFiles = 3;
    receiveShow (show.text());

    for (int k = 0; k < ZantorInfo::numScenes; ++k)
    {
        const auto& scene = m.scenes[(size_t)k];
        for (int j = 0; j < ZantorInfo::numLayers; ++j)
            EXPECT_EQ (scene.layers[(size_t)j].index.get(), j < (k == 0 ? 3 : k == 1 ? 1
                                                                                     : 0)
                                                                ? j
                                                                : -1)
                << k << "/" << j;
        // A scene the show lacks loses its old name instead of keeping it. Only the first two get
        // the names that ShowDocument writes, "Show scene 0" and "Show scene 1".
        EXPECT_EQ (scene.name.get(), k < 2 ? "Show scene " + juce::String (k) : juce::String()) << k;
    }
    EXPECT_EQ (m.scenes[0].layout.get(), 1);
    EXPECT_EQ (m.scenes[0].borderColour.get(), juce::Colour (0xff112233u));
    EXPECT_EQ (m.scenes[0].layers[2].name.get(), "L0.2");
    EXPECT_EQ (m.scenes[0].layers[2].source.get(), MultiLayerSource::videoInput);
    // Comparing the text form checks all twelve numbers at once and prints them in full on a
    // failure.
    EXPECT_EQ (transformInfoToText (m.scenes[0].layers[2].transform.get()), "0 0 1920 1080 | 0 0 1920 1080 | 1 2 3 4");
    // A slot beyond the scene's layers gets empty values and no transform.
    const auto& beyond = m.scenes[0].layers[5];
    EXPECT_TRUE (beyond.name.get().isEmpty());
    EXPECT_EQ (beyond.source.get(), MultiLayerSource::none);
    EXPECT_EQ (transformInfoToText (beyond.transform.get()), "0 0 0 0 | 0 0 0 0 | 0 0 0 0");
    // A drag keeps its transform.
    EXPECT_EQ (transformInfoToText (m.scenes[1].layers[2].transform.get()), "0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080");
    // Scene 2 is the first one missing from the show, so it stands for the scenes that are reset
    // to layout 0 without a border.
    EXPECT_EQ (m.scenes[2].layout.get(), 0);
    EXPECT_FALSE (m.scenes[2].borderEnable.get());

    EXPECT_EQ (m.streams[0].index.get(), 0);
    EXPECT_EQ (m.streams[0].bitRate.get(), ZantorInfo::streamHigh);
    EXPECT_EQ (m.streams[0].streamKey.get(), "k0");
    EXPECT_TRUE (m.streams[0].enabled.get());
    // Starts at 1 because the show fills only profile 0. The loop passes streams[8], which was
    // named "old" above.
    for (int s = 1; s < ZantorInfo::numStreams; ++s)
    {
        EXPECT_EQ (m.streams[(size_t)s].index.get(), -1);
        EXPECT_TRUE (m.streams[(size_t)s].name.get().isEmpty());
    }
    // The rate for new streams is not set on its own here; it follows the show's profile.
    EXPECT_EQ (m.newStreamBitRate.get(), ZantorInfo::streamHigh);
    // The whole list is refilled under a single rise and fall, not one for each profile.
    EXPECT_EQ (clearing.rises, 1);
    EXPECT_EQ (clearing.falls, 1);

    EXPECT_EQ (m.mediaFiles[2].name.get(), "clip2");
    EXPECT_EQ (m.mediaFiles[2].mediaInStart.get(), 0.5f);
    EXPECT_EQ (m.mediaFiles[2].mediaOutEnd.get(), 1.0f);
    EXPECT_EQ (m.mediaFiles[2].pressMode.get(), NimblPad::PressModeType (1));
    EXPECT_EQ (m.mediaFiles[4].name.get(), "kept");
    expectNothingSentSince (mark);
}

// A show may hold more scenes than the model has room for. The surplus must be dropped without
// disturbing the scenes that fit.
TEST_F (ZantorShowRepliesTest, OnlyTheFirstSevenScenesAreFilled)
{
    auto& m = model();
    ShowText show;
    // Nine scenes of two layers each, two scenes too many. An index of 1 in layers[1] then proves
    // that a scene was filled.
    show.layersPerScene = std::vector<int> (9, 2);
    receiveShow (show.text());
    for (const auto& scene : m.scenes)
        EXPECT_EQ (scene.layers[1].index.get(), 1);
    // scratchScene is held apart from m.scenes, so the eighth scene must not spill into it.
    EXPECT_TRUE (m.scratchScene.name.get().isEmpty());
    EXPECT_EQ (m.scratchScene.layers[0].index.get(), -1);
}

// Changing newStreamBitRate normally sets the rate of every profile in use. While a show loads,
// that spreading has to stay off, or the rates just read would be overwritten and sent.
TEST_F (ZantorShowRepliesTest, ProfilesOfDifferentRatesKeepTheirOwn)
{
    auto& m = model();
    const auto mark = rig.mark();
    ShowText show;
    show.streamRates = {"stream_low", "stream_high", "stream_medium"};
    receiveShow (show.text());
    // The first profile decides: with low, high and medium in the show, the rate for new streams
    // becomes low.
    EXPECT_EQ (m.newStreamBitRate.get(), ZantorInfo::streamLow);
    EXPECT_EQ (m.streams[0].bitRate.get(), ZantorInfo::streamLow);
    EXPECT_EQ (m.streams[1].bitRate.get(), ZantorInfo::streamHigh);
    EXPECT_EQ (m.streams[2].bitRate.get(), ZantorInfo::streamMedium);
    expectNothingSentSince (mark);

    // A user's choice still sets every profile in use.
    const auto userMark = rig.mark();
    // The change from low to high is a local one, so it must spread and be sent. The mark above is
    // taken after expectNothingSentSince, whose own message would otherwise count as one of the
    // two awaited.
    m.newStreamBitRate.set (ZantorInfo::streamHigh);
    // Profile 2 is already at high, so the two messages waited for are those of profiles 1 and 3,
    // which come from low and medium.
    const auto sent = rig.sentSince (userMark, 2);
    EXPECT_TRUE (sent.contains ("/show/stream/1/bit_rate s:stream_high")) << sent.joinIntoString ("\n");
    EXPECT_TRUE (sent.contains ("/show/stream/3/bit_rate s:stream_high")) << sent.joinIntoString ("\n");
}

// The mixer travels inside the show text, so one "/show" message has to fill audio sources, scenes
// and show-wide values together.
TEST_F (ZantorShowRepliesTest, TheShowsMixerIsAppliedWithoutSendingAnything)
{
    auto& m = model();
    const auto mark = rig.mark();
    ShowText show;
    show.rootAttributes = "name=\"With mixer\"";
    show.mixer = testing_support::MixerDocument().text();
    show.layersPerScene = {1};
    receiveShow (show.text());
    EXPECT_EQ (m.audioSources[26].name.get(), "Host mic");
    EXPECT_EQ (m.scenes[0].layers[0].index.get(), 0);
    EXPECT_EQ (m.showName.get(), "With mixer");
    // The hold must be released by the end of the load, not left in place for later changes.
    EXPECT_FALSE (m.audioHold.isHeld());
    expectNothingSentSince (mark);

    // A mixer the reader refuses resets the sources here only.
    testing_support::MixerDocument broken;
    // A word instead of a number makes the reader refuse the mixer, while the show around it stays
    // well formed.
    broken.sources[0].level = "loud";
    show.mixer = broken.text();
    const auto brokenMark = rig.mark();
    receiveShow (show.text());
    // The first load filled this source, so finding it disabled shows that the refused mixer reset
    // the sources instead of leaving the old ones.
    EXPECT_FALSE (m.audioSources[26].enabled.get());
    // Loading the show again put "Show scene 0" back as the name of scene 0, so the helper's
    // marker is a real change for the second time.
    expectNothingSentSince (brokenMark);
}

// The message itself still counts as handled, because receiveShow expects true; only its text is
// rejected.
TEST_F (ZantorShowRepliesTest, TextThatIsNoShowKeepsTheModel)
{
    auto& m = model();
    ShowText show;
    show.layersPerScene = {2};
    show.streamRates = {"stream_high"};
    receiveShow (show.text());
    const auto mark = rig.mark();
    // Built after the valid show, so its many changes are not counted and the expected total is
    // exactly 0.
    ModelChanges changes (m);
    // Four ways to fail: plain words, a well-formed document with the wrong root element, an empty
    // text and a root tag that breaks off.
    for (const auto* text : {"not a document", "<Show name=\"x\"/>", "", "<ZantorShow"})
        receiveShow (text);
    EXPECT_EQ (changes.count, 0);
    // The scene's second layer and the first profile are still in use, so a rejected text does not
    // clear the model before it is refused.
    EXPECT_EQ (m.scenes[0].layers[1].index.get(), 1);
    EXPECT_EQ (m.streams[0].index.get(), 0);
    expectNothingSentSince (mark);
}

// A load may not pass through defaults or empty slots on its way to the final values, since each
// detour would signal a change to whoever listens.
TEST_F (ZantorShowRepliesTest, TheSameShowTwiceChangesNothing)
{
    auto& m = model();
    ShowText show;
    // The values differ from the defaults, for example 30 against a frame rate of 60 and wipe
    // against fade. Resetting first and then reading would therefore be counted.
    show.rootAttributes = "name=\"Twice\" transition=\"wipe\" frameRate=\"30\" logoPosition=\"bottomRight\" PgmOverlay=\"2\"";
    // Covers a partly filled scene, one with many layers and one with none, so both filling and
    // clearing slots must leave equal values alone.
    show.layersPerScene = {3, 10, 0};
    show.streamRates = {"stream_low", "stream_high"};
    show.mediaFiles = 7;
    show.mixer = testing_support::MixerDocument().text();
    receiveShow (show.text());
    const auto mark = rig.mark();
    ModelChanges changes (m);
    receiveShow (show.text());
    EXPECT_EQ (changes.count, 0);
    expectNothingSentSince (mark);
}
