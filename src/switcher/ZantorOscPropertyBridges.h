#pragma once

// The bridges through which the remote control keeps the switcher's show, device, network,
// logo, stream-profile and video-input properties in step: each sends its property's local
// changes, and the reply handlers store received values through it (setFromOther), so a
// received value is never sent back. The remote control builds them with their senders;
// these are only the holders.

#include "switcher/ZantorInfo.h"
#include "sync/OSCPropertyBridge.h"

#include <juce_core/juce_core.h>

#include <memory>

/** A bridge whose property travels as itself (bool, int, float, text, time, numeric enum). */
template <typename T>
using ZantorSameBridge = std::unique_ptr<OSCPropertyBridge<T, T>>;

/** A bridge of an enumeration that travels as one of its table's texts. */
template <typename Enum>
using ZantorTextBridge = std::unique_ptr<OSCPropertyBridge<Enum, juce::String>>;

/** The device-level and network bridges. The three receive-only ones (wifiStatus,
    wiredStatus, logsEnabled) send nothing: they exist so that replies are stored without
    echo. */
struct ZantorDeviceBridges
{
    ZantorSameBridge<juce::String> deviceName;
    ZantorTextBridge<ZantorInfo::LanguageType> language;
    ZantorSameBridge<juce::Time> timeDateTime;
    ZantorSameBridge<bool> time24H;
    ZantorSameBridge<int> timeZone;
    ZantorSameBridge<float> brightness;
    ZantorSameBridge<int> fan;
    ZantorSameBridge<ZantorInfo::UsbRoleType> usb1Role;
    ZantorSameBridge<int> pipLayoutType;
    ZantorSameBridge<ZantorInfo::ZantorUpdateMode> updateMode;
    ZantorSameBridge<bool> wifiEnabled;
    ZantorSameBridge<ZantorInfo::ConnectionStatus> wifiStatus;
    ZantorSameBridge<ZantorInfo::ConnectionStatus> wiredStatus;
    ZantorSameBridge<bool> btDiscover;
    ZantorSameBridge<bool> logsEnabled;
};

/** The show-wide bridges ("/show/..."). */
struct ZantorShowBridges
{
    ZantorSameBridge<juce::String> showName;
    ZantorTextBridge<ZantorInfo::SwitchingModeType> switchingMode;
    ZantorTextBridge<ZantorInfo::HdmiOutputType> hdmiOut1;
    ZantorTextBridge<ZantorInfo::HdmiOutputType> hdmiOut2;
    ZantorSameBridge<int> frameRate;
    ZantorSameBridge<bool> videoInRec;
    ZantorSameBridge<bool> ftbEnable;
    ZantorSameBridge<bool> record;
    ZantorSameBridge<bool> live;
    ZantorTextBridge<ZantorInfo::OnAirModeType> onAirMode;
    ZantorTextBridge<ZantorInfo::TransitionType> transition;
    ZantorTextBridge<ZantorInfo::TransitionSubType> transitionData;
    ZantorSameBridge<bool> invertWipe;
    ZantorSameBridge<int> transitionTime;
};

/** The show logo's bridges. */
struct LogoBridges
{
    ZantorSameBridge<juce::String> logoFile;
    ZantorSameBridge<bool> logoEnable;
    ZantorSameBridge<ZantorInfo::LogoJustification> logoPosition;
};

/** The bridges of one stream-profile slot ("/show/stream/<slot+1>/<key>"). */
struct StreamBridges
{
    ZantorSameBridge<bool> enabled;
    ZantorSameBridge<juce::String> name;
    ZantorSameBridge<juce::String> server;
    ZantorSameBridge<juce::String> streamKey;
    /** Sent only while the slot is in use. */
    ZantorTextBridge<ZantorInfo::StreamQuality> bitRate;
};

/** The bridge of a video input's source selection, which the switcher reports as two
    texts in two messages ("source" kind and "sub_source" number). It keeps the last of
    each and stores the selection once both are known. */
class VideoSourceTypeBridge : public OSCPropertyBridge<ZantorInfo::VideoSourceType, ZantorInfo::VideoSourceType>
{
public:
    using OSCPropertyBridge::OSCPropertyBridge;

    /** Stores, without echo and only when it differs, the selection the two last texts
        name; nothing while either text is still empty. */
    void update();

    /** The last "source" text received ("hdmi", "uvc", ...); empty at first. */
    juce::String sourceText;
    /** The last "sub_source" text received (the connector number); empty at first. */
    juce::String subSourceText;
};

/** The bridges of one video input ("/videoIn/<input+1>/<key>", one string each). */
struct VideoInputBridges
{
    ZantorSameBridge<juce::String> name;
    std::unique_ptr<VideoSourceTypeBridge> source;
    ZantorTextBridge<ZantorInfo::KeyModeType> keyMode;
    ZantorSameBridge<MultiLayerSource::Type> bkgSource;
    ZantorSameBridge<bool> keyAdvanced;
    ZantorSameBridge<juce::String> sourceFile;
    ZantorSameBridge<uint32_t> chromaKeyColour;
    ZantorSameBridge<float> engHue;
    ZantorSameBridge<float> engA;
    ZantorSameBridge<float> engB;
    ZantorSameBridge<float> engKeyLift;
    ZantorSameBridge<float> engKeyGain;
    ZantorSameBridge<float> engLumaSup;
    ZantorSameBridge<float> engLumaComp;
    ZantorSameBridge<float> engMaskX;
    ZantorSameBridge<float> engMaskY;
    ZantorSameBridge<float> engMaskW;
    ZantorSameBridge<float> engMaskH;
    ZantorSameBridge<bool> engKeyBypass;
};
