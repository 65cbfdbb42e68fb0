#pragma once

// A video switcher in a session slot, reached over 127.0.0.1: the switcher emulator's OSC
// server, the discovery reply that makes the session build the slot's real device object
// (and with it the real remote control and meters client), and bounded waits on what the
// emulator received, in order, and on what it pushed reaching the session's copy of the
// model. Tests of the remote control, its pages and its windows share it.
//
// Use (on the message thread, with a Session built over the virtual HID backend):
//     switcher_testing::ZantorSessionRig rig (*session);
//     ASSERT_TRUE (rig.connect());        // refresh, time, show, layouts; then ready
//     const auto mark = rig.mark();
//     rig.model().brightness.set (40.0f); // a page's change on the session's copy
//     EXPECT_EQ (rig.receivedSince (mark, 2), (juce::StringArray{...}));
//     rig.push (message);                 // the switcher reports something
//     ASSERT_TRUE (rig.waitFor ([&] { return rig.model().... ; }));
//
// Two switchers (a page rebinding from one to the other): give the second rig another key
// address; its emulator still listens on 127.0.0.1, and the rig points the second device
// object's connections there, so every packet stays on 127.0.0.1:
//     switcher_testing::ZantorSessionRig stage (*session);
//     switcher_testing::ZantorSessionRig booth (*session, ZantorSessionRig::secondSwitcher());

#include "MessageLoop.h"
#include "core/DeviceClasses.h"
#include "core/Session.h"
#include "emulators/switcher/SwitcherEmulator.h"
#include "emulators/switcher/SwitcherOscServer.h"
#include "switcher/Zantor.h"
#include "switcher/ZantorDevices.h"
#include "switcher/ZantorRemoteControlRig.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <vector>

namespace switcher_testing
{
class ZantorSessionRig
{
public:
    using UID = BaseSessionInfo::UID;

    struct Options
    {
        juce::String name{"Stage"};
        /** Waits of the remote control's connection; short so that faults show quickly. */
        int connectTimeoutMs = 1000;
        int sendTimeoutMs = 500;
        /** The file client's login (a running file store's); none: a port that refuses. */
        std::optional<SftpClientSettings> sftp;
        juce::String loginAccount;
        /** The address the switcher is known under (its key). Whatever it is, the device
            object talks to this rig's emulator on 127.0.0.1; under another address the
            switcher is announced as a simulator, so no preview stream is tried there. */
        juce::String keyAddress{"127.0.0.1"};
        /** The serial number discovery reports (empty: the emulator's); a second switcher
            needs its own, or discovery takes it for the first under another address. */
        juce::String serialNumber;
    };

    /** A second switcher beside the first: "Booth", known as 127.0.0.2 under its own serial
        number, reached on 127.0.0.1 like every rig. */
    static Options secondSwitcher()
    {
        Options options;
        options.name = "Booth";
        options.keyAddress = "127.0.0.2";
        options.serialNumber = "ZT-0002";
        return options;
    }

    /** Starts the emulator, hands the session its ports (the file client gets a port
        that refuses) and the discovery reply, so the slot and its device object exist. */
    explicit ZantorSessionRig (Session& s)
        : ZantorSessionRig (s, Options{})
    {
    }

    ZantorSessionRig (Session& s, Options options)
        : session (s)
    {
        refusingPort = openRefusingPort();
        ZantorConnectionSettings settings;
        settings.remoteControl.port = server.getPort();
        settings.remoteControl.connectTimeoutMs = options.connectTimeoutMs;
        settings.remoteControl.sendTimeoutMs = options.sendTimeoutMs;
        settings.meters.port = server.getPort();
        settings.meters.connectTimeoutMs = options.connectTimeoutMs;
        settings.sftp.port = refusingPort;
        if (options.sftp.has_value())
            settings.sftp = *options.sftp;
        if (options.loginAccount.isNotEmpty())
            settings.loginAccount = options.loginAccount;
        session.setZantorSettings (settings);
        // The switcher answers a refresh with the name discovery found it under.
        server.setReplyText ("/device/name", options.name);

        emulators::SwitcherEmulator::Options discovery;
        discovery.name = options.name;
        if (options.serialNumber.isNotEmpty())
            discovery.serialNumber = options.serialNumber;
        // Under another key the switcher is announced as a simulator: the preview streams only
        // from real switchers, at their key's address, which is not the emulator's.
        discovery.simulator = options.keyAddress != loopback;
        emulators::SwitcherEmulator emulator (discovery);
        session.getZantorDevices().applyReplies ({{options.keyAddress, emulator.replyText(), ZantorDevices::wired}});
        key = UID{(int32_t)ZantorDevices::parseIpv4Address (options.keyAddress), DeviceClass::zantor};
        keyAddress = options.keyAddress;
        // The slot's device object took the key's address as its host: point it at the emulator.
        if (auto* d = findDevice(); d != nullptr && options.keyAddress != loopback)
        {
            d->ZantorOscRemoteControl::host = loopback;
            d->ZantorOscMetersClient::host.set (loopback);
            d->ZantorSFTPClient::host.set (loopback);
        }
    }

    ~ZantorSessionRig()
    {
        if (refusingSocket >= 0)
            ::close (refusingSocket);
    }

    /** True when the emulator listens and the slot holds a device object. */
    bool isReady() const { return server.isReady() && findDevice() != nullptr; }

    Session::DeviceSlot& slot() { return session.getDeviceState (key); }
    /** The slot's device object (its remote control and meters client are its bases). */
    Zantor& device() { return *findDevice(); }
    ZantorOscRemoteControl& remote() { return device(); }
    /** The session's copy of the model, which pages read and set. */
    ZantorInfo& model() { return session.getZantorInfo (key); }

    /** Emits the slot's connect request and waits (bounded) until the switcher answered;
        false on a failure report or when no answer came. */
    bool connect (int timeoutMs = 5000)
    {
        bool ready = false, failed = false;
        sigslot::scoped_connection a = slot().zantor->connectionReady.connect ([&]
                                                                              { ready = true; });
        sigslot::scoped_connection b = slot().zantor->connectionFailed.connect ([&] (const juce::String&)
                                                                               { failed = true; });
        slot().zantor->connectRequested();
        return testing_support::runMessageLoopUntil ([&]
                                                     { return ready || failed; },
                                                     timeoutMs) &&
               ready;
    }

    /** Lets posted calls run, then sends a marker over the remote control's connection and
        waits (bounded) until the emulator counted it: the connection keeps order, so all
        that was sent before it has arrived. A closed connection sends nothing at all. */
    bool waitUntilDelivered()
    {
        testing_support::deliverPostedMessages();
        const auto before = server.getDeliveryMarkers();
        if (findDevice() == nullptr || !remote().sendAddress (emulators::SwitcherOscServer::deliveryMarkerAddress))
            return true;
        return testing_support::runMessageLoopUntil ([&]
                                                     { return server.getDeliveryMarkers() > before; },
                                                     3000);
    }

    /** Waits (bounded) until the exchange with the switcher has come to rest: what the
        program sent has arrived, the switcher's answers to it have been handled, and one
        more such round brought nothing new (an answer may make the program ask again).
        False when it did not come to rest. */
    bool waitUntilSettled()
    {
        for (int round = 0; round < 10; ++round)
        {
            const auto before = mark();
            if (!waitUntilDelivered() || !waitUntilAnswersHandled())
                return false;
            if (mark() == before)
                return true;
        }
        return false;
    }

    /** The emulator sends a marker of its own after what it answered so far; waits
        (bounded) until the program has handled it and what that posted has run. The link
        keeps order, so every answer sent before it has been handled too. */
    bool waitUntilAnswersHandled()
    {
        return pushAndWaitHandled (std::nullopt) && testing_support::deliverPostedMessages();
    }

    /** The number of messages the emulator has received so far (a mark for later). */
    size_t mark() const { return server.getReceived().size(); }

    /** Waits until `count` messages arrived after `from`, then a little longer so that a
        surplus shows; returns every message after `from` described (addresses starting
        with `prefix` only, when given). */
    juce::StringArray receivedSince (size_t from, size_t count, const juce::String& prefix = {})
    {
        auto matching = [&]
        {
            juce::StringArray lines;
            const auto all = server.getReceived();
            for (size_t i = from; i < all.size(); ++i)
                if (all[i].getAddressPattern().toString().startsWith (prefix))
                    lines.add (describe (all[i]));
            return lines;
        };
        testing_support::runMessageLoopUntil ([&]
                                              { return matching().size() >= (int)count; },
                                              3000);
        waitUntilDelivered();
        return matching();
    }

    /** Waits until everything sent so far has reached the emulator, then returns every
        message after `from` described: what a gesture that should send nothing did send. */
    juce::StringArray quietSince (size_t from)
    {
        waitUntilDelivered();
        juce::StringArray lines;
        const auto all = server.getReceived();
        for (size_t i = from; i < all.size(); ++i)
            lines.add (describe (all[i]));
        return lines;
    }

    /** The switcher leaves the session: discovery no longer sees it and its link drops
        (a switcher whose link still works stays); the slot goes. `stillPresent` are the
        key addresses of the switchers that stay. */
    bool leave (const juce::StringArray& stillPresent = {})
    {
        session.getZantorDevices().applyLiveAddresses (stillPresent);
        server.dropClients();
        return waitFor ([this]
                        { return session.findSlotIndex (key) < 0; });
    }

    /** The addresses received after `from`, without waiting. */
    juce::StringArray addressesSince (size_t from) const
    {
        juce::StringArray lines;
        const auto all = server.getReceived();
        for (size_t i = from; i < all.size(); ++i)
            lines.add (all[i].getAddressPattern().toString());
        return lines;
    }

    /** The emulator sends the message to the program. */
    void push (const juce::OSCMessage& message) { server.push (message); }

    /** The emulator sends the message, then a marker of its own; waits (bounded) until the
        program has handled the marker. The link keeps order, so the message was handled
        first: a report that repeats what the program already holds is waited for too.
        With no message, only the marker goes. */
    bool pushAndWaitHandled (const std::optional<juce::OSCMessage>& message)
    {
        if (findDevice() == nullptr)
            return false;
        const int marker = ++handledMarkers;
        bool handled = false;
        sigslot::scoped_connection c = remote().connection.messageReceived.connect ([&] (const juce::OSCMessage& m)
                                                                                   {
                                                                                       if (m.getAddressPattern().toString() == handledMarkerAddress && m.size() == 1 && m[0].isInt32() && m[0].getInt32() == marker)
                                                                                           handled = true; });
        if (message.has_value())
            server.push (*message);
        server.push (juce::OSCMessage (handledMarkerAddress, marker));
        return waitFor ([&]
                        { return handled; });
    }

    /** Runs the message loop until the condition holds (bounded). */
    static bool waitFor (const std::function<bool()>& condition, int timeoutMs = 3000)
    {
        return testing_support::runMessageLoopUntil (condition, timeoutMs);
    }

    static constexpr const char* loopback = "127.0.0.1";

    Session& session;
    emulators::SwitcherOscServer server;
    UID key;
    juce::String keyAddress;

private:
    Zantor* findDevice() const { return dynamic_cast<Zantor*> (session.getDeviceState (key).device.get()); }

    // A bound socket that never listens: connects to it are refused at once, so the file
    // client's attempts end without reaching any other peer.
    int openRefusingPort()
    {
        refusingSocket = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t size = sizeof (a);
        if (refusingSocket < 0 || ::bind (refusingSocket, (const sockaddr*)&a, sizeof (a)) != 0 || ::getsockname (refusingSocket, (sockaddr*)&a, &size) != 0)
            return 1;
        return ntohs (a.sin_port);
    }

    // An address the program does not know: it handles it by doing nothing.
    static constexpr const char* handledMarkerAddress = "/test/handledMarker";
    int handledMarkers = 0;
    int refusingSocket = -1;
    int refusingPort = 1;
};
} // namespace switcher_testing
