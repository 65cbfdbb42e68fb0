/*
 * Shows a message card in the middle of a dimmed covering window. The popup owns the card and
 * hands it pointers to its own signals: the card emits one when its text changes, which updates
 * the popup's description, and the other to hide the popup after a click. The card's setters store
 * their value and, where it affects the geometry, run resized(). That picks a layout by type and
 * stores rectangles and line counts, which paint() only reads.
 */
#include "ui/common/TDDialogPopup.h"

#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"

#include <cmath>

namespace
{
/** Returns the card size of a dialog type; empty for an unknown type. */
juce::Rectangle<int> tdDialogCardSize (int type)
{
    switch (type)
    {
    case 0:
        return {337, 284};
    case 1:
        return {760, 422};
    case 2:
        return {337, 180};
    case 3:
        return {760, 422};
    default:
        return {};
    }
}

/** Returns the number of buttons a dialog type starts with. */
int tdDialogInitialButtonCount (int type)
{
    switch (type)
    {
    case 0:
    case 1:
        return 2;
    case 3:
        return 3;
    default:
        return 1;
    }
}

/** Returns how many lines of `width` the text needs in the font; 0 for an empty text or
    no width (a card laid out before it has a size must not divide by zero). */
int tdDialogLineCount (const juce::String& text, const juce::Font& font, int width)
{
    if (width <= 0)
        return 0;
    // This is the unwrapped width divided by the line width, rounded up: 700 pixels of text in 337
    // gives 2.08 and so 3 lines. Where words break is not considered.
    return (int)std::ceil (font.getStringWidthFloat (text) / (float)width);
}

/** Multiplies red, green and blue by 5/7, truncating; alpha stays. */
juce::Colour tdDialogDarker (juce::Colour colour)
{
    // The cast drops the fraction, so a channel of 200 becomes 142 and 255 becomes 182.
    const auto scale = [] (juce::uint8 channel)
    { return (juce::uint8) ((float)channel * 0.71428573f); };
    return juce::Colour (scale (colour.getRed()), scale (colour.getGreen()), scale (colour.getBlue()), colour.getAlpha());
}

// Stands in wherever no callback is set, so that buttonClicked() can call its action without
// testing for an empty function, which would throw.
void tdDialogDoNothing()
{
}
} // namespace

//==============================================================================
TDDialogComponent::TDDialogButton::TDDialogButton()
    : juce::Button ({})
    , fillColour (AppColours::get (3))
{
    setOpaque (false);

    label.setFont (AppFonts::getFontWithPointHeight (14, 0));
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setOpaque (false);
    // Lets clicks through to the button, which the label covers completely.
    label.setInterceptsMouseClicks (false, false);
    label.setWantsKeyboardFocus (false);
    label.setAccessible (false); // the button carries the text
    addAndMakeVisible (label);
}

void TDDialogComponent::TDDialogButton::setText (const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    setDescription (text);
    resized();
}

void TDDialogComponent::TDDialogButton::setTextColour (juce::Colour colour)
{
    label.setColour (juce::Label::textColourId, colour);
}

void TDDialogComponent::TDDialogButton::resized()
{
    label.setBounds (getLocalBounds());
}

void TDDialogComponent::TDDialogButton::paintButton (juce::Graphics& g, bool, bool down)
{
    // Pressing shifts the whole gradient one step darker. A channel of 210 runs from 210 to 150
    // normally and from 150 to 107 while the button is down.
    const auto top = down ? tdDialogDarker (fillColour) : fillColour;
    const auto bottom = tdDialogDarker (top);

    // setAlpha repaints, so it is only called on a change.
    const float labelAlpha = down ? 0.7f : 1.0f;
    if (label.getAlpha() != labelAlpha)
        label.setAlpha (labelAlpha);

    g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, (float)getHeight()));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

//==============================================================================
TDDialogComponent::TDDialogComponent (int dialogType, sigslot::signal<bool>* visibilitySignal, sigslot::signal<>* textChangedSignal)
    : type (dialogType)
    , visibility (visibilitySignal)
    , textChanged (textChangedSignal)
    , titleFont (AppFonts::getFontWithPointHeight (18, 0))
    , messageFont (AppFonts::getFontWithPointHeight (13, 0))
    , action1 (tdDialogDoNothing)
    , action2 (tdDialogDoNothing)
    , action3 (tdDialogDoNothing)
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    addAndMakeVisible (button1);
    // Buttons 2 and 3 start hidden; setButtonCount() at the end of the constructor decides which
    // of them appear.
    addChildComponent (button2);
    addChildComponent (button3);

    // The lambda passes the member itself, not its present value, so a callback set later through
    // onButton1() is the one that a click runs.
    button1.onClick = [this]
    { buttonClicked (action1); };
    button2.onClick = [this]
    { buttonClicked (action2); };
    button3.onClick = [this]
    { buttonClicked (action3); };

    // This also runs a first layout while the card is still 0 x 0, where the line counts come out
    // as 0. The real layout follows when the popup sets the size.
    setButtonCount (tdDialogInitialButtonCount (type));
}

TDDialogComponent::~TDDialogComponent()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

void TDDialogComponent::buttonClicked (const std::function<void()>& action)
{
    // A copy runs, because a callback may replace its own button's callback (an owner
    // reusing the dialog for a follow-up question) while it is running.
    const auto run = action;
    // The callback may delete the whole dialog. The pointer then becomes null, and the member
    // `visibility` is not touched any more.
    const juce::Component::SafePointer<TDDialogComponent> alive (this);

    run();

    if (alive != nullptr)
        (*visibility) (false);
}

void TDDialogComponent::setTitle (const juce::String& newTitle)
{
    // Stored before the signal goes out, because the popup's slot reads the new text back through
    // getText().
    title = newTitle;
    (*textChanged)();
    // The number of lines, and in types 0 and 2 the split between title and message, depend on the
    // text, so the layout has to be redone.
    resized();
}

void TDDialogComponent::setMessage (const juce::String& newMessage)
{
    if (type == 1)
        return;

    message = newMessage;
    (*textChanged)();
    resized();
}

void TDDialogComponent::setIcon (std::unique_ptr<juce::Drawable> newIcon)
{
    if (type == 2)
        return; // the drawable goes with newIcon

    // A null drawable removes the icon, and paint() then leaves the strip blank.
    icon = std::move (newIcon);
    resized();
}

void TDDialogComponent::setButtonCount (int n)
{
    // A count of 0 becomes 1 and 7 becomes 3. Button 1 is never hidden, so the card always offers
    // a way to close it.
    buttonCount = juce::jlimit (1, 3, n);
    button2.setVisible (buttonCount > 1);
    button3.setVisible (buttonCount == 3);
    resized();
}

void TDDialogComponent::setButtonTexts (const juce::String& text1, const juce::String& text2, const juce::String& text3)
{
    // Hidden buttons take their text too, so texts and button count can be set in either order.
    button1.setText (text1);
    button2.setText (text2);
    button3.setText (text3);
}

void TDDialogComponent::setButtonColours (juce::Colour colour1, juce::Colour colour2, juce::Colour colour3)
{
    button1.setFillColour (colour1);
    button2.setFillColour (colour2);
    button3.setFillColour (colour3);
}

void TDDialogComponent::onButton1 (std::function<void()> action)
{
    // An empty function is swapped for the no-op, which keeps the rule that the three actions can
    // always be called.
    action1 = action ? std::move (action) : tdDialogDoNothing;
}

void TDDialogComponent::onButton2 (std::function<void()> action)
{
    action2 = action ? std::move (action) : tdDialogDoNothing;
}

void TDDialogComponent::onButton3 (std::function<void()> action)
{
    action3 = action ? std::move (action) : tdDialogDoNothing;
}

void TDDialogComponent::clearButtonCallbacks()
{
    // Only the callbacks go. A click on a cleared button still hides the dialog, since
    // buttonClicked() emits that itself.
    clearButton1Callback();
    clearButton2Callback();
    clearButton3Callback();
}

void TDDialogComponent::clearButton1Callback()
{
    action1 = tdDialogDoNothing;
}

void TDDialogComponent::clearButton2Callback()
{
    action2 = tdDialogDoNothing;
}

void TDDialogComponent::clearButton3Callback()
{
    action3 = tdDialogDoNothing;
}

TDDialogComponent::TDDialogButton& TDDialogComponent::getButton (int number) noexcept
{
    switch (number)
    {
    case 2:
        return button2;
    case 3:
        return button3;
    default:
        return button1;
    }
}

//==============================================================================
void TDDialogComponent::resized()
{
    const auto area = getLocalBounds();

    // An unknown type keeps whatever bounds its children have; paint() skips those types as well.
    switch (type)
    {
    case 0:
        layoutType0 (area);
        break;
    case 1:
    case 3:
        layoutType1Or3 (area);
        break;
    case 2:
        layoutType2 (area);
        break;
    default:
        break;
    }
}

void TDDialogComponent::layoutType0 (juce::Rectangle<int> area)
{
    const int width = area.getWidth();

    const auto iconStrip = area.removeFromTop (67);
    // The icon gets 60 percent of the strip: 40 of 67 pixels, starting 13 from the top.
    const int iconHeight = (int)(0.6 * iconStrip.getHeight());
    iconBounds = iconStrip.withTrimmedTop ((iconStrip.getHeight() - iconHeight) / 2).withHeight (iconHeight);

    separator1Bounds = area.removeFromTop (2);
    separator2Bounds = area.removeFromTop (2);

    // The buttons and a gap of 10 are taken off before the text is placed, so a long text cannot
    // push them down. At a height of 284 the text keeps y 71 to 189.
    const auto buttonStrip = area.removeFromBottom (85);
    area.removeFromBottom (10);

    const int titleLineCount = tdDialogLineCount (title, titleFont, width);
    titleLines = titleLineCount;

    if (message.isEmpty())
    {
        // Without a message the title is centred in the whole text area.
        titleBounds = area;
        messageBounds = {};
        messageLines = 0;
    }
    else
    {
        // A two-line title gets three line heights plus 10 pixels, and the message takes what is
        // left.
        titleBounds = area.removeFromTop ((int)((float)(titleLineCount + 1) * titleFont.getHeight() + 10.0f));
        messageBounds = area;
        messageLines = tdDialogLineCount (message, messageFont, width);
    }

    // The buttons are 278 wide, centred: the row keeps that width whatever the rounding.
    auto row = buttonStrip.reduced ((width - 278) / 2, 0);
    // At a width of 337 the inset is 29, as integer division drops the half, which leaves 279;
    // this trims it to 278.
    row.setWidth (juce::jmin (278, row.getWidth()));

    if (buttonCount == 2)
    {
        row.removeFromBottom (15);
        button2.setBounds (row.removeFromBottom (34));
        row.removeFromBottom (8);
        button1.setBounds (row.removeFromBottom (34));
    }
    else
    {
        // A single button is centred in its strip: 25 pixels above it in a strip of 85.
        button1.setBounds (row.getX(), buttonStrip.getY() + (buttonStrip.getHeight() - 34) / 2, row.getWidth(), 34);
    }
}

void TDDialogComponent::layoutType1Or3 (juce::Rectangle<int> area)
{
    const int width = area.getWidth();

    const auto iconStrip = area.removeFromTop (173);
    const int iconHeight = (int)(0.4 * iconStrip.getHeight());
    iconBounds = iconStrip.withTrimmedTop ((iconStrip.getHeight() - iconHeight) / 2).withHeight (iconHeight);

    const int titleLineLimit = type == 1 ? 4 : 3;
    // The height is reserved for the type's line limit, whatever the text, so the buttons do not
    // move when the title changes. The side inset is 152 at a width of 760, leaving 456.
    titleBounds = area.removeFromTop ((int)titleFont.getHeight() * titleLineLimit).reduced ((int)(0.2 * width), 0);
    // Measured against the inset width, the one the title is drawn in, rather than the card's.
    titleLines = tdDialogLineCount (title, titleFont, titleBounds.getWidth());
    messageBounds = {};
    messageLines = 0;

    if (type == 3)
    {
        area.removeFromBottom (59);
        // At a width of 760 the inset is 54 and the row 652. The outer buttons take 209 each, 234
        // remain, and an inset of 12 on both sides makes the middle button 210 wide.
        auto row = area.removeFromBottom (69).reduced ((width - 651) / 2, 0);
        // Button 1 sits at the right, button 3 at the left. The middle one comes last because it
        // is placed in what the other two leave.
        button1.setBounds (row.removeFromRight (209));
        button3.setBounds (row.removeFromLeft (209));
        button2.setBounds (row.reduced ((row.getWidth() - 209) / 2, 0));
    }
    else if (buttonCount == 2)
    {
        area.removeFromBottom (59);
        // A row of 430 holds two buttons of 209 with a gap of 12 between them.
        auto row = area.removeFromBottom (69).reduced ((width - 430) / 2, 0);
        button1.setBounds (row.removeFromRight (209));
        button2.setBounds (row.removeFromLeft (209));
    }
    else
    {
        // The single button is centred in all the space under the title rather than placed on the
        // bottom row.
        button1.setBounds ((width - 209) / 2, area.getY() + (area.getHeight() - 69) / 2, 209, 69);
    }
}

void TDDialogComponent::layoutType2 (juce::Rectangle<int> area)
{
    const int width = area.getWidth();
    // A width of 337 gives an inset of 76 and buttons 185 wide.
    const int buttonInset = (width - 185) / 2;

    iconBounds = {};
    area.removeFromBottom (14);

    if (buttonCount == 2)
    {
        // Space is taken from the bottom up, so button 2 must be placed first to end up under
        // button 1. At a height of 180 it gets y 129 to 166 and button 1 gets 84 to 121.
        button2.setBounds (area.removeFromBottom (37).reduced (buttonInset, 0));
        area.removeFromBottom (8);
    }

    button1.setBounds (area.removeFromBottom (37).reduced (buttonInset, 0));

    area.removeFromBottom (7);
    area.removeFromTop (7);

    titleLines = tdDialogLineCount (title, titleFont, width);

    if (message.isEmpty())
    {
        titleBounds = area;
        messageBounds = {};
        messageLines = 0;
    }
    else
    {
        titleBounds = area.removeFromTop ((int)((float)titleLines * titleFont.getHeight()));
        messageLines = tdDialogLineCount (message, messageFont, width);
        // The title is cut from the top and the message from the bottom, so spare height collects
        // between them.
        messageBounds = area.removeFromBottom ((int)((float)messageLines * messageFont.getHeight()));
    }
}

//==============================================================================
void TDDialogComponent::paint (juce::Graphics& g)
{
    if (type < 0 || type > 3)
        return;

    const auto card = getLocalBounds().toFloat();

    // Types 0 and 2 have a gradient over the full card height, types 1 and 3 a flat colour. The
    // fill has to be set before the rounded rectangle is drawn.
    if (type == 0 || type == 2)
        g.setGradientFill (juce::ColourGradient::vertical (AppColours::get (136), 0.0f, AppColours::get (137), card.getHeight()));
    else
        g.setColour (AppColours::get (0));
    g.fillRoundedRectangle (card, 8.0f);

    // The icon is scaled to fit its bounds with its proportions kept, and centred there.
    if (icon != nullptr && type != 2)
        icon->drawWithin (g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    if (type == 0)
    {
        g.setColour (AppColours::get (138));
        g.fillRect (separator1Bounds);
        g.setColour (AppColours::get (139));
        g.fillRect (separator2Bounds);
    }

    g.setColour (AppColours::get (64));
    g.setFont (titleFont);
    // The rectangle and line limit come from the last layout, so code that changes a text or font
    // must run resized() before the next paint.
    g.drawFittedText (title, titleBounds, juce::Justification::centred, titleLines);

    if ((type == 0 || type == 2) && message.isNotEmpty())
    {
        g.setFont (messageFont);
        g.drawFittedText (message, messageBounds, juce::Justification::centred, messageLines);
    }
}

//==============================================================================
TDDialogPopup::TDDialogPopup (int type, Property_Base<bool>* interactionFlag)
    : CoveringDialog ({}, AppColours::get (3), true, interactionFlag)
    , content (std::make_unique<TDDialogComponent> (type, &visibility, &textChanged))
{
    // The card belongs to `content`, so the window gets a pointer it must not delete. The false
    // keeps the window from resizing itself to the card.
    setContentNonOwned (content.get(), false);
    // Giving the card its size triggers its first real layout. Centring follows, as it needs the
    // final size.
    content->setSize (tdDialogCardSize (type).getWidth(), tdDialogCardSize (type).getHeight());
    resized();

    textChanged.connect ([this]
                         { onTextChanged(); });
}

TDDialogPopup::~TDDialogPopup()
{
    // The card goes before the window that shows it.
    clearContentComponent();
}

void TDDialogPopup::onTextChanged()
{
    setDescription (content->getText());
}

void TDDialogPopup::paint (juce::Graphics& g)
{
    // The cast selects the overload that takes 0 to 255, where 0x80 is about half; the other
    // overload takes a fraction from 0 to 1.
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)0x80));
}

void TDDialogPopup::resized()
{
    if (content != nullptr)
        content->setCentrePosition (getWidth() / 2, getHeight() / 2);
}
