/*
 * Compares the wireless models with each other on emulated units: which parameters each one reads
 * when it attaches and on a timer tick, which firmware counts as old, and how failed reads and
 * linked settings are handled. A ModelUnit joins a model to its emulated unit, whose parameters
 * are stored before attaching so that reads can succeed. Ticks and refreshes are called directly
 * on the test's own thread, and bench.deliver() then hands over their results, so the logs have a
 * fixed order.
 */
#include "WirelessModelTestSupport.h"

#include "devices/Dolvar.h"
#include "devices/GalvoRx.h"
#include "devices/GalvoTx.h"
#include "devices/LumeoRx.h"
#include "devices/LumeoTx.h"
#include "devices/OstrelRx.h"
#include "devices/OstrelTx.h"
#include "devices/Pellan2Rx.h"
#include "devices/Pellan2Tx.h"
#include "devices/VarnelRx.h"
#include "devices/VarnelTx.h"

#include <gtest/gtest.h>

using wireless_testing::ModelUnit;
using wireless_testing::sharedCameraTable;
using wireless_testing::writeHeads;
using Fault = emulators::WirelessUnitEmulator::Fault;
using Heads = std::vector<std::vector<int>>;
using Ids = std::vector<int>;

namespace
{
/** Every parameter any model reads, stored as 0 (the relayed status blocks 11 and 12 and
    the preset slots of 8 stay unanswered). */
constexpr std::initializer_list<uint8_t> everyParameter = {0, 1, 3, 4, 5, 6, 7, 10, 12, 13, 14, 15, 17, 18, 19,
                                                           20, 21, 24, 25, 32, 33, 35, 36, 37, 39, 40, 61, 62};

// Parameter ids in the order the unit received them: update holds the full read at attach, poll
// the reads of a single timer tick.
struct ReadOrder
{
    Ids update, poll;
    int commands = 0; // report-1 requests of one poll
};

// Builds the model on its own emulated unit, so no row of the table can influence another. The
// extra arguments go to the model's constructor after the product id and release.
template <typename D, typename... Args>
ReadOrder readOrderOf (uint16_t productId, Args&&... args)
{
    ModelUnit<D> m (productId, 0x0300, std::forward<Args> (args)...);
    m.store (everyParameter);
    m.attach();
    ReadOrder order;
    order.update = m.readIds();
    // Drops the reads made at attach, so the ids and commands logged from here on belong to the
    // poll alone.
    m.unit->clearLog();
    // Runs one tick by hand instead of waiting for the timer, which gives exactly one poll.
    m.device->hiResTimerCallback();
    m.bench.deliver();
    order.poll = m.readIds();
    order.commands = (int)m.unit->commands().size();
    return order;
}

Ids repeated (int id, int times)
{
    // Parentheses select the constructor taking a count and a value; braces would make a list of
    // the two numbers. repeated (8, 10) stands for one read of each preset slot.
    return Ids ((size_t)times, id);
}

// Keeps the order of the parts, since the expected lists are compared element by element.
Ids join (std::initializer_list<Ids> parts)
{
    Ids all;
    for (const auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}
} // namespace

TEST (WirelessModels, EachModelReadsItsParametersInItsOrder)
{
    const Ids receiverPoll{0, 1, 5, 6, 11, 12}; // battery, clock, gain, output mode, both relayed statuses
    // run is a function so that the model is created when its row is checked, not while the table
    // is being built.
    struct Row
    {
        const char* model;
        std::function<ReadOrder()> run;
        Ids update, poll;
        int pollCommands;
    };
    // In each row the poll is the leading part of the update: a model first reads what changes
    // often, then its remaining settings. That is why 21 occurs twice in the VarnelTx and Dolvar
    // updates, once in the polled part and once later. The models with empty lists must send no
    // reads at all.
    const Row rows[] = {
        {"Pellan2Rx", []
         { return readOrderOf<Pellan2Rx> (31, sharedCameraTable()); },
         join ({receiverPoll, {4, 3, 10}, repeated (8, 10), {7}}), join ({receiverPoll, {4}}), 0},
        {"Pellan2Tx", []
         { return readOrderOf<Pellan2Tx> (30); },
         {0, 1, 3, 6, 13, 5, 15, 10, 4, 14, 12},
         {0, 1},
         0},
        {"OstrelRx", []
         { return readOrderOf<OstrelRx> (70); },
         join ({receiverPoll, {24, 25, 3, 21, 17, 18}}), join ({receiverPoll, {24, 25}}), 0},
        {"OstrelTx", []
         { return readOrderOf<OstrelTx> (68); },
         {0, 1, 3, 6, 21, 12},
         {0, 1},
         0},
        {"VarnelRx", []
         { return readOrderOf<VarnelRx> (88, sharedCameraTable(), false); },
         join ({receiverPoll, {7, 24, 25, 4, 21, 32, 3}, repeated (8, 10), {7, 10, 19, 36, 37, 40, 39}}),
         join ({receiverPoll, {7, 24, 25, 4, 21, 32}}), 0},
        {"VarnelTx", []
         { return readOrderOf<VarnelTx> (86); },
         {0, 1, 32, 21, 3, 6, 21, 12, 13, 5, 19, 33, 10, 4, 37, 35},
         {0, 1, 32, 21},
         0},
        {"Dolvar", []
         { return readOrderOf<Dolvar> (99); },
         {0, 1, 21, 3, 6, 21, 12, 13, 5, 19, 33, 10, 37, 35, 4},
         {0, 1, 21},
         0},
        {"LumeoRx", []
         { return readOrderOf<LumeoRx> (106); },
         {20, 61, 62},
         {20},
         2},
        {"LumeoTx", []
         { return readOrderOf<LumeoTx> (105); },
         {},
         {},
         0},
        {"GalvoRx", []
         { return readOrderOf<GalvoRx> (112); },
         {},
         {},
         0},
        {"GalvoTx", []
         { return readOrderOf<GalvoTx> (110); },
         {},
         {},
         0},
    };
    for (const auto& row : rows)
    {
        const auto order = row.run();
        EXPECT_EQ (order.update, row.update) << row.model << " update";
        EXPECT_EQ (order.poll, row.poll) << row.model << " poll";
        EXPECT_EQ (order.commands, row.pollCommands) << row.model << " poll commands";
    }
}

TEST (WirelessModels, GalvoAndLumeoTransmittersNeverTalkToTheirUnit)
{
    ModelUnit<GalvoRx> galvo (112);
    galvo.attach();
    // A refresh without any traffic still reports success, so these models do not look like units
    // that failed to answer.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (galvo.device->refreshFromDevice (false));
    galvo.bench.deliver();
    EXPECT_TRUE (galvo.unit->parameterRequests().empty());
    EXPECT_TRUE (galvo.unit->commands().empty());
    // With nothing read, the properties must still hold their initial values.
    EXPECT_EQ (galvo.device->routing.get(), 0);
    EXPECT_EQ (galvo.device->timecodeTicks.get(), 0u);
    EXPECT_EQ (galvo.device->buttonMode.get(), 0);

    ModelUnit<LumeoTx> lumeo (105);
    lumeo.attach();
    for (int i = 0; i < 5; ++i)
        lumeo.device->hiResTimerCallback();
    EXPECT_TRUE (lumeo.unit->parameterRequests().empty());
    EXPECT_TRUE (lumeo.unit->rfidRequests().empty());
}

TEST (WirelessModels, FirmwareBelowWhichReportsAre27Bytes)
{
    wireless_testing::WirelessBench bench;
    auto& hid = *bench.devices;
    Pellan2Rx pellanRx (hid, sharedCameraTable());
    Pellan2Tx pellanTx (hid);
    OstrelRx ostrelRx (hid);
    OstrelTx ostrelTx (hid);
    VarnelRx varnelRx (hid, sharedCameraTable(), false);
    VarnelTx varnelTx (hid);
    Dolvar dolvar (hid);
    LumeoRx lumeoRx (hid);
    GalvoTx galvoTx (hid);

    struct Case
    {
        WirelessDevice* model;
        uint8_t major, minor, patch;
        bool below;
    };
    // Where a limit exists, the cases surround it: 2.3.2 is old for the Pellan2 receiver and 2.3.3
    // is not, while the Ostrel receiver changes at 1.1.1. The last five entries have no old
    // firmware, so even 0.0.0 or 0.0.1 is not below.
    const Case cases[] = {
        {&pellanRx, 2, 3, 2, true},
        {&pellanRx, 2, 3, 3, false},
        {&pellanTx, 1, 9, 9, true},
        {&pellanTx, 3, 0, 0, false},
        {&ostrelRx, 1, 1, 0, true},
        {&ostrelRx, 1, 1, 1, false},
        {&ostrelTx, 0, 255, 255, true},
        {&ostrelTx, 1, 2, 0, false},
        {&varnelRx, 0, 0, 0, false},
        {&varnelTx, 0, 0, 1, false},
        {&dolvar, 0, 0, 0, false},
        {&lumeoRx, 0, 0, 0, false},
        {&galvoTx, 0, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.model->isFirmwareBelow (c.major, c.minor, c.patch), c.below)
            << typeid (*c.model).name() << " " << (int)c.major << "." << (int)c.minor << "." << (int)c.patch;

    // An old Pellan2 receiver speaks 27 bytes, and so do its relayed transmitters.
    ModelUnit<Pellan2Rx> old (31, 0x0232, sharedCameraTable());
    // Release 0x0232 reads as firmware 2.3.2, one patch under the Pellan2 receiver's limit of
    // 2.3.3.
    old.attachQuietly();
    EXPECT_EQ (old.device->getReportLength(), 27);
    EXPECT_EQ (old.relayed (1).getReportLength(), 27);
}

TEST (WirelessModels, Pellan2ReceiverPollLeavesTheBacklightWhenTheReceiverPartFails)
{
    ModelUnit<Pellan2Rx> m (31, 0x0300, sharedCameraTable());
    // Stores 1 everywhere, so a backlight still at 0 proves that its parameter was not applied.
    m.store (everyParameter, {1});
    m.attachQuietly();
    // Parameter 6 belongs to the part common to the receivers and is read before the backlight's
    // parameter 4, so its failure has to end the poll before 4 is requested.
    m.unit->setFault (6, Fault::notAccepted);
    EXPECT_FALSE (m.device->refreshFromDevice (false));
    m.bench.deliver();
    EXPECT_EQ (m.device->backlight.get(), 0);
    for (const auto& r : m.unit->parameterReads())
        EXPECT_NE (r.id(), 4);

    // The same refresh succeeds once the fault is cleared, which shows that the fault alone held
    // the backlight back.
    m.unit->setFault (6, Fault::none);
    EXPECT_TRUE (m.device->refreshFromDevice (false));
    m.bench.deliver();
    EXPECT_EQ (m.device->backlight.get(), 1);
}

TEST (WirelessModels, Pellan2TransmitterUpdateGoesOnPastAFailedRead)
{
    ModelUnit<Pellan2Tx> m (30);
    m.store (everyParameter, {1});
    m.unit->setParameter (12, {WirelessDevice::ledsMid});
    // In this model's update 14 comes just before 12. The lavalier gain keeps its initial 0
    // although 1 is stored, while the LED brightness read after it still arrives.
    m.unit->setFault (14, Fault::notAccepted);
    m.attach();
    EXPECT_EQ (m.device->lavGain.get(), 0);
    EXPECT_EQ (m.device->ledsBrightness.get(), WirelessDevice::ledsMid);
}

TEST (WirelessModels, Pellan2TransmitterButtonFollowsTheButtonRecordingMode)
{
    ModelUnit<Pellan2Tx> m (30);
    m.store (everyParameter);
    m.unit->setParameter (4, {1});
    m.attach();
    // Forgets the traffic of attaching, so the list below holds only writes caused by the new
    // recording mode.
    m.unit->clearLog();

    // One assignment changes two properties: the recording mode also switches the button mode, and
    // both send their parameters.
    m.device->recordingMode = WirelessTxDevice::recordingButton;
    EXPECT_EQ (m.device->buttonMode.get(), WirelessDevice::buttonRecord);
    // B, A and C of the recording mode, then the button's marker and mute parameters.
    EXPECT_EQ (writeHeads (*m.unit, 3), (Heads{{13, 0, 0}, {5, 0, 0}, {15, 0, 1}, {10, 0, 0}, {4, 0, 1}}));
}
