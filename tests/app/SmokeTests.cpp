#include "ApplicationOnPrivateDisplay.h"
#include "emulators/audio/HostileWavFiles.h"
#include "emulators/audio/RecordingFolderBuilder.h"

#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using ApplicationStart = testing_support::ApplicationOnPrivateDisplay;

TEST_F (ApplicationStart, MainWindowAppearsAndTheApplicationQuitsCleanly)
{
    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app));

    EXPECT_TRUE (display->waitForWindow ("Corvane", app)) << "no window named Corvane appeared\n"
                                                          << app.getOutput();
    EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
}

// FFmpeg and the codec libraries it brings are opened when a video is first checked or the
// preview first runs, not while the program starts.
TEST_F (ApplicationStart, TheMainWindowAppearsWithoutFFmpegLoaded)
{
    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app));
    ASSERT_TRUE (display->waitForWindow ("Corvane", app)) << app.getOutput();

    // /proc files report no size, so they are read as a stream to their end.
    std::ifstream mapsFile ("/proc/" + std::to_string (app.getProcessId()) + "/maps");
    std::stringstream maps;
    maps << mapsFile.rdbuf();
    const auto mapped = maps.str();
    ASSERT_NE (mapped.find ("libc.so"), std::string::npos) << "the process's mappings were not read";
    for (const char* library : {"libavformat.so", "libavcodec.so", "libavutil.so", "libswscale.so"})
        EXPECT_EQ (mapped.find (library), std::string::npos) << library << " is mapped at start";

    EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
}

TEST_F (ApplicationStart, ClosingTheMainWindowQuitsCleanly)
{
    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app));
    ASSERT_TRUE (display->waitForWindow ("Corvane", app)) << app.getOutput();

    const auto windows = display->findWindows ("Corvane", app.getProcessId());
    ASSERT_FALSE (windows.isEmpty());
    ASSERT_TRUE (display->requestClose (windows[0]));
    // A close that reaches the window while the program is still starting up is not acted on;
    // ask again each second, as a user clicking again would.
    for (int i = 0; i < 400 && app.isRunning(); ++i)
    {
        juce::Thread::sleep (50);
        if (i % 20 == 19)
            display->requestClose (windows[0]);
    }
    EXPECT_FALSE (app.isRunning()) << "the application is still running after its window was closed";
    EXPECT_EQ (app.interruptAndWait (0), 0) << app.getOutput();
    EXPECT_TRUE (settingsFile().existsAsFile()) << "the settings are kept on the way out";
}

// A worker held in a read that never returns (a FIFO nobody writes to) does not hold the
// quit: the close button ends the program within 5 s, its settings written, and a new start
// then opens its window.
TEST_F (ApplicationStart, ClosingTheWindowEndsTheProgramWithinFiveSecondsWhileAWorkerIsStuck)
{
    const auto fifo = runtime.dir.getChildFile ("held.fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app, CORVANE_APP_PATH, {"CORVANE_TEST_HELD_WORKER_FILE=" + fifo.getFullPathName()}));
    ASSERT_TRUE (display->waitForWindow ("Corvane", app)) << app.getOutput();
    const auto windows = display->findWindows ("Corvane", app.getProcessId());
    ASSERT_FALSE (windows.isEmpty());

    expectClosingEndsIt (app, windows[0]);
    EXPECT_TRUE (settingsFile().existsAsFile()) << "the settings are kept on the way out";
    expectANewStartOpens();
}

namespace
{
// The main component's size and the title bar's height above it, inside the window's thin
// border.
constexpr int contentWidth = 1200, contentHeight = 649, titleBarHeight = 71;
// Palette colour 32 (no device: the overlay) and 29 (the page area's black).
const juce::Colour noDeviceGrey{0xff212121u};
const juce::Colour pageBlack{0xff000000u};

/** The width of the window's border around title bar and content. */
int borderOf (const juce::Image& window)
{
    return (window.getWidth() - contentWidth) / 2;
}

bool closeTo (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

/** The main component's pixel at (x, y) of its own area. */
juce::Colour contentPixel (const juce::Image& window, int x, int y)
{
    return window.getPixelAt (x + borderOf (window), y + borderOf (window) + titleBarHeight);
}

/** Counts the bright pixels (text) in a rectangle of the main component. */
int brightPixels (const juce::Image& window, juce::Rectangle<int> area)
{
    int lit = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            lit += contentPixel (window, x, y).getBrightness() > 0.5f ? 1 : 0;
    return lit;
}

/** True when the no-device overlay covers the window: its grey over sidebar and page, its
    message in the band (0, 431, w, 21), nothing below the band. */
bool showsNoDeviceOverlay (const juce::Image& window)
{
    if (!window.isValid() || window.getHeight() < contentHeight + titleBarHeight)
        return false;
    for (const auto& at : {juce::Point<int> (5, 5), juce::Point<int> (150, 300), juce::Point<int> (1195, 640)})
        if (!closeTo (contentPixel (window, at.x, at.y), noDeviceGrey))
            return false;
    for (int x = 0; x < contentWidth; x += 5)
        if (!closeTo (contentPixel (window, x, 470), noDeviceGrey))
            return false;
    return brightPixels (window, {0, 431, contentWidth, 21}) > 50;
}

/** Takes screenshots of the application's window until `shows` holds or 15 s have passed;
    returns the last one. */
juce::Image captureUntil (const testing_support::PrivateDisplay& display, const emulators::LocalPeer& app,
                          const std::function<bool (const juce::Image&)>& shows)
{
    juce::Image last;
    for (int i = 0; i < 60; ++i)
    {
        const auto windows = display.findWindows ("Corvane", app.getProcessId());
        if (!windows.isEmpty())
        {
            last = display.captureWindow (windows[0]);
            if (shows (last))
                break;
        }
        juce::Thread::sleep (250);
    }
    return last;
}

/** Keeps the screenshot as <name>.png in the folder named by CORVANE_SCREENSHOT_DIR, if set. */
void keepScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("CORVANE_SCREENSHOT_DIR", {});
    if (folder.isEmpty() || !image.isValid())
        return;
    const auto file = juce::File (folder).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

/** The processor time (user and system, in clock ticks) each thread of the process has used
    so far, by thread id. */
std::map<int, long long> threadTicks (int pid)
{
    std::map<int, long long> ticks;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/" + juce::String (pid) + "/task"), false, "*", juce::File::findDirectories))
    {
        std::ifstream statFile (entry.getFile().getChildFile ("stat").getFullPathName().toStdString());
        std::string line;
        std::getline (statFile, line);
        // The fields after the name (which may hold spaces) in its parentheses: utime and
        // stime are the 14th and 15th of the line.
        const auto close = line.rfind (')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields (line.substr (close + 1));
        std::string field;
        long long used = 0;
        for (int f = 3; f <= 15 && fields >> field; ++f)
            if (f >= 14)
                used += std::atoll (field.c_str());
        ticks[entry.getFile().getFileName().getIntValue()] = used;
    }
    return ticks;
}
} // namespace

using ApplicationScreen = testing_support::ApplicationOnPrivateDisplay;

TEST_F (ApplicationScreen, WithoutDevicesOrLocalRecordingsTheWindowShowsTheNoDeviceOverlay)
{
    if (!testing_support::PrivateDisplay::canCapture())
        GTEST_SKIP() << "needs xwd (x11-apps)";
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                 "<PROPERTIES>\n  <VALUE name=\"LocalContentsPath\" val=\"\"/>\n</PROPERTIES>\n"));
    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app));
    ASSERT_TRUE (display->waitForWindow ("Corvane", app)) << app.getOutput();

    const auto screen = captureUntil (*display, app, showsNoDeviceOverlay);
    keepScreenshot (screen, "no-device-overlay");
    ASSERT_TRUE (screen.isValid()) << "no screenshot";
    const int border = borderOf (screen);
    EXPECT_LE (border, 2);
    EXPECT_EQ (screen.getWidth(), contentWidth + 2 * border);
    EXPECT_EQ (screen.getHeight(), contentHeight + titleBarHeight + 2 * border);
    EXPECT_TRUE (showsNoDeviceOverlay (screen)) << "the overlay's grey and message band";

    EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
}

TEST_F (ApplicationScreen, WithLocalRecordingsTheSidebarShowsTheirTileAndNoOverlay)
{
    if (!testing_support::PrivateDisplay::canCapture())
        GTEST_SKIP() << "needs xwd (x11-apps)";
    const auto recordings = home.dir.getChildFile ("Recordings");
    ASSERT_TRUE (recordings.createDirectory());
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                 "<PROPERTIES>\n  <VALUE name=\"LocalContentsPath\" val=\"" +
                                                 recordings.getFullPathName() + "\"/>\n</PROPERTIES>\n"));
    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app));
    ASSERT_TRUE (display->waitForWindow ("Corvane", app)) << app.getOutput();

    // The local recordings tile heads the sidebar (its picture at the left, its title beside
    // it); the page area beside the sidebar is black, with no overlay over either.
    const juce::Rectangle<int> tileTitle{100, 30, 211, 35}, tilePicture{40, 15, 45, 65};
    const auto showsTile = [&] (const juce::Image& window)
    {
        return window.isValid() && window.getHeight() >= contentHeight + titleBarHeight && !showsNoDeviceOverlay (window) && brightPixels (window, tileTitle) > 30 && closeTo (contentPixel (window, 1100, 600), pageBlack);
    };
    const auto screen = captureUntil (*display, app, showsTile);
    keepScreenshot (screen, "local-recordings");
    ASSERT_TRUE (screen.isValid()) << "no screenshot";
    EXPECT_FALSE (showsNoDeviceOverlay (screen));
    EXPECT_EQ (brightPixels (screen, {0, 431, contentWidth, 21}), brightPixels (screen, {311, 431, contentWidth - 311, 21}))
        << "nothing drawn across the sidebar at the overlay's message band";
    EXPECT_GT (brightPixels (screen, tileTitle), 30) << "the tile's title";
    EXPECT_GT (brightPixels (screen, tilePicture), 100) << "the tile's picture";
    for (const auto& at : {juce::Point<int> (400, 100), juce::Point<int> (1100, 600)})
        EXPECT_TRUE (closeTo (contentPixel (screen, at.x, at.y), pageBlack)) << "the page area at " << at.x << ", " << at.y;
    EXPECT_EQ (brightPixels (screen, {0, 120, 311, 500}), 0) << "one tile only";

    EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
}

// A folder of local recordings holding files that once hung the program's reader (among
// them an 84-byte RF64 whose ds64 claims 2^64 - 8 bytes, 65536 cue points, 4 MB of "INFO"
// values, empty metadata chunks), a named pipe with a recording's name and one good
// recording: the page lists, no thread is left spinning, the close button ends the program
// within 5 s and a new start opens its window.
TEST_F (ApplicationScreen, HostileFilesAndAPipeInTheLocalFolderNeitherHoldThePageNorTheQuit)
{
    if (!testing_support::PrivateDisplay::canCapture())
        GTEST_SKIP() << "needs xwd (x11-apps)";
    const auto folder = home.dir.getChildFile ("Recordings");
    ASSERT_TRUE (folder.createDirectory());
    for (const auto& c : emulators::hostile::cases())
        ASSERT_TRUE (folder.getChildFile (c.name).replaceWithData (c.bytes.getData(), c.bytes.getSize()));
    namespace hostile = emulators::hostile;
    const std::pair<const char*, juce::MemoryBlock> walkFiles[] = {
        {"RF64 claiming 2^64.wav", hostile::rf64ClaimingTwoToTheSixtyFour()},
        {"Wraps back.wav", hostile::rf64DataSizeWrappingBack()},
        {"Cue heavy.wav", hostile::manyCuePoints (65536)},
        {"Big INFO.wav", hostile::manyInfoValues (4 * 1000 * 1000)},
        {"Empty bext.wav", hostile::emptyChunk ("bext")},
        {"Empty smpl.wav", hostile::emptyChunk ("smpl")},
        {"Empty iXML.wav", hostile::emptyChunk ("iXML")},
        {"Empty axml.wav", hostile::emptyChunk ("axml")},
    };
    for (const auto& [name, bytes] : walkFiles)
        ASSERT_TRUE (folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()));
    // Device recordings claiming absurd rates and lengths, with their peak files.
    for (const auto& c : emulators::hostile::deviceCases())
    {
        ASSERT_TRUE (folder.getChildFile (c.name).replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        const auto peaks = emulators::recordings::egg (0, 0);
        ASSERT_TRUE (folder.getChildFile (juce::String (c.name).replace ("REC", "PEA").replace (".UGG", ".EGG")).replaceWithData (peaks.getData(), peaks.getSize()));
    }
    ASSERT_TRUE (emulators::hostile::makePipe (folder.getChildFile ("Pipe.wav")));
    // Written last, the good take is the newest: the first row in the list's default order.
    emulators::recordings::sineWav (folder.getChildFile ("Good Take.wav"), 48000.0, 96000, 440.0);
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                 "<PROPERTIES>\n  <VALUE name=\"LocalContentsPath\" val=\"" +
                                                 folder.getFullPathName() + "\"/>\n</PROPERTIES>\n"));

    emulators::LocalPeer app;
    ASSERT_TRUE (startApplication (app));
    ASSERT_TRUE (display->waitForWindow ("Corvane", app)) << app.getOutput();
    const auto windows = display->findWindows ("Corvane", app.getProcessId());
    ASSERT_FALSE (windows.isEmpty());

    // The local recordings tile heads the sidebar; once clicked, the page lists its rows: the
    // names of the first two rows (64 pixels apart, below the list's filters) are text, where
    // the one line of "Loading Recordings..." could light one band at most.
    const juce::Rectangle<int> tile{150, 45, 1, 1};
    const juce::Rectangle<int> firstName{355, 360, 100, 18}, secondName{355, 424, 100, 18};
    juce::Image screen;
    bool listed = false;
    for (int i = 0; i < 120 && !listed; ++i)
    {
        screen = display->captureWindow (windows[0]);
        if (screen.isValid() && i % 8 == 0)
        {
            display->clickAt (windows[0], tile.getX() + borderOf (screen), tile.getY() + borderOf (screen) + titleBarHeight);
        }
        listed = screen.isValid() && brightPixels (screen, firstName) > 40 && brightPixels (screen, secondName) > 40;
        juce::Thread::sleep (250);
    }
    keepScreenshot (screen, "local-recordings-hostile-files");
    // The list comes only from a scan that read every file: rows mean the good take is there.
    EXPECT_TRUE (listed) << "the page shows no rows";

    // Once the rows are there, no thread of the program keeps a core busy (a walk over a
    // file's chunks that never ends did): over two seconds, none takes half a core.
    const auto before = threadTicks (app.getProcessId());
    const auto start = juce::Time::getMillisecondCounterHiRes();
    juce::Thread::sleep (2000); // the time is what is measured
    const auto after = threadTicks (app.getProcessId());
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    const auto ticksPerSecond = (double)::sysconf (_SC_CLK_TCK);
    ASSERT_FALSE (after.empty()) << "the program's threads were not read";
    for (const auto& [thread, ticks] : after)
    {
        const auto earlier = before.find (thread);
        const auto used = (double)(ticks - (earlier != before.end() ? earlier->second : 0)) / ticksPerSecond;
        EXPECT_LT (used / seconds, 0.5) << "thread " << thread << " is busy after the list was shown";
    }

    expectClosingEndsIt (app, windows[0]);
    expectANewStartOpens();
}
