/*
 * Mirrors scenes and layers between the model and the switcher over OSC. The constructor ties each
 * scene and layer property to a bridge whose callback sends a text message, and ties the model's
 * request signals to integer commands. Incoming addresses enter at handleMessage, which peels off
 * the prefix, turns one-based numbers into slots and stores the text through setFromOther, so a
 * reply does not echo. Layer sends depend on the layer's index property and drag flags gate both
 * directions, so the order in which index, flags and values are written matters.
 */
#include "switcher/ZantorOscSceneBridges.h"

#include "switcher/ZantorBridgeConversions.h"
#include "switcher/ZantorNames.h"
#include "switcher/ZantorOscMediaFileBridges.h"
#include "switcher/ZantorOscOverlayFileBridges.h"
#include "switcher/ZantorOscRemoteControl.h"
#include "switcher/ZantorOscUtilities.h"
#include "sync/ThreadChecks.h"

namespace
{
namespace sceneBridges
{
/** Returns what follows `prefix`, or nothing when the address does not begin with it. */
std::optional<juce::String> after (const juce::String& address, const char* prefix)
{
    if (address.startsWith (prefix))
        return address.substring ((int)std::strlen (prefix));
    return std::nullopt;
}

bool isInUse (const ZantorInfo::LayerInfo& layer)
{
    return layer.index.get() != -1;
}

/** A layout travels one higher than the model keeps it; an empty text reads as 0. */
int layoutFromText (const juce::String& text)
{
    // "3" becomes 2, and bindScene sends 2 back as "3". Without the empty case a missing layout
    // would come out as -1, since getIntValue gives 0 for an empty text.
    return text.isEmpty() ? 0 : text.getIntValue() - 1;
}

/** Resets a layer as a layer clear reply does: unused first, so no bridge sends. */
void resetLayer (ZantorInfo::LayerInfo& layer)
{
    // These writes go straight to the properties and not through setFromOther, so the bridge
    // callbacks and the drag-release slot see them as local changes. With index at -1 first, the
    // send helper in bindLayer drops them; were it written last, the layer's emptied fields would
    // go out to the switcher.
    layer.index.set (-1);
    layer.source.set (MultiLayerSource::none);
    layer.sourceFile.set ({});
    layer.name.set ({});
    layer.transform.set ({});
    layer.transformDragging.set (false);
}
} // namespace sceneBridges
} // namespace

ZantorOscSceneBridges::ZantorOscSceneBridges (ZantorOscRemoteControl& r)
    : remote (r)
{
    // Runs one step past the model's scenes: the last pass binds the scratch scene, which sits at
    // position numScenes in the vector but is numbered 999, so its messages go to
    // "/show/scene/1000/".
    for (int k = 0; k <= ZantorInfo::numScenes; ++k)
    {
        auto& scene = k < ZantorInfo::numScenes ? remote.scenes[(size_t)k] : remote.scratchScene;
        const int number = k < ZantorInfo::numScenes ? k : scratchSceneIndex;
        scenes.push_back (std::make_unique<SceneBridges>());
        bindScene (scene, number, *scenes.back());
        connectRequests (scene, number);
    }

    // Moves of whole items; an index outside the model's slots sends nothing.
    const auto move = [this] (auto& signal, const char* address, int count)
    {
        // Model slots count from 0 and the wire from 1, so a move from 0 to 2 is sent as 1, 3. The
        // model is not reordered here. The address may be captured as a bare pointer because the
        // callers pass string literals, which live as long as the program.
        slots.emplace_back (signal.connect ([this, address, count] (const std::pair<int, int>& fromTo)
                                            {
                                                const auto [from, to] = fromTo;
                                                if (from >= 0 && from < count && to >= 0 && to < count)
                                                    sendInts (address, {from + 1, to + 1}); }));
    };
    move (remote.moveScene, "/show/moveScene", ZantorInfo::numScenes);
    move (remote.moveMediaFile, "/show/moveMediaFile", ZantorInfo::numMediaFiles);
    move (remote.moveOverlayFile, "/show/moveOverlayFile", ZantorInfo::numOverlayFiles);
}

// Members go in reverse order of declaration: first slots, which disconnects the lambdas that hold
// this, then the bridges. The signals and properties belong to the remote control, so it must
// still exist at that point.
ZantorOscSceneBridges::~ZantorOscSceneBridges() = default;

bool ZantorOscSceneBridges::sendText (const juce::String& address, const juce::String& text)
{
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    message.addString (text);
    return remote.sendMessage (message);
}

bool ZantorOscSceneBridges::sendInts (const juce::String& address, std::initializer_list<int> values)
{
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    for (int v : values)
        message.addInt32 (v);
    return remote.sendMessage (message);
}

void ZantorOscSceneBridges::bindScene (ZantorInfo::SceneInfo& scene, int number, SceneBridges& into)
{
    // Copied into each callback, because the callbacks outlive this call; for number 2 it is
    // "/show/scene/3/".
    const auto address = juce::String::formatted ("/show/scene/%d/", number + 1);
    into.name = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (&scene.name, [this, address] (juce::String text)
                                                                                 { sendText (address + "name", text); });
    into.layout = std::make_unique<OSCPropertyBridge<int, int>> (&scene.layout, [this, address] (int layout)
                                                                 { sendText (address + "layout", juce::String (layout + 1)); });
    into.borderEnable = std::make_unique<OSCPropertyBridge<bool, bool>> (&scene.borderEnable, [this, address] (bool on)
                                                                         { sendText (address + "border_enable", boolText (on)); });
    // The flag is read at each change, through a pointer into the model, so a drag has to raise it
    // before the first dragged size is set, or that size goes out.
    into.borderSize = std::make_unique<OSCPropertyBridge<int, int>> (&scene.borderSize, [this, address, held = &scene.borderSizeDragging] (int size)
                                                                     {
                                                                         if (! held->get())
                                                                             sendText (address + "border_size", juce::String (size)); });
    // Not tied to the drag flag: a colour change goes out even while the size is held. The text is
    // hex with alpha first, so opaque red is "ffff0000", the form handleSceneField parses.
    into.borderColour = std::make_unique<OSCPropertyBridge<juce::Colour, juce::Colour>> (&scene.borderColour, [this, address] (juce::Colour colour)
                                                                                         { sendText (address + "border_colour", colour.toString()); });
    // Sends the size found at release, so the last dragged value must be in the property before
    // the flag is lowered.
    slots.emplace_back (scene.borderSizeDragging.changed.connect ([this, address, &scene] (bool held)
                                                                  {
                                                                      if (! held)
                                                                          sendText (address + "border_size", juce::String (scene.borderSize.get())); }));
    for (int j = 0; j < ZantorInfo::numLayers; ++j)
        bindLayer (scene.layers[(size_t)j], number, j, into.layers[(size_t)j]);
}

void ZantorOscSceneBridges::bindLayer (ZantorInfo::LayerInfo& layer, int scene, int number, LayerBridges& into)
{
    using namespace sceneBridges;
    const auto address = juce::String::formatted ("/show/scene/%d/layer/%d/", scene + 1, number + 1);
    // A layer that is not in use sends nothing.
    const auto send = [this, address, &layer] (const char* key, const juce::String& text)
    {
        // Checked at each send and not when binding, since layers go in and out of use while the
        // bridges live. A field set before index is therefore kept in the model but not sent.
        if (isInUse (layer))
            sendText (address + key, text);
    };
    into.source = std::make_unique<OSCPropertyBridge<MultiLayerSource::Type, MultiLayerSource::Type>> (&layer.source, [send] (MultiLayerSource::Type type)
                                                                                                       { send ("source", toZantorText (type)); });
    into.sourceFile = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (&layer.sourceFile, [send] (juce::String text)
                                                                                       { send ("source_file", text); });
    into.name = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (&layer.name, [send] (juce::String text)
                                                                                 { send ("name", text); });
    into.transform = std::make_unique<OSCPropertyBridge<ZantorInfo::TransformInfo, ZantorInfo::TransformInfo>> (
        &layer.transform, [send, &layer] (ZantorInfo::TransformInfo transform)
        {
            if (! layer.transformDragging.get())
                send ("transform", transformInfoToText (transform)); });
    // The release passes through send as well, so a layer taken out of use during the drag stays
    // quiet; resetLayer counts on this when it lowers the flag.
    slots.emplace_back (layer.transformDragging.changed.connect ([send, &layer] (bool held)
                                                                 {
                                                                     if (! held)
                                                                         send ("transform", transformInfoToText (layer.transform.get())); }));
}

void ZantorOscSceneBridges::connectRequests (ZantorInfo::SceneInfo& scene, int number)
{
    using namespace sceneBridges;
    // This lambda marks no layer as used; handleSceneMessage does that when a reply names one. A
    // scene whose layers are all in use drops the request.
    slots.emplace_back (scene.addLayer.connect ([this, number, &scene]
                                                {
                                                    const auto inUse = std::count_if (scene.layers.begin(), scene.layers.end(), isInUse);
                                                    if (inUse < ZantorInfo::numLayers)
                                                        remote.requestSceneLayer (number); }));
    slots.emplace_back (scene.deleteLayer.connect ([this, number, &scene] (int layer)
                                                   {
                                                       if (layer < 0 || layer >= ZantorInfo::numLayers)
                                                           return;
                                                       // Takes the layer out of use before the command
                                                       // leaves, so later changes to it are not sent. Its
                                                       // other fields keep their values, and sendInts does
                                                       // not look at the index, so the command itself still
                                                       // goes out.
                                                       scene.layers[(size_t)layer].index.set (-1);
                                                       sendInts ("/show/deleteSceneLayer", {number + 1, layer + 1}); }));
    slots.emplace_back (scene.moveLayer.connect ([this, number] (const std::pair<int, int>& fromTo)
                                                 {
                                                     const auto [from, to] = fromTo;
                                                     if (from >= 0 && from < ZantorInfo::numLayers && to >= 0 && to < ZantorInfo::numLayers)
                                                         sendInts ("/show/moveSceneLayer", {number + 1, from + 1, to + 1}); }));
}

//==============================================================================
bool ZantorOscSceneBridges::handleMessage (const juce::String& address, const juce::OSCMessage& message)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Every address under these three families counts as the show's, whatever it holds.
    if (const auto rest = sceneBridges::after (address, "/show/scene/"))
    {
        handleSceneMessage (*rest, message);
        return true;
    }
    // Other addresses under "/show/", such as "/show/name", fall through to false, which leaves
    // them for ZantorOscShowReplies.
    if (const auto rest = sceneBridges::after (address, "/show/"); rest && (rest->startsWith ("MediaFiles/") || rest->startsWith ("OverlayFiles/")))
    {
        if (rest->startsWith ("MediaFiles/"))
            handleMediaFileMessage (*rest, message);
        else
            handleOverlayFileMessage (*rest, message);
        return true;
    }
    return false;
}

bool ZantorOscSceneBridges::handleSceneMessage (const juce::String& rest, const juce::OSCMessage& message)
{
    using namespace sceneBridges;
    // For "3/layer/2/name", parseLeadingIndex takes 3 and leaves "layer/2/name"; the second call
    // takes 2 and leaves "name". The two numbers then become slots 2 and 1.
    auto cursor = rest;
    const int n = parseLeadingIndex (cursor);
    // A number above the model's range is accepted without effect. That includes 1000, under which
    // the scratch scene sends, so a reply cannot write to the scratch scene.
    if (n > ZantorInfo::numScenes)
        return true;
    if (n < 1)
        return false;
    const int k = n - 1;
    const auto text = getStringArgument (message, 0);

    if (zantor_names::sceneKeys().contains (cursor))
        return handleSceneField (k, cursor, text);
    if (cursor == "next_scene_type" || cursor == "next_scene" || cursor == "transition" || cursor == "transition_time")
        return true;
    auto layerPath = after (cursor, "layer/");
    if (!layerPath)
        return false;
    auto& scene = remote.scenes[(size_t)k];
    // Tested before a layer number is parsed, as a clear names no layer and applies to the whole
    // scene.
    if (layerPath->startsWith ("clear"))
    {
        for (auto& layer : scene.layers)
            resetLayer (layer);
        return true;
    }
    const int m = parseLeadingIndex (*layerPath);
    if (m < 1)
        return false;
    if (m > ZantorInfo::numLayers)
        return true;
    // Stores the field while index may still be -1, then marks the layer. The mark is made even
    // for an unknown key or a transform skipped because of a drag, since the result of this call
    // is not looked at.
    handleLayerField (k, m - 1, *layerPath, text);
    // The first reply that names a layer puts it in use.
    scene.layers[(size_t)m - 1].index.set (m - 1);
    return true;
}

bool ZantorOscSceneBridges::handleSceneField (int k, const juce::String& key, const juce::String& text)
{
    // ZantorOscShowReplies also calls this for each scene of a full show. The check keeps out
    // position numScenes, where the scratch scene's bridges sit.
    if (k < 0 || k >= ZantorInfo::numScenes)
        return false;
    auto& bridges = *scenes[(size_t)k];
    // One flag covers two keys: size and colour replies are both skipped while the size is
    // dragged.
    const bool borderHeld = remote.scenes[(size_t)k].borderSizeDragging.get();
    if (key == "name")
        bridges.name->setFromOther (text);
    else if (key == "layout")
        bridges.layout->setFromOther (sceneBridges::layoutFromText (text));
    else if (key == "border_enable")
        bridges.borderEnable->setFromOther (text == "true");
    else if (key == "border_size")
    {
        // The border being edited keeps the user's value.
        if (!borderHeld)
            bridges.borderSize->setFromOther (text.getIntValue());
    }
    else if (key == "border_colour")
    {
        // getHexValue32 returns a signed int, so "ffff0000" comes out negative; the cast restores
        // the bit pattern that Colour takes.
        if (!borderHeld)
            bridges.borderColour->setFromOther (juce::Colour ((juce::uint32)text.getHexValue32()));
    }
    else
        return false;
    return true;
}

bool ZantorOscSceneBridges::handleLayerField (int k, int j, const juce::String& key, const juce::String& text)
{
    // Index is left alone here: the callers decide whether the layer is in use, handleSceneMessage
    // from the reply and applyShowDocument from the layer count.
    if (k < 0 || k >= ZantorInfo::numScenes || j < 0 || j >= ZantorInfo::numLayers)
        return true;
    auto& bridges = scenes[(size_t)k]->layers[(size_t)j];
    const auto& layer = remote.scenes[(size_t)k].layers[(size_t)j];
    // An unknown key and a transform held by a drag match no branch and still return true; the
    // skipped transform is not kept for later.
    if (key == "source_file")
        bridges.sourceFile->setFromOther (text);
    else if (key == "name")
        bridges.name->setFromOther (text);
    else if (key == "source")
        bridges.source->setFromOther (MultiLayerSource::Type (layerSourceFromText (text)));
    else if (key == "transform" && !layer.transformDragging.get())
        bridges.transform->setFromOther (transformInfoFromText (text));
    return true;
}

bool ZantorOscSceneBridges::handleMediaFileMessage (const juce::String& rest, const juce::OSCMessage& message)
{
    // "MediaFiles/4/" followed by a key selects slot 3 and leaves the key in cursor. The slot's
    // own bridges judge the key, and their answer is returned.
    auto cursor = rest.fromFirstOccurrenceOf ("MediaFiles/", false, false);
    const int n = parseLeadingIndex (cursor);
    if (n > ZantorInfo::numMediaFiles)
        return true;
    if (n < 1)
        return false;
    return remote.getMediaFileBridges (n - 1).set (cursor, getStringArgument (message, 0));
}

bool ZantorOscSceneBridges::handleOverlayFileMessage (const juce::String& rest, const juce::OSCMessage& message)
{
    // Same steps as for media files, with numOverlayFiles as the limit: a higher number counts as
    // handled, one below 1 is refused.
    auto cursor = rest.fromFirstOccurrenceOf ("OverlayFiles/", false, false);
    const int n = parseLeadingIndex (cursor);
    if (n > ZantorInfo::numOverlayFiles)
        return true;
    if (n < 1)
        return false;
    return remote.getOverlayFileBridges (n - 1).set (cursor, getStringArgument (message, 0));
}
