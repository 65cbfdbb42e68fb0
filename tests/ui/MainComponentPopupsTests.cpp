// The main component's page area and console pop-ups: where they lie, how the shell's
// requests show and hide them, the interface flag they hold while up, and the small
// picture and version functions the tiles and pages use.

#include "MainComponentRig.h"

#include "core/CorvanePropertyEngine.h"
#include "core/DeviceImages.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppVersion.h"
#include "ui/common/FillComponent.h"
#include "ui/common/ProgressOverlay.h"
#include "ui/common/ResetDeviceLockout.h"
#include "ui/common/TDDialogPopup.h"
#include "ui/common/WirelessNames.h"
#include "ui/console/channel/ChanConfigPopup.h"
#include "ui/console/config/ResetTreeDevicePop.h"
#include "ui/console/pads/EffectsPopup.h"
#include "ui/console/quelby/PresentInfoPopup.h"
#include "ui/console/quelby/QuelbyInfoPop.h"
#include "ui/shell/CorvaneUpdateWindow.h"
#include "ui/shell/DeviceClassImages.h"
#include "ui/shell/MainComponentOverlays.h"
#include "ui/shell/RightPanel.h"

#include "support/RenderProbe.h"

using testing_support::argbText;
using testing_support::coloursClose;
using testing_support::KeepRenderOnFailure;
using testing_support::pixelAt;
using testing_support::renderComponent;

namespace
{
using UID = BaseSessionInfo::UID;
// The key that stands for no device: selecting it leaves nothing chosen, and the pending device
// returns to it once a switch is done.
const UID popupsTestNone{-1, 0};
} // namespace

// ---- where they lie -----------------------------------------------------------------------

TEST_F (MainComponentRig, PageAreaAndConsolePopUpsTakeTheirLayersAndAreas)
{
    auto& c = makeComponent();

    // Bottom to top; the page area is the only one of them visible from the start.
    const std::vector<juce::Component*> order{&c.getRightPanel(), &c.getNoDevicesOverlay(), &c.getDimmer(),
                                              &c.getJobOverlay(), &c.getChannelConfigPopup(), &c.getPresentInfoPopup(),
                                              &c.getResetLockout(), &c.getResetTreeDevicePop(), &c.getQuelbyInfoPop(),
                                              &c.getEffectsPopup(), &c.getNewVersionDialog(), &c.getUpdateWindow(),
                                              &c.getSyncingOverlay()};
    // A higher child index lies further in front. Comparing neighbours is enough to fix the whole
    // order, and a failure prints the position of the pair that is out of order.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_LT (c.getIndexOfChildComponent (order[i]), c.getIndexOfChildComponent (order[i + 1])) << i;
    EXPECT_TRUE (c.getRightPanel().isVisible());
    for (juce::Component* popUp : std::initializer_list<juce::Component*>{&c.getChannelConfigPopup(), &c.getPresentInfoPopup(),
                                                                          &c.getResetTreeDevicePop(), &c.getQuelbyInfoPop(), &c.getEffectsPopup()})
    {
        EXPECT_FALSE (popUp->isVisible());
        EXPECT_FALSE (popUp->isOnDesktop()) << "a child window, never a desktop one";
    }

    struct Case
    {
        int width, height;
        juce::Rectangle<int> pageArea;
    };
    // The sidebar takes the first 311 pixels and the page area the rest: 1200 - 311 = 889. In a
    // window narrower than that, the page area starts at the right edge with width 0, never a
    // negative one.
    const Case cases[] = {
        {1200, 649, {311, 0, 889, 649}},
        {311, 400, {311, 0, 0, 400}},
        {250, 400, {250, 0, 0, 400}},
    };
    for (const auto& size : cases)
    {
        c.setSize (size.width, size.height);
        const juce::Rectangle<int> whole (0, 0, size.width, size.height);
        EXPECT_EQ (c.getRightPanel().getBounds(), size.pageArea) << size.width;
        // The channel pop-up shares the page area, so it shrinks to nothing along with it, while
        // the pop-ups below span the window, sidebar included.
        EXPECT_EQ (c.getChannelConfigPopup().getBounds(), size.pageArea) << size.width;
        EXPECT_EQ (c.getEffectsPopup().getBounds(), whole) << size.width;
        EXPECT_EQ (c.getPresentInfoPopup().getBounds(), whole) << size.width;
        EXPECT_EQ (c.getResetTreeDevicePop().getBounds(), whole) << size.width;
        EXPECT_EQ (c.getQuelbyInfoPop().getBounds(), whole) << size.width;
    }
}

TEST_F (MainComponentRig, ChannelPopUpDarkensThePageAreaOnlyAndTheEffectsPopUpTheWholeWindow)
{
    plugMic (53, "MIC-A"); // no overlay over the window
    auto& c = makeComponent();
    // The colours before the pop-ups open serve as the base for the expected ones, so the test
    // does not depend on what the page or the sidebar paints. With the sidebar ending at 311, x =
    // 700 lies in the page area and x = 100 in the sidebar.
    const auto before = renderComponent (c);
    const auto page = pixelAt (before, 700, 600);
    const auto sidebar = pixelAt (before, 100, 600);

    c.openChannelConfig (0);
    {
        const auto image = renderComponent (c);
        KeepRenderOnFailure keep (image, "channel-popup");
        // 0x99 is 153 of 255, a black of 60 %, so a channel value of 100 under the veil comes out
        // as 40.
        EXPECT_TRUE (coloursClose (pixelAt (image, 700, 600), page.overlaidWith (juce::Colour (0x99000000u))))
            << argbText (pixelAt (image, 700, 600)) << " over " << argbText (page);
        EXPECT_TRUE (coloursClose (pixelAt (image, 100, 600), sidebar)) << "the sidebar stays clear";
    }
    // The channel pop-up is closed first so that the next picture shows the effects pop-up alone.
    c.getChannelConfigPopup().showRequest (false);

    c.selectedEffect.set (EffectType::echo);
    {
        const auto image = renderComponent (c);
        KeepRenderOnFailure keep (image, "effects-popup");
        // This veil is lighter: 0x66 is 102 of 255, or 40 %, so a value of 100 comes out as 60. It
        // is probed in the sidebar because that is where the two pop-ups differ.
        EXPECT_TRUE (coloursClose (pixelAt (image, 100, 600), sidebar.overlaidWith (juce::Colour (0x66000000u))))
            << argbText (pixelAt (image, 100, 600)) << " over " << argbText (sidebar);
    }
}

// ---- shown and hidden by the shell's requests ---------------------------------------------

TEST_F (MainComponentRig, ConsolePopUpsFollowTheirRequestsAndHoldTheInterfaceTogether)
{
    auto& c = makeComponent();
    auto& flag = engine->interfaceEnabled;

    // The row holds references, so a const row can still fire the component's own signal and see
    // its own pop-up.
    struct Row
    {
        const char* name;
        sigslot::signal<bool>& request;
        juce::Component& popUp;
    };
    const Row rows[] = {
        {"presentation help", c.showPresentInfo, c.getPresentInfoPopup()},
        {"clear all settings", c.showResetTreeDevice, c.getResetTreeDevicePop()},
        {"device information", c.showQuelbyInfo, c.getQuelbyInfoPop()},
    };
    for (const auto& row : rows)
    {
        row.request (true);
        EXPECT_TRUE (row.popUp.isVisible()) << row.name;
        EXPECT_FALSE (flag.get()) << row.name;
        // The repeated request must not take a second hold on the interface: the single close
        // below has to be enough to bring the flag back to true.
        row.request (true);
        EXPECT_TRUE (row.popUp.isVisible()) << row.name << ": asking again changes nothing";
        row.request (false);
        EXPECT_FALSE (row.popUp.isVisible()) << row.name;
        EXPECT_TRUE (flag.get()) << row.name;
    }

    // Two up at once: the window is given back only when the last one closes.
    c.showPresentInfo (true);
    // Two holds are now taken. Closing the first pop-up leaves one, so the flag stays false until
    // the second is released as well.
    c.showQuelbyInfo (true);
    c.showPresentInfo (false);
    EXPECT_FALSE (flag.get());
    c.showQuelbyInfo (false);
    EXPECT_TRUE (flag.get());

    // The user cannot close them.
    c.showResetTreeDevice (true);
    // The close button's handler is called directly, as a click on it would do; the pop-up has to
    // ignore it and wait for its request.
    c.getResetTreeDevicePop().closeButtonPressed();
    EXPECT_TRUE (c.getResetTreeDevicePop().isVisible());
    c.showResetTreeDevice (false);
}

TEST_F (MainComponentRig, EffectsPopUpFollowsTheSelectedEffectAndHoldsTheInterface)
{
    auto& c = makeComponent();
    auto& popUp = c.getEffectsPopup();
    auto& flag = engine->interfaceEnabled;

    int shows = 0;
    // Only requests to show are counted, not those to hide. The scoped connection is declared
    // after the counter and so is cut before the counter goes out of scope.
    sigslot::scoped_connection counting = popUp.showRequest.connect ([&] (bool visible)
                                                                     { shows += visible ? 1 : 0; });

    c.selectedEffect.set (EffectType::reverb);
    EXPECT_TRUE (popUp.isVisible());
    EXPECT_FALSE (flag.get());
    // Going from one effect to another does not pass through none, so no new show request is sent
    // and the count stays at 1.
    c.selectedEffect.set (EffectType::pitch);
    EXPECT_TRUE (popUp.isVisible());
    EXPECT_EQ (shows, 1) << "another effect keeps the open pop-up, unasked";

    // Escape does not close it; only the request does.
    EXPECT_TRUE (popUp.escapeKeyPressed());
    // The handler above returns true, which reports the key as dealt with although the pop-up
    // stays open.
    EXPECT_TRUE (popUp.isVisible());

    c.selectedEffect.set (EffectType::none);
    EXPECT_FALSE (popUp.isVisible());
    EXPECT_TRUE (flag.get());

    // Its hold is its own: a message dialog still up keeps the window blocked.
    c.selectedEffect.set (EffectType::robot);
    // The effect and the help pop-up each hold the interface here. Clearing the effect gives back
    // one hold only, and the flag turns true when the help pop-up closes too.
    c.showPresentInfo (true);
    c.selectedEffect.set (EffectType::none);
    EXPECT_FALSE (flag.get());
    c.showPresentInfo (false);
    EXPECT_TRUE (flag.get());

    // The pop-up is built over the component's own effect properties.
    EXPECT_EQ (&popUp.getEffectType(), &c.selectedEffect);
    // Addresses are compared, not values: the pop-up must work on the very properties the
    // component owns, or a change on one side would not reach the other.
    EXPECT_EQ (&popUp.getEffectPad(), &c.effectIndex);
}

TEST_F (MainComponentRig, ChannelPopUpOpensOnItsChannelAndClosesOutsideTheAudioSetUp)
{
    auto& c = makeComponent();
    auto& popUp = c.getChannelConfigPopup();
    auto& flag = engine->interfaceEnabled;
    // -1 means that no channel has been chosen yet; channels count from 0.
    EXPECT_EQ (popUp.selectedChannel.get(), -1);

    // The mode is set before the pop-up opens, because a change to another mode closes it.
    engine->halvexUIMode.set (HalvexUIMode::AudioSetup);
    c.openChannelConfig (3);
    EXPECT_EQ (popUp.selectedChannel.get(), 3);
    EXPECT_TRUE (popUp.isVisible());
    EXPECT_FALSE (flag.get());

    // Opening another channel needs no close in between; the open pop-up moves on to the new
    // channel.
    c.openChannelConfig (5);
    EXPECT_EQ (popUp.selectedChannel.get(), 5);

    // The confirmations it listens to are the main component's.
    EXPECT_EQ (&popUp.getAdvancedOffConfirmed(), &c.advancedOffConfirmed);
    // These are identity checks as well: a signal of the same type that belongs to someone else
    // would never deliver the confirmation.
    EXPECT_EQ (&popUp.getDeletePresetConfirmed(), &c.deletePresetConfirmed);
    EXPECT_EQ (&popUp.getSavePresetRequested(), &c.savePresetRequested);

    struct Case
    {
        HalvexUIMode mode;
        bool staysOpen;
    };
    const Case cases[] = {
        {HalvexUIMode::Home, false},
        {HalvexUIMode::TransferRecordings, false},
        {HalvexUIMode::CustomizePads, false},
        {HalvexUIMode::DeviceConfiguration, false},
    };
    for (const auto& mode : cases)
    {
        // Each round returns to the audio set-up and opens the pop-up afresh, so that every mode
        // is tried from the same state and not from the one the previous round left.
        engine->halvexUIMode.set (HalvexUIMode::AudioSetup);
        c.openChannelConfig (1);
        engine->halvexUIMode.set (mode.mode);
        EXPECT_EQ (popUp.isVisible(), mode.staysOpen) << (int)mode.mode;
        // The flag is the opposite of an open pop-up: with staysOpen false the pop-up must be
        // hidden and the interface given back.
        EXPECT_EQ (flag.get(), !mode.staysOpen) << (int)mode.mode;
    }

    // A channel without a source closes it too.
    engine->halvexUIMode.set (HalvexUIMode::AudioSetup);
    c.openChannelConfig (2);
    // The mode stays at the audio set-up here, so the close can only come from the missing source.
    c.getPropertyEngine().noSource();
    EXPECT_FALSE (popUp.isVisible());
    EXPECT_TRUE (flag.get());
}

TEST_F (MainComponentRig, ChangingTheSelectionClosesTheChannelAndEffectsPopUps)
{
    // The microphone is plugged but not yet selected, so that selecting it below is a real change.
    const auto mic = plugMic (53, "MIC-A");
    auto& c = makeComponent();

    engine->halvexUIMode.set (HalvexUIMode::AudioSetup);
    c.openChannelConfig (4);
    c.selectedEffect.set (EffectType::megaphone);
    ASSERT_TRUE (c.getChannelConfigPopup().isVisible());
    ASSERT_TRUE (c.getEffectsPopup().isVisible());

    // Both pop-ups hold the interface at this point. The one change of selection has to release
    // both holds, or the flag would stay false.
    engine->selectedDevice.set (mic);
    EXPECT_FALSE (c.getChannelConfigPopup().isVisible());
    EXPECT_FALSE (c.getEffectsPopup().isVisible());
    EXPECT_TRUE (engine->interfaceEnabled.get());

    // The same effect asked for again opens the pop-up again.
    c.selectedEffect.set (EffectType::megaphone);
    // This covers more than hiding: if the change of selection left the old effect standing,
    // choosing the same one again might count as no change and open nothing.
    EXPECT_TRUE (c.getEffectsPopup().isVisible());
}

// ---- the page area ------------------------------------------------------------------------

TEST_F (MainComponentRig, PageAreaAsksToSelectADeviceOnlyWhenThereIsOneAndNoneIsChosen)
{
    auto& c = makeComponent();
    auto& label = c.getRightPanel().getSelectLabel();
    EXPECT_EQ (label.getText(), "Select a device to get started");
    EXPECT_FALSE (label.isVisible()) << "nothing to select: the no-device overlay speaks";

    // The device arrives after the component was built, so the label has to follow the registry
    // and not just the state at construction.
    const auto mic = plugMic (53, "MIC-A");
    EXPECT_TRUE (label.isVisible());

    engine->selectedDevice.set (mic);
    EXPECT_FALSE (label.isVisible());
    engine->selectedDevice.set (popupsTestNone);
    EXPECT_TRUE (label.isVisible());

    // The local recordings count as an entry as well.
    mics.clear();
    // Clearing the list unplugs the emulated microphone, but the rig stopped the registry's timer,
    // so the loss is noticed only by this scan.
    hid().scan();
    EXPECT_FALSE (label.isVisible());
    // No device is plugged now. The folder alone brings the local recordings into the list, and
    // with them something to select.
    settings->LocalContentsPath.set (folder.dir.getFullPathName());
    EXPECT_TRUE (label.isVisible());
}

TEST_F (MainComponentRig, PageAreaHandsASwitchRequestToTheWatchdog)
{
    auto& c = makeComponent();
    // The key can be worked out before the device exists, since it is made from the vendor,
    // product and serial number. Plugging the same product and serial later gives the same key.
    const auto wanted = keyFor (53, "MIC-LATE");

    // The device is not there yet, so the request is only noted as pending and the timer is left
    // to complete it.
    c.getRightPanel().switchToDevice (wanted);
    EXPECT_EQ (c.pendingDevice.get(), wanted);
    EXPECT_TRUE (c.isTimerRunning());

    plugMic (53, "MIC-LATE");
    // The watchdog reads the rig's manual clock, so time is moved on by hand and the timer's
    // callback is called directly instead of waiting for it.
    clock.advanceMs (1500);
    c.timerCallback();
    EXPECT_EQ (engine->selectedDevice.get(), wanted);
    EXPECT_EQ (c.pendingDevice.get(), popupsTestNone);
}

// ---- pictures and version -----------------------------------------------------------------

TEST (MainComponentPictures, RoleBadgeFollowsTheWirelessClassAtItsFullSize)
{
    struct Case
    {
        uint32_t deviceClass;
        const char* role; // "RX", "TX" or "" for no badge
    };
    // The class numbers follow no simple rule such as odd and even: 10 is a receiver while 12 is a
    // transmitter, and 15, 16 and 18 have no badge although their neighbour 17 does.
    const Case cases[] = {
        {5, "RX"},
        {7, "RX"},
        {10, "RX"},
        {13, "RX"},
        {17, "RX"},
        {6, "TX"},
        {8, "TX"},
        {11, "TX"},
        {12, "TX"},
        {14, "TX"},
        {15, ""},
        {16, ""},
        {18, ""},
        {1, ""},
        {9, ""},
        {19, ""},
        {29, ""},
        {0, ""},
    };
    const auto receiver = getWirelessRoleBadge (5);
    const auto transmitter = getWirelessRoleBadge (6);
    ASSERT_NE (receiver, nullptr);
    ASSERT_NE (transmitter, nullptr);

    auto renderBadge = [] (const juce::Drawable& badge)
    {
        // The image starts transparent and is twice the badge's 20 by 12 in each direction, so the
        // badge fills it without being distorted.
        juce::Image image (juce::Image::ARGB, 40, 24, true);
        juce::Graphics g (image);
        badge.drawWithin (g, {0.0f, 0.0f, 40.0f, 24.0f}, juce::RectanglePlacement::stretchToFit, 1.0f);
        return image;
    };
    auto sameDrawing = [&] (const juce::Drawable& a, const juce::Drawable& b)
    {
        const auto ia = renderBadge (a);
        const auto ib = renderBadge (b);
        // Both images come from renderBadge and have the same size, so the bounds of the first
        // serve for the second.
        for (int y = 0; y < ia.getHeight(); ++y)
            for (int x = 0; x < ia.getWidth(); ++x)
                if (ia.getPixelAt (x, y) != ib.getPixelAt (x, y))
                    return false;
        return true;
    };
    // The two references must differ from each other, otherwise the comparison with them further
    // down would pass for either role.
    EXPECT_FALSE (sameDrawing (*receiver, *transmitter));

    for (const auto& row : cases)
    {
        const auto badge = getWirelessRoleBadge (row.deviceClass);
        EXPECT_EQ (getWirelessRoleText (row.deviceClass), juce::String (row.role)) << row.deviceClass;
        // A class without a role must give a null badge. The row ends there because the checks
        // after it dereference the badge.
        if (std::string (row.role).empty())
        {
            EXPECT_EQ (badge, nullptr) << row.deviceClass;
            continue;
        }
        ASSERT_NE (badge, nullptr) << row.deviceClass;
        EXPECT_EQ (badge->getDrawableBounds(), juce::Rectangle<float> (0.0f, 0.0f, 20.0f, 12.0f)) << row.deviceClass;
        EXPECT_TRUE (sameDrawing (*badge, std::string (row.role) == "RX" ? *receiver : *transmitter)) << row.deviceClass;
    }
}

TEST_F (MainComponentRig, DeviceClassImageTakesTheClassPictureOrTheHidModel)
{
    startEngine();
    // A missing picture counts as an empty rectangle, so two missing pictures would compare as
    // equal; the null check in the loop rules that out first.
    auto boundsOf = [] (const std::unique_ptr<juce::Drawable>& d)
    { return d != nullptr ? d->getDrawableBounds() : juce::Rectangle<float>(); };

    struct Case
    {
        uint32_t deviceClass;
        uint16_t deviceType;
    };
    // Each pair names a device class and the device type whose picture it must share, for example
    // class 5 and type 46.
    const Case cases[] = {{1, 48}, {2, 79}, {3, 56}, {5, 46}, {6, 45}, {7, 70}, {8, 68}, {9, 90}, {10, 88}, {11, 86}, {12, 95}, {13, 97}, {14, 99}, {15, 106}, {16, 105}, {17, 112}, {21, 35}, {22, 28}, {23, 51}, {24, 53}, {25, 58}, {26, 62}, {27, 74}, {28, 76}};
    for (const auto& row : cases)
    {
        // The id is one the registry does not know: the class alone chooses.
        const auto image = getDeviceClassImage ({12345, row.deviceClass}, hid());
        ASSERT_NE (image, nullptr) << row.deviceClass;
        EXPECT_EQ (boundsOf (image), boundsOf (getDeviceTypeImage (row.deviceType))) << row.deviceClass;
    }

    // Classes 4 and 29 are checked against fixed sizes instead of the picture of a device type.
    EXPECT_EQ (boundsOf (getDeviceClassImage ({1, 4}, hid())), juce::Rectangle<float> (0.0f, 0.0f, 120.0f, 160.0f)) << "the storage picture";
    EXPECT_EQ (boundsOf (getDeviceClassImage ({1, 29}, hid())), juce::Rectangle<float> (0.0f, 0.0f, 2343.0f, 1005.0f));

    // Other classes: the HID device's own model, or nothing.
    EXPECT_EQ (getDeviceClassImage ({12345, 30}, hid()), nullptr);
    // For these classes the id decides, and 12345 belongs to no plugged device, so there is no
    // picture to fall back on.
    EXPECT_EQ (getDeviceClassImage ({12345, 19}, hid()), nullptr);
    const auto mic = plugMic (53, "MIC-A");
    // Class 30 gave nothing above; with the id of a plugged microphone it gives the picture of
    // product 53. The class in the key is not the microphone's own, so the model is found by the
    // id.
    const auto image = getDeviceClassImage ({mic.id, 30}, hid());
    ASSERT_NE (image, nullptr);
    EXPECT_EQ (boundsOf (image), boundsOf (getDeviceTypeImage (53)));
}

TEST (MainComponentVersion, VersionTextIsOneSharedString)
{
    EXPECT_EQ (getAppVersionString(), "2.0.56");
    // Equal addresses show that the function returns a reference to one lasting string and not a
    // new one per call, so callers may keep the reference.
    EXPECT_EQ (&getAppVersionString(), &getAppVersionString());
}
