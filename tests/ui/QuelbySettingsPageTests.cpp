// The streaming console's device settings page on an emulated console: its brightness rows
// follow and write the console's GUI record, and its two buttons only ask for the windows.

#include "ui/common/CornerButtons.h"
#include "ui/console/config/BrightnessConfig.h"
#include "ui/console/config/ResetTreeDevicePop.h"
#include "ui/console/quelby/QuelbyDeviceSettings.h"
#include "ui/console/quelby/QuelbyInfoPop.h"

#include "ConsoleInfoPagesRig.h"

#include <gtest/gtest.h>

namespace console_info_pages_tests
{
namespace
{
using Changes = std::vector<juce::String>;

// The page and both windows are made with this area, and the layout numbers at the end of the last
// test follow from its width of 1000.
const juce::Rectangle<int> settingsPageArea{0, 0, 1000, 700};

// The fixture listens to both window signals itself, so a test can count the requests whether or
// not a window is connected. The connections are declared after the signals and vectors they use:
// members are initialised in that order and destroyed in reverse, so the slots are cut first.
struct QuelbySettingsPage : ConsoleInfoPagesRig
{
    sigslot::signal<bool> showResetDevice, showDeviceInfo;
    std::vector<bool> resetRequests, infoRequests;
    sigslot::scoped_connection resetWatch = showResetDevice.connect ([this] (bool shown)
                                                                     { resetRequests.push_back (shown); });
    sigslot::scoped_connection infoWatch = showDeviceInfo.connect ([this] (bool shown)
                                                                   { infoRequests.push_back (shown); });

    // Needs startConsole() to have run, since it dereferences the console's GUI record.
    QuelbyDeviceSettings& build()
    {
        return make<QuelbyDeviceSettings> (settingsPageArea, *gui, interfaceEnabled, showResetDevice, showDeviceInfo);
    }
};
} // namespace

TEST_F (QuelbySettingsPage, TheButtonRowFollowsTheConsolesLevelsWithoutWritingBack)
{
    // The levels are put into the console's state as it starts, so the page meets 60 and 200 while
    // it is being built and not as later changes.
    startConsole (56, [] (juce::ValueTree& state)
                  {
        auto gui = state.getChildWithName ("GUI");
        gui.setProperty ("inactiveButtonsBrightness", 60, nullptr);
        gui.setProperty ("activeButtonsBrightness", 200, nullptr); });
    // A pointer, because the page is made inside the lambda and used after it.
    QuelbyDeviceSettings* page = nullptr;
    expectNoWrites ([&]
                    { page = &build(); });
    auto& row = page->getButtonBrightness();
    EXPECT_EQ (row.inactiveBrightness.get(), 60);
    EXPECT_EQ (row.activeBrightness.get(), 200);

    expectNoWrites ([&]
                    {
        consoleSetsAndArrives ({"GUI"}, "inactiveButtonsBrightness", 100);
        consoleSetsAndArrives ({"GUI"}, "screenDimAfterSeconds", 300); });
    EXPECT_EQ (row.inactiveBrightness.get(), 100);
    EXPECT_EQ (row.activeBrightness.get(), 200);
    // The slider stands at about 99.8 for a level of 100, while the row still holds exactly 100.
    // That small difference must not be written back to the console as a new level.
    EXPECT_NEAR (row.getSlider().getMinValue(), 99.8, 0.01);
    EXPECT_TRUE (page->getDimAfter().getButton (2).isSelected());
}

TEST_F (QuelbySettingsPage, TheRowsWriteTheUsersLevelsAndDelay)
{
    startConsole (56);
    auto& page = build();
    // Drops what was recorded while starting and building, so the lists below hold the user's
    // changes alone.
    forgetReceivedChanges();

    auto& slider = page.getButtonBrightness().getSlider();
    // The synchronous notification runs the slider's listeners before the call returns, so the
    // changes can be read on the next line.
    slider.setMaxValue (slider.getMaxValue() + 2.55 * 10, juce::sendNotificationSync);
    const auto changes = receivedChanges();
    // Stops the test here when nothing arrived, as back() on an empty vector is undefined.
    ASSERT_FALSE (changes.empty());
    EXPECT_TRUE (changes.back().startsWith ("GUI[0].activeButtonsBrightness="));
    // The expected level is computed from where the slider ended up, not from the step asked for,
    // so a value that was snapped or limited still compares correctly.
    EXPECT_EQ ((int)consoleValue ({"GUI"}, -1, "activeButtonsBrightness"), brightnessLevelOf (slider.getMaxValue()));

    click (page.getDimAfter().getButton (1));
    // Exactly one entry is expected, so the slider's changes must have been handed over by the
    // earlier receivedChanges().
    EXPECT_EQ (receivedChanges(), Changes{"GUI[0].screenDimAfterSeconds=60"});
}

TEST_F (QuelbySettingsPage, ItsButtonsOpenTheWindowsAndNothingElse)
{
    startConsole (56);
    auto& page = build();
    auto& reset = make<ResetTreeDevicePop> (settingsPageArea, *systemUpdate, interfaceEnabled);
    auto& info = make<QuelbyInfoPop> (settingsPageArea, consoleTree(), interfaceEnabled);
    // The page only raises a signal; these connections do the opening. The fixture's own watchers
    // stay connected and record the same requests.
    auto toReset = showResetDevice.connect ([&] (bool shown)
                                            { reset.showRequest (shown); });
    auto toInfo = showDeviceInfo.connect ([&] (bool shown)
                                          { info.showRequest (shown); });
    EXPECT_EQ (page.getTitle().getText(), juce::translate ("Device Configuration | Quelby"));

    expectNoWrites ([&]
                    {
        click (page.getInfoButton());
        EXPECT_TRUE (info.isVisible());
        // The open window blocks the page until it is closed, which is why the reset button is
        // clicked only after the info window has gone.
        EXPECT_FALSE (page.isAccessible());
        EXPECT_EQ (info.getCard().getValue (QuelbyInfoComp::mixerBuildRow).getText(), "1.2.3#abc");
        click (info.getCard().getCloseButton());
        EXPECT_TRUE (page.isAccessible());

        click (page.getResetButton());
        EXPECT_TRUE (reset.isVisible());
        // Cancelling keeps the reset from being carried out, so the block as a whole must write
        // nothing.
        click (reset.getCard().getCancelButton()); });
    // One entry each: closing a window sends no false back through the signal.
    EXPECT_EQ (infoRequests, std::vector<bool>{true});
    EXPECT_EQ (resetRequests, std::vector<bool>{true});
    EXPECT_TRUE (interfaceEnabled.get());

    // Layout: the band under the title, the buttons 24 px below it either side of the middle.
    EXPECT_EQ (page.getBand(), juce::Rectangle<int> (0, 104, 1000, 382));
    // Two buttons of 228 with a gap of 10 take 466 pixels, so the row begins at (1000 - 466) / 2 =
    // 267 and the second button at 267 + 228 + 10 = 505. The top is 104 + 382 + 24 = 510.
    EXPECT_EQ (page.getResetButton().getBounds(), juce::Rectangle<int> (267, 510, 228, 47));
    EXPECT_EQ (page.getInfoButton().getBounds(), juce::Rectangle<int> (505, 510, 228, 47));
}
} // namespace console_info_pages_tests
