/*
 * Feeds the remote control the messages a switcher sends and checks what it stores, what it
 * refuses and that it answers nothing. Most replies go straight to handleMessage; the reconnect
 * test pushes them through the emulator instead. Every test connects first, because an unwanted
 * answer could only be seen on a live connection. Cases in a table run in order on one rig, so
 * many of them check that a value left by an earlier case has survived or been cleared. Some tests
 * then change a property locally to show that this, unlike a reply, does send.
 */
#include "ScopedTimeZone.h"
#include "ZantorRemoteControlRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>

using switcher_testing::RemoteControlRig;
using A = juce::OSCArgument;
using Z = ZantorInfo;

namespace
{
// The argument's type counts: A (3) is an int32 and A ("3") a string, and the remote control
// treats them differently. Without arguments the message is an address alone.
juce::OSCMessage message (const juce::String& address, std::initializer_list<juce::OSCArgument> args = {})
{
    juce::OSCMessage m{juce::OSCAddressPattern (address)};
    for (const auto& a : args)
        m.addArgument (a);
    return m;
}

struct ReplyCase
{
    const char* what;
    juce::OSCMessage reply;
    // The expected result of handleMessage. True does not mean that something was stored: display
    // brightness and column 112 are accepted and dropped, while an unknown device key gives false.
    bool handled;
    // May be null where only the result matters; expectReplies tests it before the call.
    std::function<void (const ZantorOscRemoteControl&)> check;
};

/** Hands each reply to the dispatcher, checks its result and what it stored, then that the
    switcher got nothing back: every reply is stored without echo. */
void expectReplies (RemoteControlRig& rig, const std::vector<ReplyCase>& cases)
{
    // One mark covers the whole table, so a message sent by any of the cases is caught by the
    // check at the end.
    const auto mark = rig.mark();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (rig.remote->handleMessage (c.reply), c.handled);
        if (c.check)
            c.check (*rig.remote);
    }
    // This runs after the last trace has ended, so a failure shows the unwanted message and not
    // the case that caused it.
    EXPECT_EQ (rig.sentSince (mark, 0).joinIntoString ("\n"), "");
}

// An OSC int32 is signed, and an address such as 0xC0A8010A does not fit as a positive number. The
// cast keeps the 32 bits, which read from the high byte down give 192.168.1.10.
constexpr int ip (unsigned bits)
{
    return (int)bits;
}

using testing_support::ScopedTimeZone;

// Months count from 0, so 0 is January and 11 December. The final false makes the fields UTC,
// independent of the zone a test has set.
juce::Time utc (int year, int month, int day, int hours, int minutes, int seconds)
{
    return juce::Time (year, month, day, hours, minutes, seconds, 0, false);
}
} // namespace

TEST (ZantorOscReplies, DeviceRepliesAreStoredAndNothingGoesBack)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    // The order of these cases matters. Column -1 must leave the 255 that the case for column 0
    // stored, and the ignored display brightness must leave 0 before the button brightness stores
    // 40. A time answer needs six numbers in the order day, month from 0, year, hours, minutes,
    // seconds: 5, 2, 2026 is 5 March 2026. With three fields, or with a text among the six, the
    // time stays at 0.
    expectReplies (
        rig,
        {
            {"name", message ("/device/name", {A ("Studio")}), true, [] (auto& r)
             { EXPECT_EQ (r.device.deviceName.get(), "Studio"); }},
            {"a name of another type reads empty", message ("/device/name", {A (3)}), true, [] (auto& r)
             { EXPECT_EQ (r.device.deviceName.get(), ""); }},
            {"time request echo", message ("/device/timeReq"), true, [] (auto& r)
             { EXPECT_EQ (r.device.timeDateTime.get().toMilliseconds(), 0); }},
            {"time request answer with too few fields", message ("/device/timeReq", {A (5), A (2), A (2026)}), true, [] (auto& r)
             { EXPECT_EQ (r.device.timeDateTime.get().toMilliseconds(), 0); }},
            {"time request answer with a text field", message ("/device/timeReq", {A (5), A (2), A (2026), A (21), A ("5"), A (0)}), true, [] (auto& r)
             { EXPECT_EQ (r.device.timeDateTime.get().toMilliseconds(), 0); }},
            {"time request answer: the switcher's local clock", message ("/device/timeReq", {A (5), A (2), A (2026), A (21), A (5), A (0)}), true, [] (auto& r)
             { EXPECT_EQ (r.device.timeDateTime.get(), juce::Time (2026, 2, 5, 21, 5, 0, 0, true)); }},
            {"time zone", message ("/device/time_zone", {A (7)}), true, [] (auto& r)
             { EXPECT_EQ (r.device.timeZone.get(), 7); }},
            {"24 hours", message ("/device/time24H", {A (1)}), true, [] (auto& r)
             { EXPECT_TRUE (r.device.time24H.get()); }},
            {"language", message ("/device/language", {A ("fr")}), true, [] (auto& r)
             { EXPECT_EQ (r.device.language.get(), Z::french); }},
            {"unknown language", message ("/device/language", {A ("xx")}), true, [] (auto& r)
             { EXPECT_EQ (r.device.language.get(), Z::english); }},
            {"display brightness is ignored", message ("/device/brightness/display", {A (80)}), true, [] (auto& r)
             { EXPECT_EQ (r.device.brightness.get(), 0.0f); }},
            {"button brightness", message ("/device/brightness/buttons", {A (40)}), true, [] (auto& r)
             { EXPECT_EQ (r.device.brightness.get(), 40.0f); }},
            {"'fan' is a prefix", message ("/device/fanSpeed", {A (90)}), true, [] (auto& r)
             { EXPECT_EQ (r.device.fan.get(), 90); }},
            {"USB role", message ("/device/usb1Role", {A (2)}), true, [] (auto& r)
             { EXPECT_EQ ((int)r.device.usb1Role.get(), 2); }},
            {"update mode", message ("/device/updateMode", {A (1)}), true, [] (auto& r)
             { EXPECT_EQ ((int)r.device.updateMode.get(), 1); }},
            {"wired up", message ("/device/wired/status", {A (ip (0xC0A8010Au)), A (ip (0xFFFFFF00u)), A (ip (0xC0A80101u))}), true, [] (auto& r)
             {
                 // The message has no field for the link itself: an address other than 0 is what
                 // makes the status connected.
                 EXPECT_EQ (r.wiredIpAddress.get(), "192.168.1.10");
                 EXPECT_EQ (r.wiredSubnetMask.get(), "255.255.255.0");
                 EXPECT_EQ (r.wiredGateway.get(), "192.168.1.1");
                 EXPECT_EQ (r.wiredStatus.get(), Z::connected); }},
            {"wired with only an address", message ("/device/wired/status", {A (ip (0x7F000001u))}), true, [] (auto& r)
             {
                 EXPECT_EQ (r.wiredIpAddress.get(), "127.0.0.1");
                 EXPECT_EQ (r.wiredSubnetMask.get(), "0.0.0.0");
                 EXPECT_EQ (r.wiredGateway.get(), "0.0.0.0"); }},
            {"wired down", message ("/device/wired/status", {A (0), A (ip (0xFFFFFF00u)), A (1)}), true, [] (auto& r)
             {
                 // An address of 0 means that the link is down, and then the subnet mask is
                 // emptied even though the message carries one.
                 EXPECT_EQ (r.wiredIpAddress.get(), "");
                 EXPECT_EQ (r.wiredSubnetMask.get(), "");
                 EXPECT_EQ (r.wiredStatus.get(), Z::notConnected); }},
            {"another wired key", message ("/device/wired/speed", {A (1)}), true, [] (auto& r)
             { EXPECT_EQ (r.wiredStatus.get(), Z::notConnected); }},
            {"Wi-Fi joined and on (stored, not sent back)", message ("/device/wifi/status", {A (ip (0x0A000002u)), A (0), A (0), A (0), A (0), A (0), A ("Home"), A (1)}), true, [] (auto& r)
             {
                 // Counted from 0, argument 0 is the address, 5 the joining state, 6 the network's
                 // name and 7 the enabled flag. wifiEnabled is a property whose local change sends
                 // a command, so storing it here must bypass that.
                 EXPECT_TRUE (r.wifiEnabled.get());
                 EXPECT_EQ (r.wifiIpAddress.get(), "10.0.0.2");
                 EXPECT_EQ (r.wifiSsid.get(), "Home");
                 EXPECT_EQ (r.wifiStatus.get(), Z::connected); }},
            {"Wi-Fi joining: state 1 wins over the address", message ("/device/wifi/status", {A (ip (0x0A000002u)), A (0), A (0), A (0), A (0), A (1), A ("Home"), A (1)}), true, [] (auto& r)
             {
                 // While the state is 1, the address and name in the message are not used, and
                 // those stored by the case before are emptied.
                 EXPECT_EQ (r.wifiIpAddress.get(), "");
                 EXPECT_EQ (r.wifiSsid.get(), "");
                 EXPECT_EQ (r.wifiStatus.get(), Z::connecting); }},
            {"Wi-Fi joined to a named network, no address yet", message ("/device/wifi/status", {A (0), A (0), A (0), A (0), A (0), A (0), A ("Home"), A (1)}), true, [] (auto& r)
             {
                 // The name alone is enough to count as connected. An address of 0 is stored as an
                 // empty text, unlike the missing wired fields above.
                 EXPECT_EQ (r.wifiIpAddress.get(), "");
                 EXPECT_EQ (r.wifiSsid.get(), "Home");
                 EXPECT_EQ (r.wifiStatus.get(), Z::connected); }},
            {"Wi-Fi report without the enabled flag", message ("/device/wifi/status", {A (0), A (0), A (0), A (0), A (0), A (0)}), true, [] (auto& r)
             {
                 // With only six arguments there is no flag, and the missing flag reads as off.
                 // This clears the true that the earlier reports stored.
                 EXPECT_FALSE (r.wifiEnabled.get());
                 EXPECT_EQ (r.wifiStatus.get(), Z::notConnected); }},
            {"'bt' prefix without a slash is a status", message ("/device/btstatus", {A ("paired"), A ("Phone"), A ("AA:BB")}), true, [] (auto& r)
             {
                 EXPECT_EQ (r.btDeviceName.get(), "Phone");
                 EXPECT_EQ (r.btDeviceAddress.get(), "AA:BB"); }},
            {"Bluetooth status unpaired", message ("/device/bt/status", {A (""), A ("Phone"), A ("1234")}), true, [] (auto& r)
             {
                 // An empty first argument means not paired and empties the name, but the address
                 // is still taken from the message.
                 EXPECT_EQ (r.btDeviceName.get(), "");
                 EXPECT_EQ (r.btDeviceAddress.get(), "1234"); }},
            {"Bluetooth discovery", message ("/device/bt/discover", {A (1)}), true, [] (auto& r)
             { EXPECT_TRUE (r.btDiscover.get()); }},
            {"another Bluetooth key", message ("/device/bt/volume", {A (1)}), true, nullptr},
            {"column 0 colour", message ("/device/buttons/0/colour", {A (255)}), true, [] (auto& r)
             { EXPECT_EQ (r.buttons[0].colour.get(), 255); }},
            {"last column flash", message ("/device/buttons/111/flash", {A (1)}), true, [] (auto& r)
             { EXPECT_TRUE (r.buttons[111].flash.get()); }},
            {"column 112 is ignored", message ("/device/buttons/112/colour", {A (9)}), true, nullptr},
            {"column -1 is ignored", message ("/device/buttons/-1/colour", {A (9)}), true, [] (auto& r)
             { EXPECT_EQ (r.buttons[0].colour.get(), 255); }},
            {"a column's name is read, not stored", message ("/device/buttons/5/name", {A ("X")}), true, nullptr},
            {"a column's other field", message ("/device/buttons/5/size", {A (3)}), false, nullptr},
            {"column count", message ("/device/buttons/numColumns", {A (16)}), true, nullptr},
            {"element before the layout type", message ("/device/pipLayout/1/element", {A ("videoInput"), A ("hdmi1")}), true, [] (auto& r)
             { EXPECT_EQ (r.device.pipLayoutElements.get().size(), 1u); }},
            {"layout type from 1, elements emptied", message ("/device/pipLayout/type", {A (3)}), true, [] (auto& r)
             {
                 // The switcher counts layout types from 1, so 3 is stored as 2. A type also
                 // empties the elements, so the element stored by the case before is lost:
                 // elements only last if they arrive after their type.
                 EXPECT_EQ (r.device.pipLayoutType.get(), 2);
                 EXPECT_TRUE (r.device.pipLayoutElements.get().empty()); }},
            {"element 2", message ("/device/pipLayout/2/element", {A ("mediaFile"), A ("x")}), true, [] (auto& r)
             {
                 // The map is held in a local copy because at returns a reference into it. Element
                 // 2 is stored under key 1, with the kind mediaFile as 3. The count is asserted
                 // first since at throws for a missing key.
                 const auto elements = r.device.pipLayoutElements.get();
                 ASSERT_EQ (elements.count (1), 1u);
                 EXPECT_EQ (elements.at (1).tie(), (Z::PipLayoutElement{3, "x"}).tie()); }},
            {"element 0", message ("/device/pipLayout/0/element", {A ("mediaFile"), A ("y")}), false, nullptr},
            {"element without a number", message ("/device/pipLayout/element"), true, nullptr},
            {"an element's other field", message ("/device/pipLayout/2/size", {A ("z")}), true, [] (auto& r)
             { EXPECT_EQ (r.device.pipLayoutElements.get().at (1).text, "x"); }},
            {"firmware progress is the updater's", message ("/device/upgradeProgress", {A (40)}), true, nullptr},
            {"leds", message ("/device/leds/3", {A (1)}), true, nullptr},
            {"headphones", message ("/device/HP1", {A (1)}), true, nullptr},
            {"monitor volume", message ("/device/MON_VOL", {A (1)}), true, nullptr},
            {"logs", message ("/device/logsReady", {A (1)}), true, [] (auto& r)
             { EXPECT_TRUE (r.logsEnabled.get()); }},
            {"unknown device key", message ("/device/whatever", {A (1)}), false, nullptr},
            {"disk", message ("/diskStatus/1/disk", {A ("uSD"), A ("CARD"), A ("64000000000"), A ("1200")}), true, [] (auto& r)
             {
                 EXPECT_TRUE (r.diskPresent.get());
                 EXPECT_EQ (r.diskName.get(), "CARD");
                 // The sizes arrive as texts, and 64000000000 is more than 32 bits can hold, so
                 // the total needs a 64-bit number.
                 EXPECT_EQ (r.diskTotal.get(), 64000000000u);
                 EXPECT_EQ (r.diskUsed.get(), 1200u); }},
            {"another disk type changes nothing", message ("/diskStatus/2/disk", {A ("USB"), A ("STICK"), A ("5"), A ("1")}), true, [] (auto& r)
             { EXPECT_EQ (r.diskName.get(), "CARD"); }},
            {"disk number 0", message ("/diskStatus/0/disk", {A ("uSD"), A ("X"), A ("1"), A ("1")}), false, [] (auto& r)
             { EXPECT_EQ (r.diskName.get(), "CARD"); }},
            {"another disk field", message ("/diskStatus/1/size", {A ("1")}), false, nullptr},
            {"hostile sizes", message ("/diskStatus/1/disk", {A ("uSD"), A (""), A ("-5"), A ("99999999999999999999999")}), true, [] (auto& r)
             {
                 // A negative size is stored as 0; taken over as an unsigned number it would
                 // become a huge one.
                 EXPECT_EQ (r.diskTotal.get(), 0u);
                 EXPECT_EQ (r.diskName.get(), ""); }},
            {"disk cleared", message ("/diskStatus/clear"), true, [] (auto& r)
             {
                 // The clear message has no arguments and resets the presence flag and both sizes
                 // together.
                 EXPECT_FALSE (r.diskPresent.get());
                 EXPECT_EQ (r.diskTotal.get(), 0u);
                 EXPECT_EQ (r.diskUsed.get(), 0u); }},
        });
}

TEST (ZantorOscReplies, AWifiReportNeverUndoesTheUsersToggle)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    auto& r = *rig.remote;
    // Everything but the enabled flag is empty or 0, so the reports differ only in the toggle
    // under test.
    const auto report = [] (int enabled)
    { return message ("/device/wifi/status", {A (0), A (0), A (0), A (0), A (0), A (0), A (""), A (enabled)}); };

    // The user switches Wi-Fi on: one command. A stale "off" report arrives before the
    // switcher has acted: it is stored, and not sent back as a command of its own.
    auto mark = rig.mark();
    r.wifiEnabled.set (true);
    EXPECT_EQ (rig.sentSince (mark, 1).joinIntoString ("\n"), "/wifiAPs/enable");
    // A new mark leaves the user's own command out, so the last check sees only what the reports
    // caused.
    mark = rig.mark();
    EXPECT_TRUE (r.handleMessage (report (0)));
    EXPECT_TRUE (r.handleMessage (report (0)));
    // The property really changed from on to off here. A plain set would have sent
    // /wifiAPs/disable and so cancelled what the user had just asked for.
    EXPECT_FALSE (r.wifiEnabled.get());
    EXPECT_TRUE (r.handleMessage (report (1)));
    EXPECT_TRUE (r.wifiEnabled.get());
    EXPECT_EQ (rig.sentSince (mark, 0).joinIntoString ("\n"), "");
}

TEST (ZantorOscReplies, NoWifiLinkRightAfterJoiningIsAFailedJoin)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    auto& r = *rig.remote;
    const auto report = [] (int ip, int state, const char* network, int enabled)
    { return message ("/device/wifi/status", {A (ip), A (0), A (0), A (0), A (0), A (state), A (network), A (enabled)}); };
    // The failed join is status 2, used here by its number.
    const auto failed = (ZantorInfo::ConnectionStatus)2;
    struct Step
    {
        const char* what;
        juce::OSCMessage report;
        ZantorInfo::ConnectionStatus status;
    };
    // The same report, with no address, no name and state 0, has different meanings depending on
    // the status before it. After connecting it is a failed join, and repeating it keeps that
    // status; at first or after connected it is just not connected. With the flag off the result
    // is not connected in each case. The steps must therefore stay in this order.
    const Step steps[] = {
        {"no link at first", report (0, 0, "", 1), Z::notConnected},
        {"joining", report (0, 1, "", 1), Z::connecting},
        {"no link after joining", report (0, 0, "", 1), failed},
        {"the same report again", report (0, 0, "", 1), failed},
        {"Wi-Fi switched off", report (0, 0, "", 0), Z::notConnected},
        {"joining again", report (0, 1, "", 1), Z::connecting},
        {"joined", report ((int)0x0A000002, 0, "Home", 1), Z::connected},
        {"left the network", report (0, 0, "", 1), Z::notConnected},
        {"joining, switched off meanwhile", report (0, 1, "", 1), Z::connecting},
        {"off is no failed join", report (0, 0, "", 0), Z::notConnected},
    };
    // Taken before the first step, so the check after the loop covers all ten reports.
    const auto mark = rig.mark();
    for (const auto& step : steps)
    {
        EXPECT_TRUE (r.handleMessage (step.report)) << step.what;
        EXPECT_EQ ((int)r.wifiStatus.get(), (int)step.status) << step.what;
    }
    // Reports are stored, never answered.
    EXPECT_EQ (rig.sentSince (mark, 0).joinIntoString ("\n"), "");
}

TEST (ZantorOscReplies, VideoInputRepliesAreStoredAndNothingGoesBack)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    // Sends the value as a string even where it stands for a number, which is how the video input
    // fields arrive.
    auto field = [] (int number, const char* key, const char* text)
    { return message (juce::String ("/videoIn/") + juce::String (number) + "/" + key, {A (text)}); };
    // Returns a reader for one input's source as a number. The inner lambda captures the input by
    // value because it is called after this one has returned.
    auto source = [] (int input)
    { return [input] (auto& r)
      { return (int)r.videoInputs[(size_t)input].source.get(); }; };

    // The source comes as two messages, kind and number, in either order. Each input keeps both
    // texts and works out its source from the pair: hdmi with 2 gives 1, uvc with 3 gives 6 and
    // uvc with 1 gives 4. A number outside 1 to 4, or an unknown kind, gives 8, which is no
    // source. Texts that cannot be read as a number fall back to 0, and a colour longer than eight
    // digits keeps its last eight, so 123456789 becomes 0x23456789.
    expectReplies (
        rig,
        {
            {"a kind alone waits for its number", field (1, "source", "hdmi"), true, [&] (auto& r)
             { EXPECT_EQ (source (0) (r), 8); }},
            {"then the number decides", field (1, "sub_source", "2"), true, [&] (auto& r)
             { EXPECT_EQ (source (0) (r), 1); }},
            {"number first, then kind", field (2, "sub_source", "3"), true, nullptr},
            {"uvc with the kept number", field (2, "source", "uvc"), true, [&] (auto& r)
             { EXPECT_EQ (source (1) (r), 6); }},
            {"a new number with the kept kind", field (2, "sub_source", "1"), true, [&] (auto& r)
             { EXPECT_EQ (source (1) (r), 4); }},
            {"number outside 1 to 4", field (2, "sub_source", "5"), true, [&] (auto& r)
             { EXPECT_EQ (source (1) (r), 8); }},
            {"number 0", field (1, "sub_source", "0"), true, [&] (auto& r)
             { EXPECT_EQ (source (0) (r), 8); }},
            {"kinds are case-sensitive", field (3, "source", "HDMI"), true, nullptr},
            {"", field (3, "sub_source", "1"), true, [&] (auto& r)
             { EXPECT_EQ (source (2) (r), 8); }},
            {"an empty number keeps the selection", field (1, "sub_source", ""), true, [&] (auto& r)
             { EXPECT_EQ (source (0) (r), 8); }},
            {"name", field (6, "name", "Cam F"), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[5].name.get(), "Cam F"); }},
            {"standard is stored directly", field (1, "standard", "1080p50"), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[0].standard.get(), "1080p50"); }},
            {"key mode", field (1, "key_mode", "luma"), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[0].keyMode.get(), Z::keyLuma); }},
            {"unknown key mode", field (1, "key_mode", "other"), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[0].keyMode.get(), Z::keyNone); }},
            {"background source by an accepted text", field (1, "bkg_source", "hdmi"), true, [] (auto& r)
             { EXPECT_EQ ((int)r.videoInputs[0].bkgSource.get(), 1); }},
            {"unknown background source", field (1, "bkg_source", "xyz"), true, [] (auto& r)
             { EXPECT_EQ ((int)r.videoInputs[0].bkgSource.get(), 0); }},
            {"key advanced is exactly 'true'", field (1, "key_advanced", "TRUE"), true, [] (auto& r)
             { EXPECT_FALSE (r.videoInputs[0].keyAdvanced.get()); }},
            {"source file", field (1, "source_file", "bg.png"), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[0].sourceFile.get(), "bg.png"); }},
            {"colour 0 first", field (1, "chroma_key_colour", "0"), true, nullptr},
            {"colour with '#'", field (1, "chroma_key_colour", "#00FF00"), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[0].chromaKeyColour.get(), 0xff00u); }},
            {"colour with '0x'", field (2, "chroma_key_colour", "0x00ff00"), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[1].chromaKeyColour.get(), 0xff00u); }},
            {"colour without digits", field (1, "chroma_key_colour", "zz"), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[0].chromaKeyColour.get(), 0u); }},
            {"colour keeps the last eight digits", field (1, "chroma_key_colour", "123456789"), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[0].chromaKeyColour.get(), 0x23456789u); }},
            {"keyer float", field (1, "eng_a", "0.5"), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[0].engA.get(), 0.5f); }},
            {"keyer float with spaces, sign and exponent", field (1, "eng_mask_h", "  -1.5e2"), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[0].engMaskH.get(), -150.0f); }},
            {"keyer float that is no number", field (1, "eng_a", "abc"), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[0].engA.get(), 0.0f); }},
            {"keyer float beyond a float", field (1, "eng_hue", "1e999"), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[0].engHue.get(), 0.0f); }},
            {"bypass", field (1, "eng_key_bypass", "true"), true, [] (auto& r)
             { EXPECT_TRUE (r.videoInputs[0].engKeyBypass.get()); }},
            {"older keyer fields are accepted and ignored", field (1, "chroma_similarity", "3"), true, nullptr},
            {"", field (1, "luma_max", "3"), true, nullptr},
            {"unknown field", field (1, "brightness", "3"), false, nullptr},
            {"input 0 addresses nothing", field (0, "name", "X"), false, nullptr},
            {"no number addresses nothing", message ("/videoIn/x/name", {A ("X")}), false, nullptr},
            {"input 7 is not there", field (7, "name", "X"), true, [] (auto& r)
             {
                 // Input 7 is a well-formed number beyond the inputs there are: the message is
                 // accepted, but none of them may take the name. Input 0 in the case above is
                 // refused instead.
                 for (const auto& in : r.videoInputs)
                     EXPECT_NE (in.name.get(), "X"); }},
            {"a non-string argument reads empty", message ("/videoIn/6/name", {A (4)}), true, [] (auto& r)
             { EXPECT_EQ (r.videoInputs[5].name.get(), ""); }},
        });

    // A received value goes back only after a page changes it, in the sent form.
    const auto mark = rig.mark();
    // The table left type 0 here, so both sets are changes. Type 1 was accepted as "hdmi" on the
    // way in but is sent as "videoInput": received texts are not kept for sending.
    rig.remote->videoInputs[0].bkgSource.set (MultiLayerSource::Type (2));
    rig.remote->videoInputs[0].bkgSource.set (MultiLayerSource::Type (1));
    EXPECT_EQ (rig.sentSince (mark, 2).joinIntoString ("\n"), "/videoIn/1/bkg_source s:mediaButton\n/videoIn/1/bkg_source s:videoInput");
}

TEST (ZantorOscReplies, SourceTextsAreKeptAcrossAReconnect)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    // The kind arrives before the connection drops; messages arrive in order, so once the
    // marker after it is stored, so is the kind.
    rig.server.push (message ("/videoIn/3/source", {A ("uvc")}));
    rig.server.push (message ("/menuSelected", {A ("marker")}));
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.remote->menuSelected.get() == "marker"; }));
    // The kind alone selects nothing, because the source has to wait for its number.
    EXPECT_EQ (rig.remote->videoInputs[2].source.get(), Z::videoNone);

    rig.remote->disconnect();
    ASSERT_TRUE (rig.connect());
    // Only the number is sent after the reconnect. The result 5 is uvc with 2, so the kind stored
    // before the disconnect must still be there; had it been cleared, the source would stay at
    // none and the wait would fail.
    rig.server.push (message ("/videoIn/3/sub_source", {A ("2")}));
    EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return rig.remote->videoInputs[2].source.get() == Z::VideoSourceType (5); }));
}

TEST (ZantorOscReplies, DateAndTimeRoundTripInTwoZonesAcrossADaylightSavingChange)
{
    struct Case
    {
        const char* zone;
        int fields[6]; // day, month from 0, year, hours, minutes, seconds (local)
        juce::Time instant;
    };
    // Central Europe: one hour ahead, two in summer (from 02:00 on the last Sunday of
    // March); US Eastern: five behind, four in summer (from 02:00 on 9 March 2025).
    const char* cet = "CET-1CEST,M3.5.0,M10.5.0/3";
    // In these zone strings the offset is what must be added to local time to get UTC, so CET-1 is
    // ahead of UTC and EST5 behind it. M3.2.0 means the second Sunday in March, M3.5.0 the last
    // one.
    const char* eastern = "EST5EDT,M3.2.0,M11.1.0";
    // The pairs around a change prove that the summer offset is used. In Central Europe 01:30 and
    // 03:30 on 30 March are two hours apart on the clock but are 00:30 and 01:30 UTC; in the US
    // zone 01:59:59 and 03:00:00 are one second apart. The year-end case in that zone also crosses
    // into 2025: 23:59:58 on 31 December is 04:59:58 UTC on 1 January.
    const std::vector<Case> cases{
        {cet, {31, 11, 2024, 23, 59, 58}, utc (2024, 11, 31, 22, 59, 58)},
        {cet, {30, 2, 2025, 1, 30, 0}, utc (2025, 2, 30, 0, 30, 0)},
        {cet, {30, 2, 2025, 3, 30, 0}, utc (2025, 2, 30, 1, 30, 0)},
        {eastern, {31, 11, 2024, 23, 59, 58}, utc (2025, 0, 1, 4, 59, 58)},
        {eastern, {9, 2, 2025, 1, 59, 59}, utc (2025, 2, 9, 6, 59, 59)},
        {eastern, {9, 2, 2025, 3, 0, 0}, utc (2025, 2, 9, 7, 0, 0)},
    };

    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    auto& r = *rig.remote;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.zone) + " " + c.instant.toISO8601 (false));
        // Must be set before the message is handled, since the six fields are read as local time.
        // It needs a name: an unnamed object would end with this statement.
        ScopedTimeZone zone (c.zone);
        const auto& f = c.fields;

        // Received: stored as that instant, nothing sent back.
        auto mark = rig.mark();
        EXPECT_TRUE (r.handleMessage (message ("/device/timeDateTime", {A (f[0]), A (f[1]), A (f[2]), A (f[3]), A (f[4]), A (f[5])})));
        EXPECT_EQ (r.device.timeDateTime.get().toMilliseconds(), c.instant.toMilliseconds());
        EXPECT_EQ (rig.sentSince (mark, 0).size(), 0);

        // Set locally: the same six fields go out.
        mark = rig.mark();
        // The reply has already stored this instant, so setting it again would send nothing.
        // Passing through time 0 makes it a change, but sends a message of its own; the one to
        // compare is therefore the second.
        r.device.timeDateTime.set (juce::Time (0));
        r.device.timeDateTime.set (c.instant);
        const auto expected = juce::String ("/device/timeDateTime i:") + juce::String (f[0]) + " i:" + juce::String (f[1]) + " i:" + juce::String (f[2]) + " i:" + juce::String (f[3]) + " i:" + juce::String (f[4]) + " i:" + juce::String (f[5]);
        const auto sent = rig.sentSince (mark, 2);
        // Asserted, not just expected, because the next line reads the second element.
        ASSERT_EQ (sent.size(), 2);
        EXPECT_EQ (sent[1], expected);
    }
}

TEST (ZantorOscReplies, MediaMetadataIsReplacedWholeAndSentWholeOnlyForLocalChanges)
{
    RemoteControlRig rig;
    ASSERT_TRUE (rig.connect());
    auto& r = *rig.remote;
    int changes = 0;
    sigslot::scoped_connection counter = r.mediaMeta.changed.connect ([&] (const auto&)
                                                                      { ++changes; });
    // Each value is JSON text, so 1 becomes an int and the quoted x a string without its quotes.
    const auto pairs = message ("/mediameta", {A ("a"), A ("1"), A ("b"), A ("\"x\"")});

    // Received: a map of an int and a string; again: no change; nothing sent either time.
    auto mark = rig.mark();
    EXPECT_TRUE (r.handleMessage (pairs));
    EXPECT_TRUE (r.handleMessage (pairs));
    // Both messages were handled, but the second holds the same map and must not signal a change
    // again.
    EXPECT_EQ (changes, 1);
    auto map = r.mediaMeta.get();
    // Asserted before the lookups, because the index operator on a map would add a missing key
    // instead of failing.
    ASSERT_EQ (map.size(), 2u);
    EXPECT_TRUE (map["a"].isInt());
    EXPECT_EQ ((int)map["a"], 1);
    EXPECT_EQ (map["b"].toString(), "x");
    EXPECT_EQ (rig.sentSince (mark, 0).size(), 0);

    // A local change sends every entry, each value as its JSON text.
    mark = rig.mark();
    map["c"] = juce::var (true);
    // The whole map is set, so the two entries that came from the switcher go out again together
    // with the new one, all in a single message.
    r.mediaMeta.set (map);
    const auto sent = rig.sentSince (mark, 1);
    ASSERT_EQ (sent.size(), 1);
    EXPECT_TRUE (sent[0].startsWith ("/mediameta s:"));
    // Each pair is looked for on its own, so the test does not depend on the order of the entries.
    // The string goes out with its quotes, as JSON text.
    for (const auto* pair : {"s:a s:1", "s:b s:\"x\"", "s:c s:true"})
        EXPECT_TRUE (sent[0].contains (pair)) << sent[0];

    // A repeated key keeps the second value; an odd count drops the lone key; a bare word
    // and a value nested beyond the limit are stored void; nothing empties the map.
    juce::String deep;
    // Five thousand opening brackets: a reader that called itself for each level would go that
    // deep on the stack. The value must be refused while the other entries of the message are
    // still stored.
    for (int i = 0; i < 5000; ++i)
        deep << "[";
    mark = rig.mark();
    EXPECT_TRUE (r.handleMessage (message ("/mediameta", {A ("a"), A ("1"), A ("a"), A ("2"), A ("word"), A ("hello"), A ("deep"), A (deep), A ("lone")})));
    map = r.mediaMeta.get();
    // Nine arguments make four pairs and a lone key. The pairs for "a" fall together, which leaves
    // a, word and deep; b and c from before are gone, because a message replaces the map and does
    // not add to it.
    EXPECT_EQ (map.size(), 3u);
    EXPECT_EQ ((int)map["a"], 2);
    EXPECT_TRUE (map["word"].isVoid());
    EXPECT_TRUE (map["deep"].isVoid());
    EXPECT_EQ (map.count ("lone"), 0u);
    EXPECT_TRUE (r.handleMessage (message ("/mediameta", {A (3), A ("4")})));
    // The key was an int32 and not a string, so it reads as the empty text. The entry is kept
    // under that key and not dropped.
    EXPECT_EQ (r.mediaMeta.get().count (""), 1u);
    // Numbers the framework's reader would overflow on, or turn into an infinity, are refused.
    EXPECT_TRUE (r.handleMessage (message ("/mediameta", {A ("long"), A ("99999999999999999999"), A ("huge"), A ("[1e999]"), A ("ok"), A ("-12345678901234567")})));
    map = r.mediaMeta.get();
    // Twenty nines are more than a 64-bit integer can hold, and 1e999 is more than a double can.
    // Since that second number sits inside an array, the whole array is refused.
    EXPECT_TRUE (map["long"].isVoid());
    EXPECT_TRUE (map["huge"].isVoid());
    // This number fits 64 bits but is beyond 2 to the power of 53 and odd, so a double could not
    // hold it exactly. The equality shows that it was kept as an integer.
    EXPECT_EQ ((juce::int64)map["ok"], -12345678901234567LL);
    changes = 0;
    // A message without arguments is a valid, empty set of pairs: it empties the map, and removing
    // all the entries counts as one change.
    EXPECT_TRUE (r.handleMessage (message ("/mediameta")));
    EXPECT_TRUE (r.mediaMeta.get().empty());
    EXPECT_EQ (changes, 1);
    // The mark dates from before the message with the repeated key, so this covers all the replies
    // handled since the local change.
    EXPECT_EQ (rig.sentSince (mark, 0).size(), 0);
}
