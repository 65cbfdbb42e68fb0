#pragma once

// The row of profile buttons on the streaming console's audio setup page: the four built-in
// mix presets and Custom. A click writes the console's active preset (nothing when it is the
// active one already); the outline follows the console's value, never the click. The page
// applies the levels. Message thread only.

#include "sync/Property.h"
#include "sync/SyncProperty.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** Returns the translated name of preset index 0 to 3 or -1 (Custom); empty for others. */
juce::String mixProfileDisplayName (int profileIndex);

/** Returns the palette id of a profile's colour: 253 to 256 for 0 to 3, 257 for -1, 2
    (transparent) for any other index. */
int mixProfileColourId (int profileIndex) noexcept;

/** One profile's rounded, coloured button with its name; outlined while selected. */
class MixProfileButton final : public juce::Button
{
public:
    /** A button for profile index 0 to 3 or -1. Its owner sets the click action and `selected`. */
    explicit MixProfileButton (int profileIndex);
    ~MixProfileButton() override;

    Property_Base<bool> selected{false};

    int getProfileIndex() const noexcept { return profileIndex; }
    const juce::Label& getLabel() const noexcept { return label; }
    juce::Colour getColour() const noexcept { return colour; }

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    const int profileIndex;
    juce::Label label;
    juce::Colour colour;
    sigslot::scoped_connection repaintOnSelect;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixProfileButton)
};

/** The active preset property of the streaming console, AUDIO / activeQuelbyMixPreset. */
inline SyncProperty<int> makeActiveMixPreset (SyncTree& tree)
{
    return SyncProperty<int> (tree, {"AUDIO"}, "activeQuelbyMixPreset", 0);
}

class MixProfileSelector final : public juce::Component,
                                 private SyncPropertyBase<int>::Listener
{
public:
    /** The button indices from left to right. */
    static constexpr std::array<int, 5> profileOrder{0, 1, 2, 3, -1};

    explicit MixProfileSelector (SyncTree& tree);
    ~MixProfileSelector() override;

    /** Returns the button at position 0 to 4 (Streaming, Presentation, Video Call, Gaming, Custom). */
    MixProfileButton& getButton (size_t position) noexcept { return *buttons[position]; }

    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void showSelected();

    SyncProperty<int> activeMixPreset;
    std::array<std::unique_ptr<MixProfileButton>, 5> buttons;
    RecordBinding listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixProfileSelector)
};
