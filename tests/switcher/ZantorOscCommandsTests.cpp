/*
 * Changes fields and calls request methods on a connected remote, then compares the exact commands
 * that reach the server. The cases given to expectSends work in turn on one remote, so a later
 * case may rest on values an earlier one left. Other tests go the opposite way, through
 * setFromOther and handleMessage, and check what is stored and, for the media bridges, that
 * nothing goes back out. Slots count from 0 in the model and from 1 in the addresses.
 */
#include "ZantorRemoteControlRig.h"
#include "switcher/ZantorOscMediaFileBridges.h"
#include "switcher/ZantorOscOverlayFileBridges.h"

#include <gtest/gtest.h>

#include <clocale>

using switcher_testing::RemoteControlRig;

using switcher_testing::expectSends;
using switcher_testing::SendCase;

TEST (ZantorMediaFileBridges, EachFieldGoesOutAsOneString)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    // Each case has a label, an action and the expected commands, one per line; "s:" marks a
    // string argument, "i:" an int, and an empty text means that nothing may be sent. Numbers go
    // out as short text: 0.000123 stays decimal, 0.0000123 becomes 1.23e-05 and 1.0 becomes 1. The
    // whole end value is reached by way of 0.5 because a set to the value already held sends
    // nothing. A press mode outside the table goes out as an empty string, and the hold flag has
    // no command of its own.
    expectSends (rig, {
                          {"name", [] (auto& r)
                           { r.mediaFiles[0].name.set ("Intro"); },
                           "/show/MediaFiles/1/name s:Intro"},
                          {"file path", [] (auto& r)
                           { r.mediaFiles[1].filePath.set ("clips/intro.mov"); },
                           "/show/MediaFiles/2/file_path s:clips/intro.mov"},
                          {"start 0.5", [] (auto& r)
                           { r.mediaFiles[2].mediaInStart.set (0.5f); },
                           "/show/MediaFiles/3/media_in_start s:0.5"},
                          {"fade-in end small", [] (auto& r)
                           { r.mediaFiles[2].mediaInEnd.set (0.000123f); },
                           "/show/MediaFiles/3/media_in_end s:0.000123"},
                          {"fade-out start tiny", [] (auto& r)
                           { r.mediaFiles[2].mediaOutStart.set (0.0000123f); },
                           "/show/MediaFiles/3/media_out_start s:1.23e-05"},
                          {"end whole", [] (auto& r)
                           { r.mediaFiles[2].mediaOutEnd.set (0.5f); r.mediaFiles[2].mediaOutEnd.set (1.0f); },
                           "/show/MediaFiles/3/media_out_end s:0.5\n/show/MediaFiles/3/media_out_end s:1"},
                          {"press mode", [] (auto& r)
                           { r.mediaFiles[3].pressMode.set (NimblPad::PressModeType (1)); },
                           "/show/MediaFiles/4/press_mode s:hold"},
                          {"press mode outside the table", [] (auto& r)
                           { r.mediaFiles[3].pressMode.set (NimblPad::PressModeType (9)); },
                           "/show/MediaFiles/4/press_mode s:"},
                          {"replay", [] (auto& r)
                           { r.mediaFiles[6].replay.set (true); },
                           "/show/MediaFiles/7/replay s:true"},
                          {"next scene", [] (auto& r)
                           { r.mediaFiles[5].nextSceneType.set (ZantorInfo::finishedLoop); },
                           "/show/MediaFiles/6/next_scene_type s:loop"},
                          {"an equal value", [] (auto& r)
                           { r.mediaFiles[0].name.set ("Intro"); },
                           ""},
                          {"the hold flag alone", [] (auto& r)
                           { r.mediaFiles[0].envelopeDragging.set (true); r.mediaFiles[0].envelopeDragging.set (true); },
                           ""},
                      });

    // The locale stays in force until this object leaves scope at the end of the test, so the
    // cases below run under it. Number text made with the C locale's separator would read "0,5"
    // here.
    switcher_testing::CommaLocale comma;
    // Without such a locale the cases below would pass without proving anything, so the test
    // reports a skip.
    if (!comma.active)
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    // These cases use a slot the earlier ones left alone, so no value is held back as equal to one
    // already set.
    expectSends (rig, {
                          {"0.5 under a comma locale", [] (auto& r)
                           { r.mediaFiles[4].mediaInStart.set (0.5f); },
                           "/show/MediaFiles/5/media_in_start s:0.5"},
                          {"1 under a comma locale", [] (auto& r)
                           { r.mediaFiles[4].mediaOutEnd.set (0.75f); r.mediaFiles[4].mediaOutEnd.set (1.0f); },
                           "/show/MediaFiles/5/media_out_end s:0.75\n/show/MediaFiles/5/media_out_end s:1"},
                          {"1.23e-05 under a comma locale", [] (auto& r)
                           { r.mediaFiles[4].mediaInEnd.set (0.0000123f); },
                           "/show/MediaFiles/5/media_in_end s:1.23e-05"},
                      });
}

TEST (ZantorMediaFileBridges, HeldTrimPointsGoOutOnReleaseInTheirOrder)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    // Sets the path, then the hold flag, then the four trim points. The flag has to come before
    // the points, or each of them would go out at once.
    auto holdAndMove = [] (ZantorInfo::MediaFileInfo& f, const char* path)
    {
        // The path is not held back, so it is the one command expected while the flag is set. Its
        // extension also decides which points go out on release.
        f.filePath.set (path);
        f.envelopeDragging.set (true);
        f.mediaInStart.set (0.1f);
        f.mediaInEnd.set (0.2f);
        f.mediaOutStart.set (0.7f);
        f.mediaOutEnd.set (0.9f);
    };
    // Release sends the start and the end first, then for a sound the two fade points: 0.1, 0.9,
    // 0.2, 0.7, which is not the order in which they were set. A video sends only 0.1 and 0.9,
    // although all four fields were changed. The upper-case CLIP.WAV shows that the extension is
    // matched without regard to case.
    expectSends (rig, {
                          {"held, a sound", [&] (auto& r)
                           { holdAndMove (r.mediaFiles[1], "CLIP.WAV"); },
                           "/show/MediaFiles/2/file_path s:CLIP.WAV"},
                          {"released, a sound", [] (auto& r)
                           { r.mediaFiles[1].envelopeDragging.set (false); },
                           "/show/MediaFiles/2/media_in_start s:0.1\n/show/MediaFiles/2/media_out_end s:0.9\n"
                           "/show/MediaFiles/2/media_in_end s:0.2\n/show/MediaFiles/2/media_out_start s:0.7"},
                          {"held, a video", [&] (auto& r)
                           { holdAndMove (r.mediaFiles[2], "clip.mp4"); },
                           "/show/MediaFiles/3/file_path s:clip.mp4"},
                          {"released, a video", [] (auto& r)
                           { r.mediaFiles[2].envelopeDragging.set (false); },
                           "/show/MediaFiles/3/media_in_start s:0.1\n/show/MediaFiles/3/media_out_end s:0.9"},
                      });
}

TEST (ZantorMediaFileBridges, ReceivedValuesAreStoredWithoutEcho)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    // The argument counts from 0, so these bridges belong to the same slot as mediaFiles[3] below.
    auto& b = rig.remote->getMediaFileBridges (3);
    auto& f = rig.remote->mediaFiles[3];
    // Counts change signals, not calls, to tell whether an equal value from the switcher is
    // announced again.
    int nameChanges = 0;
    sigslot::scoped_connection c = f.name.changed.connect ([&] (const juce::String&)
                                                           { ++nameChanges; });
    const auto mark = rig.mark();
    b.pressMode->setFromOther ("oneshot");
    EXPECT_EQ ((int)f.pressMode.get(), 2);
    // Unlike the file extension, the mode's text is matched by case. Text not in the table gives
    // mode 0 and does not leave the 2 stored just before, which is why the valid text comes first.
    b.pressMode->setFromOther ("ONESHOT");
    EXPECT_EQ ((int)f.pressMode.get(), 0);
    b.nextSceneType->setFromOther ("media");
    EXPECT_EQ (f.nextSceneType.get(), ZantorInfo::finishedMedia);
    b.name->setFromOther ("Remote");
    // The same name a second time raises no signal, so the count stays at 1.
    b.name->setFromOther ("Remote");
    EXPECT_EQ (nameChanges, 1);
    // This bridge accepts a float from the switcher, although the same field goes out as a string.
    b.mediaOutEnd->setFromOther (0.5f);
    EXPECT_EQ (f.mediaOutEnd.get(), 0.5f);
    // Covers every setFromOther call since the mark: an echo would send the switcher its own
    // values back.
    EXPECT_TRUE (rig.sentSince (mark, 0).isEmpty());
}

TEST (ZantorOverlayFileBridges, FieldsGoOutAndAHeldTransformOnRelease)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    // A transform goes out as one string of three rectangles, each x, y, width and height, parted
    // by " | "; a fraction is kept (540.5) and a whole float loses its point (960). While the drag
    // flag is set a new transform is only stored. Clearing the flag sends the value held at that
    // moment, here the default, whose three rectangles all cover 1920 by 1080.
    expectSends (rig, {
                          {"name", [] (auto& r)
                           { r.overlayFiles[0].name.set ("Logo"); },
                           "/show/OverlayFiles/1/name s:Logo"},
                          {"file path", [] (auto& r)
                           { r.overlayFiles[6].filePath.set ("logo.png"); },
                           "/show/OverlayFiles/7/file_path s:logo.png"},
                          {"transform", [] (auto& r)
                           { r.overlayFiles[1].transform.set ({{0, 0, 1920, 1080}, {0.0f, 0.0f, 960.0f, 540.5f}, {96, 756, 480, 270}}); },
                           "/show/OverlayFiles/2/transform s:0 0 1920 1080 | 0 0 960 540.5 | 96 756 480 270"},
                          {"held transform", [] (auto& r)
                           { r.overlayFiles[1].transformDragging.set (true); r.overlayFiles[1].transform.set ({}); },
                           ""},
                          {"released", [] (auto& r)
                           { r.overlayFiles[1].transformDragging.set (false); },
                           "/show/OverlayFiles/2/transform s:0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080"},
                      });
}

TEST (ZantorOscCommands, EachRequestSendsItsCommand)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    // The show first, as on every connection: what follows starts from the switcher's show
    // (scenes A and B, no streams, no media).
    const auto showMark = rig.mark();
    rig.remote->requestShow();
    EXPECT_EQ (rig.sentSince (showMark, 1), juce::StringArray{"/show"});
    // The answer arrives through the message loop, and the second scene's name shows that the show
    // has been read. Going on earlier would let it overwrite what the cases below set.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.remote->scenes[1].name.get() == "SCENE B"; },
                                                       3000));
    // wifiDelete takes no argument; the network it names comes from this field.
    rig.remote->wifiSsid.set ("HomeNet");
    // Marks the first three streams as present, so addStream picks the fourth slot and its bit
    // rate goes to /show/stream/4.
    for (int i : {0, 1, 2})
        rig.remote->streams[(size_t)i].index.set (i);

    // Scene, stream and file numbers gain one on the way out: clearScene (2) sends 3. A new scene
    // is named after its slot, 2 giving SCENE C, and a scene that already has a name keeps it.
    // Adding a scene sends the layout and border values even when the model holds them already,
    // unlike a plain set. A file's display name is its path without the last extension, folder
    // included: clips/intro.mov gives clips/intro and clip.final.mp4 gives clip.final. With no
    // dot, or with a dot only at the front, the name is empty.
    expectSends (rig, {
                          {"time", [] (auto& r)
                           { r.device.timeGet(); },
                           "/device/timeGet"},
                          {"refresh", [] (auto& r)
                           { r.device.refresh(); },
                           "/device/refresh"},
                          {"unpair", [] (auto& r)
                           { r.btUnpair(); },
                           "/device/bt/unpair"},
                          {"scan", [] (auto& r)
                           { r.wifiScan(); },
                           "/wifiAPs/scan"},
                          {"join", [] (auto& r)
                           { r.wifiConnect ({"Net", "pass phrase"}); },
                           "/wifiAPs/connect s:Net s:pass phrase"},
                          {"forget", [] (auto& r)
                           { r.wifiDelete(); },
                           "/wifiAPs/delete s:HomeNet"},
                          {"layouts", [] (auto& r)
                           { r.requestPipLayouts(); },
                           "/pipLayouts"},
                          {"load", [] (auto& r)
                           { r.loadShow ("Demo"); },
                           "/show/load s: s:Demo"},
                          {"clear scene", [] (auto& r)
                           { r.clearScene (2); },
                           "/show/clearScene i:3"},
                          {"delete stream", [] (auto& r)
                           { r.deleteStream (4); },
                           "/show/stream/delete i:5"},
                          {"add stream", [] (auto& r)
                           { r.addStream(); },
                           "/show/stream/add s:New Profile\n/show/stream/4/bit_rate s:stream_medium"},
                          {"layout element", [] (auto& r)
                           { r.device.pipLayoutElementChanged ({0, {1, "cam"}}); },
                           "/device/pipLayout/1/element s:videoInput s:cam"},
                          {"layout element without a source", [] (auto& r)
                           { r.device.pipLayoutElementChanged ({2, {0, "x"}}); },
                           "/device/pipLayout/3/element s: s:x"},
                          {"assign media", [] (auto& r)
                           { r.mediaFiles[0].mediaInStart.set (0.2f); r.mediaFileCommand ({0, "clips/intro.mov"}); },
                           "/show/MediaFiles/1/media_in_start s:0.2\n/show/MediaFiles/1 s:clips/intro.mov s:clips/intro"},
                          {"remove media", [] (auto& r)
                           { r.mediaFileDelete (6); },
                           "/show/MediaFiles/7 s: s:"},
                          {"assign overlay", [] (auto& r)
                           { r.overlayFileCommand ({1, "logo.png"}); },
                           "/show/OverlayFiles/2 s:logo.png s:logo"},
                          {"remove overlay", [] (auto& r)
                           { r.overlayFileDelete (0); },
                           "/show/OverlayFiles/1 s: s:"},
                          {"add scene", [] (auto& r)
                           { r.addScene (2); },
                           "/show/scene/3/name s:SCENE C\n/show/scene/3/layout s:0\n/show/scene/3/border_enable s:false\n"
                           "/show/scene/3/border_size s:3\n/show/scene/3/border_colour s:ff2c2c2c\n"
                           "/show/addSceneLayer i:3 s:\n/show/current s:scene i:3"},
                          {"a scene the show has: equal values are sent too, the name is not", [] (auto& r)
                           { r.addScene (0); },
                           "/show/scene/1/layout s:0\n/show/scene/1/border_enable s:false\n"
                           "/show/scene/1/border_size s:3\n/show/scene/1/border_colour s:ff2c2c2c\n"
                           "/show/addSceneLayer i:1 s:\n/show/current s:scene i:1"},
                          {"add picture-in-picture scene", [] (auto& r)
                           { r.addPipScene (3); },
                           "/show/scene/4/name s:SCENE D\n/show/addSceneLayer i:4 s:\n/show/addSceneLayer i:4 s:\n"
                           "/show/scene/4/layout s:1\n/show/scene/4/layer/1/transform s:0 0 1920 1080 | 0 0 1920 1080 | 96 756 480 270\n"
                           "/show/scene/4/border_enable s:true\n/show/scene/4/border_size s:3\n/show/scene/4/border_colour s:ff2c2c2c\n"
                           "/show/current s:scene i:4"},
                          {"scenes outside the show", [] (auto& r)
                           { r.addScene (7); r.addPipScene (-1); r.clearScene (7); r.clearScene (-1); },
                           ""},
                          {"move scene", [] (auto& r)
                           { r.moveScene ({0, 3}); },
                           "/show/moveScene i:1 i:4"},
                          {"move media", [] (auto& r)
                           { r.moveMediaFile ({6, 0}); },
                           "/show/moveMediaFile i:7 i:1"},
                          {"move overlay", [] (auto& r)
                           { r.moveOverlayFile ({2, 1}); },
                           "/show/moveOverlayFile i:3 i:2"},
                          {"moves and deletes outside the slots", [] (auto& r)
                           { r.moveScene ({0, 7}); r.moveMediaFile ({-1, 2}); r.moveOverlayFile ({7, 0}); r.deleteStream (25); r.deleteStream (-1);
                             // The file commands take the same limits as the moves: 7 is one past
                             // the last slot and -1 one before the first, and either sends
                             // nothing. In the moves above, one bad end is enough to drop the
                             // command, whether it is the source (-1 to 2) or the target (0 to 7).
                             r.mediaFileCommand ({7, "x.mp4"}); r.overlayFileDelete (-1); },
                           ""},
                          {"a name with two dots", [] (auto& r)
                           { r.mediaFileCommand ({2, "clip.final.mp4"}); },
                           "/show/MediaFiles/3 s:clip.final.mp4 s:clip.final"},
                          {"a name without a dot", [] (auto& r)
                           { r.overlayFileCommand ({0, "logo"}); },
                           "/show/OverlayFiles/1 s:logo s:"},
                          {"a name that is all extension", [] (auto& r)
                           { r.mediaFileCommand ({4, ".hidden"}); },
                           "/show/MediaFiles/5 s:.hidden s:"},
                      });

    // What the commands changed at once, without waiting for the switcher.
    auto& r = *rig.remote;
    // The element is stored under the 0 that was passed in, while its command carried 1.
    EXPECT_EQ (r.device.pipLayoutElements.get().at (0).text, "cam");
    EXPECT_EQ (r.mediaFiles[0].name.get(), "clips/intro");
    // The start was set to 0.2 just before the file was assigned. Assigning puts the trim points
    // back to the full length, 0 to 1, and sends no command for that, as the case above lists only
    // the 0.2.
    EXPECT_EQ (r.mediaFiles[0].mediaInStart.get(), 0.0f);
    EXPECT_EQ (r.mediaFiles[0].mediaOutEnd.get(), 1.0f);
    EXPECT_EQ (r.overlayFiles[1].name.get(), "logo");
    EXPECT_EQ (r.scenes[2].name.get(), "SCENE C");
    EXPECT_EQ (r.scenes[2].borderSize.get(), 3);
    // A layer's index shows that it exists in the model: the one added layer takes index 0.
    EXPECT_EQ (r.scenes[2].layers[0].index.get(), 0);
    EXPECT_TRUE (r.scenes[3].borderEnable.get());
    EXPECT_EQ (r.scenes[3].layout.get(), 0);
    // The picture-in-picture scene adds two layers, so the second one holds index 1.
    EXPECT_EQ (r.scenes[3].layers[1].index.get(), 1);
    // The layer that the command calls 1 is layers[0]. Only its third rectangle differs from the
    // default: 480 by 270 at 96, 756. tie() turns both sides into tuples that compare field by
    // field.
    EXPECT_EQ (r.scenes[3].layers[0].transform.get().tie(), (ZantorInfo::TransformInfo{{0, 0, 1920, 1080}, {0.0f, 0.0f, 1920.0f, 1080.0f}, {96, 756, 480, 270}}).tie());
    EXPECT_EQ (r.mediaFiles[2].name.get(), "clip.final");
    EXPECT_EQ (r.mediaFiles[2].filePath.get(), "clip.final.mp4");
    // This slot was emptied by one case and then given "logo" by a later one. The name stays empty
    // because the path has no extension to cut off, while the path itself is stored.
    EXPECT_EQ (r.overlayFiles[0].name.get(), "");
    EXPECT_EQ (r.overlayFiles[0].filePath.get(), "logo");
    EXPECT_EQ (r.mediaFiles[4].name.get(), "");
}

TEST (ZantorOscCommands, ReplyListsAreBuiltFromTheirEntries)
{
    // No connection is needed: the messages go straight to handleMessage, and only the model is
    // examined.
    RemoteControlRig rig;
    auto& r = *rig.remote;
    auto message = [] (const char* address, std::initializer_list<juce::OSCArgument> args)
    {
        juce::OSCMessage m{juce::OSCAddressPattern (address)};
        for (const auto& a : args)
            m.addArgument (a);
        return m;
    };
    using A = juce::OSCArgument;
    // The entries that follow are added to what the list holds, so a listing starts by emptying
    // it.
    EXPECT_TRUE (r.handleMessage (message ("/showlist/clear", {})));
    EXPECT_TRUE (r.handleMessage (message ("/showlist/1", {A ("A"), A ("x"), A ("y"), A ("z")})));
    EXPECT_TRUE (r.handleMessage (message ("/showlist/2", {A ("B"), A ("1"), A ("2"), A ("3")})));
    // An entry with fewer than its four arguments counts as handled but adds no line, so C is
    // missing from the text below.
    EXPECT_TRUE (r.handleMessage (message ("/showlist/0", {A ("C")})));
    // Each entry becomes one line, its first argument followed by the second in round brackets and
    // the other two in square ones. Lines are parted by a newline, with none after the last.
    EXPECT_EQ (r.showList.get(), "A(x)[y][z]\nB(1)[2][3]");

    EXPECT_TRUE (r.handleMessage (message ("/wifiAPs/entry", {A ("Net"), A (1), A (80), A (0), A (0)})));
    // A second entry with a known name replaces the first in its place. Three messages therefore
    // leave two access points, and Net holds the newer level, 40 stored as 0.4.
    EXPECT_TRUE (r.handleMessage (message ("/wifiAPs/entry", {A ("Net"), A (0), A (40), A (0), A (2)})));
    // A name alone is enough: the arguments that did not come are stored as false and 0.
    EXPECT_TRUE (r.handleMessage (message ("/wifiAPs/entry", {A ("Other")})));
    ASSERT_EQ (r.wifiAccessPoints.get().size(), 2u);
    EXPECT_EQ (r.wifiAccessPoints.get()[0].tie(), (ZantorInfo::WifiAccessPoint{"Net", false, true, 0.4f}).tie());
    EXPECT_EQ (r.wifiAccessPoints.get()[1].tie(), (ZantorInfo::WifiAccessPoint{"Other", false, false, 0.0f}).tie());

    // A number sent as a string is not read as a number here; the message still counts as handled
    // and the mode is 0.
    EXPECT_TRUE (r.handleMessage (message ("/uiButtonMode", {A ("3")})));
    EXPECT_EQ ((int)r.uiButtonMode.get(), 0);
    // These addresses are accepted without any arguments, so true here says only that they are
    // known, not that a value was stored.
    for (const auto* ignored : {"/selectScene", "/selectHdmi", "/ch/01/mix"})
        EXPECT_TRUE (r.handleMessage (message (ignored, {}))) << ignored;
    EXPECT_FALSE (r.handleMessage (message ("/nothing/here", {})));
}
