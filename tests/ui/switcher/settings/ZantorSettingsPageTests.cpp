// The switcher's settings page and its device configuration frame against switchers in real
// session slots: which view the tiles and the frame's buttons choose, the Stream Profiles
// tile following recording and streaming, the windows the tiles open and rebind, and the
// layout of tiles, mode bar and sub-mode column.

#include "ZantorSettingsPageRig.h"

#include "switcher/ZantorInfo.h"
#include "ui/switcher/ZantorWindow.h"
#include "ui/switcher/settings/ZantorDeviceConfig.h"
#include "ui/switcher/settings/ZantorVideoPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

using namespace switcher_testing;

namespace
{
using Tile = ZantorSettings::Tile;

// Drives a real settings page in a headless window by writing the view mode, clicking tiles and
// buttons, or letting an emulated switcher report values, then compares what is visible, enabled,
// sent or laid out. The fixture reduces the page's nested visibility to short strings, so one
// table can check many ways of navigating. The tests and the page share `uiMode`, while the page's
// own `deviceKey` says which switcher it follows. Triggered clicks are posted rather than run on
// the spot, so posted messages must be delivered before their effects are checked.
struct SettingsPageTest : ZantorSettingsPageWindowFixture
{
    // Looked up through `page` on each call, because some tests destroy the page and build
    // another; a reference kept across that would dangle.
    ZantorDeviceConfig& frame() { return page->getDeviceConfig(); }
    ZantorVideoPanel& video() { return frame().getVideoPanel(); }

    /** The view that covers the page: "tiles", "frame" (a page that has not joined yet),
        or the video page's shown sub-page. */
    std::string visibleView()
    {
        // The checks run from the outermost component inwards, because isVisible() reports only a
        // component's own flag: the video page can be flagged visible inside a hidden frame.
        if (!frame().isVisible())
            return "tiles";
        if (!video().isVisible())
            return "frame";
        if (video().getHdmiPanel().isVisible())
            return "video/hdmi";
        if (video().getFrameRatePanel().isVisible())
            return "video/frame rate";
        if (video().getSwitchingPanel().isVisible())
            return "video/switching";
        // "video/none" stands for a video page with no sub-page showing, so that state fails a
        // comparison with a readable text instead of passing for one of the four sub-pages.
        return video().getRecordingPanel().isVisible() ? "video/recording" : "video/none";
    }

    /** The visible sub-mode buttons with their alpha, in column order. */
    std::string visibleSubModes()
    {
        std::string text;
        // Gives for example "HDMI Output 1.0, Frame Rate 0.5": the chosen button is opaque and the
        // others are dimmed. One decimal is enough and hides that JUCE stores alpha in 8 bits, so
        // that 0.5 does not read back exactly.
        for (int i = 0; i < frame().getNumSubModeButtons(); ++i)
        {
            auto& button = frame().getSubModeButton (i);
            if (!button.isVisible())
                continue;
            text += (text.empty() ? "" : ", ") + button.getButtonText().toStdString() + " " + juce::String (button.getAlpha(), 1).toStdString();
        }
        return text;
    }

    ZantorDeviceConfig::SubModeButton& subMode (const juce::String& caption, ZantorUIMode pageMode)
    {
        // The caption alone is not unique: both the video and the audio column have an "HDMI
        // Output" button, so the page mode must match too.
        for (int i = 0; i < frame().getNumSubModeButtons(); ++i)
            if (frame().getSubModeButton (i).getButtonText() == caption && frame().getSubMode (i).page == pageMode)
                return frame().getSubModeButton (i);
        // A reference cannot stand for "not found", so a wrong caption throws, which GoogleTest
        // reports as a failure of the running test.
        throw std::runtime_error ("no such sub-mode button");
    }
};
} // namespace

// One table for every way into a view: the tiles, the mode bar and the sub-mode column.
TEST_F (SettingsPageTest, TilesAndTheFramesButtonsChooseTheViewAndTheSubPage)
{
    page->deviceKey.set (rig->key);
    using M = ZantorUIMode;
    using V = ZantorVideoPanel::Mode;
    struct Case
    {
        const char* name;
        M start;
        std::function<void (SettingsPageTest&)> click;
        M mode;
        std::string view;
        std::string subModes;
        // Change signals expected from the click alone. Zero on the rows that press an already
        // chosen button means that choosing it again must not signal.
        int modeWrites, videoModeWrites;
    };
    const std::string videoButtonsHdmi = "HDMI Output 1.0, Frame Rate 0.5, Switching 0.5, Recording 0.5";
    // Mode buttons are clicked through the window's peer, so their position and hit testing count
    // too; tiles and sub-mode buttons are triggered directly. Auto Switching and Stream Profiles
    // change the mode but leave the tiles showing, since the frame does not appear for those
    // modes.
    const Case cases[] = {
        {"Device Configuration tile", M::overview, [] (auto& t)
         { t.page->getTile (Tile::deviceConfiguration).triggerClick(); },
         M::video, "video/hdmi", videoButtonsHdmi, 1, 0},
        {"Auto Switching tile", M::overview, [] (auto& t)
         { t.page->getTile (Tile::autoSwitching).triggerClick(); },
         M::autoSwitching, "tiles", "", 1, 0},
        {"Stream Profiles tile", M::overview, [] (auto& t)
         { t.page->getTile (Tile::streamProfiles).triggerClick(); },
         M::streamProfiles, "tiles", "", 1, 0},
        {"Audio mode button", M::video, [] (auto& t)
         { clickOn (t.window, t.frame().getModeButton (M::audio)); },
         M::audio, "frame", "Headphones 1.0, Monitor 0.5, Multitrack 0.5, HDMI Output 0.5", 1, 0},
        {"Display mode button", M::audio, [] (auto& t)
         { clickOn (t.window, t.frame().getModeButton (M::display)); },
         M::display, "frame", "Brightness 1.0", 1, 0},
        {"System mode button", M::display, [] (auto& t)
         { clickOn (t.window, t.frame().getModeButton (M::system)); },
         M::system, "frame", "Network 1.0, Date & Time 0.5, Bluetooth 0.5, Info 0.5", 1, 0},
        {"Video mode button", M::system, [] (auto& t)
         { clickOn (t.window, t.frame().getModeButton (M::video)); },
         M::video, "video/hdmi", videoButtonsHdmi, 1, 0},
        {"Frame Rate sub-mode", M::video, [] (auto& t)
         { t.subMode ("Frame Rate", M::video).triggerClick(); },
         M::video, "video/frame rate", "HDMI Output 0.5, Frame Rate 1.0, Switching 0.5, Recording 0.5", 0, 1},
        {"Recording sub-mode", M::video, [] (auto& t)
         { t.subMode ("Recording", M::video).triggerClick(); },
         M::video, "video/recording", "HDMI Output 0.5, Frame Rate 0.5, Switching 0.5, Recording 1.0", 0, 1},
        {"Brightness does nothing", M::display, [] (auto& t)
         { t.subMode ("Brightness", M::display).triggerClick(); },
         M::display, "frame", "Brightness 1.0", 0, 0},
        {"the chosen mode button", M::video, [] (auto& t)
         { clickOn (t.window, t.frame().getModeButton (M::video)); },
         M::video, "video/hdmi", videoButtonsHdmi, 0, 0},
        {"the chosen sub-mode button", M::video, [] (auto& t)
         { t.subMode ("HDMI Output", M::video).triggerClick(); },
         M::video, "video/hdmi", videoButtonsHdmi, 0, 0},
        {"Device Configuration tile opens the video page", M::overview, [] (auto& t)
         {
             // This write happens inside the counted click and accounts for the single expected
             // sub-page signal. If the tile put the sub-page back to HDMI, the count would be 2
             // and the view "video/hdmi".
             t.frame().getVideoPanel().mode.set (V::switchingPage);
             t.page->getTile (Tile::deviceConfiguration).triggerClick(); },
         M::video, "video/switching", "HDMI Output 0.5, Frame Rate 0.5, Switching 1.0, Recording 0.5", 1, 1},
    };

    for (const auto& c : cases)
    {
        // The rows share one page, so both modes are put back before each row; otherwise the
        // sub-page chosen by one row would leak into the next.
        uiMode.set (c.start);
        video().mode.set (V::hdmiOutputPage);
        testing_support::deliverPostedMessages();
        // Counting starts after the reset above, so only the click is measured. The connections
        // are declared after the counters they refer to and are therefore released first at the
        // end of each pass.
        int modeWrites = 0, videoModeWrites = 0;
        sigslot::scoped_connection a = uiMode.changed.connect ([&] (ZantorUIMode)
                                                               { ++modeWrites; });
        sigslot::scoped_connection b = video().mode.changed.connect ([&] (V)
                                                                     { ++videoModeWrites; });
        c.click (*this);
        testing_support::deliverPostedMessages();

        EXPECT_EQ (uiMode.get(), c.mode) << c.name;
        EXPECT_EQ (visibleView(), c.view) << c.name;
        EXPECT_EQ (visibleSubModes(), c.subModes) << c.name;
        EXPECT_EQ (modeWrites, c.modeWrites) << c.name;
        EXPECT_EQ (videoModeWrites, c.videoModeWrites) << c.name;
    }
}

TEST_F (SettingsPageTest, SubPagesStayHiddenUntilTheModeFirstChanges)
{
    // Built at the tiles: every sub-mode button and page of the frame is hidden.
    EXPECT_EQ (visibleSubModes(), "");
    EXPECT_FALSE (video().isVisible());
    EXPECT_FALSE (frame().isVisible());

    // Built while the main window's mode already names a page: nothing shows until it changes.
    window.removeAllChildren();
    page.reset();
    uiMode.set (ZantorUIMode::video);
    // The new page is not added to the window. That is enough here, because the checks read the
    // frame's own visibility flag and need no peer.
    makePage();
    EXPECT_FALSE (page->getDeviceConfig().isVisible());
    // No message loop runs between this write and the check, so the frame has to react within the
    // set call itself.
    uiMode.set (ZantorUIMode::audio);
    EXPECT_TRUE (page->getDeviceConfig().isVisible());
    uiMode.set (ZantorUIMode::overview);
    EXPECT_FALSE (page->getDeviceConfig().isVisible());
}

TEST_F (SettingsPageTest, TheStreamProfilesTileWaitsWhileTheSwitcherRecordsOrStreams)
{
    auto& tile = page->getTile (Tile::streamProfiles);
    page->deviceKey.set (rig->key);
    EXPECT_TRUE (tile.isEnabled());
    EXPECT_FLOAT_EQ (tile.getAlpha(), 1.0f);

    struct Step
    {
        const char* address;
        int value;
        bool enabled;
    };
    // The steps overlap on purpose: after recording stops, streaming is still on, so the third
    // step keeps the tile disabled. A tile that followed only the latest report would fail there.
    const Step steps[] = {{"/show/record", 1, false}, {"/show/live", 1, false}, {"/show/record", 0, false}, {"/show/live", 0, true}};
    for (const auto& step : steps)
    {
        auto& member = juce::String (step.address) == "/show/record" ? rig->model().record : rig->model().live;
        // Waits until the session's copy holds the value; checking the tile right after sending
        // could read the state from before the report.
        ASSERT_TRUE (report (*rig, juce::OSCMessage (step.address, step.value), [&]
                             { return member.get() == (step.value != 0); }))
            << step.address << " " << step.value;
        EXPECT_EQ (tile.isEnabled(), step.enabled) << step.address << " " << step.value;
        // The tolerance covers JUCE's 8-bit alpha: 0.35 is stored as 89 of 255 and reads back as
        // about 0.349.
        EXPECT_NEAR (tile.getAlpha(), step.enabled ? 1.0f : 0.35f, 0.01f) << step.address << " " << step.value;
    }

    // While dimmed a click does nothing.
    ASSERT_TRUE (report (*rig, juce::OSCMessage ("/show/record", 1), [&]
                         { return rig->model().record.get(); }));
    EXPECT_FALSE (tile.isEnabled());
    // A triggered click is posted even for a disabled button and dropped when it is handled, so
    // the messages must be delivered before the unchanged mode proves anything.
    tile.triggerClick();
    testing_support::deliverPostedMessages();
    EXPECT_EQ (uiMode.get(), ZantorUIMode::overview);

    // The null key keeps the tile as it was, whatever the switcher does meanwhile.
    page->deviceKey.set (emptySessionKey);
    // Streaming ended in the last step above, so with recording now off too, a tile still
    // following this switcher would be enabled again.
    ASSERT_TRUE (report (*rig, juce::OSCMessage ("/show/record", 0), [&]
                         { return !rig->model().record.get(); }));
    EXPECT_FALSE (tile.isEnabled());
    EXPECT_NEAR (tile.getAlpha(), 0.35f, 0.01f);
}

TEST_F (SettingsPageTest, WindowTilesOpenRaiseRebindAndCloseTheirWindows)
{
    auto& booth = useSecondSwitcher();
    struct Case
    {
        const char* name;
        Tile tile;
        std::function<ZantorWindow&(ZantorSettings&)> window;
    };
    // The lambdas spell out their return type because a deduced one would drop the reference and
    // try to copy the window.
    const Case cases[] = {
        {"scene builder", Tile::sceneBuilder, [] (ZantorSettings& p) -> ZantorWindow&
         { return p.getSceneBuilderWindow(); }},
        {"audio mixer", Tile::audioMixer, [] (ZantorSettings& p) -> ZantorWindow&
         { return p.getAudioMixerWindow(); }},
    };
    for (const auto& c : cases)
    {
        auto& w = c.window (*page);
        // Choosing a switcher must not open the window by itself; only the tile does.
        page->deviceKey.set (rig->key);
        EXPECT_FALSE (w.isVisible()) << c.name;
        page->getTile (c.tile).triggerClick();
        ASSERT_TRUE (rig->waitFor ([&]
                                   { return w.isVisible() && w.isOnDesktop(); }))
            << c.name;
        EXPECT_EQ (w.selectedDeviceUID.get(), rig->key) << c.name;

        // A second click raises the window where the user left it.
        w.setTopLeftPosition (w.getX() + 37, w.getY() + 11);
        const auto moved = w.getPosition();
        // Counts signals rather than comparing keys, since a window that was unbound and bound
        // again to the same switcher would end with the same key.
        int rebinds = 0;
        sigslot::scoped_connection count = w.selectedDeviceUID.changed.connect ([&] (BaseSessionInfo::UID)
                                                                                { ++rebinds; });
        page->getTile (c.tile).triggerClick();
        testing_support::deliverPostedMessages();
        EXPECT_EQ (w.getPosition(), moved) << c.name;
        EXPECT_EQ (rebinds, 0) << c.name;

        // The open window stays on its switcher until the tile is clicked again.
        page->deviceKey.set (booth.key);
        testing_support::deliverPostedMessages();
        EXPECT_EQ (w.selectedDeviceUID.get(), rig->key) << c.name;
        page->getTile (c.tile).triggerClick();
        testing_support::deliverPostedMessages();
        EXPECT_EQ (w.selectedDeviceUID.get(), booth.key) << c.name;
        EXPECT_TRUE (w.isVisible()) << c.name;

        // Closing also clears the window's switcher, so the next click has to bind it again and
        // not merely show it.
        w.closeButtonPressed();
        EXPECT_EQ (w.selectedDeviceUID.get(), emptySessionKey) << c.name;
        EXPECT_FALSE (w.isOnDesktop()) << c.name;
        page->deviceKey.set (rig->key);
        page->getTile (c.tile).triggerClick();
        testing_support::deliverPostedMessages();
        EXPECT_EQ (w.selectedDeviceUID.get(), rig->key) << c.name;
        // Closed again so that no window of this row is still open when the next one runs.
        w.closeButtonPressed();
    }
}

TEST_F (SettingsPageTest, BuildingBindingAndNavigatingWriteNothing)
{
    auto& booth = useSecondSwitcher();
    // Both marks are taken after earlier traffic has arrived; otherwise late messages from
    // connecting would be blamed on the page.
    const auto stageMark = settledMark (*rig), boothMark = settledMark (booth);
    page.reset();
    makePage();
    // The order covers a first binding, a change straight to another switcher, unbinding, and
    // binding again from the null key.
    for (const auto key : {rig->key, booth.key, emptySessionKey, rig->key})
    {
        page->deviceKey.set (key);
        for (auto mode : {ZantorUIMode::video, ZantorUIMode::audio, ZantorUIMode::display, ZantorUIMode::system, ZantorUIMode::overview})
            uiMode.set (mode);
        // The mode is back at the overview by now, so the sub-pages change while the frame is
        // hidden, which must send nothing either.
        for (auto sub : {ZantorVideoPanel::Mode::frameRatePage, ZantorVideoPanel::Mode::switchingPage, ZantorVideoPanel::Mode::recordingPage})
            page->getDeviceConfig().getVideoPanel().mode.set (sub);
    }
    EXPECT_EQ (rig->quietSince (stageMark), juce::StringArray());
    EXPECT_EQ (booth.quietSince (boothMark), juce::StringArray());
}

TEST_F (SettingsPageTest, TilesLieInTheirGridAndShortenOnASmallPage)
{
    struct Case
    {
        Tile tile;
        juce::Rectangle<int> full, small;
    };
    // Columns start every 281 pixels (18, 299, 580) and rows every 206 (97, 303). On the 500 x 400
    // page the second column is cut to 500 - 299 = 201 wide and the second row to 400 - 303 = 97
    // high, while the third column starts beyond the edge and ends up empty.
    const Case cases[] = {
        {Tile::sceneBuilder, {18, 97, 258, 185}, {18, 97, 258, 185}},
        {Tile::audioMixer, {299, 97, 258, 185}, {299, 97, 201, 185}},
        {Tile::deviceConfiguration, {580, 97, 258, 185}, {}},
        {Tile::autoSwitching, {18, 303, 258, 185}, {18, 303, 258, 97}},
        {Tile::streamProfiles, {299, 303, 258, 185}, {299, 303, 201, 97}},
    };
    page->setSize (1000, 700);
    for (const auto& c : cases)
        EXPECT_EQ (page->getTile (c.tile).getBounds(), c.full) << (int)c.tile;
    EXPECT_EQ (page->getDeviceConfig().getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
    page->setSize (500, 400);
    // An empty rectangle may still carry a position, so empty bounds are reduced to the default
    // rectangle before comparing.
    for (const auto& c : cases)
        EXPECT_EQ (page->getTile (c.tile).getBounds().isEmpty() ? juce::Rectangle<int>() : page->getTile (c.tile).getBounds(), c.small) << (int)c.tile;
}

TEST_F (SettingsPageTest, TheModeBarSharesTheWidthAndEveryPageUsesTheSameRows)
{
    auto& f = frame();
    // Each of the four mode buttons gets a quarter of the width, rounded down, and the last one
    // takes the rest: 1002 / 4 gives 250, leaving 1002 - 750 = 252, so no gap stays at the right
    // edge.
    for (const auto& [width, last] : {std::pair{1000, 250}, std::pair{1002, 252}})
    {
        f.setSize (width, 700);
        EXPECT_EQ (f.getModeButton (ZantorUIMode::video).getBounds(), juce::Rectangle<int> (0, 0, 250, 89)) << width;
        EXPECT_EQ (f.getModeButton (ZantorUIMode::display).getBounds(), juce::Rectangle<int> (500, 0, 250, 89)) << width;
        EXPECT_EQ (f.getModeButton (ZantorUIMode::system).getBounds(), juce::Rectangle<int> (750, 0, last, 89)) << width;
    }
    std::map<ZantorUIMode, std::vector<int>> rows;
    // Hidden buttons are measured as well. Each page starts again at the first row, which works
    // because the column shows one page's buttons at a time.
    for (int i = 0; i < f.getNumSubModeButtons(); ++i)
    {
        EXPECT_EQ (f.getSubModeButton (i).getWidth(), 249);
        EXPECT_EQ (f.getSubModeButton (i).getHeight(), 50);
        rows[f.getSubMode (i).page].push_back (f.getSubModeButton (i).getY());
    }
    // The rows lie 66 pixels apart: a 50 pixel button and a 16 pixel gap.
    EXPECT_EQ (rows[ZantorUIMode::video], (std::vector<int>{149, 215, 281, 347}));
    EXPECT_EQ (rows[ZantorUIMode::audio], (std::vector<int>{149, 215, 281, 347}));
    EXPECT_EQ (rows[ZantorUIMode::display], (std::vector<int>{149}));
    EXPECT_EQ (rows[ZantorUIMode::system], (std::vector<int>{149, 215, 281, 347}));
    // The frame still has the width of the last pass above, hence 1002. The video page fills what
    // the 249 pixel column and the 89 pixel mode bar leave, 753 x 611.
    EXPECT_EQ (f.getVideoPanel().getBounds(), juce::Rectangle<int> (249, 89, 1002 - 249, 700 - 89));
}

namespace
{
// The media library's last folder is kept in the settings file, so a restart keeps it.
TEST_F (SettingsPageTest, TheWindowsSettingsAreTheApplicationsSettingsFile)
{
    // Written before the store is built, so the read below shows that the store picks up an
    // existing value.
    applicationSettings->lastZantorMediaPath.set ("/media/clips");
    ZantorSettings::WindowSettingsStore store (*applicationSettings);
    EXPECT_EQ (store.getValue ("lastZantorMediaPath"), "/media/clips") << "starts from the file";

    // Goes through to the application's own property at once, so the store and the application
    // settings cannot hold different folders.
    store.setValue ("lastZantorMediaPath", "/media/other");
    EXPECT_EQ (applicationSettings->lastZantorMediaPath.get(), "/media/other");
}
} // namespace
