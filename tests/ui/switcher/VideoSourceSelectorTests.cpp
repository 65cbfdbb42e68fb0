// The source menus and the key-background button against the switcher emulator through the
// real remote control: what a choice or a drop sends, in order; what the menus list; the
// one-clip rule; and menus closing when the switcher changes.

#include "ui/switcher/panels/scene/KeyBgButton.h"
#include "ui/switcher/panels/scene/VideoSourceSelector.h"

#include "CompositionRig.h"

#include <cmath>

using namespace composition_testing;

namespace
{
// Both selectors are built on the shared session and deviceKey, so changing deviceKey in a test
// moves them to another switcher. LayerSourceSelector also takes the errors signal, and whatever
// it emits collects in `reported`. A test can therefore tell a refused choice from one that was
// sent. `target` is only the component the menus open on.
struct SourceSelectorTest : CompositionFixture
{
    juce::Component target;
    sigslot::signal<juce::String> errors;
    juce::StringArray reported;
    std::unique_ptr<LayerSourceSelector> layers;
    std::unique_ptr<KeyBgSelector> backgrounds;

    void SetUp() override
    {
        // The base comes first because the selectors need its session and deviceKey.
        CompositionFixture::SetUp();
        target.setSize (200, 24);
        links.emplace_back (errors.connect ([this] (const juce::String& e)
                                            { reported.add (e); }));
        layers = std::make_unique<LayerSourceSelector> (*session, deviceKey, errors);
        backgrounds = std::make_unique<KeyBgSelector> (*session, deviceKey);
    }

    void TearDown() override
    {
        // The selectors were built on the session, so they go before the base fixture takes it
        // down.
        layers.reset();
        backgrounds.reset();
        CompositionFixture::TearDown();
    }

    /** Opens the layer menu for (scene, layer) and answers it with `item`. */
    void chooseLayerSource (int scene, int layer, int item)
    {
        popups->answerWith = item;
        layers->show (target, scene, layer);
        ASSERT_TRUE (waitUntilFalse (layers->menuShown));
    }

    // `m` counts from 0, while menu items for media start at 14. Media index 1 is therefore item
    // 15, and the switcher calls it media button "2".
    void setMedia (int m, const juce::String& name, const juce::String& path)
    {
        model().mediaFiles[(size_t)m].name.set (name);
        model().mediaFiles[(size_t)m].filePath.set (path);
    }
};
} // namespace

// Indexes count from 0 and the addresses from 1, so scene 2, layer 1 becomes
// /show/scene/3/layer/2. Items 1 to 6 are inputs and go out as their own number. Item 15 is a
// media button and goes out as 15 - 13 = 2.
TEST_F (SourceSelectorTest, AChoiceForAStoredSceneSendsTheSourceThenItsFile)
{
    storeScene (2, 2);
    setMedia (1, "LOGO", "logo.png");
    auto& layer = model().scenes[2].layers[1];
    struct Case
    {
        const char* label;
        int item;
        juce::StringArray expected;
    };
    const std::vector<Case> cases{
        {"camera 3", 3, {"/show/scene/3/layer/2/source s:videoInput", "/show/scene/3/layer/2/source_file s:3"}},
        {"media button 2", 15, {"/show/scene/3/layer/2/source s:mediaButton", "/show/scene/3/layer/2/source_file s:2"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Each round starts from the same picture file. settle() runs before the mark, so nothing
        // the reset may cause is counted as part of the choice.
        layer.source.set (MultiLayerSource::mediaFile);
        layer.sourceFile.set ("still.png");
        settle();
        const auto mark = rig->mark();
        chooseLayerSource (2, 1, c.item);
        EXPECT_EQ (lines (rig->receivedSince (mark, 2)), lines (c.expected));
        // A finished choice puts both indexes back to -1. A menu that is dismissed keeps them, as
        // the test of the closing menu shows.
        EXPECT_EQ (layers->sceneIndex, -1);
        EXPECT_EQ (layers->layerIndex, -1);
    }
    EXPECT_TRUE (reported.isEmpty());
}

TEST_F (SourceSelectorTest, ForANewSceneTheLayoutElementIsAskedForInstead)
{
    const auto mark = rig->mark();
    // Scene -1 stands for a new scene that is not stored yet. The choice then goes to the device's
    // pip layout as a single message carrying both type and number, instead of the two messages a
    // stored scene gets.
    chooseLayerSource (-1, 1, 4);
    EXPECT_EQ (lines (rig->receivedSince (mark, 1)), lines ({"/device/pipLayout/2/element s:videoInput s:4"}));
    // The map is keyed by the layer index counted from 0, so element 2 in the address is key 1
    // here. The entry need not be there as soon as the message is out, hence the wait.
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return model().device.pipLayoutElements.get().count (1) == 1; }));
    EXPECT_EQ (model().device.pipLayoutElements.get().at (1).text, "4");
}

TEST_F (SourceSelectorTest, TheMenusListTheCurrentNamesAndOnlyPictureMedia)
{
    model().videoInputs[0].name.set ("STAGE");
    // Four media buttons that must be left out come first: no path, a bare "/", and a sound file
    // in lower and upper case. The picture and the video after them must be listed. Since item
    // numbers are fixed per button, the gaps do not shift them: index 4 is still item 18 and index
    // 5 item 19.
    setMedia (0, "EMPTY", "");
    setMedia (1, "ROOT", "/");
    setMedia (2, "JINGLE", "sting.wav");
    setMedia (3, "BED", "music.WAV");
    setMedia (4, "LOGO", "logo.png");
    setMedia (5, "CLIP", "intro.MP4");

    // buildMenu() is called directly here, so the indexes that show() would have set are set by
    // hand.
    layers->sceneIndex = 0;
    layers->layerIndex = 0;
    layers->buildMenu();
    const auto& menu = layers->getMenu();
    EXPECT_EQ (findItem (menu, 1)->text, "STAGE");
    EXPECT_EQ (findItem (menu, 3)->text, "CAM-3") << "an unnamed input";
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE (findItem (menu, i)->enabled) << i;
    for (int m = 1; m <= 4; ++m)
        EXPECT_FALSE (findItem (menu, 13 + m).has_value()) << "empty, \"/\" and sound files are not offered: " << m;
    EXPECT_EQ (findItem (menu, 18)->text, "LOGO");
    EXPECT_EQ (findItem (menu, 19)->text, "CLIP");
    EXPECT_TRUE (findSubMenu (menu, "MEDIA")->enabled);
    const auto hint = findItem (menu, 22);
    ASSERT_TRUE (hint.has_value() && hint->custom != nullptr);
    // getIdealSize() takes both values by reference. The hint keeps the width it is given, 150,
    // and fills in only its height.
    int w = 150, h = 0;
    hint->custom->getIdealSize (w, h);
    EXPECT_EQ (h, 80);
    EXPECT_EQ (w, 150);
    EXPECT_FALSE (findItem (menu, VideoSourceSelector::transparentItem).has_value());

    // Input index 2 is menu item 3, the one that has to be greyed out. It stays in the list,
    // disabled, so the other items keep their places.
    backgrounds->inputIndex = 2;
    backgrounds->buildMenu();
    const auto& keyMenu = backgrounds->getMenu();
    EXPECT_FALSE (findItem (keyMenu, 3)->enabled) << "an input is not its own background";
    EXPECT_TRUE (findItem (keyMenu, 2)->enabled);
    EXPECT_EQ (findItem (keyMenu, VideoSourceSelector::transparentItem)->text, "TRANSPARENT");
    EXPECT_TRUE (findItem (keyMenu, 22).has_value());

    // These were the last two buttons that qualified. The sub-menu is now disabled but still
    // present, so findSubMenu() still has something to return.
    setMedia (4, "LOGO", "");
    setMedia (5, "CLIP", "/");
    backgrounds->buildMenu();
    EXPECT_FALSE (findSubMenu (backgrounds->getMenu(), "MEDIA")->enabled) << "no media button qualifies";

    // A key naming no switcher gives the default record's empty names.
    deviceKey.set (emptySessionKey);
    layers->layerIndex = 0;
    layers->buildMenu();
    // Input 1 was STAGE a moment ago. CAM-1 shows that buildMenu() reads the names of the switcher
    // the key names at that moment.
    EXPECT_EQ (findItem (layers->getMenu(), 1)->text, "CAM-1");
    EXPECT_FALSE (findSubMenu (layers->getMenu(), "MEDIA")->enabled);
}

// A clip is refused when a different layer of the same picture already holds one. Layer 0 starts
// with "opening.MP4", so item 15 (intro.mp4) is refused on layer 1 but accepted on layer 0, where
// it replaces the old clip. The capital letters in the file name show that the extension check
// ignores case. For scene -1 the same rule reads the layout elements instead of scene layers.
TEST_F (SourceSelectorTest, ASecondVideoClipInOnePictureIsRefused)
{
    setMedia (1, "CLIP", "intro.mp4");
    setMedia (2, "LOGO", "logo.png");
    storeScene (2, 3);
    auto& scene = model().scenes[2];
    scene.layers[0].source.set (MultiLayerSource::mediaFile);
    scene.layers[0].sourceFile.set ("opening.MP4");
    model().device.pipLayoutElements.set ({{0, {(int32_t)MultiLayerSource::mediaFile, "opening.mp4"}}, {1, {1, "2"}}});
    settle();

    struct Case
    {
        const char* label;
        int scene, layer, item;
        bool refused;
    };
    const std::vector<Case> cases{
        {"a clip beside a clip", 2, 1, 15, true},
        {"the layer that holds the clip", 2, 0, 15, false},
        {"a picture beside a clip", 2, 2, 16, false},
        {"a camera is never checked", 2, 1, 5, false},
        {"a layout element beside a clip", -1, 1, 15, true},
        {"the element that holds the clip", -1, 0, 15, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        reported.clear();
        const auto mark = rig->mark();
        chooseLayerSource (c.scene, c.layer, c.item);
        if (c.refused)
        {
            EXPECT_EQ (lines (reported), lines ({"ONLY ONE VIDEO CLIP PER SCENE"}));
            EXPECT_EQ (rig->receivedSince (mark, 0).size(), 0) << "nothing is sent";
        }
        else
        {
            EXPECT_TRUE (reported.isEmpty());
            // At least one message is enough here, because a stored scene sends two and a layout
            // element only one.
            EXPECT_GE (rig->receivedSince (mark, 1).size(), 1);
        }
        // Put the clip layer back for the next case.
        scene.layers[0].source.set (MultiLayerSource::mediaFile);
        // Without this, the accepted clip on layer 0 would stay as a media button for the cases
        // that follow. The other layers need no reset, since the accepted choices leave them with
        // a picture or a camera, and neither counts as a clip.
        scene.layers[0].sourceFile.set ("opening.MP4");
        model().device.pipLayoutElements.set ({{0, {(int32_t)MultiLayerSource::mediaFile, "opening.mp4"}}, {1, {1, "2"}}});
        settle();
    }
}

TEST_F (SourceSelectorTest, ChoicesOutsideTheRecordsChangeNothing)
{
    storeScene (2, 2);
    // The last media button holds a valid picture, so item 20 would be a real choice. Item 21 is
    // then refused for being past the end, not for having an empty neighbour.
    setMedia (6, "SEVEN", "seven.png");
    settle();
    struct Case
    {
        const char* label;
        int scene, layer, item;
    };
    const std::vector<Case> cases{
        {"media button 8", 2, 1, 21},
        {"the hint", 2, 1, 22},
        {"transparent for a layer", 2, 1, VideoSourceSelector::transparentItem},
        {"scene 8", 7, 1, 3},
        {"layer 11", 2, 10, 3},
        {"a negative layer", 2, -5, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto mark = rig->mark();
        layers->sceneIndex = c.scene;
        layers->layerIndex = c.layer;
        // itemChosen() is called directly, which lets the test pass items and indexes that no
        // shown menu would offer. Each row has one bad value and is otherwise valid, so that value
        // alone has to stop the choice.
        layers->itemChosen (c.item);
        EXPECT_EQ (rig->receivedSince (mark, 0).size(), 0);
    }
    // These two lie just outside the valid input indexes 0 to 5. Item 2 itself is an ordinary
    // choice.
    for (int input : {-1, 6})
    {
        const auto mark = rig->mark();
        backgrounds->inputIndex = input;
        backgrounds->itemChosen (2);
        EXPECT_EQ (rig->receivedSince (mark, 0).size(), 0) << input;
    }
}

TEST_F (SourceSelectorTest, AnOpenMenuClosesWhenTheSwitcherChangesAndNothingIsChosen)
{
    storeScene (2, 2);
    // With answers held, the menu stays open until something dismisses it.
    popups->holdAnswers = true;
    layers->show (target, 2, 1);
    ASSERT_TRUE (layers->menuShown.get());

    const auto mark = rig->mark();
    deviceKey.set (emptySessionKey);
    // The dismissal is counted straight after the key is set, with no wait, so it must happen
    // inside that call. The menu reports itself closed only later, which is why the next line
    // waits.
    EXPECT_EQ (popups->dismissals, 1);
    ASSERT_TRUE (waitUntilFalse (layers->menuShown));
    EXPECT_EQ (rig->receivedSince (mark, 0).size(), 0);
    EXPECT_EQ (layers->layerIndex, 1) << "a dismissed menu keeps its indexes";

    // Once closed, a change of the key no longer closes menus.
    deviceKey.set (rig->key);
    EXPECT_EQ (popups->dismissals, 1);
}

//==============================================================================
namespace
{
// editedInput is linked to the model's input index 2. What the button writes into editedInput
// therefore reaches the switcher as /videoIn/3, and the tests can check both ends: the text on the
// button and the messages received.
struct KeyBgButtonTest : CompositionFixture
{
    ZantorInfo::VideoInputInfo editedInput;
    std::unique_ptr<KeyBgButton> button;

    void SetUp() override
    {
        CompositionFixture::SetUp();
        ZantorInfo::linkVideoInput (model().videoInputs[2], editedInput, &links);
        button = std::make_unique<KeyBgButton> (*session, editedInput);
        button->setSize (150, 24);
        // The button takes its key as a property after it is built. Setting it here connects the
        // button to the rig's switcher.
        button->deviceKey.set (rig->key);
    }

    void TearDown() override
    {
        button.reset();
        CompositionFixture::TearDown();
    }
};
} // namespace

// Runs the whole path: click, menu, choice, editedInput, switcher, and back to the text on the
// button. The background is stored as a number, so a later rename of input 2 has to reach the
// button through the model's name.
TEST_F (KeyBgButtonTest, AMenuChoiceSetsTheInputsBackgroundAndTheTextFollowsRenames)
{
    model().videoInputs[1].name.set ("WIDE");
    settle();
    popups->answerWith = 2;
    auto mark = rig->mark();
    button->triggerClick();
    // menuShown is also false before the click has been handled, since triggerClick() only posts
    // it. The check for a recorded menu makes sure the menu really opened before it counts as
    // closed.
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return !popups->menus.empty() && !button->getSelector().menuShown.get(); }));
    EXPECT_FALSE (findItem (popups->shownMenus.back(), 3)->enabled) << "the menu is for input 3";
    EXPECT_EQ (lines (rig->receivedSince (mark, 2)), lines ({"/videoIn/3/bkg_source s:videoInput", "/videoIn/3/source_file s:2"}));
    EXPECT_EQ (button->getButtonText(), "WIDE");

    // The rename comes from the switcher's side and names input 2, the background just chosen, not
    // input 3, which the button edits.
    juce::OSCMessage rename ("/videoIn/2/name");
    rename.addString ("CLOSE");
    rig->push (rename);
    ASSERT_TRUE (ZantorSessionRig::waitFor ([&]
                                            { return button->getButtonText() == "CLOSE"; }))
        << "a rename on the switcher shows at once";

    popups->answerWith = VideoSourceSelector::transparentItem;
    settle();
    mark = rig->mark();
    button->triggerClick();
    ASSERT_TRUE (waitUntilFalse (button->getSelector().menuShown));
    // TRANSPARENT clears the file as well as the source, so no old input number is left behind.
    EXPECT_EQ (lines (rig->receivedSince (mark, 2)), lines ({"/videoIn/3/bkg_source s:", "/videoIn/3/source_file s:"}));
    EXPECT_EQ (button->getButtonText(), "TRANSPARENT");
}

// Stored numbers count from 1, so input "2" is videoInputs[1] and media button "7" is
// mediaFiles[6]. A number past the end, text that is no number and an unknown type all give an
// empty text. An input without a name does too, unlike in the menu, where it would read CAM-4. A
// media file shows its own file name.
TEST_F (KeyBgButtonTest, TheTextNamesTheBackground)
{
    model().videoInputs[1].name.set ("WIDE");
    model().videoInputs[3].name.set ("");
    model().mediaFiles[6].name.set ("LAST");
    struct Case
    {
        MultiLayerSource::Type type;
        const char* text;
        const char* shown;
    };
    const std::vector<Case> cases{
        {MultiLayerSource::videoInput, "2", "WIDE"},
        {MultiLayerSource::videoInput, "4", ""},
        {MultiLayerSource::videoInput, "7", ""},
        {MultiLayerSource::mediaButton, "7", "LAST"},
        {MultiLayerSource::mediaButton, "9", ""},
        {MultiLayerSource::mediaButton, "abc", ""},
        {MultiLayerSource::mediaFile, "bg.jpg", "bg.jpg"},
        {MultiLayerSource::none, "", "TRANSPARENT"},
        {MultiLayerSource::Type (7), "2", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int)c.type) + " " + c.text);
        editedInput.bkgSource.set (c.type);
        editedInput.sourceFile.set (c.text);
        // Neighbouring rows can share a text, as the two "7" rows do, and then the plain set()
        // changes nothing. forceSet() writes the value regardless.
        editedInput.sourceFile.forceSet (c.text);
        EXPECT_EQ (button->getButtonText(), c.shown);
    }
}

TEST_F (KeyBgButtonTest, APictureOrVideoDropBecomesTheBackgroundAndSoundsAreRefused)
{
    struct Case
    {
        juce::var description;
        bool accepted;
    };
    // A drop is accepted when its description is a string that starts with ZANTORMEDIA# in exactly
    // that case and names a file that is not a sound. The sound extensions match in either case,
    // so B.WAV is refused like a.wav.
    const std::vector<Case> cases{
        {"ZANTORMEDIA#a.wav", false},
        {"ZANTORMEDIA#voice.mp3", false},
        {"ZANTORMEDIA#B.WAV", false},
        {"clip.MP4", false},
        {"zantormedia#clip.MP4", false},
        {juce::var (12), false},
        {"ZANTORMEDIA#", false},
        {"ZANTORMEDIA#still.png", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ (button->isInterestedInDragSource (drag (c.description)), c.accepted) << c.description.toString();

    settle();
    const auto before = button->getButtonText();
    // The dragged name is kept apart from the button text. Entering sets it, and leaving clears it
    // without touching the background.
    button->itemDragEnter (drag ("ZANTORMEDIA#clip.MP4"));
    EXPECT_EQ (button->getDraggedName(), "clip.MP4");
    button->itemDragExit (drag ("ZANTORMEDIA#clip.MP4"));
    EXPECT_EQ (button->getDraggedName(), "");
    EXPECT_EQ (button->getButtonText(), before);

    const auto mark = rig->mark();
    button->itemDragEnter (drag ("ZANTORMEDIA#clip.MP4"));
    button->itemDropped (drag ("ZANTORMEDIA#clip.MP4"));
    EXPECT_EQ (lines (rig->receivedSince (mark, 2)), lines ({"/videoIn/3/bkg_source s:mediaFile", "/videoIn/3/source_file s:clip.MP4"}));
    EXPECT_EQ (button->getButtonText(), "clip.MP4");
    // The drop has to clear the dragged name itself, as no itemDragExit() follows it here.
    EXPECT_EQ (button->getDraggedName(), "");
}

// Losing the switcher freezes the text: WIDE stays, and the later change to GONE in the old
// switcher's model no longer reaches the button.
TEST_F (KeyBgButtonTest, WithoutASwitcherTheButtonKeepsItsTextAndFollowsNoNames)
{
    model().videoInputs[1].name.set ("WIDE");
    editedInput.bkgSource.set (MultiLayerSource::videoInput);
    editedInput.sourceFile.set ("2");
    ASSERT_EQ (button->getButtonText(), "WIDE");
    button->deviceKey.set (emptySessionKey);
    model().videoInputs[1].name.set ("GONE");
    EXPECT_EQ (button->getButtonText(), "WIDE");
}

// The width is the text rounded up plus 56, but at least 119. Items are 41 high and separators 2,
// whatever standard height is passed in.
TEST (SourceMenuLook, ItemsAreSizedAndLaidOutForTheirIconAndArrow)
{
    VideoSourceSelector::LookAndFeel look;
    int w = 0, h = 0;
    look.getIdealPopupMenuItemSize ("A", false, 20, w, h);
    EXPECT_EQ (w, 119) << "short texts keep the least width";
    EXPECT_EQ (h, 41);
    look.getIdealPopupMenuItemSize ({}, true, 20, w, h);
    EXPECT_EQ (h, 2);
    const juce::String longText ("A VERY LONG CAMERA NAME FOR THE STAGE");
    look.getIdealPopupMenuItemSize (longText, false, 20, w, h);
    EXPECT_EQ (w, (int)std::ceil (look.getPopupMenuFont().getStringWidthFloat (longText)) + 56);

    // The item starts at (10, 100) and is 41 high. The 17 px icon sits 28 px in, at x 38, and is
    // centred at y 100 + (41 - 17) / 2 = 112. The arrow is 7 x 10 and ends at 210 - 15 = 195, so
    // it starts at x 188. Its top is 100 + 15.5, rounded down to 115.
    const juce::Rectangle<int> item (10, 100, 200, 41);
    EXPECT_EQ (VideoSourceSelector::LookAndFeel::iconBox (item), juce::Rectangle<int> (38, 112, 17, 17));
    const auto arrow = VideoSourceSelector::LookAndFeel::arrowBox (item);
    EXPECT_EQ (arrow.getRight(), item.getRight() - 15) << "the arrow ends 15 px inside the item";
    EXPECT_EQ (arrow, juce::Rectangle<int> (188, 115, 7, 10));
}
