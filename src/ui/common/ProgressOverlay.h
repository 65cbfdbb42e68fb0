#pragma once

// The window's job overlay: a dark veil over everything with a small card in its middle
// showing a title, a message, a progress bar and one optional button. The owner drives it
// only through the overlay's properties and its visibility; nothing here knows about jobs.
//
// Threads: message thread only. Jobs on worker threads post their progress to the message
// thread, where the owner sets `progress`.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/OnScreenProgressBar.h"
#include "ui/common/ProgressLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The card: lays itself out and paints from the overlay's properties. Its labels, bar and
    button start hidden and appear only through a record (labels, button) or the bar flag. */
class ProgressComponent : public juce::Component, private juce::Button::Listener
{
public:
    /** Observes the three properties, which must outlive the card; applies the current
        record and takes a size of 400 x 126. */
    ProgressComponent (Property_Base<ProgressLookAndFeel>* lookAndFeelProperty, Property_Base<bool>* barVisibleProperty,
                       Property_Base<double>* progressProperty);
    ~ProgressComponent() override;

    /** Shows the record's texts, fonts, colours and button, then lays out and repaints. */
    void applyLookAndFeel (const ProgressLookAndFeel& record);

    /** Shows or hides the bar, then takes the current progress at once. */
    void setBarVisible (bool visible);

    /** Takes `value` as the bar's progress: 0 to 1 fills in proportion, negative is busy. */
    void setProgress (double value);

    /** Returns the value the bar follows. */
    double getProgressValue() const noexcept { return progressValue; }

    /** Runs the record's onClicked when the mouse is released on the card. */
    void mouseUp (const juce::MouseEvent& event) override;
    /** Fills the card with the record's background, rounded by its corner size. */
    void paint (juce::Graphics& g) override;
    /** Places title, message, bar and button in proportion to the card's size; a message
        taller than its share takes the extra height the card was given for it (fitTo). */
    void resized() override;

    /** Takes the bounds, made taller about their centre by what the message needs beyond
        its share of them, within `area`: the card grows to its text rather than clip it. */
    void fitTo (juce::Rectangle<int> bounds, juce::Rectangle<int> area);

private:
    void buttonClicked (juce::Button* clicked) override;
    /** Returns the height the message's lines take at the card's width, borders included. */
    int messageHeightFor (int width) const;
    /** Returns the message's share of a card of that height. */
    static int messageShareOf (int height);
    /** Returns the height the message is given in a card of that height. */
    static int messageRoomOf (int height);

    Property_Base<ProgressLookAndFeel>* lookAndFeelProperty;
    Property_Base<bool>* barVisibleProperty;
    Property_Base<double>* progressProperty;

    // Before the bar: the bar reads it while being constructed.
    double progressValue = 0.0;

    juce::Label titleLabel;
    juce::Label messageLabel;
    OnScreenProgressBar progressBar{progressValue};
    juce::TextButton button{""};

    sigslot::scoped_connection lookAndFeelConnection, barVisibleConnection, progressConnection;
    /** What the card was made taller by for its message (fitTo). */
    int messageExtraHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressComponent)
};

/** The veil: covers its owner with cc000000 and swallows clicks outside the card. */
class ProgressOverlay : public juce::Component
{
public:
    /** A default record, no bar, progress -1 (busy) and an empty card rectangle. */
    ProgressOverlay();
    ~ProgressOverlay() override;

    /** What the card shows and the callbacks its clicks run. */
    Property_Base<ProgressLookAndFeel> progressLookAndFeel;
    /** Whether the card shows its bar. */
    Property_Base<bool> barVisible{false};
    /** The bar's value: 0 to 1 fills in proportion, negative shows the busy animation. */
    Property_Base<double> progress{-1.0};
    /** The card's bounds inside the overlay; the card does not follow the overlay's size. It
        is made taller about the same centre when its message needs more lines. */
    Property_Base<juce::Rectangle<int>> cardBounds;

    /** Returns the card. */
    ProgressComponent& getCard() noexcept { return component; }

    /** Fills the whole overlay with the veil colour. */
    void paint (juce::Graphics& g) override;
    /** Gives the card the bounds held in cardBounds. */
    void resized() override;

private:
    ProgressComponent component{&progressLookAndFeel, &barVisible, &progress};
    sigslot::scoped_connection cardBoundsConnection, recordConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressOverlay)
};
