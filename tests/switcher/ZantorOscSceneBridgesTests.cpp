/*
 * Drives a remote-control rig over OSC and checks both directions of scene, layer, media file and
 * overlay traffic. Outgoing checks change a member of the remote and compare the messages sent,
 * written as text, while incoming checks pass a built message straight to the remote's
 * handleMessage and read the stored values back. Local scenes and layers count from zero and the
 * addresses count from one, so most expectations also pin that shift. To prove silence, a test
 * takes a mark, does the work, then makes one local change and expects that change to be the first
 * message after the mark.
 */
#include "ZantorRemoteControlRig.h"
#include "switcher/ZantorBridgeConversions.h"
#include "switcher/ZantorOscSceneBridges.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using switcher_testing::expectSends;
using switcher_testing::RemoteControlRig;

namespace
{
using A = juce::OSCArgument;

// Builds an incoming message by hand, so a test can feed the remote directly and know that the
// message has been handled when the call returns. Without arguments it gives a bare address, which
// is enough for a clear or for checks of path routing alone.
juce::OSCMessage reply (const juce::String& address, std::vector<juce::OSCArgument> arguments = {})
{
    // The braces matter: with round brackets this line would declare a function named m taking an
    // OSCAddressPattern, not build a message. JUCE throws a format error if the address is not a
    // valid OSC pattern.
    juce::OSCMessage m{juce::OSCAddressPattern (address)};
    for (const auto& a : arguments)
        m.addArgument (a);
    return m;
}

/** Counts every change of a scene's members and layers. */
struct SceneChanges
{
    // Listens to index, name and transform of each layer in the scene, so one layer that changes
    // all three adds 3 to count. Changes made before construction are not counted. The slots
    // capture this, so the object has to stay where it was built while it is connected.
    explicit SceneChanges (ZantorInfo::SceneInfo& scene)
    {
        for (auto& layer : scene.layers)
        {
            connections.emplace_back (layer.index.changed.connect ([this] (int)
                                                                   { ++count; }));
            connections.emplace_back (layer.name.changed.connect ([this] (const juce::String&)
                                                                  { ++count; }));
            connections.emplace_back (layer.transform.changed.connect ([this] (const ZantorInfo::TransformInfo&)
                                                                       { ++count; }));
        }
    }
    int count = 0;
    // Scoped connections disconnect when they are destroyed. Being declared after count, they go
    // first, so no slot is left connected to a counter that has ended.
    std::vector<sigslot::scoped_connection> connections;
};

// Text form of a transform whose three rectangles all cover 1920 by 1080; this is what a cleared
// layer must hold.
constexpr const char* fullFrame = "0 0 1920 1080 | 0 0 1920 1080 | 0 0 1920 1080";
} // namespace

// Each row is a label, an action on the remote and the messages it must cause, one per line with
// s: or i: before an argument to show its type. An empty expectation means the action must send
// nothing. Numbers, flags and colours of a scene travel as strings, so layout 2 leaves as s:3 and
// not as an integer.
TEST (ZantorOscSceneBridges, SceneAndLayerMembersGoOutAsText)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    expectSends (rig, {
                          {"name", [] (auto& r)
                           { r.scenes[0].name.set ("Intro"); },
                           "/show/scene/1/name s:Intro"},
                          {"layout travels one higher", [] (auto& r)
                           { r.scenes[1].layout.set (2); },
                           "/show/scene/2/layout s:3"},
                          {"border", [] (auto& r)
                           { r.scenes[6].borderEnable.set (true); r.scenes[6].borderSize.set (8); },
                           "/show/scene/7/border_enable s:true\n/show/scene/7/border_size s:8"},
                          {"a transparent colour loses its leading zeros", [] (auto& r)
                           { r.scenes[2].borderColour.set (juce::Colour (0x0000ff00u)); },
                           "/show/scene/3/border_colour s:ff00"},
                          {"the scratch scene has number 1000", [] (auto& r)
                           { r.scratchScene.name.set ("Scratch"); },
                           "/show/scene/1000/name s:Scratch"},
                          {"an unused layer sends nothing", [] (auto& r)
                           { auto& l = r.scenes[0].layers[2]; l.name.set ("Cam"); l.source.set (MultiLayerSource::videoInput); l.transform.set ({{1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}}); },
                           ""},
                          {"a layer in use sends each member", [] (auto& r)
                           {
                               auto& l = r.scenes[3].layers[9];
                               // The index marks the layer as in use and has to come first, since
                               // members set on an unused layer are not sent, as the row for
                               // layers[2] shows. Setting it sends no message of its own. Slot 9
                               // of scenes[3] becomes scene/4/layer/10 in the addresses.
                               l.index.set (9);
                               l.source.set (MultiLayerSource::mediaFile);
                               l.sourceFile.set ("clip.mp4");
                               l.name.set ("Clip");
                               // The rectangles are joined with " | " in the order they are given,
                               // and whole floats lose their decimals: 960.0f is sent as 960 while
                               // 540.5f stays 540.5.
                               l.transform.set ({{0, 0, 1920, 1080}, {0.0f, 0.0f, 960.0f, 540.5f}, {10, 20, 30, 40}}); },
                           "/show/scene/4/layer/10/source s:mediaFile\n/show/scene/4/layer/10/source_file s:clip.mp4\n"
                           "/show/scene/4/layer/10/name s:Clip\n/show/scene/4/layer/10/transform s:0 0 1920 1080 | 0 0 960 540.5 | 10 20 30 40"},
                          {"the scratch scene's layers", [] (auto& r)
                           { r.scratchScene.layers[0].index.set (0); r.scratchScene.layers[0].name.set ("L"); },
                           "/show/scene/1000/layer/1/name s:L"},
                      });
}

// While a dragging flag is set, local changes are held back and replies for that item are dropped;
// clearing the flag sends the last value once. The rows build on each other, because each release
// row ends the drag begun in the row before it.
TEST (ZantorOscSceneBridges, ADragSendsOnceOnReleaseAndKeepsItsValueAgainstReplies)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    auto& r = *rig.remote;
    auto& layer = r.scenes[1].layers[0];
    // Puts the layer in use before the drag; an unused layer would send nothing on release either,
    // and the test could not see the difference.
    layer.index.set (0);
    expectSends (rig, {
                          {"a layer drag", [] (auto& r)
                           {
                               auto& l = r.scenes[1].layers[0];
                               l.transformDragging.set (true);
                               // Twenty changes during the drag must give no message. Only the
                               // last, with x at 20, appears in the release row as 20 20 100 100.
                               for (int x = 1; x <= 20; ++x)
                                   l.transform.set ({{0, 0, 1920, 1080}, {0.0f, 0.0f, 1920.0f, 1080.0f}, {x, x, 100, 100}});
                               // Arrives in the middle of the drag and must not replace the local
                               // value. If it were stored, the release would send the fives
                               // instead of the dragged rectangle.
                               r.handleMessage (reply ("/show/scene/2/layer/1/transform", {A ("5 5 5 5 | 5 5 5 5 | 5 5 5 5")})); },
                           ""},
                          {"its release", [] (auto& r)
                           { r.scenes[1].layers[0].transformDragging.set (false); },
                           "/show/scene/2/layer/1/transform s:0 0 1920 1080 | 0 0 1920 1080 | 20 20 100 100"},
                          {"a border drag, with a colour reply meanwhile", [] (auto& r)
                           {
                               r.scenes[0].borderSizeDragging.set (true);
                               r.scenes[0].borderSize.set (5);
                               r.scenes[0].borderSize.set (6);
                               // Dropped because the border size is being dragged: the release
                               // still sends 6, not 9.
                               r.handleMessage (reply ("/show/scene/1/border_size", {A ("9")}));
                               // The border drag shields the colour as well as the size, so this
                               // green is not stored although the colour itself is not being
                               // dragged.
                               r.handleMessage (reply ("/show/scene/1/border_colour", {A ("ff00ff00")})); },
                           ""},
                          {"its release", [] (auto& r)
                           { r.scenes[0].borderSizeDragging.set (false); },
                           "/show/scene/1/border_size s:6"},
                          {"an overlay's transform reply applies during its drag", [] (auto& r)
                           {
                               // Overlays differ from layers here: their dragging flag does not
                               // hold off a reply, so 1 2 3 4 is stored at once.
                               r.overlayFiles[0].transformDragging.set (true);
                               r.handleMessage (reply ("/show/OverlayFiles/1/transform", {A ("1 2 3 4")})); },
                           ""},
                      });
    // Read after all the rows have run, so these values show what survived both the replies and
    // the releases.
    EXPECT_EQ (layer.transform.get().outputRect.getX(), 20);
    EXPECT_EQ (r.scenes[0].borderSize.get(), 6);
    // Nothing in the test sets this colour locally, so the value is the one from before the drag;
    // the reply's ff00ff00 would show here had it been applied.
    EXPECT_EQ (r.scenes[0].borderColour.get(), juce::Colour (0xff2c2c2cu));
    // A text with a single rectangle fills the first one and leaves the other two at zero. tie()
    // gives the members as one comparable value.
    EXPECT_EQ (r.overlayFiles[0].transform.get().tie(), (ZantorInfo::TransformInfo{{1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}}).tie());
}

// Feeds one text argument per address and checks how it is parsed, including empty and unknown
// words, then that storing a reply does not send it back out.
TEST (ZantorOscSceneBridges, RepliesAreStoredWithoutEcho)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    auto& r = *rig.remote;
    // Taken before the first reply, so that anything sent because of a reply would come ahead of
    // the local change made at the end.
    const auto mark = rig.mark();

    struct Case
    {
        // Printed when a check fails, since the cases share one loop and the line number alone
        // would not tell them apart.
        const char* what;
        juce::String address;
        juce::String text;
        // What the whole show answers. It is true even for addresses that are ignored, such as
        // scene 0 or an unknown key; the finer answers are checked after the loop.
        bool handled;
        // Run after the message has been handled. It reads the remote through a captured
        // reference, so it sees the new state; cases with nothing to look up just return true.
        std::function<bool()> holds;
    };
    // The cases run in order on one remote and some rely on earlier ones: layer 4 of scene 2 is
    // first set to mediaButton, so the unknown word "camera" is seen to reset the source to none
    // instead of leaving the old one. Empty text has its own result for each key: layout becomes
    // 0, press mode toggle and media out end 1.0.
    const std::vector<Case> cases = {
        {"layout one lower", "/show/scene/2/layout", "3", true, [&]
         { return r.scenes[1].layout.get() == 2; }},
        {"empty layout", "/show/scene/3/layout", "", true, [&]
         { return r.scenes[2].layout.get() == 0; }},
        {"colour", "/show/scene/2/border_colour", "ff00ff00", true, [&]
         { return r.scenes[1].borderColour.get() == juce::Colour (0xff00ff00u); }},
        {"empty colour", "/show/scene/3/border_colour", "", true, [&]
         { return r.scenes[2].borderColour.get() == juce::Colour(); }},
        {"border on only for true", "/show/scene/4/border_enable", "TRUE", true, [&]
         { return !r.scenes[3].borderEnable.get(); }},
        {"border size", "/show/scene/4/border_size", "12", true, [&]
         { return r.scenes[3].borderSize.get() == 12; }},
        {"name", "/show/scene/7/name", "Last", true, [&]
         { return r.scenes[6].name.get() == "Last"; }},
        {"scene 8 is ignored", "/show/scene/8/name", "X", true, [&]
         { return r.scratchScene.name.get().isEmpty(); }},
        {"scene 1000 is ignored", "/show/scene/1000/name", "X", true, [&]
         { return r.scratchScene.name.get().isEmpty(); }},
        {"scene 0", "/show/scene/0/name", "X", true, []
         { return true; }},
        {"scene keys accepted and ignored", "/show/scene/1/transition_time", "300", true, []
         { return true; }},
        {"unknown scene key", "/show/scene/1/colour", "1", true, []
         { return true; }},
        {"a named layer comes into use", "/show/scene/2/layer/4/name", "Cam", true, [&]
         { return r.scenes[1].layers[3].index.get() == 3 && r.scenes[1].layers[3].name.get() == "Cam"; }},
        {"any layer field marks it in use", "/show/scene/2/layer/5/colour", "x", true, [&]
         { return r.scenes[1].layers[4].index.get() == 4; }},
        {"source word", "/show/scene/2/layer/4/source", "mediaButton", true, [&]
         { return r.scenes[1].layers[3].source.get() == MultiLayerSource::mediaButton; }},
        {"unknown source word", "/show/scene/2/layer/4/source", "camera", true, [&]
         { return r.scenes[1].layers[3].source.get() == MultiLayerSource::none; }},
        {"a transform of one rectangle", "/show/scene/2/layer/4/transform", "10 20 300 200", true, [&]
         { return r.scenes[1].layers[3].transform.get().tie() == (ZantorInfo::TransformInfo{{10, 20, 300, 200}, {0, 0, 0, 0}, {0, 0, 0, 0}}).tie(); }},
        {"layer 11 ignored", "/show/scene/2/layer/11/name", "X", true, []
         { return true; }},
        {"layer 0", "/show/scene/2/layer/0/name", "X", true, []
         { return true; }},
        {"media 8 ignored", "/show/MediaFiles/8/name", "X", true, []
         { return true; }},
        {"media press mode empty", "/show/MediaFiles/1/press_mode", "", true, [&]
         { return r.mediaFiles[0].pressMode.get() == NimblPad::toggle; }},
        {"media out end empty", "/show/MediaFiles/2/media_out_end", "", true, [&]
         { return r.mediaFiles[1].mediaOutEnd.get() == 1.0f; }},
        {"media in start", "/show/MediaFiles/2/media_in_start", "0.25", true, [&]
         { return r.mediaFiles[1].mediaInStart.get() == 0.25f; }},
        {"media next scene", "/show/MediaFiles/3/next_scene_type", "scene", true, [&]
         { return r.mediaFiles[2].nextSceneType.get() == ZantorInfo::finishedScene; }},
        {"media replay", "/show/MediaFiles/3/replay", "true", true, [&]
         { return r.mediaFiles[2].replay.get(); }},
        {"overlay path", "/show/OverlayFiles/7/file_path", "logo.png", true, [&]
         { return r.overlayFiles[6].filePath.get() == "logo.png"; }},
        {"overlay 9 ignored", "/show/OverlayFiles/9/name", "X", true, []
         { return true; }},
        {"unknown overlay key", "/show/OverlayFiles/1/colour", "X", true, []
         { return true; }},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (r.handleMessage (reply (c.address, {A (c.text)})), c.handled) << c.what;
        EXPECT_TRUE (c.holds()) << c.what;
    }

    // The family handlers' own answers, below the show's "handled".
    ASSERT_NE (r.findBridgeSet<ZantorOscSceneBridges>(), nullptr);
    // Called directly from here on, because the show's own answer hides whether a family knew the
    // address.
    auto& scenes = *r.findBridgeSet<ZantorOscSceneBridges>();
    // The handler gets the path after "/show/scene/", and the message's own address /x plays no
    // part in the routing. Number 0 is refused, as are an unknown key and layer 0.
    EXPECT_FALSE (scenes.handleSceneMessage ("0/name", reply ("/x")));
    EXPECT_FALSE (scenes.handleSceneMessage ("1/colour", reply ("/x")));
    EXPECT_FALSE (scenes.handleSceneMessage ("1/layer/0/name", reply ("/x")));
    EXPECT_FALSE (scenes.handleSceneMessage ("1/layers", reply ("/x")));
    // A number above the range counts as handled though nothing is stored, unlike 0, which is
    // refused.
    EXPECT_TRUE (scenes.handleSceneMessage ("9/name", reply ("/x")));
    // Media and overlay handlers, unlike the scene handler, take the path with its family name
    // still in front.
    EXPECT_FALSE (scenes.handleMediaFileMessage ("MediaFiles/1/colour", reply ("/x")));
    EXPECT_FALSE (scenes.handleMediaFileMessage ("MediaFiles/0/name", reply ("/x")));
    EXPECT_FALSE (scenes.handleOverlayFileMessage ("OverlayFiles/1/colour", reply ("/x")));
    // A show-level address belongs to none of these families, so the set as a whole declines it.
    EXPECT_FALSE (scenes.handleMessage ("/show/name", reply ("/show/name")));

    // None of it went back: the next local change is the first message.
    r.scenes[0].name.set ("Local");
    // Had any reply been echoed, its message would stand here in place of the local name.
    EXPECT_EQ (rig.sentSince (mark, 1).joinIntoString ("\n"), "/show/scene/1/name s:Local");
}

// A single clear message must return all the layers of one scene to their unused state and tell
// local listeners, yet send nothing.
TEST (ZantorOscSceneBridges, ALayerClearResetsTenLayersSilently)
{
    // Filled before connecting, so that none of it is on the wire.
    RemoteControlRig rig;
    auto& r = *rig.remote;
    auto& scene = r.scenes[4];
    // Gives each layer values that differ from the cleared ones, so that each reset is a real
    // change and can be counted below.
    for (int j = 0; j < ZantorInfo::numLayers; ++j)
    {
        auto& l = scene.layers[(size_t)j];
        l.index.set (j);
        l.name.set ("L" + juce::String (j));
        l.source.set (MultiLayerSource::videoInput);
        l.transform.set ({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    }
    // Leaves one layer in the middle of a drag. Ending a drag normally sends the transform, so the
    // clear has to drop this flag without causing that message.
    scene.layers[2].transformDragging.set (true);
    ASSERT_TRUE (rig.connect());
    const auto mark = rig.mark();
    // Built after the filling, so only the changes made by the clear are counted.
    SceneChanges changes (scene);
    EXPECT_TRUE (r.handleMessage (reply ("/show/scene/5/layer/clear")));
    // Ten layers with three watched members each give 30; a higher count would mean that a member
    // was signalled more than once on its way to the cleared value.
    EXPECT_EQ (changes.count, 30); // index, name and transform of each layer, with their own signals
    for (const auto& l : scene.layers)
    {
        // -1 is the index of an unused layer; while it is set, changes to the layer's other
        // members are not sent.
        EXPECT_EQ (l.index.get(), -1);
        EXPECT_EQ (l.source.get(), MultiLayerSource::none);
        EXPECT_TRUE (l.name.get().isEmpty());
        EXPECT_EQ (transformInfoToText (l.transform.get()), fullFrame);
        // Holds for layers[2] too, which was being dragged when the clear came in.
        EXPECT_FALSE (l.transformDragging.get());
    }
    r.scenes[0].name.set ("Local");
    // The local name being first shows that neither the resets nor the ended drag put anything on
    // the wire.
    EXPECT_EQ (rig.sentSince (mark, 1).joinIntoString ("\n"), "/show/scene/1/name s:Local");
}

// Adding, deleting and moving go out as commands with integer arguments counted from one, unlike
// the member changes, which carry text. scenes[2] is sent as 3, and the scratch scene keeps its
// number 1000.
TEST (ZantorOscSceneBridges, LayerRequestsBecomeCommands)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    expectSends (rig, {
                          {"add a layer", [] (auto& r)
                           { r.scenes[2].addLayer(); },
                           "/show/addSceneLayer i:3 s:"},
                          {"add at ten layers in use", [] (auto& r)
                           {
                               // Fills the slots so that addLayer finds none free and sends
                               // nothing. The delete and move rows that follow use this same
                               // filled scene.
                               for (int j = 0; j < ZantorInfo::numLayers; ++j)
                                   r.scenes[2].layers[(size_t)j].index.set (j);
                               r.scenes[2].addLayer(); },
                           ""},
                          {"delete: unused first, so its changes are not sent", [] (auto& r)
                           { r.scenes[2].deleteLayer (4); r.scenes[2].layers[4].name.set ("gone"); },
                           "/show/deleteSceneLayer i:3 i:5"},
                          {"move", [] (auto& r)
                           { r.scenes[2].moveLayer ({0, 9}); },
                           "/show/moveSceneLayer i:3 i:1 i:10"},
                          {"outside the ten slots", [] (auto& r)
                           { r.scenes[2].deleteLayer (10); r.scenes[2].deleteLayer (-1); r.scenes[2].moveLayer ({0, 10}); r.scenes[2].moveLayer ({-1, 0}); },
                           ""},
                          {"the scratch scene", [] (auto& r)
                           { r.scratchScene.addLayer(); },
                           "/show/addSceneLayer i:1000 s:"},
                      });
    // The delete takes effect locally at once, without waiting for a reply.
    EXPECT_EQ (rig.remote->scenes[2].layers[4].index.get(), -1);
    EXPECT_EQ (rig.remote->scenes[2].layers[0].index.get(), 0); // a move changes nothing locally
}
