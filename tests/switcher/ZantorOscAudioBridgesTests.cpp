/*
 * Tests the OSC traffic between a ZantorInfo model and an emulated switcher in both directions.
 * sourceRows and stateRows pair an address with a change to the model and the arguments that
 * belong to it; the sending tests run the change and compare the message, and everyReceivedRow
 * reuses these rows to feed messages in and run the change afterwards, when it should no longer
 * change anything. Tests take a mark before acting and look at what was sent since. Because
 * messages keep their order, a closing level change serves as the end marker, and a stray message
 * would appear ahead of it.
 */
#include "ZantorRemoteControlRig.h"

#include "support/MixerDocument.h"
#include "switcher/ZantorOscAudioBridges.h"
#include "switcher/ZantorOscAutoSwitchingBridges.h"
#include "switcher/ZantorReceivedAudioMixer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using switcher_testing::describe;
using switcher_testing::RemoteControlRig;
using Source = ZantorInfo::AudioSource;

/** One bridged member: how to change it and the arguments the switcher must receive. N in
    the address stands for the source number. */
struct SourceRow
{
    // Kept with the literal N; callers replace it with the 1-based number, so source index 0 is
    // addressed as 1.
    std::string address;
    // For a property the new value must differ from the current one, or no message is sent and the
    // expected list is one too long.
    std::function<void (Source&)> change;
    std::vector<juce::OSCArgument> arguments;
};

juce::String expected (const juce::String& address, const std::vector<juce::OSCArgument>& arguments)
{
    // Builds a real message and renders it with describe, giving text such as /audioSource/1/level
    // i:3. The argument type is part of that text, so an int and a float of equal value are
    // different expectations.
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    for (const auto& a : arguments)
        message.addArgument (a);
    return describe (message);
}

using A = juce::OSCArgument;

// The wiring of every source: its own fields, its processing blocks and its sends.
const std::vector<SourceRow>& sourceRows()
{
    // Built on the first call and shared after that; the tests walk this table once per source.
    // The result is 108 rows: 60 written out here and 48 added for the sends. The bridge count
    // checked further down, 27 times 108, has to follow any row added here.
    static const std::vector<SourceRow> rows = []
    {
        // Booleans and enumerations travel as ints, and the link, unlink and reset requests carry
        // a single float 0. The values differ from the model's defaults, since an unchanged value
        // sends nothing. The name is split into two literals after the accented letter because a
        // hex escape takes in all hex digits that follow: \xb3 directly before fono would swallow
        // the f. The expected text is decoded as UTF-8 so that both sides hold the same letter.
        // The sonvar words address the model's exciter block.
        std::vector<SourceRow> r = {
            {"/audioSource/N/enable", [] (Source& s)
             { s.enabled.set (true); },
             {A (1)}},
            {"/audioSource/N/position", [] (Source& s)
             { s.position.set (4); },
             {A (4)}},
            {"/audioSource/N/name", [] (Source& s)
             { s.name.set ("Micr\xc3\xb3"
                           "fono"); },
             {A (juce::String::fromUTF8 ("Micr\xc3\xb3"
                                         "fono"))}},
            {"/audioSource/N/level", [] (Source& s)
             { s.level.set (5); },
             {A (5)}},
            {"/audioSource/N/listen", [] (Source& s)
             { s.listen.set (true); },
             {A (1)}},
            {"/audioSource/N/type", [] (Source& s)
             { s.type.set (InputComboType (4)); },
             {A (4)}},
            {"/audioSource/N/p48", [] (Source& s)
             { s.p48.set (true); },
             {A (1)}},
            {"/audioSource/N/link", [] (Source& s)
             { s.link(); },
             {A (0.0f)}},
            {"/audioSource/N/unlink", [] (Source& s)
             { s.unlink(); },
             {A (0.0f)}},
            {"/audioSource/N/reset", [] (Source& s)
             { s.reset(); },
             {A (0.0f)}},
            {"/audioProcessing/N/dsp/depth", [] (Source& s)
             { s.dsp.depth.set (255); },
             {A (255)}},
            {"/audioProcessing/N/dsp/sparkle", [] (Source& s)
             { s.dsp.sparkle.set (2); },
             {A (2)}},
            {"/audioProcessing/N/dsp/punch", [] (Source& s)
             { s.dsp.punch.set (3); },
             {A (3)}},
            {"/audioProcessing/N/dsp/advanced", [] (Source& s)
             { s.dsp.advanced.set (true); },
             {A (1)}},
            {"/audioProcessing/N/dsp/processing", [] (Source& s)
             { s.dsp.processing.set (true); },
             {A (1)}},
            {"/audioProcessing/N/hpf/on", [] (Source& s)
             { s.hpf.on.set (true); },
             {A (1)}},
            {"/audioProcessing/N/hpf/freq", [] (Source& s)
             { s.hpf.freq.set (80.5f); },
             {A (80.5f)}},
            {"/audioProcessing/N/hpf/slope", [] (Source& s)
             { s.hpf.slope.set (24.0f); },
             {A (24.0f)}},
            {"/audioProcessing/N/deesser/on", [] (Source& s)
             { s.deesser.on.set (true); },
             {A (1)}},
            {"/audioProcessing/N/deesser/threshold", [] (Source& s)
             { s.deesser.threshold.set (-30.0f); },
             {A (-30.0f)}},
            {"/audioProcessing/N/deesser/ratio", [] (Source& s)
             { s.deesser.ratio.set (4.0f); },
             {A (4.0f)}},
            {"/audioProcessing/N/deesser/attack", [] (Source& s)
             { s.deesser.attack.set (1.5f); },
             {A (1.5f)}},
            {"/audioProcessing/N/deesser/release", [] (Source& s)
             { s.deesser.release.set (100.0f); },
             {A (100.0f)}},
            {"/audioProcessing/N/deesser/gain", [] (Source& s)
             { s.deesser.gain.set (2.5f); },
             {A (2.5f)}},
            {"/audioProcessing/N/deesser/freq", [] (Source& s)
             { s.deesser.freq.set (6000.0f); },
             {A (6000.0f)}},
            {"/audioProcessing/N/eq/on", [] (Source& s)
             { s.eq.on.set (true); },
             {A (1)}},
            {"/audioProcessing/N/eq/low_on", [] (Source& s)
             { s.eq.lowOn.set (true); },
             {A (1)}},
            {"/audioProcessing/N/eq/low_freq", [] (Source& s)
             { s.eq.lowFreq.set (120.0f); },
             {A (120.0f)}},
            {"/audioProcessing/N/eq/low_gain", [] (Source& s)
             { s.eq.lowGain.set (1.5f); },
             {A (1.5f)}},
            {"/audioProcessing/N/eq/low_q", [] (Source& s)
             { s.eq.lowQ.set (0.4f); },
             {A (0.4f)}},
            {"/audioProcessing/N/eq/mid_on", [] (Source& s)
             { s.eq.midOn.set (true); },
             {A (1)}},
            {"/audioProcessing/N/eq/mid_freq", [] (Source& s)
             { s.eq.midFreq.set (800.0f); },
             {A (800.0f)}},
            {"/audioProcessing/N/eq/mid_gain", [] (Source& s)
             { s.eq.midGain.set (-2.0f); },
             {A (-2.0f)}},
            {"/audioProcessing/N/eq/mid_q", [] (Source& s)
             { s.eq.midQ.set (0.7f); },
             {A (0.7f)}},
            {"/audioProcessing/N/eq/high_on", [] (Source& s)
             { s.eq.highOn.set (true); },
             {A (1)}},
            {"/audioProcessing/N/eq/high_freq", [] (Source& s)
             { s.eq.highFreq.set (9000.0f); },
             {A (9000.0f)}},
            {"/audioProcessing/N/eq/high_gain", [] (Source& s)
             { s.eq.highGain.set (3.0f); },
             {A (3.0f)}},
            {"/audioProcessing/N/eq/high_q", [] (Source& s)
             { s.eq.highQ.set (0.2f); },
             {A (0.2f)}},
            {"/audioProcessing/N/gate/on", [] (Source& s)
             { s.gate.on.set (true); },
             {A (1)}},
            {"/audioProcessing/N/gate/threshold", [] (Source& s)
             { s.gate.threshold.set (-50.0f); },
             {A (-50.0f)}},
            {"/audioProcessing/N/gate/attack", [] (Source& s)
             { s.gate.attack.set (10.0f); },
             {A (10.0f)}},
            {"/audioProcessing/N/gate/hold", [] (Source& s)
             { s.gate.hold.set (60.0f); },
             {A (60.0f)}},
            {"/audioProcessing/N/gate/release", [] (Source& s)
             { s.gate.release.set (300.0f); },
             {A (300.0f)}},
            {"/audioProcessing/N/gate/range", [] (Source& s)
             { s.gate.range.set (20.0f); },
             {A (20.0f)}},
            {"/audioProcessing/N/gate/hysteresis", [] (Source& s)
             { s.gate.hysteresis.set (0.5f); },
             {A (0.5f)}},
            {"/audioProcessing/N/comp/on", [] (Source& s)
             { s.comp.on.set (true); },
             {A (1)}},
            {"/audioProcessing/N/comp/threshold", [] (Source& s)
             { s.comp.threshold.set (-18.0f); },
             {A (-18.0f)}},
            {"/audioProcessing/N/comp/ratio", [] (Source& s)
             { s.comp.ratio.set (4.0f); },
             {A (4.0f)}},
            {"/audioProcessing/N/comp/attack", [] (Source& s)
             { s.comp.attack.set (2.0f); },
             {A (2.0f)}},
            {"/audioProcessing/N/comp/release", [] (Source& s)
             { s.comp.release.set (40.0f); },
             {A (40.0f)}},
            {"/audioProcessing/N/comp/gain", [] (Source& s)
             { s.comp.gain.set (3.0f); },
             {A (3.0f)}},
            {"/audioProcessing/N/sonvar/on", [] (Source& s)
             { s.exciter.on.set (true); },
             {A (1)}},
            {"/audioProcessing/N/sonvar/hx_tune", [] (Source& s)
             { s.exciter.hxTune.set (4000.0f); },
             {A (4000.0f)}},
            {"/audioProcessing/N/sonvar/hx_mix", [] (Source& s)
             { s.exciter.hxMix.set (40.0f); },
             {A (40.0f)}},
            {"/audioProcessing/N/sonvar/lx_drive", [] (Source& s)
             { s.exciter.lxDrive.set (30.0f); },
             {A (30.0f)}},
            {"/audioProcessing/N/sonvar/lx_tune", [] (Source& s)
             { s.exciter.lxTune.set (100.0f); },
             {A (100.0f)}},
            {"/audioProcessing/N/pan/on", [] (Source& s)
             { s.pan.on.set (true); },
             {A (1)}},
            {"/audioProcessing/N/pan/pan", [] (Source& s)
             { s.pan.pan.set (30.0f); },
             {A (30.0f)}},
            {"/audioProcessing/N/pan/panl", [] (Source& s)
             { s.pan.panl.set (25.0f); },
             {A (25.0f)}},
            {"/audioProcessing/N/pan/panr", [] (Source& s)
             { s.pan.panr.set (90.0f); },
             {A (90.0f)}},
        };
        // The position in this list is the index into the source's mixes, so the order matters:
        // phones2 stands at 2 and its rows change mixes[2]. There are 12 words for 12 sends.
        const char* mixes[] = {"stream", "phones1", "phones2", "monitor", "recording", "bluetooth", "usb1", "usb1chat", "usbsecondary", "usb3Hosted", "usb4Hosted", "usb2Hosted"};
        // Links first: an unlinked send no longer follows the stream send's mute.
        for (const char* word : {"link", "level", "mute", "disabled"})
            for (size_t j = 0; j < 12; ++j)
            {
                // A std::string copy lets the lambda compare text with ==; comparing the loop's
                // char pointers would compare addresses.
                const std::string w = word;
                // Gives each send its own level, 0.25 for the first up to 11.25 for the twelfth,
                // so a level that lands on a neighbouring send is noticed. These fractions are
                // exact in a float.
                const float level = 0.25f + (float)j;
                // Everything is captured by value because the row outlives the loop. The argument
                // follows the word: the level as a float, 0 for link, which is switched off, and 1
                // for mute and disabled.
                r.push_back ({std::string ("/submix/") + mixes[j] + "/N/" + word, [w, j, level] (Source& s)
                              {
                                  auto& send = s.mixes[j];
                                  if (w == "link")
                                      send.link.set (false);
                                  else if (w == "level")
                                      send.level.set (level);
                                  else if (w == "mute")
                                      send.mute.set (true);
                                  else
                                      send.disabled.set (true);
                              },
                              {w == "level" ? A (level) : A (w == "link" ? 0 : 1)}});
            }
        return r;
    }();
    return rows;
}

struct MemberRow
{
    juce::String address;
    std::function<void (ZantorInfo&)> change;
    std::vector<juce::OSCArgument> arguments;
};

// Returns 118 rows: 20 wireless, 10 USB hosting, 9 master processing, 39 audio settings and 40
// auto-switching. Their order is the order in which the sending test expects the messages.
std::vector<MemberRow> stateRows()
{
    std::vector<MemberRow> r;
    // Only the sources at index 3 and 4 report wireless state. Addresses count from 1, so they
    // appear as 4 and 5.
    for (int k : {3, 4})
    {
        const auto n = "/wirelessAudioSource/" + juce::String (k + 1) + "/";
        // The return type is spelled out as a reference; without it the lambda would try to return
        // a copy of the state, and a set on a copy would miss the model. k is captured by value
        // since the rows are used after the loop ends.
        auto w = [k] (ZantorInfo& m) -> ZantorInfo::WirelessState&
        { return m.audioSources[(size_t)k].wireless; };
        r.push_back ({n + "state", [w] (ZantorInfo& m)
                      { w (m).state.set (WirelessDevice::PairingState (2)); },
                      {A (2)}});
        r.push_back ({n + "type", [w] (ZantorInfo& m)
                      { w (m).type.set (WirelessMicrophoneType (3)); },
                      {A (3)}});
        r.push_back ({n + "connected", [w] (ZantorInfo& m)
                      { w (m).connected.set (true); },
                      {A (1)}});
        r.push_back ({n + "signal_quality", [w] (ZantorInfo& m)
                      { w (m).signalQuality.set (80); },
                      {A (80)}});
        r.push_back ({n + "battery_level", [w] (ZantorInfo& m)
                      { w (m).batteryLevel.set (70); },
                      {A (70)}});
        r.push_back ({n + "charging", [w] (ZantorInfo& m)
                      { w (m).charging.set (true); },
                      {A (1)}});
        r.push_back ({n + "record", [w] (ZantorInfo& m)
                      { w (m).record.set (true); },
                      {A (1)}});
        r.push_back ({n + "remote_mute", [w] (ZantorInfo& m)
                      { w (m).remoteMute.set (true); },
                      {A (1)}});
        r.push_back ({n + "gainwise", [w] (ZantorInfo& m)
                      { w (m).gainwiseMode.set (WirelessDevice::GainwiseMode (1)); },
                      {A (1)}});
        r.push_back ({n + "pad", [w] (ZantorInfo& m)
                      { w (m).pad.set (true); },
                      {A (1)}});
    }
    for (int k : {23, 24})
    {
        const auto n = "/usbHostingAudioSource/" + juce::String (k + 1) + "/";
        auto u = [k] (ZantorInfo& m) -> ZantorInfo::UsbHostingState&
        { return m.audioSources[(size_t)k].usbHosting; };
        // The highest 16-bit id has to arrive as 65535 and not as -1.
        r.push_back ({n + "pid", [u] (ZantorInfo& m)
                      { u (m).pid.set (65535); },
                      {A (65535)}});
        r.push_back ({n + "update_required", [u] (ZantorInfo& m)
                      { u (m).updateRequired.set (true); },
                      {A (1)}});
        r.push_back ({n + "hpf", [u] (ZantorInfo& m)
                      { u (m).hpf.set (HighPassFiltrable (1)); },
                      {A (1)}});
        r.push_back ({n + "hfboost", [u] (ZantorInfo& m)
                      { u (m).hfboost.set (true); },
                      {A (1)}});
        r.push_back ({n + "pad", [u] (ZantorInfo& m)
                      { u (m).pad.set (true); },
                      {A (1)}});
    }
    const juce::String comp = "/masterAudioProcessing/comp/";
    r.push_back ({comp + "on", [] (ZantorInfo& m)
                  { m.masterComp.on.set (true); },
                  {A (1)}});
    r.push_back ({comp + "threshold", [] (ZantorInfo& m)
                  { m.masterComp.threshold.set (-12.0f); },
                  {A (-12.0f)}});
    r.push_back ({comp + "ratio", [] (ZantorInfo& m)
                  { m.masterComp.ratio.set (3.0f); },
                  {A (3.0f)}});
    r.push_back ({comp + "attack", [] (ZantorInfo& m)
                  { m.masterComp.attack.set (5.0f); },
                  {A (5.0f)}});
    r.push_back ({comp + "release", [] (ZantorInfo& m)
                  { m.masterComp.release.set (50.0f); },
                  {A (50.0f)}});
    r.push_back ({comp + "gain", [] (ZantorInfo& m)
                  { m.masterComp.gain.set (4.0f); },
                  {A (4.0f)}});
    const juce::String delay = "/masterAudioProcessing/delay/";
    r.push_back ({delay + "on", [] (ZantorInfo& m)
                  { m.masterDelay.on.set (true); },
                  {A (1)}});
    // Unit 0 counts as a change only because the delay starts with another unit.
    r.push_back ({delay + "display_unit", [] (ZantorInfo& m)
                  { m.masterDelay.displayUnit.set (ZantorInfo::AudioDelayUnit (0)); },
                  {A (0)}});
    r.push_back ({delay + "value_ms", [] (ZantorInfo& m)
                  { m.masterDelay.valueMs.set (250); },
                  {A (250)}});

    const juce::String s = "/audio_settings/";
    r.push_back ({s + "phones1type", [] (ZantorInfo& m)
                  { m.audioSettings.phones1Type.set (ZantorInfo::HeadphoneType (1)); },
                  {A (1)}});
    r.push_back ({s + "phones2type", [] (ZantorInfo& m)
                  { m.audioSettings.phones2Type.set (ZantorInfo::HeadphoneType (2)); },
                  {A (2)}});
    r.push_back ({s + "rec_multi", [] (ZantorInfo& m)
                  { m.audioSettings.recMulti.set (ZantorInfo::MultitrackType (1)); },
                  {A (1)}});
    r.push_back ({s + "usb_multi", [] (ZantorInfo& m)
                  { m.audioSettings.usbMulti.set (ZantorInfo::MultitrackType (2)); },
                  {A (2)}});
    r.push_back ({s + "rec_bypass_proc", [] (ZantorInfo& m)
                  { m.audioSettings.recBypassProc.set (true); },
                  {A (1)}});
    r.push_back ({s + "usb_bypass_proc", [] (ZantorInfo& m)
                  { m.audioSettings.usbBypassProc.set (true); },
                  {A (1)}});
    // The one switch in this group that starts on, so its row turns it off to produce a message.
    r.push_back ({s + "hdmi_out_enabled", [] (ZantorInfo& m)
                  { m.audioSettings.hdmiOutEnabled.set (false); },
                  {A (0)}});
    r.push_back ({s + "fixed_level", [] (ZantorInfo& m)
                  { m.audioSettings.fixedLevel.set (true); },
                  {A (1)}});
    // The output number is sent as the first argument and counts from 1, while the list counts
    // from 0: n = 11 changes slot 10 and sends 11, 3.
    for (int n = 1; n <= 11; ++n)
        r.push_back ({s + "outputmix_selection", [n] (ZantorInfo& m)
                      { m.audioSettings.outputMixSelections[(size_t)n - 1].set (ZantorInfo::OutputMixSelection (3)); },
                      {A (n), A (3)}});
    const std::pair<const char*, std::vector<Property_Base<uint64_t>> ZantorInfo::AudioSettings::*> masks[] = {
        {"scene_audio_mask", &ZantorInfo::AudioSettings::sceneAudioMasks},
        {"media_audio_mask", &ZantorInfo::AudioSettings::mediaAudioMasks},
        {"input_audio_mask", &ZantorInfo::AudioSettings::inputAudioMasks}};
    // A 64-bit mask is sent as slot, low word, high word. For i = 2 the value is 3 << 32 | 7, so
    // the arguments are 2, 7, 3, and swapped words would show. i + 1 is widened before the shift,
    // as shifting a 32-bit int by 32 is undefined. With 7 scene, 7 media and 6 input slots this
    // makes 20 rows. list = list is written out because a C++17 lambda cannot capture a structured
    // binding by its plain name.
    for (const auto& [word, list] : masks)
        for (int i = 0; i < (word == juce::String ("input_audio_mask") ? 6 : 7); ++i)
            r.push_back ({s + word, [list = list, i] (ZantorInfo& m)
                          { (m.audioSettings.*list)[(size_t)i].set (uint64_t (i + 1) << 32 | 7u); },
                          {A (i), A (7), A (i + 1)}});

    r.push_back ({"/auto_switching/enabled", [] (ZantorInfo& m)
                  { m.autoSwitchingEnabled.set (true); },
                  {A (1)}});
    for (int k = 0; k < 13; ++k)
    {
        const auto n = "/auto_switching/" + juce::String (k + 1) + "/";
        r.push_back ({n + "enabled", [k] (ZantorInfo& m)
                      { m.autoSwitchItems[(size_t)k].enabled.set (true); },
                      {A (1)}});
        r.push_back ({n + "priority", [k] (ZantorInfo& m)
                      { m.autoSwitchItems[(size_t)k].priority.set (ZantorInfo::AutoSwitchingPriority (3)); },
                      {A (3)}});
        // Uses the top bit of the high word. An OSC int is signed 32-bit, so 0x80000000 goes out
        // as -2147483648 after the low word 3; a sender that clamps instead of keeping the bits
        // would fail here.
        r.push_back ({n + "links_mask", [k] (ZantorInfo& m)
                      { m.autoSwitchItems[(size_t)k].linksMask.set ((1ull << 63) | 3u); },
                      {A (3), A ((juce::int32)0x80000000u)}});
    }
    return r;
}
} // namespace

class ZantorOscAudioBridgesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (rig.connect()); }

    RemoteControlRig rig;
};

TEST_F (ZantorOscAudioBridgesTest, EveryBridgedMemberSendsExactlyOneMessage)
{
    juce::StringArray wanted;
    auto& model = *rig.remote;
    // Taken after the connection is up, so whatever was exchanged while connecting stays out of
    // the comparison.
    const auto mark = rig.mark();
    for (int k = 0; k < ZantorInfo::numAudioSources; ++k)
        for (const auto& row : sourceRows())
        {
            row.change (model.audioSources[(size_t)k]);
            // The slashes are part of the pattern, so a capital N elsewhere in an address is left
            // alone. For k = 4, /submix/stream/N/mute becomes /submix/stream/5/mute.
            wanted.add (expected (juce::String (row.address.c_str()).replace ("/N/", "/" + juce::String (k + 1) + "/"), row.arguments));
        }
    for (const auto& row : stateRows())
    {
        row.change (model);
        wanted.add (expected (row.address, row.arguments));
    }

    const auto sent = rig.sentSince (mark, (size_t)wanted.size());
    // 27 sources with 108 rows and 118 further rows make 3034 messages. The size is asserted
    // first, because one message too few or too many shifts the later positions and the loop would
    // then blame a row that was sent correctly.
    ASSERT_EQ (sent.size(), wanted.size());
    for (int i = 0; i < wanted.size(); ++i)
        ASSERT_EQ (sent[i], wanted[i]) << "message " << i;
}

TEST_F (ZantorOscAudioBridgesTest, MembersWithoutABridgeAndNewBridgesSendNothing)
{
    auto& model = *rig.remote;
    const auto mark = rig.mark();

    // Bridges made on a connected connection push no current values.
    auto other = std::make_unique<ZantorInfo>();
    ZantorOscSendHold hold;
    {
        // These bridges watch another model but use the connection of the rig's model, which is
        // already up. They end with this block, before the changes below.
        ZantorOscAudioBridges audio (other->audioSources, other->masterComp, other->masterDelay, model.connection, hold);
        ZantorOscAudioSettingsBridges settings (other->audioSettings, model.connection, hold);
        ZantorOscAutoSwitchingBridges autoSwitching (other->autoSwitchingEnabled, other->autoSwitchItems, model.connection, hold);
        // 27 sources with the 108 rows of sourceRows, two wireless and two USB hosting sources
        // with 10 and 5 members, and 9 master values: 2955. Settings come to 39 and auto-switching
        // to 40, and the sum is 3034, the number of messages the previous test expects.
        EXPECT_EQ (audio.countBridges(), 27u * 108u + 2u * 10u + 2u * 5u + 9u);
        EXPECT_EQ (settings.countBridges(), 8u + 11u + 20u);
        EXPECT_EQ (autoSwitching.countBridges(), 1u + 13u * 3u);
    }

    // Wireless state beyond sources 3 and 4, USB hosting beyond 23 and 24, the unreported
    // integer, the identity members, and a value set to what it already holds.
    model.audioSources[5].wireless.connected.set (true);
    model.audioSources[2].wireless.batteryLevel.set (50);
    model.audioSources[22].usbHosting.pid.set (7);
    model.audioSources[25].usbHosting.pad.set (true);
    model.audioSources[3].wireless.uncarried.set (9);
    model.audioSources[3].txRfId.set ("id");
    model.audioSources[3].index.set (40);
    model.audioSettings.hdmiOutEnabled.set (true);
    model.autoSwitchingEnabled.set (false);

    // One bridged change at the end shows the connection carried everything before it.
    model.audioSources[0].level.set (3);
    // The expected list has one entry. A message from the changes above would have been sent
    // earlier and would stand before it.
    EXPECT_EQ (rig.sentSince (mark, 1), juce::StringArray ({"/audioSource/1/level i:3"}));
}

TEST_F (ZantorOscAudioBridgesTest, AReceivedMixerStateIsAppliedUnderTheHold)
{
    auto& model = *rig.remote;
    const auto mark = rig.mark();

    // A full state, then one the reader cannot read: the local reset disables the sources,
    // and neither reaches the switcher.
    ASSERT_TRUE (applyReceivedAudioMixer (model, juce::String (testing_support::MixerDocument().text())));
    EXPECT_EQ (model.audioSources[26].name.get(), "Host mic");
    EXPECT_TRUE (model.autoSwitchItems[0].enabled.get());
    testing_support::MixerDocument broken;
    // Text in a numeric field makes the document unreadable. The call still returns true, as the
    // assertion below requires, and the model is left with the local reset.
    broken.sources[0].level = "loud";
    ASSERT_TRUE (applyReceivedAudioMixer (model, juce::String (broken.text())));
    EXPECT_FALSE (model.audioSources[0].enabled.get());
    // The hold must be released on this path too; if it stayed on, the change below would not be
    // sent.
    EXPECT_FALSE (model.audioHold.isHeld());

    // A page's change afterwards is sent as usual.
    model.audioSources[1].enabled.set (true);
    // Index 1 is off after the reset, so switching it on is a real change. It is also the sole
    // message since the mark, which shows that the values of the two documents were neither sent
    // nor queued for later.
    EXPECT_EQ (rig.sentSince (mark, 1), juce::StringArray ({"/audioSource/2/enable i:1"}));
}

TEST_F (ZantorOscAudioBridgesTest, ReadUnheldAMixerStateSendsEveryValueItChanges)
{
    auto& model = *rig.remote;
    const auto mark = rig.mark();
    // The same document read without applyReceivedAudioMixer, and so without the hold. The flood
    // of messages shows that the silence in the test before comes from the hold and not from a
    // document that changes nothing.
    ASSERT_TRUE (ZantorInfo::loadAudioMixerXml (model, juce::String (testing_support::MixerDocument().text())));
    const auto sent = rig.sentSince (mark, 1000);
    EXPECT_GT (sent.size(), 1000);
    EXPECT_TRUE (sent.contains ("/audioSource/27/name s:Host mic"));
}

//==============================================================================
// The receive side: the same tables, read back.
namespace
{
/** Returns a path-form row as the message the switcher would send. */
juce::OSCMessage pathMessage (const juce::String& address, const std::vector<juce::OSCArgument>& arguments)
{
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    for (const auto& a : arguments)
        message.addArgument (a);
    return message;
}

/** Returns the whole form of a path-form message: the words and the 0-based source index
    become arguments ahead of the value. */
juce::OSCMessage wholeMessage (const juce::String& address, const std::vector<juce::OSCArgument>& arguments)
{
    // The leading slash is cut off first; otherwise the first token would be empty and parts[0]
    // would not be the family. /audioSource/5/level gives audioSource, 5, level.
    auto parts = juce::StringArray::fromTokens (address.substring (1), "/", {});
    const auto family = "/" + parts[0];
    juce::OSCMessage message{juce::OSCAddressPattern (family)};
    // Path numbers count from 1 and the whole form from 0, so 5 becomes 4.
    const auto index = [] (const juce::String& n)
    { return A ((juce::int32) (n.getIntValue() - 1)); };
    // No source index here: the key comes first and the row's own arguments follow untouched, so
    // the output number of outputmix_selection still counts from 1 in this form.
    if (family == "/audio_settings")
        message.addArgument (A (parts[1]));
    else if (family == "/submix")
    {
        // The mix word stands ahead of the source: /submix/phones2/3/mute with 1 becomes phones2,
        // 2, mute, 1.
        message.addArgument (A (parts[1]));
        message.addArgument (index (parts[2]));
        message.addArgument (A (parts[3]));
    }
    else if (family == "/masterAudioProcessing")
    {
        // The master blocks belong to no source, so only the block and parameter words are added:
        // comp, ratio, then the value.
        message.addArgument (A (parts[1]));
        message.addArgument (A (parts[2]));
    }
    else
    {
        // Covers the families addressed by source, with one word or two after the number:
        // /audioProcessing/2/eq/on with 1 becomes 1, eq, on, 1.
        message.addArgument (index (parts[1]));
        for (int i = 2; i < parts.size(); ++i)
            message.addArgument (A (parts[i]));
    }
    for (const auto& a : arguments)
        message.addArgument (a);
    return message;
}

/** Returns true for a source's link, unlink and reset (a send's "link" is a value). */
bool isRequestAddress (const juce::String& address)
{
    // The family has to be checked as well as the ending, because /submix/stream/N/link ends the
    // same way but stores a value. /unlink needs its own test, as it does not end with /link
    // including the slash. The N placeholder and a real number work alike.
    return address.startsWith ("/audioSource/") && (address.endsWith ("/link") || address.endsWith ("/unlink") || address.endsWith ("/reset"));
}

/** Waits (bounded) for `count` messages at the emulator after `mark` and returns them. */
std::vector<juce::OSCMessage> receivedAfter (RemoteControlRig& rig, size_t mark, size_t count)
{
    // The result of the wait is not passed on: after a timeout fewer messages come back, so
    // callers must check the size before using them by position.
    testing_support::runMessageLoopUntil ([&]
                                          { return rig.server.getReceived().size() >= mark + count; },
                                          5000);
    rig.waitUntilDelivered();
    return switcher_testing::receivedFrom (rig.server, mark);
}

/** One received row: the message and how to set the same value locally. */
struct ReceivedRow
{
    juce::String address;
    std::function<void (ZantorInfo&)> change;
    std::vector<juce::OSCArgument> arguments;
    bool isRequest; // link, unlink, reset: raised, not stored
};

// Turns both tables into rows for the whole model: 27 times 108 from the sources and 78 of the 118
// state rows, 2994 in total. The order within a source is kept, which matters for the sends, whose
// link has to be off before mute is set.
std::vector<ReceivedRow> everyReceivedRow()
{
    std::vector<ReceivedRow> rows;
    for (int k = 0; k < ZantorInfo::numAudioSources; ++k)
        for (const auto& row : sourceRows())
        {
            const juce::String address (row.address.c_str());
            // Wraps a change that takes one source into one that takes a model. The function is
            // copied so that the row does not refer back into the table, and k picks the source in
            // whichever model is passed later.
            rows.push_back ({address.replace ("/N/", "/" + juce::String (k + 1) + "/"), [k, change = row.change] (ZantorInfo& m)
                             { change (m.audioSources[(size_t)k]); },
                             row.arguments, isRequestAddress (address)});
        }
    // The auto-switching items reach the model only with a whole mixer state.
    for (const auto& row : stateRows())
        if (!row.address.startsWith ("/auto_switching"))
            rows.push_back ({row.address, row.change, row.arguments, false});
    return rows;
}

/** Counts the three requests of every source. */
struct RequestCounter
{
    // Connects 81 slots, three for each of 27 sources, to one counter, so it tells how many
    // requests were raised but not which. The slots capture this, so the object must not move
    // while it is connected.
    explicit RequestCounter (ZantorInfo& model)
    {
        for (auto& s : model.audioSources)
            for (auto* signal : {&s.link, &s.unlink, &s.reset})
                connections.emplace_back (signal->connect ([this]
                                                           { ++count; }));
    }
    int count = 0;
    std::vector<sigslot::scoped_connection> connections;
};
} // namespace

TEST_F (ZantorOscAudioBridgesTest, EveryMemberIsStoredFromItsPathAndWholeFormWithoutEcho)
{
    // Each form on a model of its own; after a received value the same local change is no
    // change at all, so nothing may be sent, and a request is raised without being sent.
    RemoteControlRig wholeRig;
    ASSERT_TRUE (wholeRig.connect());
    for (auto* r : {&rig, &wholeRig})
    {
        auto& model = *r->remote;
        RequestCounter requests (model);
        int expectedRequests = 0;
        const auto mark = r->mark();
        for (const auto& row : everyReceivedRow())
        {
            // The first rig is fed path forms and the second whole forms; the pointer comparison
            // tells which pass this is.
            const auto message = r == &rig ? pathMessage (row.address, row.arguments) : wholeMessage (row.address, row.arguments);
            ASSERT_TRUE (model.handleMessage (message)) << describe (message);
            // A request leaves no value to compare, and running its change would send a message,
            // so it is only counted. For a value the change is the check: if the handler stored
            // something else, it becomes a real change and its message lands ahead of the closing
            // one.
            if (row.isRequest)
                ++expectedRequests;
            else
                row.change (model);
        }
        EXPECT_EQ (requests.count, expectedRequests);
        // One bridged change at the end shows the connection carried everything before it.
        model.audioSources[0].level.set (-60);
        // The table left this level at 5, so -60 is a change. Joining the lines puts any stray
        // message into the failure text.
        EXPECT_EQ (r->sentSince (mark, 1).joinIntoString ("\n"), "/audioSource/1/level i:-60");
    }
}

TEST_F (ZantorOscAudioBridgesTest, ValuesEchoedByTheSwitcherKeepThemAndSendNothingMore)
{
    auto& model = *rig.remote;
    const auto rows = everyReceivedRow();
    const auto mark = rig.mark();
    for (const auto& row : rows)
        row.change (model);
    const auto sent = receivedAfter (rig, mark, rows.size());
    ASSERT_EQ (sent.size(), rows.size());

    // The switcher answers every message with itself, then a last value that marks the end.
    const auto afterSends = rig.mark();
    // The messages go back exactly as they were captured, so types and values match what the
    // bridges produce rather than what the tables say.
    for (const auto& m : sent)
        rig.server.push (m);
    rig.server.push (pathMessage ("/menuSelected", {A ("echoed")}));
    // Messages are handled in the order they were pushed, so once the menu value has arrived the
    // echoes before it have been handled too.
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return model.menuSelected.get() == "echoed"; }));
    EXPECT_TRUE (rig.sentSince (afterSends, 0).isEmpty());

    // Every value is still the local one: setting it again changes nothing, so sends nothing.
    for (const auto& row : rows)
        if (!row.isRequest)
            row.change (model);
    // The requests were skipped in the loop because raising one sends a message even when nothing
    // has changed.
    model.audioSources[0].level.set (-60);
    EXPECT_EQ (rig.sentSince (afterSends, 1).joinIntoString ("\n"), "/audioSource/1/level i:-60");
}

TEST_F (ZantorOscAudioBridgesTest, ReceivedValuesFollowTheirTypesIndexesAndWords)
{
    // Two kinds of miss are told apart here: source number 28 is outside the records and is
    // accepted without effect, while wireless state for source 6, which exists but has none to
    // report, is refused.
    auto& m = *rig.remote;
    const auto mark = rig.mark();
    // Index 4 is number 5 in path addresses and 4 in the whole form; the table uses both for the
    // same source.
    auto& s4 = m.audioSources[4];

    // An entry holds a label, the address, the arguments, the expected reply and a check on the
    // model. Entries build on earlier ones: the level is -7 before an absent value turns it into
    // 0, and the send is muted before an unknown mix fails to unmute it. A number of the wrong
    // type reads as 0. Narrow fields keep the low bits: 300 becomes 300 - 256 = 44, and pid 70000
    // becomes 4464. Unknown words give false.
    switcher_testing::expectReplies (m, {
                                            {"path level", "/audioSource/5/level", {A (-12)}, true, [&]
                                             { return s4.level.get() == -12; }},
                                            {"a float where an int is read", "/audioSource/5/level", {A (3.0f)}, true, [&]
                                             { return s4.level.get() == 0; }},
                                            {"whole level, index as given", "/audioSource", {A (4), A ("level"), A (-7)}, true, [&]
                                             { return s4.level.get() == -7; }},
                                            {"missing value", "/audioSource/5/level", {}, true, [&]
                                             { return s4.level.get() == 0; }},
                                            {"name", "/audioSource/5/name", {A (juce::String::fromUTF8 ("Vo\xc3\xa7"))}, true, [&]
                                             { return s4.name.get() == "Vo\xc3\xa7"; }},
                                            {"send mute", "/submix/phones2/3/mute", {A (1)}, true, [&]
                                             { return m.audioSources[2].mixes[2].mute.get(); }},
                                            {"unknown mix", "/submix/phones3/3/mute", {A (0)}, false, [&]
                                             { return m.audioSources[2].mixes[2].mute.get(); }},
                                            {"eq float", "/audioProcessing/1/eq/mid_gain", {A (3.5f)}, true, [&]
                                             { return m.audioSources[0].eq.midGain.get() == 3.5f; }},
                                            {"eq int reads 0", "/audioProcessing/1/eq/mid_gain", {A (3)}, true, [&]
                                             { return m.audioSources[0].eq.midGain.get() == 0.0f; }},
                                            {"dsp keeps the low 8 bits", "/audioProcessing/1/dsp/depth", {A (300)}, true, [&]
                                             { return m.audioSources[0].dsp.depth.get() == 44; }},
                                            {"block without a parameter", "/audioProcessing/1/eq", {A (1)}, false, [&]
                                             { return !m.audioSources[0].eq.on.get(); }},
                                            {"unknown block", "/audioProcessing/1/reverb/on", {A (1)}, false, []
                                             { return true; }},
                                            {"the words of the model's exciter", "/audioProcessing/2/sonvar/hx_tune", {A (4100.0f)}, true, [&]
                                             { return m.audioSources[1].exciter.hxTune.get() == 4100.0f; }},
                                            {"the other spelling is unknown", "/audioProcessing/2/sonvar/shimra_tune", {A (1.0f)}, false, [&]
                                             { return m.audioSources[1].exciter.hxTune.get() == 4100.0f; }},
                                            {"wireless on source 4", "/wirelessAudioSource/4/battery_level", {A (80)}, true, [&]
                                             { return m.audioSources[3].wireless.batteryLevel.get() == 80; }},
                                            {"wireless word of the model", "/wirelessAudioSource/5/gainwise", {A (1)}, true, [&]
                                             { return (int)m.audioSources[4].wireless.gainwiseMode.get() == 1; }},
                                            {"wireless on source 6", "/wirelessAudioSource/6/battery_level", {A (80)}, false, [&]
                                             { return m.audioSources[5].wireless.batteryLevel.get() == 0; }},
                                            {"USB pid wraps", "/usbHostingAudioSource/24/pid", {A (70000)}, true, [&]
                                             { return m.audioSources[23].usbHosting.pid.get() == 70000 % 65536; }},
                                            {"USB on source 22", "/usbHostingAudioSource/22/pid", {A (5)}, false, [&]
                                             { return m.audioSources[21].usbHosting.pid.get() == 0; }},
                                            {"master delay", "/masterAudioProcessing/delay/value_ms", {A (40)}, true, [&]
                                             { return m.masterDelay.valueMs.get() == 40; }},
                                            {"master compressor, whole", "/masterAudioProcessing", {A ("comp"), A ("ratio"), A (6.0f)}, true, [&]
                                             { return m.masterComp.ratio.get() == 6.0f; }},
                                            {"master block unknown", "/masterAudioProcessing/limiter/on", {A (1)}, false, []
                                             { return true; }},
                                            {"source number 28", "/audioSource/28/level", {A (5)}, true, []
                                             { return true; }},
                                            {"source number 0", "/audioSource/0/level", {A (5)}, true, [&]
                                             { return m.audioSources[0].level.get() == 0; }},
                                            {"whole index 27", "/audioSource", {A (27), A ("level"), A (5)}, true, []
                                             { return true; }},
                                            {"whole index -1", "/audioProcessing", {A (-1), A ("eq"), A ("on"), A (1)}, true, [&]
                                             { return !m.audioSources[0].eq.on.get(); }},
                                            {"send of source 40", "/submix/stream/40/level", {A (1.0f)}, true, []
                                             { return true; }},
                                            {"unknown field", "/audioSource/1/volume", {A (5)}, false, []
                                             { return true; }},
                                            {"the key is the whole rest", "/audioSource/1/level/x", {A (5)}, false, [&]
                                             { return m.audioSources[0].level.get() == 0; }},
                                        });
    for (const auto& source : m.audioSources)
        EXPECT_TRUE (source.index.get() >= 0); // nothing outside the records was written

    // Source 0 still has level 0, so this is a change. The mark was taken before the table, so a
    // received value that was sent back would stand ahead of it.
    m.audioSources[0].level.set (-60);
    EXPECT_EQ (rig.sentSince (mark, 1), juce::StringArray ({"/audioSource/1/level i:-60"}));
}

TEST_F (ZantorOscAudioBridgesTest, AudioSettingsAreStoredInBothFormsWithClampsAndMasks)
{
    auto& m = *rig.remote;
    auto& a = m.audioSettings;
    const auto mark = rig.mark();
    // Serves two checks: the later entry with a float has a 2 to turn into 0, and its message is
    // the first of the two expected at the end.
    a.phones2Type.set (ZantorInfo::HeadphoneType (2));

    const auto top = (juce::int32)0x80000000u;
    // Output numbers are clamped to 1 to 11 and selections to 0 to 3, so 0, 7 stores 3 in slot 0
    // and 12, 2 stores 2 in slot 10. Mask slots count from 0 and stop at 6 for scenes and 5 for
    // inputs. Masks are joined from low and high word: 5, 1 gives (1 << 32) | 5. The low word has
    // to be widened as unsigned; sign extension of its top bit would fill the high half with ones
    // instead of giving 0x80000000. Clamped entries still expect true.
    switcher_testing::expectReplies (m, {
                                            {"path", "/audio_settings/fixed_level", {A (1)}, true, [&]
                                             { return a.fixedLevel.get(); }},
                                            {"whole", "/audio_settings", {A ("usb_bypass_proc"), A (1)}, true, [&]
                                             { return a.usbBypassProc.get(); }},
                                            {"enumeration", "/audio_settings/rec_multi", {A (2)}, true, [&]
                                             { return (int)a.recMulti.get() == 2; }},
                                            {"a float reads 0", "/audio_settings/phones2type", {A (1.0f)}, true, [&]
                                             { return (int)a.phones2Type.get() == 0; }},
                                            {"mix 0 clamps to 1, 7 to 3", "/audio_settings/outputmix_selection", {A (0), A (7)}, true, [&]
                                             { return (int)a.outputMixSelections[0].get() == 3; }},
                                            {"mix 12 clamps to 11", "/audio_settings/outputmix_selection", {A (12), A (2)}, true, [&]
                                             { return (int)a.outputMixSelections[10].get() == 2; }},
                                            {"negative value clamps to 0", "/audio_settings", {A ("outputmix_selection"), A (5), A (-4)}, true, [&]
                                             { return (int)a.outputMixSelections[4].get() == 0; }},
                                            {"scene mask 9 clamps to 6", "/audio_settings/scene_audio_mask", {A (9), A (5), A (1)}, true, [&]
                                             { return a.sceneAudioMasks[6].get() == ((1ull << 32) | 5u); }},
                                            {"scene mask, whole", "/audio_settings", {A ("scene_audio_mask"), A (2), A (5), A (1)}, true, [&]
                                             { return a.sceneAudioMasks[2].get() == ((1ull << 32) | 5u); }},
                                            {"media mask, top bit of the low word", "/audio_settings/media_audio_mask", {A (0), A (top), A (0)}, true, [&]
                                             { return a.mediaAudioMasks[0].get() == 0x80000000ull; }},
                                            {"input mask 9 clamps to 5, both top bits", "/audio_settings/input_audio_mask", {A (9), A (top), A (top)}, true, [&]
                                             { return a.inputAudioMasks[5].get() == 0x8000000080000000ull; }},
                                            {"negative mask index clamps to 0", "/audio_settings/input_audio_mask", {A (-3), A (1), A (0)}, true, [&]
                                             { return a.inputAudioMasks[0].get() == 1u; }},
                                            {"accepted, no member", "/audio_settings/mics_disabled", {A (1)}, true, []
                                             { return true; }},
                                            {"unknown key", "/audio_settings/volume", {A (1)}, false, []
                                             { return true; }},
                                            {"whole without a key", "/audio_settings", {}, false, []
                                             { return true; }},
                                        });

    // What was received goes back unchanged when set locally: the mask with its top bits.
    a.inputAudioMasks[1].set (0x80000000ull);
    // Two local changes, two messages, with nothing sent for the received entries between them.
    // The mask 0x80000000 splits into -2147483648 and 0, the same pair of words the media mask
    // entry was received with.
    EXPECT_EQ (rig.sentSince (mark, 2), juce::StringArray ({"/audio_settings/phones2type i:2", "/audio_settings/input_audio_mask i:1 i:-2147483648 i:0"}));
}
