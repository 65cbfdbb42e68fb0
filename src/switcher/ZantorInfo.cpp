/*
 * Ties two switcher models together and unties them through one walk over their fields, with
 * Linker or Unlinker deciding what happens to each pair. Values are taken over from source to
 * mirror and then kept equal both ways, while bare signals are passed on in one direction only. A
 * member added to the model reaches the mirror only when its record's linkedProperties or a walk
 * names it. Forwards hold addresses inside the models, so unlink the same pair before either is
 * moved or destroyed. The remaining functions apply the model's rules for defaults, names and slot
 * numbers.
 */
#include "switcher/ZantorInfo.h"

namespace
{
// A vector's own move hands over its buffer with the very same property objects, listeners
// included. Building new entries from the old ones leaves the listeners behind; `from` keeps its
// length, so 7 masks stay 7 moved-from entries.
std::vector<Property_Base<uint64_t>> takeMasks (std::vector<Property_Base<uint64_t>>& from)
{
    std::vector<Property_Base<uint64_t>> masks;
    masks.reserve (from.size());
    for (auto& mask : from)
        masks.emplace_back (std::move (mask));
    return masks;
}

// What a walk over two models does with each pair it meets: a link ties them, an unlink
// unties them. One walk per area serves both, so linking and unlinking cannot drift apart.
struct Linker
{
    // Where new connections go: into this list, whose scoped connections cut them when it is
    // cleared or destroyed, or, when null, nowhere, so that they stay on the signals until
    // unlinked.
    ZantorInfo::Connections* connections = nullptr;

    template <typename A, typename B>
    void operator() (Property_Base<A, B>& source, Property_Base<A, B>& mirror) const
    {
        linkProperty (source, mirror, connections);
    }

    template <property_detail::PropertyGroup Record>
    void operator() (Record& source, Record& mirror) const
    {
        linkPropertyGroup (source, mirror, connections);
    }

    /** Passes each emission of `from` on to `to`. */
    template <typename... Args>
    void forward (RecordSignal<Args...>& from, RecordSignal<Args...>& to) const
    {
        // The slot keeps only the address of `to`, which must stay in place for as long as the
        // connection lasts. Each call adds another slot, so linking one pair twice would deliver a
        // request twice.
        auto connection = from.connect ([target = &to] (const Args&... args)
                                        { (*target) (args...); });
        if (connections != nullptr)
            connections->emplace_back (std::move (connection));
    }
};

struct Unlinker
{
    template <typename A, typename B>
    void operator() (Property_Base<A, B>& source, Property_Base<A, B>& mirror) const
    {
        unlinkProperty (source, mirror);
    }

    template <property_detail::PropertyGroup Record>
    void operator() (Record& source, Record& mirror) const
    {
        unlinkPropertyGroup (source, mirror);
    }

    template <typename... Args>
    void forward (RecordSignal<Args...>& from, RecordSignal<Args...>&) const
    {
        // Clears the emitting signal as a whole, so listeners attached there by other code go as
        // well. The second signal needs no change: the connection lives on the first.
        from.disconnect_all_slots();
    }
};

template <typename Op, typename Record, size_t N>
void eachElement (Op& op, std::array<Record, N>& source, std::array<Record, N>& mirror)
{
    for (size_t i = 0; i < N; ++i)
        op (source[i], mirror[i]);
}

template <typename Op, typename T>
void eachElement (Op& op, std::vector<Property_Base<T>>& source, std::vector<Property_Base<T>>& mirror)
{
    // The assertion speaks up in debug builds only; the loop's double bound stops at the shorter
    // list, so 7 entries against 6 would tie the first 6.
    jassert (source.size() == mirror.size());
    for (size_t i = 0; i < source.size() && i < mirror.size(); ++i)
        op (source[i], mirror[i]);
}

template <typename Op>
void walkScene (Op& op, ZantorInfo::SceneInfo& source, ZantorInfo::SceneInfo& mirror)
{
    op (source, mirror);
    eachElement (op, source.layers, mirror.layers);
    // Arguments are swapped for requests: the mirror emits and the source passes it on. Connecting
    // the other way as well would send an emission round in an endless loop.
    op.forward (mirror.addLayer, source.addLayer);
    op.forward (mirror.deleteLayer, source.deleteLayer);
    op.forward (mirror.moveLayer, source.moveLayer);
}

template <typename Op>
void walkAutoSwitchItems (Op& op, std::array<ZantorInfo::AutoSwitchItem, ZantorInfo::numAutoSwitchItems>& source,
                          std::array<ZantorInfo::AutoSwitchItem, ZantorInfo::numAutoSwitchItems>& mirror)
{
    eachElement (op, source, mirror);
}

template <typename Op>
void walkAll (Op& op, ZantorInfo& source, ZantorInfo& mirror)
{
    // Left apart: refresh, showList, pipLayouts, requestShow, requestPipLayouts, the
    // scratch scene, autoSwitchingEnabled, each audio source's index and txRfId, the
    // wireless state's uncarried int and the plain version fields.
    auto& s = source.device;
    auto& m = mirror.device;
    op (s.deviceName, m.deviceName);
    op (s.language, m.language);
    op (s.timeDateTime, m.timeDateTime);
    op (s.time24H, m.time24H);
    op (s.timeZone, m.timeZone);
    op (s.brightness, m.brightness);
    op (s.pipLayoutType, m.pipLayoutType);
    op (s.pipLayoutElements, m.pipLayoutElements);
    op (s.fan, m.fan);
    op (s.updateMode, m.updateMode);
    op (s.usb1Role, m.usb1Role);
    op.forward (m.timeGet, s.timeGet);
    op.forward (m.pipLayoutElementChanged, s.pipLayoutElementChanged);

    // Ties the eight single settings; the mix selections and mask lists are not in
    // linkedProperties and need their own walks.
    op (source.audioSettings, mirror.audioSettings);
    eachElement (op, source.audioSettings.outputMixSelections, mirror.audioSettings.outputMixSelections);
    eachElement (op, source.audioSettings.sceneAudioMasks, mirror.audioSettings.sceneAudioMasks);
    eachElement (op, source.audioSettings.mediaAudioMasks, mirror.audioSettings.mediaAudioMasks);
    eachElement (op, source.audioSettings.inputAudioMasks, mirror.audioSettings.inputAudioMasks);

    op (source.uiButtonMode, mirror.uiButtonMode);
    op (source.menuSelected, mirror.menuSelected);
    op (source.pgmScene, mirror.pgmScene);
    op (source.pvwScene, mirror.pvwScene);
    op (source.mediaPath, mirror.mediaPath);
    op (source.mediaPathValid, mirror.mediaPathValid);
    op (source.logsEnabled, mirror.logsEnabled);
    op (source.sceneBuilderSelection, mirror.sceneBuilderSelection);
    op.forward (mirror.renameMediaFileRequested, source.renameMediaFileRequested);
    op.forward (mirror.renameOverlayFileRequested, source.renameOverlayFileRequested);
    op (source.showName, mirror.showName);
    op (source.showFile, mirror.showFile);
    op (source.switchingMode, mirror.switchingMode);
    op (source.hdmiOut1, mirror.hdmiOut1);
    op (source.hdmiOut2, mirror.hdmiOut2);
    op (source.frameRate, mirror.frameRate);
    op (source.videoInRec, mirror.videoInRec);
    op (source.ftbEnable, mirror.ftbEnable);
    op (source.sceneTransitionStatus, mirror.sceneTransitionStatus);
    op (source.activeTimes, mirror.activeTimes);
    op (source.onAirMode, mirror.onAirMode);
    op (source.record, mirror.record);
    op (source.recordEnabled, mirror.recordEnabled);
    op (source.live, mirror.live);
    op (source.liveEnabled, mirror.liveEnabled);
    op (source.transition, mirror.transition);
    op (source.transitionData, mirror.transitionData);
    op (source.invertWipe, mirror.invertWipe);
    op (source.transitionTime, mirror.transitionTime);
    op (source.masterDelay, mirror.masterDelay);
    op (source.masterComp, mirror.masterComp);
    op (source.unsavedScene, mirror.unsavedScene);
    op (source.pgmOverlay, mirror.pgmOverlay);
    op (source.pvwOverlay, mirror.pvwOverlay);
    op (source.mediaMeta, mirror.mediaMeta);
    op (source.logoFile, mirror.logoFile);
    op (source.logoEnable, mirror.logoEnable);
    op (source.logoPosition, mirror.logoPosition);
    op.forward (mirror.addPipScene, source.addPipScene);
    op.forward (mirror.addScene, source.addScene);
    op.forward (mirror.clearScene, source.clearScene);
    op.forward (mirror.moveScene, source.moveScene);
    op.forward (mirror.loadShow, source.loadShow);

    for (size_t i = 0; i < source.scenes.size(); ++i)
        walkScene (op, source.scenes[i], mirror.scenes[i]);

    eachElement (op, source.mediaFiles, mirror.mediaFiles);
    op.forward (mirror.mediaFileCommand, source.mediaFileCommand);
    op.forward (mirror.mediaFileDelete, source.mediaFileDelete);
    op.forward (mirror.moveMediaFile, source.moveMediaFile);

    eachElement (op, source.overlayFiles, mirror.overlayFiles);
    op.forward (mirror.overlayFileCommand, source.overlayFileCommand);
    op.forward (mirror.overlayFileDelete, source.overlayFileDelete);
    op.forward (mirror.moveOverlayFile, source.moveOverlayFile);

    eachElement (op, source.videoInputs, mirror.videoInputs);

    for (size_t i = 0; i < (size_t)ZantorInfo::numAudioSources; ++i)
    {
        auto& a = source.audioSources[i];
        auto& b = mirror.audioSources[i];
        // Visits the members of the shared base class; the radio and USB states belong to
        // AudioSource and are added below. The index is left out, as both constructors number the
        // sources alike.
        AudioInputSource<ZantorInfo::numMixSends>::forEachLinkedMember (a, b, op);
        op (a.wireless, b.wireless);
        op (a.usbHosting, b.usbHosting);
        op.forward (b.link, a.link);
        op.forward (b.unlink, a.unlink);
        op.forward (b.reset, a.reset);
    }

    eachElement (op, source.buttons, mirror.buttons);

    op (source.wiredStatus, mirror.wiredStatus);
    op (source.wiredIpAddress, mirror.wiredIpAddress);
    op (source.wiredSubnetMask, mirror.wiredSubnetMask);
    op (source.wiredGateway, mirror.wiredGateway);
    op (source.wifiEnabled, mirror.wifiEnabled);
    op (source.wifiStatus, mirror.wifiStatus);
    op (source.wifiIpAddress, mirror.wifiIpAddress);
    op (source.wifiSsid, mirror.wifiSsid);
    op (source.wifiAccessPoints, mirror.wifiAccessPoints);
    // Requests travel from the pages' model to the switcher's; the notification comes back.
    op.forward (mirror.wifiScan, source.wifiScan);
    op.forward (mirror.wifiConnect, source.wifiConnect);
    op.forward (mirror.wifiDelete, source.wifiDelete);
    op.forward (source.wifiScanComplete, mirror.wifiScanComplete);
    op.forward (source.layoutsChanged, mirror.layoutsChanged);

    op (source.diskPresent, mirror.diskPresent);
    op (source.diskName, mirror.diskName);
    op (source.diskTotal, mirror.diskTotal);
    op (source.diskUsed, mirror.diskUsed);

    op (source.btDiscover, mirror.btDiscover);
    op (source.btDeviceName, mirror.btDeviceName);
    op (source.btDeviceAddress, mirror.btDeviceAddress);
    op.forward (mirror.btUnpair, source.btUnpair);

    walkAutoSwitchItems (op, source.autoSwitchItems, mirror.autoSwitchItems);

    op (source.newStreamBitRate, mirror.newStreamBitRate);
    op (source.streamsClearing, mirror.streamsClearing);
    eachElement (op, source.streams, mirror.streams);
    op.forward (mirror.addStream, source.addStream);
    op.forward (mirror.deleteStream, source.deleteStream);
}
} // namespace

// Only the three mask vectors need takeMasks: a std::array moves its elements one at a time
// anyway, so outputMixSelections already gets new properties.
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
    // Qualified with the base name, the call skips virtual dispatch; an unqualified one would come
    // straight back here.
    AudioInputSource::resetToDefaults();

    // These values repeat the initialisers in WirelessState and UsbHostingState, so a changed
    // default has to be changed in both places.
    wireless.state.set (WirelessDevice::notPaired);
    wireless.type.set (WirelessMicrophoneType (5));
    wireless.connected.set (false);
    wireless.signalQuality.set (0);
    // Not part of linkedProperties, so this reset, like that of txRfId below, does not reach a
    // linked model.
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

// Only video inputs and audio sources are numbered. Layers and stream profiles keep index -1,
// which marks them as empty.
ZantorInfo::ZantorInfo()
{
    for (int i = 0; i < numVideoInputs; ++i)
        videoInputs[(size_t)i].index.set (i);
    for (int i = 0; i < numAudioSources; ++i)
        audioSources[(size_t)i].index.set (i);
}

juce::String ZantorInfo::defaultSceneName (int index)
{
    // 65 is the code of 'A': index 0 gives "SCENE A" and 6, the last scene, "SCENE G". The range
    // is not checked; 26 would already give '['.
    return "SCENE " + juce::String::charToString ((juce::juce_wchar) (65 + index));
}

int ZantorInfo::streamProfilesInUse() const
{
    // Gaps between the profiles in use are allowed for: with records 0 and 3 in use the result is
    // 2, which is a count and not the last position.
    int count = 0;
    for (const auto& stream : streams)
        if (stream.index.get() != -1)
            ++count;
    return count;
}

void ZantorInfo::clearStreamProfiles()
{
    // Raised before the first index changes and lowered after the last, so a listener woken by one
    // of these changes can see that it belongs to a clear.
    streamsClearing.set (true);
    // Only records in use are touched, and only their index: name, server and the other fields
    // keep their last values.
    for (auto& stream : streams)
        if (stream.index.get() != -1)
            stream.index.set (-1);
    streamsClearing.set (false);
}

int toOverlaySlot (int reported)
{
    // The result is either a valid position in overlayFiles or the -1 that pgmOverlay and
    // pvwOverlay start with, so 6 stays 6 and 7 becomes -1.
    return reported >= 0 && reported < ZantorInfo::numOverlayFiles ? reported : -1;
}

juce::String withShowFileExtension (const juce::String& reportedName)
{
    static const juce::String extension (".zantorx");
    // The comparison is case-sensitive: "gala.ZANTORX" becomes "gala.ZANTORX.zantorx". An empty
    // name turns into the bare extension.
    return reportedName.endsWith (extension) ? reportedName : reportedName + extension;
}

void ZantorInfo::linkAllWith (ZantorInfo& mirror)
{
    // No list is given, so the connections stay on the signals until unlinkAllWith walks the same
    // pair.
    Linker op;
    walkAll (op, *this, mirror);
}

void ZantorInfo::unlinkAllWith (ZantorInfo& mirror)
{
    Unlinker op;
    walkAll (op, *this, mirror);
}

void ZantorInfo::linkScene (SceneInfo& source, SceneInfo& mirror, Connections* connections)
{
    Linker op{connections};
    walkScene (op, source, mirror);
}

void ZantorInfo::unlinkScene (SceneInfo& source, SceneInfo& mirror)
{
    Unlinker op;
    walkScene (op, source, mirror);
}

// Ties the record's properties alone. Media requests such as mediaFileCommand sit on the model,
// not on the slot, and are forwarded by linkAllWith.
void ZantorInfo::linkMediaFile (MediaFileInfo& source, MediaFileInfo& mirror, Connections* connections)
{
    linkPropertyGroup (source, mirror, connections);
}

void ZantorInfo::unlinkMediaFile (MediaFileInfo& source, MediaFileInfo& mirror)
{
    unlinkPropertyGroup (source, mirror);
}

void ZantorInfo::linkOverlayFile (OverlayFileInfo& source, OverlayFileInfo& mirror, Connections* connections)
{
    linkPropertyGroup (source, mirror, connections);
}

void ZantorInfo::unlinkOverlayFile (OverlayFileInfo& source, OverlayFileInfo& mirror)
{
    unlinkPropertyGroup (source, mirror);
}

// Unlike an audio source's, a video input's index is among the tied properties: linking input 2 to
// a mirror record at position 4 sets the mirror's index to 2.
void ZantorInfo::linkVideoInput (VideoInputInfo& source, VideoInputInfo& mirror, Connections* connections)
{
    linkPropertyGroup (source, mirror, connections);
}

void ZantorInfo::unlinkVideoInput (VideoInputInfo& source, VideoInputInfo& mirror)
{
    unlinkPropertyGroup (source, mirror);
}

// Ties the 13 items position by position; autoSwitchingEnabled is no part of this and stays
// independent in the two models.
void ZantorInfo::linkAutoSwitchItems (std::array<AutoSwitchItem, numAutoSwitchItems>& source, std::array<AutoSwitchItem, numAutoSwitchItems>& mirror, Connections* connections)
{
    Linker op{connections};
    walkAutoSwitchItems (op, source, mirror);
}

void ZantorInfo::unlinkAutoSwitchItems (std::array<AutoSwitchItem, numAutoSwitchItems>& source, std::array<AutoSwitchItem, numAutoSwitchItems>& mirror)
{
    Unlinker op;
    walkAutoSwitchItems (op, source, mirror);
}

// Ties the radio state alone, as walkAll does for each audio source; the USB state and the link,
// unlink and reset requests stay untied.
void ZantorInfo::linkWirelessState (WirelessState& source, WirelessState& mirror, Connections* connections)
{
    linkPropertyGroup (source, mirror, connections);
}

void ZantorInfo::unlinkWirelessState (WirelessState& source, WirelessState& mirror)
{
    unlinkPropertyGroup (source, mirror);
}
