#pragma once

// The mix modes of a mixer pad as a row of large tiles, each with an icon and a caption.
// The four- and two-channel consoles scroll all five modes in a row that glides the chosen
// tile into view; the streaming console has three fixed tiles. The selector writes nothing:
// its owner listens to the tiles' clicks and marks the tile of the pad's mode.
// Message thread only.

#include "sync/Clock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** One mode tile. A press that ended with the tile carried more than 6 pixels (its row
    scrolled under the finger) still clicks, but reports wasDragged(). */
class MixModeItem : public juce::Button
{
public:
    explicit MixModeItem (int mode);
    ~MixModeItem() override;

    void setSelected (bool selected);
    bool isSelected() const noexcept { return selected; }
    bool wasDragged() const noexcept { return dragged; }
    int getMode() const noexcept { return mode; }
    juce::Label& getCaption() noexcept { return caption; }
    juce::Rectangle<int> getIconBox() const noexcept { return iconBox; }
    juce::Colour getBackgroundColour() const noexcept { return background; }

    /** Returns the translated caption of a mode (empty for an unknown one). */
    static juce::String captionFor (int mode);

    /** How far the tile may be carried between press and release and still count as a tap. */
    static constexpr int dragThreshold = 6;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    juce::Point<int> topLevelPosition() const;

    std::unique_ptr<juce::Drawable> normalIcon, selectedIcon;
    juce::Rectangle<int> iconBox;
    juce::Label caption;
    juce::Colour background;
    bool selected = false;
    juce::Point<int> pressPosition;
    bool dragged = false;
    const int mode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixModeItem)
};

class MixModeSelectorBase : public juce::Component
{
public:
    ~MixModeSelectorBase() override;

    /** Glides the tile of a mode into view (the scrolling row only). */
    virtual void scrollToMode (int mode) = 0;

    /** Adds the listener to every tile, once. */
    void addItemListener (juce::Button::Listener* listener);

    /** Returns the tile of a mode, or null. */
    MixModeItem* itemFor (int mode) const;

    std::vector<std::unique_ptr<MixModeItem>> items;

protected:
    /** Makes the tiles of these modes, in order. */
    explicit MixModeSelectorBase (std::initializer_list<int> modes);
};

/** All five modes in a horizontally scrolling row. The glide is timed by `clock` and moved by
    a 33 ms timer; it always ends exactly on its target within 600 ms. */
class MixModeSelectorHalvex final : public MixModeSelectorBase, private juce::Timer
{
public:
    static constexpr int tileWidth = 162, tileHeight = 96, tilePitch = 170;
    static constexpr int glideMs = 600, tickMs = 33;

    explicit MixModeSelectorHalvex (Clock& clock = Clock::system());
    ~MixModeSelectorHalvex() override;

    void scrollToMode (int mode) override;
    void resized() override;

    /** One step of the glide; the timer calls it. */
    void timerCallback() override;
    bool isGliding() const noexcept { return isTimerRunning(); }
    int getTargetX() const noexcept { return targetX; }

    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getContent() noexcept { return content; }

    /** Returns the eased fraction of a glide at t (0..1): quadratic ease-in-out. */
    static float ease (float t) noexcept;

private:
    void finish();

    Clock& clock;
    juce::Viewport viewport;
    juce::Component content;
    int targetX = 0, startX = 0;
    const int durationMs = glideMs;
    double startMs = 0.0;
};

/** Censor, fade and ducking as three fixed tiles. */
class MixModeSelectorQuelby final : public MixModeSelectorBase
{
public:
    MixModeSelectorQuelby();

    /** The tiles never move. */
    void scrollToMode (int) override {}
    void resized() override;
};
