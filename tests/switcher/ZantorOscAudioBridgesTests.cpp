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
    std::string address;
    std::function<void (Source&)> change;
    std::vector<juce::OSCArgument> arguments;
};

juce::String expected (const juce::String& address, const std::vector<juce::OSCArgument>& arguments)
{
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    for (const auto& a : arguments)
        message.addArgument (a);
    return describe (message);
}

using A = juce::OSCArgument;

// The wiring of every source: its own fields, its processing blocks and its sends.
const std::vector<SourceRow>& sourceRows()
{
    static const std::vector<SourceRow> rows = []
    {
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
        const char* mixes[] = {"stream", "phones1", "phones2", "monitor", "recording", "bluetooth", "usb1", "usb1chat", "usbsecondary", "usb3Hosted", "usb4Hosted", "usb2Hosted"};
        // Links first: an unlinked send no longer follows the stream send's mute.
        for (const char* word : {"link", "level", "mute", "disabled"})
            for (size_t j = 0; j < 12; ++j)
            {
                const std::string w = word;
                const float level = 0.25f + (float)j;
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

std::vector<MemberRow> stateRows()
{
    std::vector<MemberRow> r;
    for (int k : {3, 4})
    {
        const auto n = "/wirelessAudioSource/" + juce::String (k + 1) + "/";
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
    r.push_back ({s + "hdmi_out_enabled", [] (ZantorInfo& m)
                  { m.audioSettings.hdmiOutEnabled.set (false); },
                  {A (0)}});
    r.push_back ({s + "fixed_level", [] (ZantorInfo& m)
                  { m.audioSettings.fixedLevel.set (true); },
                  {A (1)}});
    for (int n = 1; n <= 11; ++n)
        r.push_back ({s + "outputmix_selection", [n] (ZantorInfo& m)
                      { m.audioSettings.outputMixSelections[(size_t)n - 1].set (ZantorInfo::OutputMixSelection (5)); },
                      {A (n), A (5)}});
    const std::pair<const char*, std::vector<Property_Base<uint64_t>> ZantorInfo::AudioSettings::*> masks[] = {
        {"scene_audio_mask", &ZantorInfo::AudioSettings::sceneAudioMasks},
        {"media_audio_mask", &ZantorInfo::AudioSettings::mediaAudioMasks},
        {"input_audio_mask", &ZantorInfo::AudioSettings::inputAudioMasks}};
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
    const auto mark = rig.mark();
    for (int k = 0; k < ZantorInfo::numAudioSources; ++k)
        for (const auto& row : sourceRows())
        {
            row.change (model.audioSources[(size_t)k]);
            wanted.add (expected (juce::String (row.address.c_str()).replace ("/N/", "/" + juce::String (k + 1) + "/"), row.arguments));
        }
    for (const auto& row : stateRows())
    {
        row.change (model);
        wanted.add (expected (row.address, row.arguments));
    }

    const auto sent = rig.sentSince (mark, (size_t)wanted.size());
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
        ZantorOscAudioBridges audio (other->audioSources, other->masterComp, other->masterDelay, model.connection, hold);
        ZantorOscAudioSettingsBridges settings (other->audioSettings, model.connection, hold);
        ZantorOscAutoSwitchingBridges autoSwitching (other->autoSwitchingEnabled, other->autoSwitchItems, model.connection, hold);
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
    broken.sources[0].level = "loud";
    ASSERT_TRUE (applyReceivedAudioMixer (model, juce::String (broken.text())));
    EXPECT_FALSE (model.audioSources[0].enabled.get());
    EXPECT_FALSE (model.audioHold.isHeld());

    // A page's change afterwards is sent as usual.
    model.audioSources[1].enabled.set (true);
    EXPECT_EQ (rig.sentSince (mark, 1), juce::StringArray ({"/audioSource/2/enable i:1"}));
}

TEST_F (ZantorOscAudioBridgesTest, ReadUnheldAMixerStateSendsEveryValueItChanges)
{
    auto& model = *rig.remote;
    const auto mark = rig.mark();
    ASSERT_TRUE (ZantorInfo::loadAudioMixerXml (model, juce::String (testing_support::MixerDocument().text())));
    const auto sent = rig.sentSince (mark, 1000);
    EXPECT_GT (sent.size(), 1000);
    EXPECT_TRUE (sent.contains ("/audioSource/27/name s:Host mic"));
}
