/*
 * Shows one of four output pages for the selected switcher: headphones, monitor, multitrack or
 * HDMI. The outer panel picks the page from its mode and hides them all when it is made inactive.
 * A page looks up the selected device's model in the session, connects to the settings it shows
 * and drops those connections when the selection changes. A click writes a setting in the model,
 * and the buttons take their new look when that setting's changed signal comes back. Leaving the
 * high-sensitivity headphone type, or turning USB multitrack on or off, first asks the user to
 * confirm.
 */
#include "ui/switcher/settings/ZantorOutputsPanel.h"

#include "core/Session.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/common/CorvaneLookAndFeel.h"
#include "ui/common/LookAndFeelWithGradients.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/switcher/ZantorConfirmationGuard.h"
#include "ui/switcher/settings/AlertWindowLookAndFeel.h"
#include "ui/switcher/settings/ZantorSettingsIcons.h"

namespace
{
using Icon = ZantorSettingsIcons::Icon;
using HeadphoneType = ZantorInfo::HeadphoneType;
using MultitrackType = ZantorInfo::MultitrackType;

// Text that does not parse as SVG gives an empty drawable instead of null, so the headphone tiles
// can recolour and draw the result without a check.
std::unique_ptr<juce::Drawable> drawableFromSvg (const char* text)
{
    if (auto xml = juce::XmlDocument::parse (juce::String (text)))
        if (auto drawable = juce::Drawable::createFromSVG (*xml))
            return drawable;
    return std::make_unique<juce::DrawableComposite>();
}

// Our own pictures of the three kinds of headphones. The two sensitivity icons are black in
// a group at opacity 0.8, which the tile recolours.
const char* const yorvelSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 54 67" width="54" height="67">
<path d="M7 38 C7 14 47 14 47 38" fill="none" stroke="#2b2b2b" stroke-width="5"/>
<rect x="2" y="34" width="14" height="26" rx="6" fill="#1c1c1c" stroke="#5a5a5a" stroke-width="1.5"/>
<rect x="38" y="34" width="14" height="26" rx="6" fill="#1c1c1c" stroke="#5a5a5a" stroke-width="1.5"/>
<rect x="5" y="40" width="4" height="14" rx="2" fill="#8a8a8a"/>
<rect x="45" y="40" width="4" height="14" rx="2" fill="#8a8a8a"/>
</svg>)";

const char* const inEarSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 31 45" width="31" height="45">
<g opacity="0.8">
<circle cx="7" cy="8" r="6" fill="#000000"/>
<circle cx="24" cy="8" r="6" fill="#000000"/>
<path d="M7 14 C7 28 15 30 15 44 M24 14 C24 28 16 30 16 44" fill="none" stroke="#000000" stroke-width="2"/>
</g>
</svg>)";

const char* const overEarSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 44 44" width="44" height="44">
<g opacity="0.8">
<path d="M5 26 C5 4 39 4 39 26" fill="none" stroke="#000000" stroke-width="4"/>
<rect x="1" y="24" width="11" height="18" rx="4" fill="#000000"/>
<rect x="32" y="24" width="11" height="18" rx="4" fill="#000000"/>
</g>
</svg>)";

struct HeadphoneLook
{
    // Translated as one string with its line break in it; drawMultiLineText then draws the two
    // lines.
    const char* caption;
    const char* svg;
    // The size in pixels at which the picture is drawn, centred in its tile.
    int width, height;
};

// The position in this table is the numeric value of the HeadphoneType, because the tile
// constructor indexes it with the type. Reordering the enum or the table alone would put the wrong
// picture and caption on a tile.
const HeadphoneLook headphoneLooks[] = {
    {"Velk\nYorvel", yorvelSvg, 53, 66},
    {"High\nSensitivity", inEarSvg, 30, 44},
    {"Low\nSensitivity", overEarSvg, 44, 43},
};

// Left edges and tops of the tiles, shared by paint and resized so that captions and row numbers
// stay lined up with them. Tiles are 130 by 88, which leaves 311 - 157 - 130 = 24 between columns
// and 191 - 84 - 88 = 19 between rows.
constexpr int headphoneColumnX[] = {157, 311, 465};
constexpr int headphoneRowY[] = {84, 191};

// The caller owns the look and has to keep it for as long as a component or an open dialog draws
// with it.
std::unique_ptr<AlertWindowLookAndFeel> makeAlertLook()
{
    return std::make_unique<AlertWindowLookAndFeel> (ZantorSettingsIcons::make (Icon::warningTriangle), 54, 47);
}

// Outputs count from 0 here, while the page numbers its rows from 1. Any value other than 0 gives
// the second headphone output.
Property_Base<HeadphoneType>& headphoneTypeOf (ZantorInfo& info, int output)
{
    return output == 0 ? info.audioSettings.phones1Type : info.audioSettings.phones2Type;
}

/** The card behind a row of buttons: a 2-pixel 0xff414141 rim round a dark gradient. */
void paintButtonCard (juce::Graphics& g, juce::Rectangle<int> buttons)
{
    // A row of buttons 528 by 51 gets an outer card of 574 by 93, as the margins are added on both
    // sides. The inner card is 570 by 89.
    const auto outer = buttons.toFloat().expanded (23.0f, 21.0f);
    g.setColour (juce::Colour (0xff414141));
    g.fillRoundedRectangle (outer, 8.0f);
    const auto inner = buttons.toFloat().expanded (21.0f, 19.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff2d2d2d), inner.getY(), juce::Colour (0xff232323), inner.getBottom()));
    g.fillRoundedRectangle (inner, 8.0f);
}

/** A button of the gradient look: its font size, gradient keys and colours. */
void styleGradientButton (juce::TextButton& button, const juce::String& text, double fontSize, juce::LookAndFeel& look)
{
    button.setButtonText (juce::translate (text));
    // The font size and the gradients are stored as named properties on the button, since a stock
    // TextButton has no setting for them.
    button.getProperties().set (CorvaneLookAndFeelMarkers::fontSizeKey, fontSize);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    // The button does not own the look. The panels that call this set the look back to null in
    // their destructors, before the look is destroyed.
    button.setLookAndFeel (&look);
}

void setGradient (juce::Button& button, bool on, juce::uint32 top, juce::uint32 bottom)
{
    namespace markers = CorvaneLookAndFeelMarkers;
    // The cast to 64 bits keeps the colour positive: 0xffdddddd is 4292730333, which does not fit
    // in a signed 32-bit integer.
    button.getProperties().set (on ? markers::gradientTopOnKey : markers::gradientTopOffKey, (juce::int64)top);
    button.getProperties().set (on ? markers::gradientBottomOnKey : markers::gradientBottomOffKey, (juce::int64)bottom);
}

/** Clips a wanted rectangle to the component's bounds: what is left of the space. */
juce::Rectangle<int> clipped (const juce::Component& c, int x, int y, int w, int h)
{
    // All four sides are cut, not just the bottom: 22 pixels wanted at y 286 in a component 300
    // high leave 14. A rectangle wholly outside becomes empty.
    return juce::Rectangle<int> (x, y, w, h).getIntersection (c.getLocalBounds());
}
} // namespace

//==============================================================================
ZantorOutputsPanel::ZantorOutputsPanel (Session* session, Property_Base<UID>* selectedDevice)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    headphonesPanel = std::make_unique<HeadphonesPanel> (session, selectedDevice);
    monitorPanel = std::make_unique<MonitorPanel> (session, selectedDevice);
    multitrackPanel = std::make_unique<MultitrackPanel> (session, selectedDevice);
    hdmiOutputPanel = std::make_unique<HDMIOutputPanel> (session, selectedDevice);
    // The pages are added hidden, and showMode decides which one appears. The list spells out its
    // type because the four pages are different classes.
    for (juce::Component* page : std::initializer_list<juce::Component*>{headphonesPanel.get(), monitorPanel.get(), multitrackPanel.get(), hdmiOutputPanel.get()})
        addChildComponent (*page);
    activeConnection = active.changed.connect ([this] (bool a)
                                               { activeChanged (a); });
    modeConnection = mode.changed.connect ([this] (Mode m)
                                           { showMode (m); });
    // Applies the starting mode, as the connection above serves later changes. The panel itself
    // stays hidden until active is set.
    showMode (mode.get());
    setVisible (false);
}

ZantorOutputsPanel::~ZantorOutputsPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The two handlers reach the pages through their pointers, so the connections end before the
    // pages are destroyed.
    modeConnection.disconnect();
    activeConnection.disconnect();
    hdmiOutputPanel.reset();
    multitrackPanel.reset();
    monitorPanel.reset();
    headphonesPanel.reset();
}

void ZantorOutputsPanel::showMode (Mode m)
{
    headphonesPanel->setVisible (m == Mode::Headphones);
    monitorPanel->setVisible (m == Mode::Monitor);
    multitrackPanel->setVisible (m == Mode::Multitrack);
    // The HDMI page is switched through its active property because it follows the selected device
    // only while shown and sets its own visibility. The other three follow the device from
    // construction on, so for them visibility is enough.
    hdmiOutputPanel->active.set (m == Mode::HdmiOutput);
}

void ZantorOutputsPanel::activeChanged (bool isActive)
{
    // Closing passes None, which matches no page, and leaves the mode property as it was. Opening
    // again therefore returns to the page chosen last.
    showMode (isActive ? mode.get() : Mode::None);
    setVisible (isActive);
}

void ZantorOutputsPanel::resized()
{
    // The pages share one rectangle, since at most one of them is shown at a time.
    for (juce::Component* page : std::initializer_list<juce::Component*>{headphonesPanel.get(), monitorPanel.get(), multitrackPanel.get(), hdmiOutputPanel.get()})
        page->setBounds (getLocalBounds());
}

//==============================================================================
ZantorOutputsPanel::HeadphonesPanel::Button::Button (HeadphoneType type)
    : juce::Button ({})
{
    const auto& look = headphoneLooks[(size_t)type];
    icon = drawableFromSvg (look.svg);
    iconWidth = look.width;
    iconHeight = look.height;
    // Black at the group's opacity of 0.8 has an alpha of 0.8 * 255 = 204, or 0xcc, so that is the
    // colour to look for; plain opaque black would not match. The Yorvel picture keeps its own
    // colours.
    if (type != ZantorInfo::Yorvel)
        icon->replaceColour (juce::Colour (0xcc000000), juce::Colour (0xff414141));
    // A click must not light the tile by itself. The lit tile follows the model, so a cancelled
    // confirmation leaves the old choice showing.
    setClickingTogglesState (false);
}

ZantorOutputsPanel::HeadphonesPanel::Button::~Button() = default;

void ZantorOutputsPanel::HeadphonesPanel::Button::paintButton (juce::Graphics& g, bool, bool)
{
    auto area = getLocalBounds();
    if (getToggleState())
    {
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (area.toFloat(), 4.68f);
    }
    else
    {
        g.setColour (juce::Colour (0xff414141));
        g.fillRoundedRectangle (area.toFloat(), 4.68f);
        area = area.reduced (2);
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (area.toFloat(), 4.68f);
    }
    // The icon keeps its place when the tile changes state. For the 53 by 66 picture in a 130 by
    // 88 tile, x is (130 - 53) / 2 = 38 when selected and 2 + (126 - 53) / 2 = 38 when not.
    const juce::Rectangle<int> box (area.getX() + (area.getWidth() - iconWidth) / 2, area.getY() + (area.getHeight() - iconHeight) / 2, iconWidth, iconHeight);
    icon->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

ZantorOutputsPanel::HeadphonesPanel::HeadphonesPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        // Tiles run by output and then by type, three to an output: tile 4 belongs to the second
        // output and has type 1. buttonClicked undoes this with the same division by 3.
        tiles[i] = std::make_unique<Button> (HeadphoneType (i % 3));
        tiles[i]->addListener (this);
        addAndMakeVisible (*tiles[i]);
    }
    alertLookAndFeel = makeAlertLook();
    setLookAndFeel (alertLookAndFeel.get());
    // Following starts last, so the tiles exist by the time deviceChanged can touch them.
    model.followKeyChanges (selectedDevice, [this] (UID uid)
                            { deviceChanged (uid); });
}

ZantorOutputsPanel::HeadphonesPanel::~HeadphonesPanel()
{
    // The panel has to let go of the look before the look is destroyed further down.
    setLookAndFeel (nullptr);
    model.stopFollowing();
    // Closes a confirmation still open: it names this panel and draws with this look.
    alertLookAndFeel.reset();
    for (auto& tile : tiles)
        tile->removeListener (this);
}

void ZantorOutputsPanel::HeadphonesPanel::deviceChanged (UID uid)
{
    // Without this, a change on the device selected before would still move the tiles. With no
    // device selected, the tiles keep their last state.
    model.clear();
    if (uid == emptySessionKey)
        return;
    auto& settings = session.getZantorInfo (uid).audioSettings;
    model.connect (settings.phones1Type.changed, [this] (HeadphoneType t)
                   { showOutput1 (t); });
    model.connect (settings.phones2Type.changed, [this] (HeadphoneType t)
                   { showOutput2 (t); });
    // The connections bring later changes; these two calls show what the device holds now.
    showOutput1 (settings.phones1Type.get());
    showOutput2 (settings.phones2Type.get());
}

void ZantorOutputsPanel::HeadphonesPanel::showOutput1 (HeadphoneType type)
{
    showOutput (0, type);
}

void ZantorOutputsPanel::HeadphonesPanel::showOutput2 (HeadphoneType type)
{
    showOutput (1, type);
}

// Lights the tile whose column equals the type and darkens the other two, so type 2 gives off,
// off, on. No notification is sent, because it would come back through buttonClicked as a new
// request.
void ZantorOutputsPanel::HeadphonesPanel::showOutput (int output, HeadphoneType type)
{
    for (int t = 0; t < 3; ++t)
        getTile (output, t).setToggleState ((int)type == t, juce::dontSendNotification);
}

void ZantorOutputsPanel::HeadphonesPanel::buttonClicked (juce::Button* button)
{
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        if (tiles[i].get() != button)
            continue;
        // Tile 5 gives output 5 / 3 = 1 and type 5 % 3 = 2.
        const int output = (int)i / 3;
        const auto type = HeadphoneType (i % 3);
        // Changing to high sensitivity is written at once. The other types go through requestType,
        // which may ask first.
        if (type == ZantorInfo::HighSensitivity)
            headphoneTypeOf (session.getZantorInfo (selectedDevice.get()), output).set (type);
        else
            requestType (output, type);
    }
}

// Writes the type at once unless the output is now on high sensitivity; leaving that type raises
// the headphone level, so the user has to confirm. Low sensitivity to Yorvel is immediate, for
// example, while high to low opens the dialog. A request for the type already set does nothing,
// which avoids a needless question.
void ZantorOutputsPanel::HeadphonesPanel::requestType (int output, HeadphoneType requested)
{
    auto& property = headphoneTypeOf (session.getZantorInfo (selectedDevice.get()), output);
    if (property.get() == requested)
        return;
    if (property.get() != ZantorInfo::HighSensitivity)
    {
        property.set (requested);
        return;
    }
    // The guard gets a function that reads the selection, not a fixed id, so the selection can be
    // read again when the answer comes.
    const ZantorConfirmationGuard guard (*this, session, [this]
                                         { return selectedDevice.get(); });
    // The output and the type are captured by value because the dialog can still be open after
    // this method has returned. The property is looked up again in the model handed to the
    // callback.
    showZantorAlert (*this, "This will increase the headphone output. Please turn down your headphones first.", {"Cancel", "Continue"},
                     guard.onContinue ([output, requested] (ZantorInfo& m)
                                       { headphoneTypeOf (m, output).set (requested); }));
}

void ZantorOutputsPanel::HeadphonesPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (AppFonts::getFontWithPointHeight (16.38f, 0));
    // 39 is the baseline of the first caption line. The line width of 130 equals the tile width,
    // so a caption is centred over its column.
    for (size_t c = 0; c < 3; ++c)
        g.drawMultiLineText (juce::translate (headphoneLooks[c].caption), headphoneColumnX[c], 39, 130, juce::Justification::centred);
    g.setColour (juce::Colour (0xffb7b7b7));
    g.setFont (AppFonts::getFontWithPointHeight (46.8f, 1));
    // The number's box has the top and height of its tile row, which centres the digit on the row.
    for (int row = 0; row < 2; ++row)
        g.drawText (juce::String (row + 1), juce::Rectangle<int> (42, headphoneRowY[row], 126, 88), juce::Justification::centred, true);
}

void ZantorOutputsPanel::HeadphonesPanel::resized()
{
    for (int output = 0; output < 2; ++output)
        for (int t = 0; t < 3; ++t)
            getTile (output, t).setBounds (clipped (*this, headphoneColumnX[t], headphoneRowY[output], 130, 88));
}

//==============================================================================
ZantorOutputsPanel::MonitorPanel::MonitorPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    toggle = makeToggleWithHold();
    label.setText (juce::translate ("Fixed Output Level"), juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (18.0f, 1));
    label.setJustificationType (juce::Justification::centred);
    description.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    // This text editor serves as a wrapped, centred label: read-only, without scrollbars, with a
    // transparent background and outline, and letting clicks pass.
    description.setMultiLine (true, true);
    description.setReadOnly (true);
    description.setScrollbarsShown (false);
    description.setInterceptsMouseClicks (false, false);
    description.setJustification (juce::Justification::centred);
    description.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    description.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    description.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    description.setText (juce::translate ("When enabled, monitor output level will be set to line-level and cannot be adjusted"), false);
    addAndMakeVisible (*toggle);
    addAndMakeVisible (label);
    addAndMakeVisible (description);
    toggle->addListener (this);
    model.followKeyChanges (selectedDevice, [this] (UID uid)
                            { deviceChanged (uid); });
}

ZantorOutputsPanel::MonitorPanel::~MonitorPanel()
{
    // The handlers use the toggle, so the following ends before the members are destroyed.
    model.stopFollowing();
    toggle->removeListener (this);
}

void ZantorOutputsPanel::MonitorPanel::deviceChanged (UID uid)
{
    // Connections to the device selected before go first; with no device selected the toggle keeps
    // its last state.
    model.clear();
    if (uid == emptySessionKey)
        return;
    auto& fixedLevel = session.getZantorInfo (uid).audioSettings.fixedLevel;
    model.connect (fixedLevel.changed, [this] (bool v)
                   { toggle->setToggleState (v, juce::dontSendNotification); });
    toggle->setToggleState (fixedLevel.get(), juce::dontSendNotification);
}

void ZantorOutputsPanel::MonitorPanel::buttonClicked (juce::Button* button)
{
    if (button != toggle.get())
        return;
    // The model's value is flipped, whatever the toggle shows, and the toggle is then set from the
    // changed signal.
    auto& fixedLevel = session.getZantorInfo (selectedDevice.get()).audioSettings.fixedLevel;
    fixedLevel.set (!fixedLevel.get());
}

void ZantorOutputsPanel::MonitorPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // A control short of its height moves up by half the shortfall.
    const int toggleY = 62 - juce::jmax (0, 61 - juce::jmax (0, h - 62)) / 2;
    toggle->setBounds (clipped (*this, (w - 61) / 2, toggleY, 61, 61));
    label.setBounds (clipped (*this, 0, 138, w, 29));
    // The same rule for the text: with a height of 198, 25 of its 45 pixels fit, so it moves up by
    // 10 to 163.
    const int descriptionY = 173 - juce::jmax (0, 45 - juce::jmax (0, h - 173)) / 2;
    description.setBounds (clipped (*this, (w - 527) / 2, descriptionY, 527, 45));
}

//==============================================================================
ZantorOutputsPanel::MultitrackPanel::MultitrackPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    // Both looks are made before the buttons, since the styling below hands out a reference to the
    // first one.
    buttonLookAndFeel = std::make_unique<LookAndFeelWithGradients>();
    alertLookAndFeel = makeAlertLook();
    warningIcon = ZantorSettingsIcons::make (Icon::frameRateWarning);

    for (auto* tab : {&recordingButton, &usbButton})
    {
        styleGradientButton (*tab, tab == &recordingButton ? "Recording" : "USB", 18.0, *buttonLookAndFeel);
        setGradient (*tab, true, 0xffdddddd, 0xffffffff);
        setGradient (*tab, false, 0xff424242, 0xff2d2d2d);
        // The selected tab has a light gradient, so its text turns black. This has to follow
        // styleGradientButton, which sets both text colours to white.
        tab->setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    }
    const char* typeTexts[] = {"Off", "Pre-fader", "Post-fader"};
    // The index of a button is the numeric value of its MultitrackType. showType and buttonClicked
    // both rely on this, so the texts must stay in the order of the enum.
    for (size_t i = 0; i < typeButtons.size(); ++i)
    {
        typeButtons[i] = std::make_unique<juce::TextButton>();
        auto& button = *typeButtons[i];
        styleGradientButton (button, typeTexts[i], 20.66, *buttonLookAndFeel);
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    }
    // The selected look tells the types apart: Off is light with black text, Pre-fader has a blue
    // gradient, and Post-fader gets a plain red button colour with no gradient keys.
    setGradient (*typeButtons[0], true, 0xffdddddd, 0xffffffff);
    typeButtons[0]->setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    setGradient (*typeButtons[1], true, 0xff07a6ff, 0xff005e93);
    typeButtons[2]->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffff2c2c));

    // There is one toggle for each tab. They lie in the same place and showType shows at most one
    // of them.
    recBypassToggle = makeToggleWithHold();
    usbBypassToggle = makeToggleWithHold();
    bypassLabel.setText (juce::translate ("Bypass Processing"), juce::dontSendNotification);
    bypassLabel.setBorderSize ({});
    bypassLabel.setFont (AppFonts::getFontWithPointHeight (17.0f, 1));
    bypassLabel.setJustificationType (juce::Justification::centredLeft);

    for (auto* button : {&recordingButton, &usbButton, typeButtons[0].get(), typeButtons[1].get(), typeButtons[2].get()})
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }
    for (auto* toggle : {recBypassToggle.get(), usbBypassToggle.get()})
    {
        addChildComponent (*toggle);
        toggle->addListener (this);
    }
    addChildComponent (bypassLabel);
    // Lets a click on the text work like a click on the toggle beside it; see mouseDown.
    bypassLabel.addMouseListener (this, false);
    setLookAndFeel (alertLookAndFeel.get());
    modeConnection = mode.changed.connect ([this] (Mode m)
                                           { modeChanged (m); });
    // Sets the tab buttons for the starting mode. The type is filled in as well if a device is
    // already selected.
    modeChanged (mode.get());
    model.followKeyChanges (selectedDevice, [this] (UID uid)
                            { deviceChanged (uid); });
}

ZantorOutputsPanel::MultitrackPanel::~MultitrackPanel()
{
    setLookAndFeel (nullptr);
    for (auto* button : {&recordingButton, &usbButton, typeButtons[0].get(), typeButtons[1].get(), typeButtons[2].get()})
    {
        // The buttons let go of the shared look here, so it can be destroyed without a button
        // still pointing at it.
        button->setLookAndFeel (nullptr);
        button->removeListener (this);
    }
    recBypassToggle->removeListener (this);
    usbBypassToggle->removeListener (this);
    bypassLabel.removeMouseListener (this);
    // The mode and device handlers use the buttons and toggles, so both end while these still
    // exist.
    modeConnection.disconnect();
    model.stopFollowing();
    // Closes a confirmation still open: it names this panel and draws with this look.
    alertLookAndFeel.reset();
}

// Gives the setting behind a tab. Any tab other than Usb falls to the recording setting.
Property_Base<MultitrackType>& ZantorOutputsPanel::MultitrackPanel::typeOf (ZantorInfo& info, Mode tab)
{
    return tab == Mode::Usb ? info.audioSettings.usbMulti : info.audioSettings.recMulti;
}

Property_Base<bool>& ZantorOutputsPanel::MultitrackPanel::bypassOf (ZantorInfo& info, Mode tab)
{
    return tab == Mode::Usb ? info.audioSettings.usbBypassProc : info.audioSettings.recBypassProc;
}

void ZantorOutputsPanel::MultitrackPanel::deviceChanged (UID uid)
{
    model.clear();
    if (uid == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (uid);
    auto& settings = info.audioSettings;
    // Both settings lead to showType, which reads the one for the current tab. A change to the
    // hidden tab's type thus only redraws what is already shown.
    model.connect (settings.recMulti.changed, [this] (MultitrackType)
                   { showType(); });
    model.connect (settings.usbMulti.changed, [this] (MultitrackType)
                   { showType(); });
    model.connect (settings.recBypassProc.changed, [this] (bool v)
                   { recBypassToggle->setToggleState (v, juce::dontSendNotification); });
    model.connect (settings.usbBypassProc.changed, [this] (bool v)
                   { usbBypassToggle->setToggleState (v, juce::dontSendNotification); });
    // Recording and going live each lock the page, so either signal has to recompute the lock.
    model.connect (info.record.changed, [this] (bool)
                   { updateEnablement(); });
    model.connect (info.live.changed, [this] (bool)
                   { updateEnablement(); });
    // Both toggles are kept up to date even while hidden, so a change of tab needs only to switch
    // their visibility.
    recBypassToggle->setToggleState (settings.recBypassProc.get(), juce::dontSendNotification);
    usbBypassToggle->setToggleState (settings.usbBypassProc.get(), juce::dontSendNotification);
    showType();
    updateEnablement();
}

void ZantorOutputsPanel::MultitrackPanel::modeChanged (Mode m)
{
    recordingButton.setToggleState (m == Mode::Recording, juce::dontSendNotification);
    usbButton.setToggleState (m == Mode::Usb, juce::dontSendNotification);
    // The explanation under the buttons depends on the tab, and showType returns before its own
    // repaint when no device is selected.
    repaint();
    showType();
}

void ZantorOutputsPanel::MultitrackPanel::showType()
{
    // With no device there is no type to read, so the buttons and lastShownType stay as they were.
    const auto uid = selectedDevice.get();
    if (uid == emptySessionKey)
        return;
    const auto tab = mode.get();
    const auto type = typeOf (session.getZantorInfo (uid), tab).get();
    for (size_t i = 0; i < typeButtons.size(); ++i)
        typeButtons[i]->setToggleState ((int)type == (int)i, juce::dontSendNotification);
    // Bypass is offered for Pre-fader alone. On the USB tab with Pre-fader, the USB toggle and the
    // label show and the recording toggle is hidden; with Off or Post-fader all three are hidden.
    const bool pre = type == ZantorInfo::PreFader;
    recBypassToggle->setVisible (pre && tab == Mode::Recording);
    usbBypassToggle->setVisible (pre && tab == Mode::Usb);
    bypassLabel.setVisible (pre);
    // Kept for paint and getExplanation, which draw from this value and do not ask the session.
    lastShownType = (int)type;
    repaint();
}

void ZantorOutputsPanel::MultitrackPanel::updateEnablement()
{
    const auto& info = session.getZantorInfo (selectedDevice.get());
    // The settings can be changed only while the switcher is neither recording nor live; one of
    // the two is enough to lock them. The tab buttons stay enabled, so both tabs can still be
    // viewed.
    const bool enabled = !info.record.get() && !info.live.get();
    for (auto& button : typeButtons)
        button->setEnabled (enabled);
    for (auto* toggle : {recBypassToggle.get(), usbBypassToggle.get()})
    {
        toggle->setEnabled (enabled);
        toggle->setAlpha (enabled ? 1.0f : 0.5f);
    }
    // This also stops clicks on the text, because mouseDown checks whether the label is enabled.
    bypassLabel.setEnabled (enabled);
}

void ZantorOutputsPanel::MultitrackPanel::buttonClicked (juce::Button* button)
{
    if (button == &recordingButton)
        mode.set (Mode::Recording);
    else if (button == &usbButton)
        mode.set (Mode::Usb);
    else if (button == recBypassToggle.get() || button == usbBypassToggle.get())
    {
        // The setting is chosen by the toggle that was clicked, not by the current tab.
        auto& bypass = bypassOf (session.getZantorInfo (selectedDevice.get()), button == usbBypassToggle.get() ? Mode::Usb : Mode::Recording);
        bypass.set (!bypass.get());
    }
    else
        for (size_t i = 0; i < typeButtons.size(); ++i)
            if (typeButtons[i].get() == button)
                chooseType (MultitrackType (i));
}

// Writes the type at once on the recording tab, and on the USB tab when the change is between
// Pre-fader and Post-fader. On the USB tab a change from or to Off interrupts USB, so it waits for
// the user to confirm. Choosing the current type again does nothing.
void ZantorOutputsPanel::MultitrackPanel::chooseType (MultitrackType chosen)
{
    const auto tab = mode.get();
    auto& property = typeOf (session.getZantorInfo (selectedDevice.get()), tab);
    const auto current = property.get();
    if (current == chosen)
        return;
    if (tab == Mode::Recording || (current != ZantorInfo::Off && chosen != ZantorInfo::Off))
    {
        property.set (chosen);
        return;
    }
    // As with the headphones, the selection is read through a function, so it can be read again
    // when the user answers.
    const ZantorConfirmationGuard guard (*this, session, [this]
                                         { return selectedDevice.get(); });
    // The answer acts on the tab current then: the open dialog keeps the panel from clicks.
    showZantorAlert (*this, "USB 1 will be interrupted.", {"Cancel", "Continue"},
                     guard.onContinue ([this, chosen] (ZantorInfo& m)
                                       { typeOf (m, mode.get()).set (chosen); }));
}

void ZantorOutputsPanel::MultitrackPanel::mouseDown (const juce::MouseEvent& e)
{
    // The panel also receives its own mouse events here, so anything that did not start on the
    // label is ignored.
    if (e.eventComponent != &bypassLabel || !bypassLabel.isEnabled())
        return;
    // Goes through buttonClicked, so the text and the toggle share one path to the model.
    buttonClicked (mode.get() == Mode::Usb ? usbBypassToggle.get() : recBypassToggle.get());
}

juce::String ZantorOutputsPanel::MultitrackPanel::getExplanation() const
{
    // The tab matters to the text only when multitrack is off; the other two texts are the same
    // for recordings and USB.
    switch (lastShownType)
    {
    case ZantorInfo::PreFader:
        return juce::translate ("Processing and fader positions will be excluded from multitrack");
    case ZantorInfo::PostFader:
        return juce::translate ("All processing and fader positions will be included in multitrack");
    default:
        return juce::translate (mode.get() == Mode::Usb ? "Multitrack for USB is disabled" : "Multitrack for recordings is disabled");
    }
}

void ZantorOutputsPanel::MultitrackPanel::paint (juce::Graphics& g)
{
    // The first and last buttons together span the whole row, so the card also covers the middle
    // one and the gaps.
    paintButtonCard (g, typeButtons[0]->getBounds().getUnion (typeButtons[2]->getBounds()));

    const int w = getWidth();
    g.setColour (lastShownType == ZantorInfo::Off ? juce::Colour (0xff5f5f5f) : juce::Colours::white);
    g.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    g.drawText (getExplanation(), clipped (*this, 0, 286, w, 22), juce::Justification::centred, true);
    // The warning belongs to Post-fader alone. It overlaps the place of the bypass toggle, which
    // showType shows only for Pre-fader, so the two do not appear together.
    if (lastShownType != ZantorInfo::PostFader)
        return;
    warningIcon->drawWithin (g, juce::Rectangle<float> ((float)(w - 57) / 2.0f, 350.0f, 57.0f, 51.0f), juce::RectanglePlacement::centred, 1.0f);
    const juce::Colour amber (0xfff4c10d);
    juce::AttributedString warning;
    warning.setJustification (juce::Justification::centred);
    warning.setWordWrap (juce::AttributedString::byWord);
    // Two pieces with their own fonts make one text, so the bold word and the sentence are wrapped
    // and centred together.
    warning.append (juce::translate ("Warning! "), AppFonts::getFontWithPointHeight (18.0f, 1), amber);
    warning.append (juce::translate ("Fader positions will determine recording level."), AppFonts::getFontWithPointHeight (18.0f, 0), amber);
    warning.draw (g, juce::Rectangle<float> (0.0f, 425.0f, (float)w, 31.0f));
}

void ZantorOutputsPanel::MultitrackPanel::resized()
{
    const int w = getWidth();
    recordingButton.setBounds (clipped (*this, 26, 64, 292, 51));
    usbButton.setBounds (clipped (*this, w - 26 - 292, 64, 292, 51));
    // 528 is three buttons of 170 and two gaps of 9, and 179 is one button and its gap. In a panel
    // 700 wide the row starts at 26 + (700 - 52 - 528) / 2 = 86 and ends at 614, which leaves 86
    // on the right.
    const int firstX = 26 + (w - 52 - 528) / 2;
    for (size_t i = 0; i < typeButtons.size(); ++i)
        typeButtons[i]->setBounds (clipped (*this, firstX + 179 * (int)i, 158, 170, 51));
    recBypassToggle->setBounds (clipped (*this, 218, 329, 26, 26));
    // Both toggles take the same place, so the control does not jump when the tab changes.
    usbBypassToggle->setBounds (recBypassToggle->getBounds());
    bypassLabel.setBounds (clipped (*this, 254, 329, 157, 26));
}

//==============================================================================
ZantorOutputsPanel::HDMIOutputPanel::HDMIOutputPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    label.setText (juce::translate ("HDMI Output"), juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (17.0f, 0));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::centred);
    buttonLookAndFeel = std::make_unique<LookAndFeelWithGradients>();
    for (auto* button : {&offButton, &liveMixButton})
    {
        styleGradientButton (*button, button == &offButton ? "Off" : "LIVE MIX", 20.66, *buttonLookAndFeel);
        // Both buttons light up in the same blue, because they are two values of one setting and
        // just one is lit at a time.
        setGradient (*button, true, 0xff07a6ff, 0xff005e93);
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::black);
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    addAndMakeVisible (label);
    activeConnection = active.changed.connect ([this] (bool a)
                                               { activeChanged (a); });
    // Hidden until the outer panel sets active, which it does from showMode.
    setVisible (false);
}

ZantorOutputsPanel::HDMIOutputPanel::~HDMIOutputPanel()
{
    // As on the multitrack page, the buttons let go of the look before it is destroyed.
    for (auto* button : {&offButton, &liveMixButton})
    {
        button->setLookAndFeel (nullptr);
        button->removeListener (this);
    }
    activeConnection.disconnect();
    model.stopFollowing();
}

void ZantorOutputsPanel::HDMIOutputPanel::activeChanged (bool isActive)
{
    // The device is followed only while the page is active, so settings changed in the meantime
    // are picked up when it opens again.
    model.followKeyWhile (isActive, selectedDevice, emptySessionKey, [this] (UID uid)
                          { deviceChanged (uid); });
    setVisible (isActive);
}

void ZantorOutputsPanel::HDMIOutputPanel::deviceChanged (UID uid)
{
    model.clear();
    if (uid == emptySessionKey)
        return;
    auto& enabled = session.getZantorInfo (uid).audioSettings.hdmiOutEnabled;
    // One function serves both the signal and the first display, so the two buttons stay
    // opposites: true lights LIVE MIX and darkens Off.
    const auto show = [this] (bool v)
    {
        offButton.setToggleState (!v, juce::dontSendNotification);
        liveMixButton.setToggleState (v, juce::dontSendNotification);
    };
    model.connect (enabled.changed, show);
    show (enabled.get());
}

void ZantorOutputsPanel::HDMIOutputPanel::buttonClicked (juce::Button* button)
{
    // Each button writes its own fixed value and does not flip the setting, so a second click on
    // the lit button asks for the value already set.
    if (button == &offButton || button == &liveMixButton)
        session.getZantorInfo (selectedDevice.get()).audioSettings.hdmiOutEnabled.set (button == &liveMixButton);
}

void ZantorOutputsPanel::HDMIOutputPanel::paint (juce::Graphics& g)
{
    paintButtonCard (g, offButton.getBounds().getUnion (liveMixButton.getBounds()));
}

void ZantorOutputsPanel::HDMIOutputPanel::resized()
{
    const int w = getWidth();
    // The label keeps a margin of 21 on both sides, and its width stops at 0 in a panel narrower
    // than 42.
    const int inner = juce::jmax (0, w - 42);
    label.setBounds (clipped (*this, 21, 63, inner, 26));
    // 522 is two buttons of 254 and a gap of 14. In a panel 700 wide, Off starts at 89 and LIVE
    // MIX at 89 + 254 + 14 = 357, ending at 611 with 89 left over.
    const int offX = juce::jmin ((w - 522) / 2, inner + 21);
    offButton.setBounds (clipped (*this, offX, 160, 254, 51));
    liveMixButton.setBounds (clipped (*this, offX + 254 + 14, 160, 254, 51));
}
