// The source setup's widgets on an emulated console's records: the source displays, the
// microphone selector with its wireless tile, the wide buttons and the streaming console's
// source icon. They only read the console, so every test also expects that it wrote nothing.

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourShading.h"
#include "ui/console/source/MicSelector.h"
#include "ui/console/source/QuelbySourceIconDisplay.h"
#include "ui/console/source/SourceDisplays.h"
#include "ui/console/source/SourceSetupButtons.h"

#include "SourceSetupRig.h"

#include <gtest/gtest.h>

using namespace source_setup_tests;

namespace
{
// Drawable::replaceColour reports whether it found the colour, which makes it usable as a query.
// It also alters the drawable it runs on, so the search is made on a copy and the icon under test
// keeps its colours for later checks.
bool drawableUses (const juce::Drawable& drawable, juce::Colour colour)
{
    auto copy = drawable.createCopy();
    return copy->replaceColour (colour, juce::Colours::transparentBlack);
}

// Runs the component's paint code synchronously, without a window. Several tests drop the image:
// they want paint() to be exercised, or need the state it leaves behind, as the headset icon's
// recolouring does.
juce::Image snapshotOf (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), false);
}
} // namespace

// The digital source displays.

TEST_F (SourceSetupRig, DigitalDisplaysShowTheHintOfTheirSource)
{
    startConsole (2);
    const auto hint = [] (int kind)
    { return DigitalSourceDisplay::makeHint (kind).getText(); };

    EXPECT_EQ (hint (7), "Select Halvex Main as the output\ndevice on your computer");
    EXPECT_EQ (hint (8), "Select Halvex Chat as the output\ndevice on your computer");
    // The line break moves with the length of the name: here it falls before "output", while the
    // shorter names keep "output" on the first line.
    EXPECT_EQ (hint (9), "Select Halvex Secondary as the\noutput device on your computer");
    EXPECT_EQ (hint (10), "No Device Connected\nDiscoverable as HALVEX");
    EXPECT_EQ (hint (12), "Select Halvex Game as the output\ndevice on your computer");
    EXPECT_EQ (hint (13), "Select Halvex Music as the output\ndevice on your computer");
    EXPECT_EQ (hint (14), "Select Halvex Virtual A as the output\ndevice on your computer");
    EXPECT_EQ (hint (15), "Select Halvex Virtual B as the output\ndevice on your computer");
    EXPECT_EQ (hint (2), "Headset");
    // Kinds without a hint, including the negative one, give an empty text.
    EXPECT_EQ (hint (3), "");
    EXPECT_EQ (hint (-1), "");

    // The first line of the Bluetooth hint is bold, the rest regular.
    const auto bluetooth = DigitalSourceDisplay::makeHint (10);
    // An assertion that stops the test, because the next lines index the attributes. Taking the
    // first and the last one leaves room for further runs between them.
    ASSERT_GE (bluetooth.getNumAttributes(), 2);
    EXPECT_EQ (bluetooth.getAttribute (0).font, AppFonts::getFontWithPointHeight (14.0f, 1));
    EXPECT_EQ (bluetooth.getAttribute (bluetooth.getNumAttributes() - 1).font, AppFonts::getFontWithPointHeight (14.0f, 0));

    DigitalSourceDisplay display (3, source_setup_pictures::makeUsbTrident(), *network);
    display.setSize (300, 150);
    // The text takes the bottom third, 50 of 150 px. The icon gets the 100 px above it less 15 px
    // at the top and bottom, which leaves 70.
    EXPECT_EQ (display.getTextArea(), juce::Rectangle<int> (0, 100, 300, 50));
    EXPECT_EQ (display.getIconArea(), juce::Rectangle<int> (0, 15, 300, 70));
    EXPECT_NE (display.getIcon(), nullptr);
    EXPECT_TRUE (display.getHint().getText().isEmpty());
    EXPECT_EQ (display.getDescription(), "");
}

// The device name is all that follows the first " - ", so "AA:BB - Studio - Laptop" gives "Studio
// - Laptop" with its own separator kept. An address without a separator, or an empty one, gives no
// name.
TEST_F (SourceSetupRig, TheBluetoothDisplayShowsTheDeviceNamedAfterTheFirstSeparator)
{
    ConsoleShape shape;
    // The address is put into the state handed to startConsole, so it is already there when the
    // display is constructed and does not arrive as a change.
    shape.extra = [] (juce::ValueTree& state)
    { state.getChildWithName ("NETWORK").setProperty ("btConnectedAddress", "AA:BB - Phone", nullptr); };
    startConsole (2, shape);

    // The display is created and destroyed inside the lambda, so a write from its constructor or
    // destructor would be caught as well as one from its listeners.
    expectNoWrites ([&]
                    {
                        DigitalSourceDisplay display (10, source_setup_pictures::makeBluetooth(), *network);
                        display.setSize (300, 150);
                        // Built while connected, it shows the hint until the address next changes.
                        EXPECT_EQ (display.getConnectedDeviceName(), "");

                        consoleChanges ({"NETWORK"}, -1, "btConnectedAddress", "AA:BB - Studio - Laptop");
                        EXPECT_EQ (display.getConnectedDeviceName(), "Studio - Laptop");
                        consoleChanges ({"NETWORK"}, -1, "btConnectedAddress", "no separator");
                        EXPECT_EQ (display.getConnectedDeviceName(), "");
                        consoleChanges ({"NETWORK"}, -1, "btConnectedAddress", "");
                        EXPECT_EQ (display.getConnectedDeviceName(), "");
                        juce::ignoreUnused (snapshotOf (display)); });

    // Other kinds do not listen.
    DigitalSourceDisplay usb (7, source_setup_pictures::makeUsbTrident(), *network);
    // A well-formed address, which a Bluetooth display would turn into "Phone", so the empty name
    // shows that the kind makes the difference.
    consoleChanges ({"NETWORK"}, -1, "btConnectedAddress", "AA - Phone");
    EXPECT_EQ (usb.getConnectedDeviceName(), "");
}

TEST_F (SourceSetupRig, TheHeadsetIconIsDrawnWhite)
{
    startConsole (2);
    DigitalSourceDisplay display (2, source_setup_pictures::makeHeadset(), *network);
    display.setSize (200, 200);
    // The icon must hold black before painting. Otherwise the later check that black is gone would
    // pass without any recolouring.
    ASSERT_TRUE (drawableUses (*display.getIcon(), juce::Colours::black));
    // Painting is what swaps black for white in the display's own icon, so this snapshot has to
    // stand between the two sets of checks.
    juce::ignoreUnused (snapshotOf (display));
    EXPECT_FALSE (drawableUses (*display.getIcon(), juce::Colours::black));
    EXPECT_TRUE (drawableUses (*display.getIcon(), juce::Colours::white));
}

TEST_F (SourceSetupRig, TheUsb2DisplayShowsAKnownHostedMicrophoneOnATile)
{
    startConsole (2);
    // 65535 is not among the known microphones, so the display starts on its fallback, a digital
    // display of kind 9 with the Halvex Secondary hint.
    Property_Base<int> hosted{65535};
    USB2SourceDisplay display (hosted, channelColourChanged, *network);
    display.setSize (300, 200);

    EXPECT_FALSE (display.isKnownDevice());
    EXPECT_TRUE (display.getFallback().isVisible());
    EXPECT_FALSE (display.getNameLabel().isVisible());
    EXPECT_EQ (display.getFallback().getSourceKind(), 9);

    // The ids are set one after another on the same display, so this also covers going from one
    // known microphone straight to the next, with no unknown id between them.
    const std::pair<int, const char*> known[] = {{21, "Marven Mini"}, {26, "TalvoPro"}, {28, "TalvoGo2"}, {51, "Wendro3"}, {53, "Marven+"}, {62, "Wendro1"}, {74, "Belvix USB"}};
    for (const auto& [id, name] : known)
    {
        hosted.set (id);
        EXPECT_TRUE (display.isKnownDevice()) << id;
        EXPECT_EQ (display.getNameLabel().getText(), name);
        EXPECT_NE (display.getPicture(), nullptr) << id;
        EXPECT_FALSE (display.getFallback().isVisible());
        EXPECT_TRUE (display.getNameLabel().isVisible());
    }

    // Before any channel colour the tile is transparent.
    EXPECT_EQ (display.getTileColour(), juce::Colour());
    channelColourChanged (juce::Colour (0xff00b800u));
    EXPECT_EQ (display.getTileColour(), juce::Colour (0xff00b800u));

    // At 300 x 200 the tile keeps 86 px free on both sides (300 - 2 * 86 = 128) and 7 px above.
    // The name takes the lowest 36 px, from 164 to 200, and the picture fills the 150 px from 14
    // down to the name.
    EXPECT_EQ (display.getTileArea(), juce::Rectangle<int> (86, 7, 128, 193));
    EXPECT_EQ (display.getNameLabel().getBounds(), juce::Rectangle<int> (86, 164, 128, 36));
    EXPECT_EQ (display.getPictureArea(), juce::Rectangle<int> (86, 14, 128, 150));
    // The odd pixel of width goes to the tile, 129 instead of 128, and the margins stay at 86.
    // Only 13 px of height remain, less than the name's 36, so the label is limited to the whole
    // tile and does not stick out above it.
    display.setSize (301, 20);
    EXPECT_EQ (display.getTileArea(), juce::Rectangle<int> (86, 7, 129, 13));
    EXPECT_EQ (display.getNameLabel().getBounds(), juce::Rectangle<int> (86, 7, 129, 13));

    // Going back from a known id to an unknown one must also drop the picture, not just hide it
    // behind the fallback.
    hosted.set (99);
    EXPECT_FALSE (display.isKnownDevice());
    EXPECT_EQ (display.getPicture(), nullptr);
    EXPECT_TRUE (display.getFallback().isVisible());
}

// The microphone selector.

namespace
{
// Adds a selector to the console rig. Its microphoneType is a plain property not tied to the
// console, so tests can set any type directly, even one that has no tile.
struct SelectorRig : SourceSetupRig
{
    Property_Base<int> microphoneType{0};
    std::unique_ptr<MicSelector> selector;

    void build (int channel)
    {
        // The channel is set before the selector exists, so the selector is constructed on the
        // right channel and does not have to follow a change.
        selectedChannel.set (channel);
        selector = std::make_unique<MicSelector> (consoleTree(), selectedChannel, *radio, channelColourChanged, microphoneType);
        selector->setSize (700, 200);
    }

    void TearDown() override
    {
        // The selector was built on the rig's tree, radio and properties, so it has to go before
        // the base class takes those down.
        selector.reset();
        SourceSetupRig::TearDown();
    }

    MicSelectButton& wireless() { return selector->getWirelessTile(); }

    // Builds a left-over-free press in the middle of the tile: one click, the down position equal
    // to the current one, and the dragged flag false. The event itself thus reports no movement,
    // and a drag can be recognised only by the strip having moved.
    juce::MouseEvent pressOn (MicSelectButton& tile)
    {
        const auto where = tile.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), where, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &tile, &tile, now,
                                 where, now, 1, false);
    }
};
} // namespace

TEST_F (SelectorRig, TilesStandInStripOrderAroundTheMiddle)
{
    startConsole (2);
    build (2);

    // These follow the position in the strip, which is not the type number: Sorvid stands at
    // position 6 but has type 5, and Fendrix stands at 7 with type 6.
    const char* labels[] = {"Line-in", "Instrument", "Dynamic", "Condenser", "WIRELESS", "Belvix",
                            "Sorvid", "Fendrix", "Arvola", "Arvola-A", "RE20", "SM7B"};
    for (int i = 0; i < MicSelector::numTiles; ++i)
    {
        EXPECT_EQ (selector->getTile (i).getType(), MicSelector::stripOrder[(size_t)i]);
        EXPECT_EQ (selector->getTile (i).getNameLabel().getText(), labels[i]);
        // Tiles are 127 px wide with 5 px between them, hence the step of 132. The lead of 287 is
        // half of 700 - 127, rounded up, so the first tile stands in the middle when the strip is
        // not scrolled.
        EXPECT_EQ (selector->getTile (i).getBounds().getX(), 287 + 132 * i);
        EXPECT_EQ (selector->getTile (i).getWidth(), 127);
    }

    EXPECT_EQ (selector->getViewport().getBounds(), juce::Rectangle<int> (0, 7, 700, 186));
    // The same 287 px follow the last tile, so it can reach the middle too. The total is 2153 px.
    EXPECT_EQ (selector->getViewport().getViewedComponent()->getWidth(), 287 + 11 * 132 + 127 + 287);
    // Type 12 lies outside the known types, and both lookups must answer with an empty result.
    EXPECT_EQ (MicSelectButton::getTypeName (12), "");
    EXPECT_EQ (MicSelectButton::getTypeImage (12), nullptr);
    EXPECT_NE (MicSelectButton::getTypeImage (4), nullptr);
}

TEST_F (SelectorRig, AClickWritesTheTypeButATileDraggedWithTheStripSelectsNothing)
{
    startConsole (2, ConsoleShape{{}, {{2, 0}}, {}, {}, 85, {}});
    selectedChannel.set (2);
    // Made by hand instead of through build(), because the selector has to work on the engine's
    // property here. A click on the rig's own microphoneType would not reach the console.
    selector = std::make_unique<MicSelector> (consoleTree(), selectedChannel, *radio, channelColourChanged, engine->sourceMicrophoneType);
    selector->setSize (700, 200);

    auto& condenser = selector->getTile (3);
    EXPECT_EQ (click (condenser), Changes ({inputChange (2, "inputMicrophoneType", 3)}));
    EXPECT_TRUE (condenser.isSelected());
    // Clicking the tile that is already selected sends nothing.
    EXPECT_EQ (click (condenser), Changes());

    // The strip scrolls 10 px under the pointer between press and release: a drag.
    auto& sorvid = selector->getTile (6);
    auto& viewport = selector->getViewport();
    // The first click started a scroll towards its tile. It must come to rest first, or its timer
    // could move the strip between the press and release below and spoil the measured distance.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return viewport.getViewPositionX() == selector->getScrollTarget(); }));
    viewport.setViewPosition (200, 0);
    // Clears what the earlier clicks sent, so the checks below see just what these two presses
    // cause.
    forgetReceivedChanges();
    sorvid.mouseDown (pressOn (sorvid));
    viewport.setViewPosition (210, 0);
    sorvid.mouseUp (pressOn (sorvid));
    EXPECT_TRUE (sorvid.isDragged());
    EXPECT_FALSE (sorvid.isSelected());
    EXPECT_EQ (receivedChanges(), Changes());

    // Six pixels is still a click: the release delivers it.
    viewport.setViewPosition (210, 0);
    // The tile still carries the dragged mark of the previous press, so this one also shows that a
    // new press clears it.
    sorvid.mouseDown (pressOn (sorvid));
    viewport.setViewPosition (216, 0);
    sorvid.mouseUp (pressOn (sorvid));
    EXPECT_FALSE (sorvid.isDragged());
    // The type written is 5, although the tile stands at position 6.
    EXPECT_EQ (receivedChanges(), Changes ({inputChange (2, "inputMicrophoneType", 5)}));
    EXPECT_TRUE (sorvid.isSelected());
}

TEST_F (SelectorRig, TheStoredTypeIsHighlightedInTheChannelColourAndScrolledTo)
{
    startConsole (2);
    // Set before build(), so the selector finds the type while it is being constructed. Tile 3 is
    // at x = 287 + 3 * 132 = 683, and the view starts at 683 - 127 = 556, leaving one tile width
    // to its left.
    microphoneType.set (3);
    build (2);
    auto& condenser = selector->getTile (3);

    // Shown from the start, without scrolling there.
    EXPECT_TRUE (condenser.isSelected());
    EXPECT_EQ (selector->getViewport().getViewPositionX(), condenser.getX() - condenser.getWidth());
    EXPECT_EQ (condenser.getHighlightColour(), juce::Colour());

    // The name's text colour follows the highlight behind it: colour 65 on this light yellow, and
    // 64 on the green below. A tile that is not selected keeps 64.
    channelColourChanged (juce::Colour (0xffffe600u));
    EXPECT_EQ (condenser.getNameLabel().findColour (juce::Label::textColourId), AppColours::get (65));
    EXPECT_EQ (selector->getTile (0).getNameLabel().findColour (juce::Label::textColourId), AppColours::get (64));
    channelColourChanged (juce::Colour (0xff00b800u));
    EXPECT_EQ (condenser.getNameLabel().findColour (juce::Label::textColourId), AppColours::get (64));
    EXPECT_EQ (condenser.getHighlightColour(), juce::Colour (0xff00b800u));

    // A new type scrolls there in eased steps over 600 ms.
    microphoneType.set (6);
    auto& fendrix = selector->getTile (7);
    // Read right after the change, while the view is still at 556. The target is 1211 - 127 =
    // 1084.
    const int start = selector->getViewport().getViewPositionX();
    const int target = fendrix.getX() - fendrix.getWidth();
    EXPECT_EQ (selector->getScrollTarget(), target);
    // A single step made by hand. Hardly any time has passed, so the eased position may still
    // equal the start, but it must not have jumped to the target.
    selector->timerCallback();
    const int early = selector->getViewport().getViewPositionX();
    EXPECT_GE (early, start);
    EXPECT_LT (early, target);
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return selector->getViewport().getViewPositionX() == target; },
                                                       3000));

    // Neither value belongs to a tile, so the previous highlight has to go and no other tile may
    // take it.
    for (const int type : {12, -1})
    {
        microphoneType.set (type);
        for (int i = 0; i < MicSelector::numTiles; ++i)
            EXPECT_FALSE (selector->getTile (i).isSelected()) << type;
    }
}

TEST_F (SelectorRig, TheWirelessTileMirrorsTheLinkedTransmitter)
{
    startConsole (2, ConsoleShape{{}, {{2, 11}}, {}, {}, 85, {}});
    // Construction is checked as well: reading the link and the transmitters for the first time
    // must not write to the console.
    expectNoWrites ([&]
                    { build (2); });

    EXPECT_EQ (wireless().getNameLabel().getText(), "WIRELESS");
    EXPECT_NE (wireless().getPicture(), nullptr);
    EXPECT_FALSE (wireless().connected.get());
    // Not linked and idle: the full mark dimmed.
    EXPECT_EQ (wireless().getLinkSignal().getOverlay(), wireless().getLinkSignal().getMark (3));
    EXPECT_FLOAT_EQ (wireless().getLinkSignal().getOverlayOpacity(), 0.5f);

    expectNoWrites ([&]
                    {
                        // The serial number stored for the input is what ties it to a transmitter.
                        // Once it matches, the tile takes the model's name and type from that
                        // record and the dimmed overlay disappears.
                        consoleChanges ({"INPUTSOURCE"}, 2, "inputWirelessSN", "TX-1");
                        EXPECT_TRUE (wireless().connected.get());
                        EXPECT_EQ (wireless().getNameLabel().getText(), "Ostrel");
                        EXPECT_EQ (selector->wirelessType.get(), WirelessMicrophoneType (2));
                        EXPECT_EQ (wireless().getLinkSignal().getOverlay(), nullptr);
                        EXPECT_TRUE (wireless().getBatteryFill().isEmpty());

                        consoleChanges ({"RADIO", "RADIOTX"}, 0, "txBatteryLevel", 100);
                        consoleChanges ({"RADIO", "RADIOTX"}, 0, "txSignalQuality", 30);
                        consoleChanges ({"RADIO", "RADIOTX"}, 0, "txRecord", true);
                        consoleChanges ({"RADIO", "RADIOTX"}, 0, "txRemoteMute", true);
                        EXPECT_FLOAT_EQ (wireless().batteryLevel.get(), 1.0f);
                        // The division is a whole-number one: 127 / 3 gives 42. So b is 0.6 * 42 -
                        // 2 = 23.2, and a full battery is 0.9 * 23.2 = 20.88 px wide.
                        const float g = (float)(wireless().getWidth() / 3);
                        const float b = 0.6f * g - 2.0f;
                        EXPECT_NEAR (wireless().getBatteryFill().getWidth(), 0.9f * b, 0.01f);
                        EXPECT_EQ (wireless().getLinkSignal().getSignalMark(), wireless().getLinkSignal().getMark (1));
                        EXPECT_TRUE (wireless().recording.get());
                        EXPECT_TRUE (wireless().remoteMuted.get());
                        juce::ignoreUnused (snapshotOf (wireless()));

                        // Of two connected transmitters with the serial the first counts.
                        consoleChanges ({"RADIO", "RADIOTX"}, 1, "txDeviceSN", "TX-1");
                        consoleChanges ({"RADIO", "RADIOTX"}, 1, "txDeviceType", 3);
                        consoleChanges ({"RADIO", "RADIOTX"}, 1, "txConnected", true);
                        EXPECT_EQ (wireless().getNameLabel().getText(), "Ostrel");

                        // A serial nobody reports keeps the model and clears the marks.
                        consoleChanges ({"INPUTSOURCE"}, 2, "inputWirelessSN", "TX-9");
                        EXPECT_EQ (wireless().getNameLabel().getText(), "Ostrel");
                        EXPECT_FALSE (wireless().connected.get());
                        EXPECT_FLOAT_EQ (wireless().batteryLevel.get(), 0.0f);
                        EXPECT_FALSE (wireless().recording.get());
                        EXPECT_FALSE (wireless().remoteMuted.get());

                        consoleChanges ({"INPUTSOURCE"}, 2, "inputWirelessSN", "");
                        EXPECT_EQ (wireless().getNameLabel().getText(), "WIRELESS"); });
}

TEST_F (SelectorRig, TheWirelessTileBlinksWhileTheConsolePairsAnyInput)
{
    startConsole (2, ConsoleShape{{}, {{2, 11}}, {}, {}, 85, {}});
    build (2);
    const auto& link = wireless().getLinkSignal();

    // Pairing the first input writes 0: that is pairing too.
    consoleChanges ({"RADIO"}, -1, "radioPair", 0);
    EXPECT_TRUE (wireless().pairing.get());
    EXPECT_EQ (link.getOverlay(), link.getMark (3));
    EXPECT_FLOAT_EQ (link.getOverlayOpacity(), 0.25f);

    // The opacity rises in quarters and wraps to 0 after 0.75. Calling the timer callback directly
    // tests the sequence without waiting for real time.
    for (const float expected : {0.5f, 0.75f, 0.0f, 0.25f})
    {
        wireless().timerCallback();
        EXPECT_FLOAT_EQ (link.getOverlayOpacity(), expected);
    }

    // With pairing over and no transmitter linked, the mark returns to its steady half opacity,
    // whatever step the blinking had reached.
    consoleChanges ({"RADIO"}, -1, "radioPair", -1);
    EXPECT_FALSE (wireless().pairing.get());
    EXPECT_FLOAT_EQ (link.getOverlayOpacity(), 0.5f);

    // Selecting channel -1 changes nothing.
    selectedChannel.set (-1);
    EXPECT_EQ (selector->getChannel(), 2);
    EXPECT_TRUE (selector->hasSourceRecord());
}

// The wide buttons.

TEST (SourceSetupButtons, FacesDarkenOnlyWhenPressed)
{
    using namespace source_setup;
    const auto face = AppColours::get (111);
    PairDeviceButton pair;
    OutputRoutButton routing;
    ConfigurePadsButton pads;
    GainwiseAndPadButton gainwise;

    EXPECT_EQ (pair.topColour (false), face);
    // Pair and routing darken their top when pressed, by different factors, so the two cannot
    // share one constant.
    EXPECT_EQ (pair.topColour (true), ColourShading::scaled (face, 10.0f / 11.0f));
    EXPECT_EQ (pair.bottomColour (face), ColourShading::scaled (face, ColourShading::pressed));
    EXPECT_EQ (routing.topColour (true), ColourShading::scaled (face, ColourShading::pressed));
    // The pads button goes the other way: its top is blended towards white and gets brighter still
    // when pressed. The brightness comparison below pins that direction independently of the
    // factors.
    EXPECT_EQ (pads.topColour (false), ColourShading::towardsWhite (face, ColourShading::pressed));
    EXPECT_EQ (pads.topColour (true), ColourShading::towardsWhite (face, 2.0f / 3.0f));
    EXPECT_GT (pads.topColour (true).getBrightness(), pads.topColour (false).getBrightness());
    EXPECT_EQ (pads.bottomColour (face), ColourShading::scaled (face, 2.0f / 3.0f));

    EXPECT_EQ (routing.getText(), "Output Routing");
    EXPECT_EQ (pads.getText(), "Configure NIMBL Pads");
    EXPECT_EQ (routing.getDescription(), "Output Routing");

    // The state colour and the text colour must change together, in both directions, to keep the
    // label readable on its background.
    gainwise.setOn (true);
    EXPECT_EQ (gainwise.getStateColour(), AppColours::get (112));
    EXPECT_EQ (gainwise.getLabel().findColour (juce::Label::textColourId), AppColours::get (65));
    gainwise.setOn (false);
    EXPECT_EQ (gainwise.getStateColour(), AppColours::get (111));
    EXPECT_EQ (gainwise.getLabel().findColour (juce::Label::textColourId), AppColours::get (64));

    // Hovering changes nothing.
    for (source_setup::WideButton* button : std::initializer_list<source_setup::WideButton*>{&pair, &routing, &pads, &gainwise})
    {
        button->setSize (200, 38);
        // Both images start fully transparent, so they can differ only through what paintButton
        // draws. The sampled rows lie near the top, in the middle and near the bottom.
        juce::Image plain (juce::Image::ARGB, 200, 38, true), hovered (juce::Image::ARGB, 200, 38, true);
        {
            // The inner scope ends the drawing context before any pixel is read from the image.
            juce::Graphics g (plain);
            button->paintButton (g, false, false);
        }
        {
            juce::Graphics g (hovered);
            button->paintButton (g, true, false);
        }
        for (const int y : {2, 19, 36})
            EXPECT_EQ (plain.getPixelAt (100, y), hovered.getPixelAt (100, y));
    }
}

// The streaming console's source icon.

namespace
{
// Adds the streaming console's icon to the rig. The type starts as 11, the wireless one, so tests
// of the transmitter picture need not set it.
struct IconRig : SourceSetupRig
{
    Property_Base<int> microphoneType{11};
    Property_Base<juce::Colour> inputColour{juce::Colour (0xff0047ffu)};
    std::unique_ptr<QuelbySourceIconDisplay> display;

    void build (int channel)
    {
        selectedChannel.set (channel);
        display = std::make_unique<QuelbySourceIconDisplay> (consoleTree(), *radio, selectedChannel, microphoneType, channelColourChanged,
                                                             inputColour);
        display->setSize (400, 300);
    }

    void TearDown() override
    {
        // Destroyed first, because it was constructed on the base rig's tree and radio.
        display.reset();
        SourceSetupRig::TearDown();
    }
};
} // namespace

TEST_F (IconRig, ShowsWhatFeedsEachChannel)
{
    startConsole (0, {}, 85);
    // On channel 0 the microphone type decides: type 1 gives icon kind 1 in the fixed instrument
    // colour, and type 3 gives kind 2 in the input colour.
    microphoneType.set (1);
    build (0);
    EXPECT_EQ (display->getIconKind(), 1);
    ASSERT_NE (display->getSourceIcon(), nullptr);
    EXPECT_TRUE (drawableUses (*display->getSourceIcon(), instrumentColour));
    // Not the wireless type: a 75 px high picture, centred below the top gap.
    EXPECT_EQ (display->getIconArea(), juce::Rectangle<float> (0.0f, 30.0f + 48.0f + (240 - 48 - 75) / 2, 400.0f, 75.0f));

    microphoneType.set (3);
    EXPECT_EQ (display->getIconKind(), 2);
    EXPECT_TRUE (drawableUses (*display->getSourceIcon(), inputColour.get()));

    // The microphone type is still 3, so the change from kind 2 to kind 3 comes from the channel
    // alone.
    selectedChannel.set (1);
    EXPECT_EQ (display->getIconKind(), 3);
    EXPECT_TRUE (drawableUses (*display->getSourceIcon(), inputColour.get()));

    // A channel without a picture must clear the old icon.
    selectedChannel.set (4);
    EXPECT_EQ (display->getSourceIcon(), nullptr);
}

TEST_F (IconRig, TheWirelessChannelShowsTheTransmitterAndItsMarks)
{
    startConsole (2, ConsoleShape{{}, {{2, 11}}, {}, {{2, "TX-1"}}, 85, {}}, 85);
    expectNoWrites ([&]
                    { build (2); });

    EXPECT_EQ (display->getIconKind(), 4);
    EXPECT_EQ (display->getTransmitterType(), 2);
    EXPECT_TRUE (display->connected.get());
    EXPECT_TRUE (display->getBatteryLevelPath().isEmpty());

    expectNoWrites ([&]
                    {
                        consoleChanges ({"RADIO", "RADIOTX"}, 0, "txSignalQuality", 30);
                        EXPECT_EQ (display->getLinkSignal().getSignalMark(), display->getLinkSignal().getMark (1));
                        // (172.8, 82.2, 54.4, 33.6) with the top half cut.
                        EXPECT_NEAR (display->getSignalArea().getHeight(), 16.8f, 0.01f);
                        EXPECT_NEAR (display->getSignalArea().getY(), 82.2f + 16.8f, 0.01f);
                        EXPECT_NEAR (display->getSignalArea().getX(), 172.8f, 0.01f);

                        consoleChanges ({"RADIO", "RADIOTX"}, 0, "txBatteryLevel", 50);
                        EXPECT_FALSE (display->getBatteryLevelPath().isEmpty());

                        // The transmitter drops out: the picture stays, the marks go.
                        consoleChanges ({"RADIO", "RADIOTX"}, 0, "txConnected", false);
                        EXPECT_EQ (display->getTransmitterType(), 2);
                        EXPECT_EQ (display->getIconKind(), 4);
                        EXPECT_FALSE (display->connected.get());
                        EXPECT_FLOAT_EQ (display->batteryLevel.get(), 0.0f);
                        EXPECT_FLOAT_EQ (display->signalLevel.get(), 0.0f);
                        EXPECT_EQ (display->getLinkSignal().getOverlay(), display->getLinkSignal().getMark (3));
                        EXPECT_FLOAT_EQ (display->getLinkSignal().getOverlayOpacity(), 0.5f);
                        juce::ignoreUnused (snapshotOf (*display)); });
}

TEST_F (IconRig, ItBlinksWhilePairingAboveZeroOnly)
{
    startConsole (2, ConsoleShape{{}, {{2, 11}}, {}, {}, 85, {}}, 85);
    build (2);

    // Here 0 does not count as pairing, unlike on the selector's wireless tile, which blinks for 0
    // too. The two conditions must not be merged.
    consoleChanges ({"RADIO"}, -1, "radioPair", 0);
    EXPECT_FALSE (display->pairing.get());
    EXPECT_FALSE (display->isTimerRunning());

    consoleChanges ({"RADIO"}, -1, "radioPair", 1);
    EXPECT_TRUE (display->pairing.get());
    EXPECT_TRUE (display->isTimerRunning());
    EXPECT_FLOAT_EQ (display->getLinkSignal().getOverlayOpacity(), 0.25f);
    for (const float expected : {0.5f, 0.75f, 0.0f})
    {
        display->timerCallback();
        EXPECT_FLOAT_EQ (display->getLinkSignal().getOverlayOpacity(), expected);
    }

    // An unknown model has no picture.
    consoleChanges ({"RADIO"}, -1, "radioPair", -1);
    // The type is changed before the serial links the transmitter, so the display meets the
    // unknown model as soon as it connects. It keeps the reported 9 but has no icon to show.
    consoleChanges ({"RADIO", "RADIOTX"}, 0, "txDeviceType", 9);
    consoleChanges ({"INPUTSOURCE"}, 2, "inputWirelessSN", "TX-1");
    EXPECT_EQ (display->getTransmitterType(), 9);
    EXPECT_EQ (display->getSourceIcon(), nullptr);
    // The timer stopped when pairing ended, and linking a transmitter does not start it again.
    EXPECT_FALSE (display->isTimerRunning());
}
