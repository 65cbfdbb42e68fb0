/*
 * Checks the starting values of ZantorInfo, its two resets, the links between sends, moving a
 * model and mirroring one model into another, then a few free conversion helpers. The fixture
 * gives each of its tests a fresh model. Listeners connected to a property's changed signal count
 * or record what is emitted, which is how the tests tell a silent operation from one that
 * announces a change. The expected numbers are written out as literals, so a changed default or
 * enum value shows up here.
 */
#include "switcher/ZantorInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace
{
/** Counts every change of every property a record lists for linking. */
template <typename Record>
void countChanges (Record& record, int& count, std::vector<sigslot::scoped_connection>& connections)
{
    // Unpacks the tuple from linkedProperties() and connects one listener to each element through
    // a comma fold. The elements bind by reference, so the listeners sit on the record's own
    // properties. The counter is captured by reference too and has to outlive the connections.
    std::apply ([&] (auto&... property)
                { (connections.emplace_back (property.changed.connect ([&count] (const auto&)
                                                                       { ++count; })),
                   ...); },
                record.linkedProperties());
}

/** Counts every change of a source's processing blocks. */
void countProcessingChanges (ZantorInfo::AudioSource& source, int& count, std::vector<sigslot::scoped_connection>& connections)
{
    // The eight blocks share one counter and one connection list, so the total does not tell which
    // block emitted. A new processing block needs its own line here, or its changes go uncounted.
    countChanges (source.dsp, count, connections);
    countChanges (source.eq, count, connections);
    countChanges (source.hpf, count, connections);
    countChanges (source.gate, count, connections);
    countChanges (source.comp, count, connections);
    countChanges (source.deesser, count, connections);
    countChanges (source.exciter, count, connections);
    countChanges (source.pan, count, connections);
}

// The transform expected of new layers and overlays: all three rectangles start at the origin and
// span 1920 by 1080. The first is sourceRect, the one the linking test reads back.
const ZantorInfo::TransformInfo fullFrame{{0, 0, 1920, 1080}, {0.0f, 0.0f, 1920.0f, 1080.0f}, {0, 0, 1920, 1080}};
} // namespace

// The model is large: tests build it on the heap, as the program does.
class ZantorInfoTest : public ::testing::Test
{
protected:
    // GoogleTest constructs a new fixture object for each test, so this initialiser runs again and
    // no value or listener passes from one test to the next.
    std::unique_ptr<ZantorInfo> model = std::make_unique<ZantorInfo>();
};

TEST_F (ZantorInfoTest, NewModelHasTheLayoutNumbersAndNumbersItsInputsAndSources)
{
    EXPECT_EQ (model->version, 4);
    EXPECT_EQ (model->audioSettings.version, 8);
    EXPECT_EQ (model->device.fan.get(), 127);
    EXPECT_EQ (model->device.usb1Role.get(), 0);
    // An input's index equals its place in the array. The sources below follow the same rule, and
    // a source's index survives its reset.
    for (int i = 0; i < ZantorInfo::numVideoInputs; ++i)
        EXPECT_EQ (model->videoInputs[(size_t)i].index.get(), i);
    for (int i = 0; i < ZantorInfo::numAudioSources; ++i)
    {
        EXPECT_EQ (model->audioSources[(size_t)i].index.get(), i);
        EXPECT_EQ (model->audioSources[(size_t)i].version, 2);
        EXPECT_EQ (model->audioSources[(size_t)i].dsp.version, 1);
    }
}

TEST_F (ZantorInfoTest, NewShowHasEmptyScenesWithFullFrameLayers)
{
    EXPECT_EQ (model->switchingMode.get(), ZantorInfo::switchInstant);
    EXPECT_EQ (model->frameRate.get(), 25);
    EXPECT_EQ (model->transition.get(), ZantorInfo::transitionFade);
    EXPECT_EQ (model->transitionData.get(), ZantorInfo::patternNone);
    EXPECT_EQ (model->transitionTime.get(), 100);
    // In both scene properties -1 stands for no scene, since 0 is already the first one.
    EXPECT_EQ (model->pgmScene.get(), -1);
    EXPECT_EQ (model->pvwScene.get(), -1);
    const auto status = model->sceneTransitionStatus.get();
    // std::tie takes only lvalues, which is why the status is first copied into a local. The
    // tuples then compare all four fields at once.
    EXPECT_EQ (std::tie (status.a, status.b, status.c, status.d), std::make_tuple (-1, -1, 0, 0));

    // Shared by the numbered scenes and the scratch scene, which is a separate member that the
    // loop over scenes does not reach.
    auto expectEmptyScene = [] (const ZantorInfo::SceneInfo& scene)
    {
        EXPECT_TRUE (scene.name.get().isEmpty());
        EXPECT_EQ (scene.layout.get(), -1);
        EXPECT_FALSE (scene.borderEnable.get());
        EXPECT_EQ (scene.borderSize.get(), 2);
        // The top byte ff is full opacity and the three equal bytes 2c make a dark grey.
        EXPECT_EQ (scene.borderColour.get().getARGB(), 0xff2c2c2cu);
        for (const auto& layer : scene.layers)
        {
            // An unused layer has index -1 and no source, yet already carries a full-frame
            // transform.
            EXPECT_EQ (layer.index.get(), -1);
            EXPECT_EQ (layer.source.get(), MultiLayerSource::none);
            EXPECT_TRUE (propertyValuesEqual (layer.transform.get(), fullFrame));
        }
    };
    for (const auto& scene : model->scenes)
        expectEmptyScene (scene);
    expectEmptyScene (model->scratchScene);
}

TEST_F (ZantorInfoTest, NewMediaOverlayAndStreamRecordsAreUnused)
{
    for (const auto& media : model->mediaFiles)
    {
        EXPECT_EQ (std::make_tuple (media.mediaInStart.get(), media.mediaInEnd.get(), media.mediaOutStart.get(), media.mediaOutEnd.get()),
                   std::make_tuple (0.0f, 0.0f, 1.0f, 1.0f));
        EXPECT_EQ (media.pressMode.get(), NimblPad::toggle);
        EXPECT_EQ (media.nextSceneType.get(), ZantorInfo::finishedNone);
    }
    for (const auto& overlay : model->overlayFiles)
        EXPECT_TRUE (propertyValuesEqual (overlay.transform.get(), fullFrame));
    // The same -1 that toOverlaySlot gives for a number outside the slots.
    EXPECT_EQ (model->pgmOverlay.get(), -1);
    EXPECT_EQ (model->pvwOverlay.get(), -1);
    for (const auto& stream : model->streams)
    {
        // A stream record with index -1 is free. streamProfilesInUse() counts the others, so it is
        // 0 for a new model and 3 once three records have been given an index.
        EXPECT_EQ (stream.index.get(), -1);
        EXPECT_EQ (stream.bitRate.get(), ZantorInfo::streamMedium);
    }
    EXPECT_EQ (model->newStreamBitRate.get(), ZantorInfo::streamMedium);
    EXPECT_EQ (model->streamProfilesInUse(), 0);
    EXPECT_EQ (model->onAirMode.get(), ZantorInfo::onAirStream);
    EXPECT_EQ (model->logoPosition.get(), ZantorInfo::logoTopLeft);
}

TEST_F (ZantorInfoTest, NewVideoInputsHaveNoSourceAndAnOpenKeyer)
{
    for (const auto& input : model->videoInputs)
    {
        EXPECT_EQ (input.source.get(), ZantorInfo::videoNone);
        // Pins the number behind the enumerator: no source is 8, not 0, so a field filled with
        // zero would not mean an input without a source.
        EXPECT_EQ ((int)input.source.get(), 8);
        EXPECT_EQ (input.keyMode.get(), ZantorInfo::keyNone);
        EXPECT_EQ (input.chromaKeyColour.get(), 0xff00u);
        // Exact comparison works here because 0.25 and 1.0 have exact binary forms.
        EXPECT_EQ (input.engA.get(), 0.25f);
        EXPECT_EQ (input.engMaskW.get(), 1.0f);
        EXPECT_EQ (input.engMaskH.get(), 1.0f);
    }
    EXPECT_EQ (model->hdmiOut1.get(), ZantorInfo::hdmiProgram);
    EXPECT_EQ (model->hdmiOut2.get(), ZantorInfo::hdmiProgram);
}

TEST_F (ZantorInfoTest, NewAudioSettingsMasterAndAutoSwitching)
{
    const auto& settings = model->audioSettings;
    EXPECT_TRUE (settings.hdmiOutEnabled.get());
    // One expected value per output selection; the fifth, seventh and eighth are 1. The loop bound
    // comes from outputMixSelections, so this array must grow along with it.
    const int selections[] = {0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0};
    for (size_t i = 0; i < settings.outputMixSelections.size(); ++i)
        EXPECT_EQ ((int)settings.outputMixSelections[i].get(), selections[i]) << "selection " << i + 1;
    EXPECT_EQ (settings.sceneAudioMasks.size(), 7u);
    EXPECT_EQ (settings.mediaAudioMasks.size(), 7u);
    EXPECT_EQ (settings.inputAudioMasks.size(), 6u);

    EXPECT_EQ ((int)model->masterDelay.displayUnit.get(), 1);
    EXPECT_FALSE (model->masterComp.on.get());
    // Order of the tuple: threshold, ratio, attack, release, gain.
    EXPECT_EQ (std::make_tuple (model->masterComp.threshold.get(), model->masterComp.ratio.get(), model->masterComp.attack.get(),
                                model->masterComp.release.get(), model->masterComp.gain.get()),
               std::make_tuple (-20.0f, 2.0f, 1.0f, 20.0f, 2.0f));

    EXPECT_EQ (model->autoSwitchItems.size(), 13u);
    for (const auto& item : model->autoSwitchItems)
        EXPECT_EQ ((int)item.priority.get(), 1);
    EXPECT_EQ (model->buttons.size(), 112u);
}

TEST_F (ZantorInfoTest, NewAudioSourceHasLinkedSendsAndEveryBlockOff)
{
    const auto& source = model->audioSources[4];
    EXPECT_EQ ((int)source.type.get(), -1);
    EXPECT_EQ (source.position.get(), -1);
    for (const auto& send : source.mixes)
    {
        // Sends start out linked, so a new source's sends follow its stream send, mixes[0], until
        // a link is cleared.
        EXPECT_TRUE (send.link.get());
        EXPECT_EQ (send.level.get(), 0.0f);
        EXPECT_FALSE (send.mute.get());
    }
    // A new source is not the same as a reset one. These blocks start off and the gate range is 9,
    // while resetProcessingToDefaults() switches them on and sets the range to 91.
    EXPECT_FALSE (source.eq.on.get());
    EXPECT_FALSE (source.gate.on.get());
    EXPECT_FALSE (source.comp.on.get());
    EXPECT_FALSE (source.deesser.on.get());
    EXPECT_FALSE (source.exciter.on.get());
    EXPECT_EQ (source.gate.range.get(), 9.0f);
    EXPECT_EQ ((int)source.wireless.type.get(), 5);
    EXPECT_EQ ((int)source.wireless.gainwiseMode.get(), 2);
}

TEST_F (ZantorInfoTest, LinkedSendsFollowTheStreamSend)
{
    auto& mixes = model->audioSources[0].mixes;
    // Both links are cleared before the stream send's level changes, so sends 3 and 4 stay at 0
    // while it goes to 0.5. Only send 3 is linked again, which leaves send 4 as the control.
    mixes[3].link.set (false);
    mixes[4].link.set (false);
    mixes[0].level.set (0.5f);

    mixes[3].link.set (true); // takes the stream send's level and mute
    EXPECT_EQ (mixes[3].level.get(), 0.5f);
    EXPECT_EQ (mixes[4].level.get(), 0.0f);

    mixes[0].mute.set (true);
    EXPECT_TRUE (mixes[3].mute.get());
    // Send 11 was never unlinked, so it shows that links present from the start work as well as
    // one made again.
    EXPECT_TRUE (mixes[11].mute.get());
    EXPECT_FALSE (mixes[4].mute.get()); // not linked

    // Clearing the mute travels over the link just as setting it does.
    mixes[0].mute.set (false);
    EXPECT_FALSE (mixes[3].mute.get());
    EXPECT_FALSE (mixes[4].mute.get());
}

TEST_F (ZantorInfoTest, UnlinkedSendTakesItsDisabledStateAsMute)
{
    auto& send = model->audioSources[2].mixes[5];
    // The order matters: the mute is taken from disabled at the moment the link is cleared.
    // Nothing has set the mute here, so a true result can only come from disabled.
    send.disabled.set (true);
    send.link.set (false);
    EXPECT_TRUE (send.mute.get());

    auto& other = model->audioSources[2].mixes[6];
    // The opposite case: the mute is already true, and unlinking overwrites it with the false in
    // disabled instead of keeping it.
    other.mute.set (true);
    other.link.set (false); // disabled is false
    EXPECT_FALSE (other.mute.get());
}

TEST_F (ZantorInfoTest, ProcessingResetSwitchesBlocksOnAndKeepsTheToneBlock)
{
    auto& source = model->audioSources[1];
    // Two groups of values are set here. The dsp values, the gate's hold and hysteresis and the
    // deesser's gain must survive the reset; the low gain, the high-pass switch and the pan values
    // must be replaced.
    source.dsp.depth.set (40);
    source.dsp.processing.set (true);
    source.gate.hold.set (75.0f);
    source.gate.hysteresis.set (0.5f);
    source.deesser.gain.set (3.0f);
    source.eq.lowGain.set (6.0f);
    source.hpf.on.set (true);
    source.pan.on.set (true);
    source.pan.pan.set (10.0f);

    source.resetProcessingToDefaults();

    EXPECT_TRUE (source.eq.on.get());
    EXPECT_TRUE (source.eq.lowOn.get());
    EXPECT_TRUE (source.eq.midOn.get());
    EXPECT_TRUE (source.eq.highOn.get());
    EXPECT_EQ (source.eq.lowGain.get(), 0.0f);
    EXPECT_TRUE (source.gate.on.get());
    EXPECT_TRUE (source.comp.on.get());
    EXPECT_TRUE (source.deesser.on.get());
    EXPECT_TRUE (source.exciter.on.get());
    // Unlike the five blocks above, hpf and pan are switched off by the reset. Pan also goes from
    // 10 back to 50.
    EXPECT_FALSE (source.hpf.on.get());
    EXPECT_FALSE (source.pan.on.get());
    EXPECT_EQ (source.pan.pan.get(), 50.0f);
    EXPECT_EQ (source.gate.range.get(), 91.0f);

    // The reset is partial. A field added to one of these blocks is either reset or kept, and this
    // test is the place to state which.
    EXPECT_EQ (source.dsp.depth.get(), 40);
    EXPECT_TRUE (source.dsp.processing.get());
    EXPECT_EQ (source.gate.hold.get(), 75.0f);
    EXPECT_EQ (source.gate.hysteresis.get(), 0.5f);
    EXPECT_EQ (source.deesser.gain.get(), 3.0f);
}

TEST_F (ZantorInfoTest, ProcessingResetOfAResetSourceEmitsNothing)
{
    auto& source = model->audioSources[1];
    // This first reset is needed because a new source has its blocks off, so resetting it does
    // cause changes. The listeners are connected afterwards and see only the second reset.
    source.resetProcessingToDefaults();

    int changes = 0;
    // Declared after the counter, so it is destroyed first and the scoped connections are cut
    // while the counter still exists.
    std::vector<sigslot::scoped_connection> connections;
    countProcessingChanges (source, changes, connections);
    source.resetProcessingToDefaults();
    EXPECT_EQ (changes, 0);
}

TEST_F (ZantorInfoTest, SourceResetKeepsIndexAndVersion)
{
    auto& source = model->audioSources[7];
    source.version = 2;
    source.name.set ("GUITAR");
    source.enabled.set (true);
    // Unlinked first, so that 0.7 is this send's own level. The reset has to restore the link as
    // well as the level.
    source.mixes[2].link.set (false);
    source.mixes[2].level.set (0.7f);
    source.wireless.type.set (WirelessMicrophoneType (1));
    source.wireless.uncarried.set (4);
    source.usbHosting.pid.set (0x1234);
    source.txRfId.set ("RF-1");

    source.resetToDefaults();

    // The index ties the source to its place in the array, so a reset must not clear it.
    EXPECT_EQ (source.index.get(), 7);
    EXPECT_EQ (source.version, 2);
    EXPECT_TRUE (source.name.get().empty());
    EXPECT_FALSE (source.enabled.get());
    EXPECT_TRUE (source.mixes[2].link.get());
    EXPECT_EQ (source.mixes[2].level.get(), 0.0f);
    // The same wireless type a new source starts with; the test had changed it to 1.
    EXPECT_EQ ((int)source.wireless.type.get(), 5);
    EXPECT_EQ (source.wireless.uncarried.get(), 0);
    EXPECT_EQ (source.usbHosting.pid.get(), 0);
    EXPECT_TRUE (source.txRfId.get().empty());
    // A new source has this switch off, so true proves that resetToDefaults() also runs the
    // processing reset.
    EXPECT_TRUE (source.eq.on.get()); // the processing reset is part of it
}

TEST_F (ZantorInfoTest, MoveKeepsValuesDropsListenersAndKeepsSendLinks)
{
    model->scenes[2].name.set ("Interview");
    model->scenes[2].layers[4].index.set (4);
    model->audioSettings.sceneAudioMasks[3].set (0x55);
    model->streams[1].server.set ("rtmp://example.invalid/live");
    model->audioSources[9].mixes[3].link.set (false);

    int calls = 0;
    // Connected to the old model before the move. Should listeners travel with the values, the
    // sets made on the new model would reach this counter.
    model->audioSettings.sceneAudioMasks[3].changed.connect ([&] (uint64_t)
                                                             { ++calls; });
    model->scenes[2].name.changed.connect ([&] (const juce::String&)
                                           { ++calls; });

    // Moves the model's contents, not the pointer: the fixture still owns the emptied object,
    // which is read again below.
    auto moved = std::make_unique<ZantorInfo> (std::move (*model));
    EXPECT_EQ (moved->scenes[2].name.get(), "Interview");
    EXPECT_EQ (moved->scenes[2].layers[4].index.get(), 4);
    EXPECT_EQ (moved->audioSettings.sceneAudioMasks[3].get(), 0x55u);
    EXPECT_EQ (moved->streams[1].server.get(), "rtmp://example.invalid/live");
    EXPECT_EQ (moved->audioSettings.sceneAudioMasks.size(), 7u);
    EXPECT_TRUE (model->scenes[2].name.get().isEmpty());

    // Both sets are real changes, 0x55 to 0 and one name to another, so a listener that had moved
    // along would fire. The count of 0 also shows that emptying the old scene name was silent.
    moved->audioSettings.sceneAudioMasks[3].set (0);
    moved->scenes[2].name.set ("Other");
    EXPECT_EQ (calls, 0);

    // The moved-to sources still follow their stream send.
    auto& mixes = moved->audioSources[9].mixes;
    // The links inside a source must act on the new object's sends after the move. Send 1 follows
    // by default, while send 3 keeps its cleared link until it is set again and then takes the
    // mute at once.
    mixes[0].mute.set (true);
    EXPECT_TRUE (mixes[1].mute.get());
    EXPECT_FALSE (mixes[3].mute.get());
    mixes[3].link.set (true);
    EXPECT_TRUE (mixes[3].mute.get());
}

TEST_F (ZantorInfoTest, LinkedModelsMirrorEveryGroupAndForwardRequests)
{
    auto pages = std::make_unique<ZantorInfo>();
    // Set before linking, and only on one side, to show which model's values win at the start.
    model->scenes[1].layers[2].transform.set ({{10, 20, 640, 360}, {0.0f, 0.0f, 1.0f, 1.0f}, {0, 0, 1920, 1080}});
    model->audioSettings.inputAudioMasks[5].set (3);

    // The direction counts: the object called on passes its values to the argument first. Calling
    // it the other way round would put the values of the new pages model over the switcher's.
    model->linkAllWith (*pages);

    // The switcher's values first, then changes either way.
    EXPECT_EQ (pages->scenes[1].layers[2].transform.get().sourceRect.getWidth(), 640);
    EXPECT_EQ (pages->audioSettings.inputAudioMasks[5].get(), 3u);
    pages->audioSources[12].eq.midGain.set (-3.0f);
    EXPECT_EQ (model->audioSources[12].eq.midGain.get(), -3.0f);
    model->audioSources[12].wireless.batteryLevel.set (80);
    EXPECT_EQ (pages->audioSources[12].wireless.batteryLevel.get(), 80);
    pages->streams[3].name.set ("Channel");
    EXPECT_EQ (model->streams[3].name.get(), "Channel");
    pages->videoInputs[2].keyMode.set (ZantorInfo::keyChroma);
    EXPECT_EQ (model->videoInputs[2].keyMode.get(), ZantorInfo::keyChroma);
    model->scratchScene.borderSize.set (6);
    // The scratch scene is deliberately outside the links, so the other side keeps its default of
    // 2.
    EXPECT_NE (pages->scratchScene.borderSize.get(), 6) << "the scratch scene stays apart";
    pages->audioSettings.outputMixSelections[10].set (ZantorInfo::OutputMixSelection (2));
    EXPECT_EQ ((int)model->audioSettings.outputMixSelections[10].get(), 2);

    int cleared = -1, deletedLayer = -1, elementChanges = 0;
    juce::String loaded;
    // Listeners sit on model while the requests are raised on pages. These are signals without a
    // stored value, so linking has to forward the calls themselves.
    model->clearScene.connect ([&] (int scene)
                               { cleared = scene; });
    model->scenes[4].deleteLayer.connect ([&] (int layer)
                                          { deletedLayer = layer; });
    model->loadShow.connect ([&] (const juce::String& name)
                             { loaded = name; });
    model->device.pipLayoutElementChanged.connect ([&] (const std::pair<int32_t, ZantorInfo::PipLayoutElement>&)
                                                   { ++elementChanges; });
    pages->clearScene (3);
    pages->scenes[4].deleteLayer (2);
    pages->loadShow ("Morning");
    pages->device.pipLayoutElementChanged ({0, {1, "clip.mp4"}});
    EXPECT_EQ (cleared, 3);
    EXPECT_EQ (deletedLayer, 2);
    EXPECT_EQ (loaded, "Morning");
    // Exactly one call: a forwarded signal arrives once and does not echo between the two models.
    EXPECT_EQ (elementChanges, 1);

    // Unlinking stops values and requests alike. The model keeps what it last received, so the
    // name stays at Channel and scene 5 never reaches the listener.
    model->unlinkAllWith (*pages);
    pages->streams[3].name.set ("Unlinked");
    EXPECT_EQ (model->streams[3].name.get(), "Channel");
    pages->clearScene (5);
    EXPECT_EQ (cleared, 3);
}

TEST_F (ZantorInfoTest, ClearingTheStreamListMarksItselfAndFreesProfilesInOrder)
{
    // Records 0, 1 and 4 get indexes 0, 1 and 2, so a record's place and its index differ for the
    // last one.
    model->streams[0].index.set (0);
    model->streams[1].index.set (1);
    model->streams[4].index.set (2);
    EXPECT_EQ (model->streamProfilesInUse(), 3);

    std::vector<std::pair<int, bool>> seen; // record number, clearing flag at the time
    std::vector<sigslot::scoped_connection> connections;
    // The loop variable is captured by value because it changes on each round; the list and the
    // model are reached by reference.
    for (size_t i = 0; i < model->streams.size(); ++i)
        connections.emplace_back (model->streams[i].index.changed.connect ([&, i] (int)
                                                                           { seen.emplace_back ((int)i, model->streamsClearing.get()); }));

    model->clearStreamProfiles();
    // Records 2 and 3 were already free and emit nothing. The others are freed in array order
    // while streamsClearing is true, so a listener can tell a full clear from a single removal.
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ (seen, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {4, true}}));
    EXPECT_FALSE (model->streamsClearing.get());
    EXPECT_EQ (model->streamProfilesInUse(), 0);
}

TEST_F (ZantorInfoTest, SettingAnEqualLayoutElementMapEmitsNothing)
{
    model->device.pipLayoutElements.set ({{0, {1, "a"}}, {2, {3, "b.png"}}});
    int changes = 0;
    model->device.pipLayoutElements.changed.connect ([&] (const auto&)
                                                     { ++changes; });
    // A separately built map with the same keys, types and names counts as equal, so set() stays
    // silent. Below, one differing file name is enough for a single change.
    model->device.pipLayoutElements.set ({{0, {1, "a"}}, {2, {3, "b.png"}}});
    EXPECT_EQ (changes, 0);
    model->device.pipLayoutElements.set ({{0, {1, "a"}}, {2, {3, "c.png"}}});
    EXPECT_EQ (changes, 1);
}

TEST (ZantorInfoHelpers, DefaultSceneNamesAreLettered)
{
    // The letter is A advanced by the scene number, which counts from zero.
    EXPECT_EQ (ZantorInfo::defaultSceneName (0), "SCENE A");
    EXPECT_EQ (ZantorInfo::defaultSceneName (1), "SCENE B");
    EXPECT_EQ (ZantorInfo::defaultSceneName (6), "SCENE G");
}

TEST (ZantorInfoHelpers, ReportedOverlayNumbersOutsideTheSlotsMeanNone)
{
    // Slots 0 to 6 pass through unchanged. Anything above or below becomes -1, so a stored number
    // is either a slot or none.
    const std::pair<int, int> cases[] = {{-1, -1}, {0, 0}, {6, 6}, {7, -1}, {1000, -1}, {-5, -1}};
    for (const auto& [reported, stored] : cases)
        EXPECT_EQ (toOverlaySlot (reported), stored) << reported;
}

TEST (ZantorInfoHelpers, ShowFilesAlwaysEndInTheShowExtension)
{
    EXPECT_EQ (withShowFileExtension ("Morning"), "Morning.zantorx");
    EXPECT_EQ (withShowFileExtension ("Morning.zantorx"), "Morning.zantorx");
    // Only the end of the name counts: the extension in the middle does not stop another from
    // being added, while a name already ending in it is left alone.
    EXPECT_EQ (withShowFileExtension ("a.zantorx.bak"), "a.zantorx.bak.zantorx");
}

TEST (ZantorInfoHelpers, LayoutTypesTravelOneBased)
{
    // Adds one on the way out and takes one off on the way in, so type 0 travels as 1.
    EXPECT_EQ (pipLayoutTypeToWire (2), 3);
    EXPECT_EQ (pipLayoutTypeFromWire (1), 0);
}
