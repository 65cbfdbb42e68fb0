#pragma once

// The application update window: while the application updater downloads and installs a
// new version, a dimmed backdrop over the whole main window with a fixed 492 x 169 card in
// its middle that reads "Downloading...", shows a progress bar and offers Cancel.
//
// The main component creates it once, hidden, gives it the application updater and sizes it
// to its whole area. The window shows itself when the updater reports `started` and hides on
// `finished`; the user can only watch or cancel. An update that stored and unpacked the
// package ends instead with the updater's report in the card (what was stored where, and
// that it is the Windows package) and a Close button that hides the window. Each show
// starts the bar at 0.
//
// Threads: the window lives on the message thread. The updater posts its `progress`,
// `started` and `finished` to the message thread, but its signals may be emitted from any
// thread, so the window posts each emission once more and only there reaches the bar; a
// posted call that arrives after the window is gone does nothing. Cancel posts the emission
// of the updater's `cancelRequested` to the message thread in the same way.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/CoveringDialog.h"
#include "ui/common/OnScreenProgressBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CorvaneAppUpdater;

/** The card: the label, the progress bar and the Cancel button, wired to the updater. */
class CorvaneUpdateComponent final : public juce::Component
{
public:
    /** The card's Cancel button: a centred text on no background, with a faint dark rounded
        fill while it is held down. Hover changes nothing. */
    class UpdateButton final : public juce::Button
    {
    public:
        UpdateButton();

        /** Returns the label that carries the button's text. */
        const juce::Label& getLabel() const noexcept { return label; }
        /** Shows this text (translated) and describes the button with it. */
        void setText (const juce::String& text);

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::Label label;
    };

    /** Connects to the updater, which must outlive the card. `visibility` is the window's
        signal, emitted with true on `started` and false on `finished`. */
    CorvaneUpdateComponent (CorvaneAppUpdater& updater, sigslot::signal<bool>* visibility);
    ~CorvaneUpdateComponent() override;

    /** Stores the value the bar follows: 0 to 1 fills it from the left, any other value shows
        the busy animation. Message thread only. */
    void setProgressValue (double value);
    /** Returns the value the bar follows. */
    double getProgressValue() const noexcept { return progressValue; }

    /** Shows the finished update's report with a Close button; an empty report hides the
        window at once. Message thread only. */
    void showOutcome (const juce::String& report);
    /** Returns true while the card shows a finished update's report. */
    bool isShowingOutcome() const noexcept { return showingOutcome; }

    /** Returns the "Downloading..." label. */
    const juce::Label& getLabel() const noexcept { return label; }
    /** Returns the progress bar. */
    const juce::ProgressBar& getProgressBar() const noexcept { return progressBar; }
    /** Returns the Cancel button. */
    UpdateButton& getCancelButton() noexcept { return cancelButton; }

    /** Fills the card with its dark grey. */
    void paint (juce::Graphics& g) override;
    /** Places the label in the top third, the bar in the middle third and the button below. */
    void resized() override;

private:
    /** Puts the card back to "Downloading...", the bar and Cancel. */
    void showRunning();

    sigslot::signal<bool>* const visibility;
    UpdateButton cancelButton;
    juce::Label label;
    // Before the bar, which reads it while being constructed and then by reference.
    double progressValue = 0.0;
    OnScreenProgressBar progressBar{progressValue};
    bool showingOutcome = false;

    sigslot::scoped_connection progressConnection, startedConnection, finishedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneUpdateComponent)
};

/** The backdrop: a covering window kept as a hidden child of the main component, shown and
    hidden through `visibility` (true on the updater's `started`, false on `finished`); the
    close button and Escape do nothing. */
class CorvaneUpdateWindow final : public CoveringDialog
{
public:
    /** The card's fixed size. */
    static constexpr int cardWidth = 492, cardHeight = 169;

    /** Builds the hidden window for `updater`, which must outlive it. `interactionFlag` (not
        owned, may be null) is held false while the window is visible. */
    explicit CorvaneUpdateWindow (CorvaneAppUpdater& updater, Property_Base<bool>* interactionFlag = nullptr);
    ~CorvaneUpdateWindow() override;

    /** The card. */
    const std::unique_ptr<CorvaneUpdateComponent> component;

    /** Dims what lies below with black at half opacity. */
    void paint (juce::Graphics& g) override;
    /** Centres the card at its fixed size; a window smaller than the card cuts it. */
    void resized() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneUpdateWindow)
};
