#include "switcher/ZantorOscAudioBridges.h"

#include "switcher/OSCSignalBridge.h"
#include "switcher/ZantorOscUtilities.h"
#include "sync/OSCPropertyBridge.h"

#include <string>
#include <type_traits>

// Named inside the anonymous namespace: sources share unity batches.
namespace
{
namespace audioBridges
{
/** Wraps a member's value as the variant its message is made from. */
template <typename T>
juce::var toVar (const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return juce::var (value);
    else if constexpr (std::is_same_v<T, float>)
        return juce::var ((double)value);
    else if constexpr (std::is_same_v<T, std::string>)
        return juce::var (juce::String::fromUTF8 (value.data(), (int)value.size()));
    else
        return juce::var ((int)value); // ints, 8- and 16-bit unsigned values and enumerations
}

const juce::String& wordOf (const ZantorOscNameTable& table, int key)
{
    const auto found = table.find (key);
    jassert (found != table.end()); // every sender passes a key of its table
    static const juce::String none;
    return found != table.end() ? found->second : none;
}

juce::OSCMessage makeMessage (const juce::String& address, const juce::var& value)
{
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    appendVarArgument (message, value);
    return message;
}
} // namespace audioBridges
} // namespace

juce::String appendIndexSegment (const juce::String& address, int index)
{
    return address + "/" + juce::String (index + 1) + "/";
}

//==============================================================================
ZantorOscAudioBridges::ZantorOscAudioBridges (Sources& sources, ZantorInfo::CompressorBlock& masterComp, ZantorInfo::MasterDelay& masterDelay,
                                              Osc::TcpConnection& c, ZantorOscSendHold& hold)
    : connection (c)
    , sendHold (hold)
{
    fillTables();
    for (int k = 0; k < ZantorInfo::numAudioSources; ++k)
        bindSource (k, sources[(size_t)k], sourceBridges[(size_t)k]);

    const auto master = [this] (int key)
    { return [this, key] (const juce::var& v)
      { return masterCompMessage (key, v); }; };
    bind (masterCompBridges, masterComp.on, master (0));
    bind (masterCompBridges, masterComp.threshold, master (1));
    bind (masterCompBridges, masterComp.ratio, master (2));
    bind (masterCompBridges, masterComp.attack, master (3));
    bind (masterCompBridges, masterComp.release, master (4));
    bind (masterCompBridges, masterComp.gain, master (5));

    const auto delay = [this] (int key)
    { return [this, key] (const juce::var& v)
      { return masterDelayMessage (key, v); }; };
    bind (masterDelayBridges, masterDelay.on, delay (0));
    bind (masterDelayBridges, masterDelay.displayUnit, delay (1));
    bind (masterDelayBridges, masterDelay.valueMs, delay (2));
}

ZantorOscAudioBridges::~ZantorOscAudioBridges() = default;

void ZantorOscAudioBridges::fillTables()
{
    audioSourceNames = {{0, "enable"}, {1, "name"}, {2, "level"}, {3, "listen"}, {4, "type"}, {5, "p48"}, {6, "position"}, {7, "link"}, {8, "unlink"}, {9, "reset"}};
    wirelessAudioSourceNames = {{0, "state"}, {1, "type"}, {2, "connected"}, {3, "signal_quality"}, {4, "battery_level"}, {5, "charging"}, {6, "record"}, {7, "remote_mute"}, {8, "gainwise"}, {9, "pad"}};
    usbHostingAudioSourceNames = {{0, "pid"}, {1, "update_required"}, {2, "hpf"}, {3, "pad"}, {4, "hfboost"}};
    dspNames = {{0, "depth"}, {1, "sparkle"}, {2, "punch"}, {3, "advanced"}, {4, "processing"}};
    hpfNames = {{0, "on"}, {3, "freq"}, {4, "slope"}};
    deesserNames = {{0, "on"}, {1, "threshold"}, {2, "ratio"}, {3, "attack"}, {4, "release"}, {5, "gain"}, {6, "freq"}};
    eqNames = {{0, "on"}, {1, "low_on"}, {2, "low_freq"}, {3, "low_gain"}, {4, "low_q"}, {5, "mid_on"}, {6, "mid_freq"}, {7, "mid_gain"}, {8, "mid_q"}, {9, "high_on"}, {10, "high_freq"}, {11, "high_gain"}, {12, "high_q"}};
    gateNames = {{0, "on"}, {1, "threshold"}, {2, "attack"}, {3, "hold"}, {4, "release"}, {5, "range"}, {6, "hysteresis"}};
    compNames = {{0, "on"}, {1, "threshold"}, {2, "ratio"}, {3, "attack"}, {4, "release"}, {5, "gain"}};
    sonvarNames = {{0, "on"}, {1, "hx_tune"}, {2, "hx_mix"}, {3, "lx_drive"}, {4, "lx_tune"}};
    panNames = {{0, "on"}, {1, "pan"}, {2, "panl"}, {3, "panr"}};
    submixNames = {{0, "stream"}, {1, "phones1"}, {2, "phones2"}, {3, "monitor"}, {4, "recording"}, {5, "bluetooth"}, {6, "usb1"}, {7, "usb1chat"}, {8, "usbsecondary"}, {9, "usb3Hosted"}, {10, "usb4Hosted"}, {11, "usb2Hosted"}};
    submixParameterNames = {{0, "level"}, {1, "mute"}, {2, "disabled"}, {3, "link"}};
    delayNames = {{0, "on"}, {1, "display_unit"}, {2, "value_ms"}};
}

template <typename T, typename Build>
void ZantorOscAudioBridges::bind (ZantorOscBridgeList& into, Property_Base<T>& property, Build build)
{
    using Bridge = OSCPropertyBridge<T, T>;
    into.push_back (std::make_unique<ZantorOscOwned<Bridge>> (&property, [this, build] (T value)
                                                              {
                                                                             if (!sendHold.isHeld())
                                                                                 send (build (audioBridges::toVar (value))); }));
}

void ZantorOscAudioBridges::bindSource (int k, ZantorInfo::AudioSource& s, SourceBridges& into)
{
    // A builder for one key of a family of source k.
    const auto with = [this, k] (auto member, int key)
    { return [this, k, key, member] (const juce::var& v)
      { return (this->*member) (k, key, v); }; };
    using Builder = juce::OSCMessage (ZantorOscAudioBridges::*) (int, int, const juce::var&) const;
    const Builder field = &ZantorOscAudioBridges::audioSourceMessage;

    auto& f = into.fields;
    bind (f, s.enabled, with (field, 0));
    bind (f, s.position, with (field, 6));
    bind (f, s.name, with (field, 1));
    bind (f, s.level, with (field, 2));
    bind (f, s.listen, with (field, 3));
    bind (f, s.type, with (field, 4));
    bind (f, s.p48, with (field, 5));
    for (const auto& [signal, key] : {std::pair{&s.link, 7}, std::pair{&s.unlink, 8}, std::pair{&s.reset, 9}})
        f.push_back (std::make_unique<ZantorOscOwned<OSCSignalBridge>> (*signal, [this, k, key = key]
                                                                        {
                                                                                       if (!sendHold.isHeld())
                                                                                           send (audioSourceMessage (k, key, {})); }));

    auto& p = into.processing;
    const Builder dsp = &ZantorOscAudioBridges::dspMessage;
    bind (p, s.dsp.depth, with (dsp, 0));
    bind (p, s.dsp.sparkle, with (dsp, 1));
    bind (p, s.dsp.punch, with (dsp, 2));
    bind (p, s.dsp.advanced, with (dsp, 3));
    bind (p, s.dsp.processing, with (dsp, 4));

    const Builder hpf = &ZantorOscAudioBridges::hpfMessage;
    bind (p, s.hpf.on, with (hpf, 0));
    bind (p, s.hpf.freq, with (hpf, 3));
    bind (p, s.hpf.slope, with (hpf, 4));

    const Builder deesser = &ZantorOscAudioBridges::deesserMessage;
    bind (p, s.deesser.on, with (deesser, 0));
    bind (p, s.deesser.threshold, with (deesser, 1));
    bind (p, s.deesser.ratio, with (deesser, 2));
    bind (p, s.deesser.attack, with (deesser, 3));
    bind (p, s.deesser.release, with (deesser, 4));
    bind (p, s.deesser.gain, with (deesser, 5));
    bind (p, s.deesser.freq, with (deesser, 6));

    const Builder eq = &ZantorOscAudioBridges::eqMessage;
    bind (p, s.eq.on, with (eq, 0));
    bind (p, s.eq.lowOn, with (eq, 1));
    bind (p, s.eq.lowFreq, with (eq, 2));
    bind (p, s.eq.lowGain, with (eq, 3));
    bind (p, s.eq.lowQ, with (eq, 4));
    bind (p, s.eq.midOn, with (eq, 5));
    bind (p, s.eq.midFreq, with (eq, 6));
    bind (p, s.eq.midGain, with (eq, 7));
    bind (p, s.eq.midQ, with (eq, 8));
    bind (p, s.eq.highOn, with (eq, 9));
    bind (p, s.eq.highFreq, with (eq, 10));
    bind (p, s.eq.highGain, with (eq, 11));
    bind (p, s.eq.highQ, with (eq, 12));

    const Builder gate = &ZantorOscAudioBridges::gateMessage;
    bind (p, s.gate.on, with (gate, 0));
    bind (p, s.gate.threshold, with (gate, 1));
    bind (p, s.gate.attack, with (gate, 2));
    bind (p, s.gate.hold, with (gate, 3));
    bind (p, s.gate.release, with (gate, 4));
    bind (p, s.gate.range, with (gate, 5));
    bind (p, s.gate.hysteresis, with (gate, 6));

    const Builder comp = &ZantorOscAudioBridges::compMessage;
    bind (p, s.comp.on, with (comp, 0));
    bind (p, s.comp.threshold, with (comp, 1));
    bind (p, s.comp.ratio, with (comp, 2));
    bind (p, s.comp.attack, with (comp, 3));
    bind (p, s.comp.release, with (comp, 4));
    bind (p, s.comp.gain, with (comp, 5));

    const Builder sonvar = &ZantorOscAudioBridges::sonvarMessage;
    bind (p, s.exciter.on, with (sonvar, 0));
    bind (p, s.exciter.hxTune, with (sonvar, 1));
    bind (p, s.exciter.hxMix, with (sonvar, 2));
    bind (p, s.exciter.lxDrive, with (sonvar, 3));
    bind (p, s.exciter.lxTune, with (sonvar, 4));

    const Builder pan = &ZantorOscAudioBridges::panMessage;
    bind (p, s.pan.on, with (pan, 0));
    bind (p, s.pan.pan, with (pan, 1));
    bind (p, s.pan.panl, with (pan, 2));
    bind (p, s.pan.panr, with (pan, 3));

    for (int j = 0; j < ZantorInfo::numMixSends; ++j)
    {
        auto& mix = s.mixes[(size_t)j];
        const auto submix = [this, j, k] (int key)
        { return [this, j, k, key] (const juce::var& v)
          { return submixMessage (j, k, key, v); }; };
        auto& list = into.sends[(size_t)j];
        bind (list, mix.level, submix (0));
        bind (list, mix.mute, submix (1));
        bind (list, mix.disabled, submix (2));
        bind (list, mix.link, submix (3));
    }

    if (k == 3 || k == 4)
    {
        const Builder wireless = &ZantorOscAudioBridges::wirelessAudioSourceMessage;
        auto& w = into.wireless;
        bind (w, s.wireless.state, with (wireless, 0));
        bind (w, s.wireless.type, with (wireless, 1));
        bind (w, s.wireless.connected, with (wireless, 2));
        bind (w, s.wireless.signalQuality, with (wireless, 3));
        bind (w, s.wireless.batteryLevel, with (wireless, 4));
        bind (w, s.wireless.charging, with (wireless, 5));
        bind (w, s.wireless.record, with (wireless, 6));
        bind (w, s.wireless.remoteMute, with (wireless, 7));
        bind (w, s.wireless.gainwiseMode, with (wireless, 8));
        bind (w, s.wireless.pad, with (wireless, 9));
    }
    if (isUsbHostingSource (k))
    {
        const Builder usb = &ZantorOscAudioBridges::usbHostingAudioSourceMessage;
        auto& u = into.usbHosting;
        bind (u, s.usbHosting.pid, with (usb, 0));
        bind (u, s.usbHosting.updateRequired, with (usb, 1));
        bind (u, s.usbHosting.hpf, with (usb, 2));
        bind (u, s.usbHosting.hfboost, with (usb, 4));
        bind (u, s.usbHosting.pad, with (usb, 3));
    }
}

void ZantorOscAudioBridges::send (const juce::OSCMessage& message)
{
    connection.send (message);
}

size_t ZantorOscAudioBridges::countBridges() const
{
    size_t count = masterCompBridges.size() + masterDelayBridges.size();
    for (const auto& source : sourceBridges)
    {
        count += source.fields.size() + source.processing.size() + source.wireless.size() + source.usbHosting.size();
        for (const auto& sends : source.sends)
            count += sends.size();
    }
    return count;
}

juce::OSCMessage ZantorOscAudioBridges::audioSourceMessage (int k, int key, const juce::var& value) const
{
    return audioBridges::makeMessage (appendIndexSegment ("/audioSource", k) + audioBridges::wordOf (audioSourceNames, key), value);
}

juce::OSCMessage ZantorOscAudioBridges::wirelessAudioSourceMessage (int k, int key, const juce::var& value) const
{
    return audioBridges::makeMessage (appendIndexSegment ("/wirelessAudioSource", k) + audioBridges::wordOf (wirelessAudioSourceNames, key), value);
}

juce::OSCMessage ZantorOscAudioBridges::usbHostingAudioSourceMessage (int k, int key, const juce::var& value) const
{
    return audioBridges::makeMessage (appendIndexSegment ("/usbHostingAudioSource", k) + audioBridges::wordOf (usbHostingAudioSourceNames, key), value);
}

juce::OSCMessage ZantorOscAudioBridges::makeAudioProcessingMessage (int k, int key, const char* block, const ZantorOscNameTable& table, const juce::var& value) const
{
    return audioBridges::makeMessage (appendIndexSegment ("/audioProcessing", k) + block + "/" + audioBridges::wordOf (table, key), value);
}

juce::OSCMessage ZantorOscAudioBridges::dspMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "dsp", dspNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::hpfMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "hpf", hpfNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::deesserMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "deesser", deesserNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::eqMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "eq", eqNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::gateMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "gate", gateNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::compMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "comp", compNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::sonvarMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "sonvar", sonvarNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::panMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "pan", panNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::submixMessage (int j, int k, int key, const juce::var& value) const
{
    return audioBridges::makeMessage (appendIndexSegment ("/submix/" + audioBridges::wordOf (submixNames, j), k) + audioBridges::wordOf (submixParameterNames, key),
                                      value);
}

juce::OSCMessage ZantorOscAudioBridges::makeMasterAudioProcessingMessage (int key, const char* block, const ZantorOscNameTable& table, const juce::var& value) const
{
    return audioBridges::makeMessage (juce::String ("/masterAudioProcessing/") + block + "/" + audioBridges::wordOf (table, key), value);
}

juce::OSCMessage ZantorOscAudioBridges::masterCompMessage (int key, const juce::var& value) const
{
    return makeMasterAudioProcessingMessage (key, "comp", compNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::masterDelayMessage (int key, const juce::var& value) const
{
    return makeMasterAudioProcessingMessage (key, "delay", delayNames, value);
}

//==============================================================================
ZantorOscAudioSettingsBridges::ZantorOscAudioSettingsBridges (ZantorInfo::AudioSettings& settings, Osc::TcpConnection& c, ZantorOscSendHold& hold)
    : connection (c)
    , sendHold (hold)
{
    audioSettingNames = {{0, "phones1type"}, {1, "phones2type"}, {2, "rec_multi"}, {3, "usb_multi"}, {4, "mics_disabled"}, {5, "fixed_level"}, {6, "outputmix_selection"}, {7, "rec_bypass_proc"}, {8, "hdmi_out_enabled"}, {9, "scene_audio_mask"}, {10, "media_audio_mask"}, {11, "input_audio_mask"}, {12, "usb_bypass_proc"}};

    const auto bindTo = [this] (auto& property, auto build)
    {
        using T = typename std::decay_t<decltype (property)>::value_type;
        bridges.push_back (std::make_unique<ZantorOscOwned<OSCPropertyBridge<T, T>>> (&property, [this, build] (T value)
                                                                                      {
                                                                                                   if (!sendHold.isHeld())
                                                                                                       send (build (value)); }));
    };
    const auto setting = [this] (int key)
    { return [this, key] (auto value)
      { return settingMessage (key, audioBridges::toVar (value)); }; };

    bindTo (settings.phones1Type, setting (0));
    bindTo (settings.phones2Type, setting (1));
    bindTo (settings.recMulti, setting (2));
    bindTo (settings.usbMulti, setting (3));
    bindTo (settings.recBypassProc, setting (7));
    bindTo (settings.usbBypassProc, setting (12));
    bindTo (settings.hdmiOutEnabled, setting (8));
    bindTo (settings.fixedLevel, setting (5));

    for (int n = 1; n <= ZantorInfo::AudioSettings::numOutputMixSelections; ++n)
        bindTo (settings.outputMixSelections[(size_t)n - 1], [this, n] (ZantorInfo::OutputMixSelection value)
                { return outputMixSelectionMessage (n, (int)value); });

    for (const auto& [masks, key] : {std::pair{&settings.sceneAudioMasks, 9}, std::pair{&settings.mediaAudioMasks, 10}, std::pair{&settings.inputAudioMasks, 11}})
        for (int i = 0; i < (int)masks->size(); ++i)
            bindTo ((*masks)[(size_t)i], [this, key = key, i] (uint64_t mask)
                    { return maskMessage (key, i, mask); });
}

ZantorOscAudioSettingsBridges::~ZantorOscAudioSettingsBridges() = default;

void ZantorOscAudioSettingsBridges::send (const juce::OSCMessage& message)
{
    connection.send (message);
}

juce::OSCMessage ZantorOscAudioSettingsBridges::settingMessage (int key, const juce::var& value) const
{
    return audioBridges::makeMessage ("/audio_settings/" + audioBridges::wordOf (audioSettingNames, key), value);
}

juce::OSCMessage ZantorOscAudioSettingsBridges::outputMixSelectionMessage (int a, int b) const
{
    juce::OSCMessage message{juce::OSCAddressPattern ("/audio_settings/" + audioBridges::wordOf (audioSettingNames, 6))};
    message.addInt32 (a);
    message.addInt32 (b);
    return message;
}

juce::OSCMessage ZantorOscAudioSettingsBridges::maskMessage (int key, int b, uint64_t mask) const
{
    juce::OSCMessage message{juce::OSCAddressPattern ("/audio_settings/" + audioBridges::wordOf (audioSettingNames, key))};
    message.addInt32 (b);
    // Each half goes out as the int32 with the same bit pattern.
    message.addInt32 ((juce::int32) (uint32_t)(mask & 0xffffffffu));
    message.addInt32 ((juce::int32) (uint32_t)(mask >> 32));
    return message;
}
