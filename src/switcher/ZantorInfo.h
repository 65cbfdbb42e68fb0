#pragma once

// The video switcher's state model: every value the program knows of one switcher, as
// observable properties, and the requests that only cause a message as bare signals.
// The model never talks to the switcher; the remote control keeps it in step.
//
// Built here: the device settings, user-interface, storage and network groups and the
// value records other layers name. The show, media, video-input, audio-mixer and
// auto-switching groups are added by the switcher model's own work.
//
// Moved, never copied: a moved-to model keeps every value and starts with no listeners.

#include "sync/Property.h"
#include "sync/RecordSignal.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

/** How a switcher is reached: 0 wired, 1 wireless, 2 wired link-local (shown as "USB"),
    3 other or unknown. */
enum ZantorTransportType : int32_t
{
    zantorWired = 0,
    zantorWireless = 1,
    zantorLinkLocal = 2,
    zantorUnknownTransport = 3
};

class ZantorInfo
{
public:
    /** Language of the switcher's own menus; 0 English. */
    enum LanguageType : int32_t
    {
        english = 0
    };

    /** Firmware channel the switcher updates from. */
    enum ZantorUpdateMode : int32_t
    {
    };

    /** Role of the switcher's first USB port. */
    enum UsbRoleType : int32_t
    {
    };

    /** State of a network link. */
    enum ConnectionStatus : int32_t
    {
    };

    /** Position, size and crop of a layer: four integers, four floats, four integers. */
    struct TransformInfo
    {
        int32_t i0 = 0, i1 = 0, i2 = 0, i3 = 0;
        float f0 = 0.0f, f1 = 0.0f, f2 = 0.0f, f3 = 0.0f;
        int32_t i4 = 0, i5 = 0, i6 = 0, i7 = 0;

        /** All twelve members take part in equality. */
        auto tie() const { return std::tie (i0, i1, i2, i3, f0, f1, f2, f3, i4, i5, i6, i7); }
    };

    /** Progress of a running transition: four integers. */
    struct TransitionStatusInfo
    {
        int32_t a = 0, b = 0, c = 0, d = 0;

        /** All four members take part in equality. */
        auto tie() const { return std::tie (a, b, c, d); }
    };

    /** One network found by a Wi-Fi scan. */
    struct WifiAccessPoint
    {
        juce::String ssid;
        bool connected = false;
        bool secured = false;
        float signalLevel = 0.0f;

        /** All four members take part in equality. */
        auto tie() const { return std::tie (ssid, connected, secured, signalLevel); }
    };

    /** One element of a picture-in-picture layout. */
    struct PipLayoutElement
    {
        int32_t value = 0;
        juce::String text;

        /** Both members take part in equality. */
        auto tie() const { return std::tie (value, text); }
    };

    /** Device settings. */
    struct DeviceSettings
    {
        Property_Base<juce::String> deviceName;
        Property_Base<LanguageType> language{english};
        Property_Base<juce::Time> timeDateTime;
        Property_Base<bool> time24H{false};
        Property_Base<int> timeZone{0};
        RecordSignal<> timeGet;
        Property_Base<float> brightness{0.0f};
        Property_Base<int> pipLayoutType{0};
        Property_Base<std::map<int32_t, PipLayoutElement>> pipLayoutElements;
        RecordSignal<> refresh;
        Property_Base<int> fan{127};
        Property_Base<ZantorUpdateMode> updateMode{ZantorUpdateMode (0)};
        Property_Base<UsbRoleType> usb1Role{UsbRoleType (0)};

        DeviceSettings() = default;
        DeviceSettings (DeviceSettings&&) = default;
    };

    /** One audio source of the switcher's mixer (identity and switches; its mix sends and
        processing blocks belong to the audio mixer's model). */
    struct AudioSource
    {
        int version = 2;
        Property_Base<bool> enabled{false};
        Property_Base<int> position{-1};
        Property_Base<std::string> name;
        Property_Base<int> level{0};
        Property_Base<bool> listen{false};
        Property_Base<bool> p48{false};
        Property_Base<int> index{0};
        RecordSignal<> link;
        RecordSignal<> unlink;
        RecordSignal<> reset;
        Property_Base<std::string> txRfId;

        AudioSource() = default;
        AudioSource (AudioSource&&) = default;
    };

    static constexpr int numAudioSources = 27;

    int version = 4;
    DeviceSettings device;
    std::array<AudioSource, numAudioSources> audioSources;

    Property_Base<juce::String> menuSelected;
    Property_Base<bool> logsEnabled{false};

    Property_Base<bool> diskPresent{false};
    Property_Base<juce::String> diskName;
    Property_Base<uint64_t> diskTotal{0};
    Property_Base<uint64_t> diskUsed{0};

    Property_Base<ConnectionStatus> wiredStatus{ConnectionStatus (0)};
    Property_Base<juce::String> wiredIpAddress;
    Property_Base<juce::String> wiredSubnetMask;
    Property_Base<juce::String> wiredGateway;
    Property_Base<bool> wifiEnabled{false};
    Property_Base<ConnectionStatus> wifiStatus{ConnectionStatus (0)};
    Property_Base<juce::String> wifiSsid;
    Property_Base<juce::String> wifiIpAddress;
    Property_Base<std::vector<WifiAccessPoint>> wifiAccessPoints;
    RecordSignal<> wifiScan;
    RecordSignal<> wifiScanComplete;
    RecordSignal<std::pair<juce::String, juce::String>> wifiConnect;
    RecordSignal<> wifiDelete;
    Property_Base<bool> btDiscover{false};
    Property_Base<juce::String> btDeviceName;
    Property_Base<juce::String> btDeviceAddress;
    RecordSignal<> btUnpair;

    /** Builds the model with its initial values; numbers the audio sources 0 to 26. */
    ZantorInfo();
    /** Takes every value over; the new model's property signals start without listeners. */
    ZantorInfo (ZantorInfo&&) = default;
    ZantorInfo (const ZantorInfo&) = delete;
    ZantorInfo& operator= (const ZantorInfo&) = delete;

    /** Links every property of the two models both ways (the switcher's model is the source)
        and forwards each request of the second to the first, collecting the connections. */
    static void linkAllWith (ZantorInfo& switcher, ZantorInfo& slot, std::vector<sigslot::scoped_connection>& connections);
};
