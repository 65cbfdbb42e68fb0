/*
 * Builds the faceplate that processor pages share: painted artwork, a power switch, a navigation
 * bar and knobs in two columns. While the page is active, `keyBinding` follows the device key and
 * hands it to `bindDevice`. A click on the power switch travels through the switch's property to
 * `setProcessorEnabled`, whereas a value set by `showPower` stops at a guard flag. Knobs come in
 * through the add functions, which all end in `adopt`, and `resized` places them in the order they
 * were added.
 */
#include "ui/processing/InputProcessingPanel.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"

#include <cstring>

namespace
{
// The faceplate's artwork. The view boxes and the rectangles they are drawn in are fixed;
// the drawings are ours.
const char* const faceWordmarkSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 136 16"><g fill="#bdff00"><rect x="0" y="2" width="10" height="12" rx="2"/><rect x="14" y="2" width="28" height="12" rx="2"/><rect x="46" y="2" width="40" height="12" rx="2"/><rect x="90" y="2" width="46" height="12" rx="2"/></g></svg>)svg";
const char* const faceRailSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 27 532"><defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#8a8c8b"/><stop offset="0.5" stop-color="#f4f6f5"/><stop offset="1" stop-color="#7a7c7b"/></linearGradient></defs><rect width="27" height="532" fill="url(#g)"/></svg>)svg";
const char* const faceTopCapSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 28"><path d="M0 0 H30 V14 A15 14 0 0 1 0 14 Z" fill="#9a9c9b"/></svg>)svg";
const char* const faceBottomCapSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 37"><path d="M0 37 H30 V18 A15 18 0 0 0 0 18 Z" fill="#9a9c9b"/></svg>)svg";
const char* const powerRingSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 44 44"><circle cx="22" cy="22" r="19" fill="none" stroke="#262813" stroke-width="4"/></svg>)svg";
const char* const powerButtonSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 105 105"><circle cx="52.5" cy="52.5" r="50" fill="#262813"/><path d="M52.5 26 V52" stroke="#bdff00" stroke-width="7" stroke-linecap="round"/><path d="M35 36 A26 26 0 1 0 70 36" fill="none" stroke="#bdff00" stroke-width="7" stroke-linecap="round"/></svg>)svg";
const char* const navPreviousSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 40"><path d="M24 0 V40 L0 20 Z" fill="#bdff00"/></svg>)svg";
const char* const navNextSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 14 22"><path d="M0 0 V22 L14 11 Z" fill="#bdff00"/></svg>)svg";

std::unique_ptr<juce::Drawable> faceDrawable (const char* svg)
{
    // The length leaves out the terminating zero. The result is null if the text cannot be parsed,
    // which `drawFitted` allows for.
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}

/** A lamp picture of 81 by 81 pixels: a lit green or a dark glass. */
std::unique_ptr<juce::Drawable> faceLamp (bool lit)
{
    // The image starts out cleared, so the corners around the round glass stay transparent.
    juce::Image image (juce::Image::ARGB, 81, 81, true);
    juce::Graphics g (image);
    const auto glass = lit ? juce::Colour (0xff24ff00) : juce::Colour (0xff1b2a12);
    // The final `true` makes the gradient radial. Its centre lies at y = 30, above the middle of
    // the glass at 40.5, which puts the highlight near the top; the dark colour is reached 50
    // pixels from that centre.
    g.setGradientFill (juce::ColourGradient (glass.brighter (0.4f), 40.5f, 30.0f, glass.darker (0.6f), 40.5f, 80.0f, true));
    g.fillEllipse (4.0f, 4.0f, 73.0f, 73.0f);
    g.setColour (juce::Colour (0xff262813));
    g.drawEllipse (4.0f, 4.0f, 73.0f, 73.0f, 3.0f);
    auto drawable = std::make_unique<juce::DrawableImage>();
    // An image is a reference-counted handle, so the drawable keeps the pixels alive after the
    // local variable goes.
    drawable->setImage (image);
    return drawable;
}

/** The knob picture of 80 by 80 pixels: a dark disc with a white pointer at twelve o'clock. */
std::unique_ptr<juce::Drawable> faceKnobImage()
{
    juce::Image image (juce::Image::ARGB, 80, 80, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3a3a), 40.0f, 0.0f, juce::Colour (0xff101010), 40.0f, 80.0f, false));
    g.fillEllipse (2.0f, 2.0f, 76.0f, 76.0f);
    g.setColour (juce::Colours::white);
    // The pointer runs from x = 37 to 43, centred on the disc's axis at 40; a change of width
    // needs a matching change of x.
    g.fillRoundedRectangle (37.0f, 8.0f, 6.0f, 20.0f, 3.0f);
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}

void drawFitted (juce::Graphics& g, const juce::Drawable* d, juce::Rectangle<float> area)
{
    // The placement keeps the picture's proportions, so it may not fill the area: the 27 by 532
    // rail in 14.5 by 290 is scaled by 0.537 and comes out about 286 high, centred.
    if (d != nullptr)
        d->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}
} // namespace

//==============================================================================
PowerSwitch::PowerSwitch()
    : ring (faceDrawable (powerRingSvg))
    , lampOn (faceLamp (true))
    , lampOff (faceLamp (false))
{
    auto image = faceDrawable (powerButtonSvg);
    button.setImages (image.get());
    // The click only flips the property. The repaint here and the panel's reaction both listen to
    // `on`, so a click and a value set by code take the same route.
    button.onClick = [this]
    { on.set (!on.get()); };
    addAndMakeVisible (button);
    onConnection = on.changed.connect ([this] (bool)
                                       { repaint(); });
}

PowerSwitch::~PowerSwitch() = default;

void PowerSwitch::paint (juce::Graphics& g)
{
    drawFitted (g, ring.get(), {31.0f, 70.0f, 23.0f, 23.0f});
    drawFitted (g, on.get() ? lampOn.get() : lampOff.get(), {21.0f, 180.0f, 43.0f, 43.0f});
}

void PowerSwitch::resized()
{
    button.setBounds (14, 110, 57, 57);
}

//==============================================================================
InputProcessingPanel::Navigation::Navigation (Property_Base<PanelID>& selector, const juce::String& nameIn, PanelID next, PanelID previous)
    : name (nameIn)
    , nextPage (next)
    , previousPage (previous)
    , pageSelector (selector)
{
    auto previousImage = faceDrawable (navPreviousSvg);
    auto nextImage = faceDrawable (navNextSvg);
    // The button makes its own copies of the pictures, so the local drawables may be destroyed at
    // the end of the constructor.
    previousButton.setImages (previousImage.get());
    nextButton.setImages (nextImage.get());
    for (auto* b : {&previousButton, &nextButton})
    {
        b->setEdgeIndent (7);
        addAndMakeVisible (*b);
    }
    // The buttons only set the selector and show or hide nothing themselves; changing the page is
    // left to whatever listens to it.
    previousButton.onClick = [this]
    { pageSelector.set (previousPage); };
    nextButton.onClick = [this]
    { pageSelector.set (nextPage); };
}

InputProcessingPanel::Navigation::~Navigation() = default;

void InputProcessingPanel::Navigation::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds();
    g.setColour (juce::Colour (0xff000000));
    g.fillRoundedRectangle (area.toFloat(), 5.0f);
    g.setColour (juce::Colour (0xffbdff00));
    g.setFont (AppFonts::getFontWithPointHeight (17.0f, 1));
    g.drawText (name.toUpperCase(), area, juce::Justification::centred, true);
}

void InputProcessingPanel::Navigation::resized()
{
    const int w = getWidth(), h = getHeight();
    const int p = juce::jmin (w, h);
    previousButton.setBounds (0, 0, p, h);
    // The right button gets a square too, but only out of the width the left one leaves, so the
    // two cannot overlap: 312 by 40 gives two 40-pixel buttons, while 60 by 40 gives 40 and 20.
    const int c = juce::jmin (w - p, h);
    nextButton.setBounds (w - c, 0, c, h);
}

//==============================================================================
InputProcessingPanel::InputProcessingPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, Property_Base<PanelID>& pageSelector,
                                            const juce::String& name, PanelID nextPage, PanelID previousPage, int topOffsetIn)
    : session (s)
    , deviceKey (key)
    , powerSwitch (std::make_unique<PowerSwitch>())
    , navigation (std::make_unique<Navigation> (pageSelector, name, nextPage, previousPage))
    , wordmark (faceDrawable (faceWordmarkSvg))
    , rail (faceDrawable (faceRailSvg))
    , topCap (faceDrawable (faceTopCapSvg))
    , bottomCap (faceDrawable (faceBottomCapSvg))
    , topOffset (topOffsetIn)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    addAndMakeVisible (*powerSwitch);
    addAndMakeVisible (*navigation);
    activeConnection = active.changed.connect ([this] (bool a)
                                               { setActive (a); });
    powerConnection = powerSwitch->on.changed.connect ([this] (bool on)
                                                       {
        // While `showPower` is setting the switch, the change is one being displayed, not a
        // request, so it must not go on to `setProcessorEnabled`.
        if (!showingPower)
            setProcessorEnabled (on); });
}

InputProcessingPanel::~InputProcessingPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The handlers capture `this`, so they are cut off before any member is destroyed; a later
    // change of `active`, the switch or the key then cannot reach a panel that is partly gone.
    activeConnection.disconnect();
    powerConnection.disconnect();
    keyBinding.stopFollowing();
}

void InputProcessingPanel::showPower (bool on)
{
    // A value shown late (posted from the device side's worker) must not be written back
    // over a newer one.
    const bool before = showingPower;
    // The flag covers only what runs before `set` returns, so the guard relies on the switch's
    // handler being called from within it.
    showingPower = true;
    powerSwitch->on.set (on);
    // Putting back the earlier value instead of false keeps the guard up in nested calls: an inner
    // call restores true, and only the outermost one lowers it.
    showingPower = before;
}

Session::DeviceSlot& InputProcessingPanel::currentSlot()
{
    // The key is read on each call, so after a change of key the next call returns the new key's
    // slot. A reference kept across that change would still mean the old one.
    return session.getDeviceState (deviceKey.get());
}

void InputProcessingPanel::setActive (bool a)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    keyBinding.followKeyWhile (a, deviceKey, emptySessionKey, [this] (BaseSessionInfo::UID k)
                               { bindDevice (k); });
}

ParameterRotary& InputProcessingPanel::adopt (std::unique_ptr<ParameterRotary> rotary)
{
    // The reference is taken before the pointer is moved into the list, since `rotary` is null
    // afterwards. The panel owns the knob from then on, and the reference stays valid when the
    // list grows because only the pointers move.
    auto& r = *rotary;
    rotaries.push_back (std::move (rotary));
    r.setIcon (faceKnobImage());
    r.setArcColour (juce::Colour (0xffbdff00));
    r.setTrackColour (juce::Colour (0xff000000));
    r.setKnobColour (juce::Colour (0xff000000));
    r.nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    r.valueLabel.setColour (juce::Label::textColourId, juce::Colour (0xff6b6b6b));
    addAndMakeVisible (r);
    return r;
}

ParameterRotary& InputProcessingPanel::addRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix)
{
    return adopt (std::make_unique<ParameterRotary> (name, minimum, maximum, suffix, ParameterRotary::labelsRight));
}

ParameterRotary& InputProcessingPanel::addRatioRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix)
{
    return adopt (std::make_unique<RatioRotary> (name, minimum, maximum, suffix));
}

ParameterRotary& InputProcessingPanel::addAttackRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix)
{
    return adopt (std::make_unique<AttackRotary> (name, minimum, maximum, suffix));
}

ParameterRotary& InputProcessingPanel::addGateRangeRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix)
{
    return adopt (std::make_unique<GateRangeRotary> (name, minimum, maximum, suffix, true));
}

ParameterRotary& InputProcessingPanel::addHysteresisRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix)
{
    return adopt (std::make_unique<HysteresisRotary> (name, minimum, maximum, suffix));
}

ParameterRotary& InputProcessingPanel::addFrequencyRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix)
{
    return adopt (std::make_unique<FrequencyRotary> (name, minimum, maximum, suffix));
}

void InputProcessingPanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // The light part ends at 287 pixels, or at the bottom of a lower panel, so the height of the
    // dark part cannot become negative: a panel 200 high gives a light part of 200 and a dark one
    // of 0.
    const int top = juce::jmin (h, 287);
    g.setColour (juce::Colour (0xffd4d7d6));
    g.fillRect (0, 0, w, top);
    g.setColour (juce::Colour (0xff6d6f6e));
    g.fillRect (0, top, w, h - top);

    g.setColour (juce::Colour (0xff262813));
    g.fillRoundedRectangle (54.0f, 127.0f, 146.0f, 30.0f, 12.0f);
    drawFitted (g, wordmark.get(), {63.0f, 136.0f, 128.0f, 12.0f});

    drawFitted (g, rail.get(), {248.0f, 0.0f, 14.5f, 290.0f});
    drawFitted (g, rail.get(), {348.0f, 0.0f, 14.5f, 290.0f});
    for (float x : {437.0f, 611.0f})
    {
        drawFitted (g, topCap.get(), {x, 0.0f, 16.0f, 15.0f});
        drawFitted (g, bottomCap.get(), {x, 280.0f, 16.0f, 15.0f});
    }
}

void InputProcessingPanel::resized()
{
    // The knobs' cells are cut from `rotaryArea`, so that must hold its rectangle before this
    // runs.
    auto area = rotaryArea.reduced (27);
    // With a `topOffset` of 0, 50 pixels stay free above the first row; an area lower than that is
    // used up whole and leaves the knobs no height.
    area.removeFromTop (juce::jmin (topOffset + 50, area.getHeight()));
    const int cellWidth = area.getWidth() / 2;

    // Counts the visible knobs only, so a hidden one leaves no hole: with the second of four
    // hidden, the first and third share the top row and the fourth starts the next. Showing or
    // hiding a knob therefore needs a new layout.
    int placed = 0;
    juce::Rectangle<int> row;
    for (auto& rotary : rotaries)
    {
        if (!rotary->isVisible())
            continue;
        // An even count opens a new row of 53 pixels and an odd one closes it with a gap of 10, so
        // rows start at 0, 63 and 126 while there is height left. A last knob without a partner
        // takes the left cell.
        if (placed % 2 == 0)
            row = area.removeFromTop (juce::jmin (53, area.getHeight()));
        rotary->setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), cellWidth)));
        if (placed % 2 == 1)
            area.removeFromTop (juce::jmin (10, area.getHeight()));
        ++placed;
    }

    // These bounds go with the fixed artwork in `paint`: the switch starts at x = 263, just right
    // of the first rail's end at 262.5, and reaches the second rail at 348. Moving one means
    // moving the other.
    powerSwitch->setBounds (263, 7, 86, 280);
    navigation->setBounds (378, 28, 312, 40);
}
