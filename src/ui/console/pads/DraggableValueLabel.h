#pragma once

// A number shown in large digits and changed three ways: dragged vertically, stepped with the
// mouse wheel, or typed after a double click. It holds its own value, clamped to a range; the
// page that owns it decides what to write. Drags and wheel steps are reported as `edited`, so
// a page that shows a console value through `value` never writes it back by doing so.
// Typed text is not read here: the page hears the label's text change and checks it with
// isValidValueText. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

class DraggableValueLabel : public juce::Label
{
public:
    DraggableValueLabel (juce::String name, float minimum, float maximum, float wheelStep, int decimals);
    ~DraggableValueLabel() override;

    /** The value shown; its changed signal rewrites the text. */
    Property_Base<float> value{0.0f};
    /** Emitted with the new value after a drag or a wheel step changed it. */
    sigslot::signal<float> edited;

    /** Lets the editor take up to 5 characters out of `characters`. */
    void setEditorCharacters (juce::String characters);
    /** Sets the value and rewrites the text even when the value is equal. */
    void showValue (float v);

    float getMinimum() const noexcept { return minimum; }
    float getMaximum() const noexcept { return maximum; }
    const juce::String& getValueName() const noexcept { return name; }
    int getEditorMaxLength() const noexcept { return editorMaxLength; }
    const juce::String& getEditorCharacters() const noexcept { return editorCharacters; }

    /** Returns the text of a value: fixed notation with the label's decimals. */
    juce::String format (float v) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    /** Pixels of travel per unit, and the dead zone around the press point. */
    static constexpr int pixelsPerUnit = 22;
    static constexpr int deadZone = 5;

private:
    void refreshText();
    void propose (float candidate);

    const float minimum, maximum, wheelStep;
    const int decimals;
    float dragStartValue = 0.0f;
    const juce::String name;
    int editorMaxLength = 3;
    juce::String editorCharacters{"01234567890."};
    sigslot::scoped_connection textConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableValueLabel)
};

/** Sets up a caption or value label of the mixer pages: not opaque, a double click edits
    when `editable` (losing focus commits), centred, the application font at the point
    height, colour 64, the text set without notification. */
void setUpLabel (juce::Label& label, juce::String text, float pointHeight, bool editable);

/** Sets up a caption of the pad pages that only shows text: not opaque, not editable, no
    keyboard focus, clicks pass through, centred, the application font at the point height
    and weight, colour 64, the text set without notification; optionally hidden from
    accessibility. The owner adds it. */
void setUpPadCaption (juce::Label& label, const juce::String& text, float pointHeight, int weight = 0, bool accessible = true);

/** Returns true for an optional leading minus followed by one or more of "0123456789." with
    at most one point: "2.5", "-6", "12.", "." pass; "", "-", "1.2.3", "1,5", "+3" do not. */
bool isValidValueText (juce::String text);
