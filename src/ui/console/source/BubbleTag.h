#pragma once

// A small speech-bubble label: one line of text and, optionally, the Sonvar brand mark above
// it. The owner sets its placement and colours, adds it hidden and points it at a spot with
// setPosition. Its text and mark are fixed at construction. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BubbleTag : public juce::BubbleComponent
{
public:
    /** The text is translated here. */
    BubbleTag (const juce::String& text, bool withLogo);
    ~BubbleTag() override;

    /** Returns the text. */
    juce::String getText() const { return label.getText(); }
    /** Returns true when the brand mark is drawn above the text. */
    bool hasLogo() const noexcept { return withLogo; }
    /** Returns where the brand mark is drawn, in content coordinates. */
    juce::Rectangle<int> getLogoBounds() const noexcept { return logoBounds; }
    /** Returns where the text is drawn, in content coordinates. */
    juce::Rectangle<int> getTextBounds() const noexcept { return textBounds; }

    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics& g, int width, int height) override;
    void resized() override;

private:
    const bool withLogo;
    juce::Label label;
    std::unique_ptr<juce::Drawable> logo;
    juce::Rectangle<int> logoBounds;
    juce::Image textImage;
    juce::Rectangle<int> textBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BubbleTag)
};
