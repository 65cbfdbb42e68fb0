#pragma once

// The video switcher's state model: every value the program knows of one switcher, as
// observable properties, and the requests that only cause a message as bare signals.
// The model never talks to the switcher; the remote control keeps it in step.
//
// Moved, never copied: a moved-to model keeps every value and its properties start with
// no listeners (an audio source's own send links are made again).

#include "devices/WirelessDevice.h"
#include "switcher/AudioInputSource.h"
#include "switcher/MultiLayerSource.h"
#include "switcher/NimblPad.h"
#include "sync/Property.h"
#include "sync/RecordSignal.h"
#include "sync/TdSyncEnums.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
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

/** Mode of the switcher's buttons as it reports it (pages, set-up and inspect modes). */
enum eButtonMode : int32_t
{
    buttonModeScenes = 0
};

class ZantorInfo : public ZantorAudioRecords
{
public:
    /** Language of the switcher's own menus. */
    enum LanguageType : int32_t
    {
        english = 0,
        spanish = 1,
        french = 2,
        italian = 3,
        portuguese = 4,
        german = 5,
        russian = 6
    };

    /** Firmware channel the switcher updates from. */
    enum ZantorUpdateMode : int32_t
    {
    };

    /** Role of the switcher's first USB port. */
    enum UsbRoleType : int32_t
    {
    };

    /** State of a network link (2 is not used). */
    enum ConnectionStatus : int32_t
    {
        notConnected = 0,
        connecting = 1,
        connected = 3
    };

    /** How a scene reaches the program. */
    enum SwitchingModeType : int32_t
    {
        switchInstant = 0,
        switchPreview = 1,
        switchStudioLeft = 2,
        switchStudioRight = 3
    };

    /** What the on-air button starts. */
    enum OnAirModeType : int32_t
    {
        onAirStream = 0,
        onAirRecord = 1,
        onAirRecordStream = 2
    };

    /** What an HDMI output shows. */
    enum HdmiOutputType : int32_t
    {
        hdmiProgram = 0,
        hdmiPreview = 1,
        hdmiMulti = 2,
        hdmiInput1 = 3
    };

    /** Keying of a video input. */
    enum KeyModeType : int32_t
    {
        keyNone = 0,
        keyChroma = 1,
        keyLuma = 2
    };

    /** Transition between scenes. */
    enum TransitionType : int32_t
    {
        transitionCut = 0,
        transitionFade = 1,
        transitionDip = 2,
        transitionWipe = 3,
        transitionEffect = 4,
        transitionStinger = 5
    };

    /** Pattern of a transition. */
    enum TransitionSubType : int32_t
    {
        patternNone = 0,
        patternDipBlack = 1,
        patternLeftRight = 2,
        patternTopBottom = 3,
        patternBoxTopLeft = 4,
        patternBoxTopRight = 5,
        patternBoxBottomRight = 6,
        patternBoxBottomLeft = 7,
        patternCorners = 8,
        patternBarndoorVertical = 9,
        patternBarndoorHorizontal = 10,
        patternDiagonal1 = 11,
        patternDiagonal2 = 12
    };

    /** Bit rate of a stream profile. */
    enum StreamQuality : int32_t
    {
        streamLow = 0,
        streamMedium = 1,
        streamHigh = 2
    };

    /** Corner the logo sits in. */
    enum LogoJustification : int32_t
    {
        logoTopLeft = 0,
        logoTopRight = 1,
        logoBottomLeft = 2,
        logoBottomRight = 3
    };

    /** What follows the end of a clip. */
    enum WhenFinishedType : int32_t
    {
        finishedNone = 0,
        finishedLoop = 1,
        finishedScene = 2,
        finishedMedia = 3
    };

    /** Physical source of a video input: HDMI connectors 1 to 4, USB cameras 1 to 4, none. */
    enum VideoSourceType : int32_t
    {
        videoHdmi1 = 0,
        videoHdmi4 = 3,
        videoUvc1 = 4,
        videoUvc4 = 7,
        videoNone = 8
    };

    /** Kind of headphones on an output. */
    enum HeadphoneType : int32_t
    {
        Yorvel = 0,
        HighSensitivity = 1,
        LowSensitivity = 2
    };

    /** Multitrack mode of recording and USB. */
    enum MultitrackType : int32_t
    {
        Off = 0,
        PreFader = 1,
        PostFader = 2
    };

    /** Mix selected for an output. */
    enum OutputMixSelection : int32_t
    {
    };

    /** Unit the master delay is shown in. */
    enum AudioDelayUnit : int32_t
    {
    };

    /** Priority of an auto-switching item. */
    enum AutoSwitchingPriority : int32_t
    {
    };

    /** The mixes a source sends to, in send order (the audio mixer window's strips). */
    enum MixType : int32_t
    {
        mixStream = 0,
        mixPhones1,
        mixPhones2,
        mixMonitor,
        mixRecording,
        mixBluetooth,
        mixUsb1,
        mixUsb1Chat,
        mixUsbSecondary,
        mixUsb3Hosted,
        mixUsb4Hosted,
        mixUsb2Hosted
    };

    /** Kind of an audio source as the audio mixer window's source buttons show it. */
    enum AudioSourceType : int32_t
    {
    };

    /** Position, size and crop of a layer: the full frame of its source (source pixels),
        the part of the source shown (source pixels) and where that part sits on the
        1920 x 1080 program picture (canvas pixels). A default transform covers the whole
        frame. The device scales cropRect onto outputRect. */
    struct TransformInfo
    {
        juce::Rectangle<int> sourceRect{0, 0, 1920, 1080};
        juce::Rectangle<float> cropRect{0.0f, 0.0f, 1920.0f, 1080.0f};
        juce::Rectangle<int> outputRect{0, 0, 1920, 1080};

        /** All three rectangles take part in equality; the crop by its four floats, so a
            NaN from the wire compares equal to itself and linked copies settle. */
        auto tie() const
        {
            return std::tuple (sourceRect, cropRect.getX(), cropRect.getY(), cropRect.getWidth(), cropRect.getHeight(), outputRect);
        }

        /** Copies with one part replaced, so an edit names only what it changes. */
        TransformInfo withOutputX (int x) const
        {
            auto t = *this;
            t.outputRect.setX (x);
            return t;
        }
        TransformInfo withOutputY (int y) const
        {
            auto t = *this;
            t.outputRect.setY (y);
            return t;
        }
        TransformInfo withOutputRect (juce::Rectangle<int> r) const
        {
            auto t = *this;
            t.outputRect = r;
            return t;
        }
        TransformInfo withCropRect (juce::Rectangle<float> r) const
        {
            auto t = *this;
            t.cropRect = r;
            return t;
        }
    };

    /** Progress of a running transition: two scene indexes (-1 none) and two values kept
        as reported. */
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

    /** One element of a picture-in-picture layout: its source kind (a MultiLayerSource::Type
        value) and source file. */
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
        /** A request to change one layout element. */
        RecordSignal<std::pair<int32_t, PipLayoutElement>> pipLayoutElementChanged;
        RecordSignal<> refresh;
        Property_Base<int> fan{127};
        Property_Base<ZantorUpdateMode> updateMode{ZantorUpdateMode (0)};
        Property_Base<UsbRoleType> usb1Role{UsbRoleType (0)};

        DeviceSettings() = default;
        DeviceSettings (DeviceSettings&&) = default;
    };

    /** The switcher-wide audio settings. */
    struct AudioSettings
    {
        static constexpr int numOutputMixSelections = 11;

        int version = 8;
        Property_Base<HeadphoneType> phones1Type{HeadphoneType (0)};
        Property_Base<HeadphoneType> phones2Type{HeadphoneType (0)};
        Property_Base<MultitrackType> recMulti{MultitrackType (0)};
        Property_Base<MultitrackType> usbMulti{MultitrackType (0)};
        Property_Base<bool> recBypassProc{false};
        Property_Base<bool> usbBypassProc{false};
        Property_Base<bool> hdmiOutEnabled{true};
        Property_Base<bool> fixedLevel{false};
        std::array<Property_Base<OutputMixSelection>, numOutputMixSelections> outputMixSelections{
            OutputMixSelection (0), OutputMixSelection (0), OutputMixSelection (0), OutputMixSelection (0),
            OutputMixSelection (1), OutputMixSelection (0), OutputMixSelection (1), OutputMixSelection (1),
            OutputMixSelection (0), OutputMixSelection (0), OutputMixSelection (0)};
        // The mask lists never change length: their entries are observed one by one.
        std::vector<Property_Base<uint64_t>> sceneAudioMasks = std::vector<Property_Base<uint64_t>> (7);
        std::vector<Property_Base<uint64_t>> mediaAudioMasks = std::vector<Property_Base<uint64_t>> (7);
        std::vector<Property_Base<uint64_t>> inputAudioMasks = std::vector<Property_Base<uint64_t>> (6);

        AudioSettings() = default;
        /** Moves the values; the masks are moved one by one, so that, as everywhere else in
            the model, the new entries start without listeners. */
        AudioSettings (AudioSettings&& other);

        /** The single properties in order, for linking two records. */
        auto linkedProperties()
        {
            return std::tie (phones1Type, phones2Type, recMulti, usbMulti, recBypassProc, usbBypassProc, hdmiOutEnabled, fixedLevel);
        }
    };

    /** The master delay. */
    struct MasterDelay
    {
        Property_Base<bool> on{false};
        Property_Base<AudioDelayUnit> displayUnit{AudioDelayUnit (1)};
        Property_Base<int> valueMs{0};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (on, displayUnit, valueMs); }
    };

    /** One layer of a scene; the slot is empty while index is -1. */
    struct LayerInfo
    {
        Property_Base<int> index{-1};
        Property_Base<MultiLayerSource::Type> source{MultiLayerSource::none};
        Property_Base<juce::String> sourceFile;
        Property_Base<juce::String> name;
        Property_Base<TransformInfo> transform;
        Property_Base<bool> transformDragging{false};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (index, source, sourceFile, name, transform, transformDragging); }
    };

    static constexpr int numLayers = 10;

    /** One scene with its layers. */
    struct SceneInfo
    {
        Property_Base<juce::String> name;
        Property_Base<int> layout{-1};
        Property_Base<bool> borderEnable{false};
        Property_Base<int> borderSize{2};
        Property_Base<juce::Colour> borderColour{juce::Colour (0xff2c2c2cu)};
        Property_Base<bool> borderSizeDragging{false};
        std::array<LayerInfo, numLayers> layers;
        RecordSignal<> addLayer;
        RecordSignal<int> deleteLayer;
        RecordSignal<std::pair<int, int>> moveLayer;

        SceneInfo() = default;
        SceneInfo (SceneInfo&&) = default;

        /** The single properties in order, for linking two records. */
        auto linkedProperties() { return std::tie (name, layout, borderEnable, borderSize, borderColour, borderSizeDragging); }
    };

    /** One media-file slot: a clip or still with its trim points and pad behaviour. */
    struct MediaFileInfo
    {
        Property_Base<juce::String> name;
        Property_Base<juce::String> filePath;
        Property_Base<float> mediaInStart{0.0f};
        Property_Base<float> mediaInEnd{0.0f};
        Property_Base<float> mediaOutStart{1.0f};
        Property_Base<float> mediaOutEnd{1.0f};
        Property_Base<NimblPad::PressModeType> pressMode{NimblPad::toggle};
        Property_Base<bool> replay{false};
        Property_Base<WhenFinishedType> nextSceneType{finishedNone};
        Property_Base<bool> envelopeDragging{false};

        /** Moves the end; with keepFade the fade-out keeps its length. Pulls the start down. */
        void setMediaOutEnd (float value, bool keepFade);
        /** Moves the fade-out start, kept between the start and the end; pulls the fade-in end. */
        void setMediaOutStart (float value);
        /** Moves the fade-in end, kept between the start and the end; pushes the fade-out start. */
        void setMediaInEnd (float value);
        /** Moves the start (pushing the end when it passes it); with keepFade the fade-in
            keeps its length. */
        void setMediaInStart (float value, bool keepFade);

        /** The members in order, for linking two records. */
        auto linkedProperties()
        {
            return std::tie (name, filePath, mediaInStart, mediaInEnd, mediaOutStart, mediaOutEnd, pressMode, replay, nextSceneType, envelopeDragging);
        }
    };

    /** One overlay slot with its placement. */
    struct OverlayFileInfo
    {
        Property_Base<juce::String> name;
        Property_Base<juce::String> filePath;
        Property_Base<TransformInfo> transform;
        Property_Base<bool> transformDragging{false};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (name, filePath, transform, transformDragging); }
    };

    /** One video input with its source and keyer settings. */
    struct VideoInputInfo
    {
        Property_Base<int> index{-1};
        Property_Base<juce::String> name;
        Property_Base<VideoSourceType> source{videoNone};
        Property_Base<juce::String> standard;
        Property_Base<KeyModeType> keyMode{keyNone};
        Property_Base<uint32_t> chromaKeyColour{0xff00u};
        Property_Base<MultiLayerSource::Type> bkgSource{MultiLayerSource::none};
        Property_Base<bool> keyAdvanced{false};
        Property_Base<juce::String> sourceFile;
        Property_Base<float> engHue{0.0f};
        Property_Base<float> engA{0.25f};
        Property_Base<float> engB{0.0f};
        Property_Base<float> engKeyLift{0.0f};
        Property_Base<float> engKeyGain{0.0f};
        Property_Base<float> engLumaSup{0.0f};
        Property_Base<float> engLumaComp{0.0f};
        Property_Base<float> engMaskX{0.0f};
        Property_Base<float> engMaskY{0.0f};
        Property_Base<float> engMaskW{1.0f};
        Property_Base<float> engMaskH{1.0f};
        Property_Base<bool> engKeyBypass{false};

        /** The members in order, for linking two records. */
        auto linkedProperties()
        {
            return std::tie (index, name, source, standard, keyMode, chromaKeyColour, bkgSource, keyAdvanced, sourceFile,
                             engHue, engA, engB, engKeyLift, engKeyGain, engLumaSup, engLumaComp,
                             engMaskX, engMaskY, engMaskW, engMaskH, engKeyBypass);
        }
    };

    /** State of the radio microphone paired to an audio source. */
    struct WirelessState
    {
        Property_Base<WirelessDevice::PairingState> state{WirelessDevice::notPaired};
        Property_Base<WirelessMicrophoneType> type{WirelessMicrophoneType (5)};
        Property_Base<bool> connected{false};
        Property_Base<int> signalQuality{0};
        Property_Base<int> uncarried{0}; // reported by nobody; kept for the record's layout
        Property_Base<int> batteryLevel{0};
        Property_Base<bool> charging{false};
        Property_Base<bool> record{false};
        Property_Base<bool> remoteMute{false};
        Property_Base<WirelessDevice::GainwiseMode> gainwiseMode{WirelessDevice::GainwiseMode (2)};
        Property_Base<bool> pad{false};

        /** The members in order, for linking two records; the uncarried int stays apart. */
        auto linkedProperties()
        {
            return std::tie (state, type, connected, signalQuality, batteryLevel, charging, record, remoteMute, gainwiseMode, pad);
        }
    };

    /** The USB microphone hosted by an audio source. */
    struct UsbHostingState
    {
        Property_Base<uint16_t> pid{0};
        Property_Base<bool> updateRequired{false};
        Property_Base<HighPassFiltrable> hpf{highPassOff};
        Property_Base<bool> hfboost{false};
        Property_Base<bool> pad{false};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (pid, updateRequired, hpf, hfboost, pad); }
    };

    static constexpr int numMixSends = 12;

    /** One audio source of the switcher's mixer. */
    struct AudioSource : public AudioInputSource<numMixSends>
    {
        Property_Base<int> index{0};
        RecordSignal<> link;
        RecordSignal<> unlink;
        RecordSignal<> reset;
        WirelessState wireless;
        UsbHostingState usbHosting;
        Property_Base<std::string> txRfId;

        AudioSource() = default;
        AudioSource (AudioSource&&) = default;

        /** The source's defaults, then the wireless and USB-hosting states and the
            transmitter id; keeps index and version. */
        void resetToDefaults() override;
    };

    /** One of the device's buttons. */
    struct ButtonInfo
    {
        Property_Base<int> colour{0};
        Property_Base<bool> pressed{false};
        Property_Base<bool> flash{false};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (colour, pressed, flash); }
    };

    /** One item of the auto-switching list. */
    struct AutoSwitchItem
    {
        Property_Base<bool> enabled{false};
        Property_Base<AutoSwitchingPriority> priority{AutoSwitchingPriority (1)};
        Property_Base<uint64_t> linksMask{0};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (enabled, priority, linksMask); }
    };

    /** One stream profile; not in use while index is -1. */
    struct StreamInfo
    {
        Property_Base<int> index{-1};
        Property_Base<bool> enabled{false};
        Property_Base<juce::String> name;
        Property_Base<juce::String> server;
        Property_Base<juce::String> streamKey;
        Property_Base<StreamQuality> bitRate{streamMedium};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (index, enabled, name, server, streamKey, bitRate); }
    };

    static constexpr int numScenes = 7;
    static constexpr int numMediaFiles = 7;
    static constexpr int numOverlayFiles = 7;
    static constexpr int numVideoInputs = 6;
    static constexpr int numAudioSources = 27;
    static constexpr int numButtons = 112;
    static constexpr int numAutoSwitchItems = 13;
    static constexpr int numStreams = 25;

    int version = 4;
    DeviceSettings device;
    AudioSettings audioSettings;

    Property_Base<SwitchingModeType> switchingMode{switchInstant};
    Property_Base<HdmiOutputType> hdmiOut1{hdmiProgram};
    Property_Base<HdmiOutputType> hdmiOut2{hdmiProgram};
    Property_Base<int> frameRate{25};
    Property_Base<bool> ftbEnable{false};
    Property_Base<OnAirModeType> onAirMode{onAirStream};
    Property_Base<bool> record{false};
    Property_Base<bool> recordEnabled{false};
    Property_Base<bool> live{false};
    Property_Base<bool> liveEnabled{false};
    /** Running times as "hh:mm:ss": recording first, streaming second. */
    Property_Base<std::pair<juce::String, juce::String>> activeTimes;
    Property_Base<bool> videoInRec{false};
    Property_Base<TransitionType> transition{transitionFade};
    Property_Base<TransitionSubType> transitionData{patternNone};
    Property_Base<bool> invertWipe{false};
    Property_Base<int> transitionTime{100};

    MasterDelay masterDelay;
    CompressorBlock masterComp;

    std::array<SceneInfo, numScenes> scenes;
    SceneInfo scratchScene;
    RecordSignal<int> addPipScene;
    RecordSignal<int> addScene;
    RecordSignal<int> clearScene;
    RecordSignal<std::pair<int, int>> moveScene;
    Property_Base<bool> unsavedScene{false};

    std::array<MediaFileInfo, numMediaFiles> mediaFiles;
    RecordSignal<std::pair<int, juce::String>> mediaFileCommand;
    RecordSignal<int> mediaFileDelete;
    RecordSignal<std::pair<int, int>> moveMediaFile;

    std::array<OverlayFileInfo, numOverlayFiles> overlayFiles;
    Property_Base<int> pgmOverlay{-1};
    Property_Base<int> pvwOverlay{-1};
    RecordSignal<std::pair<int, juce::String>> overlayFileCommand;
    RecordSignal<int> overlayFileDelete;
    RecordSignal<std::pair<int, int>> moveOverlayFile;

    std::array<VideoInputInfo, numVideoInputs> videoInputs;
    std::array<AudioSource, numAudioSources> audioSources;

    Property_Base<eButtonMode> uiButtonMode{buttonModeScenes};
    Property_Base<juce::String> menuSelected;
    std::array<ButtonInfo, numButtons> buttons;

    Property_Base<int> pgmScene{-1};
    Property_Base<int> pvwScene{-1};
    Property_Base<juce::String> mediaPath;
    Property_Base<bool> mediaPathValid{false};
    Property_Base<TransitionStatusInfo> sceneTransitionStatus{TransitionStatusInfo{-1, -1, 0, 0}};

    /** The scene builder's selected item, kept here so every window of the switcher agrees;
        never sent. A scene 0 to 6, a video input -65 to -60, a media file -1065 to -1059, an
        overlay file -2065 to -2059; -1 (or any other value) selects nothing. */
    Property_Base<int> sceneBuilderSelection{-1};
    /** Asks to rename a media or an overlay file (index, name). No command follows: the
        switcher's form of a rename is not known. */
    RecordSignal<std::pair<int, juce::String>> renameMediaFileRequested;
    RecordSignal<std::pair<int, juce::String>> renameOverlayFileRequested;

    Property_Base<juce::String> showList;
    Property_Base<juce::String> showName;
    Property_Base<juce::String> showFile;
    RecordSignal<> requestShow;
    RecordSignal<> requestPipLayouts;
    Property_Base<juce::String> pipLayouts;
    /** The device object read its layout list again from the switcher's reply. */
    RecordSignal<> layoutsChanged;

    Property_Base<bool> logsEnabled{false};

    Property_Base<bool> diskPresent{false};
    Property_Base<juce::String> diskName;
    Property_Base<uint64_t> diskTotal{0};
    Property_Base<uint64_t> diskUsed{0};

    Property_Base<ConnectionStatus> wiredStatus{notConnected};
    Property_Base<juce::String> wiredIpAddress;
    Property_Base<juce::String> wiredSubnetMask;
    Property_Base<juce::String> wiredGateway;
    Property_Base<bool> wifiEnabled{false};
    Property_Base<ConnectionStatus> wifiStatus{notConnected};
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

    Property_Base<bool> autoSwitchingEnabled{false};
    std::array<AutoSwitchItem, numAutoSwitchItems> autoSwitchItems;

    Property_Base<StreamQuality> newStreamBitRate{streamMedium};
    Property_Base<bool> streamsClearing{false};
    RecordSignal<> addStream;
    RecordSignal<int> deleteStream;
    std::array<StreamInfo, numStreams> streams;

    /** Name-value pairs of the last media-metadata reply. */
    Property_Base<std::unordered_map<juce::String, juce::var>> mediaMeta;
    Property_Base<juce::String> logoFile;
    Property_Base<bool> logoEnable{false};
    Property_Base<LogoJustification> logoPosition{logoTopLeft};
    RecordSignal<juce::String> loadShow;

    /** Builds the model with its initial values; numbers the video inputs 0 to 5 and the
        audio sources 0 to 26. */
    ZantorInfo();
    /** Takes every value over; the new model's properties start without listeners. */
    ZantorInfo (ZantorInfo&&) = default;
    ZantorInfo (const ZantorInfo&) = delete;
    ZantorInfo& operator= (const ZantorInfo&) = delete;

    /** Returns the name a scene is set up with: "SCENE " and the letter at that position
        of the alphabet ("SCENE A" for 0). */
    static juce::String defaultSceneName (int index);

    /** Reads the switcher's audio mixer document (root "cereal") into the model; false,
        with the model untouched, when the text is not such a document. */
    static bool loadAudioMixerXml (ZantorInfo& model, const juce::String& text);

    /** Returns how many stream profiles are in use (index not -1). */
    int streamProfilesInUse() const;

    /** Empties the stream list as a reported "clear" does: streamsClearing is true while
        the profiles in use are set to index -1, in record order. */
    void clearStreamProfiles();

    using Connections = std::vector<sigslot::scoped_connection>;

    /** Ties the mirror (the session slot's model) to this model (the device object's): copies
        every mirrored value into the mirror, then keeps each pair equal both ways, forwards
        the mirror's requests here and this model's notifications there. The links live on
        the signals until unlinkAllWith. */
    void linkAllWith (ZantorInfo& mirror);
    /** Undoes linkAllWith; the mirror keeps its values and its forwarded requests lose every
        connection. */
    void unlinkAllWith (ZantorInfo& mirror);

    /** Links one scene (six properties, ten layers) and forwards its three requests; with a
        list the connections live there, without until unlinkScene. */
    static void linkScene (SceneInfo& source, SceneInfo& mirror, Connections* connections = nullptr);
    /** Undoes linkScene made without a list. */
    static void unlinkScene (SceneInfo& source, SceneInfo& mirror);
    /** Links the ten properties of one media file. */
    static void linkMediaFile (MediaFileInfo& source, MediaFileInfo& mirror, Connections* connections = nullptr);
    /** Undoes linkMediaFile made without a list. */
    static void unlinkMediaFile (MediaFileInfo& source, MediaFileInfo& mirror);
    /** Links the four properties of one overlay file. */
    static void linkOverlayFile (OverlayFileInfo& source, OverlayFileInfo& mirror, Connections* connections = nullptr);
    /** Undoes linkOverlayFile made without a list. */
    static void unlinkOverlayFile (OverlayFileInfo& source, OverlayFileInfo& mirror);
    /** Links the twenty-one properties of one video input. */
    static void linkVideoInput (VideoInputInfo& source, VideoInputInfo& mirror, Connections* connections = nullptr);
    /** Undoes linkVideoInput made without a list. */
    static void unlinkVideoInput (VideoInputInfo& source, VideoInputInfo& mirror);
    /** Links enabled, priority and linksMask of every auto-switching item. */
    static void linkAutoSwitchItems (std::array<AutoSwitchItem, numAutoSwitchItems>& source, std::array<AutoSwitchItem, numAutoSwitchItems>& mirror, Connections* connections = nullptr);
    /** Undoes linkAutoSwitchItems made without a list. */
    static void unlinkAutoSwitchItems (std::array<AutoSwitchItem, numAutoSwitchItems>& source, std::array<AutoSwitchItem, numAutoSwitchItems>& mirror);
    /** Links the ten mirrored properties of an audio source's wireless state. */
    static void linkWirelessState (WirelessState& source, WirelessState& mirror, Connections* connections = nullptr);
    /** Undoes linkWirelessState made without a list. */
    static void unlinkWirelessState (WirelessState& source, WirelessState& mirror);
};

/** Returns the overlay slot a reported overlay number names: 0 to 6 as given, any other -1. */
int toOverlaySlot (int reported);

/** Returns a show file name ending in ".zantorx" (added when missing). */
juce::String withShowFileExtension (const juce::String& reportedName);

/** Returns the layout number sent for a 0-based picture-in-picture layout type (one more). */
inline int pipLayoutTypeToWire (int type)
{
    // Wraps like the switcher's own 32-bit arithmetic instead of overflowing.
    return (int)((uint32_t)type + 1u);
}

/** Returns the 0-based layout type for a received layout number (one less). */
inline int pipLayoutTypeFromWire (int received)
{
    return (int)((uint32_t)received - 1u);
}
