// The storage row's volume question runs on a thread of its own: the window keeps turning
// while a transmitter's volume does not answer, the answer reaches the row, an answer about a
// volume or unit the row no longer shows is dropped, and a row closed before the answer
// loses nothing and crashes nothing.

#include "WirelessPageRig.h"

#include "devices/WirelessTxDevice.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace storage_question_testing
{
/** Volume questions that answer only once the test lets them: each path has its own space,
    and every question that returned is counted (none may outlive the test). */
struct HeldVolumes
{
    std::mutex lock;
    std::condition_variable released, answered;
    bool open = false;
    std::map<juce::String, VolumeSpace> spaces;
    /** The paths whose questions wait for the release; empty: every path's. */
    std::vector<juce::String> heldPaths;
    std::vector<juce::String> askedPaths;
    std::atomic<int> asked{0}, returned{0};

    VolumeSpaceQuery query()
    {
        return [this] (const juce::String& path) -> std::optional<VolumeSpace>
        {
            std::unique_lock<std::mutex> guard (lock);
            ++asked;
            askedPaths.push_back (path);
            const bool held = heldPaths.empty() || std::find (heldPaths.begin(), heldPaths.end(), path) != heldPaths.end();
            released.wait (guard, [this, held]
                           { return open || !held; });
            std::optional<VolumeSpace> answer;
            if (const auto found = spaces.find (path); found != spaces.end())
                answer = found->second;
            ++returned;
            answered.notify_all();
            return answer;
        };
    }

    void release()
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            open = true;
        }
        released.notify_all();
    }

    bool allReturned (int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> guard (lock);
        return answered.wait_for (guard, std::chrono::milliseconds (timeoutMs), [this]
                                  { return returned.load() >= asked.load(); });
    }

    ~HeldVolumes()
    {
        release();
        allReturned();
    }
};

bool settled (WirelessStorage& row)
{
    return testing_support::runMessageLoopUntil ([&row]
                                                 { return !row.isAskingVolumeSpace(); });
}
} // namespace storage_question_testing

using namespace storage_question_testing;
using namespace wireless_page_testing;

namespace storage_question_testing
{
/** The page over two transmitters whose volumes are mounted. */
struct StorageQuestionRig : WirelessPageRig
{
    /** Builds the page with the volumes' query, mounts `path` for `tx` and `path2` for
        `tx2`, shows `tx` and waits until its volume is asked; returns the storage row. */
    WirelessStorage* showFirstOfTwo (UID tx, const juce::String& path, UID tx2, const juce::String& path2, HeldVolumes& volumes)
    {
        auto& row = *makePage().getStorage();
        row.setVolumeSpaceQuery (volumes.query());
        for (const auto& [key, volume] : {std::pair{tx, path}, std::pair{tx2, path2}})
        {
            auto& w = slotOf (key).wireless;
            w.storagePath.set (volume);
            w.storageState.set (massStorageMounting);
        }
        showOnPage (tx);
        const bool asked = testing_support::runMessageLoopUntil ([&]
                                                                 { return volumes.asked.load() > 0; });
        return asked ? &row : nullptr;
    }
};
} // namespace storage_question_testing

TEST_F (WirelessPageRig, StorageRowShowsCalculatingUntilASlowVolumeAnswersThenItsFigures)
{
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    HeldVolumes volumes;
    const auto volume = folder.dir.getFullPathName();
    volumes.spaces[volume] = VolumeSpace{1000, 500};

    auto& page = makePage();
    auto& row = *page.getStorage();
    row.setVolumeSpaceQuery (volumes.query());
    auto& w = slotOf (tx).wireless;
    w.recordingMode.set (WirelessTxDevice::recordingOff);
    showOnPage (tx);
    w.storageState.set (massStorageMounting);

    // The window turns while the volume is silent; the row says it is working it out, and
    // the page stays usable (the volume is located, only its size is awaited).
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return volumes.asked.load() > 0; }));
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_TRUE (row.isAskingVolumeSpace());
    EXPECT_EQ (row.getRemainingLabel().getText(), "Calculating...");
    EXPECT_EQ (row.getProgress(), -1.0);
    EXPECT_FALSE (row.isCalculating.get());
    EXPECT_TRUE (page.getAutoRecordButton().isEnabled());
    EXPECT_TRUE (row.getFormatChoice().isEnabled());

    volumes.release();
    ASSERT_TRUE (settled (row));
    EXPECT_FALSE (row.isCalculating.get());
    EXPECT_NEAR (row.getProgress(), 0.5, 1e-9) << "the volume's answer reached the row";
    EXPECT_TRUE (row.getRemainingLabel().getText().containsIgnoreCase ("hours remaining"));
    EXPECT_TRUE (row.getEraseButton().isEnabled());
    EXPECT_TRUE (row.getFormatChoice().isEnabled());
    {
        const std::lock_guard<std::mutex> guard (volumes.lock);
        for (const auto& path : volumes.askedPaths)
            EXPECT_EQ (path, volume) << "only the unit's own volume is asked";
    }
}

TEST_F (StorageQuestionRig, StorageRowDropsAnAnswerAboutAVolumeOrUnitItNoLongerShows)
{
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    const auto tx2 = plugPellan2 (transmitterProduct, "P2TX-2");
    const auto first = folder.dir.getChildFile ("first").getFullPathName();
    const auto second = folder.dir.getChildFile ("second").getFullPathName();
    const auto other = folder.dir.getChildFile ("other").getFullPathName();

    struct Case
    {
        const char* name;
        bool otherUnit; // the page moves to the second unit, else the volume moves
        double progress;
        bool full;
    };
    const Case cases[] = {
        {"the unit's volume moved while it was asked", false, 0.5, false},
        {"the page moved to another unit while it was asked", true, 0.75, false},
    };
    for (const auto& c : cases)
    {
        HeldVolumes volumes;
        // The stale answer says the volume is full: it must never be what the row settles on.
        volumes.spaces[first] = VolumeSpace{1000, 0};
        volumes.spaces[second] = VolumeSpace{1000, 500};
        volumes.spaces[other] = VolumeSpace{1000, 250};

        auto* shown = showFirstOfTwo (tx, first, tx2, other, volumes);
        ASSERT_NE (shown, nullptr) << c.name;
        auto& row = *shown;
        auto& w = slotOf (tx).wireless;

        if (c.otherUnit)
            showOnPage (tx2);
        else
            w.storagePath.set (second);
        volumes.release();
        ASSERT_TRUE (settled (row)) << c.name;
        EXPECT_NEAR (row.getProgress(), c.progress, 1e-9) << c.name;
        EXPECT_EQ (row.getOverwriteIcon().isVisible(), c.full) << c.name;
        EXPECT_FALSE (row.isCalculating.get()) << c.name;
        ASSERT_TRUE (volumes.allReturned()) << c.name;
        WirelessPageRig::page.reset();
        testing_support::deliverPostedMessages();
    }
}

TEST_F (WirelessPageRig, StorageRowClosedBeforeTheVolumeAnswersLosesNothing)
{
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    HeldVolumes volumes;
    volumes.spaces[folder.dir.getFullPathName()] = VolumeSpace{1000, 500};

    auto& page = makePage();
    page.getStorage()->setVolumeSpaceQuery (volumes.query());
    auto& w = slotOf (tx).wireless;
    w.recordEnable.set (1);
    showOnPage (tx);
    w.storageState.set (massStorageMounting);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return volumes.asked.load() > 0; }));

    // The page goes while its question is out; the answer then finds nobody.
    WirelessPageRig::page.reset();
    volumes.release();
    ASSERT_TRUE (volumes.allReturned());
    ASSERT_TRUE (testing_support::deliverPostedMessages());

    EXPECT_EQ (w.recordEnable.get(), 1) << "the record keeps what the unit has";
    EXPECT_EQ (w.storageState.get(), massStorageMounting);
    EXPECT_EQ (w.storagePath.get(), folder.dir.getFullPathName());
    auto& again = makePage();
    again.getStorage()->setVolumeSpaceQuery ([] (const juce::String&)
                                             { return VolumeSpace{1000, 500}; });
    showOnPage (tx);
    ASSERT_TRUE (settled (*again.getStorage()));
    EXPECT_NEAR (again.getStorage()->getProgress(), 0.5, 1e-9) << "a new page asks and shows the volume again";
}

TEST_F (StorageQuestionRig, StorageRowShowsTheNextUnitsFiguresWhileAnotherVolumeNeverAnswers)
{
    startEngine();
    const auto tx = plugPellan2 (transmitterProduct, "P2TX-1");
    const auto tx2 = plugPellan2 (transmitterProduct, "P2TX-2");
    const auto silent = folder.dir.getChildFile ("silent").getFullPathName();
    const auto other = folder.dir.getChildFile ("other").getFullPathName();
    HeldVolumes volumes;
    volumes.heldPaths = {silent}; // held until the test ends: as good as never
    volumes.spaces[silent] = VolumeSpace{1000, 0};
    volumes.spaces[other] = VolumeSpace{1000, 250};

    auto* shown = showFirstOfTwo (tx, silent, tx2, other, volumes);
    ASSERT_NE (shown, nullptr);
    auto& row = *shown;
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (row.getRemainingLabel().getText(), "Calculating...");

    // The next unit's volume is asked for itself and its figures show.
    showOnPage (tx2);
    ASSERT_TRUE (settled (row));
    EXPECT_NEAR (row.getProgress(), 0.75, 1e-9);
    EXPECT_TRUE (row.getRemainingLabel().getText().containsIgnoreCase ("hours remaining"));
    EXPECT_TRUE (row.getEraseButton().isEnabled());
    {
        const std::lock_guard<std::mutex> guard (volumes.lock);
        EXPECT_EQ (std::count (volumes.askedPaths.begin(), volumes.askedPaths.end(), other), 1);
    }

    // The silent one, shown again, is still being worked out; the other keeps its answer.
    showOnPage (tx);
    ASSERT_TRUE (testing_support::deliverPostedMessages());
    EXPECT_EQ (row.getRemainingLabel().getText(), "Calculating...");
    showOnPage (tx2);
    ASSERT_TRUE (settled (row));
    EXPECT_NEAR (row.getProgress(), 0.75, 1e-9);

    WirelessPageRig::page.reset();
    volumes.release();
    ASSERT_TRUE (volumes.allReturned());
    testing_support::deliverPostedMessages();
}
