#pragma once

// The bridges of one overlay slot: name, file path and transform go to
// "/show/OverlayFiles/<slot+1>/<field>" as one string each whenever they change; values the
// switcher reports come back without being sent again. While transformDragging is set the
// transform is held back; the remote control sends it on release.

#include "switcher/ZantorInfo.h"
#include "sync/OSCPropertyBridge.h"
#include "transport/osc/Connection.h"

#include <memory>

class ZantorOscOverlayFileBridges
{
public:
    /** Connects the bridges to overlay slot `slot` (0 to 6) of the model; sends nothing. */
    ZantorOscOverlayFileBridges (ZantorInfo::OverlayFileInfo& file, int slot, Osc::Connection& connection);

    /** Returns "/show/OverlayFiles/<slot+1>/<field>". */
    static juce::String fieldAddress (int slot, const juce::String& field);

    /** Stores one field the switcher reports ("name", "file_path" as text, "transform" read
        as a transform, also during a drag); false for another key. */
    bool set (const juce::String& key, const juce::String& text);

    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> name;
    std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> filePath;
    std::unique_ptr<OSCPropertyBridge<ZantorInfo::TransformInfo, ZantorInfo::TransformInfo>> transform;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscOverlayFileBridges)
};
