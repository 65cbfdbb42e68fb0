#include "ui/common/ProgressOverlay.h"

#include "sync/ThreadChecks.h"

#include <algorithm>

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

    lookAndFeelConnection = lookAndFeelProperty->changed.connect ([this] (const ProgressLookAndFeel& record)
                                                                  { applyLookAndFeel (record); });
    barVisibleConnection = barVisibleProperty->changed.connect ([this] (bool visible)
                                                                { setBarVisible (visible); });
    progressConnection = progressProperty->changed.connect ([this] (double value)
                                                            { setProgress (value); });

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

    const auto callback = lookAndFeelProperty->get().onButtonClicked;
    if (callback)
        callback();
}

void ProgressComponent::paint (juce::Graphics& g)
{
    const auto& record = lookAndFeelProperty->get();
    g.setColour (record.backgroundColour);
    if (record.cornerSize == 0.0f)
        g.fillAll();
    else
        g.fillRoundedRectangle (getLocalBounds().toFloat(), record.cornerSize);
}

void ProgressComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    if (titleLabel.isVisible())
        titleLabel.setBounds (0, progressCardFraction (h, 0.12698413f), w, juce::roundToInt (titleLabel.getFont().getHeight()));

    // The title's area is kept whether or not a title is shown.
    const int titleArea = std::min (h, progressCardFraction (h, 0.2857143f));
    int remaining = h - titleArea;
    int top = titleArea;

    if (messageLabel.isVisible())
    {
        const int gap = std::min (remaining, progressCardFraction (remaining, 0.0952381f));
        remaining -= gap;
        const int height = std::min (remaining, progressCardFraction (h, 0.15873016f));
        messageLabel.setBounds (0, top + gap, w, height);
        remaining -= height;
        top = messageLabel.getBottom();
    }

    {
        const int gap = std::min (remaining, progressCardFraction (remaining, 0.0952381f));
        remaining -= gap;
        // The bar's side margins follow the height left for it.
        const int margin = progressCardFraction (remaining, 0.12698413f);
        const int x = std::min (w, margin);
        const int width = w - x - std::min (w - x, margin);
        const int height = std::min (remaining, progressCardFraction (h, 0.22222222f));
        progressBar.setBounds (x, top + gap, width, height);
    }

    // The button sits centred in the bottom area, wherever the bar and message are.
    const int buttonWidth = progressCardFraction (w, 0.3475f);
    const int buttonHeight = progressCardFraction (h, 0.20634921f);
    const int bottomArea = std::min (h, h - progressCardFraction (h, 0.6031746f));
    button.setBounds ((w - buttonWidth) / 2, (bottomArea - buttonHeight) / 2 + h - bottomArea, buttonWidth, buttonHeight);
}

//==============================================================================
ProgressOverlay::ProgressOverlay()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    addAndMakeVisible (component);
    cardBoundsConnection = cardBounds.changed.connect ([this] (const juce::Rectangle<int>&)
                                                       { resized(); });
}

ProgressOverlay::~ProgressOverlay() = default;

void ProgressOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xcc000000u));
}

void ProgressOverlay::resized()
{
    component.setBounds (cardBounds.get());
}
