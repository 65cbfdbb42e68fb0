/*
 * Runs processing blocks against an emulated microphone and compares register contents with
 * records in both directions. A test sets up registers, attaches the block so that it reads them,
 * changes a record through its value, lets the exchanges settle and then looks at the emulator's
 * request list and registers. Setup that should be read back has to come before the attach, and
 * the request list is cleared after it when only writes are to be counted. Three forms of exchange
 * are covered: parameter commands with table entries, parameter commands with single bytes, and
 * whole blocks.
 */
#include "HidUnitTestSupport.h"
#include "devices/ProcessingModelDefaults.h"
#include "devices/usbmic/SonvarConversions.h"
#include "devices/usbmic/SonvarFx.h"
#include "devices/usbmic/SonvarRegisterTables.h"
#include "emulators/usbmic/UsbMicEmulator.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>

using emulators::UsbMicEmulator;
using sonvar::TableId;

namespace
{
// Known entries of one register table, named by index: both ends, their neighbours and entry 128,
// just past the middle.
struct TableAnchors
{
    TableId id;
    int32_t e0, e1, e128, e254, e255;
};

// The last tuneA entry is smaller than the one before it (1409286144 after 1560859612), and the
// threshold table stops at 2147287040, short of the largest 32-bit value. The shape checks and the
// inverse searches below both have to allow for this.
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
    // Leaves the block unattached, so a test can still set registers that the attach is to read.
    // Each channel takes four block addresses with the gate second, so its hold and release are
    // set at address 1 on channel 0 and at address 5 on channel 1.
    explicit FxFixture (uint16_t productId, uint16_t release = 0x0100, uint8_t channel = 0)
        : mic (bench.backend, productId, release)
        , fx (*bench.devices, channel)
    {
        // The microphone joined the bench's backend in the initialiser list, so this scan can
        // already find it; the attach looks it up by its device ID.
        bench.devices->scan();
        // Replies come from the emulator's thread: a short wait fails on a loaded machine, and
        // an answered transaction returns at once anyway.
        fx.transactionTimeoutMs = 2000;
        // Hold and release of 1 s: a gate the device can run (zero registers are out of range).
        for (uint8_t index : {3, 4})
            mic.setRegister32 ((uint8_t)(channel * 4 + 1), index, (int32_t)(2147483648.0 / 48000.0));
    }

    /** Attaches the block and waits, bounded, until what it read has been applied. */
    void attach()
    {
        // The ID alone starts nothing; the exchange begins once the block is also active. With
        // this order the block already knows its microphone when it is switched on.
        fx.deviceId.set (mic.deviceId());
        fx.active.set (true);
        settle();
    }

    /** Waits, bounded, until the block's reads and writes are done and their results applied. */
    void settle()
    {
        // Two steps in this order: first the queue runs empty, then messages that finished
        // exchanges have posted are delivered. Checking a record after the first step alone could
        // miss a result that is still waiting in the message queue. A failure is recorded here but
        // does not stop the calling test.
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([this]
                                                           { return !fx.hasQueuedReads(); }))
            << "the block's exchanges settle";
        EXPECT_TRUE (testing_support::deliverPostedMessages());
    }

    // Members are destroyed in reverse order: the block first, then the microphone, then the bench
    // whose backend and device registry both were built on. Keep the bench first and the block
    // last.
    hid_unit_testing::Bench bench;
    UsbMicEmulator mic;
    SonvarFx fx;
};
} // namespace

// Pins single entries, then the direction of all 255 steps of a table, so that a wrong entry
// between the anchors is found if it breaks the order.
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
            // Longer times mean smaller coefficients, so these two fall strictly and no value
            // occurs twice.
            case TableId::attack:
            case TableId::release:
                EXPECT_LT (t[i], t[i - 1]) << i;
                break;
            case TableId::threshold:
            case TableId::gain:
                EXPECT_GT (t[i], t[i - 1]) << i;
                break;
            // The step from 254 to 255 goes down in this table, so it is left out of the rising
            // check; the anchors pin both entries.
            case TableId::tuneA:
                if (i < 255)
                {
                    EXPECT_GT (t[i], t[i - 1]) << i;
                }
                break;
            // Equal neighbours are allowed: amount starts with two zeros and tuneB with a long
            // flat run.
            case TableId::tuneB:
            case TableId::amount:
                EXPECT_GE (t[i], t[i - 1]) << i;
                break;
            }
        }
    }
    // The first 57 entries are one value, so a tuneB register holding it does not tell which of
    // those positions was set.
    for (size_t i = 0; i <= 56; ++i)
        EXPECT_EQ (sonvar::registerTable (TableId::tuneB)[i], 603979776);
}

// On a rising table the search gives the first entry that is at least the value, on a falling
// table the first that is at most the value. An exact entry gives its own index, as 251789312
// gives 128. When no entry qualifies the result is the last index, 255, so it can be used as an
// index in either case.
TEST (SonvarRegisterTables, InverseSearches)
{
    EXPECT_EQ (sonvar::firstIndexNotBelow (TableId::threshold, 2147287040), 255);
    EXPECT_EQ (sonvar::firstIndexNotBelow (TableId::threshold, 2147483647), 255) << "above every entry";
    EXPECT_EQ (sonvar::firstIndexNotBelow (TableId::threshold, 251789312), 128);
    EXPECT_EQ (sonvar::firstIndexNotAbove (TableId::attack, 3215851), 128);
    // The smallest attack entry is 73400, so nothing in the table is at or below 0 and the search
    // ends on the last index.
    EXPECT_EQ (sonvar::firstIndexNotAbove (TableId::attack, 0), 255);
}

// The rows sit on both sides of the release numbers where behaviour changes. Product 28 shows all
// three forms: whole blocks at 0x0103, parameter commands with single bytes at 0x0104, and
// parameter commands with table entries from 0x0105.
TEST (SonvarFx, FirmwareGatesDecideTheExchangeForm)
{
    struct Case
    {
        uint16_t product, release;
        bool attaches, parameterCommands, legacyLayout;
        int kind;
    };
    // The compressor kind does not depend on whether the block can attach: product 21 at 0x0118 is
    // refused and still has kind 1. In these rows kind 2 goes with parameter commands, and kind 0
    // belongs to a product without the block.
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

    // Product 74 attaches under the expected vendor ID, so a refusal here can only come from the
    // vendor check.
    HidDeviceInfo other;
    other.vendorId = 0x9999;
    other.productId = 74;
    EXPECT_FALSE (SonvarFx::canAttach (other));
    EXPECT_FALSE (SonvarFx::usesParameterCommands (other));
}

// Requests are described as "fx-r" for a read and "fx-w" for a write, followed by block address
// and parameter index. A write would add to the 20 reads and fail the count. This relies on the
// fixture's valid hold and release, since an out-of-range gate is answered with writes.
TEST (SonvarFx, AttachReadsEveryParameterOnceAndSendsNothing)
{
    FxFixture f (74);
    f.attach();
    // Compressor 6, gate 7, exciter 4, bass enhancer 3: every one a read.
    const auto words = f.mic.describedRequests();
    ASSERT_EQ (words.size(), 20u);
    EXPECT_EQ (words.front(), "fx-r0.0");
    // The compressor takes words 0 to 5, so the gate's first parameter is word 6.
    EXPECT_EQ (words[6], "fx-r1.0");
    EXPECT_EQ (words.back(), "fx-r3.2");
    EXPECT_EQ (f.fx.compressor.get().kind, 2);
}

// Fields go out either as an entry of a 256-entry table or as a computed Q31 number. For the
// threshold, -30 dB is halfway along 0 to -60 dB, position 127.5, and uses entry 127: the fraction
// is dropped. For the gate threshold, -20 dB is a factor of 0.1, and 0.1 × 2147483648 is cut to
// 214748364.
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
    // Turns an edit of one field into a change of the whole record: read, edit, set. The other
    // fields keep what the attach read, so only the edited one differs from what the device holds.
    // The edit is captured by copy because the returned function outlives this call.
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
        // A new fixture for each row, so that a change made by one row cannot show up in the
        // request count of the next.
        FxFixture f (74);
        f.attach();
        // Drops the 20 reads of the attach; what is counted below is the write alone.
        f.mic.clearRequests();
        c.change (f.fx);
        f.settle();
        EXPECT_EQ (f.mic.blockRequests(), 1) << "one changed parameter, one transaction";
        EXPECT_EQ (f.mic.register32 (c.address, c.index), c.expected);
    }
}

// A tune register holds two 4-byte table entries, low byte first, then the position byte: tuneA at
// 0, tuneB at 4, the byte at 8. An amount register holds one entry and then its byte at 4. Both
// values here are at the top of their range, so each entry is the last of its table and each byte
// is 255.
TEST (SonvarFx, ExciterTuneAndAmountsUseTheirTablesAndTheByte)
{
    FxFixture f (74);
    f.attach();
    auto e = f.fx.exciter.get();
    e.tune = 5000;
    e.harmonics = 100;
    f.fx.exciter.set (e);
    f.settle();

    const auto tune = f.mic.registerBytes (2, 2);
    ASSERT_GE (tune.size(), 9u);
    // The bytes are widened to unsigned before the shift, because a top byte of 128 or more
    // shifted by 24 would not fit a signed int.
    auto le32 = [] (const std::vector<uint8_t>& b, size_t at)
    { return (int32_t)((uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24); };
    EXPECT_EQ (le32 (tune, 0), 1409286144);
    EXPECT_EQ (le32 (tune, 4), 2147483647);
    EXPECT_EQ (tune[8], 255);
    const auto harmonics = f.mic.registerBytes (2, 1);
    EXPECT_EQ (le32 (harmonics, 0), 2147483647);
    EXPECT_EQ (harmonics[4], 255);
}

// The first byte tells the layouts apart: the table layout would start with entry 1409286144,
// which is 0x54000000 and so has a low byte of 0, whereas the single-byte layout starts with the
// position, 255.
TEST (SonvarFx, LegacyLayoutSendsSingleBytes)
{
    FxFixture f (28, 0x0104); // parameter commands with the single-byte layout
    f.attach();
    auto e = f.fx.exciter.get();
    e.tune = 5000;
    f.fx.exciter.set (e);
    f.settle();
    EXPECT_EQ (f.mic.registerBytes (2, 2)[0], 255);
    EXPECT_EQ (f.mic.registerBytes (2, 2)[1], 0);
}

// Registers are filled before the attach because that is when they are read. Table values are
// searched back to an index, bytes are scaled over their 0 to 255 range, and the gate's times come
// from their rates.
TEST (SonvarFx, ReadBackDecodesRegisters)
{
    FxFixture f (74);
    f.mic.setRegister32 (0, 1, 2147483647); // above every searched entry: index 255
    f.mic.setRegister (0, 2, {255});
    f.mic.setRegister32 (0, 5, 1961013347);
    f.mic.setRegister32 (1, 1, 214748364); // -20 dB in Q31
    f.mic.setRegister32 (1, 3, (int32_t)(2147483648.0 / 48000.0));
    // A release is stored as a rate per sample: 0.5 s gives 1 / 24000, which is 89478 in Q31. The
    // cut fraction is why the times are compared with a tolerance.
    f.mic.setRegister32 (1, 4, (int32_t)(2147483648.0 / 48000.0 / 0.5));
    // This byte is taken as it is, with no scaling: 77 reads back as 77.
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

// One bad field replaces the whole gate record: the threshold is expected from the defaults too,
// although only the hold was out of range. This is the case in which an attach also writes.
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
    // Setting an equal record by force still sends nothing, because what counts is the difference
    // from the copy last sent.
    f.fx.compressor.forceSet (c); // equal to the last-sent copy
    f.settle();
    EXPECT_EQ (f.mic.blockRequests(), 0);

    // Two fields changed in one set give two transactions, in index order; the parameters between
    // them are left out.
    c.ratio = 3;
    c.gain = 3;
    f.fx.compressor.set (c);
    f.settle();
    EXPECT_EQ (f.mic.describedRequests(), (std::vector<std::string>{"fx-w0.2", "fx-w0.5"}));
}

// A write that failed may have left any of its parameters unset: the next change sends them all.
TEST (SonvarFx, AFailedWriteHasTheNextChangeSendTheWholeRecord)
{
    // The attach must succeed first with the fixture's long time-out, so that the block holds a
    // full copy of the gate. Otherwise the seven writes below could come from a missing copy and
    // not from the failed write.
    FxFixture f (74);
    f.attach();
    f.fx.transactionTimeoutMs = 50; // the silent writes below wait it out
    f.mic.setSilent (true);
    auto g = f.fx.noiseGate.get();
    g.threshold = -30;
    f.fx.noiseGate.set (g);
    f.settle();
    EXPECT_TRUE (f.fx.writeFailed.get()) << "the failure is told";
    f.mic.setSilent (false);
    // The unanswered threshold write is also in the request list, so it is removed before the next
    // change.
    f.mic.clearRequests();
    // Only range, parameter 5, changes now. All seven writes are still expected, which brings the
    // earlier threshold to the device as well.
    g.range = -20;
    f.fx.noiseGate.set (g);
    f.settle();
    EXPECT_EQ (f.mic.describedRequests(), (std::vector<std::string>{"fx-w1.0", "fx-w1.1", "fx-w1.2", "fx-w1.3", "fx-w1.4", "fx-w1.5", "fx-w1.6"}));
    EXPECT_FALSE (f.fx.writeFailed.get()) << "the unit accepted them";
}

// Whole-block requests are described with a capital letter and the address alone. Channel 1 adds 4
// to each block address, so compressor, gate, exciter and bass enhancer are at 4 to 7.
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
    f.settle();
    // The same record again must add no second "fx-W4" to the list checked below.
    f.fx.compressor.forceSet (c);
    f.settle();
    EXPECT_EQ (f.mic.describedRequests(), (std::vector<std::string>{"fx-W4"}));
    // Byte 0 of the body is the enabled switch, so the first Q16 number starts at byte 1: -10 ×
    // 65536 = -655360.
    const auto body = f.mic.blockBody (4);
    ASSERT_GE (body.size(), 5u);
    EXPECT_EQ ((int32_t)((uint32_t)body[1] | (uint32_t)body[2] << 8 | (uint32_t)body[3] << 16 | (uint32_t)body[4] << 24), -10 * 65536);

    // A kind-2 record is never written as a whole block.
    f.mic.clearRequests();
    c.kind = 2;
    f.fx.compressor.set (c);
    f.settle();
    EXPECT_EQ (f.mic.blockRequests(), 0);
}

// NaN is unequal even to itself, so a comparison with the last-sent copy would see it as a change
// each time; it has to be stopped before that can lead to a write. Infinity is tried separately,
// with its own settle.
TEST (SonvarFx, NonFiniteRecordsAreNeverSent)
{
    FxFixture f (74);
    f.attach();
    f.mic.clearRequests();
    auto g = f.fx.noiseGate.get();
    g.threshold = std::nanf ("");
    f.fx.noiseGate.set (g);
    f.settle();
    g.threshold = -INFINITY;
    f.fx.noiseGate.set (g);
    f.settle();
    EXPECT_EQ (f.mic.blockRequests(), 0);
}

// Silencing the exciter's first parameter ends the read there: compressor and gate have been read,
// exciter and bass enhancer have not. With no copy of the bass enhancer to compare against,
// changing its drive sends all three parameters, not just the drive.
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
    f.settle();
    EXPECT_EQ (f.mic.describedRequests(), (std::vector<std::string>{"fx-w3.0", "fx-w3.1", "fx-w3.2"}));
}

TEST (SonvarFx, InactiveOrUnsupportedFirmwareDoesNothing)
{
    FxFixture f (21, 0x0118);
    f.attach();
    EXPECT_EQ (f.mic.requests().size(), 0u);

    FxFixture g (74);
    // Sets the ID directly, without the fixture's attach(), so that the block stays inactive and
    // the first check sees the ID's effect alone.
    g.fx.deviceId.set (g.mic.deviceId());
    EXPECT_EQ (g.mic.requests().size(), 0u) << "not active";
    g.fx.active.set (true);
    g.settle();
    EXPECT_EQ (g.mic.requests().size(), 20u);
}

namespace
{
// A body too short for four bytes at this offset gives 0 instead of a read past its end. A caller
// that may expect 0 checks the size first; the gate cases expect values other than 0, so a short
// body fails there.
int32_t le32At (const std::vector<uint8_t>& b, size_t at)
{
    if (b.size() < at + 4)
        return 0;
    return (int32_t)((uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24);
}

/** The 4-byte value of a noise-gate parameter (1 to 6) in a whole-block body. */
int32_t gateBodyValue (const std::vector<uint8_t>& body, uint8_t index)
{
    // Parameter 0 is the single enabled byte at offset 0 and must not be passed in. Parameter 5,
    // for example, starts at 1 + 4 × 4 = 17.
    return le32At (body, 1 + 4 * (size_t)(index - 1));
}
} // namespace

TEST (SonvarFx, GateAttackRangeAndHysteresisRegisters)
{
    // Registers worked out by hand from the device's formulas: attack c = (a - 1) +
    // sqrt(a² - 4a + 3) with a = cos(5000 / (ms × 48000)); range 10^(dB/20); hysteresis
    // 10^((-1 - 7h)/20). Parameter commands send them as Q31, the whole block as Q16.
    struct Case
    {
        const char* what;
        std::function<void (NoiseGateParams&)> edit;
        uint8_t index;
        int32_t q31, q16;
    };
    // Fractions are cut: -40 dB is 0.01, which gives 655.36 and so 655 in Q16. At 0 dB the factor
    // 1 would be 2147483648 in Q31, one more than a signed 32-bit number holds, so it stops at
    // 2147483647; Q16 holds it exactly as 65536.
    const Case cases[] = {
        {"attack 1 ms", [] (auto& g)
         { g.attack = 1; },
         2, 212257569, 6477},
        {"attack 10 ms", [] (auto& g)
         { g.attack = 10; },
         2, 22253316, 679},
        {"attack 100 ms", [] (auto& g)
         { g.attack = 100; },
         2, 2235797, 68},
        {"range -40 dB", [] (auto& g)
         { g.range = -40; },
         5, 21474836, 655},
        {"range -80 dB", [] (auto& g)
         { g.range = -80; },
         5, 214748, 6},
        {"range 0 dB: Q31 saturates", [] (auto& g)
         { g.range = 0; },
         5, 2147483647, 65536},
        {"hysteresis 0: -1 dB", [] (auto& g)
         { g.hysteresis = 0; },
         6, 1913946815, 58409},
        {"hysteresis 0.5: -4.5 dB", [] (auto& g)
         { g.hysteresis = 0.5f; },
         6, 1279174712, 39037},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        {
            FxFixture f (74); // parameter commands, Q31
            f.attach();
            f.mic.clearRequests();
            auto g = f.fx.noiseGate.get();
            c.edit (g);
            f.fx.noiseGate.set (g);
            f.settle();
            EXPECT_EQ (f.mic.describedRequests(), (std::vector<std::string>{"fx-w1." + std::to_string (c.index)}));
            EXPECT_EQ (f.mic.register32 (1, c.index), c.q31);
        }
        {
            FxFixture f (35); // whole block, Q16
            f.attach();
            f.mic.clearRequests();
            auto g = f.fx.noiseGate.get();
            c.edit (g);
            f.fx.noiseGate.set (g);
            f.settle();
            // Whichever field was edited, the whole gate goes out as one request, so the value has
            // to be picked from the body.
            EXPECT_EQ (f.mic.describedRequests(), (std::vector<std::string>{"fx-W1"}));
            EXPECT_EQ (gateBodyValue (f.mic.blockBody (1), c.index), c.q16);
        }
    }
}

// Goes from register to record, including registers that no valid setting produces. Those end at a
// limit of the field.
TEST (SonvarFx, GateAttackRangeAndHysteresisReadBack)
{
    struct Case
    {
        const char* what;
        uint8_t index;
        int32_t q31;
        // Pointer to the field a row checks, so that one loop can compare attack, range and
        // hysteresis.
        float NoiseGateParams::*field;
        float expected, tolerance;
    };
    // A range factor of 1e-5 is -100 dB, the lowest range. Register 10 is far below that, and 0 or
    // a negative number has no logarithm, so all three read as -100. Rows with a tolerance of 0
    // expect the limit exactly.
    const Case cases[] = {
        {"attack of 10 ms", 2, 22253316, &NoiseGateParams::attack, 10.0f, 1e-3f},
        {"attack of 1 ms", 2, 212257569, &NoiseGateParams::attack, 1.0f, 1e-4f},
        {"attack above the 0.1 ms coefficient is limited to it", 2, 2147483647, &NoiseGateParams::attack, 0.1f, 1e-5f},
        {"attack below the 1000 ms coefficient is limited to it", 2, 0, &NoiseGateParams::attack, 1000.0f, 0.5f},
        {"range of -40 dB", 5, 21474836, &NoiseGateParams::range, -40.0f, 1e-4f},
        {"range register 0", 5, 0, &NoiseGateParams::range, -100.0f, 0.0f},
        {"range below 1e-5", 5, 10, &NoiseGateParams::range, -100.0f, 0.0f},
        {"range negative", 5, -21474836, &NoiseGateParams::range, -100.0f, 0.0f},
        {"hysteresis of 0.5", 6, 1279174712, &NoiseGateParams::hysteresis, 0.5f, 1e-5f},
        {"hysteresis of 0", 6, 1913946815, &NoiseGateParams::hysteresis, 0.0f, 1e-5f},
        {"hysteresis above -1 dB is limited to 0", 6, 2147483647, &NoiseGateParams::hysteresis, 0.0f, 0.0f},
        {"hysteresis below -8 dB is limited to 1", 6, 0, &NoiseGateParams::hysteresis, 1.0f, 0.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FxFixture f (74);
        // Only this register is replaced. The fixture's hold and release of 1 s stay, so the gate
        // is not swapped for the model defaults.
        f.mic.setRegister32 (1, c.index, c.q31);
        f.attach();
        EXPECT_NEAR (f.fx.noiseGate.get().*c.field, c.expected, c.tolerance);
    }

    // The whole block holds the same values as Q16.
    FxFixture f (35);
    std::vector<uint8_t> body (25, 0);
    // Writes a gate parameter into the body at the offsets gateBodyValue reads, low byte first.
    // Parameter 2 fills bytes 5 to 8.
    auto put = [&body] (uint8_t index, int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            body[1 + 4 * (size_t)(index - 1) + (size_t)i] = (uint8_t)((uint32_t)v >> (8 * i));
    };
    put (2, 679);
    put (5, 655);
    put (6, 39037);
    f.mic.setBlockBody (1, body);
    f.attach();
    const auto g = f.fx.noiseGate.get();
    // Q16 keeps fewer digits than Q31, hence the wider tolerances: 655 / 65536 reads as about
    // -40.005 dB.
    EXPECT_NEAR (g.attack, 10.0f, 0.1f);
    EXPECT_NEAR (g.range, -40.0f, 0.02f);
    EXPECT_NEAR (g.hysteresis, 0.5f, 1e-4f);
}

TEST (SonvarFx, LevorantCompressorRegisters)
{
    // The older compressor on a whole-block device: body = enabled, six Q16 numbers, flag.
    // Expected registers worked out by hand: ratio as 1 - 1/ratio, attack as
    // min(8 / (ms/1000 × 48000), 1), release as 7 / (s × 48000).
    struct Case
    {
        const char* what;
        std::function<void (CompressorParams&)> edit;
        size_t slot; // 1..6: the Q16 numbers in order
        int32_t expected;
    };
    const Case cases[] = {
        {"threshold -10", [] (auto& c)
         { c.levorantThreshold = -10; },
         1, -655360},
        {"ratio 4", [] (auto& c)
         { c.levorantRatio = 4; },
         2, 49152},
        {"ratio 2", [] (auto& c)
         { c.levorantRatio = 2; },
         2, 32768},
        {"attack 10 ms", [] (auto& c)
         { c.levorantAttack = 10; },
         3, 1092},
        {"attack 1 ms", [] (auto& c)
         { c.levorantAttack = 1; },
         3, 10922},
        {"attack 0.1 ms: the coefficient stops at 1", [] (auto& c)
         { c.levorantAttack = 0.1f; },
         3, 65536},
        {"value 4 as it is", [] (auto& c)
         { c.levorantValue4 = 0.5f; },
         4, 32768},
        {"release 0.1 s", [] (auto& c)
         { c.levorantRelease = 0.1f; },
         5, 95},
        {"release 1 s", [] (auto& c)
         { c.levorantRelease = 1; },
         5, 9},
        {"gain 6", [] (auto& c)
         { c.levorantGain = 6; },
         6, 393216},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FxFixture f (35);
        f.attach();
        ASSERT_EQ (f.fx.compressor.get().kind, 1);
        f.mic.clearRequests();
        // This record holds register values, not user units, since reading undoes none of the
        // write conversions. The converted fields are therefore given plain values first.
        auto record = f.fx.compressor.get();
        // Values the device can hold, so that only the edited one is in question.
        record.levorantRatio = 2;
        record.levorantAttack = 10;
        record.levorantRelease = 1;
        // The edit comes after those values, or a row that changes the ratio, attack or release
        // would be overwritten.
        c.edit (record);
        f.fx.compressor.set (record);
        f.settle();
        EXPECT_EQ (f.mic.describedRequests(), (std::vector<std::string>{"fx-W0"}));
        const auto body = f.mic.blockBody (0);
        // One enabled byte, six 4-byte numbers and one flag byte make 26.
        ASSERT_EQ (body.size(), 26u);
        EXPECT_EQ (le32At (body, 1 + 4 * (c.slot - 1)), c.expected);
    }

    FxFixture f (35);
    f.attach();
    auto record = f.fx.compressor.get();
    // Both switches are turned on to find their places: enabled in the first byte and the flag in
    // the last, after the six numbers.
    record.enabled = true;
    record.levorantFlag = true;
    record.levorantRatio = 2;
    record.levorantAttack = 10;
    record.levorantRelease = 1;
    f.fx.compressor.set (record);
    f.settle();
    const auto body = f.mic.blockBody (0);
    ASSERT_EQ (body.size(), 26u);
    EXPECT_EQ (body[0], 1);
    EXPECT_EQ (body[25], 1);
}

TEST (SonvarFx, LevorantRegistersReadBackAsTheyAre)
{
    // Read back divides by 65536 and undoes none of the write conversions.
    FxFixture f (35);
    std::vector<uint8_t> body (26, 0);
    body[0] = 1;
    // The ratio register 49152 is what a ratio of 4 is written as, 1 - 1/4, and it reads back as
    // 0.75, not 4. Attack and release likewise stay coefficients.
    const int32_t registers[] = {-655360, 49152, 1092, 32768, 95, 393216};
    for (size_t slot = 0; slot < 6; ++slot)
        for (int i = 0; i < 4; ++i)
            body[1 + 4 * slot + (size_t)i] = (uint8_t)((uint32_t)registers[slot] >> (8 * i));
    body[25] = 1;
    f.mic.setBlockBody (0, body);
    f.attach();

    const auto c = f.fx.compressor.get();
    EXPECT_EQ (c.kind, 1);
    EXPECT_TRUE (c.enabled);
    EXPECT_FLOAT_EQ (c.levorantThreshold, -10.0f);
    EXPECT_FLOAT_EQ (c.levorantRatio, 0.75f);
    EXPECT_FLOAT_EQ (c.levorantAttack, 1092.0f / 65536.0f);
    EXPECT_FLOAT_EQ (c.levorantValue4, 0.5f);
    EXPECT_FLOAT_EQ (c.levorantRelease, 95.0f / 65536.0f);
    EXPECT_FLOAT_EQ (c.levorantGain, 6.0f);
    EXPECT_TRUE (c.levorantFlag);
}

// One drive value is sent through the three layouts, and the same position byte is expected in
// each.
TEST (SonvarFx, BassEnhancerDriveInEveryLayout)
{
    // drive, amount table entry (table layout), byte
    struct Case
    {
        float drive;
        int32_t entry;
        uint8_t byte;
    };
    // The position is drive × 2.55 with the fraction cut: 50.2 gives 128.01 and so 128. The first
    // row gives position 1, where the amount table still holds 0, so only the byte shows that the
    // drive is not zero.
    const Case cases[] = {
        {0.4f, 0, 1},
        {50.2f, 260583680, 128},
        {99.7f, 2073890816, 254},
        {100.0f, 2147483647, 255},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.drive);
        auto setDrive = [&c] (SonvarFx& fx)
        {
            auto b = fx.bassEnhancer.get();
            b.drive = c.drive;
            fx.bassEnhancer.set (b);
        };

        FxFixture table (74);
        table.attach();
        table.mic.clearRequests();
        setDrive (table.fx);
        table.settle();
        EXPECT_EQ (table.mic.describedRequests(), (std::vector<std::string>{"fx-w3.1"}));
        const auto sent = table.mic.registerBytes (3, 1);
        ASSERT_GE (sent.size(), 5u);
        EXPECT_EQ (le32At (sent, 0), c.entry);
        EXPECT_EQ (sent[4], c.byte);

        FxFixture singleByte (28, 0x0104);
        singleByte.attach();
        setDrive (singleByte.fx);
        singleByte.settle();
        ASSERT_FALSE (singleByte.mic.registerBytes (3, 1).empty());
        EXPECT_EQ (singleByte.mic.registerBytes (3, 1)[0], c.byte);
        EXPECT_EQ (singleByte.mic.registerBytes (3, 1)[1], 0) << "no table entry";

        // In the whole-block layout the drive byte follows the enabled byte, with no table entry.
        FxFixture wholeBlock (35);
        wholeBlock.attach();
        setDrive (wholeBlock.fx);
        wholeBlock.settle();
        ASSERT_GE (wholeBlock.mic.blockBody (3).size(), 2u);
        EXPECT_EQ (wholeBlock.mic.blockBody (3)[1], c.byte);
    }
}

TEST (SonvarFx, BassEnhancerDriveReadBack)
{
    // byte b gives b/255 × 100, taken from byte 6 of the reply in the table layout and from
    // byte 2 in the single-byte layout.
    const std::pair<uint8_t, float> cases[] = {{0, 0.0f}, {1, 100.0f / 255.0f}, {128, 12800.0f / 255.0f}, {255, 100.0f}};
    for (const auto& [byte, drive] : cases)
    {
        SCOPED_TRACE ((int)byte);
        FxFixture table (74);
        // The four bytes in the place of the table entry match no drive under test, so a result
        // taken from them would fail.
        table.mic.setRegister (3, 1, {0x11, 0x22, 0x33, 0x44, byte});
        table.attach();
        EXPECT_FLOAT_EQ (table.fx.bassEnhancer.get().drive, drive);

        FxFixture singleByte (28, 0x0104);
        singleByte.mic.setRegister (3, 1, {byte, 0x44});
        singleByte.attach();
        EXPECT_FLOAT_EQ (singleByte.fx.bassEnhancer.get().drive, drive);

        FxFixture wholeBlock (35);
        // The body is enabled, drive, tune and one more byte. Tune 255 reads as 312, the top of
        // its scale, and the final 9 must not reach the record's extra field, which stays 0.
        wholeBlock.mic.setBlockBody (3, {1, byte, 255, 9});
        wholeBlock.attach();
        EXPECT_FLOAT_EQ (wholeBlock.fx.bassEnhancer.get().drive, drive);
        EXPECT_FLOAT_EQ (wholeBlock.fx.bassEnhancer.get().tune, 312.0f);
        EXPECT_EQ (wholeBlock.fx.bassEnhancer.get().extra, 0.0f);
    }
}
