/*
 * Shows a modal-looking panel over the window in which a supported USB microphone's input gain and
 * processing pages are edited. Everything hangs on two properties: whether the panel is open, and
 * the selected device key. Opening makes the panel follow the key; a key leads to showDevice,
 * which hands it to the processing pages, connects to that device's state and starts the commit
 * timer. The page selector, held by the main panel and shared with the sub-pages, then decides
 * through showPanel which page is visible and active. Buttons only write properties; the view
 * changes when those properties signal.
 */
#include "ui/settings/AudioSetupOverlay.h"

#include "core/DeviceClasses.h"
#include "devices/usbmic/ArvolaFifthGen.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

#include <cmath>
#include <cstring>

namespace
{
// The set-up's glyphs; their sizes are fixed, the drawings ours.
const char* const setupMinusSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 14 3"><rect width="14" height="3" rx="1.5" fill="#ffffff"/></svg>)svg";
// Filled in pure black because the constructor looks for exactly that colour when it tints the
// glyph; any other fill would stay as drawn. The chevron's stroke below follows the same rule.
const char* const setupPlusSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 19 19"><path d="M8 0 H11 V8 H19 V11 H11 V19 H8 V11 H0 V8 H8 Z" fill="#000000"/></svg>)svg";
const char* const setupChevronSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 42 73"><path d="M36 4 L6 36.5 L36 69" fill="none" stroke="#000000" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/></svg>)svg";

// JUCE returns null for data it cannot turn into a drawable. The constructors use the result at
// once, so each constant passed here has to stay parseable SVG.
std::unique_ptr<juce::Drawable> setupDrawable (const char* svg)
{
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}

juce::Colour setupAccent()
{
    return juce::Colour (AudioSetupComponent::accent);
}

/** The accent with red, green and blue scaled to 5/7 (0xff7b00b6). */
juce::Colour setupPressedAccent()
{
    const auto a = setupAccent();
    // Multiplying before dividing matters in integer arithmetic: 255 * 5 / 7 gives 182, whereas 5
    // / 7 on its own would be 0.
    return juce::Colour ((juce::uint8) (a.getRed() * 5 / 7), (juce::uint8) (a.getGreen() * 5 / 7), (juce::uint8) (a.getBlue() * 5 / 7), a.getAlpha());
}

/** A model picture of 116 by 116 pixels: a microphone on a stand, tinted per model. */
std::unique_ptr<juce::Drawable> setupModelPicture (juce::Colour body)
{
    juce::Image image (juce::Image::ARGB, 116, 116, true);
    juce::Graphics g (image);
    g.setColour (body);
    g.fillRoundedRectangle (38.0f, 6.0f, 40.0f, 66.0f, 20.0f);
    g.setColour (body.darker (0.5f));
    g.fillRect (54.0f, 72.0f, 8.0f, 26.0f);
    g.fillRoundedRectangle (30.0f, 98.0f, 56.0f, 10.0f, 5.0f);
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    // Six bars, at y = 16, 24, 32, 40, 48 and 56, all within the body that spans 6 to 72.
    // Translucent white lightens whatever body colour was given, so the bars need no colour per
    // model.
    for (float y = 16.0f; y < 60.0f; y += 8.0f)
        g.fillRect (44.0f, y, 28.0f, 2.0f);
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}

/** Returns a rectangle path with only its two top (or bottom) corners rounded. */
juce::Path setupBand (juce::Rectangle<float> r, bool topCorners)
{
    juce::Path p;
    // The four flags stand for top left, top right, bottom left and bottom right. Passing
    // topCorners twice and then its inverse twice leaves the other edge square, so it meets the
    // rectangle drawn next to it without gaps.
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 4.6f, 4.6f, topCorners, topCorners, !topCorners, !topCorners);
    return p;
}
} // namespace

//==============================================================================
AudioSetupComponent::InputGainPanel::InputGainPanel (Session& s, Property_Base<BaseSessionInfo::UID>& key)
    : session (s)
    , deviceKey (key)
{
    for (auto* b : {&minusButton, &plusButton})
    {
        b->setColours (juce::Colour (0xff000000), juce::Colour (0xff000000), juce::Colour (0xff000000), juce::Colour (0xff000000));
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    auto minus = setupDrawable (setupMinusSvg);
    auto minusDown = minus->createCopy();
    minusDown->replaceColour (setupAccent(), setupPressedAccent());
    minusButton.setImages (minus.get(), minus.get(), minusDown.get());

    auto plus = setupDrawable (setupPlusSvg);
    // Tint first, copy second: the copy then contains the accent, which is the colour its own
    // replacement searches for. Copied earlier, it would still be black and the pressed shade
    // would never be applied.
    plus->replaceColour (juce::Colours::black, setupAccent());
    auto plusDown = plus->createCopy();
    plusDown->replaceColour (setupAccent(), setupPressedAccent());
    plusButton.setImages (plus.get(), plus.get(), plusDown.get());
}

AudioSetupComponent::InputGainPanel::~InputGainPanel()
{
    minusButton.removeListener (this);
    plusButton.removeListener (this);
}

// Follows the key only while the panel is open, so a closed panel does not react to gain changes.
// bindGain is the callback for each key that arrives.
void AudioSetupComponent::InputGainPanel::onOpenChanged (bool isOpen)
{
    if (isOpen)
        // The earlier microphone's gain is let go while the key still names it.
        gainBinding.followKeyLeaving (
            deviceKey, [] {}, [this] (BaseSessionInfo::UID k)
            { bindGain (k); });
    else
        gainBinding.stopFollowing();
}

// Points the gain display at the volume of the given device. A device class without an audio
// set-up returns before any state is requested, leaving the text and the buttons as they were. The
// current value is shown directly at the end, so the display does not have to wait for the first
// change.
void AudioSetupComponent::InputGainPanel::bindGain (BaseSessionInfo::UID key)
{
    if (!DeviceClass::hasAudioSetup (key.deviceClass))
        return;
    auto& volume = session.getDeviceState (key).audioInput.volume;
    gainBinding.follow (volume, [this] (float v)
                        { showGain (v); });
    showGain (volume.get());
}

// The text is rounded but the limits are compared with the exact value. With a minimum of 0, a
// gain of 0.4 reads "0" and still leaves the minus button enabled. std::lround takes halves away
// from zero, so 12.5 reads "13".
void AudioSetupComponent::InputGainPanel::showGain (float v)
{
    const auto& input = session.getDeviceState (deviceKey.get()).audioInput;
    valueText = juce::String ((int)std::lround (v));
    minusButton.setEnabled (v > input.volumeMin.get());
    plusButton.setEnabled (v < input.volumeMax.get());
    repaint();
}

// Moves the gain by one step and clamps it to the device's range. With a step of 1 and a maximum
// of 10, 9.5 becomes 10.5 and is stored as 10. The text is not touched here: the write comes back
// through the followed volume to showGain. Any button other than minus counts as plus.
void AudioSetupComponent::InputGainPanel::buttonClicked (juce::Button* b)
{
    auto& input = session.getDeviceState (deviceKey.get()).audioInput;
    const float a = input.volume.get();
    float next = b == &minusButton ? a - input.volumeStep.get() : a + input.volumeStep.get();
    if (next > input.volumeMax.get())
        next = input.volumeMax.get();
    else if (next < input.volumeMin.get())
        next = input.volumeMin.get();
    // At a limit the clamped value equals the current one exactly, so a further click writes
    // nothing.
    if (next != a)
        input.volume.set (next);
}

void AudioSetupComponent::InputGainPanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // The caption takes up to 30 pixels and the value up to 50 of what remains. In a shorter panel
    // the caption keeps its space first and the value's height falls to zero, never below.
    const int top = juce::jmin (h, 30);
    g.setColour (setupAccent());
    g.setFont (AppFonts::getFontWithPointHeight (23.0f, 0));
    g.drawText (juce::translate ("Gain"), juce::Rectangle<int> (0, 0, w, top), juce::Justification::centred, true);

    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (valueText, AppFonts::getFontWithPointHeight (41.0f, 0), setupAccent());
    text.append ("dB", AppFonts::getFontWithPointHeight (33.0f, 0), setupAccent());
    text.draw (g, juce::Rectangle<int> (0, top, w, juce::jmin (h - top, 50)).toFloat());
}

// Keeps 68 pixels free on both sides and puts a button at each end of the span between. At a width
// of 344 the span is 208, so minus covers x = 68 to 93 and plus 251 to 276. When space is short
// minus is served first: a width of 170 leaves a span of 34, giving minus 25 and plus 9.
void AudioSetupComponent::InputGainPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int top = juce::jmin (h, 45);
    const int span = juce::jmax (0, w - 136);
    const int c1 = juce::jmin (span, 25);
    const int b = juce::jmin (h - top, 25);
    const int c2 = juce::jmin (span - c1, 25);
    minusButton.setBounds (68, top, c1, b);
    plusButton.setBounds (68 + span - c2, top, c2, b);
}

//==============================================================================
AudioSetupComponent::BackButton::BackButton()
    : juce::Button ("")
    , chevron (setupDrawable (setupChevronSvg))
{
    chevron->replaceColour (juce::Colours::black, setupAccent());
}

void AudioSetupComponent::BackButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    auto fill = AppColours::get (124);
    // The cast selects the overload taking 0 to 255, not the one taking a 0 to 1 float; 0xb2 is
    // about 70 per cent opacity.
    if (shouldDrawButtonAsHighlighted)
        fill = fill.withAlpha ((juce::uint8)0xb2);
    g.setColour (fill);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    chevron->drawWithin (g, juce::Rectangle<float> (9.0f, 9.0f, (float)getWidth() - 18.0f, (float)getHeight() - 18.0f), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
void AudioSetupComponent::FloatModePanel::paint (juce::Graphics& g)
{
    // Splits the height into a header of at most 46, a body of at most 218 and a footer with the
    // rest; at 316 high that is 46, 218 and 52. Placed at y = 80, the header and body land on the
    // "Processing" band and black area that the parent paints, hiding both.
    const float w = (float)getWidth(), h = (float)getHeight();
    const float d = juce::jmin (h, 46.0f);
    const float l = juce::jmin (h - d, 218.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff414141), 0.0f, -0.5f, juce::Colour (0xff0a0a0a), 0.0f, d + 0.5f, false));
    g.fillPath (setupBand ({0.0f, -0.5f, w, d + 1.0f}, true));

    g.setColour (juce::Colour (0xff000000));
    g.fillRect (0.0f, d, w, l);

    g.setColour (juce::Colour (0x66ad00ff));
    g.setFont (AppFonts::getFontWithPointHeight (15.0f, 0));
    g.drawFittedText (juce::translate ("Processing is not available while microphone is set to 32-bit (floating point)."),
                      juce::Rectangle<float> (15.0f, d + 15.0f, juce::jmax (0.0f, w - 30.0f), juce::jmax (0.0f, l - 30.0f)).toNearestInt(),
                      juce::Justification::centred, 3);

    const float bottom = h - d - l;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff414141), 0.0f, d + l, juce::Colour (0xff0a0a0a), 0.0f, h, false));
    g.fillPath (setupBand ({0.0f, d + l, w, bottom}, false));
}

//==============================================================================
AudioSetupComponent::AudioSetupComponent (Session& s, Property_Base<bool>& openIn, Property_Base<BaseSessionInfo::UID>& key)
    : session (s)
    , open (openIn)
    , selectedKey (key)
    , gainPanel (s, key)
    , mainPanel (s)
    , compressorPanel (s, mainPanel.deviceKey, mainPanel.pageSelector)
    , noiseGatePanel (s, mainPanel.deviceKey, mainPanel.pageSelector)
    , highPassPanel (s, mainPanel.deviceKey, mainPanel.pageSelector)
    , exciterPanel (s, mainPanel.deviceKey, mainPanel.pageSelector)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Only the property is written. Hiding the overlay and letting go of the device follow from
    // its changed signal, so closing takes the same route wherever it is requested.
    closeButton.onClick = [this]
    {
        if (open.get())
            open.set (false);
    };
    backButton.onClick = [this]
    { mainPanel.pageSelector.set (InputProcessingPanel::Main); };

    addAndMakeVisible (closeButton);
    addAndMakeVisible (gainPanel);
    addChildComponent (backButton);
    // Added hidden, since showPanel and setFloatMode decide what is seen. The order is also the
    // stacking order: floatModePanel comes after mainPanel, whose bounds it shares, and therefore
    // covers it.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&mainPanel, &compressorPanel, &noiseGatePanel, &highPassPanel, &exciterPanel, &floatModePanel})
        addChildComponent (*c);
    addChildComponent (writeFailedLine);

    // Both handlers hear later changes only; neither is run for the value that open holds now. The
    // component must therefore exist before the opening is signalled, which the overlay ensures by
    // building it in aboutToChange.
    gainOpenConnection = open.changed.connect ([this] (bool isOpen)
                                               { gainPanel.onOpenChanged (isOpen); });
    openConnection = open.changed.connect ([this] (bool isOpen)
                                           { onOpenChanged (isOpen); });
}

AudioSetupComponent::~AudioSetupComponent()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Everything that can call back into this object is stopped first: the timer, the two open
    // connections and the device binding. Only then are the pages deactivated, so no callback can
    // activate or commit one again in between.
    stopTimer();
    gainOpenConnection.disconnect();
    openConnection.disconnect();
    deviceBinding.stopFollowing();
    // The static_cast is not checked at run time, so every entry in this list must really be an
    // InputProcessingPanel.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&compressorPanel, &noiseGatePanel, &highPassPanel, &exciterPanel})
        static_cast<InputProcessingPanel*> (c)->active.set (false);
    mainPanel.active.set (false);
}

void AudioSetupComponent::onOpenChanged (bool isOpen)
{
    deviceBinding.followKeyWhile (isOpen, selectedKey, emptySessionKey, [this] (BaseSessionInfo::UID k)
                                  { showDevice (k); });
}

// Rebuilds the view for one key. A supported device gets its name, picture, connections and
// running commit timer; for any other key the timer stops, the extra panels are hidden and the
// main page is shown. The name and picture then keep their previous values.
void AudioSetupComponent::showDevice (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Set before any page is activated below, so that a page becoming active already finds the new
    // device in the shared key.
    mainPanel.deviceKey.set (key);

    const bool supported = DeviceClass::hasAudioSetup (key.deviceClass);
    if (supported)
    {
        const bool belvix = key.deviceClass == DeviceClass::belvixUsb;
        modelName = title = belvix ? "Belvix USB" : "Arvola 5th Gen";
        picture = setupModelPicture (belvix ? juce::Colour (0xff2b2b2b) : juce::Colour (0xff5a5f66));
    }

    if (supported)
    {
        auto& slot = session.getDeviceState (selectedKey.get());
        deviceBinding.connect (slot.depthSparklePunch.advanced.changed, [this] (bool)
                               { repaint(); });
        // Each device starts on the main page. The reset comes before the connection below so that
        // it does not run showPanel through it; the explicit call afterwards does that once, even
        // if the selector was on Main already.
        mainPanel.pageSelector.set (InputProcessingPanel::Main);
        deviceBinding.connect (mainPanel.pageSelector.changed, [this] (InputProcessingPanel::PanelID p)
                               { showPanel (p); });
        showPanel (mainPanel.pageSelector.get());
        // Only this family has a float mode record. The other branch hides the panel explicitly,
        // because it may still be visible from the device shown before.
        if (key.deviceClass == DeviceClass::arvolaFifthGen)
        {
            auto& floatMode = session.getFamilyRecord<ArvolaFifthGenSlotRecord> (selectedKey.get()).floatMode;
            deviceBinding.connect (floatMode.changed, [this] (bool on)
                                   { setFloatMode (on); });
            setFloatMode (floatMode.get());
        }
        else
            floatModePanel.setVisible (false);
        writeFailedLine.bind (deviceBinding, slot);
        startTimer (commitTimerMs);
    }
    else
    {
        stopTimer();
        floatModePanel.setVisible (false);
        writeFailedLine.setVisible (false);
        // Straight to the main view: the selector may still name a sub-page from before.
        mainPanel.pageSelector.set (InputProcessingPanel::Main);
        // This branch connects nothing to the selector, so setting it does not switch the page by
        // itself.
        showPanel (InputProcessingPanel::Main);
    }
    repaint();
}

// Makes one page visible and active and turns the others off. The close and back buttons share one
// spot, so exactly one of them shows. Going from Main to NoiseGate, the main panel is released
// first, then the three other sub-pages, and only then is the noise gate activated. Returning to
// Main, the sub-pages are released before the main panel is activated last.
void AudioSetupComponent::showPanel (InputProcessingPanel::PanelID page)
{
    closeButton.setVisible (page == InputProcessingPanel::Main);
    backButton.setVisible (page != InputProcessingPanel::Main);

    // Deactivate before activating, so that at most one page is bound at any moment.
    const std::pair<InputProcessingPanel*, InputProcessingPanel::PanelID> pages[] = {
        {&compressorPanel, InputProcessingPanel::Compressor},
        {&noiseGatePanel, InputProcessingPanel::NoiseGate},
        {&highPassPanel, InputProcessingPanel::HighPass},
        {&exciterPanel, InputProcessingPanel::Exciter}};
    if (page != InputProcessingPanel::Main)
    {
        mainPanel.setVisible (false);
        mainPanel.active.set (false);
    }
    for (auto [panel, id] : pages)
        if (id != page)
        {
            panel->setVisible (false);
            panel->active.set (false);
        }
    for (auto [panel, id] : pages)
        if (id == page)
        {
            panel->setVisible (true);
            panel->active.set (true);
        }
    if (page == InputProcessingPanel::Main)
    {
        mainPanel.setVisible (true);
        mainPanel.active.set (true);
    }
    repaint();
}

// Turning float mode on leaves any sub-page first, because the notice covers only the main panel's
// area while a sub-page extends further left. Turning it off just uncovers the main page; the
// earlier sub-page is not reopened.
void AudioSetupComponent::setFloatMode (bool on)
{
    if (on)
        mainPanel.pageSelector.set (InputProcessingPanel::Main);
    floatModePanel.setVisible (on);
}

void AudioSetupComponent::timerCallback()
{
    // Only the page being shown is committed on a tick. The high-pass page has nothing to commit
    // here.
    switch (mainPanel.pageSelector.get())
    {
    case InputProcessingPanel::Compressor:
        compressorPanel.commit();
        break;
    case InputProcessingPanel::NoiseGate:
        noiseGatePanel.commit();
        break;
    case InputProcessingPanel::HighPass:
        break;
    case InputProcessingPanel::Exciter:
        exciterPanel.commit();
        break;
    case InputProcessingPanel::Main:
        mainPanel.commitAmounts();
        break;
    }
}

void AudioSetupComponent::paint (juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    g.setGradientFill (juce::ColourGradient (AppColours::get (136), 0.0f, 0.0f, AppColours::get (137), 0.0f, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 8.0f);

    g.setColour (juce::Colour (0xff000000));
    // This box and the processing column beside it use fixed coordinates that must agree with
    // resized. They run from x = 40 to 384 and 399 to 743, and a sub-page, 703 wide from x = 40,
    // covers both.
    g.fillRoundedRectangle (40.0f, 80.0f, 344.0f, 316.0f, 4.6f);

    g.setGradientFill (juce::ColourGradient (AppColours::get (120), 0.0f, 79.5f, AppColours::get (121), 0.0f, 126.5f, false));
    g.fillPath (setupBand ({399.0f, 79.5f, 344.0f, 47.0f}, true));
    g.setColour (setupAccent());
    g.setFont (AppFonts::getFontWithPointHeight (21.0f, 0));
    g.drawText (juce::translate ("Processing"), juce::Rectangle<float> (399.0f, 79.5f, 344.0f, 47.0f), juce::Justification::centred, true);
    g.setColour (juce::Colour (0xff000000));
    g.fillRect (399.0f, 126.0f, 344.0f, 218.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3eb420), 0.0f, 88.0f, juce::Colour (0xff1a8200), 0.0f, 233.0f, false));
    g.fillRoundedRectangle (147.0f, 88.0f, 127.0f, 145.0f, 4.6f);
    g.setColour (setupAccent());
    g.setFont (AppFonts::getFontWithPointHeight (19.0f, 0));
    g.drawText (modelName, juce::Rectangle<float> (147.0f, 198.0f, 127.0f, 35.0f), juce::Justification::centredTop, true);
    // The picture is null until a supported device has been shown. The 116 pixel square is scaled
    // down to 110 to fit the height above the model name.
    if (picture != nullptr)
        picture->drawWithin (g, {147.0f, 88.0f, 127.0f, 110.0f}, juce::RectanglePlacement::centred, 1.0f);

    // The heading appears only on a sub-page in the advanced view, and is drawn in the colour and
    // font already set for the model name.
    if (mainPanel.isAdvancedShown() && mainPanel.pageSelector.get() != InputProcessingPanel::Main)
        g.drawText (title, juce::Rectangle<float> (0.0f, 10.0f, w, 36.0f), juce::Justification::centred, true);
}

void AudioSetupComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    const int W = w - 42, H = h - 22;
    const int bh = juce::jmin (H, 34);
    const juce::Rectangle<int> corner (21, 11, juce::jmin (W, 34), bh);
    closeButton.setBounds (corner);
    backButton.setBounds (corner);

    const int gx = juce::jmin (W, 19);
    const int gy = juce::jmin (H - bh, 204);
    // With full space this is x = 40 and y = 11 + 34 + 204 = 249, which is 16 below the model
    // tile. The height takes whatever is left down to the 11 pixel bottom margin.
    gainPanel.setBounds (21 + gx, 11 + bh + gy, juce::jmin (W - gx, 344), H - bh - gy);

    mainPanel.setBounds (399, 80, 345, 316);
    floatModePanel.setBounds (399, 80, 345, 316);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&compressorPanel, &noiseGatePanel, &highPassPanel, &exciterPanel})
        c->setBounds (40, 80, 703, 316);
    // Under the processing, beside the gain panel, inside the frame.
    writeFailedLine.setBounds (399, 397, 345, juce::jmax (0, juce::jmin (14, h - 11 - 397)));
}

//==============================================================================
AudioSetupOverlay::AudioSetupOverlay (Session& s, Property_Base<BaseSessionInfo::UID>& key)
    : session (s)
    , deviceKey (key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Matches the initial state by hand, as the connections below report only changes.
    setVisible (open.get());
    // The panel (its processing pages and knob faces, most of a megabyte) is built just
    // before the overlay first opens, so that it hears that opening like every later one.
    buildConnection = open.aboutToChange.connect ([this] (bool opening)
                                                  {
        if (opening)
            getComponent(); });
    openConnection = open.changed.connect ([this] (bool isOpen)
                                           { setVisible (isOpen); });
}

AudioSetupOverlay::~AudioSetupOverlay()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The overlay's own handlers go first, so the closing below no longer reaches them. The
    // component is still connected at that point and gets to release its device in the normal way.
    // It is destroyed last, explicitly, while the open property it refers to still exists.
    buildConnection.disconnect();
    openConnection.disconnect();
    if (open.get())
        open.set (false);
    component.reset();
}

// Builds the panel on the first call and returns the same one afterwards. Bounds are set here
// because resized skips a panel that does not exist yet, and the overlay may have its final size
// by now.
AudioSetupComponent& AudioSetupOverlay::getComponent()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (component == nullptr)
    {
        component = std::make_unique<AudioSetupComponent> (session, open, deviceKey);
        addAndMakeVisible (*component);
        component->setBounds (getPanelBounds());
    }
    return *component;
}

juce::Rectangle<int> AudioSetupOverlay::getPanelBounds() const
{
    // The panel keeps its size whatever the overlay's. An odd surplus is truncated, so 101 spare
    // pixels put 50 on the left and 51 on the right; in a smaller overlay the position turns
    // negative and the panel is cut off at the edges.
    return {(getWidth() - panelWidth) / 2, (getHeight() - panelHeight) / 2, panelWidth, panelHeight};
}

void AudioSetupOverlay::paint (juce::Graphics& g)
{
    // At 0x99, or 60 per cent opacity, what lies behind the overlay stays visible but subdued.
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)0x99));
}

void AudioSetupOverlay::resized()
{
    if (component != nullptr)
        component->setBounds (getPanelBounds());
}
