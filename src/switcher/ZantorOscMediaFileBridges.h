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

    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> name;
    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> filePath;
    std::unique_ptr<OSCPropertyBridge<float, float>> mediaInStart;
    std::unique_ptr<OSCPropertyBridge<float, float>> mediaInEnd;
    std::unique_ptr<OSCPropertyBridge<float, float>> mediaOutStart;
    std::unique_ptr<OSCPropertyBridge<float, float>> mediaOutEnd;
    std::unique_ptr<OSCPropertyBridge<NimblPad::PressModeType, juce::String>> pressMode;
    std::unique_ptr<OSCPropertyBridge<bool, bool>> replay;
    std::unique_ptr<OSCPropertyBridge<ZantorInfo::WhenFinishedType, juce::String>> nextSceneType;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscMediaFileBridges)
};
