#pragma once

// One audio source of the switcher's mixer as the model keeps it: identity and switches,
// its sends to the mixes and its processing blocks. The processing runs in the switcher;
// these records only hold the settings.
//
// The record types are members of ZantorAudioRecords, which the switcher's state model
// derives from, so the source template can be complete before the model that holds 27 of
// them.
//
// Moved, never copied: a moved-to source keeps every value, and its own send links are
// made again, since a property's connections stay behind on a move.

#include "devices/HighPassFiltrable.h"
#include "sync/ConsoleValueTypes.h"
#include "sync/Property.h"

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

struct ZantorAudioRecords
{
    /** One send of a source to a mix. */
    struct MixSend
    {
        Property_Base<float> level{0.0f};
        Property_Base<bool> mute{false};
        Property_Base<bool> disabled{false};
        Property_Base<bool> link{true};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (level, mute, disabled, link); }
    };

    /** Tone block: three knobs and two switches; a reset keeps it. */
    struct DspBlock
    {
        int version = 1;
        Property_Base<uint8_t> depth{0};
        Property_Base<uint8_t> sparkle{0};
        Property_Base<uint8_t> punch{0};
        Property_Base<bool> advanced{false};
        Property_Base<bool> processing{false};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (depth, sparkle, punch, advanced, processing); }
    };

    /** Three-band equaliser. */
    struct EqBlock
    {
        Property_Base<bool> on{false};
        Property_Base<bool> lowOn{false};
        Property_Base<float> lowFreq{100.0f};
        Property_Base<float> lowGain{0.0f};
        Property_Base<float> lowQ{0.3f};
        Property_Base<bool> midOn{false};
        Property_Base<float> midFreq{400.0f};
        Property_Base<float> midGain{0.0f};
        Property_Base<float> midQ{0.5f};
        Property_Base<bool> highOn{false};
        Property_Base<float> highFreq{10000.0f};
        Property_Base<float> highGain{0.0f};
        Property_Base<float> highQ{0.3f};

        /** The members in order, for linking two records. */
        auto linkedProperties()
        {
            return std::tie (on, lowOn, lowFreq, lowGain, lowQ, midOn, midFreq, midGain, midQ, highOn, highFreq, highGain, highQ);
        }
    };

    /** High-pass filter. */
    struct HighPassBlock
    {
        Property_Base<bool> on{false};
        Property_Base<float> freq{70.0f};
        Property_Base<float> slope{12.0f};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (on, freq, slope); }
    };

    /** Noise gate. */
    struct GateBlock
    {
        Property_Base<bool> on{false};
        Property_Base<float> threshold{-45.0f};
        Property_Base<float> attack{30.0f};
        Property_Base<float> hold{50.0f};
        Property_Base<float> release{200.0f};
        Property_Base<float> range{9.0f};
        Property_Base<float> hysteresis{0.2f};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (on, threshold, attack, hold, release, range, hysteresis); }
    };

    /** Compressor; the master compressor is one as well. */
    struct CompressorBlock
    {
        Property_Base<bool> on{false};
        Property_Base<float> threshold{-20.0f};
        Property_Base<float> ratio{2.0f};
        Property_Base<float> attack{1.0f};
        Property_Base<float> release{20.0f};
        Property_Base<float> gain{2.0f};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (on, threshold, ratio, attack, release, gain); }
    };

    /** De-esser. */
    struct DeesserBlock
    {
        Property_Base<bool> on{false};
        Property_Base<float> threshold{-20.0f};
        Property_Base<float> ratio{3.0f};
        Property_Base<float> attack{0.7f};
        Property_Base<float> release{210.0f};
        Property_Base<float> gain{0.0f};
        Property_Base<float> freq{5000.0f};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (on, threshold, ratio, attack, release, gain, freq); }
    };

    /** Exciter with bass enhancer. */
    struct ExciterBlock
    {
        Property_Base<bool> on{false};
        Property_Base<float> hxTune{3500.0f};
        Property_Base<float> hxMix{55.0f};
        Property_Base<float> lxDrive{55.0f};
        Property_Base<float> lxTune{90.0f};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (on, hxTune, hxMix, lxDrive, lxTune); }
    };

    /** Panner. */
    struct PanBlock
    {
        Property_Base<bool> on{false};
        Property_Base<float> pan{50.0f};
        Property_Base<float> panl{0.0f};
        Property_Base<float> panr{100.0f};

        /** The members in order, for linking two records. */
        auto linkedProperties() { return std::tie (on, pan, panl, panr); }
    };
};

template <int NumSends>
class AudioInputSource
{
public:
    static constexpr int numSends = NumSends;

    int version = 2;
    Property_Base<bool> enabled{false};
    Property_Base<int> position{-1};
    Property_Base<std::string> name;
    Property_Base<int> level{0};
    Property_Base<bool> listen{false};
    Property_Base<InputComboType> type{noInputCombo};
    Property_Base<bool> p48{false};
    std::array<ZantorAudioRecords::MixSend, (size_t)NumSends> mixes;

    ZantorAudioRecords::DspBlock dsp;
    ZantorAudioRecords::EqBlock eq;
    ZantorAudioRecords::HighPassBlock hpf;
    ZantorAudioRecords::GateBlock gate;
    ZantorAudioRecords::CompressorBlock comp;
    ZantorAudioRecords::DeesserBlock deesser;
    ZantorAudioRecords::ExciterBlock exciter;
    ZantorAudioRecords::PanBlock pan;

    /** Builds the source with its initial values and links its sends to the first. */
    AudioInputSource() { linkSends(); }

    /** Takes every value over and links the new source's sends again. */
    AudioInputSource (AudioInputSource&& other)
        : version (other.version)
        , enabled (std::move (other.enabled))
        , position (std::move (other.position))
        , name (std::move (other.name))
        , level (std::move (other.level))
        , listen (std::move (other.listen))
        , type (std::move (other.type))
        , p48 (std::move (other.p48))
        , mixes (std::move (other.mixes))
        , dsp (std::move (other.dsp))
        , eq (std::move (other.eq))
        , hpf (std::move (other.hpf))
        , gate (std::move (other.gate))
        , comp (std::move (other.comp))
        , deesser (std::move (other.deesser))
        , exciter (std::move (other.exciter))
        , pan (std::move (other.pan))
    {
        linkSends();
    }

    AudioInputSource (const AudioInputSource&) = delete;
    AudioInputSource& operator= (const AudioInputSource&) = delete;

    virtual ~AudioInputSource() = default;

    /** Sets identity, switches, sends and processing back to their defaults; keeps version. */
    virtual void resetToDefaults()
    {
        enabled.set (false);
        position.set (-1);
        name.set ({});
        level.set (0);
        listen.set (false);
        type.set (noInputCombo);
        p48.set (false);
        for (auto& send : mixes)
        {
            send.level.set (0.0f);
            send.mute.set (false);
            send.disabled.set (false);
            send.link.set (true);
        }
        resetProcessingToDefaults();
    }

    /** Sets the processing blocks to their reset values (most blocks on, the tone block,
        the gate's hold and hysteresis and the de-esser's gain kept). */
    void resetProcessingToDefaults()
    {
        eq.on.set (true);
        eq.lowGain.set (0.0f);
        eq.midGain.set (0.0f);
        eq.highGain.set (0.0f);
        eq.lowFreq.set (100.0f);
        eq.midFreq.set (400.0f);
        eq.highFreq.set (10000.0f);
        eq.lowQ.set (0.3f);
        eq.midQ.set (0.5f);
        eq.highQ.set (0.3f);
        eq.lowOn.set (true);
        eq.midOn.set (true);
        eq.highOn.set (true);

        hpf.on.set (false);
        hpf.freq.set (70.0f);
        hpf.slope.set (12.0f);

        gate.on.set (true);
        gate.threshold.set (-45.0f);
        gate.range.set (91.0f);
        gate.attack.set (30.0f);
        gate.release.set (200.0f);

        comp.on.set (true);
        comp.threshold.set (-20.0f);
        comp.ratio.set (2.0f);
        comp.attack.set (1.0f);
        comp.release.set (20.0f);
        comp.gain.set (2.0f);

        deesser.on.set (true);
        deesser.threshold.set (-20.0f);
        deesser.ratio.set (3.0f);
        deesser.attack.set (0.7f);
        deesser.release.set (210.0f);
        deesser.freq.set (5000.0f);

        exciter.on.set (true);
        exciter.hxMix.set (55.0f);
        exciter.hxTune.set (3500.0f);
        exciter.lxDrive.set (55.0f);
        exciter.lxTune.set (90.0f);

        pan.on.set (false);
        pan.pan.set (50.0f);
        pan.panl.set (0.0f);
        pan.panr.set (100.0f);
    }

    /** Calls op (sourceMember, mirrorMember) for each single property and each property
        group of the two sources that a link ties, in record order. */
    template <typename Op>
    static void forEachLinkedMember (AudioInputSource& source, AudioInputSource& mirror, Op&& op)
    {
        op (source.enabled, mirror.enabled);
        op (source.position, mirror.position);
        op (source.name, mirror.name);
        op (source.level, mirror.level);
        op (source.listen, mirror.listen);
        op (source.type, mirror.type);
        op (source.p48, mirror.p48);
        for (size_t j = 0; j < (size_t)NumSends; ++j)
            op (source.mixes[j], mirror.mixes[j]);
        op (source.dsp, mirror.dsp);
        op (source.eq, mirror.eq);
        op (source.hpf, mirror.hpf);
        op (source.gate, mirror.gate);
        op (source.comp, mirror.comp);
        op (source.deesser, mirror.deesser);
        op (source.exciter, mirror.exciter);
        op (source.pan, mirror.pan);
    }

private:
    // A linked send follows the first send (the stream mix): its mute when the first's
    // changes, and its level and mute when it is linked; an unlinked send falls back to its
    // own disabled state. The connections live on this source's own signals, so they end
    // with it.
    void linkSends()
    {
        mixes[0].mute.aboutToChange.connect ([this] (bool muted)
                                             {
                                                 for (size_t j = 1; j < mixes.size(); ++j)
                                                     if (mixes[j].link.get() && mixes[j].mute.get() != muted)
                                                         mixes[j].mute.set (muted); });

        for (size_t j = 0; j < mixes.size(); ++j)
        {
            mixes[j].link.changed.connect ([this, j] (bool linked)
                                           {
                                               auto& send = mixes[j];
                                               if (linked)
                                               {
                                                   send.level.set (mixes[0].level.get());
                                                   send.mute.set (mixes[0].mute.get());
                                               }
                                               else
                                               {
                                                   send.mute.set (send.disabled.get());
                                               } });
        }
    }
};
