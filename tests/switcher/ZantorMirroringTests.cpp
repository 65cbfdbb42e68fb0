/*
 * Checks that two ZantorInfo models can be linked so that a change on either side reaches the
 * other exactly once, and that unlinking or clearing a connection list ends this.
 * LinkedMembers::visit walks two models in parallel and hands matching properties to a callback;
 * the callback calls crossings, which sets a value made by bumped on one property and counts the
 * notifications at the other through a Counter. Plain signals are tested apart from properties,
 * because requests travel from the pages' model to the device's and the scan report travels the
 * opposite way.
 */
#include "switcher/ZantorInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A value that differs from the given one, for every member type the model holds.
template <typename T>
T bumped (const T& v)
{
    // The branch is picked at compile time, so a type only has to support the operations of its
    // own branch. The bool test has to stay ahead of the arithmetic one: bool is arithmetic too,
    // and true + 1 converts back to true, which would be no change. An enumeration may end up past
    // its last named value, which is enough here because only the difference matters.
    if constexpr (std::is_same_v<T, bool>)
        return !v;
    else if constexpr (std::is_enum_v<T>)
        return T ((int)v + 1);
    else if constexpr (std::is_arithmetic_v<T>)
        return T (v + 1);
    else if constexpr (std::is_same_v<T, juce::String> || std::is_same_v<T, std::string>)
        return v + "x";
    else if constexpr (std::is_same_v<T, juce::Time>)
        return v + juce::RelativeTime::seconds (1);
    else if constexpr (std::is_same_v<T, juce::Colour>)
        return juce::Colour (v.getARGB() + 1);
    else if constexpr (std::is_same_v<T, ZantorInfo::TransformInfo>)
    {
        auto c = v;
        c.cropRect.setWidth (c.cropRect.getWidth() + 1.0f);
        return c;
    }
    else if constexpr (std::is_same_v<T, ZantorInfo::TransitionStatusInfo>)
    {
        auto c = v;
        c.d += 1;
        return c;
    }
    else if constexpr (std::is_same_v<T, std::pair<juce::String, juce::String>>)
        return {v.first + "x", v.second};
    else if constexpr (std::is_same_v<T, std::map<int32_t, ZantorInfo::PipLayoutElement>>)
    {
        // The current size serves as the new key: an empty map gains key 0, the next call gains
        // key 1. With keys that run from 0 without gaps the entry is new, so the result differs
        // from the map passed in.
        auto c = v;
        c[(int32_t)c.size()] = {1, "cam"};
        return c;
    }
    else if constexpr (std::is_same_v<T, std::vector<ZantorInfo::WifiAccessPoint>>)
    {
        auto c = v;
        c.push_back ({"Net" + juce::String ((int)c.size()), true, false, 0.5f});
        return c;
    }
    else
    {
        // Fallback for the remaining member types, which must report a size and accept a
        // juce::String key with a juce::var value. A type without that shape needs its own branch
        // above, or this one fails to compile.
        auto c = v;
        c[juce::String ((int)c.size())] = juce::var (1);
        return c;
    }
}

// Counts the changed signals of one property.
template <typename P>
struct Counter
{
    // The slot captures this, so a Counter must stay where it was built: a copy or a move would
    // leave the slot counting in the old object. The generic parameter lets one lambda fit the
    // changed signal of whatever property type P is.
    explicit Counter (P& p)
        : c (p.changed.connect ([this] (const auto&)
                                { ++count; }))
    {
    }
    int count = 0;
    // Declared after count so that count is initialised before the slot can run, and so that the
    // slot is disconnected before count goes away.
    sigslot::scoped_connection c;
};

/** Calls fn (what, sourceMember, mirrorMember) for every member the two models keep equal,
    as the mirroring table lists them; records go member by member through their own
    member lists. */
struct LinkedMembers
{
    // Both models must have the same shape, since sizes read from s are used to index m as well.
    // The callback is instantiated for many property types, so callers pass a generic lambda.
    template <typename Fn>
    static void visit (ZantorInfo& s, ZantorInfo& m, Fn&& fn)
    {
        auto one = [&] (const juce::String& what, auto& a, auto& b)
        { fn (what, a, b); };
        // Expands the two property tuples in step, so a record's members are paired by position
        // and the tuples must have the same length to compile. Labels carry that position in place
        // of a name: a failure at audioSettings.2 means the third entry of linkedProperties.
        auto record = [&] (const juce::String& what, auto& a, auto& b)
        {
            auto ta = a.linkedProperties();
            auto tb = b.linkedProperties();
            int i = 0;
            std::apply ([&] (auto&... pa)
                        { std::apply ([&] (auto&... pb)
                                      { (one (what + "." + juce::String (i++), pa, pb), ...); },
                                      tb); },
                        ta);
        };
        auto& d = s.device;
        auto& e = m.device;
        one ("deviceName", d.deviceName, e.deviceName);
        one ("language", d.language, e.language);
        one ("timeDateTime", d.timeDateTime, e.timeDateTime);
        one ("time24H", d.time24H, e.time24H);
        one ("timeZone", d.timeZone, e.timeZone);
        one ("brightness", d.brightness, e.brightness);
        one ("pipLayoutType", d.pipLayoutType, e.pipLayoutType);
        one ("pipLayoutElements", d.pipLayoutElements, e.pipLayoutElements);
        one ("fan", d.fan, e.fan);
        one ("updateMode", d.updateMode, e.updateMode);
        one ("usb1Role", d.usb1Role, e.usb1Role);

        record ("audioSettings", s.audioSettings, m.audioSettings);
        for (size_t i = 0; i < s.audioSettings.outputMixSelections.size(); ++i)
            one ("outputMix" + juce::String ((int)i), s.audioSettings.outputMixSelections[i], m.audioSettings.outputMixSelections[i]);
        for (size_t i = 0; i < 7; ++i)
            one ("sceneMask" + juce::String ((int)i), s.audioSettings.sceneAudioMasks[i], m.audioSettings.sceneAudioMasks[i]);
        for (size_t i = 0; i < 7; ++i)
            one ("mediaMask" + juce::String ((int)i), s.audioSettings.mediaAudioMasks[i], m.audioSettings.mediaAudioMasks[i]);
        for (size_t i = 0; i < 6; ++i)
            one ("inputMask" + juce::String ((int)i), s.audioSettings.inputAudioMasks[i], m.audioSettings.inputAudioMasks[i]);

// Uses the member's name both as label and as access path, so the two cannot drift apart. SHOW
// (record) further down still reaches the models' member, because the name stands behind s. and m.
// and does not meet the local lambda called record.
#define SHOW(member) one (#member, s.member, m.member)
        SHOW (uiButtonMode);
        SHOW (menuSelected);
        SHOW (pgmScene);
        SHOW (pvwScene);
        SHOW (mediaPath);
        SHOW (mediaPathValid);
        SHOW (logsEnabled);
        SHOW (showName);
        SHOW (showFile);
        SHOW (switchingMode);
        SHOW (hdmiOut1);
        SHOW (hdmiOut2);
        SHOW (frameRate);
        SHOW (videoInRec);
        SHOW (ftbEnable);
        SHOW (sceneTransitionStatus);
        SHOW (activeTimes);
        SHOW (onAirMode);
        SHOW (record);
        SHOW (recordEnabled);
        SHOW (live);
        SHOW (liveEnabled);
        SHOW (transition);
        SHOW (transitionData);
        SHOW (invertWipe);
        SHOW (transitionTime);
        SHOW (unsavedScene);
        SHOW (pgmOverlay);
        SHOW (pvwOverlay);
        SHOW (mediaMeta);
        SHOW (logoFile);
        SHOW (logoEnable);
        SHOW (logoPosition);
        SHOW (wiredStatus);
        SHOW (wiredIpAddress);
        SHOW (wiredSubnetMask);
        SHOW (wiredGateway);
        SHOW (wifiEnabled);
        SHOW (wifiStatus);
        SHOW (wifiIpAddress);
        SHOW (wifiSsid);
        SHOW (wifiAccessPoints);
        SHOW (diskPresent);
        SHOW (diskName);
        SHOW (diskTotal);
        SHOW (diskUsed);
        SHOW (btDiscover);
        SHOW (btDeviceName);
        SHOW (btDeviceAddress);
        SHOW (newStreamBitRate);
        SHOW (streamsClearing);
#undef SHOW
        record ("masterDelay", s.masterDelay, m.masterDelay);
        record ("masterComp", s.masterComp, m.masterComp);

        for (size_t i = 0; i < (size_t)ZantorInfo::numScenes; ++i)
        {
            record ("scene" + juce::String ((int)i), s.scenes[i], m.scenes[i]);
            for (size_t j = 0; j < (size_t)ZantorInfo::numLayers; ++j)
                record ("scene" + juce::String ((int)i) + ".layer" + juce::String ((int)j), s.scenes[i].layers[j], m.scenes[i].layers[j]);
        }
        for (size_t i = 0; i < (size_t)ZantorInfo::numMediaFiles; ++i)
            record ("media" + juce::String ((int)i), s.mediaFiles[i], m.mediaFiles[i]);
        for (size_t i = 0; i < (size_t)ZantorInfo::numOverlayFiles; ++i)
            record ("overlay" + juce::String ((int)i), s.overlayFiles[i], m.overlayFiles[i]);
        for (size_t i = 0; i < (size_t)ZantorInfo::numVideoInputs; ++i)
            record ("video" + juce::String ((int)i), s.videoInputs[i], m.videoInputs[i]);
        for (size_t i = 0; i < (size_t)ZantorInfo::numAudioSources; ++i)
        {
            // This list has to leave out index, txRfId and wireless.uncarried: they stay separate
            // in linked models, and visiting them would give 0 crossings where the first test
            // wants 1.
            auto& a = s.audioSources[i];
            auto& b = m.audioSources[i];
            const auto n = "source" + juce::String ((int)i);
            one (n + ".enabled", a.enabled, b.enabled);
            one (n + ".position", a.position, b.position);
            one (n + ".name", a.name, b.name);
            one (n + ".level", a.level, b.level);
            one (n + ".listen", a.listen, b.listen);
            one (n + ".type", a.type, b.type);
            one (n + ".p48", a.p48, b.p48);
            for (size_t j = 0; j < a.mixes.size(); ++j)
                record (n + ".mix" + juce::String ((int)j), a.mixes[j], b.mixes[j]);
            record (n + ".dsp", a.dsp, b.dsp);
            record (n + ".eq", a.eq, b.eq);
            record (n + ".hpf", a.hpf, b.hpf);
            record (n + ".gate", a.gate, b.gate);
            record (n + ".comp", a.comp, b.comp);
            record (n + ".deesser", a.deesser, b.deesser);
            record (n + ".exciter", a.exciter, b.exciter);
            record (n + ".pan", a.pan, b.pan);
            auto& w = a.wireless;
            auto& x = b.wireless;
            one (n + ".wireless.state", w.state, x.state);
            one (n + ".wireless.type", w.type, x.type);
            one (n + ".wireless.connected", w.connected, x.connected);
            one (n + ".wireless.signalQuality", w.signalQuality, x.signalQuality);
            one (n + ".wireless.batteryLevel", w.batteryLevel, x.batteryLevel);
            one (n + ".wireless.charging", w.charging, x.charging);
            one (n + ".wireless.record", w.record, x.record);
            one (n + ".wireless.remoteMute", w.remoteMute, x.remoteMute);
            one (n + ".wireless.gainwiseMode", w.gainwiseMode, x.gainwiseMode);
            one (n + ".wireless.pad", w.pad, x.pad);
            record (n + ".usbHosting", a.usbHosting, b.usbHosting);
        }
        for (size_t i = 0; i < (size_t)ZantorInfo::numButtons; ++i)
            record ("button" + juce::String ((int)i), s.buttons[i], m.buttons[i]);
        for (size_t i = 0; i < (size_t)ZantorInfo::numAutoSwitchItems; ++i)
            record ("autoSwitch" + juce::String ((int)i), s.autoSwitchItems[i], m.autoSwitchItems[i]);
        for (size_t i = 0; i < (size_t)ZantorInfo::numStreams; ++i)
            record ("stream" + juce::String ((int)i), s.streams[i], m.streams[i]);
    }
};

/** Sets `from` to a new value and returns the number of changes `to` saw, checking that it
    took the value when it saw one. */
template <typename P>
int crossings (P& from, P& to)
{
    Counter<P> counter (to);
    from.set (bumped (from.get()));
    // A result of 0 means no notification, 1 a single crossing, 2 or more a repeated one, and -1 a
    // notification that left another value behind. The values are compared only after a
    // notification, so a pair that is not linked yields 0 although the two values now differ.
    if (counter.count > 0 && !(propertyValuesEqual (from.get(), to.get())))
        return -1;
    return counter.count;
}

struct Models
{
    std::unique_ptr<ZantorInfo> device = std::make_unique<ZantorInfo>();
    std::unique_ptr<ZantorInfo> pages = std::make_unique<ZantorInfo>();
};
} // namespace

TEST (ZantorMirroring, EveryLinkedMemberCrossesOnceEachWayAndNothingAfterUnlinking)
{
    Models m;
    // These values are in place before the link exists, so finding 50 and Deep in the pages' model
    // shows that linkAllWith brings the other model up to date instead of waiting for the next
    // change.
    m.device->frameRate.set (50);
    m.device->scenes[3].layers[9].name.set ("Deep");
    m.device->linkAllWith (*m.pages);
    EXPECT_EQ (m.pages->frameRate.get(), 50);
    EXPECT_EQ (m.pages->scenes[3].layers[9].name.get(), "Deep");

    int members = 0;
    LinkedMembers::visit (*m.device, *m.pages, [&] (const juce::String& what, auto& source, auto& mirror)
                          {
                              ++members;
                              EXPECT_EQ (crossings (source, mirror), 1) << what << " from the device's model";
                              // The mirror starts from the value it just received, so bumping it
                              // yields something new for the source as well; both directions are
                              // checked on the same pair without a reset.
                              EXPECT_EQ (crossings (mirror, source), 1) << what << " from the pages' model"; });
    // Guards against a walk that visits little or nothing, in which case the expectations inside
    // the lambda would pass unnoticed.
    EXPECT_GT (members, 2000);

    m.device->unlinkAllWith (*m.pages);
    LinkedMembers::visit (*m.device, *m.pages, [&] (const juce::String& what, auto& source, auto& mirror)
                          {
                              // From here the two sides drift apart, one bump each, and 0 says
                              // that neither heard the other.
                              EXPECT_EQ (crossings (source, mirror), 0) << what << " after unlinking";
                              EXPECT_EQ (crossings (mirror, source), 0) << what << " after unlinking"; });
}

TEST (ZantorMirroring, MembersLeftApartStayApart)
{
    Models m;
    m.device->linkAllWith (*m.pages);
    auto apart = [] (const char* what, auto& a, auto& b)
    {
        EXPECT_EQ (crossings (a, b), 0) << what;
        EXPECT_EQ (crossings (b, a), 0) << what;
    };
    apart ("showList", m.device->showList, m.pages->showList);
    apart ("pipLayouts", m.device->pipLayouts, m.pages->pipLayouts);
    apart ("autoSwitchingEnabled", m.device->autoSwitchingEnabled, m.pages->autoSwitchingEnabled);
    apart ("scratch scene name", m.device->scratchScene.name, m.pages->scratchScene.name);
    apart ("scratch layer", m.device->scratchScene.layers[0].index, m.pages->scratchScene.layers[0].index);
    apart ("source index", m.device->audioSources[4].index, m.pages->audioSources[4].index);
    apart ("txRfId", m.device->audioSources[4].txRfId, m.pages->audioSources[4].txRfId);
    apart ("uncarried", m.device->audioSources[4].wireless.uncarried, m.pages->audioSources[4].wireless.uncarried);

    int deviceSide = 0, pagesSide = 0;
    std::vector<sigslot::scoped_connection> c;
    // The loop works because the four members are signals of one type, so their addresses form a
    // single initializer list. One shared counter per model tells which side was notified, not
    // which signal.
    for (auto* s : {&m.device->device.refresh, &m.device->requestShow, &m.device->requestPipLayouts, &m.device->scratchScene.addLayer})
        c.emplace_back (s->connect ([&]
                                    { ++deviceSide; }));
    for (auto* s : {&m.pages->device.refresh, &m.pages->requestShow, &m.pages->requestPipLayouts, &m.pages->scratchScene.addLayer})
        c.emplace_back (s->connect ([&]
                                    { ++pagesSide; }));
    m.pages->device.refresh();
    m.pages->requestShow();
    m.pages->requestPipLayouts();
    m.pages->scratchScene.addLayer();
    EXPECT_EQ (deviceSide, 0);
    // The pages' model has raised four signals of its own, which is where the expected 4 comes
    // from. These two device signals must not add to it; forwarding them would give 6.
    m.device->device.refresh();
    m.device->requestShow();
    EXPECT_EQ (pagesSide, 4);
}

TEST (ZantorMirroring, RequestsTravelFromThePagesAndTheScanReportBack)
{
    Models m;
    m.device->linkAllWith (*m.pages);
    std::vector<juce::String> reached;
    std::vector<sigslot::scoped_connection> c;
    // Takes a signal with whatever arguments it has and records only the name. The name pointer is
    // copied into the slot because the parameter ends with the call, while reached is held by
    // reference and must outlive the connections in c.
    auto watch = [&] (auto& signal, const char* name)
    {
        c.emplace_back (signal.connect ([&reached, name] (const auto&...)
                                        { reached.push_back (name); }));
    };
    auto& d = *m.device;
    watch (d.device.timeGet, "timeGet");
    watch (d.device.pipLayoutElementChanged, "pipLayoutElementChanged");
    watch (d.addPipScene, "addPipScene");
    watch (d.addScene, "addScene");
    watch (d.clearScene, "clearScene");
    watch (d.moveScene, "moveScene");
    watch (d.loadShow, "loadShow");
    watch (d.scenes[6].addLayer, "addLayer");
    watch (d.scenes[6].deleteLayer, "deleteLayer");
    watch (d.scenes[6].moveLayer, "moveLayer");
    watch (d.mediaFileCommand, "mediaFileCommand");
    watch (d.mediaFileDelete, "mediaFileDelete");
    watch (d.moveMediaFile, "moveMediaFile");
    watch (d.overlayFileCommand, "overlayFileCommand");
    watch (d.overlayFileDelete, "overlayFileDelete");
    watch (d.moveOverlayFile, "moveOverlayFile");
    watch (d.audioSources[26].link, "link");
    watch (d.audioSources[26].unlink, "unlink");
    watch (d.audioSources[26].reset, "reset");
    watch (d.wifiScan, "wifiScan");
    watch (d.wifiConnect, "wifiConnect");
    watch (d.wifiDelete, "wifiDelete");
    watch (d.btUnpair, "btUnpair");
    watch (d.addStream, "addStream");
    watch (d.deleteStream, "deleteStream");
    watch (m.pages->wifiScanComplete, "wifiScanComplete");

    // Raises 25 requests on the given model, each matching one watch above. Scene 6 and source 26
    // stand for their whole lists, so the indexes here and in the watches have to agree.
    auto emitAll = [] (ZantorInfo& p)
    {
        p.device.timeGet();
        p.device.pipLayoutElementChanged ({0, {1, "cam"}});
        p.addPipScene (1);
        p.addScene (2);
        p.clearScene (3);
        p.moveScene ({1, 2});
        p.loadShow ("Demo");
        p.scenes[6].addLayer();
        p.scenes[6].deleteLayer (1);
        p.scenes[6].moveLayer ({0, 1});
        p.mediaFileCommand ({0, "a.mp4"});
        p.mediaFileDelete (0);
        p.moveMediaFile ({0, 1});
        p.overlayFileCommand ({0, "a.png"});
        p.overlayFileDelete (0);
        p.moveOverlayFile ({0, 1});
        p.audioSources[26].link();
        p.audioSources[26].unlink();
        p.audioSources[26].reset();
        p.wifiScan();
        p.wifiConnect ({"Net", "key"});
        p.wifiDelete();
        p.btUnpair();
        p.addStream();
        p.deleteStream (0);
    };
    emitAll (*m.pages);
    d.wifiScanComplete();
    // 25 requests from the pages plus the scan report from the device. Only the total is compared,
    // so a lost or doubled delivery shows as a different count.
    EXPECT_EQ (reached.size(), 26u);

    // The device's own requests do not travel to the pages, nor the pages' scan report back.
    reached.clear();
    // Dropping the earlier connections matters: the device's own loadShow is watched in the first
    // part and would otherwise be recorded when it is raised below.
    c.clear();
    watch (m.pages->loadShow, "pages' loadShow");
    watch (d.wifiScanComplete, "device's wifiScanComplete");
    d.loadShow ("Demo");
    m.pages->wifiScanComplete();
    EXPECT_TRUE (reached.empty());

    m.device->unlinkAllWith (*m.pages);
    c.clear();
    watch (d.loadShow, "loadShow");
    watch (d.scenes[6].deleteLayer, "deleteLayer");
    m.pages->loadShow ("Other");
    m.pages->scenes[6].deleteLayer (2);
    EXPECT_TRUE (reached.empty()) << "forwarded requests reach nobody after unlinking";
}

TEST (ZantorMirroring, RecordLinksMadeWithAListEndWhenTheListIsCleared)
{
    ZantorInfo::VideoInputInfo input, inputCopy;
    ZantorInfo::SceneInfo scene, sceneCopy;
    ZantorInfo::MediaFileInfo media, mediaCopy;
    ZantorInfo::OverlayFileInfo overlay, overlayCopy;
    // Holds the connections made by the four link calls. Declared after the records, it is
    // destroyed before them, so links still in it end while both records exist.
    ZantorInfo::Connections list;
    ZantorInfo::linkVideoInput (input, inputCopy, &list);
    ZantorInfo::linkScene (scene, sceneCopy, &list);
    ZantorInfo::linkMediaFile (media, mediaCopy, &list);
    ZantorInfo::linkOverlayFile (overlay, overlayCopy, &list);

    int addLayers = 0;
    sigslot::scoped_connection c = scene.addLayer.connect ([&]
                                                           { ++addLayers; });
    // Three values start at the copy and the overlay's at the original, so the links are seen
    // working in both directions. 0.5 and 0.75 are exact in binary, which allows the plain
    // equality below.
    inputCopy.engHue.set (0.5f);
    sceneCopy.layers[3].name.set ("Cam");
    mediaCopy.envelopeDragging.set (true);
    overlay.transformDragging.set (true);
    sceneCopy.addLayer();
    EXPECT_EQ (input.engHue.get(), 0.5f);
    EXPECT_EQ (scene.layers[3].name.get(), "Cam");
    EXPECT_TRUE (media.envelopeDragging.get());
    EXPECT_TRUE (overlayCopy.transformDragging.get());
    EXPECT_EQ (addLayers, 1);

    // One clear ends the four links together. The later writes use new values, so a surviving link
    // would show up as 0.75, Other, a flipped flag or a count of 2.
    list.clear();
    inputCopy.engHue.set (0.75f);
    sceneCopy.layers[3].name.set ("Other");
    mediaCopy.envelopeDragging.set (false);
    overlay.transformDragging.set (false);
    sceneCopy.addLayer();
    EXPECT_EQ (input.engHue.get(), 0.5f);
    EXPECT_EQ (scene.layers[3].name.get(), "Cam");
    EXPECT_TRUE (media.envelopeDragging.get());
    EXPECT_TRUE (overlayCopy.transformDragging.get());
    EXPECT_EQ (addLayers, 1);
}

TEST (ZantorMirroring, RecordLinksMadeWithoutAListEndWithTheirUnlink)
{
    ZantorInfo::WirelessState w, wCopy;
    std::array<ZantorInfo::AutoSwitchItem, ZantorInfo::numAutoSwitchItems> items, itemsCopy;
    ZantorInfo::VideoInputInfo input, inputCopy;
    // No list is passed, so these links last until the matching unlink function is called with the
    // same two records.
    ZantorInfo::linkWirelessState (w, wCopy);
    ZantorInfo::linkAutoSwitchItems (items, itemsCopy);
    ZantorInfo::linkVideoInput (input, inputCopy);
    wCopy.batteryLevel.set (40);
    itemsCopy[12].priority.set (ZantorInfo::AutoSwitchingPriority (3));
    input.name.set ("Cam");
    EXPECT_EQ (w.batteryLevel.get(), 40);
    EXPECT_EQ ((int)items[12].priority.get(), 3);
    EXPECT_EQ (inputCopy.name.get(), "Cam");

    ZantorInfo::unlinkWirelessState (w, wCopy);
    ZantorInfo::unlinkAutoSwitchItems (items, itemsCopy);
    ZantorInfo::unlinkVideoInput (input, inputCopy);
    wCopy.batteryLevel.set (41);
    itemsCopy[12].priority.set (ZantorInfo::AutoSwitchingPriority (1));
    input.name.set ("Other");
    EXPECT_EQ (w.batteryLevel.get(), 40);
    EXPECT_EQ ((int)items[12].priority.get(), 3);
    EXPECT_EQ (inputCopy.name.get(), "Cam");
}
