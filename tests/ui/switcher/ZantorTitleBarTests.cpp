/*
 * Checks the mixer window's title bar: layout, painting, the switcher name, the ABOUT pop-over,
 * the log download and tooltip placement. The base fixture builds session, rig, chooser and
 * window; the helpers here then follow the emulated switcher, push OSC messages to it and answer
 * the menu. Pushed values travel through the session's copy into the window, so tests wait on that
 * copy before they look at a component. Clicks and pop-overs arrive through the message loop,
 * which is why bounded waits follow them. The log download test adds a local file server that has
 * to exist before the session rig is built.
 */
#include "ZantorWindowRig.h"

#include "switcher/ZantorInfo.h"
#include "ui/common/AppVersion.h"
#include "ui/switcher/ZantorLookAndFeelWithTitlebar.h"
#include "ui/switcher/ZantorMainMenu.h"
#include "ui/switcher/ZantorWindow.h"

#include "RenderProbe.h"
#include "TempDirectory.h"
#include "emulators/switcher/SwitcherFileStore.h"

using switcher_testing::ZantorWindowFixture;
using testing_support::coloursClose;
using testing_support::pixelAt;

namespace
{
struct ZantorTitleBarTest : switcher_testing::ZantorMixerWindowFixture
{

    // The window carries this panel in its maximise button's place, so getMaximiseButton() is the
    // way to it. The cast gives null if the look and feel installed another kind of button there.
    ZantorLookAndFeelWithTitlebar::CustomPanel& panel()
    {
        auto* p = dynamic_cast<ZantorLookAndFeelWithTitlebar::CustomPanel*> (window->getMaximiseButton());
        jassert (p != nullptr);
        return *p;
    }

    ZantorMainMenu& mainMenu() { return panel().getMainMenu(); }

    // Needed before a test expects switcher data in the bar. A failed ASSERT_TRUE returns from
    // this helper alone, not from the test that called it.
    void follow()
    {
        ASSERT_TRUE (rig->connect());
        // Selecting is a request: the window is following once activeDeviceUID holds the same key,
        // so the wait comes after the set.
        window->selectedDeviceUID.set (rig->key);
        ASSERT_TRUE (waitForKey (window->activeDeviceUID, rig->key));
    }

    /** The switcher reports whether it has logs; waits (bounded) until the session's copy
        holds it. */
    void pushLogs (int on)
    {
        // The flag travels as an int, and the wait expects true for exactly 1; pushing 0 waits for
        // false.
        rig->push (juce::OSCMessage ("/device/logs", on));
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return rig->model().logsEnabled.get() == (on == 1); }));
    }

    // Opens the main menu and has the pop-up probe pick itemId; 0 stands for a menu dismissed
    // without a choice.
    void chooseFromMenu (int itemId)
    {
        // The answer has to be in place before mouseDown, which is what brings the menu up.
        popups->answerWith = itemId;
        const auto now = juce::Time::getCurrentTime();
        // A single click at (5, 5) inside the menu component, with no modifiers and no drag. It is
        // handed straight to mouseDown, so the test needs no real pointer and no hit testing.
        const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &mainMenu(),
                                      &mainMenu(), now, {5.0f, 5.0f}, now, 1, false);
        mainMenu().mouseDown (press);
    }
};

/** The title bar with the switcher's file store (sshd on 127.0.0.1) behind the session's
    file client. */
struct ZantorTitleBarStoreTest : ZantorTitleBarTest
{
    // The order matters: useFileStore fills rigOptions, and the base SetUp builds the rig from
    // them. Called the other way round, the session would be made without the store's port, key
    // file and account.
    void SetUp() override
    {
        store = std::make_unique<emulators::SwitcherFileStore>();
        // Skipping returns before the base SetUp, so no rig or window is made and the test body
        // does not run.
        if (!store->isRunning())
            GTEST_SKIP() << "no local sshd: " << store->getProblem();
        useFileStore (*store, work.dir.getChildFile ("ZantorKnownHosts"));
        ZantorTitleBarTest::SetUp();
    }

    void TearDown() override
    {
        // Window, rig and session go first, while the server they may still talk to is running;
        // the store is dropped last.
        ZantorTitleBarTest::TearDown();
        store.reset();
    }

    /** The switcher's log archive as its file store holds it. */
    juce::File remoteArchive() const
    {
        // The path is the one on the switcher's side; local() maps it to a file the test can write
        // directly, without going through the server.
        return store->local ("/home/" + store->getAccount() + "/Documents/Velk/ZANTOR/logs.tar.gz");
    }

    // Holds both the known hosts file and the folder the archive is saved to. GoogleTest makes a
    // new fixture object for each test, so nothing carries over.
    testing_support::TempDirectory work{"corvane-logs"};
    std::unique_ptr<emulators::SwitcherFileStore> store;
};
} // namespace

TEST_F (ZantorTitleBarTest, ButtonsLogoAndPanelSitWhereTheBarPutsThem)
{
    const auto bar = window->getTitleBarArea();
    ASSERT_EQ (bar.getHeight(), 40);
    EXPECT_NE (dynamic_cast<ZANTORCloseButton*> (window->getCloseButton()), nullptr);
    EXPECT_NE (dynamic_cast<ZANTORMinimiseButton*> (window->getMinimiseButton()), nullptr);
    EXPECT_EQ (window->getCloseButton()->getBounds(), juce::Rectangle<int> (bar.getX() + 20, bar.getY() + 12, 16, 16));
    EXPECT_EQ (window->getMinimiseButton()->getBounds(), juce::Rectangle<int> (bar.getX() + 50, bar.getY() + 12, 16, 16));
    // The panel fills what is left of the bar: a bar 1197 wide gives a panel of 1197 - 303 = 894,
    // and the menu below then starts at 894 - 69 = 825. The name label runs on underneath the menu
    // to the right edge.
    EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (bar.getX() + 303, bar.getY(), bar.getWidth() - 303, 40));

    const int w = panel().getWidth();
    EXPECT_EQ (panel().getNameLabel().getBounds(), juce::Rectangle<int> (6, 0, w - 6, 40));
    EXPECT_EQ (mainMenu().getBounds(), juce::Rectangle<int> (w - 69, 0, 69, 40));
    // Both start as the opposite of what is expected, so a call that left them untouched would
    // fail the checks.
    bool panelTakesClicks = true, childrenTakeClicks = false;
    panel().getInterceptsMouseClicks (panelTakesClicks, childrenTakeClicks);
    EXPECT_FALSE (panelTakesClicks) << "the panel lets the mouse through to the title strip";
    EXPECT_TRUE (childrenTakeClicks) << "but its main menu takes it";
    bool labelTakesClicks = true, labelChildren = true;
    panel().getNameLabel().getInterceptsMouseClicks (labelTakesClicks, labelChildren);
    EXPECT_FALSE (labelTakesClicks);

    // The snapshot's origin is the bar's top left corner, so the sample points are relative to the
    // bar. For example (21, 20) lies one pixel inside the close button's left edge at 20, on its
    // middle row, 12 + 8.
    const auto image = window->createComponentSnapshot (bar);
    testing_support::KeepRenderOnFailure keep (image);
    EXPECT_TRUE (coloursClose (pixelAt (image, 80, 5), juce::Colour (0xFF2C2C2C)));
    EXPECT_TRUE (coloursClose (pixelAt (image, 21, 20), juce::Colour (0xFFEB6A5E), 8)) << testing_support::argbText (pixelAt (image, 21, 20));
    EXPECT_TRUE (coloursClose (pixelAt (image, 51, 20), juce::Colour (0xFFF3BD4F), 8)) << testing_support::argbText (pixelAt (image, 51, 20));
    // Counts bright pixels instead of comparing an image, so smoothing at the letter edges does
    // not matter. The dark bar, 0x2C of 0xFF, has a brightness of about 0.17 and is not counted;
    // 200 of the 199 x 34 = 6766 pixels are enough.
    int logoPixels = 0;
    for (int y = 3; y < 37; ++y)
        for (int x = 98; x < 297; ++x)
            logoPixels += pixelAt (image, x, y).getBrightness() > 0.9f ? 1 : 0;
    EXPECT_GT (logoPixels, 200) << "the white wordmark in (98, 3, 199, 34)";
    EXPECT_TRUE (coloursClose (pixelAt (image, 303, 20), juce::Colours::white, 8)) << "the white mark at the panel's left edge";
}

TEST_F (ZantorTitleBarTest, TrafficLightsDimUnderTheMouseOnly)
{
    ZANTORCloseButton button;
    button.setSize (16, 16);
    const auto draw = [&] (bool over, bool down)
    {
        // The image starts fully transparent, so the alpha read back is the opacity the button
        // painted with: 178 of 255 is about 70 percent.
        juce::Image image (juce::Image::ARGB, 16, 16, true);
        juce::Graphics g (image);
        button.paintButton (g, over, down);
        return image.getPixelAt (8, 3).getAlpha();
    };
    EXPECT_EQ (draw (false, false), 255);
    EXPECT_NEAR (draw (true, false), 178, 2);
    EXPECT_NEAR (draw (true, true), 178, 2) << "pressing changes nothing further";
}

TEST_F (ZantorTitleBarTest, TheNameFollowsTheFollowedSwitcher)
{
    follow();
    EXPECT_EQ (panel().getNameLabel().getText(), "Stage");
    rig->push (juce::OSCMessage ("/device/name", juce::String ("Studio B")));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return rig->slot().name.get() == "Studio B"; }));
    EXPECT_EQ (panel().getNameLabel().getText(), "Studio B");

    // Closing ends the following but leaves the session connected. Waiting for the slot to hold
    // "Gone" proves the new name did arrive, so an unchanged label means it no longer listens.
    window->closeButtonPressed();
    rig->push (juce::OSCMessage ("/device/name", juce::String ("Gone")));
    ASSERT_TRUE (rig->waitFor ([&]
                               { return rig->slot().name.get() == "Gone"; }));
    EXPECT_EQ (panel().getNameLabel().getText(), "Studio B") << "without a switcher the label keeps its text and follows nothing";
}

TEST_F (ZantorTitleBarTest, AboutShowsTheSwitchersLinesAndClosesOnClose)
{
    follow();
    rig->slot().serialNumber = "ZT-0042";
    // The version the switcher announced itself with, as its tile and information page show it.
    const auto reported = rig->slot().zantor->softwareVersion.get();
    // Pins a known, non-empty version, so the text comparison further down cannot pass on a blank
    // line.
    ASSERT_EQ (reported, "1.2.03.400");
    window->setBounds (100, 100, 1197, 684);

    chooseFromMenu (ZantorMainMenu::aboutItemId);
    ASSERT_EQ (popups->menus.size(), 1u);
    ASSERT_EQ (popups->menus[0].size(), 1u);
    const auto& item = popups->menus[0][0];
    EXPECT_EQ (item.id, 1);
    EXPECT_EQ (item.text, "ABOUT");
    EXPECT_TRUE (item.enabled);
    EXPECT_FALSE (item.ticked);
    EXPECT_TRUE (item.hasImage);
    EXPECT_EQ (popups->menuOptions[0].getTargetComponent(), &mainMenu());
    EXPECT_EQ (popups->menuOptions[0].getMinimumWidth(), 233);

    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return popups->openBox() != nullptr; },
                                                       2000));
    auto& about = mainMenu().getAboutPopOver();
    EXPECT_TRUE (popups->openBox()->isParentOf (&about));
    // Inside the window, centred on it: never a desktop box, whose margin would be drawn black.
    EXPECT_EQ (popups->callOutParents[0], (juce::Component*)window.get());
    // Integer division throughout: at 1197 x 684 the target is x = 1196 / 2 = 598 and y = 341 -
    // 172 = 169. The one-pixel target sits half of 345 above the middle.
    EXPECT_EQ (popups->callOutTargets[0], juce::Rectangle<int> ((window->getWidth() - 1) / 2, (window->getHeight() - 1) / 2 - 345 / 2, 1, 1));

    const auto& text = about.getAboutText();
    EXPECT_EQ (text.getText(), "ABOUT\nSERIAL\nZT-0042\nDEVICE FIRMWARE\n" + reported + "\nSOFTWARE VERSION\n" + getAppVersionString());
    ASSERT_GE (text.getNumAttributes(), 3);
    EXPECT_EQ (text.getAttribute (0).colour, juce::Colour (0xFFFFFFFF));
    bool greyHeading = false;
    // Looks through all attributes, because how the text is split into runs is not fixed; the
    // first run alone is tied to a colour.
    for (int i = 0; i < text.getNumAttributes(); ++i)
        greyHeading = greyHeading || text.getAttribute (i).colour == juce::Colour (0xFF6C6C6C);
    EXPECT_TRUE (greyHeading) << "the headings are grey";
    EXPECT_EQ (about.getCloseButton().getBounds(), juce::Rectangle<int> (99, 291, 203, 34));
    EXPECT_EQ (about.getLogsButton().getBounds(), juce::Rectangle<int> (317, 291, 50, 34));

    about.getCloseButton().triggerClick();
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return popups->openBox() == nullptr; },
                                                       2000));
    EXPECT_EQ (about.getParentComponent(), nullptr) << "the pop-over outlives its box";

    // ABOUT again shows the same pop-over with refreshed texts; a dismissed menu opens nothing.
    rig->slot().serialNumber = "ZT-0043";
    chooseFromMenu (ZantorMainMenu::aboutItemId);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return popups->openBox() != nullptr; },
                                                       2000));
    // Comparing addresses shows the pop-over is reused, so the references taken from it earlier
    // stay valid.
    EXPECT_EQ (&mainMenu().getAboutPopOver(), &about);
    EXPECT_TRUE (about.getAboutText().getText().contains ("ZT-0043"));
    about.getCloseButton().triggerClick();
    testing_support::runMessageLoopUntil ([&]
                                          { return popups->openBox() == nullptr; },
                                          2000);

    chooseFromMenu (0);
    testing_support::runMessageLoopUntil ([&]
                                          { return popups->boxes.size() >= 2u; },
                                          2000);
    testing_support::deliverPostedMessages();
    // The probe's list keeps closed boxes too: the two ABOUT openings make two, and a third would
    // come from the dismissed menu.
    EXPECT_EQ (popups->boxes.size(), 2u);
}

TEST_F (ZantorTitleBarTest, AboutWithoutASwitcherShowsEmptyLines)
{
    window->setBounds (100, 100, 1197, 684);
    chooseFromMenu (ZantorMainMenu::aboutItemId);
    ASSERT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                       { return popups->openBox() != nullptr; },
                                                       2000));
    // No switcher is followed, so the serial and firmware lines are blank while their headings
    // stay. The software version is the application's own and still appears.
    EXPECT_EQ (mainMenu().getAboutPopOver().getAboutText().getText(), "ABOUT\nSERIAL\n\nDEVICE FIRMWARE\n\nSOFTWARE VERSION\n" + getAppVersionString());
    mainMenu().getAboutPopOver().getCloseButton().triggerClick();
    testing_support::runMessageLoopUntil ([&]
                                          { return popups->openBox() == nullptr; },
                                          2000);
}

TEST_F (ZantorTitleBarTest, TheLogsButtonFollowsTheSwitchersLogsAndAsksForAFolder)
{
    follow();
    // isVisible() reads the button's own flag, so the pop-over does not have to be open for these
    // checks.
    auto& logs = mainMenu().getAboutPopOver().getLogsButton();
    EXPECT_FALSE (logs.isVisible()) << "hidden until the switcher reports logs";
    pushLogs (1);
    EXPECT_TRUE (logs.isVisible());
    pushLogs (0);
    EXPECT_FALSE (logs.isVisible());

    pushLogs (1);
    // An empty file is the chooser's cancel. Comparing the whole title list below also shows that
    // the question was asked once.
    chooser.answer = juce::File();
    logs.triggerClick();
    testing_support::runMessageLoopUntil ([&]
                                          { return !chooser.titles.isEmpty(); },
                                          2000);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (chooser.titles, juce::StringArray{"Please select a directory"});
}

TEST_F (ZantorTitleBarStoreTest, TheLogArchiveLandsInTheChosenFolder)
{
    // 70000 lines of 9 bytes make 630000 bytes. The content need not be a real archive, since it
    // is compared byte for byte.
    juce::MemoryBlock archive;
    for (int i = 0; i < 70000; ++i)
        archive.append ("log line\n", 9);
    ASSERT_TRUE (remoteArchive().getParentDirectory().isDirectory());
    ASSERT_TRUE (remoteArchive().replaceWithData (archive.getData(), archive.getSize()));

    follow();
    pushLogs (1);
    const auto folder = work.dir.getChildFile ("chosen");
    ASSERT_TRUE (folder.createDirectory());
    // Set before the click, because the chooser copies its answer at the moment it is asked.
    chooser.answer = folder;
    mainMenu().getAboutPopOver().getLogsButton().triggerClick();

    const auto landed = folder.getChildFile ("logs.tar.gz");
    // getSize() gives 0 while the file does not exist, so this waits through both creation and
    // growth. Equal size does not prove equal content, hence the comparison afterwards.
    ASSERT_TRUE (rig->waitFor ([&]
                               { return landed.getSize() == (int64_t)archive.getSize(); },
                               15000))
        << "the archive never arrived whole";
    juce::MemoryBlock copy;
    ASSERT_TRUE (landed.loadFileAsData (copy));
    EXPECT_EQ (copy, archive);
    EXPECT_EQ (chooser.titles, juce::StringArray{"Please select a directory"});
}

TEST_F (ZantorTitleBarTest, TooltipsStayBesideThePointerInsideTheArea)
{
    auto& lookAndFeel = dynamic_cast<ZantorLookAndFeelWithTitlebar&> (window->getLookAndFeel());
    const juce::Rectangle<int> area (0, 0, 1000, 800);
    // The text width rounded up to whole pixels, plus 10 for the margins.
    const auto width = static_cast<int> (std::ceil (getZantorFontWithPointHeight (14.0f).getStringWidthFloat ("CUT"))) + 10;
    struct Case
    {
        juce::Point<int> pointer;
        juce::Rectangle<int> expected;
    };
    // Normally the tip sits 24 right of and 6 below the pointer: (100, 100) gives (124, 106). Near
    // the right edge it flips to end 12 left of the pointer, and near the bottom to end 6 above
    // it: 700 - 20 - 6 = 674. The last two cases flip one axis each.
    for (const auto& c : {Case{{100, 100}, {124, 106, width, 20}}, Case{{900, 700}, {900 - width - 12, 674, width, 20}},
                          Case{{995, 100}, {995 - width - 12, 106, width, 20}}, Case{{100, 795}, {124, 769, width, 20}}})
    {
        const auto bounds = lookAndFeel.getTooltipBounds ("CUT", c.pointer, area);
        EXPECT_EQ (bounds, c.expected) << c.pointer.toString();
        EXPECT_TRUE (area.contains (bounds));
    }
}
