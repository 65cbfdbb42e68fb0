// The storage row: its states as a table, the remaining time by class and format, a failed
// volume question, the session's own mass-storage switch, and erasing only after "Delete"
// for the unit the user was asked about.

#include "OpenAlert.h"
#include "WirelessPageRig.h"

#include "devices/WirelessTxDevice.h"
#include "devices/wireless/VolumeSerialProvider.h"

#include <cmath>

namespace storage_row_testing
{
using namespace wireless_page_testing;

/** Bytes that record `hours` at the compressed or uncompressed rate of the Pellan2 units. */
int64_t bytesForHours (double hours, bool uncompressed)
{
    const double perSample = uncompressed ? 3.052205882352941 : 0.5227591036414566;
    return (int64_t)std::llround (hours * perSample * 48000.0 * 3600.0);
}

using testing_support::openAlert;
/** Returns the text of an alert's n-th button, left to right. */
juce::String alertButtonText (juce::AlertWindow& alert, int n)
{
    std::vector<juce::TextButton*> buttons;
    for (auto* child : alert.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            buttons.push_back (b);
    std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b)
               { return a->getX() < b->getX(); });
    return n < (int)buttons.size() ? buttons[(size_t)n]->getButtonText() : juce::String();
}

/** Waits, bounded, until the row has no volume question out and its last answer is shown. */
bool settleVolumeQuestions (WirelessStorage& row)
{
    return testing_support::runMessageLoopUntil ([&row]
                                                 { return !row.isAskingVolumeSpace(); });
}

} // namespace storage_row_testing

using namespace storage_row_testing;

TEST (WirelessStorageFigures, RemainingTimeAndBar)
{
    const int64_t total = 64'000'000'000;
    struct Case
    {
        const char* name;
        int64_t freeBytes;
        uint32_t deviceClass;
        bool uncompressed;
        const char* text;
        double progress;
        bool full;
    };
    const Case cases[] = {
        {"2.5 h compressed", bytesForHours (2.5, false), 6, false, "2+ HOURS REMAINING", -1.0, false},
        {"whole hours show a blank, not a plus", 691'200'000LL * 3, 11, false, "3 HOURS REMAINING", -1.0, false},
        {"2.5 h uncompressed", bytesForHours (2.5, true), 6, true, "2+ HOURS REMAINING", -1.0, false},
        {"class 11 never shows a plus", 691'200'000LL * 5 / 2, 11, false, "2 HOURS REMAINING", -1.0, false},
        {"class 12 never shows a plus", 691'200'000LL * 5 / 2, 12, true, "2 HOURS REMAINING", -1.0, false},
        {"full", 0, 6, false, "No free space. Oldest recordings will be overwritten", 1.0, true},
        {"nearly empty still shows 9 %", total - 1000, 6, false, nullptr, 0.09, false},
    };
    for (const auto& c : cases)
    {
        const auto f = storageFiguresFor ({total, c.freeBytes}, c.deviceClass, c.uncompressed);
        if (c.text != nullptr)
        {
            EXPECT_EQ (f.text, c.text) << c.name;
        }
        if (c.progress >= 0.0)
        {
            EXPECT_NEAR (f.progress, c.progress, 1e-9) << c.name;
        }
        EXPECT_EQ (f.full, c.full) << c.name;
    }
    EXPECT_NEAR (storageFiguresFor ({0, 0}, 6, false).progress, 0.09, 1e-9) << "a volume of no size";
}

TEST_F (WirelessPageRig, StorageRowStatesOnAMountedTransmitter)
{
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    auto& page = makePage();
    auto& row = *page.getStorage();
    std::optional<VolumeSpace> answer = VolumeSpace{64'000'000'000, bytesForHours (2.5, false)};
    row.setVolumeSpaceQuery ([&answer] (const juce::String&)
                             { return answer; });
    showOnPage (tx);
    auto& w = slotOf (tx).wireless;
    w.recordingMode.set (WirelessTxDevice::recordingOff);
    w.recordEnable.set (0);

    struct Case
    {
        const char* name;
        MassStorageState state;
        juce::String path;
        std::optional<VolumeSpace> space;
        juce::String text;
        bool calculating, eraseEnabled, overwriteShown, formatEnabled;
    };
    const juce::String volume = folder.dir.getFullPathName();
    const Case cases[] = {
        {"located", massStorageMounting, volume, VolumeSpace{64'000'000'000, bytesForHours (2.5, false)}, "2+ hours remaining", false, true, false, true},
        {"calculating", massStorageMounting, {}, {}, "Calculating...", true, false, false, false},
        {"error", massStorageEnded, {}, {}, "There was an error mounting Mass Storage.  Try reconnecting your USB device.", false, false, false, true},
        {"full", massStorageMounting, volume, VolumeSpace{64'000'000'000, 0}, "No free space. Oldest recordings will be overwritten", false, true, true, true},
        {"failed query", massStorageMounting, volume, std::nullopt, "Storage size unknown", false, true, false, true},
    };
    for (const auto& c : cases)
    {
        answer = c.space;
        w.storagePath.set (c.path);
        w.storageState.set (c.state);
        row.update();
        ASSERT_TRUE (settleVolumeQuestions (row)) << c.name;
        EXPECT_EQ (row.getRemainingLabel().getText(), c.text) << c.name;
        EXPECT_EQ (row.isCalculating.get(), c.calculating) << c.name;
        EXPECT_EQ (row.getEraseButton().isEnabled(), c.eraseEnabled) << c.name;
        EXPECT_EQ (row.getOverwriteIcon().isVisible(), c.overwriteShown) << c.name;
        EXPECT_EQ (row.getFormatChoice().isEnabled(), c.formatEnabled) << c.name;
        // While the row works out its figures the page's tiles wait.
        EXPECT_EQ (page.getAutoRecordButton().isEnabled(), !c.calculating) << c.name;
    }

    // Always or Button recording keeps the format choice disabled.
    answer = VolumeSpace{64'000'000'000, bytesForHours (2.5, true)};
    w.storagePath.set (volume);
    w.storageState.set (massStorageMounting);
    for (auto mode : {WirelessTxDevice::recordingAlways, WirelessTxDevice::recordingButton})
    {
        w.recordingMode.set (mode);
        ASSERT_TRUE (settleVolumeQuestions (row));
        EXPECT_FALSE (row.getFormatChoice().isEnabled()) << (int)mode;
    }
}

TEST_F (WirelessPageRig, StorageFollowsTheSessionsMassStorageSwitchAndTheFormatChoice)
{
    // The session finds the transmitter's volume itself: by its serial, among the drives the
    // volume seam lists, stepped on the rig's manual clock.
    struct RigVolumes : VolumeSerialProvider
    {
        std::vector<DriveVolume> listDriveVolumes() override { return volumes; }
        std::vector<DriveVolume> volumes;
    } volumes;
    VolumeSerialProvider::setSystem (&volumes);
    struct Restore
    {
        ~Restore() { VolumeSerialProvider::setSystem (nullptr); }
    } restore;

    startEngine();
    session().setClock (clock);
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1", false);
    auto& w = slotOf (tx).wireless;
    ASSERT_EQ (w.storageState.get(), massStorageMounting) << "a Pellan2 transmitter exposes its storage on arrival";
    ASSERT_TRUE (w.storagePath.get().isEmpty());
    const auto serial = dynamic_cast<WirelessTxDevice&> (*slotOf (tx).device).storageVolumeSerial.get();
    volumes.volumes = {{folder.dir.getChildFile ("other").getFullPathName(), serial + 1}, {folder.dir.getFullPathName(), serial}};

    auto& page = makePage();
    auto& row = *page.getStorage();
    row.setVolumeSpaceQuery ([] (const juce::String&)
                             { return VolumeSpace{1000, 500}; });
    showOnPage (tx);
    EXPECT_EQ (row.getRemainingLabel().getText(), "Calculating...");
    EXPECT_TRUE (row.isCalculating.get());
    EXPECT_FALSE (page.getPowerButton().isEnabled());

    // The switch's ticks, as its 500 ms timer gives them, until the volume is found.
    const int index = session().findSlotIndex (tx);
    ASSERT_GE (index, 0);
    for (int tick = 0; tick < 40 && w.storagePath.get().isEmpty(); ++tick)
    {
        clock.advanceMs (500.0);
        session().timerCallback (index);
    }
    ASSERT_EQ (w.storagePath.get(), folder.dir.getFullPathName()) << "the session found the volume with the unit's serial";
    ASSERT_TRUE (settleVolumeQuestions (row));
    EXPECT_FALSE (row.isCalculating.get());
    EXPECT_TRUE (page.getPowerButton().isEnabled());
    EXPECT_NEAR (row.getProgress(), 0.5, 1e-9);

    // The format choice writes the record, and through it the unit; the stored item writes nothing.
    w.recordingMode.set (WirelessTxDevice::recordingOff);
    w.recordEnable.set (0);
    unitOf (tx).clearLog();
    row.getFormatChoice().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FALSE (unitHeardWrite (unitOf (tx), WirelessTxDevice::recordingFormatParameter));
    row.getFormatChoice().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (w.recordEnable.get(), 1);
    EXPECT_TRUE (unitHeardWrite (unitOf (tx), WirelessTxDevice::recordingFormatParameter));
    // A format the unit reports shows without notification.
    w.recordEnable.set (0);
    EXPECT_EQ (row.getFormatChoice().getSelectedId(), 1);
}

TEST_F (WirelessPageRig, EraseOnlyAfterDeleteAndOnlyTheUnitAskedAbout)
{
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    const auto tx2 = plugPellan2 (transmitterProduct, "P2TX-2");
    auto& page = makePage();
    juce::Component window;
    window.setSize (800, 600);
    window.addToDesktop (0);
    window.addAndMakeVisible (page);
    auto& row = *page.getStorage();
    row.setVolumeSpaceQuery ([] (const juce::String&)
                             { return VolumeSpace{1000, 500}; });
    showOnPage (tx);
    auto& formatter = engine->getPellan2DiskFormatter();
    std::vector<int> started;
    auto connection = formatter.started.connect ([&] (Pellan2DiskFormatter::State)
                                                 { started.push_back (formatter.deviceId.get()); });

    auto answer = [] (int result)
    {
        auto* alert = openAlert();
        if (alert == nullptr)
            return false;
        alert->exitModalState (result);
        testing_support::deliverPostedMessages();
        return true;
    };

    clickButton (row.getEraseButton());
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getNumButtons(), 2);
    EXPECT_EQ (alertButtonText (*alert, 0), "Cancel");
    EXPECT_EQ (alertButtonText (*alert, 1), "Delete");
    ASSERT_TRUE (answer (0));
    EXPECT_TRUE (started.empty()) << "Cancel erases nothing";

    // The page moves to another unit while the question is open: nothing is erased.
    clickButton (row.getEraseButton());
    showOnPage (tx2);
    ASSERT_TRUE (answer (1));
    EXPECT_TRUE (started.empty());

    showOnPage (tx);
    clickButton (row.getEraseButton());
    ASSERT_TRUE (answer (1));
    EXPECT_EQ (started, std::vector<int>{tx.id});
    window.removeChildComponent (&page);
}
