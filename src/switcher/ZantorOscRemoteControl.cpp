#include "switcher/ZantorOscRemoteControl.h"

#include "switcher/ZantorBridgeConversions.h"
#include "switcher/ZantorOscAudioBridges.h"
#include "switcher/ZantorOscAutoSwitchingBridges.h"
#include "switcher/ZantorOscMediaFileBridges.h"
#include "switcher/ZantorOscOverlayFileBridges.h"
#include "switcher/ZantorOscSceneBridges.h"
#include "sync/ThreadChecks.h"

namespace
{
bool hasPrefix (const juce::String& address, const char* prefix)
{
    return address.startsWith (prefix);
}

// The transform an assigned overlay gets: every rectangle covers the whole frame.
ZantorInfo::TransformInfo fullFrameTransform()
{
    return ZantorInfo::TransformInfo{};
}
} // namespace

ZantorOscRemoteControl::ZantorOscRemoteControl (Osc::TcpConnection::Settings settings, Clock& clock)
    : connection (settings, clock)
{
    for (int k = 0; k < numMediaFiles; ++k)
    {
        mediaFileBridges.push_back (std::make_unique<ZantorOscMediaFileBridges> (mediaFiles[(size_t)k], k, connection));
        slots.emplace_back (mediaFiles[(size_t)k].envelopeDragging.changed.connect ([this, k] (bool held)
                                                                                    {
                                                                                      if (! held)
                                                                                          releaseEnvelopeHold (k); }));
    }
    for (int k = 0; k < numOverlayFiles; ++k)
    {
        overlayFileBridges.push_back (std::make_unique<ZantorOscOverlayFileBridges> (overlayFiles[(size_t)k], k, connection));
        slots.emplace_back (overlayFiles[(size_t)k].transformDragging.changed.connect ([this, k] (bool held)
                                                                                       {
                                                                                         if (! held)
                                                                                             sendIndexedValue ("/show/OverlayFiles/%d/transform", k + 1, transformInfoToText (overlayFiles[(size_t)k].transform.get())); }));
    }

    // Further bridge sets join here, each through addBridgeSet, in the order in which the
    // dispatcher is to offer them received messages (the audio sources' first).
    addBridgeSet<ZantorOscAudioBridges> (audioSources, masterComp, masterDelay, connection, audioHold);
    addBridgeSet<ZantorOscAudioSettingsBridges> (audioSettings, connection, audioHold);
    addBridgeSet<ZantorOscAutoSwitchingBridges> (autoSwitchingEnabled, autoSwitchItems, connection, audioHold);
    addBridgeSet<ZantorOscSceneBridges> (*this);

    connectRequestSlots();
    slots.emplace_back (connection.messageReceived.connect ([this] (const juce::OSCMessage& m)
                                                            { handleMessage (m); }));
}

ZantorOscRemoteControl::~ZantorOscRemoteControl()
{
    // Nothing may reach the model or send while it is taken apart.
    slots.clear();
    connection.disconnect (-1, false);
    bridgeSets.clear();
    overlayFileBridges.clear();
    mediaFileBridges.clear();
}

bool ZantorOscRemoteControl::connect()
{
    if (host.isEmpty() || host == "0.0.0.0")
        return false;
    return connection.connect (host, false);
}

void ZantorOscRemoteControl::disconnect()
{
    connection.disconnect();
}

ZantorOscMediaFileBridges& ZantorOscRemoteControl::getMediaFileBridges (int slot)
{
    return *mediaFileBridges.at ((size_t)slot);
}

ZantorOscOverlayFileBridges& ZantorOscRemoteControl::getOverlayFileBridges (int slot)
{
    return *overlayFileBridges.at ((size_t)slot);
}

//==============================================================================
bool ZantorOscRemoteControl::sendMessage (const juce::OSCMessage& message)
{
    return connection.send (message);
}

bool ZantorOscRemoteControl::sendInt (const juce::String& address, int value)
{
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    message.addInt32 (value);
    return sendMessage (message);
}

bool ZantorOscRemoteControl::sendIndexedValue (const juce::String& addressFormat, int number, const juce::String& text)
{
    juce::OSCMessage message{juce::OSCAddressPattern (addressFormat.replace ("%d", juce::String (number)))};
    message.addString (text);
    return sendMessage (message);
}

bool ZantorOscRemoteControl::sendAddress (const juce::String& address)
{
    return sendMessage (juce::OSCMessage{juce::OSCAddressPattern (address)});
}

void ZantorOscRemoteControl::sendMediaFileValue (int slot, const juce::String& field, const juce::String& text)
{
    sendIndexedValue ("/show/MediaFiles/%d/" + field, slot + 1, text);
}

void ZantorOscRemoteControl::sendStreamValue (int profile, const juce::String& field, const juce::String& text)
{
    sendIndexedValue ("/show/stream/%d/" + field, profile + 1, text);
}

void ZantorOscRemoteControl::releaseEnvelopeHold (int slot)
{
    const auto& file = mediaFiles[(size_t)slot];
    sendMediaFileValue (slot, "media_in_start", trimPointText (file.mediaInStart.get()));
    sendMediaFileValue (slot, "media_out_end", trimPointText (file.mediaOutEnd.get()));
    if (file.filePath.get().endsWithIgnoreCase (".wav"))
    {
        sendMediaFileValue (slot, "media_in_end", trimPointText (file.mediaInEnd.get()));
        sendMediaFileValue (slot, "media_out_start", trimPointText (file.mediaOutStart.get()));
    }
}

//==============================================================================
void ZantorOscRemoteControl::setSceneBorder (int k, bool border)
{
    // Set even when equal: the scene bridges then send each value, so the switcher's scene
    // matches whatever it held before.
    auto& scene = scenes.at ((size_t)k);
    scene.borderEnable.forceSet (border);
    scene.borderSize.forceSet (3);
    scene.borderColour.forceSet (juce::Colour (0xff2c2c2cu));
}

void ZantorOscRemoteControl::requestSceneLayer (int k)
{
    juce::OSCMessage addLayer ("/show/addSceneLayer");
    addLayer.addInt32 (k + 1);
    addLayer.addString ({});
    sendMessage (addLayer);
}

void ZantorOscRemoteControl::selectScene (int k)
{
    juce::OSCMessage select ("/show/current");
    select.addString ("scene");
    select.addInt32 (k + 1);
    sendMessage (select);
}

void ZantorOscRemoteControl::setUpScene (int k)
{
    auto& scene = scenes.at ((size_t)k);
    scene.name.set (defaultSceneName (k));
    scene.layout.forceSet (-1);
    setSceneBorder (k, false);
    requestSceneLayer (k);
    scene.layers[0].index.set (0);
    selectScene (k);
}

void ZantorOscRemoteControl::setUpPipScene (int k)
{
    auto& scene = scenes.at ((size_t)k);
    auto& layers = scene.layers;
    scene.name.set (defaultSceneName (k));
    requestSceneLayer (k);
    layers[0].index.set (0);
    requestSceneLayer (k);
    layers[1].index.set (1);
    scene.layout.forceSet (0);
    // The first layer (wire number 1) is the inset, placed in the output rectangle.
    const juce::Rectangle<int> inset (pipInset.x, pipInset.y, (int)(pipInset.scale * 1920.0f), (int)(pipInset.scale * 1080.0f));
    layers[0].transform.set (makeTransformInfo (TransformInfo{}, inset));
    setSceneBorder (k, true);
    selectScene (k);
}

//==============================================================================
void ZantorOscRemoteControl::connectRequestSlots()
{
    auto& d = device;
    auto sendOn = [this] (auto& signal, const char* address)
    {
        slots.emplace_back (signal.connect ([this, address]
                                            { sendAddress (address); }));
    };
    sendOn (d.refresh, "/device/refresh");
    sendOn (d.timeGet, "/device/timeGet");
    sendOn (requestShow, "/show");
    sendOn (btUnpair, "/device/bt/unpair");
    sendOn (wifiScan, "/wifiAPs/scan");

    slots.emplace_back (requestPipLayouts.connect ([this]
                                                   {
                                                       layoutsRequested = true;
                                                       sendAddress ("/pipLayouts"); }));
    slots.emplace_back (wifiConnect.connect ([this] (const std::pair<juce::String, juce::String>& network)
                                             {
                                                 juce::OSCMessage m ("/wifiAPs/connect");
                                                 m.addString (network.first);
                                                 m.addString (network.second);
                                                 sendMessage (m); }));
    slots.emplace_back (wifiDelete.connect ([this]
                                            {
                                                juce::OSCMessage m ("/wifiAPs/delete");
                                                m.addString (wifiSsid.get());
                                                sendMessage (m); }));
    slots.emplace_back (loadShow.connect ([this] (const juce::String& name)
                                          {
                                              juce::OSCMessage m ("/show/load");
                                              m.addString ({});
                                              m.addString (name);
                                              sendMessage (m); }));
    slots.emplace_back (clearScene.connect ([this] (int k)
                                            {
                                                if (k >= 0 && k < numScenes)
                                                    sendInt ("/show/clearScene", k + 1); }));
    slots.emplace_back (deleteStream.connect ([this] (int k)
                                              {
                                                  if (k >= 0 && k < numStreams)
                                                      sendInt ("/show/stream/delete", k + 1); }));
    slots.emplace_back (addStream.connect ([this]
                                           {
                                               const int inUse = streamProfilesInUse();
                                               juce::OSCMessage m ("/show/stream/add");
                                               m.addString ("New Profile");
                                               sendMessage (m);
                                               sendStreamValue (inUse, "bit_rate", toZantorText (newStreamBitRate.get())); }));
    slots.emplace_back (d.pipLayoutElementChanged.connect ([this] (const std::pair<int32_t, PipLayoutElement>& edit)
                                                           {
                                                               const auto& [k, element] = edit;
                                                               juce::OSCMessage m (juce::OSCAddressPattern (juce::String::formatted ("/device/pipLayout/%d/element", k + 1)));
                                                               m.addString (textForValue (zantorTextTable<MultiLayerSource::Type>(), element.value));
                                                               m.addString (element.text);
                                                               sendMessage (m);
                                                               auto elements = device.pipLayoutElements.get();
                                                               elements[k] = element;
                                                               device.pipLayoutElements.set (elements); }));
    slots.emplace_back (mediaFileCommand.connect ([this] (const std::pair<int, juce::String>& assignment)
                                                  {
                                                      const auto& [k, path] = assignment;
                                                      if (k < 0 || k >= numMediaFiles)
                                                          return;
                                                      const auto base = baseNameOfPath (path);
                                                      juce::OSCMessage m (juce::OSCAddressPattern (juce::String::formatted ("/show/MediaFiles/%d", k + 1)));
                                                      m.addString (path);
                                                      m.addString (base);
                                                      sendMessage (m);
                                                      auto& b = getMediaFileBridges (k);
                                                      b.name->setFromOther (base);
                                                      b.filePath->setFromOther (path);
                                                      b.mediaInStart->setFromOther (0.0f);
                                                      b.mediaInEnd->setFromOther (0.0f);
                                                      b.mediaOutStart->setFromOther (1.0f);
                                                      b.mediaOutEnd->setFromOther (1.0f);
                                                      b.pressMode->setFromOther ("toggle");
                                                      b.replay->setFromOther (false);
                                                      b.nextSceneType->setFromOther ("none"); }));
    slots.emplace_back (mediaFileDelete.connect ([this] (int k)
                                                 {
                                                     if (k < 0 || k >= numMediaFiles)
                                                         return;
                                                     juce::OSCMessage m (juce::OSCAddressPattern (juce::String::formatted ("/show/MediaFiles/%d", k + 1)));
                                                     m.addString ({});
                                                     m.addString ({});
                                                     sendMessage (m);
                                                     auto& b = getMediaFileBridges (k);
                                                     b.name->setFromOther ({});
                                                     b.filePath->setFromOther ({}); }));
    slots.emplace_back (overlayFileCommand.connect ([this] (const std::pair<int, juce::String>& assignment)
                                                    {
                                                        const auto& [k, path] = assignment;
                                                        if (k < 0 || k >= numOverlayFiles)
                                                            return;
                                                        const auto base = baseNameOfPath (path);
                                                        juce::OSCMessage m (juce::OSCAddressPattern (juce::String::formatted ("/show/OverlayFiles/%d", k + 1)));
                                                        m.addString (path);
                                                        m.addString (base);
                                                        sendMessage (m);
                                                        auto& b = getOverlayFileBridges (k);
                                                        b.name->setFromOther (base);
                                                        b.filePath->setFromOther (path);
                                                        b.transform->setFromOther (fullFrameTransform()); }));
    slots.emplace_back (overlayFileDelete.connect ([this] (int k)
                                                   {
                                                       if (k < 0 || k >= numOverlayFiles)
                                                           return;
                                                       juce::OSCMessage m (juce::OSCAddressPattern (juce::String::formatted ("/show/OverlayFiles/%d", k + 1)));
                                                       m.addString ({});
                                                       m.addString ({});
                                                       sendMessage (m);
                                                       auto& b = getOverlayFileBridges (k);
                                                       b.name->setFromOther ({});
                                                       b.filePath->setFromOther ({}); }));
    slots.emplace_back (addScene.connect ([this] (int k)
                                          {
                                              if (k >= 0 && k < numScenes)
                                                  setUpScene (k); }));
    slots.emplace_back (addPipScene.connect ([this] (int k)
                                             {
                                                 if (k >= 0 && k < numScenes)
                                                     setUpPipScene (k); }));
}

//==============================================================================
bool ZantorOscRemoteControl::handleMessage (juce::OSCMessage message)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto address = message.getAddressPattern().toString();

    if (address == "/pipLayouts")
    {
        // The answer to a request always counts as a change, also when it repeats the
        // previous layouts: the device object's wait for it ends on that change.
        const auto text = getStringArgument (message, 0);
        if (std::exchange (layoutsRequested, false))
            pipLayouts.forceSet (text);
        else
            pipLayouts.set (text);
        return true;
    }
    if (hasPrefix (address, "/showlist/"))
        return handleShowList (address.substring (10), message);

    for (auto& set : bridgeSets)
        if (set->handleMessage (address, message))
            return true;

    if (hasPrefix (address, "/ch/") || address == "/selectHdmi" || address == "/selectScene")
        return true;
    if (hasPrefix (address, "/wifiAPs/"))
        return handleAccessPoints (address.substring (9), message);
    if (address == "/menuSelected")
    {
        menuSelected.set (getStringArgument (message, 0));
        return true;
    }
    if (address == "/uiButtonMode")
    {
        uiButtonMode.set (eButtonMode (getIntArgument (message, 0)));
        return true;
    }
    return false;
}

bool ZantorOscRemoteControl::handleShowList (const juce::String& rest, const juce::OSCMessage& message)
{
    if (rest == "clear")
    {
        showList.set ({});
        return true;
    }
    auto cursor = rest;
    const int index = parseLeadingIndex (cursor) - 1;
    if (index < 0)
        return true;
    const auto entry = getStringArgument (message, 0) + "(" + getStringArgument (message, 1) + ")[" + getStringArgument (message, 2) + "][" + getStringArgument (message, 3) + "]";
    const auto current = showList.get();
    showList.set (current.isEmpty() ? entry : current + "\n" + entry);
    return true;
}

bool ZantorOscRemoteControl::handleAccessPoints (const juce::String& rest, const juce::OSCMessage& message)
{
    if (rest == "clear")
    {
        wifiAccessPoints.set ({});
        return true;
    }
    if (rest == "scanComplete")
    {
        wifiScanComplete();
        return true;
    }
    WifiAccessPoint point;
    point.ssid = getStringArgument (message, 0);
    point.connected = getIntArgument (message, 1) == 1;
    point.signalLevel = (float)(getIntArgument (message, 2) / 100.0);
    point.secured = getIntArgument (message, 4) != 0;

    auto points = wifiAccessPoints.get();
    auto found = std::find_if (points.begin(), points.end(), [&] (const WifiAccessPoint& p)
                               { return p.ssid == point.ssid; });
    if (found != points.end())
        *found = point;
    else
        points.push_back (point);
    wifiAccessPoints.set (points);
    return true;
}
