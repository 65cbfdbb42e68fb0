/*
 * Draws the page's buttons from cached shapes and colours: resized builds the outline and the
 * inner rectangles, the state handlers pick colours and descriptions, and paintButton only reads
 * the results. A button that follows a property connects to its `changed` signal in the
 * constructor and then calls the same handler once with the current value, so the first paint
 * already matches. The buttons only read the properties handed to them. The switch row owns its
 * `active` property instead: a click writes it, and the change signal then moves the switch.
 */
#include "ui/console/source/SourceProcessingButtons.h"

#include "ui/common/AccessibilityAnnouncer.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

namespace
{
constexpr float outlineRadius = 4.6f;
// Factors for shade, both below 1 and therefore darkening: a channel of 200 becomes 142 with
// heldDown and 166 with unselectedShade.
constexpr float heldDown = 0.71428573f;
constexpr float unselectedShade = 0.8333333f;

const char* const plusSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 19 19"><path fill="#000000" d="M8 0h3v8h8v3h-8v8H8v-8H0V8h8z"/></svg>)";
const char* const chevronSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 14 23"><path fill="#FFFFFF" d="M11.5 0L14 2.5 5 11.5l9 9L11.5 23 0 11.5z"/></svg>)";

// Gives null when the SVG text cannot be parsed, which is why the buttons test their icon before
// using it.
std::unique_ptr<juce::Drawable> makeIcon (const char* svg)
{
    return juce::Drawable::createFromImageData (svg, std::strlen (svg));
}

/** Multiplies red, green and blue (truncated), keeping alpha. */
juce::Colour shade (juce::Colour c, float factor)
{
    // The factor must stay between 0 and 1, since a product above 255 does not fit the uint8 cast.
    return juce::Colour ((juce::uint8) (c.getRed() * factor), (juce::uint8) (c.getGreen() * factor), (juce::uint8) (c.getBlue() * factor), c.getAlpha());
}

void fillGradient (juce::Graphics& g, const juce::Path& outline, juce::Colour top, juce::Colour bottom)
{
    // The gradient runs over the outline's own bounds, so both end colours are reached at any
    // button height.
    const auto b = outline.getBounds();
    g.setGradientFill (juce::ColourGradient::vertical (top, b.getY(), bottom, b.getBottom()));
    g.fillPath (outline);
}

juce::Font labelFont()
{
    return AppFonts::getFontWithPointHeight (15.0f, 0);
}
} // namespace

// A corner whose flag is false stays square, so neighbouring buttons can meet edge to edge:
// Presets rounds only its bottom left, Add preset only its bottom right.
juce::Path makeCornerPath (juce::Rectangle<float> b, float radius, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    juce::Path p;
    p.addRoundedRectangle (b.getX(), b.getY(), b.getWidth(), b.getHeight(), radius, radius, topLeft, topRight, bottomLeft, bottomRight);
    return p;
}

// Both ends darken by the same factor while pressed. Entry 121 is at the top and 120 at the
// bottom; an unselected mode tab uses them the other way round.
void fillButtonGradient (juce::Graphics& g, const juce::Path& outline, bool down)
{
    const auto factor = down ? heldDown : 1.0f;
    fillGradient (g, outline, shade (AppColours::get (121), factor), shade (AppColours::get (120), factor));
}

//==============================================================================
SourceProcessingButton::SourceProcessingButton()
    : juce::Button ({})
{
    // The rounded corners leave pixels unpainted, so the parent has to draw behind the button.
    setOpaque (false);
}

void SourceProcessingButton::showLabel (const juce::String& text, bool defaultFont)
{
    label.setText (juce::translate (text), juce::dontSendNotification);
    label.setOpaque (false);
    label.setEditable (false);
    // The button's own description carries this text, so the label is kept out of the
    // accessibility tree and is not presented a second time.
    label.setAccessible (false);
    // The label lies over the button and would otherwise take the clicks meant for it.
    label.setInterceptsMouseClicks (false, false);
    if (!defaultFont)
        label.setFont (labelFont());
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (label);
    // Reads the text back from the label to get the translated form. Subclasses whose description
    // depends on state replace it afterwards.
    setDescription (label.getText());
}

//==============================================================================
GoToNIMBLButton::GoToNIMBLButton()
{
    showLabel ("More Effects on NIMBL Pads", true);
}

void GoToNIMBLButton::resized()
{
    outline = makeCornerPath (getLocalBounds().toFloat(), outlineRadius, false, false, true, true);
    label.setBounds (getLocalBounds());
}

void GoToNIMBLButton::paintButton (juce::Graphics& g, bool, bool down)
{
    fillButtonGradient (g, outline, down);
}

//==============================================================================
AddPresetButton::AddPresetButton()
    : icon (makeIcon (plusSvg))
{
    // One recolouring is enough, because the same drawable is kept and painted each time.
    if (icon != nullptr)
        icon->replaceColour (AppColours::get (0), AppColours::get (1));
}

void AddPresetButton::resized()
{
    outline = makeCornerPath (getLocalBounds().toFloat(), outlineRadius, false, false, false, true);
    // Integer halving puts the odd pixel on the right or bottom: a width of 80 gives x = 28, with
    // 29 pixels left over on the right.
    iconArea = {(getWidth() - 23) / 2, (getHeight() - 23) / 2, 23, 23};
}

void AddPresetButton::paintButton (juce::Graphics& g, bool, bool down)
{
    fillButtonGradient (g, outline, down);
    if (icon != nullptr)
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
AdvancedToggleButton::AdvancedToggleButton (Property_Base<bool>& advanced, bool roundBL)
    : roundBottomLeft (roundBL)
{
    // Must come before updateIndicator, whose description with the state replaces the plain text
    // set here.
    showLabel ("Advanced");
    // The slot captures `this`. The connection is the last member declared and so the first
    // destroyed, which ends the callbacks before the other members go.
    connection = advanced.changed.connect ([this] (bool v)
                                           { updateIndicator (v); });
    updateIndicator (advanced.get());
}

void AdvancedToggleButton::updateIndicator (bool isAdvanced)
{
    stateColour = AppColours::get (isAdvanced ? 104 : 106);
    repaint();
    setDescription (juce::translate (isAdvanced ? "Advanced Processing Toggle: Advanced Processing Mode Active"
                                                : "Advanced Processing Toggle: Basic Processing Mode Active"));
}

void AdvancedToggleButton::resized()
{
    const int w = getWidth(), h = getHeight();
    outline = makeCornerPath (getLocalBounds().toFloat(), outlineRadius, false, false, roundBottomLeft, true);

    // Lays out from the right: a 32 pixel margin, the square, a 10 pixel gap, then the label,
    // which starts 52 pixels from the left. At 200 by 40 the square is at x 158, y 15, 10 by 10,
    // and the label runs from 52 to 148. Each jmin stops a narrow button from producing negative
    // widths: at 50 wide the label shrinks to 0.
    int remaining = w - juce::jmin (32, w);
    const int squareWidth = juce::jmin (10, remaining);
    const int y = (h - 10) / 2;
    stateSquare = {remaining - squareWidth, y, squareWidth, h - 2 * y};
    remaining -= squareWidth;
    remaining -= juce::jmin (10, remaining);
    const int left = juce::jmin (52, remaining);
    label.setBounds (left, 0, remaining - left, h);
}

void AdvancedToggleButton::paintButton (juce::Graphics& g, bool, bool down)
{
    fillButtonGradient (g, outline, down);
    g.setColour (stateColour);
    g.fillRect (stateSquare);
}

//==============================================================================
PresetsToggleButton::PresetsToggleButton (Property_Base<SrcProcMode>& mode)
    : icon (makeIcon (chevronSvg))
{
    // Has to run before showBackArrow, which takes the description from the label's text.
    showLabel ("Presets");
    connection = mode.changed.connect ([this] (SrcProcMode m)
                                       { showBackArrow (m == SrcProcMode::Presets); });
    showBackArrow (mode.get() == SrcProcMode::Presets);
}

void PresetsToggleButton::showBackArrow (bool shouldShow)
{
    backArrow = shouldShow;
    setDescription (shouldShow ? juce::translate ("Back to processing") : label.getText());
    // Chevron and text share the centre, so only one of them may show.
    label.setVisible (!shouldShow);
    resized();
    repaint();
}

void PresetsToggleButton::resized()
{
    outline = makeCornerPath (getLocalBounds().toFloat(), outlineRadius, false, false, true, false);
    iconArea = {(getWidth() - 23) / 2, (getHeight() - 23) / 2, 23, 23};
    label.setBounds (getLocalBounds());
}

void PresetsToggleButton::paintButton (juce::Graphics& g, bool, bool down)
{
    fillButtonGradient (g, outline, down);
    if (backArrow && icon != nullptr)
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
ProcessingModeButton::ProcessingModeButton (SrcProcMode v, Property_Base<SrcProcMode>& pageMode)
    : value (v)
    , mode (pageMode)
    , roundTopLeft (v == SrcProcMode::Processing)
    , roundTopRight (v != SrcProcMode::Processing)
{
    // The corner flags are already set by the initialiser list, which matters because
    // onModeChanged reads them through standsAlone.
    showLabel (v == SrcProcMode::Processing ? "Processing" : "Effects");
    connection = mode.changed.connect ([this] (SrcProcMode m)
                                       { onModeChanged (m); });
    onModeChanged (mode.get());
}

void ProcessingModeButton::setTopCorners (bool roundRight)
{
    roundTopLeft = true;
    roundTopRight = roundRight;
    // Changing the right corner can change standsAlone, so the look is worked out again; resized
    // then rebuilds the outline with the new corners.
    onModeChanged (mode.get());
    resized();
}

void ProcessingModeButton::onModeChanged (SrcProcMode pageMode)
{
    // A Processing tab with both top corners rounded stays unselected even while the page is in
    // Processing mode.
    shownSelected = pageMode == value && !standsAlone();

    if (shownSelected)
    {
        // The text must change with the face: entry 64, the unselected text colour, is also the
        // bottom of the selected gradient.
        label.setColour (juce::Label::textColourId, AppColours::get (65));
        topColour = AppColours::get (112);
        bottomColour = AppColours::get (64);
    }
    else
    {
        label.setColour (juce::Label::textColourId, AppColours::get (64));
        topColour = shade (AppColours::get (120), unselectedShade);
        bottomColour = AppColours::get (121);
    }

    repaint();
}

void ProcessingModeButton::resized()
{
    outline = makeCornerPath (getLocalBounds().toFloat(), 4.0f, roundTopLeft, roundTopRight, false, false);
    const auto font = label.getFont();
    // Fits the label to its text and centres it: a text 71.3 wide gives 72 + 2 = 74, so x is 63 on
    // a tab 200 wide.
    const int w = (int)std::ceil (font.getStringWidthFloat (label.getText())) + 2;
    const int h = (int)font.getHeight() + 2;
    label.setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}

void ProcessingModeButton::paintButton (juce::Graphics& g, bool, bool down)
{
    // A tab standing alone gives no pressed feedback; a factor of 1 leaves its colours unchanged.
    const auto factor = down && !standsAlone() ? heldDown : 1.0f;
    fillGradient (g, outline, shade (topColour, factor), shade (bottomColour, factor));
}

//==============================================================================
ProcessingBypassButton::ProcessingBypassButton (sigslot::signal<>& closeSignal)
    : closeColourSelector (closeSignal)
{
    label.setText (juce::translate ("Processing"), juce::dontSendNotification);
    label.setFont (labelFont());
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (juce::Justification::centredRight);
    // Lets a press on the text reach the row, whose mouseDown sends the close signal.
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    toggle.setOnColour (AppColours::get (104));
    toggle.setOffColour (AppColours::get (115));
    toggle.setDescription (juce::translate ("Bypass Processing"));
    toggle.addListener (this);
    // Also routes presses on the switch and its children to this row's mouseDown, so they close
    // the colour selector too.
    toggle.addMouseListener (this, true);
    addAndMakeVisible (toggle);

    connection = active.changed.connect ([this] (bool v)
                                         { updateSwitch (v); });
    updateSwitch (active.get());
}

ProcessingBypassButton::~ProcessingBypassButton()
{
    toggle.removeMouseListener (this);
    toggle.removeListener (this);
}

void ProcessingBypassButton::buttonClicked (juce::Button*)
{
    // Leaves the switch alone: updateSwitch moves it through the change signal, the same path that
    // changes from elsewhere take.
    active.set (!active.get());
}

void ProcessingBypassButton::mouseDown (const juce::MouseEvent&)
{
    closeColourSelector();
}

void ProcessingBypassButton::updateSwitch (bool isActive)
{
    toggle.setSelected (isActive);
    toggle.repaint();

    // The constructor's call happens before the row is on screen, so the initial state is not
    // announced, nor are changes while the row is hidden.
    if (isShowing())
        AccessibilityAnnouncer::announce (juce::translate (isActive ? "Processing Active" : "Processing Bypassed"));
}

void ProcessingBypassButton::resized()
{
    // The switch takes 65% of the height as its width, capped at the row's width: a 200 by 41 row
    // gives it 26 pixels and the label 174.
    const int s = juce::jmin (getWidth(), (int)(0.65 * getHeight()));
    toggle.setBounds (0, 0, s, getHeight());
    label.setBounds (s, 0, getWidth() - s, getHeight());
}
