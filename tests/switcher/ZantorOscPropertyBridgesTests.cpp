/*
 * Checks which OSC messages leave for the switcher when a property of the remote control is
 * changed locally. Each table row pairs a change with the exact text of the messages expected from
 * it, and expectSends runs the rows against a connected rig. The rows of a table share that rig,
 * so a value set in one row is still there in the next, and some rows depend on this. The
 * remaining tests cover the stream quality shared by several profiles, and the changes that must
 * send nothing: equal values and changes made before connecting.
 */
#include "ZantorRemoteControlRig.h"

#include <gtest/gtest.h>

using switcher_testing::expectSends;
using switcher_testing::RemoteControlRig;
using switcher_testing::SendCase;
using Z = ZantorInfo;

namespace
{
// Every show, device, network, logo and stream bridge: one row each (two messages where a
// value needs two, or where the default must first be left).
std::vector<SendCase> showAndDeviceRows()
{
    // In the expected text "s:" marks a string argument and "i:" an int32, a line break separates
    // messages, and an empty text means that nothing may be sent. Setting a property to the value
    // it already has sends nothing, so a row that tests a default must leave it first: the layout
    // type goes to 4 and back to 0, which gives 5 and 1 because the switcher counts from 1.
    return {
        {"device name", [] (auto& r)
         { r.device.deviceName.set ("Studio"); },
         "/device/name s:Studio"},
        {"language", [] (auto& r)
         { r.device.language.set (Z::german); },
         "/device/language s:de"},
        {"language without text", [] (auto& r)
         { r.device.language.set (Z::LanguageType (9)); },
         "/device/language s:"},
        {"24 hours", [] (auto& r)
         { r.device.time24H.set (true); },
         "/device/time24H i:1"},
        {"time zone", [] (auto& r)
         { r.device.timeZone.set (-5); },
         "/device/time_zone i:-5"},
        {"brightness truncated, display first", [] (auto& r)
         { r.device.brightness.set (75.9f); },
         "/device/brightness/display i:75\n/device/brightness/buttons i:75"},
        {"negative brightness truncates toward zero", [] (auto& r)
         { r.device.brightness.set (-2.9f); },
         "/device/brightness/display i:-2\n/device/brightness/buttons i:-2"},
        {"fan", [] (auto& r)
         { r.device.fan.set (64); },
         "/device/fan i:64"},
        {"USB role as number", [] (auto& r)
         { r.device.usb1Role.set (Z::UsbRoleType (2)); },
         "/device/usb1Role i:2"},
        {"layout type counts from 1", [] (auto& r)
         { r.device.pipLayoutType.set (4); r.device.pipLayoutType.set (0); },
         "/device/pipLayout/type i:5\n/device/pipLayout/type i:1"},
        {"update mode as number", [] (auto& r)
         { r.device.updateMode.set (Z::ZantorUpdateMode (1)); },
         "/device/updateMode i:1"},
        {"Wi-Fi on and off", [] (auto& r)
         { r.wifiEnabled.set (true); r.wifiEnabled.set (false); },
         "/wifiAPs/enable\n/wifiAPs/disable"},
        {"receive-only statuses send nothing", [] (auto& r)
         {
             // These three are filled in from the switcher's reports. Setting them here must not
             // turn into a command.
             r.wifiStatus.set (Z::connected);
             r.wiredStatus.set (Z::connected);
             r.logsEnabled.set (true); },
         ""},
        {"Bluetooth discovery", [] (auto& r)
         { r.btDiscover.set (true); },
         "/device/bt/discover i:1"},
        {"show name", [] (auto& r)
         { r.showName.set ("Morning"); },
         "/show/name s:Morning"},
        {"switching mode", [] (auto& r)
         { r.switchingMode.set (Z::switchStudioLeft); },
         "/show/switchingMode s:studioLeft"},
        {"HDMI out 1", [] (auto& r)
         { r.hdmiOut1.set (Z::hdmiPreview); },
         "/show/hdmiOut/1 s:preview"},
        {"HDMI out 2", [] (auto& r)
         { r.hdmiOut2.set (Z::hdmiMulti); },
         "/show/hdmiOut/2 s:multi"},
        {"frame rate", [] (auto& r)
         { r.frameRate.set (50); },
         "/show/frameRate i:50"},
        {"show flags as int32", [] (auto& r)
         {
             // Show flags travel as the int32 1, unlike the flags of stream profiles and video
             // inputs, which travel as the text "true".
             r.videoInRec.set (true);
             r.ftbEnable.set (true);
             r.record.set (true);
             r.live.set (true);
             r.invertWipe.set (true); },
         "/show/videoInRec i:1\n/show/FtbEnable i:1\n/show/record i:1\n/show/live i:1\n/show/invert_wipe i:1"},
        {"on-air mode", [] (auto& r)
         { r.onAirMode.set (Z::onAirRecordStream); },
         "/show/onAirMode s:recordStream"},
        {"transition and pattern", [] (auto& r)
         { r.transition.set (Z::transitionWipe); r.transitionData.set (Z::patternBarndoorVertical); },
         "/show/transition s:wipe\n/show/transition_data s:barndoor-v"},
        {"transition time as text", [] (auto& r)
         { r.transitionTime.set (1500); },
         "/show/transition_time s:1500"},
        {"logo", [] (auto& r)
         {
             r.logoFile.set ("logo.png");
             r.logoEnable.set (true);
             // The position goes out as its number, here 3, while the HDMI outputs and transitions
             // go out as texts.
             r.logoPosition.set (Z::logoBottomRight); },
         "/show/logoFile s:logo.png\n/show/logoEnable i:1\n/show/logoPosition i:3"},
        {"an unused profile's fields still go out", [] (auto& r)
         {
             // Profiles count from 0 here and from 1 in the address, so streams[4] is
             // /show/stream/5. These fields go out although the profile's index was never set; the
             // bit rate in the next row does not.
             r.streams[4].enabled.set (true);
             r.streams[4].name.set ("Backup");
             r.streams[4].server.set ("rtmp://127.0.0.1/live");
             r.streams[4].streamKey.set ("k-1"); },
         "/show/stream/5/enabled s:true\n/show/stream/5/name s:Backup\n/show/stream/5/server s:rtmp://127.0.0.1/live\n/show/stream/5/stream_key s:k-1"},
        {"an unused profile's bit rate does not", [] (auto& r)
         { r.streams[4].bitRate.set (Z::streamLow); },
         ""},
        {"a used profile's bit rate alone", [] (auto& r)
         {
             // Setting the index marks the profile as in use and sends nothing itself. It has to
             // come before the bit rate, which would otherwise stay unsent.
             r.streams[6].index.set (6);
             r.streams[6].bitRate.set (Z::streamLow); },
         "/show/stream/7/bit_rate s:stream_low"},
    };
}

// Every video input bridge, on inputs 1 and 6.
std::vector<SendCase> videoInputRows()
{
    // A source is one number here but two texts on the wire: hdmi n is n - 1 and uvc n is n + 3,
    // so 2 becomes hdmi and 3, and 6 becomes uvc and 3. The "no source" row works only after the
    // "USB source" row, because input 6 starts without a source and setting that again would send
    // nothing.
    return {
        {"name", [] (auto& r)
         { r.videoInputs[0].name.set ("Cam A"); },
         "/videoIn/1/name s:Cam A"},
        {"HDMI source as two texts", [] (auto& r)
         { r.videoInputs[0].source.set (Z::VideoSourceType (2)); },
         "/videoIn/1/source s:hdmi\n/videoIn/1/sub_source s:3"},
        {"USB source", [] (auto& r)
         { r.videoInputs[5].source.set (Z::VideoSourceType (6)); },
         "/videoIn/6/source s:uvc\n/videoIn/6/sub_source s:3"},
        {"no source", [] (auto& r)
         { r.videoInputs[5].source.set (Z::videoNone); },
         "/videoIn/6/source s:none\n/videoIn/6/sub_source s:0"},
        {"key mode", [] (auto& r)
         { r.videoInputs[0].keyMode.set (Z::keyChroma); },
         "/videoIn/1/key_mode s:chroma"},
        {"background source", [] (auto& r)
         {
             // Type 0 is the starting value and is sent as an empty text, so the row passes
             // through type 1 to make the return to 0 a change.
             r.videoInputs[0].bkgSource.set (MultiLayerSource::Type (1));
             r.videoInputs[0].bkgSource.set (MultiLayerSource::Type (0)); },
         "/videoIn/1/bkg_source s:videoInput\n/videoIn/1/bkg_source s:"},
        {"flags as text", [] (auto& r)
         { r.videoInputs[0].keyAdvanced.set (true); r.videoInputs[0].engKeyBypass.set (true); },
         "/videoIn/1/key_advanced s:true\n/videoIn/1/eng_key_bypass s:true"},
        {"source file", [] (auto& r)
         { r.videoInputs[0].sourceFile.set ("bg.png"); },
         "/videoIn/1/source_file s:bg.png"},
        {"colours in lower-case hex without leading zeros", [] (auto& r)
         {
             auto& c = r.videoInputs[0].chromaKeyColour;
             // Even 0 is sent here, as the single digit "0"; 0x00ff00 loses its leading zeros and
             // becomes "ff00".
             c.set (0u);
             c.set (0x00ff00u);
             c.set (0xABCDEFu); },
         "/videoIn/1/chroma_key_colour s:0\n/videoIn/1/chroma_key_colour s:ff00\n/videoIn/1/chroma_key_colour s:abcdef"},
        {"keyer floats with a point and six digits", [] (auto& r)
         {
             auto& in = r.videoInputs[0];
             // The texts have at most six significant digits and no trailing zeros: 1.0 becomes
             // "1", and 0.1f, which is not exactly a tenth, still becomes "0.1". Very small and
             // large values take an exponent.
             in.engHue.set (0.25f);
             in.engKeyLift.set (1.0f);
             in.engKeyGain.set (1e-05f);
             in.engLumaSup.set (1.25e+06f);
             in.engB.set (0.1f); },
         "/videoIn/1/eng_hue s:0.25\n/videoIn/1/eng_key_lift s:1\n/videoIn/1/eng_key_gain s:1e-05\n/videoIn/1/eng_luma_sup s:1.25e+06\n/videoIn/1/eng_b s:0.1"},
        {"the other keyer floats' keys", [] (auto& r)
         {
             auto& in = r.videoInputs[5];
             in.engA.set (0.5f);
             in.engLumaComp.set (2.0f);
             in.engMaskX.set (3.0f);
             in.engMaskY.set (4.0f);
             in.engMaskW.set (0.5f);
             in.engMaskH.set (0.75f); },
         "/videoIn/6/eng_a s:0.5\n/videoIn/6/eng_luma_comp s:2\n/videoIn/6/eng_mask_x s:3\n/videoIn/6/eng_mask_y s:4\n/videoIn/6/eng_mask_w s:0.5\n/videoIn/6/eng_mask_h s:0.75"},
    };
}
} // namespace

TEST (ZantorOscPropertyBridges, EachShowDeviceAndStreamBridgeSendsItsMessage)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    expectSends (rig, showAndDeviceRows());
}

TEST (ZantorOscPropertyBridges, EachVideoInputBridgeSendsItsTextsAlsoUnderADecimalCommaLocale)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    // Stays in force until the test ends, so the rows below run under it. A conversion that
    // followed the locale would write 0.25 as "0,25" and fail the keyer rows.
    switcher_testing::CommaLocale comma;
    if (!comma.active)
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    expectSends (rig, videoInputRows());
}

TEST (ZantorOscPropertyBridges, StreamQualityGoesToEveryProfileInUseAndAShowStoresItAlone)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    auto& r = *rig.remote;
    // Only the profiles at positions 0 and 2 are in use, so a change of quality sends to streams 1
    // and 3 alone.
    r.streams[0].index.set (0);
    r.streams[2].index.set (2);
    // The rows build on each other: the second finds the value already high, and the third stores
    // low without passing it on to the profiles.
    expectSends (rig, {
                          {"medium to high", [] (auto& rc)
                           { rc.newStreamBitRate.set (Z::streamHigh); },
                           "/show/stream/1/bit_rate s:stream_high\n/show/stream/3/bit_rate s:stream_high"},
                          {"high again", [] (auto& rc)
                           { rc.newStreamBitRate.set (Z::streamHigh); },
                           ""},
                          {"from a show: the profiles keep their own", [] (auto& rc)
                           { rc.setNewStreamBitRateWithoutLink (Z::streamLow); },
                           ""},
                      });
    EXPECT_EQ (r.newStreamBitRate.get(), Z::streamLow);
    // Profiles not in use hold high as well: the link stores the value in each of them, but only
    // those in use send it.
    for (const auto& stream : r.streams)
        EXPECT_EQ (stream.bitRate.get(), Z::streamHigh);

    // The link still holds for a page's change afterwards.
    expectSends (rig, {{"a page's change", [] (auto& rc)
                        { rc.newStreamBitRate.set (Z::streamMedium); },
                        "/show/stream/1/bit_rate s:stream_medium\n/show/stream/3/bit_rate s:stream_medium"}});
}

TEST (ZantorOscPropertyBridges, AnEqualValueOrAChangeWhileDisconnectedIsNeverSent)
{
    RemoteControlRig rig;
    auto& r = *rig.remote;
    // Both values are stored while there is no connection. Setting them again once connected is no
    // change, so the switcher is not told of them then either.
    r.showName.set ("Offline");
    r.device.brightness.set (10.0f);
    ASSERT_TRUE (rig.connect());
    expectSends (rig, {{"equal values", [] (auto& rc)
                        {
                            rc.showName.set ("Offline");
                            rc.device.brightness.set (10.0f);
                            rc.frameRate.set (rc.frameRate.get()); },
                        ""}});
    EXPECT_EQ (r.showName.get(), "Offline");
}
