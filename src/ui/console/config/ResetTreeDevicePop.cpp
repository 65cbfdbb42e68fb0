/*
 * Asks for confirmation before a console is reset. The window builds a card and hands it its own
 * show signal and the console's update record; the card's buttons act on those two directly,
 * without calling back into the window. Both buttons send false to hide the window, and Continue
 * then also raises the reset flag. The card is laid out for a fixed size, which the window passes
 * on together with it.
 */
#include "ui/console/config/ResetTreeDevicePop.h"

#include "devices/console/ConsoleStatusRecords.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

// The child label covers the whole button, so it must let clicks through or the button would not
// receive them. It is also hidden from accessibility, and the button's description carries the
// text instead.
ResetTreeDeviceComp::DialogButton::DialogButton (const juce::String& text, juce::Colour fill, juce::Colour textColour)
    : juce::Button ({})
    , fillColour (fill)
{
    setOpaque (false);
    label.setFont (AppFonts::getFontWithPointHeight (16.0f, 1));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    label.setColour (juce::Label::textColourId, textColour);
    label.setText (text, juce::dontSendNotification);
    label.setAccessible (false);
    addAndMakeVisible (label);
    setDescription (text);
}

void ResetTreeDeviceComp::DialogButton::resized()
{
    label.setBounds (getLocalBounds());
}

// Only the fill is drawn here; the label, as a child, is painted over it afterwards. Hovering
// changes nothing, so that argument is unnamed.
void ResetTreeDeviceComp::DialogButton::paintButton (juce::Graphics& g, bool, bool down)
{
    g.setColour (down ? fillColour.darker (0.4f) : fillColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

ResetTreeDeviceComp::ResetTreeDeviceComp (sigslot::signal<bool>& showRequest, TdSyncTypes::SystemUpdate& system)
{
    continueButton = std::make_unique<DialogButton> (juce::translate ("Continue"), AppColours::get (1), AppColours::get (65));
    cancelButton = std::make_unique<DialogButton> (juce::translate ("Cancel"), AppColours::get (132), AppColours::get (64));

    title.setFont (AppFonts::getFontWithPointHeight (19.0f, 1));
    title.setOpaque (false);
    title.setEditable (false);
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, AppColours::get (64));
    title.setText (juce::translate ("Warning"), juce::dontSendNotification);
    addAndMakeVisible (title);

    // The look is handed over as a function because the text editor exists only while on screen,
    // so there is no lasting editor to set it on.
    message.setStyle ([] (juce::TextEditor& editor)
                      {
                          editor.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
                          editor.setOpaque (false);
                          editor.setMultiLine (true, true);
                          editor.setReadOnly (true);
                          editor.setCaretVisible (false);
                          editor.setJustification (juce::Justification::centred);
                          editor.setColour (juce::TextEditor::backgroundColourId, AppColours::get (2));
                          editor.setColour (juce::TextEditor::textColourId, AppColours::get (64));
                          editor.setColour (juce::TextEditor::outlineColourId, AppColours::get (2));
                          editor.setColour (juce::TextEditor::focusedOutlineColourId, AppColours::get (2)); });
    message.setText (juce::translate ("This will clear all mixer settings, NIMBL Pads and\nunit configurations."));
    addAndMakeVisible (message);

    // The window goes first, so the interface flag is back before the console hears of it.
    continueButton->onClick = [&showRequest, &system]
    {
        showRequest (false);
        system.updateResetDeviceRequested.setAsync (true);
    };
    cancelButton->onClick = [&showRequest]
    { showRequest (false); };
    addAndMakeVisible (*continueButton);
    addAndMakeVisible (*cancelButton);
    setOpaque (false);
}

// The button row is placed from the bottom and the message fills what lies between it and the
// title. At 469 x 206 the row starts at 139 and half is 234: Continue spans 73 to 231, Cancel 237
// to 395, with a gap of 6. The message gets 139 - 60 = 79. The limits keep Cancel inside a narrow
// card and stop the message height from going negative.
void ResetTreeDeviceComp::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int rowY = h - 30 - 37;
    const int half = (int)(w * 0.5);
    continueButton->setBounds (half - 3 - 158, rowY, 158, 37);
    cancelButton->setBounds (half + 3, rowY, juce::jmax (0, juce::jmin (158, w - half - 3)), 37);
    title.setBounds (0, 30, w, 30);
    message.setBounds (0, 60, w, juce::jmax (0, rowY - 60));
}

// The rounded corners leave the card's edges unpainted, which is why it is not opaque.
void ResetTreeDeviceComp::paint (juce::Graphics& g)
{
    const auto top = AppColours::get (129);
    g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, top.darker (0.4f), (float)getHeight()));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);
}

ResetTreeDevicePop::ResetTreeDevicePop (TdSyncTypes::SystemUpdate& systemUpdate, Property_Base<bool>& mainViewAccessible)
    : VeiledCardDialog (&mainViewAccessible)
    , system (systemUpdate)
{
    auto comp = std::make_unique<ResetTreeDeviceComp> (showRequest, system);
    // The plain pointer must be taken before the move, which leaves `comp` empty. From then on the
    // content owns the card and `card` only refers to it.
    card = comp.get();
    setCard (std::move (comp), {ResetTreeDeviceComp::width, ResetTreeDeviceComp::height});
}

// The card is not deleted here, since the window's content owns it.
ResetTreeDevicePop::~ResetTreeDevicePop()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}
