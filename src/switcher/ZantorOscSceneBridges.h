#pragma once

// The show's scenes with their layers, and the replies of its media and overlay slots: each
// bridged scene or layer member goes to "/show/scene/<n>/..." at once when it changes, the
// scene's layer requests become commands, and what the switcher reports under
// "/show/scene/", "/show/MediaFiles/" and "/show/OverlayFiles/" is stored through the same
// bridges without being sent back.
//
// A layer sends only while it is in use (index not -1). While a drag holds a layer's
// transform or a scene's border size, the held value is neither sent nor overwritten by a
// reply; its release sends the final value once.
//
// Threads: message thread only. The remote control owns the set and outlives it.

#include "switcher/ZantorInfo.h"
#include "switcher/ZantorOscBridgeSet.h"
#include "sync/OSCPropertyBridge.h"
#include "sync/Signals.h"

#include <juce_osc/juce_osc.h>

#include <array>
#include <memory>
#include <vector>

class ZantorOscRemoteControl;

class ZantorOscSceneBridges : public ZantorOscBridgeSet
{
public:
    /** The scene number the scratch scene's sends carry, less one (no reply names it). */
    static constexpr int scratchSceneIndex = 999;

    /** The bridges of one layer, in send order. */
    struct LayerBridges
    {
        std::unique_ptr<OSCPropertyBridge<MultiLayerSource::Type, MultiLayerSource::Type>> source;
        std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> sourceFile;
        std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> name;
        std::unique_ptr<OSCPropertyBridge<ZantorInfo::TransformInfo, ZantorInfo::TransformInfo>> transform;
    };

    /** The bridges of one scene. */
    struct SceneBridges
    {
        std::unique_ptr<OSCPropertyBridge<juce::String, juce::String>> name;
        std::unique_ptr<OSCPropertyBridge<int, int>> layout;
        std::unique_ptr<OSCPropertyBridge<bool, bool>> borderEnable;
        std::unique_ptr<OSCPropertyBridge<int, int>> borderSize;
        std::unique_ptr<OSCPropertyBridge<juce::Colour, juce::Colour>> borderColour;
        std::array<LayerBridges, ZantorInfo::numLayers> layers;
    };

    /** Binds the seven scenes and the scratch scene and connects the scene, layer, media and
        overlay move requests; sends nothing. */
    explicit ZantorOscSceneBridges (ZantorOscRemoteControl& remote);
    ~ZantorOscSceneBridges() override;

    /** Takes every address under "/show/scene/", "/show/MediaFiles/" and
        "/show/OverlayFiles/" (true whatever its content); false for any other. */
    bool handleMessage (const juce::String& address, const juce::OSCMessage& message) override;

    /** Applies a reply under "/show/scene/" (the rest of the address); false for a scene
        number below 1, an unknown scene key or a path that is neither. */
    bool handleSceneMessage (const juce::String& rest, const juce::OSCMessage& message);
    /** Stores one scene field received as text; false for an unknown key. */
    bool handleSceneField (int scene, const juce::String& key, const juce::String& text);
    /** Stores one layer field received as text; every key counts as handled. */
    bool handleLayerField (int scene, int layer, const juce::String& key, const juce::String& text);
    /** Applies "MediaFiles/<n>/<key>" (the address after "/show/"). */
    bool handleMediaFileMessage (const juce::String& rest, const juce::OSCMessage& message);
    /** Applies "OverlayFiles/<n>/<key>" (the address after "/show/"). */
    bool handleOverlayFileMessage (const juce::String& rest, const juce::OSCMessage& message);

    /** Returns the bridges of scene k (0 to 6; 7 for the scratch scene). */
    SceneBridges& getSceneBridges (int scene) { return *scenes.at ((size_t)scene); }

private:
    void bindScene (ZantorInfo::SceneInfo& scene, int number, SceneBridges& into);
    void bindLayer (ZantorInfo::LayerInfo& layer, int scene, int number, LayerBridges& into);
    void connectRequests (ZantorInfo::SceneInfo& scene, int number);
    bool sendText (const juce::String& address, const juce::String& text);
    bool sendInts (const juce::String& address, std::initializer_list<int> values);

    ZantorOscRemoteControl& remote;
    std::vector<std::unique_ptr<SceneBridges>> scenes;
    std::vector<sigslot::scoped_connection> slots;

    JUCE_DECLARE_NON_COPYABLE (ZantorOscSceneBridges)
};
