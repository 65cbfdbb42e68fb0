// corvane_emulated_desk: the real application with emulated devices plugged into a virtual
// computer, for trying every page without hardware. A development tool: nothing of it ships.
//
//   corvane_emulated_desk [--device NAME]... [--devices all|consoles|others] [--none] [--switcher]
//       [--switcher-address 127.0.0.x] [--home DIR] [--no-drive] [--tour DIR]
//       [--firmware NAME=X.Y.Z]... [--update-service] [--hostile DIR]
//
// With no device named it plugs one of each family (the consoles, a wireless receiver with
// its transmitters and a charging case, a microphone with processing, an interface); `--list`
// names them all. `--devices consoles` plugs the consoles of that set, `--devices others` the
// rest of it. While it runs, a number and Enter in its terminal unplugs or plugs that
// device, "u" / "p" unplug or plug them all, as SIGUSR1 / SIGUSR2 do (but during a tour,
// whose steps do the plugging); when its input is no terminal the keys are off and it says
// so. A console keeps its pad storage and records while unplugged. Settings and stores go
// to a HOME of its own, removed at exit, unless `--home` names one. Each transmitter's
// storage, with a few short recordings, is a folder under HOME that the application finds
// as the transmitter's drive while the transmitter is in mass-storage mode; `--no-drive`
// gives none, so the switch ends in the mounting error. `--switcher` starts the emulated
// switcher on a loopback address. `--tour DIR` visits every page, saves a picture of each
// in DIR, and ends with the number of faults found as its exit code. `--firmware
// marven=1.0.0` makes that USB microphone report firmware 1.0.0 instead of 9.9.9 (newer than
// any the program knows), to see how the program treats a unit below its newest firmware.
// `--update-service` serves an update service on 127.0.0.1 (a small HTTP server under HOME)
// whose devices manifest offers firmware 1.3.0, a 4 MiB image, for the Rimbel the desk
// plugs as "rimbel-update" (at 1.0.5; plugged too when no device is named), and points the
// program's "UpdateServiceUrl" at it: the update runs from the firmware window, and a quit in
// the middle of it can be tried.

#include "Desk.h"
#include "DeskHostileFiles.h"
#include "DeskTour.h"

#include "core/CorvaneEngine.h"
#include "core/CorvaneSession.h"
#include "core/SettingsFile.h"
#include "devices/wireless/VolumeSerialProvider.h"
#include "emulators/LocalPeer.h"
#include "emulators/preview/PreviewStreamServer.h"
#include "emulators/switcher/SwitcherEmulator.h"
#include "emulators/switcher/SwitcherFileStore.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "ui/shell/CorvaneApplication.h"
#include "update/UpdateService.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace
{
std::atomic<int> unplugAllRequested{0};
std::atomic<int> plugAllRequested{0};
std::atomic<int> quitRequested{0};

void onSignal (int signal)
{
    if (signal == SIGUSR1)
        unplugAllRequested = 1;
    else if (signal == SIGUSR2)
        plugAllRequested = 1;
    else
        quitRequested = 1;
}

juce::String option (const juce::StringArray& args, const char* name, const juce::String& fallback = {})
{
    const auto at = args.indexOf (name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

/** What the emulated switcher received: its OSC messages that carry values. Requests
    without values (refreshes, time and meter requests) are the application following
    the switcher and are left out. */
class SwitcherTraffic final : public desk::PluggedDevice
{
public:
    explicit SwitcherTraffic (emulators::SwitcherOscServer& server)
        : osc (server)
    {
    }

    std::vector<int> deviceIds() const override { return {}; }

    juce::StringArray writes() const override
    {
        juce::StringArray words;
        const auto received = osc.getReceived();
        for (size_t i = seen; i < received.size(); ++i)
        {
            const auto& m = received[i];
            if (m.isEmpty() || m.getAddressPattern().toString() == "/meters/request")
                continue;
            juce::String word = m.getAddressPattern().toString() + "=";
            for (int a = 0; a < m.size(); ++a)
            {
                const auto& arg = m[a];
                word << (a > 0 ? "," : "")
                     << (arg.isInt32()     ? juce::String (arg.getInt32())
                         : arg.isFloat32() ? juce::String (arg.getFloat32())
                         : arg.isString()  ? arg.getString().substring (0, 40)
                                           : juce::String ("blob"));
            }
            words.add (word);
        }
        return words;
    }

    void clearWrites() override { seen = osc.getReceived().size(); }

private:
    emulators::SwitcherOscServer& osc;
    size_t seen = 0;
};

/** The emulated switcher with its file store and preview, on a loopback address. */
struct DeskSwitcher
{
    explicit DeskSwitcher (const juce::String& address)
    {
        emulators::SwitcherEmulator::Options o;
        o.address = address;
        o.name = "Desk Switcher";
        // Ports of its own, written into the desk's settings: on the switcher's usual ones
        // the desk would find, and be found by, the switchers of tests running beside it.
        o.discoveryPort = emulators::findFreeLoopbackUdpPort();
        o.presencePort = 0;
        switcher = std::make_unique<emulators::SwitcherEmulator> (o);
        discoveryPort = o.discoveryPort;
        osc = std::make_unique<emulators::SwitcherOscServer> (address, 0);
        osc->setReplyText ("/device/name", o.name);
        osc->setAnswersCommands (true);
        // The application reaches the file store and the preview at the switcher's address.
        files = std::make_unique<emulators::SwitcherFileStore> (address);
        if (files->isRunning())
        {
            // A card holding the running show, as a switcher has: the media library then
            // takes uploads and a show export finds its show file.
            const auto showFile = juce::String ("Default.zantorx");
            const auto shows = files->defaultShowFolder().upToLastOccurrenceOf ("/", true, false);
            if (files->local (shows + showFile).replaceWithText (emulators::SwitcherOscServer::fixtureText ("show.xml")))
                osc->setStorageReport ("DESK SD", 63864569856ull, 4294967296ull, showFile);
        }
        juce::File clip;
        if (emulators::PreviewStreamServer::prepareClip ({}, clip).isEmpty())
            previewStarted = preview.start (emulators::PreviewStreamServer::Mode::video, clip, "preview", "preview", address);
    }

    ~DeskSwitcher() { preview.stop(); }

    bool isReady() const { return switcher->isReady() && osc->isReady(); }

    int discoveryPort = 0;

    std::unique_ptr<emulators::SwitcherEmulator> switcher;
    std::unique_ptr<emulators::SwitcherOscServer> osc;
    std::unique_ptr<emulators::SwitcherFileStore> files;
    emulators::PreviewStreamServer preview;
    bool previewStarted = false;
};

/** Reads the terminal's lines on a thread of its own and hands them to the message thread. */
class TerminalKeys final : private juce::Thread
{
public:
    explicit TerminalKeys (std::function<void (juce::String)> onLine)
        : juce::Thread ("Desk keys")
        , handler (std::move (onLine))
    {
        startThread();
    }

    ~TerminalKeys() override { stopThread (1000); }

private:
    void run() override
    {
        std::string pending;
        while (!threadShouldExit())
        {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            if (::poll (&p, 1, 100) <= 0)
                continue;
            char buffer[256];
            const auto n = ::read (STDIN_FILENO, buffer, sizeof (buffer));
            if (n <= 0)
                return; // the terminal is gone: keep running on signals alone
            pending.append (buffer, (size_t)n);
            for (auto end = pending.find ('\n'); end != std::string::npos; end = pending.find ('\n'))
            {
                auto line = juce::String (pending.substr (0, end)).trim();
                pending.erase (0, end + 1);
                juce::MessageManager::callAsync ([h = handler, line]
                                                 { h (line); });
            }
        }
    }

    std::function<void (juce::String)> handler;
};

/** Everything of the desk around the application: created before it, deleted after it. */
struct DeskRun final : private juce::Timer
{
    std::unique_ptr<desk::Desk> desk;
    std::unique_ptr<DeskSwitcher> switcher;
    std::unique_ptr<SwitcherTraffic> switcherTraffic;
    std::unique_ptr<TerminalKeys> keys;
    juce::File tourFolder;
    /** The tour runs the hostile files instead of the pages. */
    bool hostile = false;
    bool updateServiceRuns = false;
    /** When the quit after the tour was made (ms counter); 0 before. */
    double quitAt = 0;
    bool tourEnded = false;
    int wakePipe[2] = {-1, -1};
    std::thread watchdog;
    std::mutex loopLock;
    std::condition_variable loopEndedChanged;
    bool loopEnded = false;

    void start (CorvaneApplication& app)
    {
        if (app.getMainWindow() == nullptr)
            return;
        // The consoles' drives are the desk's volumes, not the machine's; the microphones'
        // sound cards are the desk's, set before the first is plugged.
        if (auto* engine = app.getEngine())
        {
            engine->getSession().setStoragePlatform (&desk->usb, &desk->consoleDrives);
            engine->getSession().setCaptureVolumePlatform (&desk->capture);
        }
        startTimer (50);
        if (tourFolder != juce::File())
        {
            // The application takes one console at a time and warns of a second: the tour
            // plugs the others in turn when it comes to them.
            bool consolePlugged = false;
            for (size_t i = 0; i < desk->getSlots().size(); ++i)
                if (!desk->getSlots()[i].device->console || !std::exchange (consolePlugged, true))
                    desk->plug (i);

            // The tour runs after start-up has ended, on its own turn of the message loop.
            juce::MessageManager::callAsync ([this, &app]
                                             {
                const int faults = hostile ? desk::runHostileFiles (app, *desk, tourFolder) : desk::runTour (app, *desk, tourFolder);
                std::cout << "tour: " << faults << " fault(s)" << std::endl;
                app.setApplicationReturnValue (faults == 0 ? 0 : 1);
                // Not quit from here: this call ran message loops of its own, after which
                // the framework's outer loop can miss that it dispatched anything and sleep
                // on, never looking at the quit again. The timer quits on a fresh turn.
                tourEnded = true; });
            return;
        }
        // Keys are read only from a terminal (input from a pipe or a file would be taken for
        // them): without one they are off, and the list says so.
        desk->keysWork = ::isatty (STDIN_FILENO) != 0;
        desk->plugAll();
        desk->printSlots();
        if (desk->keysWork)
            keys = std::make_unique<TerminalKeys> ([this] (juce::String line)
                                                   { onKey (line); });
    }

    /** Called once the application's message loop has ended. */
    void stop()
    {
        {
            const std::lock_guard<std::mutex> hold (loopLock);
            loopEnded = true;
        }
        loopEndedChanged.notify_all();
        if (watchdog.joinable())
            watchdog.join();
        if (quitAt > 0)
            std::cout << "tour: the application ended " << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - quitAt) << " ms after its quit"
                      << std::endl;
        stopTimer();
        if (wakePipe[0] >= 0)
        {
            juce::LinuxEventLoop::unregisterFdCallback (wakePipe[0]);
            ::close (wakePipe[0]);
            ::close (wakePipe[1]);
        }
        keys.reset();
    }

    void onKey (const juce::String& line)
    {
        if (line == "u")
            desk->unplugAll();
        else if (line == "p")
            desk->plugAll();
        else if (line == "l")
            desk->printSlots();
        else if (line == "q")
            juce::JUCEApplicationBase::quit();
        else if (line.containsOnly ("0123456789") && line.isNotEmpty())
            desk->toggle ((size_t)(line.getIntValue() - 1));
        else if (line.isNotEmpty())
            desk->printSlots();
    }

    void timerCallback() override
    {
        if (std::exchange (tourEnded, false))
        {
            quitAt = juce::Time::getMillisecondCounterHiRes();
            juce::JUCEApplicationBase::quit();
            // After the tour's own message loops the framework's loop can take in the quit
            // and still sleep on until some descriptor wakes it (no message can be posted
            // any more once the quit is). A pipe of the desk's own, written once and never
            // read, stays readable: each wait of the loop returns at once and finds the quit.
            if (::pipe (wakePipe) == 0)
            {
                juce::LinuxEventLoop::registerFdCallback (wakePipe[0], [] (int) {});
                const char byte = 0;
                [[maybe_unused]] const auto n = ::write (wakePipe[1], &byte, 1);
            }
            // A safety exit only: the loop ends on the quit, and a hang is a fault.
            watchdog = std::thread ([this]
                                    {
                std::unique_lock<std::mutex> hold (loopLock);
                if (!loopEndedChanged.wait_for (hold, std::chrono::seconds (20), [this] { return loopEnded; }))
                {
                    std::cout << "tour: the application did not end within 20 s of its quit" << std::endl;
                    std::_Exit (3);
                } });
        }
        const bool unplugAll = unplugAllRequested.exchange (0) != 0;
        const bool plugAll = plugAllRequested.exchange (0) != 0;
        if ((unplugAll || plugAll) && tourFolder != juce::File())
        {
            // The tour's steps do the plugging: a device unplugged behind its back would take
            // its drive and its pages with it, and the tour would report the desk's doing as
            // the application's.
            std::cout << "desk: SIGUSR1 or SIGUSR2 ignored during the tour" << std::endl;
        }
        else
        {
            if (unplugAll)
                desk->unplugAll();
            if (plugAll)
                desk->plugAll();
        }
        if (quitRequested.exchange (0) != 0)
            juce::JUCEApplicationBase::quit();
    }
};

DeskRun* deskRun = nullptr;

/** The desk's own update service: a loopback HTTP server over a folder holding the devices
    manifest and a newer firmware image (and its checksum) for the desk's updatable Rimbel. */
struct DeskUpdateService
{
    /** The version offered and its image's size: long enough that a quit mid-update can be
        tried. */
    static constexpr const char* offeredVersion = "1.3.0";
    static constexpr size_t imageBytes = 4 * 1024 * 1024;

    explicit DeskUpdateService (const juce::File& served)
        : folder (served)
    {
        folder.createDirectory();
        // The unit shows the release its image carries (byte 33 major, byte 32 minor and
        // patch) once it restarts with it.
        juce::MemoryBlock image (imageBytes, true);
        auto* bytes = static_cast<uint8_t*> (image.getData());
        juce::Random random (135);
        for (size_t i = 0; i < imageBytes; ++i)
            bytes[i] = (uint8_t)random.nextInt (256);
        bytes[32] = 0x30;
        bytes[33] = 0x01;
        const auto imageFile = folder.getChildFile ("rimbel-1.3.0.bin");
        ready = imageFile.replaceWithData (image.getData(), image.getSize())
                && folder.getChildFile ("rimbel-1.3.0.md5").replaceWithText (juce::MD5 (image).toHexString() + "\n");
        ready = ready && server.startHttpServer (folder, emulators::LocalPeer::HttpMode::serveFiles);
        if (!ready)
            return;
        const auto host = "127.0.0.1:" + juce::String (server.getPort());
        // The program's own entry names a version below any program's: the firmware offer is
        // taken from the service (it is not by a program older than its entry), and no
        // program update is offered.
        const auto manifest = juce::String ("{\"corvane-manifest\": {\"windows\": {\"main-version\": {\"update-version\": \"1.0.0\"}}}, ")
                              + "\"rimbel-manifest\": {\"main-version\": {\"update-version\": \"" + offeredVersion
                              + "\", \"firmware-URL\": \"" + host + "/rimbel-1.3.0.bin\", \"firmware-md5\": \"" + host + "/rimbel-1.3.0.md5\"}}}";
        ready = folder.getChildFile (devicesManifestFileName).replaceWithText (manifest);
    }

    ~DeskUpdateService()
    {
        server.stop();
        folder.deleteRecursively();
    }

    juce::String getUrl() const { return server.getHttpUrl(); }

    const juce::File folder;
    emulators::LocalPeer server;
    bool ready = false;
};

juce::JUCEApplicationBase* createDeskApplication()
{
    auto* app = new CorvaneApplication();
    auto& env = app->environment;
    env.engine.hidBackend = &deskRun->desk->hid;
    env.engine.usbBackend = &deskRun->desk->usb;
    // Nothing leaves the machine: without the desk's own update service no manifest is
    // fetched, so no update is offered; with it, only its loopback address is asked.
    if (!deskRun->updateServiceRuns)
        env.manifestFetcher = [] (const juce::String&, const UpdateService&)
        { return juce::String(); };
    env.lockFolder = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})).getChildFile ("desk-locks");
    env.lockFolder.createDirectory();
    // The devices go in once the window stands, as they would be plugged into a running program.
    juce::MessageManager::callAsync ([app]
                                     { deskRun->start (*app); });
    return app;
}

std::vector<const desk::DeskDevice*> chooseDevices (const juce::StringArray& args, bool& ok)
{
    std::vector<const desk::DeskDevice*> chosen;
    ok = true;
    if (args.contains ("--none"))
        return chosen;
    // "consoles" and "others" split the default set in two (the consoles, and the rest), so
    // that two desks side by side tour it all in half the time.
    const auto set = option (args, "--devices");
    const bool all = set == "all";
    if (set.isNotEmpty() && !all && set != "consoles" && set != "others")
    {
        std::cerr << "--devices takes all, consoles or others\n";
        ok = false;
    }
    const auto inSet = [&set] (const desk::DeskDevice& d)
    {
        if (!d.byDefault)
            return false;
        if (set == "consoles")
            return d.console;
        return set != "others" || !d.console;
    };
    juce::StringArray named;
    for (int i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--device")
            named.add (args[i + 1]);
    for (const auto& name : named)
    {
        bool known = false;
        for (const auto& d : desk::deskDevices())
            known = known || name == d.name;
        if (!known)
        {
            std::cerr << "No device named \"" << name << "\" (--list names them)\n";
            ok = false;
        }
    }
    for (const auto& d : desk::deskDevices())
        if (all || named.contains (d.name) || (named.isEmpty() && inSet (d)))
            chosen.push_back (&d);
    return chosen;
}
/** Applies every `--firmware NAME=X.Y.Z` to its device's slot; false (with a word on
    stderr) for a device not plugged here, one whose firmware cannot be chosen, or a version
    that is not X.Y.Z with X up to 255 and Y, Z up to 15. */
bool chooseFirmware (const juce::StringArray& args, std::vector<desk::Desk::Slot>& slots)
{
    for (int i = 0; i + 1 < args.size(); ++i)
    {
        if (args[i] != "--firmware")
            continue;
        const auto name = args[i + 1].upToFirstOccurrenceOf ("=", false, false);
        const auto release = desk::microphoneReleaseOf (args[i + 1].fromFirstOccurrenceOf ("=", false, false));
        if (!release.has_value())
        {
            std::cerr << "--firmware takes NAME=X.Y.Z (X up to 255, Y and Z up to 15)\n";
            return false;
        }
        bool applied = false;
        for (auto& slot : slots)
            if (name == slot.device->name)
            {
                if (!slot.device->firmwareChosen)
                {
                    std::cerr << "The firmware of \"" << name << "\" cannot be chosen (USB microphones only)\n";
                    return false;
                }
                slot.microphoneRelease = *release;
                applied = true;
            }
        if (!applied)
        {
            std::cerr << "--firmware names \"" << name << "\", which is not plugged here\n";
            return false;
        }
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.contains ("--list") || args.contains ("--help"))
    {
        std::cout << "corvane_emulated_desk [--device NAME]... [--devices all|consoles|others] [--none] [--switcher] "
                     "[--switcher-address 127.0.0.x] [--home DIR] [--no-drive] [--tour DIR] [--firmware NAME=X.Y.Z]... [--update-service] "
                     "[--hostile DIR]\n";
        for (const auto& d : desk::deskDevices())
            std::cout << "  " << d.name << (d.byDefault ? " (default)" : "") << ": " << d.description << "\n";
        return 0;
    }

    // The framework outlives the application object here: the emulators go after it and may
    // still post their last messages.
    const juce::ScopedJuceInitialiser_GUI framework;
    bool ok = true;
    auto chosen = chooseDevices (args, ok);
    if (!ok)
        return 2;
    const bool updateService = args.contains ("--update-service");
    if (updateService && !args.contains ("--none") && !args.contains ("--device") && option (args, "--devices").isEmpty())
        for (const auto& d : desk::deskDevices())
            if (juce::String (d.name) == "rimbel-update")
                chosen.push_back (&d);

    const auto switcherAddress = option (args, "--switcher-address", "127.0.0.85");
    if (!switcherAddress.startsWith ("127.") || switcherAddress.removeCharacters ("0123456789.").isNotEmpty())
    {
        std::cerr << "The emulated switcher serves loopback addresses (127.x.y.z) only\n";
        return 2;
    }

    // A HOME of its own, so the desk never reads or writes the user's settings and stores.
    bool ownHome = false;
    juce::File home;
    if (const auto given = option (args, "--home"); given.isNotEmpty())
        home = juce::File::getCurrentWorkingDirectory().getChildFile (given);
    else
    {
        home = juce::File::createTempFile ("corvane-desk-home");
        ownHome = true;
    }
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    std::cout << "HOME " << home.getFullPathName() << std::endl;

    DeskRun run;
    std::unique_ptr<DeskUpdateService> updates;
    run.desk = std::make_unique<desk::Desk> (std::move (chosen), !args.contains ("--no-drive"));
    if (!chooseFirmware (args, run.desk->getSlots()))
        return 2;
    run.hostile = args.contains ("--hostile");
    if (const auto tour = option (args, run.hostile ? "--hostile" : "--tour"); tour.isNotEmpty())
    {
        run.tourFolder = juce::File::getCurrentWorkingDirectory().getChildFile (tour);
        run.tourFolder.createDirectory();
    }

    {
        // What the settings page would say, stored before the start: a recordings folder to
        // show, and the emulated switcher's connection.
        SettingsFile settings (home.getChildFile (".config/Velk/Corvane.settings"), -1);
        auto recordings = home.getChildFile ("Recordings");
        recordings.createDirectory();
        if (settings.getValue ("LocalContentsPath").isEmpty())
            settings.setValue ("LocalContentsPath", recordings.getFullPathName());
        // The hostile files' recordings are in the folder when the program starts, as a
        // user's copied takes are.
        if (run.hostile)
            for (const auto& failed : desk::makeHostileFiles (desk::HostilePlace::recordings, juce::File (settings.getValue ("LocalContentsPath"))))
                std::cout << "hostile files: \"" << failed << "\" could not be made" << std::endl;
        if (args.contains ("--switcher"))
        {
            run.switcher = std::make_unique<DeskSwitcher> (switcherAddress);
            if (!run.switcher->isReady())
            {
                std::cerr << "Could not open the switcher's ports on " << switcherAddress << "\n";
                return 1;
            }
            std::cout << "Switcher \"Desk Switcher\" on " << switcherAddress << ": discovery " << run.switcher->discoveryPort << ", presence "
                      << run.switcher->switcher->getPresencePort() << ", OSC " << run.switcher->osc->getPort() << std::endl;
            settings.setValue ("ZantorDiscoveryPort", juce::String (run.switcher->discoveryPort));
            settings.setValue ("ZantorPresencePort", juce::String (run.switcher->switcher->getPresencePort()));
            settings.setValue ("ZantorOscPort", juce::String (run.switcher->osc->getPort()));
            if (run.switcher->files->isRunning())
            {
                settings.setValue ("ZantorSshPort", juce::String (run.switcher->files->getPort()));
                settings.setValue ("ZantorAccount", run.switcher->files->getAccount());
                settings.setValue ("ZantorPrivateKeyFile", run.switcher->files->getPrivateKeyFile().getFullPathName());
            }
            else
                std::cout << "Switcher files: not started (" << run.switcher->files->getProblem() << ")" << std::endl;
            if (run.switcher->files->isRunning())
                run.desk->switcherFiles = run.switcher->files->local ("/");
            run.switcherTraffic = std::make_unique<SwitcherTraffic> (*run.switcher->osc);
            run.desk->switcher = run.switcherTraffic.get();
            if (run.switcher->previewStarted)
            {
                settings.setValue ("ZantorPreviewPort", juce::String (run.switcher->preview.getPort()));
                settings.setValue ("ZantorPreviewUser", "preview");
                settings.setValue ("ZantorPreviewPassword", "preview");
            }
        }
        if (updateService)
        {
            updates = std::make_unique<DeskUpdateService> (home.getChildFile ("desk-update-service"));
            if (!updates->ready)
            {
                std::cerr << "Could not start the desk's update service: " << updates->server.getOutput() << "\n";
                return 1;
            }
            settings.setValue ("UpdateServiceUrl", updates->getUrl());
            run.updateServiceRuns = true;
            std::cout << "Update service on " << updates->getUrl() << ": Rimbel firmware " << DeskUpdateService::offeredVersion
                      << " for \"rimbel-update\"" << std::endl;
        }
        settings.save();
    }

    std::signal (SIGUSR1, onSignal);
    std::signal (SIGUSR2, onSignal);
    std::signal (SIGINT, onSignal);
    std::signal (SIGTERM, onSignal);

    // The application looks its transmitters' drives up among the desk's, not the computer's.
    VolumeSerialProvider::setSystem (&run.desk->drives);
    deskRun = &run;
    juce::JUCEApplicationBase::createInstance = &createDeskApplication;
    const int result = juce::JUCEApplicationBase::main (argc, (const char**)argv);
    run.stop();
    VolumeSerialProvider::setSystem (nullptr);
    run.desk->switcher = nullptr;
    run.switcherTraffic.reset();
    run.switcher.reset();
    run.desk.reset();
    updates.reset();
    deskRun = nullptr;
    if (ownHome)
        home.deleteRecursively();
    return result;
}
