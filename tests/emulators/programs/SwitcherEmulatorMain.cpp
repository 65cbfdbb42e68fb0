// corvane_switcher_emulator: an emulated switcher for the running application to find,
// on a loopback address only: discovery, presence and the OSC remote control, and with
// them, on the same address, the switcher's file store (OpenSSH's sshd, as root) and its
// live preview (GStreamer's RTSP server), the same peers the tests run. One command starts it all:
//
//   corvane_switcher_emulator [--address 127.0.0.x] [--name NAME] [--serial SERIAL]
//       [--version X.Y.ZZ.BBB] [--discovery-port 9999] [--presence-port 9998]
//       [--osc-port 10024] [--simulator] [--no-files] [--no-preview] [--log FILE]
//
// It answers like a switcher: a show the application accepts (the fixture "show.xml"), a
// stream profile add, an audio source enable and a Wi-Fi scan. The file store's port,
// account and key file and the preview's port and login are printed at start: give them
// to the application's switcher connection settings. Ctrl-C (or SIGTERM) stops it all.
// With --log, the file gets "ready" once the ports are open, then a line for every OSC
// message received ("/address i:1 f:0.5 s:text"; a test's delivery marker as its address
// alone, after everything received before it), appended, so that a test that restarts the
// program reads one log across the runs.

#include "emulators/preview/PreviewStreamServer.h"
#include "emulators/switcher/SwitcherEmulator.h"
#include "emulators/switcher/SwitcherFileStore.h"
#include "emulators/switcher/SwitcherOscServer.h"

#include <memory>

#include <csignal>
#include <iostream>

namespace
{
volatile std::sig_atomic_t stopRequested = 0;

void onSignal (int)
{
    stopRequested = 1;
}

juce::String option (const juce::StringArray& args, const char* name, const juce::String& fallback)
{
    const auto at = args.indexOf (name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

juce::String describe (const juce::OSCMessage& m)
{
    juce::String line = m.getAddressPattern().toString();
    for (const auto& a : m)
    {
        if (a.isInt32())
            line << " i:" << a.getInt32();
        else if (a.isFloat32())
            line << " f:" << a.getFloat32();
        else if (a.isString())
            line << " s:" << a.getString().replace ("\n", " ");
        else
            line << " ?";
    }
    return line;
}

/** Appends the log's new lines: every message received since the last call, then a line
    per delivery marker counted before the messages were read. */
class ReceivedLog
{
public:
    explicit ReceivedLog (const juce::String& path)
        : file (path.isNotEmpty() ? juce::File (path) : juce::File())
    {
    }

    bool isOn() const { return file != juce::File(); }

    void append (const juce::String& line) const
    {
        if (isOn())
            file.appendText (line + "\n", false, false, "\n");
    }

    void appendNew (const emulators::SwitcherOscServer& osc)
    {
        if (!isOn())
            return;
        const int markers = osc.getDeliveryMarkers(); // first: what came before them is in the list
        const auto received = osc.getReceived();
        juce::String lines;
        for (; written < received.size(); ++written)
            lines << describe (received[written]) << "\n";
        for (; markersWritten < markers; ++markersWritten)
            lines << emulators::SwitcherOscServer::deliveryMarkerAddress << "\n";
        if (lines.isNotEmpty())
            file.appendText (lines, false, false, "\n");
    }

private:
    juce::File file;
    size_t written = 0;
    int markersWritten = 0;
};
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    emulators::SwitcherEmulator::Options o;
    o.address = option (args, "--address", "127.0.0.1");
    if (!o.address.startsWith ("127.") || o.address.removeCharacters ("0123456789.").isNotEmpty())
    {
        std::cerr << "The emulated switcher serves loopback addresses (127.x.y.z) only\n";
        return 2;
    }
    o.name = option (args, "--name", o.name);
    o.serialNumber = option (args, "--serial", o.serialNumber);
    o.softwareVersion = option (args, "--version", o.softwareVersion);
    o.discoveryPort = option (args, "--discovery-port", "9999").getIntValue();
    o.presencePort = option (args, "--presence-port", "9998").getIntValue();
    o.simulator = args.contains ("--simulator");

    emulators::SwitcherEmulator switcher (o);
    emulators::SwitcherOscServer osc (o.address, option (args, "--osc-port", "10024").getIntValue());
    if (!switcher.isReady() || !osc.isReady())
    {
        std::cerr << "Could not open the switcher's ports on " << o.address << "\n";
        return 1;
    }
    osc.setReplyText ("/device/name", o.name);
    osc.setAnswersCommands (true);
    std::cout << "Switcher \"" << o.name << "\" on " << o.address << ": discovery " << o.discoveryPort << ", presence "
              << switcher.getPresencePort() << ", OSC " << osc.getPort() << std::endl;

    std::unique_ptr<emulators::SwitcherFileStore> files;
    if (!args.contains ("--no-files"))
    {
        files = std::make_unique<emulators::SwitcherFileStore> (o.address);
        if (files->isRunning())
            std::cout << "Files: SFTP on " << o.address << ":" << files->getPort() << ", account " << files->getAccount() << ", key "
                      << files->getPrivateKeyFile().getFullPathName() << ", show folder " << files->local (files->defaultShowFolder()).getFullPathName()
                      << std::endl;
        else
            std::cout << "Files: not started (" << files->getProblem() << ")" << std::endl;
    }

    emulators::PreviewStreamServer preview;
    if (!args.contains ("--no-preview"))
    {
        juce::File clip;
        if (const auto missing = emulators::PreviewStreamServer::prepareClip ({}, clip); missing.isNotEmpty())
            std::cout << "Preview: not started (" << missing << ")" << std::endl;
        else if (preview.start (emulators::PreviewStreamServer::Mode::video, clip, "preview", "preview", o.address))
            std::cout << "Preview: RTSP on " << o.address << ":" << preview.getPort() << ", login preview/preview" << std::endl;
        else
            std::cout << "Preview: could not start" << std::endl;
    }

    ReceivedLog log (option (args, "--log", {}));
    log.append ("ready");

    std::signal (SIGINT, onSignal);
    std::signal (SIGTERM, onSignal);
    while (stopRequested == 0)
    {
        juce::Thread::sleep (log.isOn() ? 20 : 100);
        log.appendNew (osc);
    }
    preview.stop();
    return 0;
}
