#pragma once

// The application's in-window message dialog: a card with an optional icon, a title, an
// optional message and one to three buttons, centred on a half-transparent black backdrop
// that covers the area of its owner.
//
// The owner creates the backdrop (`TDDialogPopup`) with a dialog type and an interaction
// flag, adds it as a hidden child over the area it blocks, sets the dialog up through
// `content`, and shows it by emitting `visibility (true)`. A click on a card button runs
// that button's callback and then hides the dialog, so a callback that shows the same
// dialog again is overruled by the hide that follows it. Nothing blocks the caller: its
// reaction runs later, from the callback.
//
// Dialog types (card size, initial buttons):
//   0  337 x 284, 2: icon strip, two separator lines, title and message, stacked buttons
//   1  760 x 422, 2: large icon strip, title of up to four lines, no message, buttons side by side
//   2  337 x 180, 1: no icon, title at the top, message just above the stacked buttons
//   3  760 x 422, 3: as type 1 with a title of up to three lines and three buttons
// Any other type gets no size, one button, no layout and no painting.
//
// Texts are shown as given: callers pass them through juce::translate.
//
// Message thread only.

#include "sync/Signals.h"
#include "ui/common/CoveringDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The card of a message dialog: lays out and paints the icon, title, message and buttons
    of its type, and runs a button's callback before asking the backdrop to hide. */
class TDDialogComponent final : public juce::Component
{
public:
    /** A card button: a rounded rectangle with a vertical gradient from its fill colour,
        and a centred text label. */
    class TDDialogButton final : public juce::Button
    {
    public:
        TDDialogButton();

        /** Sets the label text and the button's accessible description. */
        void setText (const juce::String& text);
        /** Returns the label text. */
        juce::String getText() const { return label.getText(); }

        /** Sets the fill colour (painted at the next repaint). */
        void setFillColour (juce::Colour colour) { fillColour = colour; }
        /** Returns the fill colour; transparent at first, so only the text shows. */
        juce::Colour getFillColour() const noexcept { return fillColour; }

        /** Sets the label's text colour. */
        void setTextColour (juce::Colour colour);

        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::Label label;
        juce::Colour fillColour;
    };

    /** A card of `type` whose clicks emit `visibility (false)` and whose text changes emit
        `textChanged`; both signals belong to the backdrop and outlive the card. */
    TDDialogComponent (int type, sigslot::signal<bool>* visibility, sigslot::signal<>* textChanged);
    ~TDDialogComponent() override;

    /** Stores the title and relayouts. */
    void setTitle (const juce::String& newTitle);
    /** Stores the message and relayouts; ignored by type 1, which has no message. */
    void setMessage (const juce::String& newMessage);
    /** Replaces the icon and relayouts; type 2 has no icon and deletes the drawable. */
    void setIcon (std::unique_ptr<juce::Drawable> newIcon);
    /** Shows 1 to 3 buttons (`n` is clamped) and relayouts. */
    void setButtonCount (int n);

    /** Sets the texts of buttons 1, 2 and 3. */
    void setButtonTexts (const juce::String& text1, const juce::String& text2, const juce::String& text3);
    void setButton1Text (const juce::String& text) { button1.setText (text); }
    void setButton2Text (const juce::String& text) { button2.setText (text); }
    void setButton3Text (const juce::String& text) { button3.setText (text); }

    /** Sets the fill colours of buttons 1, 2 and 3 (painted at the next repaint). */
    void setButtonColours (juce::Colour colour1, juce::Colour colour2, juce::Colour colour3);
    void setButton1Colour (juce::Colour colour) { button1.setFillColour (colour); }
    void setButton2Colour (juce::Colour colour) { button2.setFillColour (colour); }
    void setButton3Colour (juce::Colour colour) { button3.setFillColour (colour); }

    void setButton1TextColour (juce::Colour colour) { button1.setTextColour (colour); }
    void setButton2TextColour (juce::Colour colour) { button2.setTextColour (colour); }

    /** Replace the callback a button runs before the dialog hides. */
    void onButton1 (std::function<void()> action);
    void onButton2 (std::function<void()> action);
    void onButton3 (std::function<void()> action);

    /** Makes every button's callback do nothing (before reusing the dialog for another request). */
    void clearButtonCallbacks();
    void clearButton1Callback();
    void clearButton2Callback();
    void clearButton3Callback();

    /** Returns the title, one space and the message. */
    juce::String getText() const { return title + " " + message; }

    /** Returns the dialog type given at construction. */
    int getType() const noexcept { return type; }
    /** Returns the number of buttons shown. */
    int getButtonCount() const noexcept { return buttonCount; }
    /** Returns button 1, 2 or 3 (any other number gives button 1). */
    TDDialogButton& getButton (int number) noexcept;
    /** Returns true while an icon is set. */
    bool hasIcon() const noexcept { return icon != nullptr; }
    /** Returns the line limits the last layout gave the title and the message. */
    int getTitleLines() const noexcept { return titleLines; }
    int getMessageLines() const noexcept { return messageLines; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (const std::function<void()>& action);
    void layoutType0 (juce::Rectangle<int> area);
    void layoutType1Or3 (juce::Rectangle<int> area);
    void layoutType2 (juce::Rectangle<int> area);

    const int type;
    sigslot::signal<bool>* const visibility;
    sigslot::signal<>* const textChanged;

    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconBounds, separator1Bounds, separator2Bounds;

    juce::String title, message;
    juce::Rectangle<int> titleBounds, messageBounds;
    juce::Font titleFont, messageFont;
    int titleLines = 1;
    int messageLines = 1;

    int buttonCount = 1;
    TDDialogButton button1, button2, button3;
    std::function<void()> action1, action2, action3;
};

/** The backdrop of a message dialog: a covering window (kept as a hidden child by its
    owner) that owns the card, paints the dimmed backdrop and keeps the card centred.
    While it is visible it holds the interaction flag it was given false. */
class TDDialogPopup final : public CoveringDialog
{
public:
    /** Builds a hidden dialog of `type` (0 to 3). `interactionFlag` is the owner's flag (the
        engine's for the main component, shared by all its dialogs); not owned, may be null. */
    TDDialogPopup (int type, Property_Base<bool>* interactionFlag);
    ~TDDialogPopup() override;

    /** Emitted by the card whenever its title or message changes. */
    sigslot::signal<> textChanged;

    /** The card, through which callers set the dialog up. */
    const std::unique_ptr<TDDialogComponent> content;

    /** Sets the backdrop's accessible description to the card's title and message. */
    void onTextChanged();

    /** Fills the backdrop with half-transparent black. */
    void paint (juce::Graphics& g) override;

    /** Centres the card; the card keeps its size. */
    void resized() override;
};
