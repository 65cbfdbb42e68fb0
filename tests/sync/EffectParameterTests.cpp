/*
 * Compares the channel and effect parameter groups with tabled console values, and exercises their
 * curves, texts, swaps and copies against an emulated console. A test that needs a console hands a
 * ConsoleEmulator to a MirroredConsole, syncs, and only then creates groups on m.client. Values
 * set on a group's views travel through the client's tree to a node of the console, where the
 * tests read them back. Console nodes are therefore read after settle or flush, while the views
 * and the client's own tree can be read at once. Views and Row let one loop check a whole group.
 */
#include "SyncTestSupport.h"
#include "sync/ConsoleValueTypes.h"
#include "sync/EffectsParameters.h"
#include "sync/ProcessingParameters.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <thread>

using namespace sync_test;
using namespace TdSyncEffects;
using emulators::ConsoleEmulator;

namespace
{
using Parameter = ParameterProperty<>;

/** Names the curve class of a parameter view. */
juce::String classOf (const Parameter& p)
{
    // The first cast that succeeds names the class, so a class derived from one tested earlier
    // would get the earlier name. The channel table expects "DeesserFrequency" although
    // FrequencyProperty is tried first, which holds only while DeesserFrequencyProperty does not
    // derive from it. A curve class without a branch here comes out as "Parameter".
    if (dynamic_cast<const GainProperty<>*> (&p) != nullptr)
        return "Gain";
    if (dynamic_cast<const SlopeProperty<>*> (&p) != nullptr)
        return "Slope";
    if (dynamic_cast<const PanProperty<>*> (&p) != nullptr)
        return "Pan";
    if (dynamic_cast<const RatioProperty<>*> (&p) != nullptr)
        return "Ratio";
    if (dynamic_cast<const FrequencyProperty<>*> (&p) != nullptr)
        return "Frequency";
    if (dynamic_cast<const AttackProperty<>*> (&p) != nullptr)
        return "Attack";
    if (dynamic_cast<const ReleaseProperty<>*> (&p) != nullptr)
        return "Release";
    if (dynamic_cast<const DeesserFrequencyProperty<>*> (&p) != nullptr)
        return "DeesserFrequency";
    if (dynamic_cast<const GateRangeProperty<>*> (&p) != nullptr)
        return "GateRange";
    return "Parameter";
}

/** Every view of a group by identifier, in member order. */
struct Views
{
    // The pointers lead into the group given to of(), so that group must outlive the Views.
    std::map<juce::String, Parameter*> parameters;
    std::map<juce::String, SyncProperty<bool>*> switches;
    // Keeps the sequence and any duplicates, which the maps lose: they sort by identifier, and a
    // repeated identifier would overwrite its entry.
    std::vector<juce::String> order;

    template <typename Group>
    static Views of (Group& group)
    {
        Views views;
        // The walk is made for pairs of groups. Passing the same group twice visits it alone, and
        // the second view of each pair is ignored.
        forEachBlockPropertyPair (group, group, [&] (auto& p, auto&)
                                  {
                                      using P = std::decay_t<decltype (p)>;
                                      const auto id = p.getPropertyId().toString();
                                      views.order.push_back (id);

                                      // A view that is neither a Parameter nor a bool property
                                      // fails to compile in the else branch, because its address
                                      // does not convert to the map's pointer type.
                                      if constexpr (std::is_base_of_v<Parameter, P>)
                                          views.parameters[id] = &p;
                                      else
                                          views.switches[id] = &p; });
        return views;
    }
};

/** One parameter as the console's tables give it. */
struct Row
{
    const char* id;
    const char* curveClass;
    float minimum;
    float maximum;
    // The value as stored, mostly 0 to 1 and not in the units of minimum and maximum. Example:
    // compressorRatio stores 0.4082483 for a range of 1.5 to 4.5, and 1.5 + 3 * 0.4082483^2 gives
    // the real 2.0. pitchShiftSemitones is the exception and stores its semitones directly.
    float storedDefault;
    // Left empty where the view has no real value to compare; expectRows then skips that check, as
    // it does for a null text.
    std::optional<float> real;
    const char* text;
    // In stored units. hpfSlope uses a third instead, which gives its range four positions: 6, 12,
    // 18 and 24.
    float step = 0.01f;
};

std::unique_ptr<ConsoleEmulator> emptyChannels (int count)
{
    // The channels start without properties, so a value found on a console node later was written
    // there through the client.
    juce::ValueTree root ("CONSOLE");

    for (int i = 0; i < count; ++i)
        root.appendChild (juce::ValueTree ("CHANNEL"), nullptr);

    return std::make_unique<ConsoleEmulator> (root);
}

void flush (MirroredConsole& m)
{
    // Posted messages run first, so that changes they make are part of what settle waits for. The
    // tests call flush after swaps and assignments; after setNow they call settle alone.
    testing_support::deliverPostedMessages();
    m.settle();
}

/** Checks each tabled row: class, range, step, stored default (in the view and on the
    console), real value and text. */
void expectRows (const Views& views, const std::vector<Row>& rows, ConsoleEmulator& console, const SyncNodePath& path, int index)
{
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        const auto it = views.parameters.find (row.id);
        // Ends expectRows and leaves the remaining rows unchecked, since going on would
        // dereference the end iterator. The calling test itself continues.
        ASSERT_NE (it, views.parameters.end());
        const auto& p = *it->second;

        EXPECT_EQ (classOf (p), row.curveClass);
        EXPECT_FLOAT_EQ (p.minimum, row.minimum);
        EXPECT_FLOAT_EQ (p.maximum, row.maximum);
        EXPECT_FLOAT_EQ (p.step, row.step);
        EXPECT_NEAR (p.get(), row.storedDefault, 1.0e-6);

        // The nodes start empty, so this finds a default only if the caller has flushed after
        // creating the group.
        const auto onConsole = console.findNode (path, index).getProperty (row.id);
        EXPECT_NEAR (static_cast<double> (onConsole), row.storedDefault, 1.0e-6) << "the default reached the console";

        // The tolerance grows with the value: 4815.8 allows about 0.48, while a real value of 0
        // still gets 0.0001.
        if (row.real)
        {
            // The tables give reals to the text's precision (4815.8 for 4815.84).
            EXPECT_NEAR (p.getRealValue(), *row.real, std::max (1.0e-4f, std::abs (*row.real) * 1.0e-4f));
        }

        if (row.text != nullptr)
        {
            EXPECT_EQ (p.getText (false), juce::String (row.text));
        }
    }
}
} // namespace

TEST (EffectParameterDefaults, ChannelProcessingMatchesTheConsoleTable)
{
    MirroredConsole m (emptyChannels (2));
    m.connectAndSync();
    // The group sits on the second of two channels, so a write to the wrong node shows at the end
    // of the test, where the first must still lack compressorOn.
    ProcessingParameters channel (m.client, 1);
    flush (m);

    // Worked values by curve: compressorThreshold is linear after rounding to hundredths, -60 + 60
    // * 0.67 = -19.8. hpfFrequency squares the stored value, 20 + 180 * 0.5270463^2 = 70.
    // compressorAttack spans two decades, 0.1 * 10^(2 * 0.422549) = 0.7. eqLowQ is linear without
    // rounding, 0.1 + 9.9 * 0.02020202 = 0.3. noiseGateRange runs backwards, 100 * sqrt(1 - 0.7) =
    // 54.8, which is rounded to 55.
    const std::vector<Row> rows = {
        {"compressorThreshold", "Gain", -60, 0, 0.6666667f, -19.8f, "-19.8dB"},
        {"compressorRatio", "Ratio", 1.5f, 4.5f, 0.4082483f, 2.0f, "2.0 : 1"},
        {"compressorAttack", "Attack", 0.1f, 10, 0.4225490f, 0.7f, "0.70ms"},
        {"compressorRelease", "Release", 5, 200, 0.3890296f, 21.0f, "21.0ms"},
        {"compressorGain", "Gain", 0, 9, 0.2222222f, 1.98f, "2.0dB"},
        {"deesserThreshold", "Gain", -60, 0, 0.6666667f, -19.8f, "-19.8dB"},
        {"deesserRatio", "Ratio", 1, 10, 0.4714045f, 3.0f, "3.0 : 1"},
        {"deesserAttack", "Attack", 0.1f, 10, 0.4225490f, 0.7f, "0.70ms"},
        {"deesserRelease", "Release", 50, 2000, 0.3890296f, 210.0f, "210.0ms"},
        {"deesserGain", "Gain", 0, 9, 0.0f, 0.0f, "0.0dB"},
        {"deesserFrequency", "DeesserFrequency", 1000, 8000, 0.7559289f, 4815.8f, "4815.8Hz"},
        {"noiseGateThreshold", "Gain", -60, 0, 0.25f, -45.0f, "-45.0dB"},
        {"noiseGateAttack", "Attack", 0.1f, 1000, 0.6192803f, 30.0f, "30.00ms"},
        {"noiseGateHold", "Release", 50, 2000, 0.0f, 50.0f, "50.0ms"},
        {"noiseGateRelease", "Release", 50, 2000, 0.3758041f, 200.0f, "200.0ms"},
        {"noiseGateRange", "GateRange", 0, 100, 0.7f, 55.0f, "55.0dB"},
        {"noiseGateHysteresis", "Parameter", 0, 1, 0.2f, 0.2f, "0.20"},
        {"hpfFrequency", "Frequency", 20, 200, 0.5270463f, 70.0f, "70.0Hz"},
        {"hpfSlope", "Slope", 6, 24, 0.33333334f, 12.0f, "12dB/Oct", 0.33333334f},
        {"eqLowShelf", "Frequency", 20, 200, 0.6666667f, 100.0f, "100.0Hz"},
        {"eqLowGain", "Gain", -12, 12, 0.5f, 0.0f, "0.0dB"},
        {"eqLowQ", "Parameter", 0.1f, 10, 0.02020202f, 0.3f, "0.30"},
        {"eqMidBell", "Frequency", 200, 2000, 0.3333333f, 400.0f, "400.0Hz"},
        {"eqMidGain", "Gain", -12, 12, 0.5f, 0.0f, "0.0dB"},
        {"eqMidQ", "Parameter", 0.1f, 10, 0.04040404f, 0.5f, "0.50"},
        {"eqHighBell", "Frequency", 2000, 12000, 0.8944272f, 10000.0f, "10000.0Hz"},
        {"eqHighGain", "Gain", -12, 12, 0.5f, 0.0f, "0.0dB"},
        {"eqHighQ", "Parameter", 0.1f, 10, 0.02020202f, 0.3f, "0.30"},
        {"sonvarShimraTune", "Frequency", 600, 5000, 0.8118441f, 3500.0f, "3500.0Hz"},
        {"sonvarShimraMix", "Parameter", 0, 100, 0.55f, 55.0f, "55%"},
        {"sonvarGrundelDrive", "Parameter", 0, 100, 0.55f, 55.0f, "55%"},
        {"sonvarGrundelTune", "Frequency", 60, 312, 0.3450328f, 90.0f, "90.0Hz"},
        {"channelPan", "Pan", 0, 100, 0.5f, 0.0f, "C"},
        {"channelPanL", "Pan", 0, 100, 0.0f, -100.0f, "L: 100%"},
        {"channelPanR", "Pan", 0, 100, 1.0f, 100.0f, "R: 100%"},
    };

    const auto views = Views::of (channel);
    // 35 parameters and 12 switches. A view added to a block changes this count and expectedOrder,
    // and a parameter needs a row as well.
    EXPECT_EQ (views.order.size(), 47u);
    EXPECT_EQ (views.parameters.size(), rows.size()) << "one row per parameter";
    expectRows (views, rows, *m.console, {"CHANNEL"}, 1);
    // With true, the text is the real value less 100: 55 - 100 = -45.
    EXPECT_EQ (views.parameters.at ("noiseGateRange")->getText (true), "-45.0dB");
    // decades is log10 (maximum / minimum): 1000 / 0.1 gives 4, and 200 / 5 gives log10 of 40. The
    // reference cast throws if the view has another class, which fails the test.
    EXPECT_NEAR (dynamic_cast<AttackProperty<>&> (*views.parameters.at ("noiseGateAttack")).decades, 4.0f, 1.0e-6f);
    EXPECT_NEAR (dynamic_cast<ReleaseProperty<>&> (*views.parameters.at ("compressorRelease")).decades, std::log10 (40.0f), 1.0e-6f);
    EXPECT_NEAR (dynamic_cast<DeesserFrequencyProperty<>&> (*views.parameters.at ("deesserFrequency")).decades, std::log10 (8.0f), 1.0e-6f);

    const std::vector<juce::String> expectedOrder = {
        "compressorOn", "compressorThreshold", "compressorRatio", "compressorAttack", "compressorRelease", "compressorGain",
        "deesserOn", "deesserThreshold", "deesserRatio", "deesserAttack", "deesserRelease", "deesserGain", "deesserFrequency",
        "noiseGateOn", "noiseGateThreshold", "noiseGateAttack", "noiseGateHold", "noiseGateRelease", "noiseGateRange", "noiseGateHysteresis",
        "hpfOn", "hpfLowerOn", "hpfHigherOn", "hpfFrequency", "hpfSlope",
        "eqOn", "eqLowOn", "eqLowShelf", "eqLowGain", "eqLowQ", "eqMidOn", "eqMidBell", "eqMidGain", "eqMidQ", "eqHighOn", "eqHighBell", "eqHighGain", "eqHighQ",
        "sonvarOn", "sonvarShimraTune", "sonvarShimraMix", "sonvarGrundelDrive", "sonvarGrundelTune",
        "channelPanOn", "channelPan", "channelPanL", "channelPanR"};
    EXPECT_EQ (views.order, expectedOrder);

    for (const auto& [id, view] : views.switches)
    {
        // These two are the only channel switches that start off; a new switch is expected to
        // start on unless it is named here.
        const bool expectedOn = id != "hpfLowerOn" && id != "hpfHigherOn";
        EXPECT_EQ (view->get(), expectedOn) << id;
        EXPECT_EQ (static_cast<bool> (m.console->findNode ({"CHANNEL"}, 1).getProperty (id)), expectedOn) << id;
    }

    EXPECT_FALSE (m.console->findNode ({"CHANNEL"}, 0).hasProperty ("compressorOn")) << "only the channel's own node is filled";
}

TEST (EffectParameterDefaults, EffectSetMatchesTheConsoleTable)
{
    juce::ValueTree root ("CONSOLE");
    root.appendChild (juce::ValueTree ("EFFECTS_PARAMETERS"), nullptr);
    MirroredConsole m (std::make_unique<ConsoleEmulator> (root));
    m.connectAndSync();
    // The last argument becomes effectsIdx, the key of the set. It differs from the node index 0,
    // so a mix-up of the two would show in the checks below.
    EffectsParameters<0> effects (m.client, {"EFFECTS_PARAMETERS"}, 0, 3);
    flush (m);

    const std::vector<Row> rows = {
        {"reverbMix", "Parameter", 0, 1, 0.5f, 0.5f, "0.50"},
        {"reverbLowCut", "Frequency", 20, 500, 0.6661456f, 233.0f, "233.0Hz"},
        {"reverbHighCut", "Frequency", 1000, 20000, 0.3333246f, 3111.0f, "3111.0Hz"},
        {"reverbModel", "Parameter", 0, 1, 0.6f, 0.6f, "0.60"},
        {"echoLowCut", "Frequency", 20, 500, 0.5f, 140.0f, "140.0Hz"},
        {"echoHighCut", "Frequency", 1000, 20000, 0.5f, 5750.0f, "5750.0Hz"},
        {"echoDelay", "Parameter", 0, 1, 0.165f, 0.165f, "0.17"},
        {"echoMix", "Parameter", 0, 1, 0.5f, 0.5f, "0.50"},
        {"echoDecay", "Parameter", 0, 1, 0.5f, 0.5f, "0.50"},
        // Stored in semitones, read with get(): no real value or text of its own.
        {"pitchShiftSemitones", "Parameter", -12, 12, 7.0f, std::nullopt, nullptr},
        {"distortionIntensity", "Parameter", 0, 1, 0.7f, 0.7f, "0.70"},
        {"robotMix", "Parameter", 0, 1, 0.0f, 0.0f, "0.00", 0.33333334f},
        {"robotLevel", "Parameter", 0, 1, 0.0f, 0.0f, "0.00"},
    };

    const auto views = Views::of (effects);
    EXPECT_EQ (views.parameters.size(), rows.size());
    expectRows (views, rows, *m.console, {"EFFECTS_PARAMETERS"}, 0);

    for (const auto& [id, view] : views.switches)
        EXPECT_FALSE (view->get()) << id;

    EXPECT_EQ (views.switches.size(), 6u);
    EXPECT_EQ (effects.effectsIdx.get(), 3);
    EXPECT_EQ ((int)m.console->findNode ({"EFFECTS_PARAMETERS"}).getProperty ("effectsIdx"), 3);
    // The blocks inside the set must carry the path and index that the set was given, or their
    // writes would go to another node.
    EXPECT_EQ (effects.reverb.path, SyncNodePath{"EFFECTS_PARAMETERS"});
    EXPECT_EQ (effects.voiceDisguise.index, 0);
}

TEST (EffectParameterCurves, PanAndSlopeEdges)
{
    MirroredConsole m (emptyChannels (1));
    m.connectAndSync();
    ProcessingParameters channel (m.client, 0);

    auto& pan = channel.panning.channelPan;
    // The real value is (stored - 0.5) * 200, after clamping to 0..1 and rounding to hundredths.
    // 0.49 gives -2 and reads "L: 2%"; 0.495 rounds to 0.50 and so reads "C".
    const std::vector<std::pair<float, const char*>> panRows = {
        {0.5f, "C"},
        {0.49f, "L: 2%"},
        {0.51f, "R: 2%"},
        {0.0f, "L: 100%"},
        {1.0f, "R: 100%"},
        {0.495f, "C"},
        {1.5f, "R: 100%"},
        {-0.5f, "L: 100%"},
    };

    for (const auto& [stored, text] : panRows)
    {
        pan.setNow (stored);
        EXPECT_EQ (pan.getText (false), juce::String (text)) << stored;
    }

    pan.setNow (0.49f);
    EXPECT_FLOAT_EQ (pan.getRealValue(), -2.0f);

    auto& slope = channel.highPassFilter.hpfSlope;
    // Linear from 6 to 24: 1/3 gives 6 + 18 / 3 = 12. The last row, 0.5, lies between two steps
    // and gives 15, so neither the stored value nor the text snaps to a step.
    const std::vector<std::pair<float, const char*>> slopeRows = {
        {0.0f, "6dB/Oct"},
        {1.0f / 3.0f, "12dB/Oct"},
        {2.0f / 3.0f, "18dB/Oct"},
        {1.0f, "24dB/Oct"},
        {0.5f, "15dB/Oct"},
    };

    for (const auto& [stored, text] : slopeRows)
    {
        slope.setNow (stored);
        EXPECT_EQ (slope.getText (false), juce::String (text)) << stored;
        // No settle is needed before this read: the client's own tree has the value as soon as
        // setNow returns.
        EXPECT_NEAR (static_cast<double> (m.client.getRoot().getChild (0).getProperty ("hpfSlope")), stored, 1.0e-6);
    }

    m.settle();
    EXPECT_NEAR (static_cast<double> (m.console->findNode ({"CHANNEL"}, 0).getProperty ("hpfSlope")), 0.5, 1.0e-6) << "the console has the last value";
}

TEST (EffectParameterCurves, GateRangeGainAndPlainEdges)
{
    MirroredConsole m (emptyChannels (1));
    m.connectAndSync();
    ProcessingParameters channel (m.client, 0);

    auto& range = channel.noiseGate.noiseGateRange;
    // The curve falls as the stored value rises: 0 is the full 100 dB and 1 is 0 dB. The form with
    // true subtracts 100, so its texts run from 0 down to -100.
    range.setNow (0.0f);
    EXPECT_FLOAT_EQ (range.getRealValue(), 100.0f);
    EXPECT_EQ (range.getText (false), "100.0dB");
    EXPECT_EQ (range.getText (true), "0.0dB");
    range.setNow (1.0f);
    EXPECT_FLOAT_EQ (range.getRealValue(), 0.0f);
    EXPECT_EQ (range.getText (false), "0.0dB");
    EXPECT_EQ (range.getText (true), "-100.0dB");

    // Taken to the nearest hundredth first: 2/3 counts as 0.67.
    auto& threshold = channel.compressor.compressorThreshold;
    // 0.67 gives -60 + 40.2 = -19.8. Without the rounding the result would be -20, far outside the
    // tolerance.
    threshold.setNow (2.0f / 3.0f);
    EXPECT_NEAR (threshold.getRealValue(), -19.8f, 1.0e-4f);

    auto& mix = channel.exciter.sonvarShimraMix;
    // On a 0 to 100 range the text is cut to a whole percent, not rounded: 99.9 gives 99%.
    mix.setNow (0.999f);
    EXPECT_EQ (mix.getText (false), "99%");

    // Out of range stored values are clamped before the curve.
    threshold.setNow (1.5f);
    EXPECT_FLOAT_EQ (threshold.getRealValue(), 0.0f);
    EXPECT_EQ (threshold.getText (false), "0.0dB");
    threshold.setNow (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (threshold.getRealValue(), -60.0f) << "NaN counts as 0";
}

TEST (EffectParameterCurves, ToNormalisedClampsAndInvertsEachCurve)
{
    MirroredConsole m (emptyChannels (1));
    m.connectAndSync();
    ProcessingParameters channel (m.client, 0);
    const auto views = Views::of (channel);

    for (const auto& [id, p] : views.parameters)
    {
        SCOPED_TRACE (id);
        // Going 1000 past either end leaves the range of every channel parameter. For the
        // logarithmic curves the low side is then zero or negative, where a logarithm has no
        // finite value, so the input has to be clamped before the curve is inverted. GateRange
        // falls as its stored value rises, so its two ends change places.
        EXPECT_FLOAT_EQ (p->toNormalised (p->maximum + 1000.0f), classOf (*p) == "GateRange" ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ (p->toNormalised (p->minimum - 1000.0f), classOf (*p) == "GateRange" ? 1.0f : 0.0f);
        const auto ofNaN = p->toNormalised (std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE (ofNaN >= 0.0f && ofNaN <= 1.0f) << "never NaN";

        // Round trip through the curve, away from the rounding classes' steps.
        if (classOf (*p) != "Gain" && classOf (*p) != "Slope" && classOf (*p) != "Pan" && classOf (*p) != "GateRange")
        {
            // Example for hpfFrequency: 20 + 180 * 0.37^2 = 44.642, and sqrt (24.642 / 180) leads
            // back to 0.37.
            const auto real = p->realValueOf (0.37f);
            EXPECT_NEAR (p->toNormalised (real), 0.37f, 1.0e-5f);
        }
    }

    auto& attack = channel.compressor.compressorAttack;
    EXPECT_FLOAT_EQ (attack.toNormalised (0.1f), 0.0f);
    EXPECT_FLOAT_EQ (attack.toNormalised (10.0f), 1.0f);
    // 0 lies below the minimum of 0.1 and has no logarithm; clamped to 0.1 it gives 0, as does the
    // negative input that follows.
    EXPECT_FLOAT_EQ (attack.toNormalised (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (attack.toNormalised (-3.0f), 0.0f);
    EXPECT_NEAR (channel.deesser.deesserFrequency.toNormalised (8000.0f), 1.0f, 1.0e-6f);
    EXPECT_NEAR (channel.highPassFilter.hpfFrequency.toNormalised (70.0f), std::sqrt (5.0f / 18.0f), 1.0e-6f);
    // This is 0.6975, not the tabled default of 0.7. Both read as 55 because the real value is
    // rounded, so a trip through the real value can shift what is stored.
    EXPECT_NEAR (channel.noiseGate.noiseGateRange.toNormalised (55.0f), 1.0f - 0.55f * 0.55f, 1.0e-6f);
}

TEST (EffectParameterTexts, NarrowFrequencyRangeShowsTwoDecimals)
{
    // These functions take the ends of the range and a real value, not a stored one. The range
    // decides the decimals: 1 to 8 shows two, 20 to 200 shows one.
    EXPECT_EQ (Texts::frequency (1.0f, 8.0f, 7.25f), "7.25Hz");
    EXPECT_EQ (Texts::frequency (20.0f, 200.0f, 70.0f), "70.0Hz");
    // Plain texts also choose their form by range: 0 to 1 gives two rounded decimals, 0 to 100 a
    // whole percent.
    EXPECT_EQ (Texts::plain (0.0f, 1.0f, 0.165f), "0.17");
    EXPECT_EQ (Texts::plain (0.0f, 100.0f, 99.9f), "99%");
    EXPECT_EQ (Texts::gateRange (55.0f, true), "-45.0dB");
}

TEST (InputSourceNames, CoverTheSixteenSources)
{
    // The sixteen sources are 0 to 15. 16 and -1 probe just past both ends, and 1 to 5 are not
    // tabled.
    const std::vector<std::pair<int, const char*>> rows = {
        {0, "COMBO1"},
        {6, "COMBO7"},
        {7, "USB1Main"},
        {8, "USB1Comm"},
        {9, "USB2Main"},
        {10, "Bluetooth"},
        {11, "Sounds"},
        {12, "Game"},
        {13, "Music"},
        {14, "VirtualA"},
        {15, "VirtualB"},
        {16, ""},
        {-1, ""},
    };

    for (const auto& [value, text] : rows)
        EXPECT_EQ (inputSourceTypeName (value), juce::String (text)) << value;
}

TEST (EffectParameterSwap, SwappingAViewWithItselfDoesNothing)
{
    MirroredConsole m (emptyChannels (1));
    m.connectAndSync();
    ProcessingParameters channel (m.client, 0);
    channel.compressor.compressorThreshold.setNow (0.4f);
    m.settle();
    // Read after settle, so the write of 0.4 is already counted and cannot be mistaken for one
    // made by the swap.
    const auto sentBefore = m.changesSent();

    // Must return: the same lock taken twice would hang here.
    std::thread swapper ([&]
                         { channel.compressor.compressorThreshold.swapValues (channel.compressor.compressorThreshold); });
    // Joining before the flush makes sure that anything swapValues queued on the other thread is
    // there to be delivered.
    swapper.join();
    flush (m);

    EXPECT_FLOAT_EQ (channel.compressor.compressorThreshold.get(), 0.4f);
    EXPECT_EQ (m.changesSent(), sentBefore);
}

TEST (EffectParameterSwap, ChannelsExchangeEveryValueOnBothConsoleNodes)
{
    MirroredConsole m (emptyChannels (2));
    m.connectAndSync();
    ProcessingParameters first (m.client, 0);
    ProcessingParameters second (m.client, 1);
    flush (m);

    // Both channels get edits that differ from the defaults, so an exchange can be told from a
    // one-way copy: the first node must end with the second channel's default threshold of 2/3.
    // hpfLowerOn starts off and compressorOn starts on, so each is set the other way.
    first.compressor.compressorThreshold.setNow (0.1f);
    first.highPassFilter.hpfLowerOn.setNow (true);
    first.panning.channelPan.setNow (0.25f);
    second.equalizer.eqMidGain.setNow (0.9f);
    second.compressor.compressorOn.setNow (false);
    m.settle();

    first.swapWith (second);
    EXPECT_FLOAT_EQ (second.compressor.compressorThreshold.get(), 0.1f) << "the caches exchange at once";
    flush (m);

    const auto one = m.console->findNode ({"CHANNEL"}, 0);
    const auto two = m.console->findNode ({"CHANNEL"}, 1);
    EXPECT_NEAR ((double)two.getProperty ("compressorThreshold"), 0.1, 1.0e-6);
    EXPECT_NEAR ((double)one.getProperty ("compressorThreshold"), 2.0 / 3.0, 1.0e-6);
    EXPECT_TRUE ((bool)two.getProperty ("hpfLowerOn"));
    EXPECT_FALSE ((bool)one.getProperty ("hpfLowerOn"));
    EXPECT_NEAR ((double)two.getProperty ("channelPan"), 0.25, 1.0e-6);
    EXPECT_NEAR ((double)one.getProperty ("eqMidGain"), 0.9, 1.0e-6);
    EXPECT_FALSE ((bool)one.getProperty ("compressorOn"));
    EXPECT_TRUE ((bool)two.getProperty ("compressorOn"));

    // Equal values on both sides: the writes are queued but change nothing.
    const auto sent = m.changesSent();
    // Neither channel was given another hysteresis, so both hold the default 0.2. The baseline
    // count comes after the flush above, so the writes of the full swap are already in it.
    first.noiseGate.noiseGateHysteresis.swapValues (second.noiseGate.noiseGateHysteresis);
    flush (m);
    EXPECT_EQ (m.changesSent(), sent);
}

TEST (EffectParameterSwap, AssignFromCopiesEveryValueAndFromItselfChangesNothing)
{
    MirroredConsole m (emptyChannels (2));
    m.connectAndSync();
    ProcessingParameters first (m.client, 0);
    ProcessingParameters second (m.client, 1);
    flush (m);

    // The argument is the source: first takes over the values of second. Both edits differ from
    // the defaults, 0.7559289 and on, so they can reach the first node only through the copy.
    second.deesser.deesserFrequency.setNow (0.2f);
    second.equalizer.eqHighOn.setNow (false);
    m.settle();

    first.assignFrom (second);
    flush (m);
    const auto one = m.console->findNode ({"CHANNEL"}, 0);
    EXPECT_NEAR ((double)one.getProperty ("deesserFrequency"), 0.2, 1.0e-6);
    EXPECT_FALSE ((bool)one.getProperty ("eqHighOn"));

    const auto sent = m.changesSent();
    // The count must stay the same because the node already holds each value that would be
    // written.
    first.assignFrom (first);
    flush (m);
    EXPECT_EQ (m.changesSent(), sent);
}

TEST (EffectParameterSwap, EffectSetsSwapAllButTheirKey)
{
    juce::ValueTree root ("CONSOLE");
    root.appendChild (juce::ValueTree ("EFFECTS_PARAMETERS"), nullptr);
    root.appendChild (juce::ValueTree ("EFFECTS_PARAMETERS"), nullptr);
    MirroredConsole m (std::make_unique<ConsoleEmulator> (root));
    m.connectAndSync();
    // Both sets share one path, and the index tells their nodes apart. The keys 10 and 11 differ
    // from the indices, so neither can pass for the other.
    EffectsParameters<0> a (m.client, {"EFFECTS_PARAMETERS"}, 0, 10);
    EffectsParameters<0> b (m.client, {"EFFECTS_PARAMETERS"}, 1, 11);
    flush (m);

    // Again both sides are edited, so that values have to cross in both directions.
    a.reverb.reverbOn.setNow (true);
    a.pitchShift.pitchShiftSemitones.setNow (-3.0f);
    b.voiceDisguise.voiceDisguiseOn.setNow (true);
    m.settle();

    a.swapWith (b);
    flush (m);

    const auto nodeA = m.console->findNode ({"EFFECTS_PARAMETERS"}, 0);
    const auto nodeB = m.console->findNode ({"EFFECTS_PARAMETERS"}, 1);
    EXPECT_TRUE ((bool)nodeB.getProperty ("reverbOn"));
    EXPECT_FALSE ((bool)nodeA.getProperty ("reverbOn"));
    EXPECT_NEAR ((double)nodeB.getProperty ("pitchShiftSemitones"), -3.0, 1.0e-6);
    // 7 is the default that the second set held before the swap. Semitones are stored unscaled, so
    // -3 and 7 cross over as they are.
    EXPECT_NEAR ((double)nodeA.getProperty ("pitchShiftSemitones"), 7.0, 1.0e-6);
    EXPECT_TRUE ((bool)nodeA.getProperty ("voiceDisguiseOn"));
    // swapWith leaves effectsIdx alone, so each node keeps the key its set was constructed with
    // while the values around it change places.
    EXPECT_EQ ((int)nodeA.getProperty ("effectsIdx"), 10);
    EXPECT_EQ ((int)nodeB.getProperty ("effectsIdx"), 11);
}
