/*
 * Paints the update page's buttons, scroll bar and alert boxes, and runs the panel that questions
 * the user before a wireless update. The look-and-feel keeps no state of its own: it takes button
 * colours from the button being drawn, so whoever creates a button must set them. The panel is
 * driven by its two properties: clicks set mode or shown, and the handlers connected in the
 * constructor then change what is visible. Going on is only signalled through proceed, and the
 * panel stays up until shown is set to false.
 */
#include "ui/update/FirmwareUpdateLookAndFeel.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"
#include "ui/update/FirmwareUpdateArt.h"

using FirmwareLookAndFeel = FirmwareUpdateComponent::LookAndFeel;

FirmwareLookAndFeel::LookAndFeel() = default;

// For example blue, 0x5394F6, is (83, 148, 246) and becomes (75, 134, 223). The factor is below 1,
// so no channel can overflow.
juce::Colour FirmwareLookAndFeel::pressedColour (juce::Colour c)
{
    constexpr double factor = 0.9090909;
    auto scale = [] (juce::uint8 v)
    { return (juce::uint8)(int)((double)v * factor); };
    return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
}

void FirmwareLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                                         int thumbStartPosition, int thumbSize, bool, bool)
{
    // The track fills the whole bar. The thumb takes its place from thumbStartPosition and
    // thumbSize along the scrolling direction, and the bar's full thickness across it.
    g.setColour (juce::Colour (scrollTrack));
    g.fillRoundedRectangle ((float)x, (float)y, (float)width, (float)height, 3.0f);
    g.setColour (juce::Colour (scrollThumb));
    if (isScrollbarVertical)
        g.fillRoundedRectangle ((float)x, (float)thumbStartPosition, (float)width, (float)thumbSize, 3.0f);
    else
        g.fillRoundedRectangle ((float)thumbStartPosition, (float)y, (float)thumbSize, (float)height, 3.0f);
}

namespace
{
bool isShownDisabled (const juce::Component& c)
{
    // isEnabled() is false when the button or any of its parents is disabled.
    return !c.isEnabled();
}
} // namespace

void FirmwareLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                                bool, bool shouldDrawButtonAsDown)
{
    // Darkening comes first and keeps alpha; a disabled button then gets alpha 0.5, replacing the
    // alpha its colour had.
    auto colour = shouldDrawButtonAsDown ? pressedColour (backgroundColour) : backgroundColour;
    if (isShownDisabled (button))
        colour = colour.withAlpha (0.5f);
    g.setColour (colour);
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 4.0f);
}

void FirmwareLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    // At rest the text takes textColourOnId and while pressed textColourOffId, whatever the toggle
    // state. A button whose text must not change colour on a press needs the same colour under
    // both ids.
    auto colour = button.findColour (shouldDrawButtonAsDown ? juce::TextButton::textColourOffId : juce::TextButton::textColourOnId);
    if (isShownDisabled (button))
        colour = colour.withAlpha ((juce::uint8)0x80);
    g.setColour (colour);
    // Half the button's height, but at least 15: a 33 high alert button gets 16.5, and a button up
    // to 30 high gets 15.
    g.setFont (AppFonts::getFont (juce::jmax (15.0f, (float)button.getHeight() * 0.5f), 1));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 1.0f);
}

juce::AlertWindow* FirmwareLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1,
                                                           const juce::String& button2, const juce::String&, juce::MessageBoxIconType iconType,
                                                           int, juce::Component* associatedComponent)
{
    auto* window = new juce::AlertWindow (title, message, iconType, associatedComponent);
    window->setColour (juce::AlertWindow::textColourId, juce::Colours::black);
    // This must come before addButton: adding a button makes the window ask its look-and-feel for
    // button height and widths, and getWidthsForTextButtons also sets the button colours. Since
    // the window keeps a pointer to this object, it must be gone before this object is destroyed.
    window->setLookAndFeel (this);
    window->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey));
    window->addButton (button2, 1, juce::KeyPress (juce::KeyPress::returnKey));
    return window;
}

void FirmwareLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&, juce::TextLayout& textLayout)
{
    g.fillAll (juce::Colour (pageGrey));
    // The text area starts 10 below the top and ends where the bottom strip of one button height
    // begins: a 200 high box leaves 200 - 33 - 10 = 157 for the text. In a very low box jmax keeps
    // the height from going negative.
    const auto area = juce::Rectangle<int> (0, 10, alert.getWidth(), juce::jmax (0, alert.getHeight() - alertButtonHeight - 10));
    textLayout.draw (g, area.toFloat());
}

juce::Array<int> FirmwareLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
{
    juce::Array<int> widths;
    for (auto* button : buttons)
    {
        // The window asks for widths as its buttons are added, so this is also where they get
        // their colours. The choice rests on the translated label: a button counts as the dark red
        // one only if its creator passed the same translation of "Yes".
        const auto colour = juce::Colour (button->getButtonText() == juce::translate ("Yes") ? darkRed : buttonGrey);
        button->setColour (juce::TextButton::buttonColourId, colour);
        button->setColour (juce::TextButton::buttonOnColourId, colour);
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        widths.add (alertButtonWidth);
    }
    return widths;
}

juce::Font FirmwareLookAndFeel::getAlertWindowTitleFont()
{
    return AppFonts::getFont (18.0f, 1);
}

juce::Font FirmwareLookAndFeel::getAlertWindowMessageFont()
{
    return AppFonts::getFont (18.0f, 0);
}

juce::Font FirmwareLookAndFeel::getAlertWindowFont()
{
    return AppFonts::getFont (18.0f, 0);
}

//==============================================================================
using Warning = FirmwareUpdateComponent::WirelessWarning;

Warning::WirelessWarning()
    : picture (FirmwareUpdateArt::makeWirelessWarningPicture())
    , warningIcon (FirmwareUpdateArt::makeWarningIcon())
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The table holds references to the member buttons, so the loop below sets up the members
    // themselves. Both text colour ids get the same value, which keeps the text unchanged while a
    // button is pressed.
    const struct
    {
        juce::TextButton& button;
        juce::uint32 colour;
        juce::Colour text;
    } buttons[] = {{readyButton, FirmwareLookAndFeel::blue, juce::Colours::white},
                   {notAllButton, FirmwareLookAndFeel::buttonGrey, juce::Colours::white},
                   {goBackButton, FirmwareLookAndFeel::buttonGrey, juce::Colours::black},
                   {continueButton, FirmwareLookAndFeel::darkRed, juce::Colours::white}};
    for (const auto& b : buttons)
    {
        b.button.setColour (juce::TextButton::buttonColourId, juce::Colour (b.colour));
        b.button.setColour (juce::TextButton::textColourOnId, b.text);
        b.button.setColour (juce::TextButton::textColourOffId, b.text);
        b.button.addListener (this);
        addChildComponent (b.button);
    }

    connections.emplace_back (mode.changed.connect ([this] (ModeType m)
                                                    { setMode (m); }));
    connections.emplace_back (shown.changed.connect ([this] (bool isShown)
                                                     {
                                                         // The mode goes back to the first question before
                                                         // the panel becomes visible, so a panel left on the
                                                         // warning does not reappear with it.
                                                         if (isShown && mode.get() != ask)
                                                             mode.set (ask);
                                                         setVisible (isShown); }));
    // The buttons were added hidden; this shows the pair that belongs to the starting mode.
    setMode (mode.get());
}

Warning::~WirelessWarning()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The handlers capture this, so they are cut off before the members they use are destroyed.
    connections.clear();
    for (auto* b : {&readyButton, &notAllButton, &goBackButton, &continueButton})
        b->removeListener (this);
}

// Only brings the view in line with m and does not store it. To change the mode, set the mode
// property, whose handler calls this; paint() reads the property, not m.
void Warning::setMode (ModeType m)
{
    readyButton.setVisible (m == ask);
    notAllButton.setVisible (m == ask);
    goBackButton.setVisible (m == warn);
    continueButton.setVisible (m == warn);
    repaint();
}

void Warning::buttonClicked (juce::Button* b)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (b == &readyButton || b == &continueButton)
        proceed();
    else if (b == &notAllButton)
    {
        if (mode.get() != warn)
            mode.set (warn);
    }
    else if (b == &goBackButton)
    {
        // Go Back closes the whole panel instead of returning to the first question. The handler
        // of shown does the hiding.
        if (shown.get())
            shown.set (false);
    }
}

void Warning::resized()
{
    const int w = getWidth(), h = getHeight();
    const int width = juce::jmax (0, w - 78);
    // The two modes share two button places, which works because setMode shows one pair at a time.
    // At 446 x 400 each button is 368 wide; the upper one covers y 300 to 339 and the lower one
    // 345 to 384.
    notAllButton.setBounds (39, juce::jmax (0, h - 55), width, 39);
    goBackButton.setBounds (notAllButton.getBounds());
    readyButton.setBounds (39, juce::jmax (0, h - 100), width, 39);
    continueButton.setBounds (readyButton.getBounds());
}

void Warning::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (juce::Colour (FirmwareLookAndFeel::pageGrey));
    if (picture != nullptr)
        picture->drawWithin (g, juce::Rectangle<int> (0, 0, w, juce::jmin (h, 127)).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (juce::Colours::black);
    if (mode.get() == ask)
    {
        g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
        const int textWidth = juce::jmin (400, w);
        g.drawMultiLineText (juce::translate ("All Velk wireless devices will need to be on the latest firmware versions to work correctly together."),
                             (w - textWidth) / 2, 167, textWidth, juce::Justification::centred);
        g.drawText (juce::translate ("You may connect them all now, or update them all individually."), juce::Rectangle<int> (0, 199, w, 32),
                    juce::Justification::centred, true);
        return;
    }

    if (warningIcon != nullptr)
        warningIcon->drawWithin (g, juce::Rectangle<float> (39.0f, 161.0f, 57.0f, 50.0f), juce::RectanglePlacement::centred, 1.0f);
    // The text starts at 127, right of the triangle, and stops 39 short of the right edge like the
    // buttons: at width 446 the column is 280 wide and ends at 407.
    const int column = juce::jmax (0, w - 166);
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
    g.drawText (juce::translate ("This may cause compatibility problems"), juce::Rectangle<int> (127, 148, column, 20),
                juce::Justification::centredLeft, true);
    g.setFont (AppFonts::getFontWithPointHeight (12.0f, 0));
    g.drawMultiLineText (juce::translate ("Wireless devices that are not all updated to the latest firmware version may cause unexpected behaviour."),
                         127, 191, column, juce::Justification::left, 3.0f);
}
