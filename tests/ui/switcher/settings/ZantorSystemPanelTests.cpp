// The system page of the switcher's device configuration against a switcher in a real session
// slot: which sub-page is active for `active` and `mode`, and in which order the sub-pages
// wake and sleep; the frame driving it; the information page's texts for the selected
// switcher, for no switcher and for a key no slot holds.

#include "ZantorSettingsPageRig.h"

#include "switcher/ZantorInfo.h"
#include "ui/common/AppVersion.h"
#include "ui/switcher/settings/ZantorBluetoothPanel.h"
#include "ui/switcher/settings/ZantorDeviceConfig.h"
#include "ui/switcher/settings/ZantorNetworkPanel.h"
#include "ui/switcher/settings/ZantorOutputsPanel.h"
#include "ui/switcher/settings/ZantorSystemPanel.h"
#include "ui/switcher/settings/ZantorTimeAndDatePanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace switcher_testing;

namespace
{
using UID = BaseSessionInfo::UID;
using Mode = ZantorSystemPanel::Mode;

// Gives the tests a system page bound to a switcher and reads its state back in a form that is
// easy to compare. The inputs are the page's `active` and `mode` and the selected switcher's key;
// the results are each sub-page's `active`, its visibility and the information texts. The helpers
// below list the sub-pages in one fixed order, network, date and time, Bluetooth, info, so
// position i means the same sub-page in all of them.
struct SystemPageTest : ZantorFramePageFixture<ZantorSystemPanel, false>
{
    ZantorSystemPanel::InfoPanel& info() { return panel->getInfoPanel(); }

    /** The `active` of network, date and time, Bluetooth and info as "1000". */
    std::string actives()
    {
        std::string s;
        // One digit is added per sub-page in list order, so "0010" means that Bluetooth alone is
        // active.
        for (auto* a : subPageActives())
            s += a->get() ? '1' : '0';
        return s;
    }

    // The pointers refer to properties inside the panel, so they are valid only as long as the
    // panel exists. The order has to stay the same as in subPages(), because the tests pair both
    // lists by index.
    std::vector<Property_Base<bool>*> subPageActives()
    {
        return {&panel->getNetworkPanel().active, &panel->getTimeAndDatePanel().active, &panel->getBluetoothPanel().active, &info().active};
    }

    std::vector<juce::Component*> subPages()
    {
        return {&panel->getNetworkPanel(), &panel->getTimeAndDatePanel(), &panel->getBluetoothPanel(), &info()};
    }

    /** The value line of an information row. */
    juce::String rowValue (int row) { return info().getRow (row).getText().fromFirstOccurrenceOf ("\n", false, false); }
};

/** Records every change of the sub-pages' `active`, as "network+" or "bluetooth-". */
struct ActiveLog
{
    // Declared before the connections, so these are released first when the log goes away and no
    // handler can write to a destroyed list.
    std::vector<std::string> events;
    std::vector<sigslot::scoped_connection> connections;

    // The handler keeps a pointer to this log, so the log must stay where it is while it is
    // watching. The name is copied into the handler and need not outlive the call.
    void watch (Property_Base<bool>& active, const std::string& name)
    {
        connections.emplace_back (active.changed.connect ([this, name] (bool on)
                                                          { events.push_back (name + (on ? "+" : "-")); }));
    }
};
} // namespace

// ---- the page: active and mode ---------------------------------------------------------------

TEST_F (SystemPageTest, ActiveAndModeMakeExactlyTheChosenSubPageActive)
{
    struct Step
    {
        const char* name;
        std::function<void()> change;
        bool page;
        std::string active; // network, date and time, Bluetooth, info
    };
    // The steps run in order on one panel, each starting from the state the last one left. Hidden
    // does not always mean that no sub-page is active: it is "1000" before the first showing,
    // "0000" right after a deactivation that follows a showing, and "0010" once a mode is chosen
    // while still hidden.
    const Step steps[] = {
        {"built: the network page active inside the hidden page", [] {}, false, "1000"},
        {"the first deactivation changes nothing", [&]
         { panel->active.set (false); },
         false, "1000"},
        {"a mode set while inactive takes effect inside", [&]
         { panel->mode.set (Mode::DateAndTime); },
         false, "0100"},
        {"activated", [&]
         { panel->active.set (true); },
         true, "0100"},
        {"Bluetooth", [&]
         { panel->mode.set (Mode::Bluetooth); },
         true, "0010"},
        {"info", [&]
         { panel->mode.set (Mode::Info); },
         true, "0001"},
        {"the same mode again", [&]
         { panel->mode.set (Mode::Info); },
         true, "0001"},
        {"the unused value 3: none", [&]
         { panel->mode.set (Mode (3)); },
         true, "0000"},
        {"network", [&]
         { panel->mode.set (Mode::Network); },
         true, "1000"},
        {"deactivated: none", [&]
         { panel->active.set (false); },
         false, "0000"},
        {"a mode set while deactivated after showing", [&]
         { panel->mode.set (Mode::Bluetooth); },
         false, "0010"},
        {"reactivated: the mode's sub-page", [&]
         { panel->active.set (true); },
         true, "0010"},
    };
    for (const auto& s : steps)
    {
        s.change();
        EXPECT_EQ (panel->isVisible(), s.page) << s.name;
        EXPECT_EQ (actives(), s.active) << s.name;
        for (auto* page : subPages())
        {
            // Bounds and parent are checked for all four sub-pages in each step, so the hidden
            // ones have to be laid out and attached as well.
            EXPECT_EQ (page->getBounds(), panel->getLocalBounds()) << s.name;
            EXPECT_EQ (page->getParentComponent(), panel.get()) << s.name;
        }
        const auto a = subPageActives();
        // Visibility has to follow `active` even while the whole page is hidden; isVisible()
        // reports the component's own flag, not whether its parent is showing.
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ (subPages()[i]->isVisible(), a[i]->get()) << s.name << " sub-page " << i;
    }
}

TEST_F (SystemPageTest, SubPagesWakeAndSleepInTheirFixedOrder)
{
    struct Case
    {
        Mode from, to;
        std::vector<std::string> events;
    };
    // Network, date and time, Bluetooth, info: each is set in this order.
    const Case cases[] = {
        {Mode::Bluetooth, Mode::Network, {"network+", "bluetooth-"}},
        {Mode::Network, Mode::Bluetooth, {"network-", "bluetooth+"}},
        {Mode::Info, Mode::DateAndTime, {"date+", "info-"}},
        {Mode::DateAndTime, Mode::Info, {"date-", "info+"}},
        {Mode::Info, Mode::Info, {}},
    };
    panel->active.set (true);
    for (const auto& c : cases)
    {
        // The starting mode is set before the log exists, so the changes it causes are not
        // recorded.
        panel->mode.set (c.from);
        // A new log for each case begins empty, and its connections end with the pass, so no case
        // sees the events of another.
        ActiveLog log;
        log.watch (panel->getNetworkPanel().active, "network");
        log.watch (panel->getTimeAndDatePanel().active, "date");
        log.watch (panel->getBluetoothPanel().active, "bluetooth");
        log.watch (info().active, "info");
        panel->mode.set (c.to);
        EXPECT_EQ (log.events, c.events) << (int)c.from << " to " << (int)c.to;
    }
}

TEST_F (SystemPageTest, APageBuiltInTheNetworkModeHasItsNetworkPageActiveAtOnce)
{
    // Neither `active` nor `mode` is set on this page, so the state checked below comes from
    // construction alone.
    ZantorSystemPanel built (session.get(), &selected);
    EXPECT_EQ (built.mode.get(), Mode::Network);
    EXPECT_TRUE (built.getNetworkPanel().active.get());
    EXPECT_TRUE (built.getNetworkPanel().isVisible());
    EXPECT_FALSE (built.isVisible());
    EXPECT_FALSE (built.getBluetoothPanel().active.get());
    EXPECT_FALSE (built.getInfoPanel().active.get());
    EXPECT_FALSE (built.getTimeAndDatePanel().active.get());
}

// ---- through the frame -----------------------------------------------------------------------

TEST_F (SystemPageTest, TheFrameActivatesThePageAfterTheOutputsPageSleepsAndItsButtonsChooseTheSubPage)
{
    // Starts in the audio mode, in which the outputs page is active, so that the change to the
    // system mode has a page to put to sleep.
    Property_Base<ZantorUIMode> uiMode{ZantorUIMode::audio};
    ZantorDeviceConfig frame (*session, selected, uiMode);
    frame.setSize (1000, 700);
    auto& system = frame.getSystemPanel();
    EXPECT_FALSE (system.isVisible());
    EXPECT_FALSE (system.active.get());
    EXPECT_TRUE (frame.getOutputsPanel().active.get());

    // Both pages write into one list, which makes the order between them visible; two separate
    // lists would show only that each had changed.
    std::vector<std::string> events;
    sigslot::scoped_connection a = frame.getOutputsPanel().active.changed.connect ([&] (bool on)
                                                                                   { events.push_back (on ? "outputs+" : "outputs-"); });
    sigslot::scoped_connection b = system.active.changed.connect ([&] (bool on)
                                                                  { events.push_back (on ? "system+" : "system-"); });
    uiMode.set (ZantorUIMode::system);
    EXPECT_EQ (events, (std::vector<std::string>{"outputs-", "system+"}));
    EXPECT_TRUE (system.isVisible());
    EXPECT_EQ (system.getBounds(), frame.getOutputsPanel().getBounds());

    // Buttons belonging to other pages are skipped. For the system page's own buttons, the
    // expected mode is the value stored with the button, so the test follows the frame's table
    // instead of repeating it.
    for (int i = 0; i < frame.getNumSubModeButtons(); ++i)
    {
        const auto& sub = frame.getSubMode (i);
        if (sub.page != ZantorUIMode::system)
            continue;
        frame.getSubModeButton (i).triggerClick();
        testing_support::deliverPostedMessages();
        EXPECT_EQ ((int)system.mode.get(), sub.value) << frame.getSubModeButton (i).getButtonText();
        EXPECT_FLOAT_EQ (frame.getSubModeButton (i).getAlpha(), 1.0f);
    }
    // The loop leaves the mode of the last system button it pressed, which is Info, and the checks
    // below rely on that.
    EXPECT_EQ (system.mode.get(), Mode::Info);
    EXPECT_TRUE (system.getInfoPanel().isVisible());

    uiMode.set (ZantorUIMode::video);
    EXPECT_FALSE (system.isVisible());
    // Leaving the system mode has to put the chosen sub-page to sleep too, not just hide the page
    // around it.
    EXPECT_FALSE (system.getInfoPanel().active.get());
}

TEST_F (SystemPageTest, TheBluetoothSubPageIsDiscoverableExactlyWhileChosenInTheShownPage)
{
    panel->active.set (true);
    // Taken while the network sub-page is chosen in the active page, so the first message counted
    // is the one caused by choosing Bluetooth.
    const auto mark = settledMark (*rig);
    panel->mode.set (Mode::Bluetooth);
    EXPECT_EQ (rig->receivedSince (mark, 1), (juce::StringArray{"/device/bt/discover i:1"}));
    // Another sub-page, then the whole page hidden with Bluetooth chosen again.
    panel->mode.set (Mode::Network);
    panel->mode.set (Mode::Bluetooth);
    // Bluetooth stays the chosen mode here; hiding the page is enough to end discovery.
    panel->active.set (false);
    // One message per change since the mark: chosen 1, network 0, chosen again 1, page hidden 0.
    // The first is the message already checked above, since both comparisons count from the same
    // mark.
    const juce::StringArray expected{"/device/bt/discover i:1", "/device/bt/discover i:0", "/device/bt/discover i:1", "/device/bt/discover i:0"};
    EXPECT_EQ (rig->receivedSince (mark, 4), expected);
    // The count of four above is met as soon as they arrive. This second comparison shows that no
    // further message follows them.
    EXPECT_EQ (rig->quietSince (mark), expected);
}

// ---- the information page --------------------------------------------------------------------

TEST_F (SystemPageTest, InfoShowsTheSelectedSwitchersSerialAndFirmwareAndTheApplicationsVersion)
{
    auto& booth = useSecondSwitcher();
    booth.slot().zantor->softwareVersion.set ("2.0.01.100");
    // A well-formed switcher key that differs from the empty one only in matching no slot, so both
    // ways of finding no switcher are covered.
    const UID unknown{77, DeviceClass::zantor};
    struct Case
    {
        const char* name;
        UID key;
        juce::String serial, firmware;
    };
    const Case cases[] = {
        {"the first switcher", rig->key, "ZT-0001", "1.2.03.400"},
        {"the second switcher", booth.key, "ZT-0002", "2.0.01.100"},
        {"no switcher", emptySessionKey, "", ""},
        {"a key no slot holds", unknown, "", ""},
        {"the first again", rig->key, "ZT-0001", "1.2.03.400"},
    };
    // The page is shown once before the loop, so within it the changing key alone has to refresh
    // the texts.
    panel->mode.set (Mode::Info);
    panel->active.set (true);
    ASSERT_TRUE (info().isVisible());
    for (const auto& c : cases)
    {
        selected.set (c.key);
        EXPECT_EQ (info().getSerialNumberText(), c.serial) << c.name;
        EXPECT_EQ (info().getFirmwareText(), c.firmware) << c.name;
        // A row holds its caption and its value separated by a line break. Without a switcher the
        // caption and the break remain and only the value is empty.
        EXPECT_EQ (info().getRow (0).getText(), "Serial Number\n" + c.serial) << c.name;
        EXPECT_EQ (info().getRow (1).getText(), "Device Firmware\n" + c.firmware) << c.name;
        // The software version is the application's own, so it has to stay in place even when no
        // switcher is found.
        EXPECT_EQ (info().getRow (2).getText(), "Software Version\n" + getAppVersionString()) << c.name;
    }
    EXPECT_TRUE (getAppVersionString().isNotEmpty());
    EXPECT_EQ (info().getTitle().getText(), "Info");
    EXPECT_TRUE (ZantorSystemPanel::InfoPanel::getResetNote().getText().startsWith ("Reset Device\n\nThis device can only be reset via the hardware."));
}

TEST_F (SystemPageTest, InfoTakesCopiesWhenItBindsAndDropsThemWhenHidden)
{
    panel->mode.set (Mode::Info);
    panel->active.set (true);
    EXPECT_EQ (info().getFirmwareText(), "1.2.03.400");

    // A new firmware text in the same record shows at the next binding, not before.
    rig->slot().zantor->softwareVersion.set ("1.3.00.001");
    // The texts are copied at binding, so changing the record under the same key does not reach
    // the page by itself.
    EXPECT_EQ (info().getFirmwareText(), "1.2.03.400");
    panel->mode.set (Mode::Network);
    // Choosing another sub-page puts the information page to sleep, which empties its texts rather
    // than keeping the old copies.
    EXPECT_EQ (info().getFirmwareText(), "");
    EXPECT_EQ (info().getSerialNumberText(), "");
    // Hidden, it follows no selection.
    selected.set (emptySessionKey);
    // The key changes and returns while the page is asleep. An active page would bind again here
    // and show the serial number.
    selected.set (rig->key);
    EXPECT_EQ (info().getSerialNumberText(), "");
    // Waking binds again, and only now does the firmware text set earlier appear.
    panel->mode.set (Mode::Info);
    EXPECT_EQ (info().getFirmwareText(), "1.3.00.001");
    EXPECT_EQ (info().getSerialNumberText(), "ZT-0001");
}

TEST_F (SystemPageTest, AVeryNarrowInfoPageKeepsItsTitleAndNoteWidthsAtZero)
{
    // The widths lie on both sides of the fixed margins of 42 and 146. At 20 both results stop at
    // 0, at 100 the title gets 58 while the note stops at 0, and at 751 they get 709 and 605.
    for (int width : {0, 20, 100, 751})
    {
        // The size is set on the information page directly, bypassing the layout of the page
        // around it, so widths can be tried that the surrounding page would not give.
        info().setSize (width, 611);
        EXPECT_GE (info().getTitle().getWidth(), 0) << width;
        EXPECT_EQ (info().getTitle().getWidth(), juce::jmax (0, width - 42)) << width;
        EXPECT_GE (info().getResetNoteBounds().getWidth(), 0) << width;
        EXPECT_EQ (info().getResetNoteBounds().getWidth(), juce::jmax (0, width - 146)) << width;
    }
}
