#pragma once

// The base of every tile in the sidebar's device list, and the background the tiles share.
// Tiles live on the message thread and are rebuilt with the list; what must survive a
// rebuild (a name being typed) travels through getDeviceName and setDeviceName.

#include "core/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class DeviceComponent : public juce::Component
{
public:
    using UID = BaseSessionInfo::UID;

    /** The width of every tile. */
    static constexpr int tileWidth = 311;

    /** `identity` is the session record's identity text (what docked units quote as the id
        of their charging case); empty for tiles of devices outside the session. */
    DeviceComponent (UID deviceKey, juce::String identity);
    ~DeviceComponent() override;

    /** Returns the text this tile wants carried over a rebuild of the list (empty: none). */
    virtual juce::String getDeviceName() const { return {}; }
    /** Receives that text on the tile that replaces this one after a rebuild. */
    virtual void setDeviceName (const juce::String& text) { juce::ignoreUnused (text); }

    const UID key;
    const juce::String name;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceComponent)
};

/** Fills `area` with a vertical gradient from `topColour` at its top to `bottomColour` at its
    bottom, as a rounded rectangle of corner size 4 when `rounded`. */
void fillTileBackground (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour topColour, juce::Colour bottomColour, bool rounded);

/** The colours the plain tiles paint their background with. */
inline const juce::Colour tileBackgroundTop{0x00000000u};
inline const juce::Colour tileBackgroundBottom{0xff494949u};
