#pragma once

// The quick setup's grid of which source groups the active built-in preset lets into the
// stream mix and the headphone mix: a green check where a group is on, a red muted speaker
// where it is off. The flags are fixed per preset number (they match the presets' zero
// levels); a custom mix or an unknown number shows every group on. It only reads.
// Message thread only.

#include "sync/SyncProperty.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** Returns the table's ten flags for a preset number: the stream row, then the headphone row,
    each as microphones, sound pads, HDMI, USB 1, USB 2. */
std::array<bool, 10> mixProfileTableFlags (int preset) noexcept;

class MixProfileTable final : public juce::Component,
                              private SyncPropertyBase<int>::Listener
{
public:
    explicit MixProfileTable (SyncTree& tree);
    ~MixProfileTable() override;

    const std::array<bool, 10>& getCellOn() const noexcept { return cellOn; }
    /** Returns cell (row 0 to 2, column 0 to 5). */
    juce::Rectangle<float> getCell (int row, int column) const noexcept { return cells[(size_t)(row * 6 + column)]; }
    /** Returns icon box 0 to 6: the five column heads, then the stream and headphone marks. */
    juce::Rectangle<float> getIconBox (int i) const noexcept { return iconBoxes[(size_t)i]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;

    SyncProperty<int> activeQuelbyMixPreset;
    std::array<std::unique_ptr<juce::Drawable>, 7> icons; // microphone, pads, HDMI, USB 1, USB 2, stream, headphones
    std::unique_ptr<juce::Drawable> onMark, offMark;
    std::array<bool, 10> cellOn{};
    std::array<juce::Rectangle<float>, 18> cells;
    std::array<juce::Rectangle<float>, 7> iconBoxes;
    RecordBinding listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixProfileTable)
};
