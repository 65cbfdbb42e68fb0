// The scene builder's pad grid and its pads against the switcher emulator through the real
// remote control: a pad holds the switcher's button from press to release (and lets go of
// exactly what it held when the window moves on or goes away), the pads light in the
// switcher's colours, the grid follows the button mode, and the slot pads take media drops.

#include "../ZantorSceneBuilderRig.h"
#include "HeadlessWindow.h"

#include "ui/switcher/ZantorMediaDrag.h"
#include "ui/switcher/panels/PadsPanel.h"

using switcher_testing::ZantorSceneBuilderFixture;
using switcher_testing::ZantorSessionRig;

namespace pads_testing
{
/** A left-button event at the pad's centre, as the pad would get it. */
juce::MouseEvent pressOn (juce::Component& pad)
{
    const auto centre = pad.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    // The event names the pad as both its component and its origin, and its position equals the
    // mouse-down position, so it reads as a single click without a drag. The same event serves for
    // mouseDown and mouseUp when a test calls the handlers directly.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &pad, &pad, now, centre, now, 1, false);
}

/** The grid on a window of its own, bound to the rig's switcher, with the mouse driven
    through the window as the system would. */
struct PadsGrid : SessionFixture
{
    std::unique_ptr<ZantorSessionRig> rig;
    // Starts empty, so the grid is built unbound; tests that need the state before binding connect
    // the rig themselves and set this later.
    Property_Base<BaseSessionInfo::UID> key{emptySessionKey};
    std::unique_ptr<testing_support::HeadlessWindow> window;
    std::unique_ptr<PadsPanel> pads;
    std::vector<uint64_t> sceneClicks, inputClicks;
    std::vector<std::pair<int, juce::String>> assignments;
    std::vector<sigslot::scoped_connection> watches;

    void SetUp() override
    {
        SessionFixture::SetUp();
        rig = std::make_unique<ZantorSessionRig> (*session);
        ASSERT_TRUE (rig->isReady());
        pads = std::make_unique<PadsPanel> (*session, key);
        window = std::make_unique<testing_support::HeadlessWindow>();
        window->setBounds (0, 0, 700, 200);
        window->addAndMakeVisible (*pads);
        // The size fits the full layout: seven columns of 79 plus the narrow column of 83 make
        // 636. The offset of 10 makes window and panel coordinates differ, so a missing conversion
        // in a test shows up.
        pads->setBounds (10, 10, 636, 143);
        window->addToDesktop (0);
        window->setVisible (true);
        watches.emplace_back (pads->scenePadClicked.connect ([this] (uint64_t i)
                                                             { sceneClicks.push_back (i); }));
        watches.emplace_back (pads->inputPadClicked.connect ([this] (uint64_t i)
                                                             { inputClicks.push_back (i); }));
        watches.emplace_back (pads->assignMedia.connect ([this] (const std::pair<int, juce::String>& a)
                                                         { assignments.push_back (a); }));
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at the rig, and then there is no window. The point
        // lies outside the grid, which ends at 646 by 153, so no pad is pressed or under the mouse
        // while it is destroyed.
        if (window != nullptr)
            window->sendMouse ({690, 190}, false);
        // Taken down in reverse: the connections before the signals in the grid, the grid before
        // its window, and the rig after both, so a pad that lets go of a button late still has a
        // switcher to tell.
        watches.clear();
        pads.reset();
        window.reset();
        rig.reset();
        SessionFixture::TearDown();
    }

    void bind()
    {
        // The key is set only once the connection stands, because the pads read the light colours
        // and the button mode at the moment the key changes.
        ASSERT_TRUE (rig->connect());
        key.set (rig->key);
    }

    /** The centre of a pad in the window. */
    juce::Point<int> centreOf (int padId)
    {
        auto& pad = pads->getPad (padId);
        // Pad 1, for example, is 74 by 69 at the panel's origin. Its centre (37, 34) plus the
        // panel's offset of 10 gives (47, 44) in the window.
        return window->getLocalPoint (&pad, pad.getLocalBounds().getCentre());
    }

    void press (int padId) { window->sendMouse (centreOf (padId), true); }
    void release (int padId) { window->sendMouse (centreOf (padId), false); }

    /** The switcher reports a light code for a button; waits until the session has it. */
    void pushColour (int button, int code)
    {
        rig->push (juce::OSCMessage (juce::OSCAddressPattern ("/device/buttons/" + juce::String (button) + "/colour"), code));
        // The message travels through the real remote control, so its arrival has to be waited
        // for. The wait watches the model and not the pad, so a test that reads the pad next also
        // checks that it follows the model at once.
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return rig->model().buttons[(size_t)button].colour.get() == code; }));
    }

    void pushButtonMode (int mode)
    {
        rig->push (juce::OSCMessage ("/uiButtonMode", mode));
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return (int)rig->model().uiButtonMode.get() == mode; }));
    }
};
} // namespace pads_testing

using pads_testing::PadsGrid;
using pads_testing::pressOn;

//==============================================================================
// Pressing: the switcher's button is held from press to release.

TEST_F (PadsGrid, AnInputPadClicksAtThePressAndHoldsItsButtonUntilTheRelease)
{
    bind();
    const auto mark = rig->mark();
    press (10);
    EXPECT_EQ (inputClicks, (std::vector<uint64_t>{2})) << "the click comes with the press";
    EXPECT_EQ (rig->receivedSince (mark, 1), (juce::StringArray{"/device/button i:10 i:1"}));
    release (10);
    // The mark is the one from before the press, so the list repeats the press line. This shows
    // that the release added exactly one message.
    EXPECT_EQ (rig->receivedSince (mark, 2), (juce::StringArray{"/device/button i:10 i:1", "/device/button i:10 i:0"}));
    EXPECT_EQ (inputClicks, (std::vector<uint64_t>{2}));
    EXPECT_TRUE (sceneClicks.empty());
}

TEST_F (PadsGrid, ATopRowPadClicksOnReleaseAndInMoveModeOnlyClicks)
{
    bind();
    const auto mark = rig->mark();
    press (3);
    EXPECT_TRUE (sceneClicks.empty()) << "not yet at the press";
    release (3);
    // Signals count from 0 in each row: pad 3 is scene 2, and pad 10 in the test above is input 2,
    // as the second row starts at pad 8.
    EXPECT_EQ (sceneClicks, (std::vector<uint64_t>{2}));
    EXPECT_EQ (rig->receivedSince (mark, 2), (juce::StringArray{"/device/button i:3 i:1", "/device/button i:3 i:0"}));

    pads->moveMode.set (true);
    // A new mark, so the press and release of pad 3 do not count against the silence expected in
    // move mode.
    const auto moving = rig->mark();
    press (6);
    release (6);
    // In move mode the click is posted, as a programmatic click is.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return sceneClicks.size() == 2; }));
    EXPECT_EQ (sceneClicks.back(), 5u);
    EXPECT_TRUE (rig->quietSince (moving).isEmpty()) << "moving presses nothing on the switcher";
}

TEST_F (PadsGrid, TheRightColumnAndThePadsWithoutClicksStillPressTheirButtons)
{
    bind();
    const auto mark = rig->mark();
    // Pad 14 ends the second row and 101 and 104 are in the narrow column. None of them has a
    // click signal, yet each sends a press and a release, six messages in all.
    for (int id : {14, 101, 104})
    {
        press (id);
        release (id);
    }
    EXPECT_EQ (rig->receivedSince (mark, 6), (juce::StringArray{"/device/button i:14 i:1", "/device/button i:14 i:0", "/device/button i:101 i:1",
                                                                "/device/button i:101 i:0", "/device/button i:104 i:1", "/device/button i:104 i:0"}));
    EXPECT_TRUE (sceneClicks.empty());
    EXPECT_TRUE (inputClicks.empty());
}

TEST_F (PadsGrid, PadsOffTheSwitchersButtonsAndUnboundPadsPressNothing)
{
    // Connected but with the key still empty, so the silence comes from the missing binding and
    // not from a missing switcher.
    ASSERT_TRUE (rig->connect());
    const auto mark = rig->mark();
    press (10);
    release (10);
    EXPECT_EQ (inputClicks, (std::vector<uint64_t>{2})) << "an unbound pad still clicks";

    key.set (rig->key);
    // Declared outside the loop because each pad is built on them and must not outlive them.
    Property_Base<juce::Colour> colour;
    Property_Base<int> selected{-1}, hovered{-1};
    for (int id : {112, 500, -1})
    {
        SCOPED_TRACE (id);
        auto pad = makeZantorPadButton (*session, key, colour, selected, hovered, id);
        // The key already holds this value, and a pad binds when the key changes. forceSet
        // announces it once more for the pad just made, which would otherwise stay unbound and
        // prove nothing about its id.
        key.forceSet (rig->key);
        window->addAndMakeVisible (*pad);
        // To the right of the grid, which ends at 646, so it covers no other pad.
        pad->setBounds (660, 10, 30, 30);
        pad->mouseDown (pressOn (*pad));
        EXPECT_FALSE (pad->isHoldingDeviceButton());
        pad->mouseUp (pressOn (*pad));
        EXPECT_EQ (pad->getLedColour(), juce::Colour (ZantorPadButton::unlitColour));
    }
    // The mark dates from the top of the test, so this covers the unbound press as well as the
    // three odd ids.
    EXPECT_TRUE (rig->quietSince (mark).isEmpty());
}

TEST_F (PadsGrid, APadUnderTheMouseIsTheHoveredOne)
{
    bind();
    // The button stays up in these moves, so hovering alone has to set the id.
    window->sendMouse (centreOf (5), false);
    EXPECT_EQ (pads->hoveredPadId.get(), 5);
    window->sendMouse (centreOf (102), false);
    EXPECT_EQ (pads->hoveredPadId.get(), 102);
    // Between two pads: the panel's own background.
    window->sendMouse (window->getLocalPoint (pads.get(), juce::Point<int> (76, 30)), false);
    EXPECT_EQ (pads->hoveredPadId.get(), -1);
}

//==============================================================================
// The switcher's light colours.

TEST_F (PadsGrid, ThePadsLightInTheSwitchersColoursAndChooseTheirTextByBrightness)
{
    ASSERT_TRUE (rig->connect());
    // The colour arrives before the key is set, so the pad can get it only by reading it at
    // binding, not from a later change.
    pushColour (10, 1);
    EXPECT_EQ (pads->getPad (10).getLedColour(), juce::Colour (ZantorPadButton::unlitColour)) << "unbound until the key changes";
    key.set (rig->key);
    EXPECT_EQ (pads->getPad (10).getLedColour(), juce::Colour (0xffb9c1cf)) << "the colour is read at binding";
    struct Case
    {
        int code;
        juce::uint32 colour;
        bool bright;
    };
    // Codes outside the table, here -1, 51 and 1000000, fall back to the colour of code 0 and must
    // not index past the table. Code 50 is the last one here with a colour of its own, so 51 tests
    // the edge.
    for (const auto& c : {Case{0, 0xff575757, false}, Case{1, 0xffb9c1cf, true}, Case{10, 0xff356846, false}, Case{49, 0xff356846, false},
                          Case{50, 0xff1698aa, true}, Case{22, 0x801fef81, true}, Case{19, 0xffffff00, true}, Case{51, 0xff575757, false},
                          Case{-1, 0xff575757, false}, Case{1000000, 0xff575757, false}})
    {
        SCOPED_TRACE (c.code);
        pushColour (10, c.code);
        EXPECT_EQ (pads->getPad (10).getLedColour(), juce::Colour (c.colour));
        EXPECT_EQ (pads->getPad (10).isBrightPad(), c.bright);
    }
    pushColour (2, 4);
    EXPECT_EQ (pads->getPad (2).getLedColour(), juce::Colour (0xffff005c)) << "each pad reads its own button";
    EXPECT_EQ (pads->getPad (10).getLedColour(), juce::Colour (0xff575757));
}

TEST_F (PadsGrid, AnOverrideColourDecidesTheBrightnessAndIsNeverDarkened)
{
    bind();
    pushColour (1, 1);
    auto& pad = pads->getPad (1);
    ASSERT_TRUE (pad.isBrightPad());
    // The switcher's colour is bright and the override dark, so the result tells which of the two
    // was used.
    pads->sceneColours[0].set (juce::Colour (0xff356846));
    EXPECT_FALSE (pad.isBrightPad()) << "the override decides";
    // White with an alpha of 0: if the alpha were ignored it would count as a bright override, so
    // the pixel checks below are needed to show that the switcher's colour is really drawn.
    pads->sceneColours[0].set (juce::Colour (0x00ffffff));
    EXPECT_TRUE (pad.isBrightPad()) << "a transparent override leaves the switcher's colour";

    const auto centreWhenDrawn = [&] (bool down)
    {
        // Drawn into an image of the pad's size, so the pixels can be read without a screen. The
        // held state comes from the argument, so nothing is pressed.
        juce::Image image (juce::Image::ARGB, pad.getWidth(), pad.getHeight(), true);
        juce::Graphics g (image);
        pad.paintButton (g, false, down);
        // Left of the icon and below the text, where only the fill is.
        return image.getPixelAt (4, pad.getHeight() / 2);
    };
    EXPECT_EQ (centreWhenDrawn (false), juce::Colour (0xffb9c1cf));
    // The channels 185, 193 and 207 divided by 1.1 and cut to whole numbers give 168, 175 and 188.
    EXPECT_EQ (centreWhenDrawn (true), juce::Colour (168, 175, 188)) << "the switcher's colour is darkened while held";
    pads->sceneColours[0].set (juce::Colour (0xffffdf37));
    EXPECT_EQ (centreWhenDrawn (true), juce::Colour (0xffffdf37)) << "an override is not";
}

TEST_F (PadsGrid, ASlotPadShowsTheTransferWhileItsMediaUploadsAndThePlusWhileAFileHovers)
{
    bind();
    // The switcher's colour differs from the override set below, so the fill tells which of them
    // is being drawn.
    pushColour (1, 1);
    auto& pad = pads->getScenePad (0);
    pads->sceneColours[0].set (juce::Colour (0xffffdf37));
    const auto pixelsAt = [&] (std::initializer_list<juce::Point<int>> points)
    {
        juce::Image image (juce::Image::ARGB, pad.getWidth(), pad.getHeight(), true);
        juce::Graphics g (image);
        pad.paintButton (g, false, false);
        std::vector<juce::Colour> colours;
        for (auto p : points)
            colours.push_back (image.getPixelAt (p.x, p.y));
        return colours;
    };
    // The fill beside the icon; the disc's upper right and lower left (the disc is 19 wide,
    // centred, its top 9 below the pad's).
    const juce::Point<int> fill (4, 34), upperRight (40, 13), lowerLeft (32, 24);
    // The pad is 74 wide, so the disc is centred at x 37 and y 18.5. The point (40, 13) lies in
    // the quarter from twelve to three o'clock and (32, 24) in the one from six to nine. A
    // progress of 0.25 therefore colours the first and leaves the second.
    const juce::Colour purple (0xffb946ff), disc (0xff4c0087), pie (0xff853cbe);
    struct Case
    {
        const char* label;
        bool media;
        bool shown;
        float progress;
        std::vector<juce::Colour> expected;
    };
    // The first two cases list only the fill, because the loop below compares as many points as
    // are expected. Their progress of 0.5 shows that it has no effect unless the row holds media
    // and the transfer is shown.
    for (const auto& c : {Case{"not media: the normal look", false, true, 0.5f, {juce::Colour (0xffffdf37)}},
                          Case{"media, no transfer", true, false, 0.5f, {juce::Colour (0xffffdf37)}},
                          Case{"nothing sent yet: only the disc", true, true, 0.0f, {purple, disc, disc}},
                          Case{"a quarter: clockwise from twelve", true, true, 0.25f, {purple, pie, disc}},
                          Case{"all of it", true, true, 1.0f, {purple, pie, pie}}})
    {
        SCOPED_TRACE (c.label);
        pads->mediaButtonMode.set (c.media);
        pads->pieShown[0].set (c.shown);
        pads->pieProgress[0].set (c.progress);
        const auto got = pixelsAt ({fill, upperRight, lowerLeft});
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (got[i], c.expected[i]) << i;
    }

    // The last case left media mode on with a full transfer. It is hidden first, so the fill shows
    // the effect of the drag alone.
    pads->pieShown[0].set (false);
    juce::Component source;
    pad.itemDragEnter ({makeZantorMediaDragText ("clip.mp4"), &source, {}});
    EXPECT_EQ (pixelsAt ({fill})[0], juce::Colour (0xffb9c1cf)) << "a hovering file shows the switcher's colour, not the override";
    pad.itemDragExit ({makeZantorMediaDragText ("clip.mp4"), &source, {}});
    EXPECT_EQ (pixelsAt ({fill})[0], juce::Colour (0xffffdf37));
}

//==============================================================================
// The button mode.

TEST_F (PadsGrid, TheButtonModeSetsAndClearsTheTwoFlags)
{
    bind();
    struct Case
    {
        int mode;
        bool media;
        bool overlay;
    };
    // The order matters as much as the values: 5 after 14 has to clear one flag and set the other,
    // and the unknown 99 comes after 14 so that there is a flag to clear.
    for (const auto& c : {Case{4, true, false}, Case{14, true, false}, Case{5, false, true}, Case{15, false, true}, Case{0, false, false},
                          Case{14, true, false}, Case{99, false, false}})
    {
        SCOPED_TRACE (c.mode);
        pushButtonMode (c.mode);
        EXPECT_EQ (pads->mediaButtonMode.get(), c.media);
        EXPECT_EQ (pads->overlayButtonMode.get(), c.overlay);
    }
    pushButtonMode (5);
    key.set (emptySessionKey);
    EXPECT_TRUE (pads->overlayButtonMode.get()) << "no switcher: the flags stay as they were";
    // Written straight into the model of the switcher that was left. A grid still connected to it
    // would drop the overlay flag here.
    rig->model().uiButtonMode.set ((eButtonMode)0);
    EXPECT_TRUE (pads->overlayButtonMode.get()) << "and no longer follow the switcher left";
}

TEST_F (PadsGrid, TheFlagsStayFalseUntilTheKeyFirstChanges)
{
    ASSERT_TRUE (rig->connect());
    // The mode arrives before the key is set and does not change again, so the flag below can come
    // only from the read at binding.
    pushButtonMode (4);
    key.set (rig->key);
    EXPECT_TRUE (pads->mediaButtonMode.get()) << "the switcher's mode is read at binding";
}

//==============================================================================
// Drops on the slot pads.

TEST_F (PadsGrid, ASlotPadTakesMediaOnlyOnAnEmptySlotOfItsKind)
{
    bind();
    auto& model = rig->model();
    // Both "/" and an empty path count as a free slot. The media and overlay rows get different
    // contents, so a pad that looked at the wrong row would give a wrong answer in some cases.
    model.mediaFiles[0].filePath.set ("/");
    model.mediaFiles[1].filePath.set ("intro.mp4");
    model.mediaFiles[2].filePath.set ("");
    model.overlayFiles[0].filePath.set ("");
    model.overlayFiles[1].filePath.set ("bug.png");
    struct Case
    {
        const char* label;
        int mode;
        int index;
        juce::var description;
        bool taken;
    };
    // The mode chooses the row and the index the slot: with 4, index 1 is the media slot holding
    // intro.mp4, with 5 it is the overlay slot holding bug.png. Media slots take a video or a
    // sound, overlay slots only pictures. The name "png" has no dot and so no extension.
    const std::vector<Case> cases{
        {"media on a '/' slot", 4, 0, makeZantorMediaDragText ("clip.mp4"), true},
        {"media on an empty slot", 14, 2, makeZantorMediaDragText ("jingle.wav"), true},
        {"media on a slot holding a file", 4, 1, makeZantorMediaDragText ("clip.mp4"), false},
        {"overlay png", 5, 0, makeZantorMediaDragText ("logo.png"), true},
        {"overlay PNG", 5, 0, makeZantorMediaDragText ("logo.PNG"), true},
        {"overlay Jpeg", 15, 0, makeZantorMediaDragText ("still.Jpeg"), true},
        {"overlay jpg with dots", 5, 0, makeZantorMediaDragText ("a.b.jpg"), true},
        {"overlay video", 5, 0, makeZantorMediaDragText ("clip.mp4"), false},
        {"overlay without an extension", 5, 0, makeZantorMediaDragText ("png"), false},
        {"overlay on a slot holding a file", 5, 1, makeZantorMediaDragText ("logo.png"), false},
        {"scenes take no media", 0, 0, makeZantorMediaDragText ("clip.mp4"), false},
        {"the prefix in lower case", 4, 0, "zantormedia#clip.mp4", false},
        {"a leading space", 4, 0, " ZANTORMEDIA#clip.mp4", false},
        {"only the prefix", 4, 0, "ZANTORMEDIA#", false},
        {"a number", 4, 0, 42, false},
        {"nothing", 4, 0, juce::var(), false},
        {"an array", 4, 0, juce::Array<juce::var>{juce::var ("ZANTORMEDIA#clip.mp4")}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        pushButtonMode (c.mode);
        auto& pad = pads->getScenePad (c.index);
        EXPECT_EQ (pad.isInterestedInDragSource ({c.description, nullptr, {}}), c.taken);
    }
    // The last case left media mode on and slot 0 free, and the flags survive the loss of the key,
    // so the missing switcher is the one reason left to refuse.
    key.set (emptySessionKey);
    EXPECT_FALSE (pads->getScenePad (0).isInterestedInDragSource ({makeZantorMediaDragText ("logo.png"), nullptr, {}})) << "no switcher";
}

TEST_F (PadsGrid, ADropAsksForTheAssignmentAndADragThatGoesAwayLeavesNoMark)
{
    bind();
    pushButtonMode (4);
    auto& pad = pads->getScenePad (3);
    juce::Component source;
    const juce::DragAndDropTarget::SourceDetails details (makeZantorMediaDragText ("clip.final.mp4"), &source, {});
    pad.itemDragEnter (details);
    EXPECT_EQ (pad.getDragName(), "clip.final.mp4");
    pad.itemDragExit (details);
    EXPECT_TRUE (pad.getDragName().isEmpty());
    EXPECT_TRUE (assignments.empty()) << "leaving drops nothing";

    pad.itemDragEnter (details);
    // JUCE may send no itemDragExit after a drop, so itemDropped has to clear the name itself.
    pad.itemDropped (details);
    EXPECT_EQ (assignments, (std::vector<std::pair<int, juce::String>>{{3, "clip.final.mp4"}}));
    EXPECT_TRUE (pad.getDragName().isEmpty());

    {
        // Neither an exit nor a drop is sent for this drag. The source is destroyed at the closing
        // brace, and that alone must end the mark on the pad.
        juce::Component goingAway;
        pad.itemDragEnter ({makeZantorMediaDragText ("b.mp4"), &goingAway, {}});
        EXPECT_EQ (pad.getDragName(), "b.mp4");
    }
    EXPECT_TRUE (pad.getDragName().isEmpty()) << "the drag's source was deleted";
}

//==============================================================================
// Layout.

TEST_F (PadsGrid, ThePadsSitInSevenColumnsAndTheNarrowColumn)
{
    struct Case
    {
        int padId;
        juce::Rectangle<int> bounds;
    };
    // Columns are 79 apart, 74 for the pad and 5 for the gap: pad 7 starts at 6 * 79 = 474 and the
    // narrow column at 7 * 79 = 553. The second row starts at 69 + 5 = 74. The narrow pads are 37
    // apart, so the fourth starts at 111 and ends with the second row at 143.
    for (const auto& c : {Case{1, {0, 0, 74, 69}}, Case{7, {474, 0, 74, 69}}, Case{8, {0, 74, 74, 69}}, Case{13, {395, 74, 74, 69}},
                          Case{14, {474, 74, 74, 69}}, Case{101, {553, 0, 83, 32}}, Case{102, {553, 37, 83, 32}}, Case{104, {553, 111, 83, 32}}})
        EXPECT_EQ (pads->getPad (c.padId).getBounds(), c.bounds) << c.padId;

    // Pads keep their size and are cut at the edge: pad 4 keeps 300 - 237 = 63 of its width, and
    // pad 5, due at 316, is left at 300 with none. The narrow pads share the height instead: (143
    // - 15) / 4 gives 32 at full size and (100 - 15) / 4 gives 21 here.
    pads->setSize (300, 100);
    for (const auto& c : {Case{1, {0, 0, 74, 69}}, Case{4, {237, 0, 63, 69}}, Case{5, {300, 0, 0, 69}}, Case{8, {0, 74, 74, 26}},
                          Case{101, {300, 0, 0, 21}}})
        EXPECT_EQ (pads->getPad (c.padId).getBounds(), c.bounds) << c.padId;
    pads->setSize (636, 10);
    EXPECT_EQ (pads->getPad (8).getBounds(), juce::Rectangle<int> (0, 10, 74, 0)) << "below the panel: nothing left";
    EXPECT_EQ (pads->getPad (101).getHeight(), 0);
}

//==============================================================================
// The grid in the scene builder: a held pad is let go of on the switcher it was pressed on.

namespace
{
struct PadsInTheSceneBuilder : ZantorSceneBuilderFixture
{
    PadsPanel& pads() { return builder().getPads(); }
};
} // namespace

TEST_F (PadsInTheSceneBuilder, ASwitcherChangeMidPressReleasesTheFirstSwitchersButton)
{
    follow();
    // A second switcher on the same session, with its own address and serial number so that the
    // two get different keys.
    ZantorSessionRig booth (*session, {.name = "Booth", .keyAddress = "127.0.0.2", .serialNumber = "ZT-0002"});
    ASSERT_TRUE (booth.isReady());
    ASSERT_TRUE (booth.connect());

    auto& pad = pads().getPad (10);
    const auto stage = rig->mark();
    const auto other = booth.mark();
    // The handler is called directly and no mouseUp follows yet, so the pad is still held when the
    // window changes switcher.
    pad.mouseDown (pressOn (pad));
    EXPECT_EQ (rig->receivedSince (stage, 1), (juce::StringArray{"/device/button i:10 i:1"}));

    window->selectedDeviceUID.set (booth.key);
    ASSERT_TRUE (waitForKey (window->activeDeviceUID, booth.key));
    EXPECT_EQ (rig->receivedSince (stage, 2), (juce::StringArray{"/device/button i:10 i:1", "/device/button i:10 i:0"}));
    // The release of the press made on the first switcher arrives when the pad already belongs to
    // the second. It must send nothing to either, as the button was let go of at the change.
    pad.mouseUp (pressOn (pad));
    EXPECT_TRUE (booth.receivedSince (other, 0, "/device/button").isEmpty()) << "the new switcher was never pressed";
    EXPECT_EQ (rig->receivedSince (stage, 0, "/device/button").size(), 2) << "and the first is let go of once";

    // A full press after the change shows that the pad is bound to the second switcher and not
    // stuck in the interrupted press.
    pad.mouseDown (pressOn (pad));
    pad.mouseUp (pressOn (pad));
    EXPECT_EQ (booth.receivedSince (other, 2, "/device/button"), (juce::StringArray{"/device/button i:10 i:1", "/device/button i:10 i:0"}));
}

TEST_F (PadsInTheSceneBuilder, ClosingTheWindowMidPressReleasesTheButton)
{
    follow();
    auto& cut = builder().getPadButton (105);
    ASSERT_EQ (cut.padId, 105);
    const auto mark = rig->mark();
    cut.mouseDown (pressOn (cut));
    EXPECT_EQ (rig->receivedSince (mark, 1), (juce::StringArray{"/device/button i:105 i:1"}));
    // Destroys the pad while it is held, so cut must not be used after this and no mouseUp can
    // come. The release has to be sent on the way down.
    window.reset();
    EXPECT_EQ (rig->receivedSince (mark, 2, "/device/button"), (juce::StringArray{"/device/button i:105 i:1", "/device/button i:105 i:0"}));
}

TEST_F (PadsInTheSceneBuilder, ADroppedFileGoesToTheButtonOfTheButtonMode)
{
    follow();
    rig->push (juce::OSCMessage ("/uiButtonMode", 4));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return pads().mediaButtonMode.get(); }));
    const auto mark = rig->mark();
    // Fires the grid's signal directly, without a pad and its check of the drag, so the result
    // depends on the receiver alone. Index 2 becomes address 3, and the second argument is the
    // name without its last extension: clip.final.mp4 gives clip.final.
    pads().assignMedia (std::make_pair (2, juce::String ("clip.final.mp4")));
    EXPECT_EQ (rig->receivedSince (mark, 1), (juce::StringArray{"/show/MediaFiles/3 s:clip.final.mp4 s:clip.final"}));
    EXPECT_EQ (model().mediaFiles[2].filePath.get(), "clip.final.mp4");

    rig->push (juce::OSCMessage ("/uiButtonMode", 5));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return pads().overlayButtonMode.get(); }));
    const auto overlay = rig->mark();
    pads().assignMedia (std::make_pair (0, juce::String ("logo.PNG")));
    EXPECT_EQ (rig->receivedSince (overlay, 1, "/show/OverlayFiles"), (juce::StringArray{"/show/OverlayFiles/1 s:logo.PNG s:logo"}));

    const auto none = rig->mark();
    // Sent while the overlay mode is still on, so only the index can be the reason for silence.
    // The row has seven slots, 0 to 6, which puts -1 and 7 just outside it. The last request below
    // has a valid index, and there the mode is the reason.
    pads().assignMedia (std::make_pair (-1, juce::String ("stray.png")));
    pads().assignMedia (std::make_pair (7, juce::String ("stray.png")));
    rig->push (juce::OSCMessage ("/uiButtonMode", 0));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return !pads().overlayButtonMode.get(); }));
    pads().assignMedia (std::make_pair (1, juce::String ("scene.png")));
    EXPECT_TRUE (rig->quietSince (none).isEmpty()) << "no slot outside the row, nothing while the row shows scenes";
}

TEST_F (PadsInTheSceneBuilder, ThePadsClicksSelectInTheWindowAndSendNothing)
{
    follow();
    const auto mark = rig->mark();
    switcher_testing::click (pads().getScenePad (2));
    EXPECT_EQ (model().sceneBuilderSelection.get(), 2) << "scene C";
    EXPECT_EQ (pads().selectedPadId.get(), 3);
    switcher_testing::click (pads().getInputPad (1));
    // Scenes and inputs share one number: scenes count up from 0 and inputs up from -65, so camera
    // input 2 is -64. The pad ids run on across the rows, which makes scene index 2 pad 3 and
    // input index 1 pad 9.
    EXPECT_EQ (model().sceneBuilderSelection.get(), 1 - 65) << "camera input 2";
    EXPECT_EQ (pads().selectedPadId.get(), 9);
    EXPECT_TRUE (rig->quietSince (mark).isEmpty()) << "a selection stays in the program";
}
