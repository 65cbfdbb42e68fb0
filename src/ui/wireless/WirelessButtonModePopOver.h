#pragma once

// The small list, shown in a call-out box, from which the user picks what a transmitter's
// programmable button does. Which choices exist depends on the device model; the current
// choice is highlighted. A choice writes the record's button mode; opening, rebuilding and
// closing write nothing.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

class WirelessButtonModePopOver : public juce::Component
{
public:
    using UID = BaseSessionInfo::UID;

    /** One choice: its mode, text, icon and whether it is the current one. */
    class Item : public juce::Button
    {
    public:
        Item (int mode, juce::String text, std::unique_ptr<juce::Drawable> icon, bool selected);
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const int mode;
        const juce::String text;
        std::unique_ptr<juce::Drawable> icon;
        const bool selected;
    };

    /** Neither is owned; the key is read at every use. */
    WirelessButtonModePopOver (Session& session, Property_Base<UID>* deviceKey);
    ~WirelessButtonModePopOver() override;

    /** Opens the popover in a call-out box pointing at `area` (screen coordinates). */
    void show (juce::Rectangle<int> area);
    /** Closes the call-out box that holds the popover, if any. */
    void dismiss();
    /** Recreates the items from the current key and record. */
    void rebuild();
    void resized() override;

    /** Returns the text of a mode for a device class ("Backlight" for mode 0 on class 5). */
    static juce::String getModeText (int mode, uint32_t deviceClass);
    /** Returns a new, recoloured icon of a mode, or none. */
    static std::unique_ptr<juce::Drawable> getModeIcon (int mode, uint32_t deviceClass);
    /** Returns the modes offered for a device class; classes 19 and 20 go by the
        transmitter's type id. */
    static std::vector<int> getModesFor (uint32_t deviceClass, uint16_t transmitterTypeId);

    const std::vector<std::unique_ptr<Item>>& getItems() const noexcept { return items; }

private:
    void choose (int mode);

    Session& session;
    Property_Base<UID>* deviceKey;
    std::vector<std::unique_ptr<Item>> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessButtonModePopOver)
};
