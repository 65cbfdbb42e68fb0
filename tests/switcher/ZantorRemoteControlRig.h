#pragma once

// A remote control connected to an emulated switcher's OSC server on 127.0.0.1, with
// helpers that wait (bounded) for what the emulator received.

#include "MessageLoop.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/ZantorOscRemoteControl.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace switcher_testing
{
/** Connection settings for the emulator's port, with short waits. */
inline Osc::TcpConnection::Settings emulatorSettings (int port)
{
    Osc::TcpConnection::Settings s;
    s.port = port;
    s.connectTimeoutMs = 1000;
    return s;
}

/** Returns the received messages from `from` on whose address starts with `prefix`. */
inline std::vector<juce::OSCMessage> receivedFrom (const emulators::SwitcherOscServer& server, size_t from, const juce::String& prefix = {})
{
    std::vector<juce::OSCMessage> found;
    const auto all = server.getReceived();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].getAddressPattern().toString().startsWith (prefix))
            found.push_back (all[i]);
    return found;
}

/** Returns a message with the arguments, as the switcher would send it. */
inline juce::OSCMessage oscMessage (const juce::String& address, const std::vector<juce::OSCArgument>& arguments = {})
{
    juce::OSCMessage m{juce::OSCAddressPattern (address)};
    for (const auto& a : arguments)
        m.addArgument (a);
    return m;
}

/** Returns a message as one line: address then each argument ("s:x", "i:3", "f:0.5"). */
inline juce::String describe (const juce::OSCMessage& m)
{
    auto line = m.getAddressPattern().toString();
    for (const auto& a : m)
    {
        if (a.isString())
            line << " s:" << a.getString();
        else if (a.isInt32())
            line << " i:" << a.getInt32();
        else if (a.isFloat32())
            line << " f:" << a.getFloat32();
        else if (a.isBlob())
            line << " b:" << (int)a.getBlob().getSize();
    }
    return line;
}

/** Switches the process's numeric locale to one with a decimal comma while it lives. It
    takes an installed one, or builds German with localedef into a temporary folder (found
    through LOCPATH); `active` is false when neither worked. */
struct CommaLocale
{
    CommaLocale()
    {
        if (tryLocales())
            return;
        const auto built = folder.dir.getChildFile ("de_DE.UTF-8");
        juce::ChildProcess localedef;
        if (localedef.start (juce::StringArray{"localedef", "-i", "de_DE", "-f", "UTF-8", built.getFullPathName()}) && localedef.waitForProcessToFinish (30000) && built.exists())
        {
            ::setenv ("LOCPATH", folder.dir.getFullPathName().toRawUTF8(), 1);
            tryLocales();
        }
    }

    ~CommaLocale()
    {
        std::setlocale (LC_NUMERIC, "C");
        ::unsetenv ("LOCPATH");
    }

    bool active = false;

private:
    bool tryLocales()
    {
        for (const auto* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale (LC_NUMERIC, name) != nullptr && std::localeconv()->decimal_point[0] == ',')
                return active = true;
        std::setlocale (LC_NUMERIC, "C");
        return false;
    }

    testing_support::TempDirectory folder;
};

struct RemoteControlRig
{
    RemoteControlRig()
    {
        remote = std::make_unique<ZantorOscRemoteControl> (emulatorSettings (server.getPort()));
        remote->host = "127.0.0.1";
    }

    /** Lets posted calls run, then sends a marker and waits (bounded) until the emulator
        counted it: the connection keeps order, so all sent before it has arrived. A closed
        connection sends nothing at all. */
    bool waitUntilDelivered()
    {
        testing_support::deliverPostedMessages();
        const auto before = server.getDeliveryMarkers();
        if (!remote->sendAddress (emulators::SwitcherOscServer::deliveryMarkerAddress))
            return true;
        return testing_support::runMessageLoopUntil ([&]
                                                     { return server.getDeliveryMarkers() > before; },
                                                     3000);
    }

    /** Connects and waits until the emulator counts the client. */
    bool connect()
    {
        return remote->connect() && testing_support::runMessageLoopUntil ([this]
                                                                          { return server.getClientCount() == 1; });
    }

    /** Waits until the emulator has received `count` messages since `mark`, then until all
        that was sent has arrived, so that any surplus shows; returns them described. */
    juce::StringArray sentSince (size_t mark, size_t count)
    {
        testing_support::runMessageLoopUntil ([&]
                                              { return server.getReceived().size() >= mark + count; },
                                              3000);
        waitUntilDelivered();
        juce::StringArray lines;
        for (const auto& m : receivedFrom (server, mark))
            lines.add (describe (m));
        return lines;
    }

    size_t mark() const { return server.getReceived().size(); }

    emulators::SwitcherOscServer server;
    std::unique_ptr<ZantorOscRemoteControl> remote;
};

/** One row of a send table: what a test does to the remote control and the messages the
    emulator must then hold, one a line (empty: nothing). */
struct SendCase
{
    const char* what;
    std::function<void (ZantorOscRemoteControl&)> act;
    const char* sent;
};

/** Runs each case on a connected remote control and compares what the emulator got. */
inline void expectSends (RemoteControlRig& rig, const std::vector<SendCase>& cases)
{
    for (const auto& c : cases)
    {
        const auto mark = rig.mark();
        c.act (*rig.remote);
        const juce::String expected (c.sent);
        const auto lines = rig.sentSince (mark, expected.isEmpty() ? 0 : (size_t)juce::StringArray::fromLines (expected).size());
        EXPECT_EQ (lines.joinIntoString ("\n"), expected) << c.what;
    }
}

/** One row of a reply table: a message from the switcher, whether the remote control takes
    it, and what must hold afterwards. */
struct ReplyCase
{
    const char* what;
    juce::String address;
    std::vector<juce::OSCArgument> arguments;
    bool handled;
    std::function<bool()> holds;
};

/** Hands each case's message to the remote control and checks its answer and its effect. */
inline void expectReplies (ZantorOscRemoteControl& remote, const std::vector<ReplyCase>& cases)
{
    for (const auto& c : cases)
    {
        EXPECT_EQ (remote.handleMessage (oscMessage (c.address, c.arguments)), c.handled) << c.what;
        EXPECT_TRUE (c.holds()) << c.what;
    }
}
} // namespace switcher_testing
