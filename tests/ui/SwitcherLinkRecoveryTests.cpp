// The switcher's link heals by itself: the running application with the switcher's Device
// Configuration page open, against the emulated switcher program over its real ports, which
// is restarted or stopped (SIGSTOP) as a real switcher restarts or hangs. The page comes
// back by itself on the same switcher, without a click, and a setting changed afterwards
// reaches the switcher once.

#include "MainComponentRig.h"
#include "SwitcherFromSidebar.h"

#include "support/SwitcherProgram.h"
#include "switcher/Zantor.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/MainComponentOverlays.h"
#include "ui/shell/RightPanel.h"
#include "ui/switcher/ZantorSettings.h"
#include "ui/switcher/settings/ZantorDeviceConfig.h"
#include "ui/switcher/settings/ZantorDisplayPanel.h"

#include <chrono>

using testing_support::runMessageLoopUntil;

namespace
{
using SteadyClock = std::chrono::steady_clock;

double msSince (SteadyClock::time_point t)
{
    return std::chrono::duration<double, std::milli> (SteadyClock::now() - t).count();
}

/** Runs the message loop for `ms` of real time: the length of an outage, not a wait. */
void runFor (double ms)
{
    const auto start = SteadyClock::now();
    testing_support::runMessageLoopUntil ([&]
                                          { return msSince (start) >= ms; },
                                          (int)ms + 1000);
}
} // namespace

class SwitcherProgramTest : public MainComponentRig
{
protected:
    ~SwitcherProgramTest() override
    {
        // The application lets go of the switcher before the switcher goes.
        component.reset();
        engine.reset();
    }

    /** Starts the program, the engine with discovery on the program's ports (real time
        throughout), selects the switcher by its tile and opens its Device Configuration on
        the display page, as a user would; true once it is there and in step. */
    bool openDeviceConfiguration()
    {
        if (!program.start())
        {
            ADD_FAILURE() << "the switcher program did not start";
            return false;
        }
        settings->ZantorDiscoveryAdapters.set ("loopback");
        settings->ZantorDiscoveryPort.set (program.discoveryPort);
        settings->ZantorPresencePort.set (program.presencePort);
        startEngine();
        ZantorConnectionSettings connection;
        connection.remoteControl.port = program.oscPort;
        connection.meters.port = program.oscPort;
        connection.sftp.port = emulators::findFreeLoopbackPort(); // no file store here
        session().setZantorSettings (connection);

        auto& main = makeComponent();
        slot = openSwitcherFromSidebar (main, session(), key);
        if (slot == nullptr)
        {
            ADD_FAILURE() << "the switcher was not found, selected and in step";
            return false;
        }
        auto& page = main.getRightPanel().getSettingsPage().getZantorPage();
        if (!runMessageLoopUntil ([&]
                                  { return page.deviceKey.get() == key && page.isVisible(); }))
            return false;
        page.getTile (ZantorSettings::Tile::deviceConfiguration).triggerClick();
        testing_support::deliverPostedMessages();
        auto& frame = page.getDeviceConfig();
        testing_support::pressAndRelease (frame.getModeButton (ZantorUIMode::display));
        testing_support::deliverPostedMessages();
        display = &frame.getDisplayPanel();
        return main.zantorUIMode.get() == ZantorUIMode::display && isShownWithin (main, *display);
    }

    /** True while the page is there for the user: the switcher selected on its page, in
        step, nothing over it, the display page showing. */
    bool pageIsBack()
    {
        return slot->zantor->connected.get() && !component->getSyncingOverlay().isVisible() && engine->selectedDevice.get() == key && engine->pageDevice.get() == key && component->zantorUIMode.get() == ZantorUIMode::display && isShownWithin (*component, *display);
    }

    /** The user moves the brightness slider to `value`; returns the lines the program
        received for the display's brightness once everything sent after it has arrived. */
    juce::StringArray moveBrightnessTo (int value)
    {
        const auto mark = program.mark();
        display->getSlider().setValue (value, juce::sendNotificationSync);
        // The page writes at its next tick.
        runMessageLoopUntil ([&]
                             { return session().getZantorInfo (key).device.brightness.get() == (float)value; });
        auto& switcher = *dynamic_cast<Zantor*> (slot->device.get());
        EXPECT_TRUE (program.waitUntilDelivered ([&]
                                                 { return switcher.sendAddress (emulators::SwitcherOscServer::deliveryMarkerAddress); }));
        return program.linesSince (mark, "/device/brightness/display");
    }

    testing_support::SwitcherProgram program{CORVANE_SWITCHER_PROGRAM};
    const UID key{(int32_t)ZantorDevices::parseIpv4Address (program.getAddress()), DeviceClass::zantor};
    Session::DeviceSlot* slot = nullptr;
    ZantorDisplayPanel* display = nullptr;
};

TEST_F (SwitcherProgramTest, ARestartOrAStopOfTheSwitcherBringsThePageBackByItselfAndASettingArrivesOnce)
{
    ASSERT_TRUE (openDeviceConfiguration());
    const int index = session().findSlotIndex (key);
    auto* object = slot->device.get();
    auto& overlay = component->getSyncingOverlay();

    struct Case
    {
        const char* what;
        bool restart; // or a stop (SIGSTOP), which holds the sockets open
        double outageMs;
        int brightness;
    };
    const Case cases[] = {
        {"restarted after 0.3 s", true, 300.0, 21},
        {"restarted after 2 s", true, 2000.0, 42},
        {"restarted after 8 s, longer than discovery's presence limit", true, 8000.0, 63},
        {"stopped for 5 s", false, 5000.0, 84},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (pageIsBack());
        const auto outage = SteadyClock::now();
        if (c.restart)
        {
            ASSERT_TRUE (program.stop());
            // The loss shows: the overlay says the link is being opened again.
            ASSERT_TRUE (runMessageLoopUntil ([&]
                                              { return overlay.isVisible() && overlay.statusText.get() == Zantor::relinkingText(); },
                                              (int)c.outageMs + 2000));
            runFor (c.outageMs - msSince (outage));
            ASSERT_TRUE (program.start());
        }
        else
        {
            ASSERT_TRUE (program.pause());
            runFor (c.outageMs);
            ASSERT_TRUE (program.resume());
        }
        const auto answering = SteadyClock::now();

        ASSERT_TRUE (runMessageLoopUntil ([&]
                                          { return pageIsBack(); },
                                          3000))
            << "the page is back within 3 s of the switcher answering";
        EXPECT_LE (msSince (answering), 3000.0);
        EXPECT_EQ (session().findSlotIndex (key), index) << "the same slot";
        EXPECT_EQ (slot->device.get(), object) << "the same switcher";
        EXPECT_TRUE (overlay.statusText.get().isEmpty());

        EXPECT_EQ (moveBrightnessTo (c.brightness), juce::StringArray ("/device/brightness/display i:" + juce::String (c.brightness)))
            << "a setting changed afterwards reaches the switcher once";
    }
}
