#pragma once

// A clickable row bound to a boolean: style 0 is a section header (a filled bar with a title
// and an arrow, right when closed and down when open), style 1 a labelled on/off switch.
// Other styles draw nothing but still toggle. A click flips `on`; the owner reacts through
// its changed signal. Disabled (itself or a parent), it ignores clicks and draws at half alpha.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class TextToggle : public juce::Component
{
public:
    enum Style : int
    {
        header = 0,
        switchRow = 1
    };

    explicit TextToggle (int style);
    ~TextToggle() override;

    Property_Base<bool> on{false};
    Property_Base<juce::String> text;
    /** Read at the next repaint (style 0). */
    Property_Base<juce::Justification> justification{juce::Justification::centred};
    /** Read at the next repaint (style 0). */
    Property_Base<int> textIndent{0};
    /** Read at the next repaint (style 0). */
    Property_Base<juce::Colour> barColour{juce::Colour (0xFF575757)};

    int getStyle() const noexcept { return style; }
    /** The header's arrow (null in other styles). */
    const juce::Drawable* getArrow() const noexcept { return arrow.get(); }

    /** The header's text area for a width and height (style 0). */
    static juce::Rectangle<int> headerTextArea (int width, int height, int indent);
    /** The header's arrow box inside a text area; `open` points it down. */
    static juce::Rectangle<float> headerArrowArea (juce::Rectangle<int> textArea, bool open);
    /** The switch's track for a width and height (style 1). */
    static juce::Rectangle<int> switchTrack (int width, int height);
    /** The switch's knob inside a track. */
    static juce::Rectangle<int> switchKnob (juce::Rectangle<int> track, bool isOn);

    void mouseDown (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;

private:
    void onChanged (bool nowOn);

    std::unique_ptr<juce::Drawable> arrow;
    const int style;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextToggle)
};
