#include "DeskTour.h"

#include "core/CorvaneEngine.h"
#include "ui/shell/CorvaneApplication.h"
#include "ui/shell/DeviceComponent.h"
#include "ui/shell/DeviceListPanel.h"
#include "ui/settings/AppSettings.h"
#include "ui/shell/MainComponent.h"
#include "ui/shell/MainComponentOverlays.h"
#include "ui/shell/SidebarPanel.h"
#include "ui/update/FirmwareUpdateWindow.h"

#include "support/ComponentClicks.h"
#include "support/MessageLoop.h"

#include <iostream>
#include <set>

namespace desk
{
namespace
{
using UID = BaseSessionInfo::UID;

/** Measures the longest pause of the message loop: a timer that should come every 10 ms. The
    tour's own picture taking is left out. */
class GapWatch final : private juce::Timer
{
public:
    GapWatch() { startTimer (10); }
    ~GapWatch() override { stopTimer(); }

    /** Returns the longest gap since the last call, in ms, and starts measuring afresh. */
    double takeLongestGap()
    {
        timerCallback();
        const auto gap = longest;
        longest = 0;
        return gap;
    }

    /** Forgets the time spent since the last tick (the tour's own work). */
    void skip() { last = juce::Time::getMillisecondCounterHiRes(); }

private:
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        if (last > 0)
            longest = juce::jmax (longest, now - last);
        last = now;
    }

    double last = 0, longest = 0;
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

class Tour
{
public:
    Tour (CorvaneApplication& a, Desk& d, const juce::File& f)
        : app (a), desk (d), folder (f), main (a.getMainWindow()->getMainComponent()), engine (*a.getEngine())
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

    void waitForEveryTile()
    {
        testing_support::runMessageLoopUntil ([this]
                                              {
            for (auto& s : desk.getSlots())
                if (s.plugged != nullptr && tilesOf (*s.plugged).empty())
                    return false;
            return true; },
                                              20000);
    }

    /** Clicks the tile as a user does; false when there is none. */
    bool clickTile (UID key)
    {
        for (auto* tile : main.getSidebar().getDeviceList().getTiles())
            if (tile->key == key)
            {
                testing_support::pressAndRelease (*tile);
                return true;
            }
        return false;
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
        int count = -1;
        auto changedAt = juce::Time::getMillisecondCounter();
        testing_support::runMessageLoopUntil ([&]
                                              {
            int now = 0;
            for (auto& s : desk.getSlots())
                if (s.plugged != nullptr)
                    now += s.plugged->writes().size();
            if (now != count)
                count = now, changedAt = juce::Time::getMillisecondCounter();
            return juce::Time::getMillisecondCounter() - changedAt >= 800; },
                                              10000);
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
    }

    /** What every device received since the writes were last cleared; empty when nothing. */
    juce::String receivedText (bool countAsFault = true)
    {
        juce::StringArray all;
        for (auto& s : desk.getSlots())
            if (s.plugged != nullptr)
                if (const auto w = s.plugged->writes(); !w.isEmpty())
                    all.add (juce::String (s.device->name) + ": " + w.joinIntoString (" ").substring (0, 300));
        if (all.isEmpty())
            return "nothing";
        if (countAsFault)
            ++faults;
        return "UNASKED " + all.joinIntoString ("; ");
    }

    /** Saves the picture of `c` and says whether its area `painted` shows anything. */
    bool picture (juce::Component& c, const juce::String& name, juce::Rectangle<int> painted)
    {
        const auto image = c.createComponentSnapshot (c.getLocalBounds());
        auto file = folder.getChildFile (juce::File::createLegalFileName (name) + ".png");
        file.deleteFile();
        juce::PNGImageFormat png;
        if (auto out = file.createOutputStream())
            png.writeImageToStream (image, *out);
        gaps.skip();
        ++pages;
        return distinctColours (image, painted) >= 4;
    }

    juce::Rectangle<int> pageArea() const { return main.getLocalBounds().withTrimmedLeft (MainComponent::sidebarWidth); }

    /** Shows one page and writes its row. */
    void showPage (const juce::String& name, bool reached, juce::Component& c, juce::Rectangle<int> area)
    {
        if (!reached)
        {
            ++faults;
            row (name, "NO", "-", receivedText());
            return;
        }
        settle();
        const bool painted = picture (c, name, area);
        faults += painted ? 0 : 1;
        const auto gap = gaps.takeLongestGap();
        juce::String gapText;
        if (gap > 100.0)
        {
            ++faults;
            gapText = " (message loop stalled " + juce::String (juce::roundToInt (gap)) + " ms)";
        }
        row (name, "yes" + gapText, painted ? "yes" : "NOTHING", receivedText());
    }

    void visitDevice (size_t index)
    {
        auto& slot = desk.getSlots()[index];
        if (slot.device->console)
            plugConsole (index);
        if (slot.plugged == nullptr)
            return;
        clearWrites();
        const auto keys = tilesOf (*slot.plugged);
        if (keys.empty() && slot.device->unlisted)
        {
            row (slot.device->name, "no tile of its own (its charging case is not plugged)", "-", receivedText());
            return;
        }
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
        }

        // Unplugged while its page is open, then plugged back.
        const auto key = keys.front();
        const bool reached = clickTile (key) && waitForPage (key);
        if (!reached)
            return;
        settle();
        clearWrites();
        gaps.takeLongestGap();
        desk.unplug (index);
        const bool gone = testing_support::runMessageLoopUntil ([&]
                                                                { return !hasTile (key); },
                                                                10000);
        desk.plug (index);
        const bool back = testing_support::runMessageLoopUntil ([&]
                                                                { return !tilesOf (*desk.getSlots()[index].plugged).empty(); },
                                                                20000);
        const auto newKeys = tilesOf (*desk.getSlots()[index].plugged);
        const bool pageBack = !newKeys.empty() && waitForPage (newKeys.front(), 5000);
        const auto name = juce::String (slot.device->name) + "-replugged";
        const auto gap = gaps.takeLongestGap();
        settle();
        const bool painted = picture (main, name, pageArea());
        juce::String reachedText = juce::String (gone ? "tile left" : "TILE STAYED") + ", " + (back ? "tile back" : "NO TILE")
                                   + ", " + (pageBack ? "page back" : "page not back");
        if (!gone || !back)
            ++faults;
        if (gap > 100.0)
        {
            ++faults;
            reachedText << " (message loop stalled " << juce::roundToInt (gap) << " ms)";
        }
        // What a device is sent when it arrives is the application's start with it, not the
        // page's: listed, not counted.
        row (name, reachedText, painted ? "yes" : "nothing", receivedText (false));
    }

    void visitRecordings()
    {
        clearWrites();
        gaps.takeLongestGap();
        const bool reached = clickTile (MainComponent::localRecordingsKey)
                             && testing_support::runMessageLoopUntil ([&]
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
} // namespace desk
