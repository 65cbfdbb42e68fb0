/*
 * Lays out and paints a job card over a dark veil, driven by observed properties. The overlay owns
 * the properties and the card; the card subscribes to them and copies changes into its labels, bar
 * and button. A new record or new card bounds makes the overlay call fitTo, which measures the
 * message, grows the card where the text needs more than its share and has resized place the
 * parts. Clicks run the callbacks held in the current record.
 */
#include "ui/common/ProgressOverlay.h"

#include "sync/ThreadChecks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
/** Returns extent x fraction in single precision, truncated: the card's proportions in
    whole pixels. */
int progressCardFraction (int extent, float fraction)
{
    return (int)((float)extent * fraction);
}
} // namespace

//==============================================================================
ProgressComponent::ProgressComponent (Property_Base<ProgressLookAndFeel>* lookAndFeelPropertyToUse,
                                      Property_Base<bool>* barVisiblePropertyToUse,
                                      Property_Base<double>* progressPropertyToUse)
    : lookAndFeelProperty (lookAndFeelPropertyToUse)
    , barVisibleProperty (barVisiblePropertyToUse)
    , progressProperty (progressPropertyToUse)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    jassert (lookAndFeelProperty != nullptr && barVisibleProperty != nullptr && progressProperty != nullptr);

    titleLabel.setBorderSize (juce::BorderSize<int> (0));
    titleLabel.setJustificationType (juce::Justification::centred);
    // Presses over the labels and the bar fall through to the card, so its mouseUp handles them
    // too.
    titleLabel.setInterceptsMouseClicks (false, false);
    addChildComponent (titleLabel);

    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setInterceptsMouseClicks (false, false);
    addChildComponent (messageLabel);

    progressBar.setPercentageDisplay (false);
    progressBar.setInterceptsMouseClicks (false, false);
    progressBar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xffffffffu));
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff65c979u));
    addChildComponent (progressBar);

    button.addListener (this);
    addChildComponent (button);

    // The connections are declared after the labels, bar and button, so they drop first on
    // destruction and no slot reaches a dead child.
    lookAndFeelConnection = lookAndFeelProperty->changed.connect ([this] (const ProgressLookAndFeel& record)
                                                                  { applyLookAndFeel (record); });
    barVisibleConnection = barVisibleProperty->changed.connect ([this] (bool visible)
                                                                { setBarVisible (visible); });
    progressConnection = progressProperty->changed.connect ([this] (double value)
                                                            { setProgress (value); });

    // The signals report later changes only, so the current record is applied by hand. The bar
    // flag is not read here: the bar stays hidden until that property changes.
    applyLookAndFeel (lookAndFeelProperty->get());
    setSize (400, 126);
}

ProgressComponent::~ProgressComponent()
{
    button.removeListener (this);
}

void ProgressComponent::applyLookAndFeel (const ProgressLookAndFeel& record)
{
    CORVANE_ASSERT_MESSAGE_THREAD();

    titleLabel.setText (record.title, juce::dontSendNotification);
    titleLabel.setFont (record.titleFont);
    titleLabel.setColour (juce::Label::textColourId, record.titleColour);
    titleLabel.setVisible (record.title.isNotEmpty());

    messageLabel.setText (record.message, juce::dontSendNotification);
    messageLabel.setFont (record.messageFont);
    messageLabel.setColour (juce::Label::textColourId, record.messageColour);
    messageLabel.setVisible (record.message.isNotEmpty());

    progressBar.setColour (juce::ProgressBar::backgroundColourId, record.barBackgroundColour);
    progressBar.setColour (juce::ProgressBar::foregroundColourId, record.barForegroundColour);

    button.setButtonText (record.buttonText);
    button.setColour (juce::TextButton::buttonColourId, record.buttonColour);
    button.setColour (juce::TextButton::buttonOnColourId, record.buttonColour);
    button.setColour (juce::TextButton::textColourOffId, record.buttonTextColour);
    button.setColour (juce::TextButton::textColourOnId, record.buttonTextColour);
    button.setVisible (record.buttonVisible);

    // The size has not changed, but the layout reads the fonts and label visibility set above.
    // messageExtraHeight still belongs to the earlier message here; the overlay's own record slot
    // updates it through fitTo.
    resized();
    repaint();
}

void ProgressComponent::setBarVisible (bool visible)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    progressBar.setVisible (visible);
    // The bar may have been hidden through several progress changes, and a new card starts
    // at 0 while the overlay starts busy: take the property's value now.
    progressValue = progressProperty->get();
}

void ProgressComponent::setProgress (double value)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The bar holds a reference to this double and picks the value up on its timer, so no repaint
    // is requested.
    progressValue = value;
}

void ProgressComponent::mouseUp (const juce::MouseEvent& event)
{
    // A press on the card released elsewhere is no click on the card.
    if (!getLocalBounds().contains (event.getPosition()))
        return;

    // A copy: the callback may set a new record, which would destroy the stored one.
    const auto callback = lookAndFeelProperty->get().onClicked;
    if (callback)
        callback();
}

void ProgressComponent::buttonClicked (juce::Button* clicked)
{
    if (clicked != &button)
        return;

    // Copied for the same reason as in mouseUp.
    const auto callback = lookAndFeelProperty->get().onButtonClicked;
    if (callback)
        callback();
}

void ProgressComponent::paint (juce::Graphics& g)
{
    const auto& record = lookAndFeelProperty->get();
    g.setColour (record.backgroundColour);
    // With rounded corners, the area outside them stays unpainted and the veil shows there.
    if (record.cornerSize == 0.0f)
        g.fillAll();
    else
        g.fillRoundedRectangle (getLocalBounds().toFloat(), record.cornerSize);
}

int ProgressComponent::messageShareOf (int height)
{
    return progressCardFraction (height, 0.15873016f);
}

// Repeats the title and gap steps of resized, so change both together or fitTo will grow the card
// by the wrong amount. For a height of 126 the title area takes 36 and the gap 8, leaving 82, so
// the message gets its full share of 20.
int ProgressComponent::messageRoomOf (int height)
{
    // As resized() places it: below the title's area and its gap.
    const int titleArea = std::min (height, progressCardFraction (height, 0.2857143f));
    int remaining = height - titleArea;
    remaining -= std::min (remaining, progressCardFraction (remaining, 0.0952381f));
    return std::min (remaining, messageShareOf (height));
}

// Counts lines by laying out the glyphs at the label's inner width and collecting distinct
// baselines. Three lines of a font 15 high, with 2 px of vertical border, give 47.
int ProgressComponent::messageHeightFor (int width) const
{
    if (!messageLabel.isVisible())
        return 0;
    // Laid out as the label draws it (drawFittedText with as many lines as its height holds).
    const auto border = messageLabel.getBorderSize();
    const auto font = messageLabel.getFont();
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, messageLabel.getText(), 0.0f, 0.0f, (float)std::max (1, width - border.getLeftAndRight()), 1.0e6f,
                          messageLabel.getJustificationType(), 10000, messageLabel.getMinimumHorizontalScale());
    std::vector<float> baselines;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        // Baselines less than half a pixel apart count as one line.
        const auto y = glyphs.getGlyph (i).getBaselineY();
        if (std::none_of (baselines.begin(), baselines.end(), [y] (float b)
                          { return std::abs (b - y) < 0.5f; }))
            baselines.push_back (y);
    }
    // A message of spaces shows the label but may yield no glyphs; it still counts as one line.
    const auto lines = std::max<size_t> (1, baselines.size());
    return (int)std::ceil ((float)lines * font.getHeight()) + border.getTopAndBottom();
}

// Only the height grows. A card 126 high has 20 px for its message; if the text needs 47, the
// extra is 27 and the card becomes 153 high. The extra is capped by the height the area has to
// spare, and is 0 when there is none.
void ProgressComponent::fitTo (juce::Rectangle<int> bounds, juce::Rectangle<int> area)
{
    const int wanted = std::max (0, messageHeightFor (bounds.getWidth()) - messageRoomOf (bounds.getHeight()));
    messageExtraHeight = std::max (0, std::min (wanted, area.getHeight() - bounds.getHeight()));
    auto grown = bounds.withSizeKeepingCentre (bounds.getWidth(), bounds.getHeight() + messageExtraHeight);
    // Only a grown card is moved into the area; one without extra height keeps the bounds asked
    // for, even if they reach outside.
    if (messageExtraHeight > 0)
        grown = grown.constrainedWithin (area);
    // messageExtraHeight must be set by now, because setBounds runs resized at once when the size
    // changes.
    setBounds (grown);
    // The same size with another message lays nothing out by itself.
    resized();
}

void ProgressComponent::resized()
{
    const int w = getWidth();
    // Proportions follow the card as it was asked for; the message's extra lines come on top.
    const int extra = std::min (messageExtraHeight, getHeight());
    // At 153 high with 27 extra, h is 126, so the title, gaps, bar and button keep their ungrown
    // sizes.
    const int h = getHeight() - extra;

    if (titleLabel.isVisible())
        titleLabel.setBounds (0, progressCardFraction (h, 0.12698413f), w, juce::roundToInt (titleLabel.getFont().getHeight()));

    // The title's area is kept whether or not a title is shown.
    const int titleArea = std::min (h, progressCardFraction (h, 0.2857143f));
    int remaining = h - titleArea;
    int top = titleArea;

    if (messageLabel.isVisible())
    {
        // With h at 126, the gap is 8 and the message starts at 44 with a height of 20, leaving 62
        // for the bar.
        const int gap = std::min (remaining, progressCardFraction (remaining, 0.0952381f));
        remaining -= gap;
        const int height = std::min (remaining, messageShareOf (h));
        // The extra goes into the label's height but is not taken from remaining. The bar starts
        // from the label's bottom, so it moves down by the extra without shrinking.
        messageLabel.setBounds (0, top + gap, w, height + extra);
        remaining -= height;
        top = messageLabel.getBottom();
    }

    {
        const int gap = std::min (remaining, progressCardFraction (remaining, 0.0952381f));
        remaining -= gap;
        // The bar's side margins follow the height left for it.
        const int margin = progressCardFraction (remaining, 0.12698413f);
        // Continuing with 62 left and a card 400 wide: the gap is 5 and the margin 7, so the bar
        // is 386 wide and 28 high. Without a message more height is left, and the margin becomes
        // 10. The min calls keep the width from going negative on a narrow card.
        const int x = std::min (w, margin);
        const int width = w - x - std::min (w - x, margin);
        const int height = std::min (remaining, progressCardFraction (h, 0.22222222f));
        progressBar.setBounds (x, top + gap, width, height);
    }

    // The button sits centred in the bottom area, wherever the bar and message are.
    const int buttonWidth = progressCardFraction (w, 0.3475f);
    const int buttonHeight = progressCardFraction (h, 0.20634921f);
    // For 400 x 126 the bottom area is 50 high, and the 139 x 26 button lands at x 130, y 88. Any
    // extra height moves it down by the same amount.
    const int bottomArea = std::min (h, h - progressCardFraction (h, 0.6031746f));
    button.setBounds ((w - buttonWidth) / 2, (bottomArea - buttonHeight) / 2 + h + extra - bottomArea, buttonWidth, buttonHeight);
}

//==============================================================================
ProgressOverlay::ProgressOverlay()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    addAndMakeVisible (component);
    // New card bounds leave the overlay's own size alone, so the layout has to be started here.
    cardBoundsConnection = cardBounds.changed.connect ([this] (const juce::Rectangle<int>&)
                                                       { resized(); });
    // After the card's own slot: it has taken the new message by then.
    recordConnection = progressLookAndFeel.changed.connect ([this] (const ProgressLookAndFeel&)
                                                            { resized(); });
}

// Members die in reverse order: the overlay's connections, then the card, then the properties it
// points to. Keep the properties declared before the card.
ProgressOverlay::~ProgressOverlay() = default;

void ProgressOverlay::paint (juce::Graphics& g)
{
    // An alpha of cc is 204 of 255, so a fifth of what lies beneath shows through.
    g.fillAll (juce::Colour (0xcc000000u));
}

void ProgressOverlay::resized()
{
    // Starts from the bounds asked for, not the card's present ones, so repeated layouts don't add
    // growth to growth.
    component.fitTo (cardBounds.get(), getLocalBounds());
}
