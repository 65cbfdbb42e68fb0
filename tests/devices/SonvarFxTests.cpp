#include "HidUnitTestSupport.h"
#include "devices/ProcessingModelDefaults.h"
#include "devices/usbmic/SonvarConversions.h"
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/SonvarRegisterTables.h"
#include "emulators/usbmic/UsbMicEmulator.h"

#include <gtest/gtest.h>

#include <cmath>

using emulators::UsbMicEmulator;
using sonvar::TableId;

namespace
{
struct TableAnchors
{
    TableId id;
    int32_t e0, e1, e128, e254, e255;
};

const TableAnchors anchors[] = {
    {TableId::attack, 225591296, 102526484, 3215851, 77987, 73400},
    {TableId::tuneA, 184549376, 186346934, 600983844, 1560859612, 1409286144},
    {TableId::threshold, 0, 1638400, 251789312, 2091253760, 2147287040},
    {TableId::gain, 0, 3684222, 753987951, 1948987439, 1961013347},
    {TableId::release, 1966080, 1900544, 175454, 20500, 20195},
    {TableId::tuneB, 603979776, 603979776, 707039817, 2127813807, 2147483647},
    {TableId::amount, 0, 0, 260583680, 2073890816, 2147483647},
};

// A processing block on an emulated microphone, registry scans stepped by hand.
struct FxFixture
{
    explicit FxFixture (uint16_t productId, uint16_t release = 0x0100, uint8_t channel = 0)
        : mic (bench.backend, productId, release)
        , fx (*bench.devices, channel)
    {
        bench.devices->scan();
        fx.transactionTimeoutMs = 50;
        // Hold and release of 1 s: a gate the device can run (zero registers are out of range).
        for (uint8_t index : {3, 4})
            mic.setRegister32 ((uint8_t)(channel * 4 + 1), index, (int32_t)(2147483648.0 / 48000.0));
    }

    void attach()
    {
        fx.deviceId.set (mic.deviceId());
        fx.active.set (true);
    }

    hid_unit_testing::Bench bench;
    UsbMicEmulator mic;
    SonvarFx fx;
};
} // namespace

TEST (SonvarRegisterTables, AnchorsAndShapes)
{
    for (const auto& a : anchors)
    {
        const auto& t = sonvar::registerTable (a.id);
        SCOPED_TRACE ((int)a.id);
        EXPECT_EQ (t[0], a.e0);
        EXPECT_EQ (t[1], a.e1);
        EXPECT_EQ (t[128], a.e128);
        EXPECT_EQ (t[254], a.e254);
        EXPECT_EQ (t[255], a.e255);

        for (size_t i = 1; i < 256; ++i)
        {
            switch (a.id)
            {
            case TableId::attack:
            case TableId::release:
                EXPECT_LT (t[i], t[i - 1]) << i;
                break;
            case TableId::threshold:
            case TableId::gain:
                EXPECT_GT (t[i], t[i - 1]) << i;
                break;
            case TableId::tuneA:
                if (i < 255)
                {
                    EXPECT_GT (t[i], t[i - 1]) << i;
                }
                break;
            case TableId::tuneB:
            case TableId::amount:
                EXPECT_GE (t[i], t[i - 1]) << i;
                break;
            }
        }
    }
    for (size_t i = 0; i <= 56; ++i)
        EXPECT_EQ (sonvar::registerTable (TableId::tuneB)[i], 603979776);
}

TEST (SonvarRegisterTables, InverseSearches)
{
    EXPECT_EQ (sonvar::firstIndexNotBelow (TableId::threshold, 2147287040), 255);
    EXPECT_EQ (sonvar::firstIndexNotBelow (TableId::threshold, 2147483647), 255) << "above every entry";
    EXPECT_EQ (sonvar::firstIndexNotBelow (TableId::threshold, 251789312), 128);
    EXPECT_EQ (sonvar::firstIndexNotAbove (TableId::attack, 3215851), 128);
    EXPECT_EQ (sonvar::firstIndexNotAbove (TableId::attack, 0), 255);
}

TEST (SonvarFx, FirmwareGatesDecideTheExchangeForm)
{
    struct Case
    {
        uint16_t product, release;
        bool attaches, parameterCommands, legacyLayout;
        int kind;
    };
    const Case cases[] = {
        {21, 0x0118, false, false, true, 1},
        {21, 0x0119, true, false, true, 1},
        {21, 0x0213, true, true, false, 2},
        {26, 0x0203, false, false, true, 1},
        {26, 0x0204, true, false, true, 1},
        {28, 0x0103, true, false, true, 1},
        {28, 0x0104, true, true, true, 2},
        {28, 0x0105, true, true, false, 2},
        {35, 0x0100, true, false, true, 1},
        {74, 0x0100, true, true, false, 2},
        {75, 0x0100, false, false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.product) + " " + juce::String::toHexString (c.release));
        HidDeviceInfo info;
        info.vendorId = makerUsbVendorId;
        info.productId = c.product;
        info.setVersionFromReleaseNumber (c.release);
        EXPECT_EQ (SonvarFx::canAttach (info), c.attaches);
        EXPECT_EQ (SonvarFx::usesParameterCommands (info), c.parameterCommands);
        EXPECT_EQ (SonvarFx::supportsExtendedControls (info), c.parameterCommands);
        EXPECT_EQ (SonvarFx::usesLegacyParameterLayout (info), c.legacyLayout);
        EXPECT_EQ (SonvarFx::compressorKindOf (info), c.kind);
    }

    HidDeviceInfo other;
    other.vendorId = 0x9999;
    other.productId = 74;
    EXPECT_FALSE (SonvarFx::canAttach (other));
    EXPECT_FALSE (SonvarFx::usesParameterCommands (other));
}

TEST (SonvarFx, AttachReadsEveryParameterOnceAndSendsNothing)
{
    FxFixture f (74);
    f.attach();
    // Compressor 6, gate 7, exciter 4, bass enhancer 3: every one a read.
    const auto words = f.mic.describedRequests();
    ASSERT_EQ (words.size(), 20u);
    EXPECT_EQ (words.front(), "fx-r0.0");
    EXPECT_EQ (words[6], "fx-r1.0");
    EXPECT_EQ (words.back(), "fx-r3.2");
    EXPECT_EQ (f.fx.compressor.get().kind, 2);
}

TEST (SonvarFx, EachFieldIsEncodedThroughItsTable)
{
    // field change, block address, parameter index, expected 32-bit register
    struct Case
    {
        const char* what;
        std::function<void (SonvarFx&)> change;
        uint8_t address, index;
        int32_t expected;
    };
    auto comp = [] (std::function<void (CompressorParams&)> edit)
    {
        return [edit] (SonvarFx& fx)
        {
            auto c = fx.compressor.get();
            edit (c);
            fx.compressor.set (c);
        };
    };
    auto gate = [] (std::function<void (NoiseGateParams&)> edit)
    {
        return [edit] (SonvarFx& fx)
        {
            auto g = fx.noiseGate.get();
            edit (g);
            fx.noiseGate.set (g);
        };
    };
    const Case cases[] = {
        {"threshold -60 dB: entry 255", comp ([] (auto& c)
                                              { c.threshold = -60; }),
         0, 1, 2147287040},
        {"threshold -30 dB: entry 127", comp ([] (auto& c)
                                              { c.threshold = -30; }),
         0, 1, sonvar::registerTable (TableId::threshold)[127]},
        {"attack 0.1 ms: entry 0", comp ([] (auto& c)
                                         { c.attack = 0.1f; }),
         0, 3, 225591296},
        {"attack 1 ms: entry 127", comp ([] (auto& c)
                                         { c.attack = 1; }),
         0, 3, sonvar::registerTable (TableId::attack)[127]},
        {"release 5 ms: entry 0", comp ([] (auto& c)
                                        { c.release = 5; }),
         0, 4, 1966080},
        {"gain 9 dB: entry 255", comp ([] (auto& c)
                                       { c.gain = 9; }),
         0, 5, 1961013347},
        {"gate threshold -20 dB as Q31", gate ([] (auto& g)
                                               { g.threshold = -20; }),
         1, 1, 214748364},
        {"gate hold 1 s as Q31", gate ([] (auto& g)
                                       { g.hold = 1; }),
         1, 3, (int32_t)(2147483648.0 / 48000.0)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FxFixture f (74);
        f.attach();
        f.mic.clearRequests();
        c.change (f.fx);
        EXPECT_EQ (f.mic.blockRequests(), 1) << "one changed parameter, one transaction";
        EXPECT_EQ (f.mic.register32 (c.address, c.index), c.expected);
    }
}

TEST (SonvarFx, ExciterTuneAndAmountsUseTheirTablesAndTheByte)
{
    FxFixture f (74);
    f.attach();
    auto e = f.fx.exciter.get();
    e.tune = 5000;
    e.harmonics = 100;
    f.fx.exciter.set (e);

    const auto tune = f.mic.registerBytes (2, 2);
    ASSERT_GE (tune.size(), 9u);
    auto le32 = [] (const std::vector<uint8_t>& b, size_t at)
    { return (int32_t)((uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24); };
    EXPECT_EQ (le32 (tune, 0), 1409286144);
    EXPECT_EQ (le32 (tune, 4), 2147483647);
    EXPECT_EQ (tune[8], 255);
    const auto harmonics = f.mic.registerBytes (2, 1);
    EXPECT_EQ (le32 (harmonics, 0), 2147483647);
    EXPECT_EQ (harmonics[4], 255);
}

TEST (SonvarFx, LegacyLayoutSendsSingleBytes)
{
    FxFixture f (28, 0x0104); // parameter commands with the single-byte layout
    f.attach();
    auto e = f.fx.exciter.get();
    e.tune = 5000;
    f.fx.exciter.set (e);
    EXPECT_EQ (f.mic.registerBytes (2, 2)[0], 255);
    EXPECT_EQ (f.mic.registerBytes (2, 2)[1], 0);
}

TEST (SonvarFx, ReadBackDecodesRegisters)
{
    FxFixture f (74);
    f.mic.setRegister32 (0, 1, 2147483647); // above every searched entry: index 255
    f.mic.setRegister (0, 2, {255});
    f.mic.setRegister32 (0, 5, 1961013347);
    f.mic.setRegister32 (1, 1, 214748364); // -20 dB in Q31
    f.mic.setRegister32 (1, 3, (int32_t)(2147483648.0 / 48000.0));
    f.mic.setRegister32 (1, 4, (int32_t)(2147483648.0 / 48000.0 / 0.5));
    f.mic.setRegister (2, 3, {77});
    f.mic.setRegister (3, 2, {255});
    f.attach();

    const auto c = f.fx.compressor.get();
    EXPECT_FLOAT_EQ (c.threshold, -60.0f);
    EXPECT_FLOAT_EQ (c.ratio, 4.5f);
    EXPECT_FLOAT_EQ (c.gain, 9.0f);
    const auto g = f.fx.noiseGate.get();
    EXPECT_NEAR (g.threshold, -20.0f, 1e-4);
    EXPECT_NEAR (g.hold, 1.0f, 1e-4);
    EXPECT_NEAR (g.release, 0.5f, 1e-4);
    EXPECT_EQ (f.fx.exciter.get().extra, 77.0f);
    EXPECT_FLOAT_EQ (f.fx.bassEnhancer.get().tune, 312.0f);
    EXPECT_EQ (f.fx.bassEnhancer.get().extra, 0.0f);
}

TEST (SonvarFx, OutOfRangeGateIsReplacedByTheModelDefaults)
{
    FxFixture f (74);
    f.mic.setRegister32 (1, 3, 0); // hold register 0: read back as 0 s, out of range
    f.attach();
    const auto g = f.fx.noiseGate.get();
    const auto defaults = withModelDefaults (NoiseGateParams{}, 74);
    EXPECT_EQ (g.hold, defaults.hold);
    EXPECT_EQ (g.threshold, defaults.threshold);
    // ...and the defaults were written to the device.
    EXPECT_EQ (f.mic.register32 (1, 3), sonvar::toQ31 (sonvar::rateFromSeconds (defaults.hold)));
}

TEST (SonvarFx, OnlyChangedParametersAreSent)
{
    FxFixture f (74);
    f.attach();
    f.mic.clearRequests();

    auto c = f.fx.compressor.get();
    f.fx.compressor.forceSet (c); // equal to the last-sent copy
    EXPECT_EQ (f.mic.blockRequests(), 0);

    c.ratio = 3;
    c.gain = 3;
    f.fx.compressor.set (c);
    EXPECT_EQ (f.mic.describedRequests(), (std::vector<std::string>{"fx-w0.2", "fx-w0.5"}));
}

TEST (SonvarFx, FailedWriteKeepsTheUnconfirmedParametersForTheNextChange)
{
    FxFixture f (74);
    f.attach();
    f.mic.setSilent (true);
    auto g = f.fx.noiseGate.get();
    g.threshold = -30;
    f.fx.noiseGate.set (g);
    f.mic.setSilent (false);
    f.mic.clearRequests();
    g.range = -20;
    f.fx.noiseGate.set (g);
    EXPECT_EQ (f.mic.describedRequests(), (std::vector<std::string>{"fx-w1.1", "fx-w1.5"}));
}

TEST (SonvarFx, WholeBlockDevicesOnChannelOneUseTheirAddressesAndReport)
{
    FxFixture f (35, 0x0100, 1);
    f.attach();
    EXPECT_EQ (f.mic.describedRequests(), (std::vector<std::string>{"fx-R4", "fx-R5", "fx-R6", "fx-R7"}));
    for (const auto& r : f.mic.requests())
        EXPECT_EQ (r.reportId, 6);
    EXPECT_EQ (f.fx.compressor.get().kind, 1);

    f.mic.clearRequests();
    auto c = f.fx.compressor.get();
    c.levorantThreshold = -10;
    f.fx.compressor.set (c);
    f.fx.compressor.forceSet (c);
    EXPECT_EQ (f.mic.describedRequests(), (std::vector<std::string>{"fx-W4"}));
    const auto body = f.mic.blockBody (4);
    ASSERT_GE (body.size(), 5u);
    EXPECT_EQ ((int32_t)((uint32_t)body[1] | (uint32_t)body[2] << 8 | (uint32_t)body[3] << 16 | (uint32_t)body[4] << 24), -10 * 65536);

    // A kind-2 record is never written as a whole block.
    f.mic.clearRequests();
    c.kind = 2;
    f.fx.compressor.set (c);
    EXPECT_EQ (f.mic.blockRequests(), 0);
}

TEST (SonvarFx, NonFiniteRecordsAreNeverSent)
{
    FxFixture f (74);
    f.attach();
    f.mic.clearRequests();
    auto g = f.fx.noiseGate.get();
    g.threshold = std::nanf ("");
    f.fx.noiseGate.set (g);
    g.threshold = -INFINITY;
    f.fx.noiseGate.set (g);
    EXPECT_EQ (f.mic.blockRequests(), 0);
}

TEST (SonvarFx, FailedReadLeavesLaterBlocksUnreadAndTheirFirstWriteSendsEverything)
{
    FxFixture f (74);
    f.mic.silenceRegister (2, 0);
    f.attach();
    auto words = f.mic.describedRequests();
    EXPECT_EQ (words.back(), "fx-r2.0");

    f.mic.clearRequests();
    auto b = f.fx.bassEnhancer.get();
    b.drive = 50;
    f.fx.bassEnhancer.set (b);
    EXPECT_EQ (f.mic.describedRequests(), (std::vector<std::string>{"fx-w3.0", "fx-w3.1", "fx-w3.2"}));
}

TEST (SonvarFx, InactiveOrUnsupportedFirmwareDoesNothing)
{
    FxFixture f (21, 0x0118);
    f.attach();
    EXPECT_EQ (f.mic.requests().size(), 0u);

    FxFixture g (74);
    g.fx.deviceId.set (g.mic.deviceId());
    EXPECT_EQ (g.mic.requests().size(), 0u) << "not active";
    g.fx.active.set (true);
    EXPECT_EQ (g.mic.requests().size(), 20u);
}
