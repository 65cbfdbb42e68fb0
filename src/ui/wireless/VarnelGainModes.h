#pragma once

// The gain modes of the Varnel receiver as the page shows them: the name and icon of each
// output gain mode, and the item of the gain mode list.
//
// Message thread only.

#include "devices/WirelessDevice.h"
#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Returns the translated name of a gain mode: "Manual", "Preset", "Headphone", "Headset";
    empty for any other value. */
juce::String gainModeName (WirelessDevice::OutputGainMode mode);

/** Returns a new icon of a gain mode, or none for a value outside 1 to 4. */
std::unique_ptr<juce::Drawable> gainModeIcon (WirelessDevice::OutputGainMode mode);

/** One row of the gain mode list: the mode's name, right-aligned, and its icon. */
class GainModeItem : public juce::Button
{
public:
    explicit GainModeItem (int mode);

    /** True for the mode in use; a change repaints. */
    Property_Base<bool> selected{false};
    /** The gain mode the item stands for. */
    const int mode;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    const juce::String& getName() const noexcept { return name; }
    const juce::Drawable* getIcon() const noexcept { return icon.get(); }

private:
    const juce::String name;
    std::unique_ptr<juce::Drawable> icon;
    sigslot::scoped_connection selectedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainModeItem)
};
