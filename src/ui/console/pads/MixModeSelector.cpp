/*
 * Builds rows of mode tiles and moves the scrolling row so that a chosen tile comes into view.
 * Each tile takes its caption and icon from one lookup by mode number, and notes on release
 * whether it was carried along by scrolling. The base owns the tiles and finds them by mode; the
 * two rows differ in which modes they make and how they lay them out. A glide starts in
 * scrollToMode, is advanced by timer ticks that read the clock, and ends in finish, which gives
 * dragging back to the user.
 */
#include "ui/console/pads/MixModeSelector.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/pads/DraggableValueLabel.h"
#include "ui/console/pads/PadArtwork.h"

#include <cmath>

namespace
{
// The caption is a translation key; width and height are the size of the box the icon is drawn in.
struct TileLook
{
    const char* caption;
    PadArtwork::Icon icon;
    int width, height;
};

TileLook tileLook (int mode)
{
    using I = PadArtwork::Icon;
    switch (mode)
    {
    case 0:
        return {"Censor", I::censorMode, 60, 41};
    case 1:
        return {"Banterguard", I::banterguardMode, 62, 38};
    case 2:
        return {"Fade In/Out", I::fadeMode, 33, 33};
    case 3:
        return {"Back Channel", I::backChannelMode, 36, 43};
    case 4:
        return {"Ducking", I::duckingMode, 38, 33};
    default:
        // An unknown mode still gets a drawable tile: no caption and an icon box of no size.
        return {"", I::emptyPad, 0, 0};
    }
}
} // namespace

//==============================================================================
MixModeItem::MixModeItem (int m)
    : juce::Button (juce::String())
    , mode (m)
{
    const auto look = tileLook (mode);
    normalIcon = PadArtwork::make (look.icon);
    // The marked tile is light: its icon is drawn in the dark caption colour.
    selectedIcon = PadArtwork::makeRecoloured (look.icon, AppColours::get (1), AppColours::get (65));
    iconBox = {0, 0, look.width, look.height};

    // The caption is kept out of accessibility because the button's own description, set below,
    // carries the same text.
    setUpPadCaption (caption, captionFor (mode), 16.0f, 0, false);
    addAndMakeVisible (caption);
    setDescription (caption.getText());
    // Also gives the background and the caption their first colours.
    setSelected (false);
}

MixModeItem::~MixModeItem() = default;

juce::String MixModeItem::captionFor (int m)
{
    const auto look = tileLook (m);
    return juce::String (look.caption).isEmpty() ? juce::String() : juce::translate (look.caption);
}

// Only the colours are set here; paintButton picks the icon from `selected`, hence the repaint.
void MixModeItem::setSelected (bool s)
{
    selected = s;
    background = AppColours::get (s ? 112 : 111);
    caption.setColour (juce::Label::textColourId, AppColours::get (s ? 65 : 64));
    repaint();
}

void MixModeItem::resized()
{
    const int h = getHeight(), w = getWidth();
    const int captionH = juce::jmin (h, 30);
    caption.setBounds (0, h - captionH, w, captionH);
    // The icon is centred in the part above the 30 pixel caption. In a tile of 162 by 96, a 60 by
    // 41 icon lands at (51, 13).
    iconBox.setPosition (w / 2 - iconBox.getWidth() / 2, (h - 30) / 2 - iconBox.getHeight() / 2);
}

void MixModeItem::paintButton (juce::Graphics& g, bool, bool)
{
    PadArtwork::paintLightenedFace (g, getLocalBounds().toFloat(), background, 4.0f);
    PadArtwork::drawCentred (g, selected ? selectedIcon.get() : normalIcon.get(), iconBox);
}

// Adds up the positions of the tile and all its parents. A scrolling viewport moves its content
// and not the tile within it, so the tile's own position would show no movement.
juce::Point<int> MixModeItem::topLevelPosition() const
{
    juce::Point<int> p;
    for (const juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        p += c->getPosition();
    return p;
}

void MixModeItem::mouseDown (const juce::MouseEvent& e)
{
    dragged = false;
    // Taken on each press, so the distance is measured from where this press began.
    pressPosition = topLevelPosition();
    juce::Button::mouseDown (e);
}

void MixModeItem::mouseUp (const juce::MouseEvent& e)
{
    const auto moved = topLevelPosition() - pressPosition;
    // The fraction is cut off: a move of (5, 4) is 6.4 pixels, counts as 6 and is still a tap,
    // while (7, 0) is a drag.
    const auto distance = (int)std::sqrt ((double)(moved.x * moved.x + moved.y * moved.y));
    dragged = distance > dragThreshold;
    // The base class sends the click from here, so `dragged` must be set before it for listeners
    // that ask wasDragged().
    juce::Button::mouseUp (e);
}

//==============================================================================
MixModeSelectorBase::MixModeSelectorBase (std::initializer_list<int> modes)
{
    setOpaque (false);
    for (int m : modes)
        items.push_back (std::make_unique<MixModeItem> (m));
}

MixModeSelectorBase::~MixModeSelectorBase() = default;

void MixModeSelectorBase::addItemListener (juce::Button::Listener* listener)
{
    // A button keeps one registration per listener, so adding again changes nothing.
    for (auto& item : items)
        item->addListener (listener);
}

// Null is a normal answer: the row of three has no tile for modes 1 and 3.
MixModeItem* MixModeSelectorBase::itemFor (int mode) const
{
    for (auto& item : items)
        if (item->getMode() == mode)
            return item.get();
    return nullptr;
}

//==============================================================================
MixModeSelectorHalvex::MixModeSelectorHalvex (Clock& c)
    : MixModeSelectorBase ({0, 1, 2, 3, 4})
    , clock (c)
{
    // The content is a member, so the viewport must not delete it.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (false, true, false, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::trackColourId, AppColours::get (91));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, AppColours::get (92));
    viewport.setOpaque (false);
    content.setOpaque (false);
    for (auto& item : items)
        content.addAndMakeVisible (*item);
    addAndMakeVisible (viewport);
}

MixModeSelectorHalvex::~MixModeSelectorHalvex()
{
    stopTimer();
}

void MixModeSelectorHalvex::resized()
{
    const int w = getWidth();
    viewport.setBounds (getLocalBounds());
    // The margin at both ends lets the first and last tiles reach the middle. At width 600 it is
    // 219, the last tile starts at 899 and the content is 1280 wide; scrolled fully, by 680, that
    // tile stands at 219 again.
    const int margin = w / 2 - tileWidth / 2;
    for (size_t k = 0; k < items.size(); ++k)
        items[k]->setBounds (margin + tilePitch * (int)k, 0, tileWidth, tileHeight);
    const int contentWidth = items.empty() ? w : items.back()->getX() + tileWidth + margin;
    content.setBounds (0, 0, juce::jmax (w, contentWidth), tileHeight);
}

// A call during a glide starts a new one from the current position. An unknown mode changes
// nothing, not even a running glide.
void MixModeSelectorHalvex::scrollToMode (int mode)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto* item = itemFor (mode);
    if (item == nullptr)
        return;
    // Leaves one and a half tile widths, 243 pixels, to the left of the tile, which centres it in
    // a viewport 648 wide.
    targetX = item->getX() - (item->getWidth() * 3) / 2;
    startX = viewport.getViewPositionX();
    startMs = clock.monotonicMs();
    // Dragging is off during the glide so that a finger and the timer do not both move the row;
    // finish must run to turn it on again.
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    startTimer (tickMs);
}

float MixModeSelectorHalvex::ease (float t) noexcept
{
    // Both halves meet at 0.5. For example 0.25 gives 0.125, 0.75 gives 0.875 and 1 gives 1.
    return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
}

void MixModeSelectorHalvex::finish()
{
    stopTimer();
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
}

void MixModeSelectorHalvex::timerCallback()
{
    const int y = viewport.getViewPositionY();
    if (viewport.getViewPositionX() == targetX)
    {
        finish();
        return;
    }
    // Late ticks shorten the glide rather than stretch it.
    const double elapsed = clock.monotonicMs() - startMs;
    // Time alone also ends the glide, so it stops even if the viewport limits the position short
    // of the target.
    if (elapsed >= durationMs)
    {
        viewport.setViewPosition (targetX, y);
        finish();
        return;
    }
    const float e = ease ((float)(elapsed / durationMs));
    // From 0 to 340 after 150 of 600 ms: t is 0.25, the eased part 0.125, and the row stands at
    // 42.
    viewport.setViewPosition (startX + (int)((float)(targetX - startX) * e), y);
}

//==============================================================================
MixModeSelectorQuelby::MixModeSelectorQuelby()
    : MixModeSelectorBase ({0, 2, 4})
{
    for (auto& item : items)
        addAndMakeVisible (*item);
}

void MixModeSelectorQuelby::resized()
{
    const int w = getWidth(), h = getHeight();
    for (size_t k = 0; k < items.size(); ++k)
    {
        // `k - 1` puts the second of the three tiles in the middle: at width 600 the centres are
        // 130, 300 and 470.
        const int cx = w / 2 + ((int)k - 1) * MixModeSelectorHalvex::tilePitch;
        items[k]->setBounds (juce::Rectangle<int> (MixModeSelectorHalvex::tileWidth, MixModeSelectorHalvex::tileHeight).withCentre ({cx, h / 2}));
    }
}
