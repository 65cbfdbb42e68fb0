#pragma once

// A numeric field with a caption in front of it: dragging sideways on the caption steps the
// value, clicking the number opens a text editor for typing one. There is no keyboard
// stepping. Subclasses say what a value means (setValue), what a step does (nudge) and how
// the number reads (updateText).
//
// Message thread only.

#include "sync/Property.h"
#include "ui/switcher/ZantorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

template <typename T>
class Spinner : public juce::Component,
                public juce::Label::Listener
{
public:
    /** True while the caption is held down. */
    Property_Base<bool> editing{false};

    /** Shows `valueToShow` (owned by the caller, who keeps it alive) under `captionText`;
        `pixelsPerStep` pointer pixels of caption drag make one step. */
    Spinner (Property_Base<T>& valueToShow, const juce::String& captionText, int pixelsPerStep)
        : value (valueToShow)
        , step (juce::jmax (1, pixelsPerStep))
    {
        caption.setText (captionText, juce::dontSendNotification);
        caption.setBorderSize ({});
        caption.setColour (juce::Label::textColourId, juce::Colour (0xFF6C6C6Cu));
        caption.setJustificationType (juce::Justification::centred);
        caption.setFont (getZantorFontWithPointHeight (16.0f));
        caption.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
        caption.addMouseListener (this, false);
        addAndMakeVisible (caption);

        valueLabel.setBorderSize ({});
        valueLabel.setColour (juce::Label::textColourId, juce::Colours::white);
        valueLabel.setJustificationType (juce::Justification::centred);
        valueLabel.setFont (getZantorFontWithPointHeight (16.0f));
        valueLabel.setEditable (true, false, true);
        valueLabel.setMouseCursor (juce::MouseCursor::IBeamCursor);
        valueLabel.addListener (this);
        valueLabel.addMouseListener (this, false);
        addAndMakeVisible (valueLabel);

        valueConnection = value.changed.connect ([this] (const T&)
                                                 { updateText(); });
        constrainer.setMinimumOnscreenAmounts (canvasHeight, canvasWidth, canvasHeight, canvasWidth);
    }

    ~Spinner() override
    {
        valueLabel.removeListener (this);
        valueLabel.removeMouseListener (this);
        caption.removeMouseListener (this);
    }

    /** Sets the value the user asked for, after whatever limits the subclass applies. */
    virtual void setValue (T newValue) = 0;
    /** One caption-drag step of `delta` whole steps (negative leftwards). */
    virtual void nudge (int delta) = 0;
    /** Shows the current value in the number label. */
    virtual void updateText() = 0;

    void resized() override
    {
        const auto w = getWidth();
        const auto h = getHeight();
        const auto textWidth = (int)std::ceil (caption.getFont().getStringWidthFloat (caption.getText()));
        const auto cw = juce::jmin (w, juce::jmax (15, textWidth + 10));
        caption.setBounds (0, 0, cw, h);
        valueLabel.setBounds (cw - 3, 2, juce::jmax (0, w - cw), juce::jmax (0, h - 4));
    }

    void paintOverChildren (juce::Graphics& g) override
    {
        if (!enabledWithParent())
            return;
        if (!valueLabel.hasKeyboardFocus (true) && !valueLabel.isBeingEdited())
            return;
        const auto b = valueLabel.getBounds().toFloat();
        g.setColour (juce::Colour (0xFF6C6C6Cu));
        g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, juce::jmax (0.0f, b.getWidth() - 1.0f), juce::jmax (0.0f, b.getHeight() - 1.0f), 1.0f, 1.0f);
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (!enabledWithParent() || e.eventComponent != &caption)
            return;
        editing.set (true);
        lastDragPosition = e.getEventRelativeTo (this).position;
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (!enabledWithParent() || e.eventComponent != &caption)
            return;
        const auto position = e.getEventRelativeTo (this).position;
        const auto diff = position.x - lastDragPosition.x;
        if (std::abs (diff) < (float)step)
            return; // short movements add up until they make a whole step
        nudge ((int)(diff / (float)step));
        lastDragPosition = position;
    }

    void mouseUp (const juce::MouseEvent&) override { editing.set (false); }

    void labelTextChanged (juce::Label*) override {}

    void editorShown (juce::Label*, juce::TextEditor& editor) override
    {
        const auto font = getZantorFontWithPointHeight (16.0f);
        editor.setMultiLine (false);
        editor.setScrollbarsShown (false);
        editor.setJustification (juce::Justification::centredTop);
        editor.setInputRestrictions (4, "0123456789");
        editor.applyFontToAllText (font);
        const auto textWidth = (int)std::ceil (font.getStringWidthFloat (editor.getText()));
        editor.setIndents ((editor.getWidth() - textWidth) / 2, -5);
        repaint();
    }

    void editorHidden (juce::Label*, juce::TextEditor&) override
    {
        // Return has already stored the typed text in the label; Escape and a lost focus
        // left the old one, which sets the old value again.
        setValue (static_cast<T> (juce::jlimit (-1.0e9, 1.0e9, valueLabel.getText().getDoubleValue())));
        updateText();
        repaint();
    }

protected:
    static constexpr int canvasWidth = 1920;
    static constexpr int canvasHeight = 1080;

    bool enabledWithParent() const
    {
        auto* parent = getParentComponent();
        return isEnabled() && (parent == nullptr || parent->isEnabled());
    }

    Property_Base<T>& value;
    juce::Label caption;
    juce::Label valueLabel;
    juce::ComponentBoundsConstrainer constrainer;
    juce::Point<float> lastDragPosition;
    const int step;

private:
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Spinner)
};
