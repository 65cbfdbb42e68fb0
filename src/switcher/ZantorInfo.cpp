#include "switcher/ZantorInfo.h"

namespace
{
std::vector<Property_Base<uint64_t>> takeMasks (std::vector<Property_Base<uint64_t>>& from)
{
    std::vector<Property_Base<uint64_t>> masks;
    masks.reserve (from.size());
    for (auto& mask : from)
        masks.emplace_back (std::move (mask));
    return masks;
}

template <typename... Args>
void forwardTo (RecordSignal<Args...>& from, RecordSignal<Args...>& to, std::vector<sigslot::scoped_connection>& connections)
{
    connections.emplace_back (from.connect ([target = &to] (const Args&... args)
                                            { (*target) (args...); }));
}

template <typename Record, size_t N>
void linkEach (std::array<Record, N>& source, std::array<Record, N>& mirror, std::vector<sigslot::scoped_connection>& connections)
{
    for (size_t i = 0; i < N; ++i)
        linkPropertyGroup (source[i], mirror[i], &connections);
}

template <typename T>
void linkEach (std::vector<Property_Base<T>>& source, std::vector<Property_Base<T>>& mirror, std::vector<sigslot::scoped_connection>& connections)
{
    jassert (source.size() == mirror.size());
    for (size_t i = 0; i < source.size() && i < mirror.size(); ++i)
        linkProperty (source[i], mirror[i], &connections);
}

// A scene's properties link both ways; its requests travel from the pages' scene to the
// switcher's.
void linkScene (ZantorInfo::SceneInfo& switcher, ZantorInfo::SceneInfo& slot, std::vector<sigslot::scoped_connection>& connections)
{
    linkPropertyGroup (switcher, slot, &connections);
    linkEach (switcher.layers, slot.layers, connections);
    forwardTo (slot.addLayer, switcher.addLayer, connections);
    forwardTo (slot.deleteLayer, switcher.deleteLayer, connections);
    forwardTo (slot.moveLayer, switcher.moveLayer, connections);
}
} // namespace

ZantorInfo::AudioSettings::AudioSettings (AudioSettings&& other)
    : version (other.version)
    , phones1Type (std::move (other.phones1Type))
    , phones2Type (std::move (other.phones2Type))
    , recMulti (std::move (other.recMulti))
    , usbMulti (std::move (other.usbMulti))
    , recBypassProc (std::move (other.recBypassProc))
    , usbBypassProc (std::move (other.usbBypassProc))
    , hdmiOutEnabled (std::move (other.hdmiOutEnabled))
    , fixedLevel (std::move (other.fixedLevel))
    , outputMixSelections (std::move (other.outputMixSelections))
    , sceneAudioMasks (takeMasks (other.sceneAudioMasks))
    , mediaAudioMasks (takeMasks (other.mediaAudioMasks))
    , inputAudioMasks (takeMasks (other.inputAudioMasks))
{
}

void ZantorInfo::AudioSource::resetToDefaults()
{
    AudioInputSource::resetToDefaults();

    wireless.state.set (WirelessDevice::notPaired);
    wireless.type.set (WirelessMicrophoneType (5));
    wireless.connected.set (false);
    wireless.signalQuality.set (0);
    wireless.uncarried.set (0);
    wireless.batteryLevel.set (0);
    wireless.charging.set (false);
    wireless.record.set (false);
    wireless.remoteMute.set (false);
    wireless.gainwiseMode.set (WirelessDevice::GainwiseMode (2));
    wireless.pad.set (false);

    usbHosting.pid.set (0);
    usbHosting.updateRequired.set (false);
    usbHosting.hpf.set (highPassOff);
    usbHosting.hfboost.set (false);
    usbHosting.pad.set (false);

    txRfId.set ({});
}

ZantorInfo::ZantorInfo()
{
    for (int i = 0; i < numVideoInputs; ++i)
        videoInputs[(size_t)i].index.set (i);
    for (int i = 0; i < numAudioSources; ++i)
        audioSources[(size_t)i].index.set (i);
}

juce::String ZantorInfo::defaultSceneName (int index)
{
    return "SCENE " + juce::String::charToString ((juce::juce_wchar) (65 + index));
}

int ZantorInfo::streamProfilesInUse() const
{
    int count = 0;
    for (const auto& stream : streams)
        if (stream.index.get() != -1)
            ++count;
    return count;
}

void ZantorInfo::clearStreamProfiles()
{
    streamsClearing.set (true);
    for (auto& stream : streams)
        if (stream.index.get() != -1)
            stream.index.set (-1);
    streamsClearing.set (false);
}

int toOverlaySlot (int reported)
{
    return reported >= 0 && reported < ZantorInfo::numOverlayFiles ? reported : -1;
}

juce::String withShowFileExtension (const juce::String& reportedName)
{
    static const juce::String extension (".zantorx");
    return reportedName.endsWith (extension) ? reportedName : reportedName + extension;
}

void ZantorInfo::linkAllWith (ZantorInfo& switcher, ZantorInfo& slot, std::vector<sigslot::scoped_connection>& connections)
{
    auto& s = switcher.device;
    auto& m = slot.device;
    linkProperty (s.deviceName, m.deviceName, &connections);
    linkProperty (s.language, m.language, &connections);
    linkProperty (s.timeDateTime, m.timeDateTime, &connections);
    linkProperty (s.time24H, m.time24H, &connections);
    linkProperty (s.timeZone, m.timeZone, &connections);
    linkProperty (s.brightness, m.brightness, &connections);
    linkProperty (s.pipLayoutType, m.pipLayoutType, &connections);
    linkProperty (s.pipLayoutElements, m.pipLayoutElements, &connections);
    linkProperty (s.fan, m.fan, &connections);
    linkProperty (s.updateMode, m.updateMode, &connections);
    linkProperty (s.usb1Role, m.usb1Role, &connections);
    forwardTo (m.timeGet, s.timeGet, connections);
    forwardTo (m.pipLayoutElementChanged, s.pipLayoutElementChanged, connections);
    forwardTo (m.refresh, s.refresh, connections);

    linkPropertyGroup (switcher.audioSettings, slot.audioSettings, &connections);
    for (size_t i = 0; i < switcher.audioSettings.outputMixSelections.size(); ++i)
        linkProperty (switcher.audioSettings.outputMixSelections[i], slot.audioSettings.outputMixSelections[i], &connections);
    linkEach (switcher.audioSettings.sceneAudioMasks, slot.audioSettings.sceneAudioMasks, connections);
    linkEach (switcher.audioSettings.mediaAudioMasks, slot.audioSettings.mediaAudioMasks, connections);
    linkEach (switcher.audioSettings.inputAudioMasks, slot.audioSettings.inputAudioMasks, connections);

    linkProperty (switcher.switchingMode, slot.switchingMode, &connections);
    linkProperty (switcher.hdmiOut1, slot.hdmiOut1, &connections);
    linkProperty (switcher.hdmiOut2, slot.hdmiOut2, &connections);
    linkProperty (switcher.frameRate, slot.frameRate, &connections);
    linkProperty (switcher.ftbEnable, slot.ftbEnable, &connections);
    linkProperty (switcher.onAirMode, slot.onAirMode, &connections);
    linkProperty (switcher.record, slot.record, &connections);
    linkProperty (switcher.recordEnabled, slot.recordEnabled, &connections);
    linkProperty (switcher.live, slot.live, &connections);
    linkProperty (switcher.liveEnabled, slot.liveEnabled, &connections);
    linkProperty (switcher.activeTimes, slot.activeTimes, &connections);
    linkProperty (switcher.videoInRec, slot.videoInRec, &connections);
    linkProperty (switcher.transition, slot.transition, &connections);
    linkProperty (switcher.transitionData, slot.transitionData, &connections);
    linkProperty (switcher.invertWipe, slot.invertWipe, &connections);
    linkProperty (switcher.transitionTime, slot.transitionTime, &connections);
    linkPropertyGroup (switcher.masterDelay, slot.masterDelay, &connections);
    linkPropertyGroup (switcher.masterComp, slot.masterComp, &connections);

    for (size_t i = 0; i < switcher.scenes.size(); ++i)
        linkScene (switcher.scenes[i], slot.scenes[i], connections);
    linkScene (switcher.scratchScene, slot.scratchScene, connections);
    forwardTo (slot.addPipScene, switcher.addPipScene, connections);
    forwardTo (slot.addScene, switcher.addScene, connections);
    forwardTo (slot.clearScene, switcher.clearScene, connections);
    forwardTo (slot.moveScene, switcher.moveScene, connections);
    linkProperty (switcher.unsavedScene, slot.unsavedScene, &connections);

    linkEach (switcher.mediaFiles, slot.mediaFiles, connections);
    forwardTo (slot.mediaFileCommand, switcher.mediaFileCommand, connections);
    forwardTo (slot.mediaFileDelete, switcher.mediaFileDelete, connections);
    forwardTo (slot.moveMediaFile, switcher.moveMediaFile, connections);

    linkEach (switcher.overlayFiles, slot.overlayFiles, connections);
    linkProperty (switcher.pgmOverlay, slot.pgmOverlay, &connections);
    linkProperty (switcher.pvwOverlay, slot.pvwOverlay, &connections);
    forwardTo (slot.overlayFileCommand, switcher.overlayFileCommand, connections);
    forwardTo (slot.overlayFileDelete, switcher.overlayFileDelete, connections);
    forwardTo (slot.moveOverlayFile, switcher.moveOverlayFile, connections);

    linkEach (switcher.videoInputs, slot.videoInputs, connections);

    for (size_t i = 0; i < (size_t)numAudioSources; ++i)
    {
        auto& a = switcher.audioSources[i];
        auto& b = slot.audioSources[i];
        AudioInputSource<numMixSends>::linkAllWith (a, b, connections);
        linkProperty (a.index, b.index, &connections);
        linkPropertyGroup (a.wireless, b.wireless, &connections);
        linkPropertyGroup (a.usbHosting, b.usbHosting, &connections);
        linkProperty (a.txRfId, b.txRfId, &connections);
        forwardTo (b.link, a.link, connections);
        forwardTo (b.unlink, a.unlink, connections);
        forwardTo (b.reset, a.reset, connections);
    }

    linkProperty (switcher.uiButtonMode, slot.uiButtonMode, &connections);
    linkProperty (switcher.menuSelected, slot.menuSelected, &connections);
    linkEach (switcher.buttons, slot.buttons, connections);

    linkProperty (switcher.pgmScene, slot.pgmScene, &connections);
    linkProperty (switcher.pvwScene, slot.pvwScene, &connections);
    linkProperty (switcher.mediaPath, slot.mediaPath, &connections);
    linkProperty (switcher.mediaPathValid, slot.mediaPathValid, &connections);
    linkProperty (switcher.sceneTransitionStatus, slot.sceneTransitionStatus, &connections);
    linkProperty (switcher.showList, slot.showList, &connections);
    linkProperty (switcher.showName, slot.showName, &connections);
    linkProperty (switcher.showFile, slot.showFile, &connections);
    forwardTo (slot.requestShow, switcher.requestShow, connections);
    forwardTo (slot.requestPipLayouts, switcher.requestPipLayouts, connections);
    linkProperty (switcher.pipLayouts, slot.pipLayouts, &connections);

    linkProperty (switcher.logsEnabled, slot.logsEnabled, &connections);
    linkProperty (switcher.diskPresent, slot.diskPresent, &connections);
    linkProperty (switcher.diskName, slot.diskName, &connections);
    linkProperty (switcher.diskTotal, slot.diskTotal, &connections);
    linkProperty (switcher.diskUsed, slot.diskUsed, &connections);
    linkProperty (switcher.wiredStatus, slot.wiredStatus, &connections);
    linkProperty (switcher.wiredIpAddress, slot.wiredIpAddress, &connections);
    linkProperty (switcher.wiredSubnetMask, slot.wiredSubnetMask, &connections);
    linkProperty (switcher.wiredGateway, slot.wiredGateway, &connections);
    linkProperty (switcher.wifiEnabled, slot.wifiEnabled, &connections);
    linkProperty (switcher.wifiStatus, slot.wifiStatus, &connections);
    linkProperty (switcher.wifiSsid, slot.wifiSsid, &connections);
    linkProperty (switcher.wifiIpAddress, slot.wifiIpAddress, &connections);
    linkProperty (switcher.wifiAccessPoints, slot.wifiAccessPoints, &connections);
    linkProperty (switcher.btDiscover, slot.btDiscover, &connections);
    linkProperty (switcher.btDeviceName, slot.btDeviceName, &connections);
    linkProperty (switcher.btDeviceAddress, slot.btDeviceAddress, &connections);

    // Requests travel from the pages' model to the switcher's; notifications come back.
    forwardTo (slot.wifiScan, switcher.wifiScan, connections);
    forwardTo (switcher.wifiScanComplete, slot.wifiScanComplete, connections);
    forwardTo (slot.wifiConnect, switcher.wifiConnect, connections);
    forwardTo (slot.wifiDelete, switcher.wifiDelete, connections);
    forwardTo (slot.btUnpair, switcher.btUnpair, connections);

    linkProperty (switcher.autoSwitchingEnabled, slot.autoSwitchingEnabled, &connections);
    linkEach (switcher.autoSwitchItems, slot.autoSwitchItems, connections);

    linkProperty (switcher.newStreamBitRate, slot.newStreamBitRate, &connections);
    linkProperty (switcher.streamsClearing, slot.streamsClearing, &connections);
    forwardTo (slot.addStream, switcher.addStream, connections);
    forwardTo (slot.deleteStream, switcher.deleteStream, connections);
    linkEach (switcher.streams, slot.streams, connections);

    linkProperty (switcher.mediaMeta, slot.mediaMeta, &connections);
    linkProperty (switcher.logoFile, slot.logoFile, &connections);
    linkProperty (switcher.logoEnable, slot.logoEnable, &connections);
    linkProperty (switcher.logoPosition, slot.logoPosition, &connections);
    forwardTo (slot.loadShow, switcher.loadShow, connections);
}
