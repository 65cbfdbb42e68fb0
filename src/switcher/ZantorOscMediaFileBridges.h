#pragma once

// The bridges of one media-file slot: each of its nine sent fields goes to
// "/show/MediaFiles/<slot+1>/<field>" as one string whenever it changes, and values the
// switcher reports come back through the same bridges without being sent again. While the
// slot's envelopeDragging is set, the four trim points are held back; the remote control
// sends them on release.

#include "switcher/ZantorInfo.h"
#include "sync/OSCPropertyBridge.h"
#include "transport/osc/Connection.h"

#include <memory>

class ZantorOscMediaFileBridges
{
public:
    /** Connects the bridges to slot `slot` (0 to 6) of the model; sends nothing. */
    ZantorOscMediaFileBridges (ZantorInfo::MediaFileInfo& file, int slot, Osc::Connection& connection);

    /** Returns the slot's address with the field word: "/show/MediaFiles/<slot+1>/<field>". */
    static juce::String fieldAddress (int slot, const juce::String& field);

    /** Stores one field the switcher reports as text (a trim point as a decimal number, the
        enumerations as their words, "true" for replay; an empty trim text gives 0 for the
        starts and 1 for the ends); false for a key that is not one of the nine. Trim
        points held by a drag keep the user's values. */
    bool set (const juce::String& key, const juce::String& text);

    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> name;
    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> filePath;
    std::unique_ptr<OSCPropertyBridge<float, float>> mediaInStart;
    std::unique_ptr<OSCPropertyBridge<float, float>> mediaInEnd;
    std::unique_ptr<OSCPropertyBridge<float, float>> mediaOutStart;
    std::unique_ptr<OSCPropertyBridge<float, float>> mediaOutEnd;
    std::unique_ptr<OSCPropertyBridge<NimblPad::PressModeType, juce::String>> pressMode;
    std::unique_ptr<OSCPropertyBridge<bool, bool>> replay;
    std::unique_ptr<OSCPropertyBridge<ZantorInfo::WhenFinishedType, juce::String>> nextSceneType;

private:
    const Property_Base<bool>& trimHeld;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscMediaFileBridges)
};
