/*
 * Keeps a local model of a video switcher in step with the device over one OSC connection. Local
 * property changes leave through the bridges built here, whose send functions end in sendMessage,
 * while request signals become messages in the slots that connectRequestSlots installs. Received
 * messages enter at handleMessage, which picks a handler by address, and values that have a bridge
 * are stored with setFromOther so that they are not echoed. Construction builds the bridges before
 * a connection can open, and destruction cuts the signals and the connection before the bridges
 * go. Addresses number inputs, scenes, streams and files from 1 while the code counts from 0, so
 * the senders add one.
 */
#include "switcher/ZantorOscRemoteControl.h"

#include "switcher/ZantorBridgeConversions.h"
#include "switcher/ZantorNames.h"
#include "switcher/ZantorOscAudioBridges.h"
#include "switcher/ZantorOscAutoSwitchingBridges.h"
#include "switcher/ZantorOscMediaFileBridges.h"
#include "switcher/ZantorOscOverlayFileBridges.h"
#include "switcher/ZantorOscSceneBridges.h"
#include "switcher/ZantorOscShowReplies.h"
#include "switcher/ZantorTextTables.h"
#include "sync/ThreadChecks.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace
{
// The prefixes passed in end with a slash, which keeps families apart: "/show/" does not match
// "/showlist/1", so the two tests in handleMessage cannot take each other's messages.
bool hasPrefix (const juce::String& address, const char* prefix)
{
    return address.startsWith (prefix);
}

// Builds a bridge whose value needs no conversion in either direction. The bridge is given the
// property's address, so the property has to outlive it; the destructor takes the bridges down
// explicitly for that reason.
template <typename T>
ZantorSameBridge<T> sameBridge (Property_Base<T>& property, std::function<void (T)> send)
{
    // The send function is moved in and runs for local changes. Values stored with setFromOther do
    // not reach it.
    return std::make_unique<OSCPropertyBridge<T, T>> (&property, std::move (send));
}

// The two directions differ in type: send receives the enum value and has to turn it into text
// itself, while setFromOther takes the received text and converts it with the enum's table.
template <typename Enum>
ZantorTextBridge<Enum> textBridge (Property_Base<Enum>& property, std::function<void (Enum)> send)
{
    return std::make_unique<OSCPropertyBridge<Enum, juce::String>> (&property, std::move (send), enumFromTextConverter<Enum>());
}

// Receive-only bridges store replies without echo and never send.
template <typename T>
ZantorSameBridge<T> receiveOnlyBridge (Property_Base<T>& property)
{
    // The empty function takes the place of a sender, so a local change to such a property puts
    // nothing on the wire.
    return sameBridge<T> (property, [] (T) {});
}

// A colour as lower-case hexadecimal digits without leading zeros ("ff00", "0").
juce::String colourText (uint32_t colour)
{
    // A 32-bit value needs at most eight hexadecimal digits, so to_chars cannot run out of room
    // here and its error code needs no test.
    char buffer[16];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), colour, 16);
    // to_chars writes no terminating zero, so the length comes from the end pointer: 0xff00 gives
    // four characters and 0 gives one.
    return juce::String (buffer, (size_t)(result.ptr - buffer));
}

// Every hexadecimal digit shifts the value by four bits; other characters are skipped, so
// "#00FF00" and "0x00ff00" both read as 0xff00 (the 'x' is skipped, its '0' counts).
uint32_t colourFromText (const juce::String& text)
{
    // Must be unsigned: with more than eight digits the oldest ones are shifted out at the top,
    // which is defined for unsigned values. "1ff00ff00" therefore reads as 0xff00ff00, and text
    // without hexadecimal digits reads as 0.
    uint32_t value = 0;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        // Gives -1 for a character that is no hexadecimal digit. Letters a to f count wherever
        // they stand in the text, also inside a word.
        const int digit = juce::CharacterFunctions::getHexDigitValue (*p);
        if (digit >= 0)
            value = (value << 4) | (uint32_t)digit;
    }
    return value;
}

// A decimal number whatever the process's locale: leading spaces, an optional sign, digits
// with an optional point and exponent; 0 when none can be read, or when the number does
// not fit a float (a hostile "1e999" must not become infinity).
float decimalFromText (const juce::String& text)
{
    // Kept in a local string because begin and end point into it until the conversion is done.
    const auto utf8 = text.trimStart().toStdString();
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();
    bool negative = false;
    // The sign is taken by hand because from_chars accepts a minus but no plus. It is applied to
    // the result at the end.
    if (begin != end && (*begin == '+' || *begin == '-'))
        negative = (*begin++ == '-');
    // Requiring a digit or a point here turns away what from_chars would otherwise accept or what
    // makes no number: an empty text, a lone "-", a second sign as in "--5", and the words "inf"
    // and "nan".
    if (begin == end || !(juce::CharacterFunctions::isDigit (*begin) || *begin == '.'))
        return 0.0f;
    double value = 0.0;
    // Reads as far as the number goes and leaves the rest, so "2.5 dB" gives 2.5.
    const auto result = std::from_chars (begin, end, value, std::chars_format::general);
    // Two limits apply. "1e999" is out of range for a double and fails with an error code; "1e39"
    // is a valid double but larger than the largest float, so the last comparison catches it. Both
    // give 0.
    if (result.ec != std::errc() || !std::isfinite (value) || std::abs (value) > std::numeric_limits<float>::max())
        return 0.0f;
    return (float)(negative ? -value : value);
}

// A decimal 64-bit number: optional sign, then the leading digits; 0 without digits.
// Sizes cannot be negative, and the record holds them unsigned: a negative one reads 0.
uint64_t sizeFromText (const juce::String& text)
{
    const auto value = text.trimStart().getLargeIntValue();
    // The test has to come before the cast, since -1 cast to an unsigned 64-bit number would read
    // as 18446744073709551615 bytes.
    return value < 0 ? 0 : (uint64_t)value;
}

// The four bytes of an int32, most significant first ("192.168.1.1").
juce::String ipv4Text (int bits)
{
    const auto u = (uint32_t)bits;
    return juce::String ((u >> 24) & 0xffu) + "." + juce::String ((u >> 16) & 0xffu) + "." + juce::String ((u >> 8) & 0xffu) + "." + juce::String (u & 0xffu);
}

// The float truncated toward zero, limited to the int32 range (NaN gives 0).
int truncatedInt (float value)
{
    // NaN needs its own exit, because it passes through comparisons unchanged and converting it to
    // int is undefined.
    if (std::isnan (value))
        return 0;
    // Worked out in double because 2147483647 has no exact float; the nearest is 2147483648, which
    // no longer fits an int. So -2.7 gives -2 and 3e9 gives 2147483647.
    return (int)juce::jlimit (-2147483648.0, 2147483647.0, std::trunc ((double)value));
}

// A local time from the six fields of the date and time reply, as the operating system's
// conversion makes it (which decides on daylight saving).
juce::Time localTimeFromFields (int day, int month, int year, int hours, int minutes, int seconds)
{
    std::tm t{};
    // tm_year counts from 1900, so 2025 becomes 125. The subtraction is done in 64 bits because a
    // received year near the lowest int would overflow, and the result is limited before it is
    // narrowed again.
    t.tm_year = (int)juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), (juce::int64)year - 1900);
    // The month travels counted from 0, as tm_mon holds it (0 is January), and setDateTime sends
    // it the same way. Adding or subtracting one on one side would shift dates by a month.
    t.tm_mon = month;
    t.tm_mday = day;
    t.tm_hour = hours;
    t.tm_min = minutes;
    t.tm_sec = seconds;
    // A negative value leaves it to mktime to find out whether daylight saving applies on that
    // date. Zero would declare standard time and could move summer times by an hour.
    t.tm_isdst = -1;
    // Hostile fields can give seconds whose milliseconds overflow: limit them first.
    constexpr juce::int64 limit = std::numeric_limits<juce::int64>::max() / 1000;
    // mktime also normalises fields outside their range, so 32 January becomes 1 February. The
    // limit is the largest count of seconds whose thousandfold still fits 64 bits.
    return juce::Time (juce::jlimit<juce::int64> (-limit, limit, (juce::int64)std::mktime (&t)) * 1000);
}

// The transform an assigned overlay gets: every rectangle covers the whole frame.
ZantorInfo::TransformInfo fullFrameTransform()
{
    return ZantorInfo::TransformInfo{};
}
} // namespace

// Builds the bridges and connects the slots but leaves the connection closed; connect() or
// connectInBackground() opens it. The build order matters in two places: bridge sets are offered
// received messages in the order they are added, and destroyBridges takes the single bridges down
// from the last built to the first.
ZantorOscRemoteControl::ZantorOscRemoteControl (Osc::TcpConnection::Settings settings, Clock& clock)
    : connection (settings, clock)
{
    buildDeviceBridges();
    for (int k = 0; k < numMediaFiles; ++k)
    {
        mediaFileBridges.push_back (std::make_unique<ZantorOscMediaFileBridges> (mediaFiles[(size_t)k], k, connection));
        // The flag arrives with its new value, so false marks the end of a drag. The trim points
        // are then sent once with the values they ended on.
        slots.emplace_back (mediaFiles[(size_t)k].envelopeDragging.changed.connect ([this, k] (bool held)
                                                                                    {
                                                                                      if (! held)
                                                                                          releaseEnvelopeHold (k); }));
    }
    for (int k = 0; k < numOverlayFiles; ++k)
    {
        overlayFileBridges.push_back (std::make_unique<ZantorOscOverlayFileBridges> (overlayFiles[(size_t)k], k, connection));
        // Sends the transform directly rather than through its bridge, which holds it back during
        // a drag and has no further change to react to on release. Slot 0 goes to
        // "/show/OverlayFiles/1/transform".
        slots.emplace_back (overlayFiles[(size_t)k].transformDragging.changed.connect ([this, k] (bool held)
                                                                                       {
                                                                                         if (! held)
                                                                                             sendIndexedValue ("/show/OverlayFiles/%d/transform", k + 1, transformInfoToText (overlayFiles[(size_t)k].transform.get())); }));
    }

    buildVideoInputBridges();
    buildShowBridges();

    // Further bridge sets join here, each through addBridgeSet, in the order in which the
    // dispatcher is to offer them received messages (the audio sources' first).
    addBridgeSet<ZantorOscAudioBridges> (audioSources, masterComp, masterDelay, connection, audioHold);
    addBridgeSet<ZantorOscAudioSettingsBridges> (audioSettings, connection, audioHold);
    addBridgeSet<ZantorOscAutoSwitchingBridges> (autoSwitchingEnabled, autoSwitchItems, connection, audioHold);
    // The scene set has to be built before the show replies, which are handed a reference to it.
    auto& sceneBridges = addBridgeSet<ZantorOscSceneBridges> (*this);
    addBridgeSet<ZantorOscShowReplies> (*this, sceneBridges);

    buildStreamBridges();
    connectRequestSlots();
    // handleMessage uses bridges that are built further down, such as the network bridges and the
    // media metadata bridge. That holds because nothing in this constructor opens the connection,
    // so no reply can arrive before they exist.
    slots.emplace_back (connection.messageReceived.connect ([this] (const juce::OSCMessage& m)
                                                            { handleMessage (m); }));
    buildNetworkBridges();
    mediaMetaDataBridge = std::make_unique<MediaMetaDataBridge> (&mediaMeta, &connection);
    buildLogoBridges();
    deviceBridges.logsEnabled = receiveOnlyBridge (logsEnabled);
}

// Takes the object apart from the outside in: first the signal connections, then the network
// connection, then the bridges. The other order would leave slots or replies that reach for
// bridges already destroyed.
ZantorOscRemoteControl::~ZantorOscRemoteControl()
{
    // Nothing may reach the model or send while it is taken apart.
    slots.clear();
    // These links look up streamBridges when newStreamBitRate changes, so they must be gone before
    // destroyBridges clears that container.
    streamQualityLinks.clear();
    // The connection object itself stays until the members are destroyed, which the bridges need,
    // since several of them were built with a reference to it.
    connection.disconnect (-1, false);
    bridgeSets.clear();
    destroyBridges();
    overlayFileBridges.clear();
    mediaFileBridges.clear();
}

void ZantorOscRemoteControl::destroyBridges()
{
    // Reverse order of building.
    deviceBridges.logsEnabled.reset();
    logoBridges = {};
    mediaMetaDataBridge.reset();
    // The network bridges are reset one by one because they were built after the stream bridges
    // but share a struct with the device bridges, which were built first. The remaining members of
    // that struct go in the last line.
    deviceBridges.btDiscover.reset();
    deviceBridges.wiredStatus.reset();
    deviceBridges.wifiStatus.reset();
    deviceBridges.wifiEnabled.reset();
    streamBridges.clear();
    showBridges = {};
    videoInputBridges.clear();
    deviceBridges = {};
}

//==============================================================================
void ZantorOscRemoteControl::buildDeviceBridges()
{
    auto& d = device;
    // The show name is bridged here although its holder is showBridges, so buildShowBridges has to
    // fill in the other members and must not replace the whole struct.
    showBridges.showName = sameBridge<juce::String> (showName, [this] (juce::String name)
                                                     { sendString ("/show/name", name); });
    deviceBridges.deviceName = sameBridge<juce::String> (d.deviceName, [this] (juce::String name)
                                                         { setDeviceName (name); });
    deviceBridges.language = textBridge<LanguageType> (d.language, [this] (LanguageType v)
                                                       { setLanguage (v); });
    deviceBridges.timeDateTime = sameBridge<juce::Time> (d.timeDateTime, [this] (juce::Time t)
                                                         { setDateTime (t); });
    deviceBridges.time24H = sameBridge<bool> (d.time24H, [this] (bool on)
                                              { setTime24H (on); });
    deviceBridges.timeZone = sameBridge<int> (d.timeZone, [this] (int zone)
                                              { setTimeZone (zone); });
    // One property drives two controls: setBrightness sends the level to the display and to the
    // buttons. Of the two replies handleDeviceMessage stores the buttons' one.
    deviceBridges.brightness = sameBridge<float> (d.brightness, [this] (float v)
                                                  { setBrightness (v); });
    deviceBridges.fan = sameBridge<int> (d.fan, [this] (int v)
                                         { setFan (v); });
    deviceBridges.usb1Role = sameBridge<UsbRoleType> (d.usb1Role, [this] (UsbRoleType v)
                                                      { setUsb1Role (v); });
    // The model and the wire number the layout types differently, so the number is converted here
    // and converted back in handleDeviceMessage. Both directions have to change together.
    deviceBridges.pipLayoutType = sameBridge<int> (d.pipLayoutType, [this] (int type)
                                                   { sendInt ("/device/pipLayout/type", pipLayoutTypeToWire (type)); });
    deviceBridges.updateMode = sameBridge<ZantorUpdateMode> (d.updateMode, [this] (ZantorUpdateMode v)
                                                             { setUpdateMode (v); });
}

void ZantorOscRemoteControl::buildVideoInputBridges()
{
    // Sized once before the loop, because the loop holds a reference to an element while it fills
    // it.
    videoInputBridges.resize ((size_t)numVideoInputs);
    for (int i = 0; i < numVideoInputs; ++i)
    {
        auto& in = videoInputs[(size_t)i];
        auto& b = videoInputBridges[(size_t)i];
        // Makes a sender for one field. The key is kept as a bare pointer, which is fine for the
        // string literals passed below but would dangle for a temporary string; the input number
        // is copied for the same reason.
        auto text = [this, i] (const char* key)
        {
            return [this, i, key] (juce::String v)
            { sendVideoInValue (i, key, v); };
        };
        auto flag = [this, i] (const char* key)
        {
            return [this, i, key] (bool v)
            { sendVideoInValue (i, key, boolText (v)); };
        };
        auto number = [this, i] (Property_Base<float>& p, const char* key)
        {
            // Six significant digits with a point, whatever the locale (the trim points' text).
            return sameBridge<float> (p, [this, i, key] (float v)
                                      { sendVideoInValue (i, key, trimPointText (v)); });
        };

        b.name = sameBridge<juce::String> (in.name, text ("name"));
        // The one field here that needs two messages: sendVideoInputSource sends the kind and the
        // connector number separately, and the special bridge type joins the two texts again on
        // the way back.
        b.source = std::make_unique<VideoSourceTypeBridge> (&in.source, [this, i] (VideoSourceType v)
                                                            { sendVideoInputSource (i, v); });
        b.keyMode = textBridge<KeyModeType> (in.keyMode, [this, i] (KeyModeType v)
                                             { sendKeyMode (i, v); });
        b.bkgSource = sameBridge<MultiLayerSource::Type> (in.bkgSource, [this, i] (MultiLayerSource::Type v)
                                                          { sendVideoInValue (i, "bkg_source", toZantorText (v)); });
        b.keyAdvanced = sameBridge<bool> (in.keyAdvanced, flag ("key_advanced"));
        b.sourceFile = sameBridge<juce::String> (in.sourceFile, text ("source_file"));
        // Colours go out as bare hexadecimal digits, for example "ff00" for 0xff00. colourFromText
        // reads that form back to the same value.
        b.chromaKeyColour = sameBridge<uint32_t> (in.chromaKeyColour, [this, i] (uint32_t v)
                                                  { sendVideoInValue (i, "chroma_key_colour", colourText (v)); });
        b.engHue = number (in.engHue, "eng_hue");
        b.engA = number (in.engA, "eng_a");
        b.engB = number (in.engB, "eng_b");
        b.engKeyLift = number (in.engKeyLift, "eng_key_lift");
        b.engKeyGain = number (in.engKeyGain, "eng_key_gain");
        b.engLumaSup = number (in.engLumaSup, "eng_luma_sup");
        b.engLumaComp = number (in.engLumaComp, "eng_luma_comp");
        b.engMaskX = number (in.engMaskX, "eng_mask_x");
        b.engMaskY = number (in.engMaskY, "eng_mask_y");
        b.engMaskW = number (in.engMaskW, "eng_mask_w");
        b.engMaskH = number (in.engMaskH, "eng_mask_h");
        b.engKeyBypass = sameBridge<bool> (in.engKeyBypass, flag ("eng_key_bypass"));
    }
}

void ZantorOscRemoteControl::buildShowBridges()
{
    // The inner function takes any type, so one helper serves several enums: each bridge fixes the
    // type when it stores the function, and that picks the matching toZantorText.
    auto text = [this] (const char* address)
    {
        return [this, address] (auto v)
        { sendString (address, toZantorText (v)); };
    };
    // Show flags travel as the integers 1 and 0, unlike the flags of video inputs and stream
    // profiles, which go through boolText as strings.
    auto flag = [this] (const char* address)
    {
        return [this, address] (bool on)
        { sendInt (address, on ? 1 : 0); };
    };
    auto& s = showBridges;
    s.switchingMode = textBridge<SwitchingModeType> (switchingMode, text ("/show/switchingMode"));
    s.hdmiOut1 = textBridge<HdmiOutputType> (hdmiOut1, [this] (HdmiOutputType v)
                                             { sendIndexedValue ("/show/hdmiOut/%d", 1, toZantorText (v)); });
    s.hdmiOut2 = textBridge<HdmiOutputType> (hdmiOut2, [this] (HdmiOutputType v)
                                             { sendIndexedValue ("/show/hdmiOut/%d", 2, toZantorText (v)); });
    s.frameRate = sameBridge<int> (frameRate, [this] (int rate)
                                   { sendInt ("/show/frameRate", rate); });
    s.videoInRec = sameBridge<bool> (videoInRec, flag ("/show/videoInRec"));
    s.ftbEnable = sameBridge<bool> (ftbEnable, flag ("/show/FtbEnable"));
    s.record = sameBridge<bool> (record, flag ("/show/record"));
    s.live = sameBridge<bool> (live, flag ("/show/live"));
    s.onAirMode = textBridge<OnAirModeType> (onAirMode, text ("/show/onAirMode"));
    s.transition = textBridge<TransitionType> (transition, text ("/show/transition"));
    s.transitionData = textBridge<TransitionSubType> (transitionData, text ("/show/transition_data"));
    s.invertWipe = sameBridge<bool> (invertWipe, flag ("/show/invert_wipe"));
    // The transition time goes out as decimal text, 500 as "500", whereas the frame rate above
    // goes out as an integer. The two are not interchangeable on the wire.
    s.transitionTime = sameBridge<int> (transitionTime, [this] (int ms)
                                        { sendString ("/show/transition_time", juce::String (ms)); });
}

// Bridges the stream profiles and ties their bit rates to the show-wide quality. The links are
// kept in streamQualityLinks, apart from the other slots, so that setNewStreamBitRateWithoutLink
// can block just these.
void ZantorOscRemoteControl::buildStreamBridges()
{
    streamBridges.resize ((size_t)numStreams);
    for (int j = 0; j < numStreams; ++j)
    {
        auto& stream = streams[(size_t)j];
        auto& b = streamBridges[(size_t)j];
        auto text = [this, j] (const char* key)
        {
            return [this, j, key] (juce::String v)
            { sendStreamValue (j, key, v); };
        };
        b.enabled = sameBridge<bool> (stream.enabled, [this, j] (bool on)
                                      { sendStreamValue (j, "enabled", boolText (on)); });
        b.name = sameBridge<juce::String> (stream.name, text ("name"));
        b.server = sameBridge<juce::String> (stream.server, text ("server"));
        b.streamKey = sameBridge<juce::String> (stream.streamKey, text ("stream_key"));
        b.bitRate = textBridge<StreamQuality> (stream.bitRate, [this, j] (StreamQuality q)
                                               {
                                                   // An index of -1 marks a profile that is not in use.
                                                   // The test runs at the time of sending, so a profile
                                                   // that comes into use later sends its changes
                                                   // without being bridged again.
                                                   if (streams[(size_t)j].index.get() != -1)
                                                       sendStreamValue (j, "bit_rate", toZantorText (q)); });

        // The show-wide quality re-stores every profile's bit rate on each change, equal or
        // not, and every profile in use sends it once: stored past the bridge (a linked copy's
        // echo of the store would send it again), then sent.
        stream.bitRate.set (newStreamBitRate.get());
        streamQualityLinks.emplace_back (newStreamBitRate.changed.connect ([this, j] (StreamQuality q)
                                                                           {
                                                                               // setFromOther stores without sending, so the send
                                                                               // below is the one message per change. With two
                                                                               // profiles in use, a new quality is stored in every
                                                                               // profile and produces two messages.
                                                                               streamBridges[(size_t)j].bitRate->setFromOther (toZantorText (q));
                                                                               if (streams[(size_t)j].index.get() != -1)
                                                                                   sendStreamValue (j, "bit_rate", toZantorText (q)); }));
    }
}

// Changes the show-wide quality while the stored bit rates of the profiles stay as they are and
// nothing is sent for them.
void ZantorOscRemoteControl::setNewStreamBitRateWithoutLink (StreamQuality quality)
{
    // The blockers work for as long as they live, so this container has to stay in scope until the
    // value is set. The links are active again when the method returns, also if it leaves by an
    // exception.
    std::vector<sigslot::connection_blocker> blocks;
    blocks.reserve (streamQualityLinks.size());
    for (auto& link : streamQualityLinks)
        blocks.emplace_back (link);
    newStreamBitRate.set (quality);
}

void ZantorOscRemoteControl::buildNetworkBridges()
{
    // Wi-Fi is switched by two different addresses without arguments, not by one address with a
    // flag. Reports come back through setFromOther, so a status message does not trigger either
    // command.
    deviceBridges.wifiEnabled = sameBridge<bool> (wifiEnabled, [this] (bool on)
                                                  { on ? enableWifi() : disableWifi(); });
    // The status properties change through reports from the switcher. Their bridges have no
    // sender, so setting one locally has no effect on the device.
    deviceBridges.wifiStatus = receiveOnlyBridge (wifiStatus);
    deviceBridges.wiredStatus = receiveOnlyBridge (wiredStatus);
    deviceBridges.btDiscover = sameBridge<bool> (btDiscover, [this] (bool on)
                                                 { sendInt ("/device/bt/discover", on ? 1 : 0); });
}

void ZantorOscRemoteControl::buildLogoBridges()
{
    logoBridges.logoFile = sameBridge<juce::String> (logoFile, [this] (juce::String file)
                                                     { sendString ("/show/logoFile", file); });
    logoBridges.logoEnable = sameBridge<bool> (logoEnable, [this] (bool on)
                                               { sendInt ("/show/logoEnable", on ? 1 : 0); });
    // The corner goes out as the number behind the enum value, so reordering that enum would
    // change what the switcher is told.
    logoBridges.logoPosition = sameBridge<LogoJustification> (logoPosition, [this] (LogoJustification corner)
                                                              { sendInt ("/show/logoPosition", (int)corner); });
}

bool ZantorOscRemoteControl::connect()
{
    if (host.isEmpty() || host == "0.0.0.0")
        return false;
    return connection.connect (host, false);
}

void ZantorOscRemoteControl::connectInBackground()
{
    connection.connectInBackground (host, false);
}

void ZantorOscRemoteControl::disconnect()
{
    connection.disconnect();
}

ZantorOscMediaFileBridges& ZantorOscRemoteControl::getMediaFileBridges (int slot)
{
    // Throws std::out_of_range for a slot without bridges. A negative number is caught as well,
    // because the cast makes it a very large index.
    return *mediaFileBridges.at ((size_t)slot);
}

ZantorOscOverlayFileBridges& ZantorOscRemoteControl::getOverlayFileBridges (int slot)
{
    return *overlayFileBridges.at ((size_t)slot);
}

//==============================================================================
bool ZantorOscRemoteControl::sendMessage (const juce::OSCMessage& message)
{
    // The send helpers below all end here, and the result is the connection's own answer, passed
    // on unchanged. The bridge sets and file bridges hold the connection themselves and do not
    // pass through this method.
    return connection.send (message);
}

bool ZantorOscRemoteControl::sendInt (const juce::String& address, int value)
{
    // The address must be a well-formed OSC pattern beginning with a slash; otherwise the
    // constructor throws juce::OSCFormatError before anything is sent. The same holds for the
    // other helpers.
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    message.addInt32 (value);
    return sendMessage (message);
}

// Puts a number into an address and sends one text to it. The number is the one on the wire, so
// callers add one to their own index first.
bool ZantorOscRemoteControl::sendIndexedValue (const juce::String& addressFormat, int number, const juce::String& text)
{
    // A plain text replacement, not printf formatting, so other percent signs in the address do no
    // harm. "/show/stream/%d/name" with 3 becomes "/show/stream/3/name".
    juce::OSCMessage message{juce::OSCAddressPattern (addressFormat.replace ("%d", juce::String (number)))};
    message.addString (text);
    return sendMessage (message);
}

bool ZantorOscRemoteControl::sendAddress (const juce::String& address)
{
    return sendMessage (juce::OSCMessage{juce::OSCAddressPattern (address)});
}

bool ZantorOscRemoteControl::sendString (const juce::String& address, const juce::String& text)
{
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    message.addString (text);
    return sendMessage (message);
}

bool ZantorOscRemoteControl::sendStringString (const juce::String& address, const juce::String& first, const juce::String& second)
{
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    message.addString (first);
    message.addString (second);
    return sendMessage (message);
}

bool ZantorOscRemoteControl::sendStringInt (const juce::String& address, const juce::String& text, int value)
{
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    message.addString (text);
    message.addInt32 (value);
    return sendMessage (message);
}

bool ZantorOscRemoteControl::sendIntString (const juce::String& address, int value, const juce::String& text)
{
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    message.addInt32 (value);
    message.addString (text);
    return sendMessage (message);
}

bool ZantorOscRemoteControl::sendIntInt (const juce::String& address, int first, int second)
{
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    message.addInt32 (first);
    message.addInt32 (second);
    return sendMessage (message);
}

//==============================================================================
void ZantorOscRemoteControl::refreshDevice()
{
    sendAddress ("/device/refresh");
}

void ZantorOscRemoteControl::requestTime()
{
    sendAddress ("/device/timeGet");
}

void ZantorOscRemoteControl::sendDeviceValue (const juce::String& key, const juce::String& value)
{
    sendString ("/device/" + key, value);
}

void ZantorOscRemoteControl::setDeviceName (const juce::String& name)
{
    sendDeviceValue ("name", name);
}

void ZantorOscRemoteControl::setLanguage (LanguageType language)
{
    sendDeviceValue ("language", toZantorText (language));
}

// Sends the local calendar fields in the order day, month, year, hour, minute, second, which is
// the order localTimeFromFields takes them in. The month counts from 0 and the year is written in
// full.
void ZantorOscRemoteControl::setDateTime (juce::Time time)
{
    const auto ms = time.toMilliseconds();
    // Rounds down to whole seconds, also before 1970, where plain division would round towards
    // zero: -1 ms gives -((1 + 999) / 1000) = -1, and -1000 ms gives -1 too.
    const auto seconds = (std::time_t) (ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    std::tm local{};
    const bool converted = ::localtime_r (&seconds, &local) != nullptr;
    // Whole seconds since 1970 modulo 60; before 1970 counted the same way from below.
    const auto second = (int)(((seconds % 60) + 60) % 60);

    juce::OSCMessage message ("/device/timeDateTime");
    // If the conversion fails, the message still goes out with its six fields: zeros for day,
    // month, hour and minute, and 1900 for the year.
    message.addInt32 (converted ? local.tm_mday : 0);
    message.addInt32 (converted ? local.tm_mon : 0);
    message.addInt32 (converted ? local.tm_year + 1900 : 1900);
    message.addInt32 (converted ? local.tm_hour : 0);
    message.addInt32 (converted ? local.tm_min : 0);
    message.addInt32 (second);
    sendMessage (message);
}

void ZantorOscRemoteControl::setTime24H (bool on)
{
    sendInt ("/device/time24H", on ? 1 : 0);
}

void ZantorOscRemoteControl::setTimeZone (int zone)
{
    sendInt ("/device/time_zone", zone);
}

void ZantorOscRemoteControl::setBrightness (float brightness)
{
    // Brightness is a float in the model but an integer on the wire. The fraction is cut off, so
    // 70.9 is sent as 70 and comes back as 70.0.
    const int level = truncatedInt (brightness);
    sendInt ("/device/brightness/display", level);
    sendInt ("/device/brightness/buttons", level);
}

void ZantorOscRemoteControl::setFan (int fan)
{
    sendInt ("/device/fan", fan);
}

void ZantorOscRemoteControl::setUsb1Role (UsbRoleType role)
{
    sendInt ("/device/usb1Role", (int)role);
}

void ZantorOscRemoteControl::setUpdateMode (ZantorUpdateMode mode)
{
    sendInt ("/device/updateMode", (int)mode);
}

void ZantorOscRemoteControl::scanWifi()
{
    sendAddress ("/wifiAPs/scan");
}

void ZantorOscRemoteControl::enableWifi()
{
    sendAddress ("/wifiAPs/enable");
}

void ZantorOscRemoteControl::disableWifi()
{
    sendAddress ("/wifiAPs/disable");
}

void ZantorOscRemoteControl::connectWifi (const juce::String& networkName, const juce::String& passPhrase)
{
    sendStringString ("/wifiAPs/connect", networkName, passPhrase);
}

void ZantorOscRemoteControl::deleteWifi (const juce::String& networkName)
{
    sendString ("/wifiAPs/delete", networkName);
}

//==============================================================================
void ZantorOscRemoteControl::sendVideoInValue (int input, const juce::String& key, const juce::String& value)
{
    // The key becomes part of the address before the number is filled in: input 0 with "name" goes
    // to "/videoIn/1/name".
    sendIndexedValue ("/videoIn/%d/" + key, input + 1, value);
}

void ZantorOscRemoteControl::sendKeyMode (int input, KeyModeType mode)
{
    sendVideoInValue (input, "key_mode", toZantorText (mode));
}

void ZantorOscRemoteControl::sendVideoInputSource (int input, VideoSourceType source)
{
    // Kind and number go out as two messages, the kind first, under the same two fields that
    // handleVideoInField collects when the switcher reports a source.
    const auto [kind, number] = videoSourceToTexts (source);
    sendVideoInValue (input, "source", kind);
    sendVideoInValue (input, "sub_source", number);
}

// Called after either of the two texts has been replaced, so the messages may come in any order.
void VideoSourceTypeBridge::update()
{
    // Nothing is stored when the two texts do not name a source, so the previous selection stays.
    if (const auto source = videoSourceFromTexts (sourceText, subSourceText))
        setFromOther (*source);
}

void ZantorOscRemoteControl::sendMediaFileValue (int slot, const juce::String& field, const juce::String& text)
{
    sendIndexedValue ("/show/MediaFiles/%d/" + field, slot + 1, text);
}

void ZantorOscRemoteControl::sendStreamValue (int profile, const juce::String& field, const juce::String& text)
{
    sendIndexedValue ("/show/stream/%d/" + field, profile + 1, text);
}

// Sends the trim points as they stand when the drag ends. The values are read from the model and
// sent directly, because no property changes at that moment and so no bridge would fire.
void ZantorOscRemoteControl::releaseEnvelopeHold (int slot)
{
    const auto& file = mediaFiles[(size_t)slot];
    sendMediaFileValue (slot, "media_in_start", trimPointText (file.mediaInStart.get()));
    sendMediaFileValue (slot, "media_out_end", trimPointText (file.mediaOutEnd.get()));
    // Files ending in ".wav", in any mix of capitals, have all four points sent. For other files
    // the start of the fade-in and the end of the fade-out are sent and the two inner points are
    // left out.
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
    // Size and colour are set also when the border is off, so switching it on later starts from
    // known values.
    scene.borderEnable.forceSet (border);
    scene.borderSize.forceSet (3);
    scene.borderColour.forceSet (juce::Colour (0xff2c2c2cu));
}

// Asks the switcher to add a layer to scene k, counted from 0 here and from 1 in the message. The
// second argument is an empty string that still has to be present as an argument.
void ZantorOscRemoteControl::requestSceneLayer (int k)
{
    juce::OSCMessage addLayer ("/show/addSceneLayer");
    addLayer.addInt32 (k + 1);
    addLayer.addString ({});
    sendMessage (addLayer);
}

void ZantorOscRemoteControl::selectScene (int k)
{
    // The kind of item comes first and its number second: scene 0 is selected with "scene" and 1.
    juce::OSCMessage select ("/show/current");
    select.addString ("scene");
    select.addInt32 (k + 1);
    sendMessage (select);
}

// Brings scene k to a basic state with one layer and selects it last, so that its settings have
// been sent by the time it is shown.
void ZantorOscRemoteControl::setUpScene (int k)
{
    // Looked up before anything is sent: an index beyond the scenes throws here and leaves model
    // and switcher untouched. The slots that call this check the range beforehand.
    auto& scene = scenes.at ((size_t)k);
    scene.name.set (defaultSceneName (k));
    scene.layout.forceSet (-1);
    setSceneBorder (k, false);
    // The layer is requested before its index is set, so the switcher has been asked for the layer
    // by the time a value for it can go out.
    requestSceneLayer (k);
    scene.layers[0].index.set (0);
    selectScene (k);
}

// Sets up scene k as a picture in picture with two layers and a border. Each layer is requested
// before its index is set, so the two requests and the two indices have to stay interleaved in
// this order.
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
    // For requests that consist of an address alone. The address is captured as a pointer, so it
    // has to be a string literal.
    auto sendOn = [this] (auto& signal, const char* address)
    {
        slots.emplace_back (signal.connect ([this, address]
                                            { sendAddress (address); }));
    };
    slots.emplace_back (d.refresh.connect ([this]
                                           { refreshDevice(); }));
    slots.emplace_back (d.timeGet.connect ([this]
                                           { requestTime(); }));
    sendOn (requestShow, "/show");
    sendOn (btUnpair, "/device/bt/unpair");
    slots.emplace_back (wifiScan.connect ([this]
                                          { scanWifi(); }));

    slots.emplace_back (requestPipLayouts.connect ([this]
                                                   {
                                                       // Set before sending so that the answer finds it.
                                                       // handleMessage clears it with the first answer, and
                                                       // that answer counts as a change even when the
                                                       // layouts are the same.
                                                       layoutsRequested = true;
                                                       sendAddress ("/pipLayouts"); }));
    slots.emplace_back (wifiConnect.connect ([this] (const std::pair<juce::String, juce::String>& network)
                                             { connectWifi (network.first, network.second); }));
    // The signal carries no name, so the network to delete is the one whose name wifiSsid holds at
    // that moment.
    slots.emplace_back (wifiDelete.connect ([this]
                                            { deleteWifi (wifiSsid.get()); }));
    slots.emplace_back (loadShow.connect ([this] (const juce::String& name)
                                          {
                                              // Two strings are sent, an empty one and then the
                                              // name; the name has to stay the second argument.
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
                                               // Counted before the request goes out, because the
                                               // count serves as the new profile's zero-based slot:
                                               // with two profiles in use it is 2, and the bit rate
                                               // goes to "/show/stream/3/bit_rate".
                                               const int inUse = streamProfilesInUse();
                                               juce::OSCMessage m ("/show/stream/add");
                                               m.addString ("New Profile");
                                               sendMessage (m);
                                               // Sent directly because the slot's own bridge sends
                                               // nothing while the profile is not marked as in use,
                                               // which it is not yet at this point.
                                               sendStreamValue (inUse, "bit_rate", toZantorText (newStreamBitRate.get())); }));
    slots.emplace_back (d.pipLayoutElementChanged.connect ([this] (const std::pair<int32_t, PipLayoutElement>& edit)
                                                           {
                                                               // The element number counts from 0 here and from 1
                                                               // in the address. Kind and text travel together in
                                                               // one message, so an element is not seen half
                                                               // changed.
                                                               const auto& [k, element] = edit;
                                                               juce::OSCMessage m (juce::OSCAddressPattern (juce::String::formatted ("/device/pipLayout/%d/element", k + 1)));
                                                               m.addString (textForValue (zantorTextTable<MultiLayerSource::Type>(), element.value));
                                                               m.addString (element.text);
                                                               sendMessage (m);
                                                               // The container is copied, changed and stored back
                                                               // whole, since a change made inside the property's
                                                               // value would not be announced to its listeners.
                                                               auto elements = device.pipLayoutElements.get();
                                                               elements[k] = element;
                                                               device.pipLayoutElements.set (elements); }));
    // Assigns a file to a media slot with one message that carries path and base name, then brings
    // the model to the starting values of a new assignment.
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
                                                      // Stored past the senders, since the message above
                                                      // already carries the assignment. Setting the
                                                      // properties directly would send up to nine more
                                                      // messages.
                                                      b.name->setFromOther (base);
                                                      b.filePath->setFromOther (path);
                                                      // Both fade-in points at 0 and both fade-out points
                                                      // at 1 mean the whole file without fades.
                                                      b.mediaInStart->setFromOther (0.0f);
                                                      b.mediaInEnd->setFromOther (0.0f);
                                                      b.mediaOutStart->setFromOther (1.0f);
                                                      b.mediaOutEnd->setFromOther (1.0f);
                                                      b.pressMode->setFromOther ("toggle");
                                                      b.replay->setFromOther (false);
                                                      b.nextSceneType->setFromOther ("none"); }));
    // A slot is emptied by assigning it two empty strings at the address used for assigning. In
    // the model name and path are cleared; the other fields keep their values until the next
    // assignment resets them.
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
    // Works like the media assignment, but the value reset along with name and path is the
    // transform, so an overlay does not inherit the placement of the file before it.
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
    // Clears name and path, on the wire and in the model. The transform stays, as the next
    // assignment sets it to the full frame.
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
    // The properties and bridges are changed below without a lock, so messages have to be handled
    // on the message thread.
    CORVANE_ASSERT_MESSAGE_THREAD();
    const auto address = message.getAddressPattern().toString();

    // The whole show and the show's own families are the bridge sets' (scenes, files,
    // show replies); the whole show counts as handled whatever its set makes of it.
    if (address == "/show")
    {
        // The result is dropped on purpose, as the message counts as handled either way.
        offerToBridgeSets (address, message);
        return true;
    }
    if (address == "/pipLayouts")
    {
        // The answer to a request always counts as a change, also when it repeats the
        // previous layouts: the device object's wait for it ends on that change.
        const auto text = getStringArgument (message, 0);
        // Reads the request flag and clears it in one step, so one answer is forced through per
        // request. Layouts that arrive unasked afterwards take the other branch.
        if (std::exchange (layoutsRequested, false))
            pipLayouts.forceSet (text);
        else
            pipLayouts.set (text);
        return true;
    }
    // The sets have the last word on these addresses: what none of them takes is reported as not
    // handled and does not fall through to the tests below.
    if (hasPrefix (address, "/show/"))
        return offerToBridgeSets (address, message);
    if (hasPrefix (address, "/showlist/"))
        return handleShowList (address.substring (10), message);
    if (hasPrefix (address, "/diskStatus/"))
        return handleDiskStatus (address, message);
    if (hasPrefix (address, "/device/"))
        return handleDeviceMessage (address, message);
    if (hasPrefix (address, "/videoIn/"))
    {
        // For "/videoIn/3/name" the rest is "3/name". The leading number is taken off, which
        // leaves "name" as the field and gives input 2.
        auto field = address.substring (9);
        const int input = parseLeadingIndex (field) - 1;
        // Below the first input nothing is addressed; beyond the last, the number names
        // an input this switcher does not have: handled, nothing changes.
        if (input < 0)
            return false;
        if (input >= numVideoInputs)
            return true;
        return handleVideoInField (input, field, getStringArgument (message, 0));
    }

    // The sets come before the fixed list below, so a set can still take a "/ch/" message.
    if (offerToBridgeSets (address, message))
        return true;

    // Accepted without storing anything when no set wanted them, so the caller does not treat them
    // as unknown.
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
    if (address == zantor_names::mediaMetaAddress)
    {
        mediaMetaDataBridge->handleMediaMeta (message);
        return true;
    }
    return false;
}

bool ZantorOscRemoteControl::offerToBridgeSets (const juce::String& address, const juce::OSCMessage& message)
{
    // Offers the message in the order in which the constructor added the sets and stops at the
    // first that takes it, so later sets do not see it.
    for (auto& set : bridgeSets)
        if (set->handleMessage (address, message))
            return true;
    return false;
}

//==============================================================================
bool ZantorOscRemoteControl::handleDeviceMessage (const juce::String& address, const juce::OSCMessage& message)
{
    const auto key = address.substring (8);
    auto s = [&] (int n)
    { return getStringArgument (message, n); };
    auto i = [&] (int n)
    { return getIntArgument (message, n); };
    auto& b = deviceBridges;

    if (key == "name")
        b.deviceName->setFromOther (s (0));
    else if (key == "timeReq")
    {
        // The switcher's clock as its time request answers it; without the six fields this
        // is only an echo of the request.
        bool sixFields = message.size() >= 6;
        // Checks the types as well as the count and stops at the first field that is not an int32.
        // A message that fails is accepted without changing the time.
        for (int n = 0; sixFields && n < 6; ++n)
            sixFields = message[n].isInt32();
        if (sixFields)
            b.timeDateTime->setFromOther (localTimeFromFields (i (0), i (1), i (2), i (3), i (4), i (5)));
    }
    else if (key == "time_zone")
        b.timeZone->setFromOther (i (0));
    else if (key == "time24H")
        b.time24H->setFromOther (i (0) != 0);
    else if (key == "timeDateTime")
        b.timeDateTime->setFromOther (localTimeFromFields (i (0), i (1), i (2), i (3), i (4), i (5)));
    else if (key == "language")
        b.language->setFromOther (s (0));
    else if (key == "brightness/display")
    {
    }
    else if (key == "brightness/buttons")
        b.brightness->setFromOther ((float)i (0));
    else if (key.startsWith ("fan"))
        b.fan->setFromOther (i (0));
    else if (key.startsWith ("usb1Role"))
        b.usb1Role->setFromOther (UsbRoleType (i (0)));
    else if (key.startsWith ("updateMode"))
        b.updateMode->setFromOther (ZantorUpdateMode (i (0)));
    else if (key.startsWith ("wired/"))
    {
        if (key.substring (6) != "status")
            return true;
        // The address itself tells whether there is a link, and 0 means none. Address, mask and
        // gateway are then emptied so that no old values stay on show.
        const bool up = i (0) != 0;
        wiredIpAddress.set (up ? ipv4Text (i (0)) : juce::String());
        wiredSubnetMask.set (up ? ipv4Text (i (1)) : juce::String());
        wiredGateway.set (up ? ipv4Text (i (2)) : juce::String());
        // Stored after the three addresses, so code that reacts to the status finds them already
        // up to date.
        b.wiredStatus->setFromOther (up ? connected : notConnected);
    }
    else if (key.startsWith ("wifi/"))
    {
        if (key.substring (5) != "status")
            return true;
        // Stored through its bridge: a report must not be sent back as a command, nor
        // undo a toggle the user just made.
        const bool enabled = i (7) == 1;
        // Comes before the status branches, so the switch is up to date whichever of them runs.
        b.wifiEnabled->setFromOther (enabled);
        // What the report carries: joining (state 1), joined with an address, joined to a
        // named network still without one, or no link. No link right after joining (or
        // after a failed join) is a join that failed; the switcher sends no word of its own.
        constexpr auto joinFailed = ConnectionStatus (2);
        // Joining is tested first, because a report sent while joining may still carry an address
        // or a name. Both are cleared until the join has an outcome.
        if (i (5) == 1)
        {
            wifiIpAddress.set ({});
            wifiSsid.set ({});
            b.wifiStatus->setFromOther (connecting);
        }
        else if (i (0) != 0 || s (6).isNotEmpty())
        {
            // A network name alone is enough to count as connected; the address text stays empty
            // until a report brings one.
            wifiIpAddress.set (i (0) != 0 ? ipv4Text (i (0)) : juce::String());
            wifiSsid.set (s (6));
            b.wifiStatus->setFromOther (connected);
        }
        else
        {
            // Read before the status is replaced, since the outcome depends on it.
            const auto was = wifiStatus.get();
            wifiIpAddress.set ({});
            wifiSsid.set ({});
            // The failed state holds across repeated reports: connecting, then no link, gives
            // failed, and another report without a link gives failed again. It ends with a new
            // join, a connection, or Wi-Fi being switched off, which gives not connected.
            b.wifiStatus->setFromOther (enabled && (was == connecting || was == joinFailed) ? joinFailed : notConnected);
        }
    }
    else if (key.startsWith ("bt"))
    {
        const auto rest = key.substring (2);
        if (rest.contains ("status"))
        {
            btDeviceName.set (s (0).isNotEmpty() ? s (1) : juce::String());
            btDeviceAddress.set (s (2));
        }
        else if (rest.contains ("discover"))
            b.btDiscover->setFromOther (i (0) != 0);
    }
    else if (key.startsWith ("buttons/"))
    {
        auto rest = key.substring (8);
        if (rest == "numColumns")
            return true;
        // Button columns count from 0 on the wire, so nothing is subtracted here, unlike for
        // inputs and layout elements. Columns beyond the ones held are accepted and ignored.
        const int column = parseLeadingIndex (rest);
        if (column < 0 || column >= numButtons)
            return true;
        auto& button = buttons[(size_t)column];
        if (rest == "colour")
            button.colour.set (i (0));
        else if (rest == "flash")
            button.flash.set (i (0) != 0);
        else if (rest != "name")
            return false;
    }
    else if (key.startsWith ("pipLayout/"))
    {
        auto rest = key.substring (10);
        if (rest == "type")
        {
            b.pipLayoutType->setFromOther (pipLayoutTypeFromWire (i (0)));
            // The stored elements belong to the previous layout, so they are dropped with every
            // report of a type. Element reports have to follow the type report to be kept.
            device.pipLayoutElements.set ({});
        }
        else if (rest != "element")
        {
            // Element numbers start at 1, so "1/element" fills entry 0. A number below 1 makes the
            // message unhandled, while an "element" key without a number is accepted with no
            // effect.
            const int element = parseLeadingIndex (rest) - 1;
            if (element < 0)
                return false;
            if (rest == "element")
            {
                auto elements = device.pipLayoutElements.get();
                elements[element] = PipLayoutElement{layerSourceFromText (s (0)), s (1)};
                device.pipLayoutElements.set (elements);
            }
        }
    }
    else if (key == "upgradeProgress" || key.startsWith ("leds/") || key.startsWith ("HP") || key.startsWith ("MON_VOL"))
    {
        // Read elsewhere (the firmware updater) or not shown.
    }
    else if (key.startsWith ("logs"))
        b.logsEnabled->setFromOther (i (0) == 1);
    else
        return false;
    return true;
}

bool ZantorOscRemoteControl::handleDiskStatus (const juce::String& address, const juce::OSCMessage& message)
{
    auto key = address.substring (12);
    if (key == "clear")
    {
        // The card is marked as gone before its details are emptied. Filling the record below runs
        // the other way round and marks it present last, so a present card is not seen with a
        // half-written record.
        diskPresent.set (false);
        diskName.set ({});
        diskTotal.set (0);
        diskUsed.set (0);
        return true;
    }
    // The number selects nothing: the switcher has one card, and every entry for it
    // writes the same record.
    if (parseLeadingIndex (key) == 0 || key != "disk")
        return false;
    // A report for another kind of disk is accepted but changes nothing. The sizes arrive as text
    // and go through sizeFromText, which turns a negative one into 0.
    if (getStringArgument (message, 0) == "uSD")
    {
        diskName.set (getStringArgument (message, 1));
        diskTotal.set (sizeFromText (getStringArgument (message, 2)));
        diskUsed.set (sizeFromText (getStringArgument (message, 3)));
        diskPresent.set (true);
    }
    return true;
}

// Stores one field that the switcher reports for an input, given as text. False means an input out
// of range or an unknown field name.
bool ZantorOscRemoteControl::handleVideoInField (int input, const juce::String& field, const juce::String& value)
{
    if (input < 0 || input >= numVideoInputs)
        return false;
    auto& b = videoInputBridges[(size_t)input];

    // Fields that the switcher reports and the model does not hold. They count as handled, unlike
    // unknown names, which give false.
    static const juce::StringArray ignored{"colour_preset", "chroma_similarity", "chroma_shadows", "chroma_spill",
                                           "chroma_key_lift", "chroma_key_gain", "chroma_luma_comp", "chroma_mask_left",
                                           "chroma_mask_right", "chroma_mask_top", "chroma_mask_bottom", "luma_min",
                                           "luma_max", "luma_min_smooth", "luma_max_smooth"};
    // Built anew on each call because the pointers belong to the bridges of this one input. A
    // numeric field has to be listed here and also be built in buildVideoInputBridges.
    const std::pair<const char*, OSCPropertyBridge<float, float>*> numbers[] = {
        {"eng_hue", b.engHue.get()}, {"eng_a", b.engA.get()}, {"eng_b", b.engB.get()}, {"eng_key_lift", b.engKeyLift.get()}, {"eng_key_gain", b.engKeyGain.get()}, {"eng_luma_sup", b.engLumaSup.get()}, {"eng_luma_comp", b.engLumaComp.get()}, {"eng_mask_x", b.engMaskX.get()}, {"eng_mask_y", b.engMaskY.get()}, {"eng_mask_w", b.engMaskW.get()}, {"eng_mask_h", b.engMaskH.get()}};

    if (field == "name")
        b.name->setFromOther (value);
    else if (field == "source")
    {
        // The text is kept in the bridge before update() runs, as update() works from the two kept
        // texts and takes no argument.
        b.source->sourceText = value;
        b.source->update();
    }
    else if (field == "sub_source")
    {
        b.source->subSourceText = value;
        b.source->update();
    }
    else if (field == "standard")
        videoInputs[(size_t)input].standard.set (value);
    else if (field == "key_mode")
        b.keyMode->setFromOther (value);
    else if (field == "bkg_source")
        b.bkgSource->setFromOther (MultiLayerSource::Type (layerSourceFromText (value)));
    else if (field == "key_advanced")
        b.keyAdvanced->setFromOther (value == "true");
    else if (field == "source_file")
        b.sourceFile->setFromOther (value);
    else if (field == "chroma_key_colour")
        b.chromaKeyColour->setFromOther (colourFromText (value));
    else if (ignored.contains (field))
    {
    }
    else if (field == "eng_key_bypass")
        b.engKeyBypass->setFromOther (value == "true");
    else
    {
        for (const auto& [key, bridge] : numbers)
            if (field == key)
            {
                // Text that holds no readable number is stored as 0, since decimalFromText has no
                // way to report a failure.
                bridge->setFromOther (decimalFromText (value));
                return true;
            }
        return false;
    }
    return true;
}

// Collects the switcher's list of shows as one text with a line per show. A "clear" empties it,
// and each entry that follows is added at the end.
bool ZantorOscRemoteControl::handleShowList (const juce::String& rest, const juce::OSCMessage& message)
{
    if (rest == "clear")
    {
        showList.set ({});
        return true;
    }
    auto cursor = rest;
    // The number serves to tell entries from other messages: one below 1 is accepted and skipped.
    // It does not choose the place, so lines stand in order of arrival.
    const int index = parseLeadingIndex (cursor) - 1;
    if (index < 0)
        return true;
    // The four arguments "Demo", "a", "b" and "c" make the line "Demo(a)[b][c]". Code that takes
    // such a line apart depends on these brackets.
    const auto entry = getStringArgument (message, 0) + "(" + getStringArgument (message, 1) + ")[" + getStringArgument (message, 2) + "][" + getStringArgument (message, 3) + "]";
    const auto current = showList.get();
    // The line break goes between entries, so the text has none at its start or end.
    showList.set (current.isEmpty() ? entry : current + "\n" + entry);
    return true;
}

// Keeps the list of Wi-Fi networks found by a scan. Whatever follows the prefix other than "clear"
// and "scanComplete" is read as an entry, so the number in the address plays no part.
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
    // The level arrives in percent and is stored as a share, so 75 becomes 0.75. Dividing by 100.0
    // matters, because an integer division would give 0 for everything below 100.
    point.signalLevel = (float)(getIntArgument (message, 2) / 100.0);
    point.secured = getIntArgument (message, 4) != 0;

    auto points = wifiAccessPoints.get();
    // The network name identifies an entry. A second report for the same name replaces the first
    // in its place, so repeated reports update the list without making it longer.
    auto found = std::find_if (points.begin(), points.end(), [&] (const WifiAccessPoint& p)
                               { return p.ssid == point.ssid; });
    if (found != points.end())
        *found = point;
    else
        points.push_back (point);
    // The changed copy is stored back whole, which is what lets listeners of the property learn of
    // the new or updated entry.
    wifiAccessPoints.set (points);
    return true;
}
