// The scene builder's media library over a switcher in a session slot (the emulator on
// 127.0.0.1): a listing of 500 files in which one entry changes (its thumbnail arrives,
// then goes again), as the file client delivers it. The counters say how many items were
// built anew per refresh and how many others were; only the changed one may be.

#if CORVANE_BENCH_HAS_EMULATORS

#include "AllocationCounter.h"
#include "WirelessPageBenchRig.h"

#include "support/MediaLibraryMarks.h"
#include "support/MessageLoop.h"
#include "support/ZantorSessionRig.h"
#include "ui/common/DirectoryChooser.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/panels/media/MediaFileItem.h"
#include "ui/switcher/panels/media/MediaLibraryPanel.h"

#include <benchmark/benchmark.h>

namespace
{
// Holds one panel and the listing it shows. Refreshes reach the panel through the session's file
// client for the switcher's key, so the panel must follow that key before the first list().
struct MediaLibraryBenchRig : BenchEngineRig
{
    MediaLibraryBenchRig()
        : BenchEngineRig ("corvane-media-library-bench")
        , switcher (engine->getSession())
    {
        chooser = makeSystemDirectoryChooser();
        panel = std::make_unique<MediaLibraryPanel> (engine->getSession(), windowKey, dialogues, store, *chooser);
        panel->setBounds (0, 0, 229, 720);
        panel->active.set (true);
        // Linked while the key is still empty, so that the set below reaches the panel's deviceUID
        // through the link.
        windowKey.linkTo (panel->deviceUID);
        windowKey.set (switcher.key);
        // The kinds repeat every four entries and the number is padded to three digits, so entry
        // 251 (251 % 4 = 3) is "file 251" with ".wav", and no two names are equal.
        const char* kinds[] = {".mp4", ".png", ".jpg", ".wav"};
        for (int i = 0; i < 500; ++i)
            listing.push_back ({"file " + juce::String (i).paddedLeft ('0', 3), kinds[i % 4], nullptr});
        list();
    }

    ~MediaLibraryBenchRig()
    {
        // The link calls into a property inside the panel, so it is cut while the panel still
        // exists.
        windowKey.changed.disconnect (&Property_Base<BaseSessionInfo::UID>::forceSet, &panel->deviceUID);
        panel.reset();
    }

    // Hands the whole listing to the client with the client's own current folder, so between two
    // calls only the edited entry differs.
    void list()
    {
        auto& client = engine->getSession().findZantorSFTPClient (switcher.key);
        client.applyListing (listing, client.getCurrentShowFolder());
    }

    switcher_testing::ZantorSessionRig switcher;
    Property_Base<BaseSessionInfo::UID> windowKey{emptySessionKey};
    ZantorDialogues dialogues;
    juce::PropertySet store;
    std::unique_ptr<DirectoryChooser> chooser;
    std::unique_ptr<MediaLibraryPanel> panel;
    std::vector<ZantorSFTPClient::Item> listing;
};
} // namespace

static void BM_MediaLibrary_OneChangedEntryOf500 (benchmark::State& state)
{
    MediaLibraryBenchRig rig;
    const auto thumbnail = std::make_shared<juce::Image> (juce::Image::RGB, 94, 50, true);
    // A reference into the rig's listing: edits to it are what the next list() delivers. It holds
    // only while the listing is not resized.
    auto& changing = rig.listing[251];
    const auto changingName = changing.name + changing.extension;
    int rebuilt = 0, othersRebuilt = 0, iterations = 0;
    allocation_counter::Snapshot used;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Marked before the refresh and outside the timing, so the later query names just the
        // items this pass built.
        testing_support::markMediaItems (*rig.panel);
        // Passes alternate: the first sets the thumbnail, the second clears it, so every refresh
        // carries one change.
        changing.thumbnail = changing.thumbnail == nullptr ? thumbnail : nullptr;
        state.ResumeTiming();

        const auto start = allocation_counter::now();
        rig.list();
        // Overwritten on each pass, so the allocations counter reports the last refresh, not a
        // mean.
        used = allocation_counter::since (start);

        state.PauseTiming();
        for (const auto& name : testing_support::mediaItemsBuiltSinceMark (*rig.panel))
            ++(name == changingName ? rebuilt : othersRebuilt);
        ++iterations;
        state.ResumeTiming();
    }
    state.counters["items"] = (double)rig.panel->getItemNames().size();
    state.counters["builtPerRefresh"] = iterations > 0 ? (double)rebuilt / iterations : 0.0;
    // A total over all passes, unlike builtPerRefresh, which is divided by the iterations.
    state.counters["othersRebuilt"] = othersRebuilt;
    state.counters["allocations"] = (double)used.allocations;
    testing_support::pumpMessages (20);
}
BENCHMARK (BM_MediaLibrary_OneChangedEntryOf500)->Unit (benchmark::kMicrosecond);

#endif
