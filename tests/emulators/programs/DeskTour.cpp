#include "DeskTour.h"
#include "DeskHostileFiles.h"

#include "audio/formats/ProgramAudioFormats.h"
#include "core/CorvaneEngine.h"
#include "core/CorvaneSession.h"
#include "core/DeviceClasses.h"
#include "core/wireless/Pellan2DiskFormatter.h"
#include "devices/usbmic/DepthSparklePunch.h"
#include "media/CorvaneContents.h"
#include "media/PadAssigner.h"
#include "ui/common/AppColours.h"
#include "ui/common/CornerButtons.h"
#include "ui/common/ProgressOverlay.h"
#include "ui/common/ResetDeviceLockout.h"
#include "ui/console/channel/ChanConfigCompBase.h"
#include "ui/console/channel/ChanConfigPopup.h"
#include "ui/console/config/ConfigTypeSelectPanel.h"
#include "ui/console/config/DeviceConfigPanel.h"
#include "ui/console/config/ResetTreeDevicePop.h"
#include "ui/console/home/ChanStrip.h"
#include "ui/console/home/ChannelColorPopup.h"
#include "ui/console/home/HalvexHomePanel.h"
#include "ui/console/pads/CustomizePadsPage.h"
#include "ui/console/pads/PadBankPanel.h"
#include "ui/console/pads/PadButton.h"
#include "ui/console/pads/PadTypeTab.h"
#include "ui/console/quelby/QuelbyChanStrip.h"
#include "ui/console/quelby/QuelbyDeviceSettings.h"
#include "ui/console/quelby/QuelbyInfoPop.h"
#include "ui/console/source/ProcessingAdvancedControls.h"
#include "ui/console/source/SrcProcessingPages.h"
#include "ui/processing/DepthSparklePunchPanel.h"
#include "ui/processing/InputProcessorPages.h"
#include "ui/recordings/RecordingListPanel.h"
#include "ui/recordings/RecordingsPanel.h"
#include "ui/settings/AppSettings.h"
#include "ui/settings/AudioSetupOverlay.h"
#include "ui/settings/BelvixUsbSettings.h"
#include "ui/settings/InputSonvarExciterPanel.h"
#include "ui/settings/LevelControls.h"
#include "ui/settings/MarvenPlusSettings.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/CorvaneApplication.h"
#include "ui/shell/CorvaneDevice.h"
#include "ui/shell/CorvaneLookAndFeelWithTitlebar.h"
#include "ui/shell/DeviceComponent.h"
#include "ui/shell/DeviceListPanel.h"
#include "ui/shell/MainComponent.h"
#include "ui/shell/MainComponentOverlays.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/RightPanel.h"
#include "ui/shell/SidebarPanel.h"
#include "ui/shell/VarnelCCDevice.h"
#include "ui/switcher/ZantorDialogues.h"
#include "ui/switcher/ZantorOverlays.h"
#include "ui/switcher/ZantorSceneBuilderComponent.h"
#include "ui/switcher/ZantorSettings.h"
#include "ui/switcher/ZantorWindow.h"
#include "ui/switcher/settings/ZantorAutoSwitching.h"
#include "ui/switcher/settings/ZantorDeviceConfig.h"
#include "ui/switcher/settings/ZantorShowButton.h"
#include "ui/switcher/settings/ZantorShowComponent.h"
#include "ui/switcher/settings/ZantorStreamProfiles.h"
#include "ui/update/FirmwareUpdateWindow.h"
#include "ui/wireless/Pellan2SettingsBase.h"
#include "ui/wireless/VarnelRoutingPopup.h"
#include "ui/wireless/VarnelSettings.h"
#include "ui/wireless/WirelessDiagnosticsWindow.h"
#include "ui/wireless/WirelessStorage.h"

#include "emulators/audio/RecordingFolderBuilder.h"
#include "support/CaptionChecks.h"
#include "support/ComponentClicks.h"
#include "support/MessageLoop.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace desk
{
namespace
{
using UID = BaseSessionInfo::UID;

/** How long a plugged unit's tile may stay disabled before a user can click it: the busy bar
    of a device whose sound card is found at once. */
constexpr int tileUsableWithinMs = 1000;

/** Measures the longest pause of the message loop: a timer that should come every 10 ms. The
    tour's own picture taking is left out. While the loop is stopped, a thread of its own looks
    at the message thread every 20 ms through /proc: running, waiting (and in which kernel
    call: a sleep, a lock or condition, a socket) or blocked on the disk. A stall is then
    listed with what its thread did, so a slow step is told from a loaded machine. */
class GapWatch final : private juce::Timer,
                       private juce::Thread
{
public:
    GapWatch()
        : juce::Thread ("tour stalls")
        , messageThread ((long)::syscall (SYS_gettid))
    {
        lastTick = juce::Time::getMillisecondCounterHiRes();
        startTimer (10);
        startThread();
    }

    ~GapWatch() override
    {
        stopTimer();
        signalThreadShouldExit();
        notify();
        waitForThreadToExit (-1);
    }

    /** Returns the longest gap since the last call, in ms, and starts measuring afresh. */
    double takeLongestGap()
    {
        timerCallback();
        const auto gap = longest;
        longest = 0;
        queuedInLastGap = std::exchange (longestQueued, 0.0);
        const std::lock_guard<std::mutex> guard (lock);
        longestSeen = std::exchange (longestSamples, {});
        return gap;
    }

    /** Returns how much of the gap takeLongestGap last returned the message thread spent
        ready to run but waiting for a CPU (the kernel's run-queue delay): the machine's
        share of it, not the thread's own work or waits. */
    double waitedForCpuInLastGap() const { return queuedInLastGap; }

    /** Says what the message thread did during the gap takeLongestGap last returned: the
        share of each state and kernel call among the looks taken while it was stopped. */
    juce::String describeLastGap() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (longestSeen.empty())
            return {};
        std::map<juce::String, int> counts;
        for (const auto& sample : longestSeen)
            ++counts[sample];
        std::vector<std::pair<int, juce::String>> sorted;
        for (const auto& [what, count] : counts)
            sorted.emplace_back (count, what);
        std::sort (sorted.rbegin(), sorted.rend());
        juce::StringArray parts;
        for (const auto& [count, what] : sorted)
            parts.add (what + " " + juce::String (juce::roundToInt (100.0 * count / (double)longestSeen.size())) + " %");
        return juce::String (juce::roundToInt (queuedInLastGap)) + " ms of it waiting for a CPU; its thread: " + parts.joinIntoString (", ");
    }

    /** Forgets the time spent since the last tick (the tour's own work). */
    void skip()
    {
        last = juce::Time::getMillisecondCounterHiRes();
        lastTick = last;
        lastQueued = runQueueMs();
        const std::lock_guard<std::mutex> guard (lock);
        current.clear();
    }

private:
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        lastTick = now;
        const auto queued = runQueueMs();
        std::vector<juce::String> samples;
        {
            const std::lock_guard<std::mutex> guard (lock);
            samples = std::exchange (current, {});
        }
        const auto queuedDuring = queued - std::exchange (lastQueued, queued);
        if (last > 0 && now - last > longest)
        {
            longest = now - last;
            longestQueued = queuedDuring;
            const std::lock_guard<std::mutex> guard (lock);
            longestSamples = std::move (samples);
        }
        last = now;
    }

    void run() override
    {
        while (!threadShouldExit())
        {
            wait (20);
            if (juce::Time::getMillisecondCounterHiRes() - lastTick.load() < 50.0)
                continue;
            const auto sample = lookAtMessageThread();
            const std::lock_guard<std::mutex> guard (lock);
            current.push_back (sample);
        }
    }

    /** "running", "disk wait in <call>" or "waiting in <call>", from /proc. */
    juce::String lookAtMessageThread() const
    {
        const auto task = juce::File ("/proc/self/task/" + juce::String (messageThread));
        const auto stat = task.getChildFile ("stat").loadFileAsString();
        // The state follows the name, which is in parentheses and may hold spaces.
        const auto state = stat.fromLastOccurrenceOf (")", false, false).trim().substring (0, 1);
        const auto call = task.getChildFile ("wchan").loadFileAsString().trim();
        if (state == "R")
            return "running";
        if (state == "D")
            return "disk wait in " + (call.isEmpty() ? juce::String ("?") : call);
        return "waiting in " + (call.isEmpty() || call == "0" ? juce::String ("?") : call);
    }

    /** The message thread's total time ready to run but not running, in ms, from the
        second field of its schedstat; 0 where the kernel does not keep it. */
    double runQueueMs() const
    {
        const auto fields = juce::StringArray::fromTokens (schedstat.loadFileAsString(), false);
        return fields.size() >= 2 ? fields[1].getLargeIntValue() / 1.0e6 : 0.0;
    }

    const long messageThread;
    const juce::File schedstat{"/proc/self/task/" + juce::String (messageThread) + "/schedstat"};
    std::atomic<double> lastTick{0};
    double last = 0, longest = 0;
    double lastQueued = 0, longestQueued = 0, queuedInLastGap = 0; // message thread only
    mutable std::mutex lock;
    std::vector<juce::String> current, longestSamples, longestSeen; // under lock
};

/** Counts the colours of an image area, up to `enough`. */
int distinctColours (const juce::Image& image, juce::Rectangle<int> area, int enough = 16)
{
    std::set<juce::uint32> seen;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); y += 3)
        for (int x = area.getX(); x < area.getRight(); x += 3)
        {
            seen.insert (image.getPixelAt (x, y).getARGB());
            if ((int)seen.size() >= enough)
                return enough;
        }
    return (int)seen.size();
}

/** True when `c` or one of its children is drawn through a cached image (an OpenGL
    context's), which draws nothing into a snapshot. */
bool hasCachedImageBelow (juce::Component& c)
{
    if (c.getCachedComponentImage() != nullptr)
        return true;
    for (auto* child : c.getChildren())
        if (hasCachedImageBelow (*child))
            return true;
    return false;
}

/** Paints `c` and its visible children into `g` as the framework does, but paints the
    components an OpenGL context renders themselves (without the live picture). */
void paintTree (juce::Component& c, juce::Graphics& g)
{
    {
        const juce::Graphics::ScopedSaveState saved (g); // a paint may leave its clip reduced
        c.paint (g);
    }
    for (auto* child : c.getChildren())
    {
        if (!child->isVisible())
            continue;
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (child->getPosition());
        if (!g.reduceClipRegion (child->getLocalBounds()))
            continue;
        if (hasCachedImageBelow (*child))
            paintTree (*child, g);
        else
            child->paintEntireComponent (g, false);
    }
    const juce::Graphics::ScopedSaveState saved (g);
    c.paintOverChildren (g);
}

/** Every showing component of type T in the tree of `root`, depth first. Below a showing
    root, a component shows when it is visible: asking isShowing() of each would ask the X
    server whether the window is minimised once per component, which made the tour's own
    waits stall the message loop it measures. */
template <typename T>
std::vector<T*> showingOf (juce::Component& root)
{
    std::vector<T*> found;
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        if (!c.isVisible())
            return;
        if (auto* t = dynamic_cast<T*> (&c))
            found.push_back (t);
        for (auto* child : c.getChildren())
            walk (*child);
    };
    if (root.isShowing())
        walk (root);
    return found;
}

/** Every showing component of type T on the desktop: in the application's windows and in
    windows of their own (call-outs, dialogs). */
template <typename T>
std::vector<T*> showingOnDesktop()
{
    std::vector<T*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        for (auto* t : showingOf<T> (*desktop.getComponent (i)))
            found.push_back (t);
    return found;
}

template <typename T>
T* firstShowing()
{
    const auto all = showingOnDesktop<T>();
    return all.empty() ? nullptr : all.front();
}

class Tour
{
public:
    Tour (CorvaneApplication& a, Desk& d, const juce::File& f)
        : app (a)
        , desk (d)
        , folder (f)
        , main (a.getMainWindow()->getMainComponent())
        , engine (*a.getEngine())
    {
        folder.getChildFile ("pages.txt").deleteFile();
        row ("page", "reached", "painted", "received");
    }

    int run()
    {
        waitForEveryTile();
        clearWrites();
        gaps.takeLongestGap();
        row ("start-up", "yes", "-", receivedText());

        for (size_t i = 0; i < desk.getSlots().size(); ++i)
            visitDevice (i);
        visitSwitcher();
        visitRecordings();
        visitSettings();
        visitFirmwareWindow();

        std::cout << "tour: " << pages << " page(s) shown, pictures and pages.txt in " << folder.getFullPathName() << std::endl;
        return faults;
    }

private:
    /** Every tile of the plugged devices, in sidebar order. */
    std::vector<UID> tilesOf (const PluggedDevice& device)
    {
        std::vector<UID> keys;
        const auto ids = device.deviceIds();
        for (auto* t : main.getSidebar().getDeviceList().getTiles())
            if (std::find (ids.begin(), ids.end(), t->key.id) != ids.end())
                keys.push_back (t->key);
        return keys;
    }

    bool hasTile (UID key)
    {
        for (auto* t : main.getSidebar().getDeviceList().getTiles())
            if (t->key == key)
                return true;
        return false;
    }

    /** The row of the charging-case tile that holds the unit `id`, or null. */
    CorvaneDevice* dockedRow (int id)
    {
        for (auto* t : main.getSidebar().getDeviceList().getTiles())
            if (auto* caseTile = dynamic_cast<VarnelCCDevice*> (t))
                for (int i = 0; i < 3; ++i)
                    if (auto* row = caseTile->getSlotTile (i); row != nullptr && row->key.id == id)
                        return row;
        return nullptr;
    }

    /** True once the device's tiles stand as they will stay: it has a tile, and each unit in
        a charging case has moved into its case's tile (it is listed on its own until its
        first read tells where it sits). */
    bool tilesSettled (const PluggedDevice& device)
    {
        if (tilesOf (device).empty())
            return false;
        for (const auto id : device.dockedIds())
        {
            if (dockedRow (id) == nullptr)
                return false;
            for (auto* t : main.getSidebar().getDeviceList().getTiles())
                if (t->key.id == id)
                    return false;
        }
        return true;
    }

    /** True while the transmitter `key` is switching to mass storage: asked to, and its drive
        not found yet. */
    bool switchingToStorage (UID key)
    {
        const auto& w = engine.getSession().getDeviceState (key).wireless;
        return w.storageState.get() == massStorageMounting && w.storagePath.get().isEmpty();
    }

    /** True once no docked transmitter of the device is still switching to mass storage:
        the application detaches it meanwhile, and takes it up again (reading it afresh)
        when its drive is found or the wait for it is over. */
    bool storageSettled (const PluggedDevice& device)
    {
        for (const auto id : device.dockedIds())
        {
            auto* row = dockedRow (id);
            if (row == nullptr || switchingToStorage (row->key))
                return false;
        }
        return true;
    }

    /** Waits, bounded, for the device's settled tiles and storage. */
    bool waitUntilSettled (const PluggedDevice& device)
    {
        // The drive is looked for 6 s after the switch begins; without one (`--no-drive`) the
        // switch gives up after 23 s.
        return testing_support::runMessageLoopUntil ([&]
                                                     { return tilesSettled (device) && storageSettled (device); },
                                                     45000);
    }

    void waitForEveryTile()
    {
        testing_support::runMessageLoopUntil ([this]
                                              {
            for (auto& s : desk.getSlots())
                if (s.plugged != nullptr && !tilesSettled (*s.plugged))
                    return false;
            return true; },
                                              20000);
    }

    /** Clicks the tile as a user does; false when there is none. */
    bool clickTile (UID key)
    {
        const auto findTile = [&]() -> DeviceComponent*
        {
            for (auto* tile : main.getSidebar().getDeviceList().getTiles())
                if (tile->key == key)
                    return tile;
            return nullptr;
        };
        // A USB device's tile waits, disabled under its busy bar, for its audio input, which
        // the desk plugs with the unit: a user clicks it once it is enabled.
        testing_support::runMessageLoopUntil ([&]
                                              {
            auto* tile = findTile();
            return tile == nullptr || tile->isEnabled(); },
                                              tileUsableWithinMs);
        if (auto* tile = findTile(); tile != nullptr && tile->isEnabled())
        {
            testing_support::pressAndRelease (*tile);
            return true;
        }
        return false;
    }

    /** Waits, at most as long as a user would for a plugged unit, until every tile of the
        device can be clicked; false when one stays disabled. */
    bool tilesUsable (const PluggedDevice& device)
    {
        return testing_support::runMessageLoopUntil ([&]
                                                     {
            const auto keys = tilesOf (device);
            for (auto* t : main.getSidebar().getDeviceList().getTiles())
                if (std::find (keys.begin(), keys.end(), t->key) != keys.end() && !t->isEnabled())
                    return false;
            return !keys.empty(); },
                                                     tileUsableWithinMs);
    }

    /** Waits for the page of `key` to be shown and the syncing overlay to be gone. */
    bool waitForPage (UID key, int timeoutMs = 10000)
    {
        return testing_support::runMessageLoopUntil ([&]
                                                     { return engine.pageDevice.get() == key && !main.getSyncingOverlay().isVisible(); },
                                                     timeoutMs);
    }

    /** Lets what the page asked for settle: every posted message delivered, twice over a
        poll period of the devices. */
    void settle()
    {
        const auto until = juce::Time::getMillisecondCounter() + 600;
        testing_support::runMessageLoopUntil ([&]
                                              { return juce::Time::getMillisecondCounter() >= until; },
                                              2000);
        testing_support::deliverPostedMessages();
    }

    /** Lets a device's connection end: waits until nothing more arrives for a while. */
    void settleWrites()
    {
        settle();
        testing_support::runMessageLoopUntilQuiet ([&]
                                                   {
            int now = 0;
            for (auto& s : desk.getSlots())
                if (s.plugged != nullptr)
                    now += s.plugged->writes().size();
            return now; },
                                                   800, 10000);
    }

    /** Unplugs any other console and plugs this one: the application lists one at a time. */
    void plugConsole (size_t index)
    {
        auto& slots = desk.getSlots();
        if (slots[index].plugged != nullptr)
            return;
        for (size_t i = 0; i < slots.size(); ++i)
            if (i != index && slots[i].device->console && slots[i].plugged != nullptr)
            {
                const auto ids = slots[i].plugged->deviceIds();
                desk.unplug (i);
                testing_support::runMessageLoopUntil ([&]
                                                      {
                    for (auto* t : main.getSidebar().getDeviceList().getTiles())
                        if (std::find (ids.begin(), ids.end(), t->key.id) != ids.end())
                            return false;
                    return true; },
                                                      10000);
            }
        desk.plug (index);
        testing_support::runMessageLoopUntil ([&]
                                              { return !tilesOf (*slots[index].plugged).empty(); },
                                              20000);
        settle();
    }

    void clearWrites()
    {
        for (auto& s : desk.getSlots())
            if (s.plugged != nullptr)
                s.plugged->clearWrites();
        if (desk.switcher != nullptr)
            desk.switcher->clearWrites();
    }

    /** What every device received since the writes were last cleared; "nothing" when
        nothing. A write that contains one of `asked` is what the step's gesture asks for:
        listed, not counted. */
    juce::String receivedText (bool countAsFault = true, const juce::StringArray& asked = {})
    {
        juce::StringArray unasked, expected;
        const auto sort = [&] (const juce::String& name, const PluggedDevice& device)
        {
            juce::StringArray mine, theirs;
            for (const auto& w : device.writes())
            {
                bool isAsked = false;
                for (const auto& a : asked)
                    isAsked = isAsked || w.contains (a);
                (isAsked ? mine : theirs).add (w);
            }
            if (!mine.isEmpty())
                expected.add (name + ": " + mine.joinIntoString (" ").substring (0, 300));
            if (!theirs.isEmpty())
                unasked.add (name + ": " + theirs.joinIntoString (" ").substring (0, 300));
        };
        for (auto& s : desk.getSlots())
            if (s.plugged != nullptr)
                sort (s.device->name, *s.plugged);
        if (desk.switcher != nullptr)
            sort ("switcher", *desk.switcher);
        juce::String text;
        if (!expected.isEmpty())
            text << "asked " << expected.joinIntoString ("; ");
        if (!unasked.isEmpty())
        {
            // Rows that do not count them are those whose step is itself the cause (a device
            // connecting, a reset completing): what it sent is listed, not a fault.
            if (countAsFault)
                ++faults;
            text << (text.isEmpty() ? "" : "; ") << (countAsFault ? "UNASKED " : "sent, not counted: ") << unasked.joinIntoString ("; ");
        }
        return text.isEmpty() ? "nothing" : text;
    }

    /** Saves the picture of `c` and says whether its area `painted` shows anything. */
    bool picture (juce::Component& c, const juce::String& name, juce::Rectangle<int> painted)
    {
        const auto take = [&]
        {
            if (!hasCachedImageBelow (c))
            {
                auto shot = c.createComponentSnapshot (c.getLocalBounds());
                if (c.isOpaque() || c.isOnDesktop() || &c == &main)
                    return shot;
                // A part of the page pictured on its own is drawn on the page area's background.
                juce::Image backed (juce::Image::ARGB, shot.getWidth(), shot.getHeight(), true);
                juce::Graphics g (backed);
                g.fillAll (AppColours::get (29));
                g.drawImageAt (shot, 0, 0);
                return backed;
            }
            juce::Image drawn (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
            juce::Graphics g (drawn);
            paintTree (c, g);
            return drawn;
        };
        // What has just opened may lay its content out on a later message (a call-out's
        // content does): it has a moment to show something.
        juce::Image image;
        const bool paintedSomething = testing_support::runMessageLoopUntil ([&]
                                                                            { image = take();
                                                                              return distinctColours (image, painted) >= 4; },
                                                                            2000);
        // "halvex/audio-setup/channel" is saved as "halvex.audio-setup.channel.png".
        auto file = folder.getChildFile (juce::File::createLegalFileName (name.replaceCharacter ('/', '.').replaceCharacter (' ', '-')) + ".png");
        file.deleteFile();
        juce::PNGImageFormat png;
        if (auto out = file.createOutputStream())
            png.writeImageToStream (image, *out);
        gaps.skip();
        ++pages;
        return paintedSomething;
    }

    juce::Rectangle<int> pageArea() const { return main.getLocalBounds().withTrimmedLeft (MainComponent::sidebarWidth); }

    /** True when the message thread's own part of the gap takeLongestGap last returned, the
        time it ran or waited on something of its own rather than for a CPU, is over 100 ms. */
    bool isOwnStall (double gap) const { return gap - gaps.waitedForCpuInLastGap() > 100.0; }

    /** Shows one page and writes its row; writes that contain one of `asked` are the
        gesture's. */
    void showPage (const juce::String& name, bool reached, juce::Component& c, juce::Rectangle<int> area, const juce::StringArray& asked = {})
    {
        const auto note = std::exchange (pageNote, {});
        if (!reached)
        {
            ++faults;
            row (name, "NO", "-", receivedText (true, asked));
            return;
        }
        settle();
        const bool painted = picture (c, name, area);
        faults += painted ? 0 : 1;
        const auto gap = gaps.takeLongestGap();
        juce::String gapText;
        if (gap > 100.0 && knownStall.isNotEmpty())
            gapText = " (message loop stalled " + juce::String (juce::roundToInt (gap)) + " ms: " + knownStall + "; listed, not counted; " + gaps.describeLastGap() + ")";
        else if (gap > 100.0 && !isOwnStall (gap))
            gapText = " (message loop stalled " + juce::String (juce::roundToInt (gap)) + " ms, most of it the machine's; listed, not counted; " + gaps.describeLastGap() + ")";
        else if (gap > 100.0)
        {
            ++faults;
            gapText = " (message loop stalled " + juce::String (juce::roundToInt (gap)) + " ms; " + gaps.describeLastGap() + ")";
        }
        knownStall = {};
        row (name, "yes" + (note.isEmpty() ? juce::String() : " (" + note + ")") + gapText, painted ? "yes" : "NOTHING", receivedText (true, asked));
        // Every caption of a wireless page shows whole.
        for (auto* page : showingOf<Pellan2SettingsBase> (c))
            for (const auto& cut : testing_support::cutOffCaptions (*page))
            {
                ++faults;
                row (name + " caption", "CUT OFF " + cut, "-", "-");
            }
    }

    /** Presses `button` as a user does and shows what it opens as page `name`, once `opened`
        returns it showing. A window of its own is pictured alone, anything else within the
        main window. Returns what opened, or null. */
    juce::Component* openSub (const juce::String& name, juce::Button& button, std::function<juce::Component*()> opened,
                              const juce::StringArray& asked = {})
    {
        clearWrites();
        gaps.takeLongestGap();
        testing_support::pressAndRelease (button);
        juce::Component* c = nullptr;
        const bool reached = testing_support::runMessageLoopUntil ([&]
                                                                   { c = opened();
                                                                     return c != nullptr && c->isShowing(); },
                                                                   5000);
        if (!reached)
            showPage (name, false, main, {}, asked);
        else if (auto* window = dynamic_cast<juce::DocumentWindow*> (c); window != nullptr && window->getContentComponent() != nullptr)
            showPage (name, true, *c, c->getLocalArea (window->getContentComponent(), window->getContentComponent()->getLocalBounds()), asked);
        else if (c->isOnDesktop())
            showPage (name, true, *c, c->getLocalBounds(), asked);
        else
            showPage (name, true, main, main.getLocalArea (c, c->getLocalBounds()).getIntersection (main.getLocalBounds()), asked);
        return reached ? c : nullptr;
    }

    /** Closes what `name` opened, as `close` does, waits until `closed` holds and lists
        anything the devices received meanwhile (with `always`, nothing too). */
    void closeSub (const juce::String& name, std::function<void()> close, std::function<bool()> closed, const juce::StringArray& asked = {},
                   bool always = false)
    {
        clearWrites();
        close();
        const bool done = testing_support::runMessageLoopUntil (closed, 5000);
        settle();
        const auto received = receivedText (true, asked);
        if (!done)
            ++faults;
        if (!done || always || received != "nothing")
            row (name + " (closed)", done ? "yes" : "NOT CLOSED", "-", received);
    }

    /** The title bar's back button, as the user presses it. */
    void pressBack()
    {
        if (auto* window = app.getMainWindow())
            for (auto* panel : showingOf<CorvaneLookAndFeelWithTitlebar::CustomPanel> (*window))
            {
                // The framework disables a window's title-bar buttons while another window is
                // active (here after the diagnostics and switcher windows). A user's click
                // makes the window active first: a window manager's work, and Xvfb has none.
                if (!window->isActiveWindow())
                {
                    window->toFront (true);
                    testing_support::runMessageLoopUntil ([&]
                                                          { return panel->getBackButton().isEnabled(); },
                                                          2000);
                }
                testing_support::pressAndRelease (panel->getBackButton());
                return;
            }
    }

    /** A console's sub-pages: each of its home buttons, the channel pop-ups of its audio
        set-up and every entry of its device configuration; back to its home after each. */
    void visitConsoleSubPages (const juce::String& device, size_t index)
    {
        std::vector<int> types;
        for (auto* b : showingOf<HalvexHomePanel::HomeButton> (main))
            if (b->isEnabled() && b->hasPicture())
                types.push_back (b->getType());
        if (types.empty())
        {
            ++faults;
            row (device + "/home", "NO home buttons", "-", receivedText());
        }
        for (const auto type : types)
        {
            HalvexHomePanel::HomeButton* button = nullptr;
            for (auto* b : showingOf<HalvexHomePanel::HomeButton> (main))
                if (b->getType() == type)
                    button = b;
            if (button == nullptr)
                continue;
            const auto name = device + "/" + button->getCaption().getText().toLowerCase().replaceCharacter (' ', '-');
            const auto mode = (HalvexUIMode)type;
            auto* shown = openSub (name, *button, [&]() -> juce::Component*
                                   { return engine.halvexUIMode.get() == mode && showingOf<HalvexHomePanel::HomeButton> (main).empty() ? &main : nullptr; });
            if (shown != nullptr && mode == HalvexUIMode::AudioSetup)
                visitChannelPopups (name);
            if (shown != nullptr && mode == HalvexUIMode::CustomizePads)
                visitPads (name);
            if (shown != nullptr && mode == HalvexUIMode::DeviceConfiguration)
            {
                visitConfigEntries (name);
                if (visitQuelbySettings (name, index))
                    return; // the console restarted: its page is gone
            }
            // Back from the pads editor takes the console out of transfer mode and stops its pads.
            const auto backWrites = mode == HalvexUIMode::CustomizePads ? juce::StringArray{"transferModeType", "padActive"} : juce::StringArray{};
            closeSub (
                name, [this]
                { pressBack(); },
                [&]
                { return engine.halvexUIMode.get() == HalvexUIMode::Home && !showingOf<HalvexHomePanel::HomeButton> (main).empty(); },
                backWrites);
        }
    }

    /** The pads editor: its transfer-mode prompt's Continue, then an empty tile, which makes
        a sound pad, and each type tab, which turns the pad (still without content) into its
        type at once; each a write the gesture asks for. */
    void visitPads (const juce::String& page)
    {
        auto* editor = firstShowing<CustomizePadsPage>();
        if (editor == nullptr)
        {
            ++faults;
            row (page + "/pads", "NO pads editor", "-", receivedText());
            return;
        }
        if (!enterTransferMode (*editor, page))
            return;
        const int padIndex = makeSoundPad (*editor, page);
        if (padIndex < 0)
            return;
        const char* names[] = {"sound", "effect", "mixer", "trigger"};
        for (int type : {2, 3, 4, 1})
        {
            auto& tab = editor->getTypeTab (type - 1);
            clearWrites();
            gaps.takeLongestGap();
            testing_support::pressAndRelease (tab);
            // A pad with content (an effect set, a mix) asks first: the user confirms.
            auto& asks = editor->getTypeChangeDialog();
            testing_support::runMessageLoopUntil ([&]
                                                  { return tab.isActive() || asks.isVisible(); },
                                                  5000);
            if (asks.isVisible())
                testing_support::pressAndRelease (asks.content->getButton (1));
            const bool turned = testing_support::runMessageLoopUntil ([&]
                                                                      { return tab.isActive(); },
                                                                      5000);
            settleWrites();
            showPage (page + "/" + names[type - 1] + "-pad " + juce::String (padIndex), turned, main, pageArea(), padWrites);
        }
        visitPadSounds (page, *editor, padIndex);
    }

    /** The pads editor's transfer-mode prompt, answered Continue; false when the console
        did not enter it. */
    bool enterTransferMode (CustomizePadsPage& editor, const juce::String& page)
    {
        auto& overlay = editor.getModeOverlay();
        if (!overlay.isVisible())
            return true;
        clearWrites();
        gaps.takeLongestGap();
        testing_support::pressAndRelease (overlay.getContinueButton());
        const bool entered = testing_support::runMessageLoopUntil ([&]
                                                                   { return !overlay.isVisible(); },
                                                                   5000);
        settleWrites();
        showPage (page + "/transfer-mode", entered, main, pageArea(), padWrites);
        return entered;
    }

    /** Presses the first empty tile, which makes a sound pad; returns its index, or -1 when
        there is no empty tile or no sound pad came of it. */
    int makeSoundPad (CustomizePadsPage& editor, const juce::String& page)
    {
        PadButton* empty = nullptr;
        if (auto* bank = editor.getBankPanel())
            for (auto& tile : bank->getTiles())
                if (empty == nullptr && tile->isShowing() && !tile->isPresentationTile() && tile->getPad() == nullptr)
                    empty = tile.get();
        if (empty == nullptr)
        {
            row (page + "/sound-pad", "no empty tile", "-", receivedText (false));
            return -1;
        }
        const int padIndex = empty->getPadIndex();
        clearWrites();
        gaps.takeLongestGap();
        testing_support::pressAndRelease (*empty);
        const bool made = testing_support::runMessageLoopUntil ([&]
                                                                { return editor.getSoundPage().isShowing() && editor.getTypeTab (0).isActive(); },
                                                                5000);
        // A pad's record is many properties, and the link takes a while to carry them all.
        settleWrites();
        showPage (page + "/sound-pad", made, main, pageArea(), padWrites);
        return made ? padIndex : -1;
    }

    /** Drops `file` on the sound page as a user drags a file there; a pad with a sound asks
        first, and the user replaces it. False when the page does not take the file. */
    bool dropSound (CustomizePadsPage& editor, const juce::File& file)
    {
        auto& sound = editor.getSoundPage();
        if (!sound.isInterestedInFileDrag ({file.getFullPathName()}))
            return false;
        sound.filesDropped ({file.getFullPathName()}, sound.getWidth() / 2, sound.getHeight() / 2);
        auto& replace = editor.getReplaceDialog();
        if (replace.isVisible())
            testing_support::pressAndRelease (replace.content->getButton (1));
        return true;
    }

    /** Every file under `root` with its size and a hash of its bytes, by relative path. */
    static std::map<juce::String, juce::String> filesOn (const juce::File& root)
    {
        std::map<juce::String, juce::String> found;
        // Hashed as they are read: a file being written meanwhile may be large.
        for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
            found[entry.getFile().getRelativePathFrom (root)] = entry.isDirectory() ? juce::String ("folder") : juce::String (entry.getFileSize()) + " bytes #" + juce::MD5 (entry.getFile()).toHexString();
        return found;
    }

    /** What the console holds of a pad: its sound's path and name. */
    static juce::String padText (const PluggedDevice& console, int padIndex)
    {
        const auto pad = console.padRecord (padIndex);
        return pad.getProperty ("padFilePath").toString() + " \"" + pad.getProperty ("padName").toString() + "\"";
    }

    /** The job card's button, once it is showing. */
    juce::Button* jobCardButton()
    {
        for (auto* child : main.getJobOverlay().getCard().getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->isShowing())
                return button;
        return nullptr;
    }

    /** The new sound pad's sound, dropped on its page as a user drags a file there: a good
        sound arrives whole on the console's pad storage and the pad names it; a file that is
        no sound, and a sound cancelled in the progress card, leave the pad with what it had
        (the console's record and the files on its storage). */
    void visitPadSounds (const juce::String& page, CustomizePadsPage& editor, int padIndex)
    {
        if (!desk.givesDrives())
            return; // no pad storage: the drop is refused
        PluggedDevice* console = nullptr;
        testing_support::runMessageLoopUntil ([&]
                                              {
            for (auto& s : desk.getSlots())
                if (s.plugged != nullptr && s.plugged->padStorage() != juce::File())
                    console = s.plugged.get();
            return console != nullptr && engine.getSession().getConsoleState (engine.pageDevice.get()).drivePath.get().isNotEmpty(); },
                                              10000);
        if (console == nullptr || engine.getSession().getConsoleState (engine.pageDevice.get()).drivePath.get().isEmpty())
        {
            ++faults;
            row (page + "/pad-sound", "NO pad storage found", "-", receivedText());
            return;
        }
        const auto storage = console->padStorage();
        const auto sounds = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})).getChildFile ("desk-sounds");
        const auto good = emulators::recordings::sineWav (sounds.getChildFile ("Desk Jingle.wav"), 48000.0, 48000, 440.0, 24);
        const auto bad = sounds.getChildFile ("Not A Sound.wav");
        bad.replaceWithText ("no audio here");
        // Long enough that the copy is still running when the card's Cancel is pressed.
        const auto longer = emulators::recordings::sineWav (sounds.getChildFile ("Long Take.wav"), 48000.0, 48000 * 180, 220.0, 24);

        auto& assigner = engine.getPadAssigner();
        std::vector<PadAssigner::State> ends;
        sigslot::scoped_connection ending = assigner.finished.connect ([&] (PadAssigner::State s)
                                                                       { ends.push_back (s); });
        const auto drop = [&] (const juce::File& file)
        { return dropSound (editor, file); };
        const auto ended = [&] (size_t n)
        {
            return testing_support::runMessageLoopUntil ([&]
                                                         { return ends.size() >= n; },
                                                         30000);
        };
        const juce::StringArray soundWrites{"padFilePath", "padName", "padIsInternal", "remountPadStorage", "PAD", "pad"};
        const auto expectedPath = "/Application/emmc-data/pads/" + juce::String (padIndex + 1) + "/sound.wav";

        // A good sound: on the storage byte for byte, and named by the pad.
        clearWrites();
        gaps.takeLongestGap();
        const bool dropped = drop (good);
        juce::MemoryBlock original;
        good.loadFileAsData (original);
        const bool assigned = dropped && ended (1) && ends[0] == PadAssigner::Finished && testing_support::runMessageLoopUntil ([&]
                                                                                                                              {
            juce::MemoryBlock onPad;
            storage.getChildFile (juce::String (padIndex + 1)).getChildFile ("sound.wav").loadFileAsData (onPad);
            return onPad == original && padText (*console, padIndex) == expectedPath + " \"Desk Jingle\""; },
                                                                                                                              10000);
        settleWrites();
        pageNote = padText (*console, padIndex);
        showPage (page + "/sound-assigned", assigned, main, pageArea(), soundWrites);
        if (!assigned)
            return;

        // What the pad has from here on, which neither of the next two may change.
        const auto keptFiles = filesOn (storage);
        const auto keptPad = padText (*console, padIndex);
        const auto keeps = [&]
        { return filesOn (storage) == keptFiles && padText (*console, padIndex) == keptPad; };

        // A file that is no sound: refused with its reason, the pad untouched.
        clearWrites();
        gaps.takeLongestGap();
        const bool refused = drop (bad) && ended (2) && ends[1] == PadAssigner::Failed;
        const auto card = main.getJobOverlay().progressLookAndFeel.get();
        const bool told = refused && card.title == "Unsupported file format" && card.message == "The sound was not added" && card.buttonText == "Dismiss";
        settle();
        pageNote = told ? "\"" + card.title + "\" / \"" + card.message + "\"" : "card: \"" + card.title + "\" / \"" + card.message + "\"";
        showPage (page + "/sound-refused", told && keeps(), main, main.getLocalBounds());
        if (auto* dismiss = jobCardButton())
            testing_support::pressAndRelease (*dismiss);
        if (!testing_support::runMessageLoopUntil ([&]
                                                   { return !main.getJobOverlay().isVisible(); },
                                                   5000))
        {
            ++faults;
            row (page + "/sound-refused (closed)", "NOT CLOSED", "-", receivedText());
        }

        // A long sound cancelled in the card while it is copied.
        clearWrites();
        gaps.takeLongestGap();
        bool cancelled = drop (longer);
        juce::Button* cancel = nullptr;
        cancelled = cancelled && testing_support::runMessageLoopUntil ([&]
                                                                       { return (cancel = jobCardButton()) != nullptr; },
                                                                       5000);
        if (cancelled)
            testing_support::pressAndRelease (*cancel);
        cancelled = cancelled && ended (3) && ends[2] == PadAssigner::Cancelling;
        settle();
        const bool closed = !main.getJobOverlay().isVisible();
        pageNote = padText (*console, padIndex);
        showPage (page + "/sound-cancelled", cancelled && closed && keeps(), main, pageArea());
        sounds.deleteRecursively();
    }

    /** The first channel's configuration pop-up and colour pop-up. Opening a channel selects
        it on the console (SYSTEM/systemChannelSelected), the one write it asks for. */
    void visitChannelPopups (const juce::String& page)
    {
        const juce::StringArray selectsChannel{"systemChannelSelected"};
        juce::Button* configure = nullptr;
        ChanStrip* hovered = nullptr;
        for (auto* strip : showingOf<ChanStrip> (main))
            if (configure == nullptr && strip->getConfigureButton().isShowing())
            {
                configure = &strip->getConfigureButton();
                hovered = strip;
            }
        for (auto* strip : showingOf<QuelbyChanStrip> (main))
            if (configure == nullptr && strip->getConfigButton().isShowing() && strip->getConfigButton().isEnabled())
                configure = &strip->getConfigButton();
        if (configure == nullptr)
        {
            ++faults;
            row (page + "/channel", "NO configure button", "-", receivedText());
            return;
        }
        const auto channelName = page + "/channel";
        if (openSub (
                channelName, *configure, []() -> juce::Component*
                { return firstShowing<ChanConfigCompBase>(); },
                selectsChannel) != nullptr)
        {
            visitAdvancedProcessing (channelName);
            closeSub (
                channelName, []
                {
                if (auto* p = firstShowing<ChanConfigCompBase>())
                    testing_support::pressAndRelease (p->getCloseButton()); },
                []
                { return firstShowing<ChanConfigPopup>() == nullptr; },
                selectsChannel);
        }
        // The colour button shows while the pointer is over a strip with a source.
        if (hovered == nullptr)
            return;
        // Xvfb has no window manager to tell the window the pointer entered: the strip hears it
        // as the window would pass it on.
        const juce::MouseEvent enter (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, hovered, hovered,
                                      juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 0, false);
        hovered->mouseEnter (enter);
        auto* picker = &hovered->getPickerButton();
        if (!testing_support::runMessageLoopUntil ([&]
                                                   { return picker->isShowing(); },
                                                   2000))
        {
            row (page + "/channel-colour", "no colour button (the strip's channel has no source)", "-", receivedText (false));
            return;
        }
        const auto colourName = page + "/channel-colour";
        if (openSub (colourName, *picker, []() -> juce::Component*
                     { return firstShowing<ChannelColorPopup>(); }) != nullptr)
            closeSub (
                colourName, []
                {
                if (auto* p = firstShowing<ChannelColorPopup>())
                    p->closeButtonPressed(); },
                []
                { return firstShowing<ChannelColorPopup>() == nullptr; });
    }

    /** The channel's advanced processing: the Advanced toggle (a write it asks for), each
        unit's editor (opening one writes nothing) and back, then Advanced off through the
        window's question, confirmed. A unit whose click switches it rather than opening an
        editor is switched back. */
    void visitAdvancedProcessing (const juce::String& channelName)
    {
        SrcProcessingCore* core = nullptr;
        for (auto* p : showingOnDesktop<SrcProcessingHalvexBriskoShared>())
            core = core == nullptr ? &p->getCore() : core;
        for (auto* p : showingOnDesktop<SrcProcessingQuelby>())
            core = core == nullptr ? &p->getCore() : core;
        auto* page = firstShowing<ChanConfigCompBase>();
        if (core == nullptr || page == nullptr || !core->advancedToggle.isShowing())
            return;
        const juce::StringArray advancedWrites{"dvanced"};
        const auto name = channelName + "/advanced";
        auto& controls = core->advancedControls;
        auto& advanced = core->in.engine.tone.advanced;
        if (!advanced.get())
        {
            clearWrites();
            gaps.takeLongestGap();
            testing_support::pressAndRelease (core->advancedToggle);
            showPage (name, testing_support::runMessageLoopUntil ([&]
                                                                  { return controls.isShowing() && controls.isEnabled(); },
                                                                  5000),
                      main, pageArea(), advancedWrites);
        }
        static const char* unitNames[] = {"high-pass", "de-esser", "noise-gate", "compressor", "equaliser", "exciter", "bass", "panning", "high-boost"};
        for (int u = 0; u < ProcessingAdvancedControls::numUnits; ++u)
        {
            auto& button = controls.getButton ((ProcessingAdvancedControls::Unit)u);
            if (!button.isShowing() || !button.isEnabled())
                continue;
            const auto unitName = name + "/" + unitNames[u];
            clearWrites();
            gaps.takeLongestGap();
            testing_support::pressAndRelease (button);
            if (testing_support::runMessageLoopUntil ([&]
                                                      { return !page->isMainView() && page->getProcessorSlot().isShowing(); },
                                                      2000))
            {
                showPage (unitName, true, main, pageArea());
                closeSub (
                    unitName, [page]
                    { testing_support::pressAndRelease (page->getBackButton()); },
                    [page]
                    { return page->isMainView(); });
                continue;
            }
            settle();
            row (unitName + " (switched)", "yes", "-", receivedText (true, {unitNames[u], "On", "on"}));
            clearWrites();
            testing_support::pressAndRelease (button);
            settle();
            row (unitName + " (switched back)", "yes", "-", receivedText (true, {unitNames[u], "On", "on"}));
        }
        // Off again: the window asks, and the user confirms.
        clearWrites();
        testing_support::pressAndRelease (core->advancedToggle);
        // The streaming console asks with a dialog of its own.
        auto& mixing = main.getAdvancedOffDialog();
        auto& streaming = main.getStreamingAdvancedOffDialog();
        testing_support::runMessageLoopUntil ([&]
                                              { return mixing.isVisible() || streaming.isVisible(); },
                                              5000);
        auto& asks = streaming.isVisible() ? streaming : mixing;
        if (asks.isVisible())
        {
            showPage (name + "/off", true, main, pageArea());
            closeSub (
                name + "/off", [&asks]
                {
                    for (int b = 1; b <= asks.content->getButtonCount(); ++b)
                        if (asks.content->getButton (b).getText() == juce::translate ("Clear"))
                            testing_support::pressAndRelease (asks.content->getButton (b)); },
                // Clear resets the channel to the console's first processing preset; a
                // console without presets (the emulated one) keeps it as it is.
                [&asks]
                { return !asks.isVisible(); },
                advancedWrites, true);
        }
        else
            showPage (name + "/off", false, main, pageArea());
    }

    /** Every page tab of the device configuration and every entry of each. */
    void visitConfigEntries (const juce::String& page)
    {
        auto panels = showingOf<DeviceConfigPanel> (main);
        if (panels.empty())
            return; // the streaming console's settings have no tabs
        auto& panel = *panels.front();
        for (int tab = 0; tab < 3; ++tab)
        {
            auto& tabButton = panel.getPageTab (tab);
            if (!tabButton.isShowing())
                continue;
            clearWrites();
            testing_support::pressAndRelease (tabButton);
            testing_support::deliverPostedMessages();
            const auto tabName = page + "/" + tabButton.getLabel().getText().toLowerCase().replaceCharacter (' ', '-');
            for (auto* entry : panel.getTabList().getShownEntries())
            {
                const auto name = tabName + "/" + entry->getLabel().getText().toLowerCase().replaceCharacter (' ', '-');
                openSub (name, *entry, [&panel, entry]() -> juce::Component*
                         {
                    auto* p = panel.getPage (entry->getType());
                    return entry->isSelected() && p != nullptr ? p : nullptr; });
            }
        }
    }

    /** The streaming console's information pop-up and its factory reset: cancelled (nothing
        sent), then confirmed (the reset request sent); the console's restart is its
        unplugging and plugging back, after which the lockout says the reset is complete.
        Returns true once the console restarted. */
    bool visitQuelbySettings (const juce::String& page, size_t index)
    {
        auto settings = showingOf<QuelbyDeviceSettings> (main);
        if (settings.empty())
            return false;
        auto& info = main.getQuelbyInfoPop();
        const auto infoName = page + "/information";
        if (openSub (infoName, settings.front()->getInfoButton(), [&]() -> juce::Component*
                     { return info.isShowing() ? &info : nullptr; }) != nullptr)
            closeSub (
                infoName, [&]
                { testing_support::pressAndRelease (info.getCard().getCloseButton()); },
                [&]
                { return !info.isShowing(); });

        auto& reset = main.getResetTreeDevicePop();
        const auto resetName = page + "/factory-reset";
        if (openSub (resetName, settings.front()->getResetButton(), [&]() -> juce::Component*
                     { return reset.isShowing() ? &reset : nullptr; }) == nullptr)
            return false;
        closeSub (
            resetName + " cancelled", [&]
            { testing_support::pressAndRelease (reset.getCard().getCancelButton()); },
            [&]
            { return !reset.isShowing(); },
            {}, true);

        settings = showingOf<QuelbyDeviceSettings> (main);
        if (settings.empty() || openSub (resetName + " again", settings.front()->getResetButton(), [&]() -> juce::Component*
                                         { return reset.isShowing() ? &reset : nullptr; }) == nullptr)
            return false;
        const juce::StringArray resetRequest{"updateResetDeviceRequested"};
        auto& lockout = main.getResetLockout();
        clearWrites();
        testing_support::pressAndRelease (reset.getCard().getContinueButton());
        const bool locked = testing_support::runMessageLoopUntil ([&]
                                                                  { return lockout.isShowing() && lockout.getCard().getState() == ResetDeviceComp::State::resetting; },
                                                                  5000);
        settle();
        if (!locked)
            ++faults;
        const bool painted = locked && picture (main, resetName + " confirmed", main.getLocalBounds());
        row (resetName + " confirmed", locked ? "yes (resetting)" : "NO LOCKOUT", painted ? "yes" : "-", receivedText (true, resetRequest));
        if (!locked)
            return false;

        // The console restarts: it leaves and joins again.
        const auto key = engine.pageDevice.get();
        desk.unplug (index);
        testing_support::runMessageLoopUntil ([&]
                                              { return !hasTile (key); },
                                              10000);
        desk.plug (index);
        clearWrites();
        const bool complete = testing_support::runMessageLoopUntil ([&]
                                                                    { return lockout.getCard().getState() == ResetDeviceComp::State::complete; },
                                                                    20000);
        settleWrites();
        const bool completePainted = complete && picture (main, resetName + " complete", main.getLocalBounds());
        if (!complete)
            ++faults;
        // What the console is sent when it joins again is the application's start with it: listed.
        row (resetName + " complete", complete ? "yes" : "NOT COMPLETE", completePainted ? "yes" : "-", receivedText (false));
        closeSub (
            resetName + " complete", [&]
            { testing_support::pressAndRelease (lockout.getCard().getDoneButton()); },
            [&]
            { return !lockout.isShowing(); });
        return true;
    }

    /** A receiver's call-outs (routing, gain mode, presets, button mode) and its diagnostics
        window. Opening them writes nothing. */
    void visitWirelessSubPages (const juce::String& device)
    {
        auto pages = showingOf<VarnelSettings> (main);
        if (pages.empty())
            return;
        auto& page = *pages.front();
        if (auto* routing = dynamic_cast<juce::Button*> (&page.getRowControl (VarnelSettings::routingRow)); routing != nullptr && routing->isShowing())
        {
            auto& popup = page.getRoutingPopup();
            const auto name = device + "/routing";
            if (openSub (name, *routing, [&]() -> juce::Component*
                         { return popup.isShowing() ? &popup : nullptr; }) != nullptr)
                closeSub (
                    name, [&]
                    {
                    for (auto* b : showingOf<juce::TextButton> (popup))
                        if (b->getButtonText() == juce::translate ("Cancel"))
                            return testing_support::pressAndRelease (*b); },
                    [&]
                    { return !popup.isShowing(); });
        }
        const std::pair<VarnelSettings::Row, const char*> callOuts[]{{VarnelSettings::gainModeRow, "gain-mode"},
                                                                     {VarnelSettings::presetRow, "gain-presets"},
                                                                     {VarnelSettings::buttonModeRow, "button-mode"}};
        for (const auto& [r, label] : callOuts)
        {
            auto* button = dynamic_cast<juce::Button*> (&page.getRowControl (r));
            if (button == nullptr || !button->isShowing())
                continue;
            const auto name = device + "/" + label;
            visitCallOut (name, *button);
        }
        auto& diagnostics = main.getWirelessDiagnosticsWindow();
        const auto name = device + "/diagnostics";
        if (!page.getDiagnosticsButton().isShowing())
            return;
        if (openSub (name, page.getDiagnosticsButton(), [&]() -> juce::Component*
                     { return diagnostics.isShowing() ? &diagnostics : nullptr; }) != nullptr)
            closeSub (
                name, [&]
                { diagnostics.getContent().exitRequest(); }, // what its exit does
                [&]
                { return !diagnostics.isShowing(); });
    }

    /** Opens the call-out `button` opens, pictures it and dismisses it. */
    void visitCallOut (const juce::String& name, juce::Button& button)
    {
        if (openSub (name, button, []() -> juce::Component*
                     { return firstShowing<juce::CallOutBox>(); }) == nullptr)
            return;
        closeSub (
            name, []
            {
                if (auto* box = firstShowing<juce::CallOutBox>())
                    box->dismiss(); },
            []
            { return firstShowing<juce::CallOutBox>() == nullptr; });
    }

    /** A microphone's sub-pages: the input level's call-out, or the audio set-up. */
    void visitMicrophoneSubPages (const juce::String& device)
    {
        for (auto* page : showingOf<MarvenPlusSettings> (main))
        {
            const auto name = device + "/input-level";
            visitCallOut (name, page->inputLevel);
        }
        for (auto* page : showingOf<BelvixUsbSettings> (main))
        {
            const auto name = device + "/audio-setup";
            auto* setup = dynamic_cast<AudioSetupComponent*> (openSub (name, page->getAudioSetupButton(), []() -> juce::Component*
                                                                       { return firstShowing<AudioSetupComponent>(); }));
            if (setup == nullptr)
                continue;
            visitMicrophoneAdvanced (name, *setup);
            closeSub (
                name, [setup]
                { testing_support::pressAndRelease (setup->getCloseButton()); },
                []
                { return firstShowing<AudioSetupComponent>() == nullptr; });
        }
    }

    /** The audio set-up's advanced processing: "Advanced" on (a write it asks for), each
        switch's editor (a short press opens it, and writes nothing) and back, then
        "Advanced" off through its question, confirmed (the reset it announces is asked for). */
    void visitMicrophoneAdvanced (const juce::String& setupName, AudioSetupComponent& setup)
    {
        auto& panel = setup.getMainPanel();
        const auto name = setupName + "/advanced";
        // The microphone's "w<parameter>=<value>" words: Advanced and the processing switch.
        const auto writeOf = [] (uint8_t parameter)
        { return "w" + juce::String (parameter) + "="; };
        const juce::StringArray advancedWrites{writeOf (DepthSparklePunch::advancedParameter)};
        const juce::StringArray processingWrites{writeOf (DepthSparklePunch::enabledParameter)};
        // Leaving Advanced resets every parameter: the processors' blocks ("fx-") and the tone.
        const juce::StringArray resetWrites{writeOf (DepthSparklePunch::advancedParameter), "fx-", "tone-w"};
        if (!panel.isAdvancedShown())
        {
            clearWrites();
            gaps.takeLongestGap();
            testing_support::pressAndRelease (panel.getAdvancedButton());
            const bool shown = testing_support::runMessageLoopUntil ([&]
                                                                     { return panel.isAdvancedShown() && panel.getCompressorToggle().isShowing(); },
                                                                     5000);
            settleWrites();
            showPage (name, shown, main, pageArea(), advancedWrites);
            if (!shown)
                return;
        }
        // The switches work only while the processing is on.
        const bool wasOff = !panel.getCompressorToggle().isEnabled();
        if (wasOff)
        {
            clearWrites();
            testing_support::pressAndRelease (panel.getProcessingToggle());
            testing_support::runMessageLoopUntil ([&]
                                                  { return panel.getCompressorToggle().isEnabled(); },
                                                  5000);
            settleWrites();
            const bool on = panel.getCompressorToggle().isEnabled();
            faults += on ? 0 : 1;
            row (name + " (processing on)", on ? "yes" : "NO", "-", receivedText (true, processingWrites));
        }
        struct Editor
        {
            ToggleWithHold& toggle;
            const char* name;
            juce::Component& page;
        };
        // The bass enhancer shares the exciter's page.
        const Editor editors[] = {{panel.getCompressorToggle(), "compressor", setup.getCompressorPanel()},
                                  {panel.getNoiseGateToggle(), "noise-gate", setup.getNoiseGatePanel()},
                                  {panel.getHighPassToggle(), "high-pass", setup.getHighPassPanel()},
                                  {panel.getExciterToggle(), "exciter", setup.getExciterPanel()},
                                  {panel.getBassToggle(), "bass", setup.getExciterPanel()}};
        for (const auto& editor : editors)
        {
            const auto editorName = name + "/" + editor.name;
            if (!editor.toggle.isShowing() || !editor.toggle.isEnabled())
            {
                ++faults;
                row (editorName, "NO (its switch is not usable)", "-", receivedText());
                continue;
            }
            auto* page = &editor.page;
            if (openSub (editorName, editor.toggle, [page, &panel]() -> juce::Component*
                         { return page->isShowing() && !panel.isShowing() ? page : nullptr; }) != nullptr)
                closeSub (
                    editorName, [&setup]
                    { testing_support::pressAndRelease (setup.getBackButton()); },
                    [&panel]
                    { return panel.isShowing(); });
        }
        if (wasOff)
        {
            clearWrites();
            testing_support::pressAndRelease (panel.getProcessingToggle());
            settleWrites();
            row (name + " (processing off again)", "yes", "-", receivedText (true, processingWrites));
        }

        // Off again: the panel asks, and the user continues.
        clearWrites();
        gaps.takeLongestGap();
        testing_support::pressAndRelease (panel.getAdvancedButton());
        juce::AlertWindow* asks = nullptr;
        testing_support::runMessageLoopUntil ([&]
                                              { return (asks = firstShowing<juce::AlertWindow>()) != nullptr; },
                                              5000);
        if (asks == nullptr)
        {
            showPage (name + "/off", false, main, pageArea());
            return;
        }
        showPage (name + "/off", true, *asks, asks->getLocalBounds());
        closeSub (
            name + "/off", []
            {
                if (auto* alert = firstShowing<juce::AlertWindow>())
                    for (auto* b : showingOf<juce::TextButton> (*alert))
                        if (b->getButtonText() == juce::translate ("Continue"))
                            return testing_support::pressAndRelease (*b); },
            [&panel]
            { return firstShowing<juce::AlertWindow>() == nullptr && !panel.isAdvancedShown(); },
            resetWrites, true);
    }

    void visitDevice (size_t index)
    {
        auto& slot = desk.getSlots()[index];
        if (slot.device->console)
            plugConsole (index);
        // The desk plugs every device it was given before the tour, and the tour each console
        // in turn: one that is out was taken away behind the tour's back.
        if (slot.plugged == nullptr)
        {
            ++faults;
            row (slot.device->name, "NO (not plugged in)", "-", receivedText (false));
            return;
        }
        if (!slot.plugged->dockedIds().empty() && !waitUntilSettled (*slot.plugged))
        {
            ++faults;
            row (slot.device->name + juce::String (" (settling)"), "NOT SETTLED (a unit not in its case's tile, or still switching to mass storage)", "-",
                 receivedText (false));
        }
        clearWrites();
        const auto keys = tilesOf (*slot.plugged);
        if (keys.empty())
        {
            ++faults;
            row (slot.device->name, "NO (no tile)", "-", receivedText());
            return;
        }
        for (size_t k = 0; k < keys.size(); ++k)
        {
            const auto key = keys[k];
            const juce::String name = juce::String (slot.device->name) + (k > 0 ? "-" + juce::String (k + 1) : juce::String());
            // The first selection connects the device (a console then hands it the defaults
            // of what its state lacks): listed, not counted. The second builds the page
            // again over a device in step, which must send nothing.
            clearWrites();
            if (clickTile (key) && waitForPage (key))
            {
                settleWrites();
                row (name + " (first selection)", "yes", "-", receivedText (false));
            }
            clickTile (MainComponent::localRecordingsKey);
            settle();
            clearWrites();
            gaps.takeLongestGap();
            const bool reached = clickTile (key) && waitForPage (key);
            showPage (name, reached, main, pageArea());
            if (reached && k == 0)
            {
                if (slot.device->console)
                    visitConsoleSubPages (name, index);
                visitWirelessSubPages (name);
                visitMicrophoneSubPages (name);
            }
        }
        for (const auto id : slot.plugged->dockedIds())
            visitDocked (slot.device->name, *slot.plugged, id);

        // Unplugged while its page is open, then plugged back.
        const auto key = keys.front();
        const bool reached = clickTile (key) && waitForPage (key);
        if (!reached)
        {
            ++faults;
            row (slot.device->name + juce::String ("-replugged"), "NO (its page not reached to unplug it on)", "-", receivedText (false));
            return;
        }
        settle();
        clearWrites();
        gaps.takeLongestGap();
        desk.unplug (index);
        // What the desk does itself on this thread (a transmitter's storage removed, or
        // written afresh when it is plugged) is the hardware's, not the application's.
        gaps.skip();
        const bool gone = testing_support::runMessageLoopUntil ([&]
                                                                { return !hasTile (key); },
                                                                10000);
        // A device that vanished is deselected, and the full list shows; a plain replug does
        // not bring its page back (only a change that makes a console reconnect asks for that).
        const bool cleared = testing_support::runMessageLoopUntil ([&]
                                                                   { return engine.selectedDevice.get() == MainComponent::noDeviceKey; },
                                                                   5000);
        desk.plug (index);
        gaps.skip();
        const bool back = testing_support::runMessageLoopUntil ([&]
                                                                { return tilesSettled (*desk.getSlots()[index].plugged); },
                                                                20000);
        // Its tiles can be clicked as soon as they are back: a microphone's sound card came
        // with it.
        const bool usable = back && tilesUsable (*desk.getSlots()[index].plugged);
        const auto newKeys = tilesOf (*desk.getSlots()[index].plugged);
        settle();
        const bool stayedInList = engine.selectedDevice.get() == MainComponent::noDeviceKey;
        const auto gap = gaps.takeLongestGap();
        const bool pageAgain = !newKeys.empty() && clickTile (newKeys.front()) && waitForPage (newKeys.front());
        const auto name = juce::String (slot.device->name) + "-replugged";
        // The page connects the device again, and its defaults come over the link for a
        // while: all of them belong to this row, none to the next page's.
        settleWrites();
        const bool painted = picture (main, name, pageArea());
        juce::String reachedText = juce::String (gone ? "tile left" : "TILE STAYED") + ", " + (cleared ? "deselected" : "STILL SELECTED") + ", " + (back ? "tile back" : "NO TILE") + ", " + (usable ? "usable at once" : "TILE DISABLED") + ", " + (stayedInList ? "list shown" : "SELECTED BY ITSELF") + ", " + (pageAgain ? "page on a click" : "PAGE NOT REACHED");
        if (!gone || !cleared || !back || !usable || !stayedInList || !pageAgain)
            ++faults;
        if (gap > 100.0 && !isOwnStall (gap))
            reachedText << " (message loop stalled " << juce::roundToInt (gap) << " ms, most of it the machine's; listed, not counted; " << gaps.describeLastGap() << ")";
        else if (gap > 100.0)
        {
            ++faults;
            reachedText << " (message loop stalled " << juce::roundToInt (gap) << " ms; " << gaps.describeLastGap() << ")";
        }
        // What a device is sent when it arrives is the application's start with it, and what
        // its page asks when it is shown again: listed, not counted.
        row (name, reachedText, painted ? "yes" : "nothing", receivedText (false));

        // A docked transmitter switches to mass storage again: the next pages wait for that.
        auto& plugged = *desk.getSlots()[index].plugged;
        if (!plugged.dockedIds().empty() && !waitUntilSettled (plugged))
        {
            ++faults;
            row (name + " (settling)", "NOT SETTLED", "-", receivedText (false));
        }
    }

    /** A unit docked in a charging case: a click on its row in the case's tile selects it
        (the case's tile alone shows, the unit's onboard recordings fill the page area), and
        the row's settings button opens its settings page, whose storage row shows how full
        the unit's drive is and asks before erasing it. */
    void visitDocked (const juce::String& device, const PluggedDevice& plugged, int id)
    {
        auto* docked = dockedRow (id);
        if (docked == nullptr)
        {
            ++faults;
            row (device + "/transmitter", "NO (not in its case's tile)", "-", receivedText());
            return;
        }
        const auto key = docked->key;
        const auto caseShownAlone = [&]
        {
            int shown = 0;
            bool caseShown = false;
            for (auto* t : main.getSidebar().getDeviceList().getTiles())
                if (t->isVisible())
                {
                    ++shown;
                    auto* caseTile = dynamic_cast<VarnelCCDevice*> (t);
                    caseShown = caseShown || (caseTile != nullptr && caseTile->holdsDocked (key));
                }
            return shown == 1 && caseShown;
        };
        const auto select = [&]
        {
            auto* r = dockedRow (id);
            if (r == nullptr)
                return false;
            testing_support::pressAndRelease (*r);
            return testing_support::runMessageLoopUntil ([&]
                                                         { return engine.selectedDevice.get() == key && caseShownAlone(); },
                                                         5000);
        };
        const auto openSettings = [&]
        {
            auto* r = dockedRow (id);
            if (r == nullptr || !r->getSettingsButton().isShowing())
                return false;
            testing_support::pressAndRelease (r->getSettingsButton());
            return waitForPage (key);
        };

        // The first selection and settings page ask the unit what they show: listed, not
        // counted. The second time round the pages are built over a unit in step.
        const auto name = device + "/transmitter";
        clearWrites();
        if (select() && openSettings())
        {
            settleWrites();
            row (name + " (first selection)", "yes", "-", receivedText (false));
        }
        clickTile (MainComponent::localRecordingsKey);
        settle();
        clearWrites();
        gaps.takeLongestGap();
        const auto drive = plugged.driveOf (id);
        const bool selected = select();
        showPage (name, selected, main, pageArea());
        if (selected)
            visitRecordingsPage (name + "/recordings", drive);
        clearWrites();
        gaps.takeLongestGap();
        const bool settingsShown = openSettings();
        if (!settingsShown)
        {
            showPage (name + "/settings", false, main, pageArea());
            return;
        }
        // The page is pictured once its storage row has worked its figures out.
        auto* storage = shownStorageRow();
        const auto figures = storage != nullptr ? waitForStorageFigures (*storage, drive) : juce::String();
        showPage (name + "/settings", true, main, pageArea());
        if (storage == nullptr)
        {
            ++faults;
            row (name + "/settings/storage", "NO storage row", "-", receivedText());
        }
        else
        {
            clearWrites();
            gaps.takeLongestGap();
            pageNote = figures;
            showPage (name + "/settings/storage", true, *storage, storage->getLocalBounds());
            visitErase (name + "/settings/storage", key, drive, openSettings);
        }
        visitWirelessSubPages (name + "/settings");
    }

    /** The storage row of the settings page shown, or null. */
    WirelessStorage* shownStorageRow()
    {
        const auto rows = showingOf<WirelessStorage> (main);
        return rows.empty() ? nullptr : rows.front();
    }

    /** The recordings page of a selected transmitter: it lists what the unit's drive holds,
        and its settings page, which only the tile's settings button opens, does not cover it. */
    void visitRecordingsPage (const juce::String& name, const juce::File& drive)
    {
        auto& panel = main.getRightPanel().getRecordingsPanel();
        clearWrites();
        gaps.takeLongestGap();
        pageNote = waitForRecordings (drive);
        if (main.getRightPanel().getSettingsPage().isVisible())
        {
            ++faults;
            pageNote << "; COVERED BY THE SETTINGS PAGE";
        }
        showPage (name, panel.isVisible(), panel, panel.getLocalBounds());
    }

    /** Waits for the recordings page of a transmitter to show what its drive holds: every
        recording on it, or, with no drive, the mounting error. Returns what the page's row
        notes; one in capitals is a fault. */
    juce::String waitForRecordings (const juce::File& drive)
    {
        auto& panel = main.getRightPanel().getRecordingsPanel();
        if (drive == juce::File())
        {
            const auto error = juce::translate ("MOUNTING_MASS_STORAGE_ERROR");
            const bool shown = testing_support::runMessageLoopUntil ([&]
                                                                     { return panel.getMessageLabel().isVisible() && panel.getMessageLabel().getText() == error; },
                                                                     5000);
            faults += shown ? 0 : 1;
            return shown ? "the mounting error, as it has no drive" : "NO MOUNTING ERROR";
        }
        if (!drive.isDirectory())
        {
            ++faults;
            return "ITS DRIVE'S FOLDER " + drive.getFullPathName() + " IS GONE";
        }
        auto& contents = engine.getContents();
        // The desk plugs every transmitter with recordings on its drive.
        const int stored = drive.findChildFiles (juce::File::findFiles, false, "*.WAV").size();
        if (stored == 0)
        {
            ++faults;
            return "NO RECORDINGS ON ITS DRIVE";
        }
        int listed = 0;
        const bool all = testing_support::runMessageLoopUntil ([&]
                                                               {
            listed = 0;
            for (const auto& entry : contents.getEntries())
                if (!entry.files.isEmpty() && juce::File (entry.files[0]).isAChildOf (drive))
                    ++listed;
            return !contents.scanning.get() && listed == stored && panel.getListPanel().isVisible(); },
                                                               10000);
        faults += all ? 0 : 1;
        return all ? juce::String (listed) + " recordings of its drive listed"
                   : "LISTED " + juce::String (listed) + " OF THE " + juce::String (stored) + " RECORDINGS ON ITS DRIVE";
    }

    /** Waits for the storage row to show what it found: with a drive the remaining time once
        the volume has answered, without one the mounting error. Returns the row's text; one
        in capitals is a fault. */
    juce::String waitForStorageFigures (WirelessStorage& storage, const juce::File& drive)
    {
        const auto text = [&storage]
        { return storage.getRemainingLabel().getText(); };
        const bool shown = testing_support::runMessageLoopUntil ([&]
                                                                 {
            const auto t = text();
            if (drive == juce::File())
                return t == juce::translate ("MOUNTING_MASS_STORAGE_ERROR");
            return storage.getEraseButton().isEnabled()
                   && (t.contains (juce::translate ("HOURS REMAINING")) || t == juce::translate ("No free space. Oldest recordings will be overwritten")); },
                                                                 10000);
        faults += shown ? 0 : 1;
        return (shown ? "shows \"" : "SHOWS \"") + text() + "\"";
    }

    /** The storage row's erase question: answered Cancel (nothing sent, every recording kept),
        then Delete (the format sent; the drive is empty, and once the unit is back with it
        the row shows its figures again). `openSettings` opens the unit's settings page. */
    void visitErase (const juce::String& rowName, UID key, const juce::File& drive, const std::function<bool()>& openSettings)
    {
        const auto name = rowName + "/erase";
        if (drive == juce::File())
        {
            row (name, "no (no drive: its button is disabled)", "-", receivedText());
            return;
        }
        const auto onDrive = [&drive]
        { return drive.getNumberOfChildFiles (juce::File::findFilesAndDirectories); };
        const auto question = []() -> juce::Component*
        { return firstShowing<juce::AlertWindow>(); };
        const auto answer = [] (const char* text)
        {
            if (auto* alert = firstShowing<juce::AlertWindow>())
                for (auto* b : showingOf<juce::TextButton> (*alert))
                    if (b->getButtonText() == juce::translate (text))
                        return testing_support::pressAndRelease (*b);
        };

        const int before = onDrive();
        auto* storage = shownStorageRow();
        if (storage == nullptr || openSub (name, storage->getEraseButton(), question) == nullptr)
            return;
        closeSub (
            name + " cancelled", [&]
            { answer ("CANCEL"); },
            [&]
            { return question() == nullptr; },
            {}, true);
        if (onDrive() != before)
        {
            ++faults;
            row (name + " cancelled", "ERASED (" + juce::String (onDrive()) + " of " + juce::String (before) + " left)", "-", receivedText());
        }

        storage = shownStorageRow();
        if (storage == nullptr || openSub (name + " again", storage->getEraseButton(), question) == nullptr)
            return;
        const juce::StringArray format{"format"};
        clearWrites();
        gaps.takeLongestGap();
        answer ("DELETE");
        // The unit is detached while it formats, then switches to mass storage again.
        const auto& w = engine.getSession().getDeviceState (key).wireless;
        const bool erased = testing_support::runMessageLoopUntil ([&]
                                                                  { return question() == nullptr && onDrive() == 0 && engine.getPellan2DiskFormatter().getState() == Pellan2DiskFormatter::idle && !main.getJobOverlay().isVisible() && w.storageState.get() == massStorageMounting && w.storagePath.get().isNotEmpty(); },
                                                                  30000);
        if (!erased)
        {
            ++faults;
            row (name + " confirmed", "NOT ERASED (" + juce::String (onDrive()) + " of " + juce::String (before) + " left, storage state " + juce::String ((int)w.storageState.get()) + ")", "-",
                 receivedText (true, format));
            return;
        }
        settleWrites();
        if (engine.pageDevice.get() != key || shownStorageRow() == nullptr)
            openSettings();
        storage = shownStorageRow();
        if (storage != nullptr)
            pageNote = "the drive empty; the row " + waitForStorageFigures (*storage, drive);
        if (storage != nullptr)
            showPage (name + " confirmed", true, *storage, storage->getLocalBounds(), format);
        else
            showPage (name + " confirmed", false, main, pageArea(), format);
    }

    /** Waits for the switcher's tile; returns its key, or noDeviceKey (a fault, listed as
        `name`) when it does not come. */
    UID waitForSwitcherTile (const juce::String& name)
    {
        const auto switcherKey = [this]
        {
            for (auto* t : main.getSidebar().getDeviceList().getTiles())
                if (t->key.deviceClass == DeviceClass::zantor)
                    return t->key;
            return MainComponent::noDeviceKey;
        };
        if (testing_support::runMessageLoopUntil ([&]
                                                  { return switcherKey() != MainComponent::noDeviceKey; },
                                                  20000))
            return switcherKey();
        ++faults;
        row (name, "NO (no tile)", "-", receivedText());
        return MainComponent::noDeviceKey;
    }

    /** The switcher's page, each of its tiles' sub-pages (the device configuration with each
        mode and sub-mode, auto switching, stream profiles) and both its windows. */
    void visitSwitcher()
    {
        if (desk.switcher == nullptr)
            return;
        const auto key = waitForSwitcherTile ("switcher");
        if (key == MainComponent::noDeviceKey)
            return;
        clearWrites();
        if (clickTile (key) && waitForPage (key))
        {
            settleWrites();
            row ("switcher (first selection)", "yes", "-", receivedText (false));
        }
        clickTile (MainComponent::localRecordingsKey);
        settle();
        clearWrites();
        gaps.takeLongestGap();
        const bool reached = clickTile (key) && waitForPage (key);
        showPage ("switcher", reached, main, pageArea());
        auto pages = showingOf<ZantorSettings> (main);
        if (!reached || pages.empty())
            return;
        auto& page = *pages.front();
        // The sub-pages cover the tiles, which stay "showing" underneath.
        const std::function<bool()> tilesShown = [&page]
        { return !page.getDeviceConfig().isShowing() && !page.getAutoSwitching().isShowing() && !page.getStreamProfiles().isShowing(); };

        // The device configuration, each of its four modes and each mode's sub-modes.
        if (openSub ("switcher/device-configuration", page.getTile (ZantorSettings::Tile::deviceConfiguration), [&]() -> juce::Component*
                     { return page.getDeviceConfig().isShowing() ? &page.getDeviceConfig() : nullptr; }) != nullptr)
        {
            auto& config = page.getDeviceConfig();
            for (auto* mode : showingOf<ZantorDeviceConfig::ModeButton> (config))
            {
                const auto modeName = "switcher/device-configuration/" + mode->getCaption().toLowerCase().replaceCharacter (' ', '-');
                clearWrites();
                gaps.takeLongestGap();
                testing_support::pressAndRelease (*mode);
                testing_support::deliverPostedMessages();
                showPage (modeName, config.isShowing(), main, pageArea());
                // The Bluetooth sub-page makes the switcher discoverable while it is shown.
                const juce::StringArray discoverable{"/device/bt/discover"};
                int n = 0;
                for (int i = 0; i < config.getNumSubModeButtons(); ++i)
                    if (auto& sub = config.getSubModeButton (i); sub.isShowing() && config.getSubMode (i).page == mode->getMode())
                        openSub (
                            modeName + "/" + juce::String (++n), sub, [&config]() -> juce::Component*
                            { return &config; },
                            discoverable);
            }
            closeSub (
                "switcher/device-configuration", [this]
                { pressBack(); },
                tilesShown);
        }
        struct SubPage
        {
            ZantorSettings::Tile tile;
            const char* name;
            juce::Component* page;
        };
        for (const auto& [tile, name, subPage] : {SubPage{ZantorSettings::Tile::autoSwitching, "switcher/auto-switching", &page.getAutoSwitching()},
                                                  SubPage{ZantorSettings::Tile::streamProfiles, "switcher/stream-profiles", &page.getStreamProfiles()}})
        {
            auto& button = page.getTile (tile);
            if (!button.isShowing() || !button.isEnabled())
            {
                row (name, "no (its tile is disabled)", "-", receivedText());
                continue;
            }
            if (openSub (name, button, [p = subPage]() -> juce::Component*
                         { return p->isShowing() ? p : nullptr; }) != nullptr)
                closeSub (
                    name, [this]
                    { pressBack(); },
                    tilesShown);
        }

        // The two windows, each closed as its close button does.
        for (auto* window : std::initializer_list<ZantorWindow*>{&page.getSceneBuilderWindow(), &page.getAudioMixerWindow()})
        {
            auto& button = window == &page.getSceneBuilderWindow() ? page.getSceneBuilderButton() : page.getAudioMixerButton();
            const juce::String name = window == &page.getSceneBuilderWindow() ? "switcher/scene-builder" : "switcher/audio-mixer";
            // Showing the scene builder attaches its OpenGL context, which the framework creates
            // on the message thread: 70 ms and more under Xvfb's software renderer.
            if (window == &page.getSceneBuilderWindow())
                knownStall = "the OpenGL context's creation";
            // A window shows its content once it has the switcher's link.
            if (openSub (name, button, [window]() -> juce::Component*
                         { return window->isShowing() && window->activeDeviceUID.get() != emptySessionKey ? window : nullptr; }) != nullptr)
                closeSub (
                    name, [window]
                    { window->closeButtonPressed(); },
                    [window]
                    { return !window->isShowing(); });
        }
    }

    void visitRecordings()
    {
        clearWrites();
        gaps.takeLongestGap();
        const bool reached = clickTile (MainComponent::localRecordingsKey) && testing_support::runMessageLoopUntil ([&]
                                                                                                                    { return engine.selectedDevice.get() == MainComponent::localRecordingsKey; });
        showPage ("local-recordings", reached, main, pageArea());
    }

    void visitSettings()
    {
        clearWrites();
        gaps.takeLongestGap();
        engine.appSettingsShown.set (true);
        showPage ("settings", main.getSettingsPage().isShowing(), main, pageArea());
        engine.appSettingsShown.set (false);
    }

    void visitFirmwareWindow()
    {
        clearWrites();
        gaps.takeLongestGap();
        auto& window = main.getFirmwareUpdateWindow();
        window.open (main);
        const bool reached = testing_support::runMessageLoopUntil ([&]
                                                                   { return window.isShowing(); });
        showPage ("firmware-window", reached, window, window.getLocalBounds());
        window.getContent().closeRequested(); // what its Close button does
        testing_support::deliverPostedMessages();
    }

public:
    /** The hostile files where a user puts them: the recordings folder (filled before the
        start), the show page's logo and import, the media library and a pad's sound. Each
        row says what the user was told or what was listed; a fault is a file listed longer
        than its bytes hold, a refused file with no clear message, anything of a refused
        file in the switcher's store, a write no gesture asked for, or a message-loop gap.
        Ends with checks still running, for the quit that follows. */
    int runHostile()
    {
        waitForEveryTile();
        clearWrites();
        gaps.takeLongestGap();
        row ("start-up", "yes", "-", receivedText (false));
        const auto made = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})).getChildFile ("desk-hostile");
        visitHostileRecordings();
        visitHostilePadSounds (made);
        // Last: its checks are started again for the quit.
        visitHostileSwitcherFiles (made);
        if (checksForTheQuit)
            checksForTheQuit();
        std::cout << "hostile files: " << pages << " page(s) shown, pictures and pages.txt in " << folder.getFullPathName() << std::endl;
        return faults;
    }

private:
    static std::vector<HostileFile> hostileFilesOf (HostilePlace place)
    {
        std::vector<HostileFile> found;
        for (auto& file : hostileFiles())
            if (file.place == place)
                found.push_back (file);
        return found;
    }

    /** The recordings folder's rows: listed once the scan has ended, each no longer than its
        bytes hold, the good take among them. */
    void visitHostileRecordings()
    {
        auto& contents = engine.getContents();
        std::map<juce::String, double> listed;
        const auto cases = hostileFilesOf (HostilePlace::recordings);
        const auto takeListed = [&]
        {
            listed.clear();
            for (const auto& entry : contents.getEntries())
                for (const auto& part : entry.files)
                    listed[juce::File (part).getFileName()] = entry.length;
        };
        clearWrites();
        gaps.takeLongestGap();
        const bool reached = clickTile (MainComponent::localRecordingsKey) && testing_support::runMessageLoopUntil ([&]
                                                                                                                    {
            if (engine.selectedDevice.get() != MainComponent::localRecordingsKey || contents.scanning.get())
                return false;
            takeListed();
            for (const auto& c : cases)
                if (c.mustList && listed.count (c.name) == 0)
                    return false;
            return true; },
                                                                                                                    60000);
        takeListed();
        pageNote = juce::String ((int)contents.getEntries().size()) + " rows";
        showPage ("hostile/recordings", reached, main, pageArea());
        for (const auto& c : cases)
        {
            const auto at = listed.find (c.name);
            juce::String verdict;
            bool bad = false;
            if (at == listed.end())
            {
                verdict = "not listed";
                bad = c.mustList;
            }
            else
            {
                verdict = "listed at " + juce::String (at->second, 2) + " s";
                bad = at->second > juce::jmax (0.0, c.heldSeconds) + 0.01;
            }
            if (bad)
            {
                ++faults;
                verdict = verdict.toUpperCase() + " (ITS BYTES HOLD " + juce::String (juce::jmax (0.0, c.heldSeconds), 2) + " S)";
            }
            row ("hostile/recordings/" + c.name, verdict, "-", "-");
        }
    }

    /** Shows what a hostile file's step left on screen as page `name`, with its note; a
        step that did not give the user what it should is a fault, its note in capitals. */
    void showVerdict (const juce::String& name, bool right, juce::Component& c, juce::Rectangle<int> area, const juce::StringArray& asked = {})
    {
        if (!right)
        {
            ++faults;
            pageNote = "WRONG: " + pageNote;
        }
        showPage (name, true, c, area, asked);
    }

    /** Answers the file chooser a page opened as a user does: goes to the folder, types the
        file's name (none for a folder) and presses the dialog's Open. False when no chooser
        showed or it would not take the choice. */
    bool answerChooser (const juce::File& chosen, bool isFolder)
    {
        juce::FileBrowserComponent* browser = nullptr;
        if (!testing_support::runMessageLoopUntil ([&]
                                                   { return (browser = firstShowing<juce::FileBrowserComponent>()) != nullptr; },
                                                   5000))
            return false;
        browser->setRoot (isFolder ? chosen : chosen.getParentDirectory());
        browser->setFileName (isFolder ? juce::String() : chosen.getFileName());
        const auto verb = browser->getActionVerb();
        juce::TextButton* action = nullptr;
        const bool ready = testing_support::runMessageLoopUntil ([&]
                                                                 {
            action = nullptr;
            if (auto* box = browser->findParentComponentOfClass<juce::FileChooserDialogBox>())
                for (auto* b : showingOf<juce::TextButton> (*box))
                    if (b->getButtonText() == verb)
                        action = b;
            return action != nullptr && action->isEnabled(); },
                                                                 5000);
        if (!ready)
            return false;
        testing_support::pressAndRelease (*action);
        return testing_support::runMessageLoopUntil ([]
                                                     { return firstShowing<juce::FileBrowserComponent>() == nullptr; },
                                                     5000);
    }

    /** Why a chooser may not have been answered: the framework uses zenity's or kdialog's
        where one is installed, a window of another program the desk cannot reach. */
    static juce::String nativeChooserNote()
    {
        return juce::FileChooser::isPlatformDialogAvailable() ? juce::String (" (ZENITY OR KDIALOG IS INSTALLED: THE CHOOSER IS THEIRS)") : juce::String();
    }

    /** Presses the alert's button whose text is `text` (any case); false when none shows. */
    static bool answerAlert (const juce::String& text)
    {
        if (!testing_support::runMessageLoopUntil ([]
                                                   { return firstShowing<juce::AlertWindow>() != nullptr; },
                                                   5000))
            return false;
        for (auto* b : showingOf<juce::TextButton> (*firstShowing<juce::AlertWindow>()))
            if (b->getButtonText().equalsIgnoreCase (juce::translate (text)))
            {
                testing_support::pressAndRelease (*b);
                return true;
            }
        return false;
    }

    /** What changed in the switcher's store since `before`: each file added or changed. */
    juce::StringArray storeChanges (const std::map<juce::String, juce::String>& before) const
    {
        juce::StringArray changed;
        for (const auto& [path, what] : filesOn (desk.switcherFiles))
            if (auto was = before.find (path); was == before.end() || was->second != what)
                changed.add (path);
        return changed;
    }

    /** The show page's logo and import, and the media library, each given the hostile files
        as a user gives them: through the page's file chooser, or by a drop. */
    void visitHostileSwitcherFiles (const juce::File& made)
    {
        if (desk.switcher == nullptr || !desk.switcherFiles.isDirectory())
        {
            ++faults;
            row ("hostile/switcher", "NO (no switcher with a file store: --switcher)", "-", "-");
            return;
        }
        const auto key = waitForSwitcherTile ("hostile/switcher");
        if (key == MainComponent::noDeviceKey)
            return;
        clearWrites();
        const bool reached = clickTile (key) && waitForPage (key);
        settleWrites();
        auto pages = showingOf<ZantorSettings> (main);
        if (!reached || pages.empty())
        {
            ++faults;
            row ("hostile/switcher", "NO (its page did not show)", "-", receivedText (false));
            return;
        }
        auto& page = *pages.front();
        clearWrites();
        testing_support::pressAndRelease (page.getShowButton());
        ZantorShowWindow* window = nullptr;
        if (!testing_support::runMessageLoopUntil ([&]
                                                   { return (window = firstShowing<ZantorShowWindow>()) != nullptr; },
                                                   5000))
        {
            ++faults;
            row ("hostile/show-window", "NO", "-", receivedText());
            return;
        }
        auto& show = window->getPage();
        auto& overlay = show.getOverlay();
        const auto message = [&overlay]() -> juce::String
        {
            const auto text = overlay.title.get();
            return overlay.active.get() && overlay.finished.get() ? text : juce::String();
        };
        const auto closeMessage = [&]
        {
            if (overlay.active.get())
                testing_support::pressAndRelease (overlay.getCloseButton());
            testing_support::runMessageLoopUntil ([&]
                                                  { return !overlay.active.get(); },
                                                  5000);
        };

        // Each logo through the Change button's chooser: refused, and the store untouched.
        const auto logos = made.getChildFile ("logos");
        const auto notMade = makeHostileFiles (HostilePlace::logo, logos);
        for (const auto& c : hostileFilesOf (HostilePlace::logo))
        {
            const auto name = "hostile/logo/" + c.name;
            if (notMade.contains (c.name))
            {
                ++faults;
                row (name, "NOT MADE", "-", "-");
                continue;
            }
            const auto before = filesOn (desk.switcherFiles);
            clearWrites();
            gaps.takeLongestGap();
            testing_support::pressAndRelease (show.getChangeButton());
            const bool chosen = answerChooser (logos.getChildFile (c.name), false);
            const bool told = chosen && testing_support::runMessageLoopUntil ([&]
                                                                              { return message().isNotEmpty(); },
                                                                              60000);
            const auto changed = storeChanges (before);
            pageNote = !chosen ? "THE CHOOSER DID NOT TAKE IT" + nativeChooserNote() : "told \"" + message() + "\"";
            if (!changed.isEmpty())
                pageNote << "; UPLOADED " << changed.joinIntoString (", ");
            const bool refused = told && message().contains (c.refusal) && changed.isEmpty();
            showVerdict (name, refused, *window, window->getLocalBounds());
            closeMessage();
        }

        // Two show folders through Import's question and chooser.
        const auto showsFolder = made.getChildFile ("shows");
        const auto showsNotMade = makeHostileFiles (HostilePlace::show, showsFolder);
        juce::StringArray shows;
        for (const auto& c : hostileFilesOf (HostilePlace::show))
            shows.addIfNotAlreadyThere (c.name.upToFirstOccurrenceOf ("/", false, false));
        for (const auto& showName : shows)
        {
            const auto name = "hostile/show-import/" + showName;
            const auto before = filesOn (desk.switcherFiles);
            clearWrites();
            gaps.takeLongestGap();
            testing_support::pressAndRelease (show.getImportButton());
            const bool chosen = answerAlert ("Continue") && answerChooser (showsFolder.getChildFile (showName), true);
            const bool told = chosen && testing_support::runMessageLoopUntil ([&]
                                                                              { return message().isNotEmpty(); },
                                                                              120000);
            const auto changed = storeChanges (before);
            const auto text = message();
            bool kept = told;
            pageNote = !chosen ? "THE QUESTION OR THE CHOOSER DID NOT TAKE IT" + nativeChooserNote() : "told \"" + text.replace ("\n", " / ") + "\"";
            bool refusedWhole = false;
            for (const auto& c : hostileFilesOf (HostilePlace::show))
            {
                if (c.name.upToFirstOccurrenceOf ("/", false, false) != showName || c.heldSeconds >= 0)
                    continue;
                kept = kept && text.contains (c.refusal) && !showsNotMade.contains (c.name);
                refusedWhole = refusedWhole || c.name.endsWith (".zantorx");
                // Nothing of a refused file on the card, under any name of its own.
                for (const auto& path : changed)
                    if (juce::File ("/" + path).getFileName() == juce::File ("/" + c.name).getFileName())
                    {
                        kept = false;
                        pageNote << "; UPLOADED " << path;
                    }
            }
            if (refusedWhole && !changed.isEmpty())
            {
                kept = false;
                pageNote << "; THE STORE CHANGED: " << changed.joinIntoString (", ");
            }
            // An import that goes on loads the show it uploaded: the gesture's writes.
            showVerdict (name, kept, *window, window->getLocalBounds(), refusedWhole ? juce::StringArray() : juce::StringArray{"/"});
            closeMessage();
        }
        window->closeButtonPressed();
        testing_support::runMessageLoopUntil ([window]
                                              { return !window->isShowing(); },
                                              5000);

        // The media library of the scene builder: each file dropped on it.
        auto& builderWindow = page.getSceneBuilderWindow();
        knownStall = "the OpenGL context's creation";
        clearWrites();
        gaps.takeLongestGap();
        testing_support::pressAndRelease (page.getSceneBuilderButton());
        auto& library = builderWindow.getSceneBuilder().getMediaLibrary();
        auto& dialogues = builderWindow.getSceneBuilder().getDialogues();
        const bool libraryShown = testing_support::runMessageLoopUntil ([&]
                                                                        { return builderWindow.isShowing() && builderWindow.activeDeviceUID.get() != emptySessionKey && !library.getAcceptedExtensions().empty(); },
                                                                        20000);
        showPage ("hostile/media-library", libraryShown, builderWindow, builderWindow.getLocalBounds());
        const auto media = made.getChildFile ("media");
        const auto mediaNotMade = makeHostileFiles (HostilePlace::media, media);
        for (const auto& c : hostileFilesOf (HostilePlace::media))
        {
            if (!libraryShown)
                break;
            const auto name = "hostile/media-drop/" + c.name;
            const auto path = media.getChildFile (c.name).getFullPathName();
            const auto before = filesOn (desk.switcherFiles);
            clearWrites();
            gaps.takeLongestGap();
            const bool taken = !mediaNotMade.contains (c.name) && library.isInterestedInFileDrag ({path});
            if (taken)
                library.filesDropped ({path}, library.getWidth() / 2, library.getHeight() / 2);
            const bool told = taken && testing_support::runMessageLoopUntil ([&]
                                                                             { return library.getChecksPending() == 0 && dialogues.isShowing(); },
                                                                             60000);
            const auto text = dialogues.getMessageEditor().getText();
            // An upload that slipped through would be queued once the check ended.
            settle();
            const auto changed = storeChanges (before);
            pageNote = !taken ? juce::String ("THE LIBRARY DID NOT TAKE THE DROP") : "told \"" + text + "\"";
            if (!changed.isEmpty())
                pageNote << "; UPLOADED " << changed.joinIntoString (", ");
            showVerdict (name, told && text.contains (c.refusal) && changed.isEmpty(), builderWindow, builderWindow.getLocalBounds());
            if (dialogues.isShowing())
                testing_support::pressAndRelease (dialogues.getSecondaryButton());
        }

        // For the end of the run: the same files once more, each check left running for the
        // quit that follows.
        checksForTheQuit = [this, &library, &show, media, logos, libraryShown]
        {
            for (const auto& c : hostileFilesOf (HostilePlace::media))
                if (libraryShown)
                    library.importFiles ({media.getChildFile (c.name).getFullPathName()});
            for (const auto& c : hostileFilesOf (HostilePlace::logo))
                show.checkChosenLogo (logos.getChildFile (c.name).getFullPathName());
            row ("hostile/quit", "asked with " + juce::String (library.getChecksPending()) + " media checks and a logo's running", "-", "-");
        };
    }

    /** A pad's sound: the first console's pads editor, a new sound pad, and each file
        dropped on its sound page. A sound lands no longer than its bytes hold; a file that
        cannot be a sound is refused with the card's reason and leaves the pad as it was. */
    void visitHostilePadSounds (const juce::File& made)
    {
        size_t consoleSlot = desk.getSlots().size();
        for (size_t i = 0; i < desk.getSlots().size() && consoleSlot == desk.getSlots().size(); ++i)
            if (desk.getSlots()[i].device->console)
                consoleSlot = i;
        if (consoleSlot == desk.getSlots().size() || !desk.givesDrives())
        {
            row ("hostile/pad-sound", "no (no console with pad storage on this desk)", "-", "-");
            return;
        }
        auto& slot = desk.getSlots()[consoleSlot];
        plugConsole (consoleSlot);
        const auto keys = slot.plugged != nullptr ? tilesOf (*slot.plugged) : std::vector<UID>{};
        const auto pageName = "hostile/" + juce::String (slot.device->name);
        clearWrites();
        if (keys.empty() || !clickTile (keys.front()) || !waitForPage (keys.front()))
        {
            ++faults;
            row (pageName, "NO (its page did not show)", "-", receivedText (false));
            return;
        }
        settleWrites();
        HalvexHomePanel::HomeButton* padsButton = nullptr;
        for (auto* b : showingOf<HalvexHomePanel::HomeButton> (main))
            if ((HalvexUIMode)b->getType() == HalvexUIMode::CustomizePads && b->isEnabled())
                padsButton = b;
        if (padsButton == nullptr)
        {
            row (pageName + "/pads", "no (the console has no pads editor)", "-", receivedText (false));
            return;
        }
        if (openSub (pageName + "/pads", *padsButton, [this]() -> juce::Component*
                     { return engine.halvexUIMode.get() == HalvexUIMode::CustomizePads ? firstShowing<CustomizePadsPage>() : nullptr; }) == nullptr)
            return;
        auto* editor = firstShowing<CustomizePadsPage>();
        if (editor == nullptr || !enterTransferMode (*editor, pageName))
            return;
        const int padIndex = makeSoundPad (*editor, pageName);
        if (padIndex < 0)
            return;
        PluggedDevice* console = slot.plugged.get();
        const bool mounted = testing_support::runMessageLoopUntil ([&]
                                                                   { return console->padStorage() != juce::File() && engine.getSession().getConsoleState (engine.pageDevice.get()).drivePath.get().isNotEmpty(); },
                                                                   10000);
        if (!mounted)
        {
            ++faults;
            row (pageName + "/pad-sound", "NO pad storage found", "-", receivedText());
            return;
        }
        const auto storage = console->padStorage();
        const auto sounds = made.getChildFile ("sounds");
        const auto notMade = makeHostileFiles (HostilePlace::padSound, sounds);
        auto& assigner = engine.getPadAssigner();
        std::vector<PadAssigner::State> ends;
        sigslot::scoped_connection ending = assigner.finished.connect ([&] (PadAssigner::State s)
                                                                       { ends.push_back (s); });
        const juce::StringArray soundWrites{"padFilePath", "padName", "padIsInternal", "remountPadStorage", "PAD", "pad"};
        for (const auto& c : hostileFilesOf (HostilePlace::padSound))
        {
            const auto name = pageName + "/pad-sound/" + c.name;
            const auto keptFiles = filesOn (storage);
            const auto keptPad = padText (*console, padIndex);
            const auto endsBefore = ends.size();
            clearWrites();
            gaps.takeLongestGap();
            const bool dropped = !notMade.contains (c.name) && dropSound (*editor, sounds.getChildFile (c.name));
            const bool ended = dropped && testing_support::runMessageLoopUntil ([&]
                                                                                { return ends.size() > endsBefore; },
                                                                                120000);
            settleWrites();
            const auto state = ended ? ends.back() : PadAssigner::Idle;
            // The step, its picture and the message loop throughout; what the pad and the card
            // hold is read after it, by the desk, outside the step's gaps.
            showPage (name, true, main, main.getLocalBounds(), c.heldSeconds >= 0 ? soundWrites : juce::StringArray());
            juce::String verdict;
            bool right = false;
            if (c.heldSeconds < 0 && c.refusal.isEmpty())
            {
                right = !dropped && filesOn (storage) == keptFiles && padText (*console, padIndex) == keptPad;
                verdict = dropped ? "THE PAGE TOOK THE DROP" : "the page does not take the drop";
            }
            else if (c.heldSeconds >= 0)
            {
                // The sound on the pad, as the console plays it: its length as the program's
                // own readers count it.
                const auto onPad = storage.getChildFile (juce::String (padIndex + 1))
                                       .getChildFile (console->padRecord (padIndex).getProperty ("padFilePath").toString().fromLastOccurrenceOf ("/", false, false));
                juce::AudioFormatManager formats;
                registerProgramAudioFormats (formats);
                const auto reader = onPad.existsAsFile() ? openAudioFileReader (formats, onPad) : nullptr;
                const double seconds = reader != nullptr && reader->sampleRate > 0 ? (double)reader->lengthInSamples / reader->sampleRate : -1.0;
                right = state == PadAssigner::Finished && seconds > 0 && seconds <= c.heldSeconds + 0.01;
                verdict = (state == PadAssigner::Finished ? "landed at " + juce::String (seconds, 2) + " s" : "ENDED " + juce::String ((int)state)) + " (its bytes hold " + juce::String (c.heldSeconds, 2) + " s); the pad: " + padText (*console, padIndex);
            }
            else
            {
                const auto card = main.getJobOverlay().progressLookAndFeel.get();
                const auto told = card.title + " / " + card.message;
                right = state == PadAssigner::Failed && told.contains (c.refusal) && filesOn (storage) == keptFiles && padText (*console, padIndex) == keptPad;
                verdict = (state == PadAssigner::Failed ? "refused: \"" : "ENDED " + juce::String ((int)state) + ": \"") + told + "\"";
                if (padText (*console, padIndex) != keptPad || filesOn (storage) != keptFiles)
                    verdict << "; THE PAD CHANGED";
            }
            faults += right ? 0 : 1;
            row (name + " (the pad)", right ? verdict : "WRONG: " + verdict, "-", "-");
            if (auto* dismiss = jobCardButton(); dismiss != nullptr && main.getJobOverlay().isVisible())
                testing_support::pressAndRelease (*dismiss);
            testing_support::runMessageLoopUntil ([&]
                                                  { return !main.getJobOverlay().isVisible(); },
                                                  5000);
        }
    }

    void row (const juce::String& page, const juce::String& reached, const juce::String& painted, const juce::String& received)
    {
        const auto line = page + " | " + reached + " | " + painted + " | " + received;
        std::cout << line << std::endl;
        folder.getChildFile ("pages.txt").appendText (line + "\n");
    }

    CorvaneApplication& app;
    Desk& desk;
    juce::File folder;
    MainComponent& main;
    CorvaneEngine& engine;
    GapWatch gaps;
    /** Why the next page's opening may stall the message loop, when that is known and not
        the application's to mend; empty otherwise. */
    juce::String knownStall;
    /** What the next page's row adds to "yes" (what the page was checked to show); empty
        otherwise. */
    juce::String pageNote;
    /** Starts the hostile run's last checks (set once the switcher's pages were reached). */
    std::function<void()> checksForTheQuit;
    /** What a pads editor's gestures ask the console for. */
    const juce::StringArray padWrites{"transferMode", "PAD", "pad"};
    int faults = 0;
    int pages = 0;
};
} // namespace

int runTour (CorvaneApplication& app, Desk& desk, const juce::File& folder)
{
    if (app.getMainWindow() == nullptr || app.getEngine() == nullptr)
        return 1;
    return Tour (app, desk, folder).run();
}

int runHostileFiles (CorvaneApplication& app, Desk& desk, const juce::File& folder)
{
    if (app.getMainWindow() == nullptr || app.getEngine() == nullptr)
        return 1;
    return Tour (app, desk, folder).runHostile();
}
} // namespace desk
