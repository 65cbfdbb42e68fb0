#include "ui/shell/CorvaneUpdateWindow.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "update/CorvaneAppUpdater.h"

#include <algorithm>
#include <utility>

namespace
{
using UpdateCardPointer = juce::Component::SafePointer<CorvaneUpdateComponent>;

/** Runs `action` on the card on the message thread, unless the card is gone by then.
    Callable from any thread: it only copies the weak pointer and posts. */
template <typename Action>
void postToUpdateCard (const UpdateCardPointer& card, Action action)
{
    juce::MessageManager::callAsync ([card, action = std::move (action)]
                                     {
                                         if (auto* alive = card.getComponent())
                                             action (*alive); });
}
} // namespace

//==============================================================================
CorvaneUpdateComponent::UpdateButton::UpdateButton()
    : juce::Button ({})
{
    setOpaque (false);

    label.setFont (AppFonts::getFontWithPointHeight (16, 0));
    label.setOpaque (false);
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setAccessible (false); // the button carries the text
    setText ("Cancel");
    addAndMakeVisible (label);
}

void CorvaneUpdateComponent::UpdateButton::setText (const juce::String& text)
{
    const auto shown = juce::translate (text);
    label.setText (shown, juce::dontSendNotification);
    setDescription (shown);
}

void CorvaneUpdateComponent::UpdateButton::resized()
{
    label.setBounds (getLocalBounds());
}

void CorvaneUpdateComponent::UpdateButton::paintButton (juce::Graphics& g, bool, bool down)
{
    // Up, the fill is fully transparent: only the text shows.
    if (!down)
        return;

    g.setColour (juce::Colour (0x1a000000u));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

//==============================================================================
CorvaneUpdateComponent::CorvaneUpdateComponent (CorvaneAppUpdater& updater, sigslot::signal<bool>* visibilitySignal)
    : visibility (visibilitySignal)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    jassert (visibility != nullptr);

    setOpaque (false);

    label.setFont (AppFonts::getFontWithPointHeight (14, 0));
    label.setOpaque (false);
    label.setEditable (false);
    label.setColour (juce::Label::textColourId, AppColours::get (64));
    label.setJustificationType (juce::Justification::centred);
    label.setText (juce::translate ("Downloading..."), juce::dontSendNotification);
    addAndMakeVisible (label);

    progressBar.setPercentageDisplay (false);
    progressBar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff000000u));
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff0066ffu));
    addAndMakeVisible (progressBar);

    // Made here, on the message thread; the slots below only copy it, which is safe from the
    // updater's worker thread (creating a component's weak reference there would not be).
    const UpdateCardPointer self (this);

    // The click does not touch the updater: it posts the request, and the updater's own slot
    // only stores it for its worker's next step.
    cancelButton.onClick = [self, &updater]
    {
        postToUpdateCard (self, [&updater] (CorvaneUpdateComponent& card)
                          {
                              // After the end the button only closes the report.
                              if (card.showingOutcome)
                                  (*card.visibility) (false);
                              else
                                  updater.cancelRequested(); });
    };
    addAndMakeVisible (cancelButton);

    // The slots hold no `this`: one may still run on the worker while the card is deleted.
    progressConnection = updater.progress.changed.connect ([self] (double value)
                                                           { postToUpdateCard (self, [value] (CorvaneUpdateComponent& card)
                                                                               { card.setProgressValue (value); }); });
    startedConnection = updater.started.connect ([self]
                                                 { postToUpdateCard (self, [] (CorvaneUpdateComponent& card)
                                                                     {
                                                                         card.showRunning();
                                                                         (*card.visibility) (true); }); });
    finishedConnection = updater.finished.connect ([self, &updater]
                                                   { postToUpdateCard (self, [&updater] (CorvaneUpdateComponent& card)
                                                                       { card.showOutcome (updater.getStoredPackageReport()); }); });
}

void CorvaneUpdateComponent::showRunning()
{
    showingOutcome = false;
    label.setText (juce::translate ("Downloading..."), juce::dontSendNotification);
    progressBar.setVisible (true);
    cancelButton.setText ("Cancel");
    resized();
}

void CorvaneUpdateComponent::showOutcome (const juce::String& report)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (report.isEmpty())
    {
        showRunning();
        (*visibility) (false);
        return;
    }

    showingOutcome = true;
    label.setText (report, juce::dontSendNotification);
    progressBar.setVisible (false);
    cancelButton.setText ("Close");
    resized();
}

CorvaneUpdateComponent::~CorvaneUpdateComponent()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

void CorvaneUpdateComponent::setProgressValue (double value)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The bar polls the value on its own timer and repaints when it changed.
    progressValue = value;
}

void CorvaneUpdateComponent::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (46));
}

void CorvaneUpdateComponent::resized()
{
    constexpr int barWidth = 403, barHeight = 24;
    constexpr int buttonWidth = 280, buttonHeight = 49;

    const int w = getWidth();
    const int h = getHeight();
    const int third = h / 3;
    const int middle = std::min (third, h - third);

    // A report takes the room of the bar as well.
    label.setBounds (0, 0, w, showingOutcome ? third + middle : third);
    progressBar.setBounds ((w - barWidth) / 2, third + (middle - barHeight) / 2, barWidth, barHeight);
    cancelButton.setBounds ((w - buttonWidth) / 2, third + middle + (h - third - middle - buttonHeight) / 2, buttonWidth, buttonHeight);
}

//==============================================================================
CorvaneUpdateWindow::CorvaneUpdateWindow (CorvaneAppUpdater& updater, Property_Base<bool>* interactionFlag)
    : CoveringDialog ({}, juce::Colour (0x00000000u), false, interactionFlag)
    , component (std::make_unique<CorvaneUpdateComponent> (updater, &visibility))
{
    setContentNonOwned (component.get(), false);

    // After the base's own slot has shown or hidden the window; nothing paints in between.
    visibility.connect ([this] (bool)
                        { component->setProgressValue (0.0); });
}

CorvaneUpdateWindow::~CorvaneUpdateWindow()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    clearContentComponent();
}

void CorvaneUpdateWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x80000000u));
}

void CorvaneUpdateWindow::resized()
{
    if (component != nullptr)
        component->setBounds ((getWidth() - cardWidth) / 2, (getHeight() - cardHeight) / 2, cardWidth, cardHeight);
}
