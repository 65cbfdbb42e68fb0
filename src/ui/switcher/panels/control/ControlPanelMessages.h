#pragma once

// The control panel's full-panel and inline messages: the new-scene note, the DELETED and
// SAVED confirmations (a ring with a picture and a word) and the move prompt. They hold
// nothing but their text; the control panel shows and hides them.
//
// Message thread only.

#include "sync/Clock.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/switcher/panels/ControlPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The ring of a ring message in a panel of the given size: 103 across, horizontally
    centred, its top at 183, moved up by half the shortfall when less room remains. */
juce::Rectangle<int> ringMessageRingArea (int width, int height);

/** The row of a ring message's word: full width, 30 high, 19 below the ring. */
juce::Rectangle<int> ringMessageWordArea (juce::Rectangle<int> ring, int width);

/** Black, a ring, a picture inside it and a word below it; shown for a moment at a time. */
class ControlPanelRingMessage : public juce::Component, private juce::Timer
{
public:
    /** How long `showBriefly` shows the message. */
    static constexpr double shownForMs = 1500.0;
    /** How often the message's own timer asks whether its time is up. */
    static constexpr int hideCheckMs = 50;

    ControlPanelRingMessage (juce::Colour ringColour, const juce::String& word, Clock& clock);
    ~ControlPanelRingMessage() override;

    /** Shows the message and hides it again `shownForMs` later; while it is shown this
        changes nothing, so repeated news within that time shows it once. */
    void showBriefly();
    /** Hides the message once its time is up (the message's own timer asks every `hideCheckMs`). */
    void hideIfDue();

    const juce::String& getWord() const { return word; }
    juce::Rectangle<int> getRingArea() const { return ringMessageRingArea (getWidth(), getHeight()); }

    void paint (juce::Graphics& g) override;

protected:
    /** Draws the picture inside the ring. */
    virtual void paintPicture (juce::Graphics& g, juce::Rectangle<int> ring) = 0;

private:
    void timerCallback() override;

    const juce::Colour ringColour;
    const juce::String word;
    Clock& clock;
    double hideAtMs = 0.0;
};

/** Shown for a moment after a confirmed delete. */
class ControlPanel::DeletedPanel : public ControlPanelRingMessage
{
public:
    explicit DeletedPanel (Clock& clock = Clock::system());

    const juce::Drawable* getBin() const { return bin.get(); }
    /** The box the bin is centred in. */
    static juce::Rectangle<float> binArea (juce::Rectangle<int> ring);

private:
    void paintPicture (juce::Graphics& g, juce::Rectangle<int> ring) override;

    std::unique_ptr<juce::Drawable> bin;
};

/** Shown for a moment after the switcher saved a scene. */
class ControlPanel::SavedPanel : public ControlPanelRingMessage
{
public:
    explicit SavedPanel (Clock& clock = Clock::system());

    /** The box the tick is scaled into. */
    static juce::Rectangle<float> tickArea (juce::Rectangle<int> ring);

private:
    void paintPicture (juce::Graphics& g, juce::Rectangle<int> ring) override;
};

/** The two-line note under "NEW SCENE". */
class ControlPanel::NewSceneMessage : public juce::Component
{
public:
    NewSceneMessage();

    const juce::AttributedString& getText() const { return message; }
    void paint (juce::Graphics& g) override;

private:
    juce::AttributedString message;
};

/** The prompt to choose a pad while an item is being moved. */
class ControlPanel::MovePanel : public juce::Component
{
public:
    MovePanel();
    ~MovePanel() override;

    /** The prompt; set by the control panel, a change repaints. */
    Property_Base<juce::String> text;

    const juce::Drawable* getArrow() const { return arrow.get(); }
    /** The box the arrow is centred in, for a panel of the given size. */
    static juce::Rectangle<float> arrowArea (int width, int height);

    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<juce::Drawable> arrow;
    sigslot::scoped_connection textConnection;
};
