// Our codec against an independent OSC implementation: liblo's oscdump and oscsend,
// over plain UDP datagrams on 127.0.0.1 (liblo frames TCP differently from the switcher).
#include "OscTcpTestSupport.h"
#include "emulators/LocalPeer.h"
#include "transport/osc/PacketCodec.h"

#include <gtest/gtest.h>

namespace
{
using osc_test::messageWith;

// One write sends one datagram, and UDP keeps datagram boundaries, so the packet goes out without
// a length prefix. True means the socket took all the bytes, not that they were received.
bool sendDatagram (juce::DatagramSocket& socket, int port, const juce::MemoryOutputStream& bytes)
{
    return socket.write ("127.0.0.1", port, bytes.getData(), (int)bytes.getDataSize()) == (int)bytes.getDataSize();
}

// The dumped lines without their leading time stamps.
juce::StringArray dumpedLines (const juce::String& output)
{
    juce::StringArray lines;
    // Blank lines and lines starting with "liblo" are dropped. The others lose everything up to
    // their first space, so "stamp /x i 5" becomes "/x i 5".
    for (auto& line : juce::StringArray::fromLines (output))
        if (line.trim().isNotEmpty() && !line.startsWith ("liblo"))
            lines.add (line.fromFirstOccurrenceOf (" ", false, false).trimEnd());
    return lines;
}

struct OscPeerInterop : ::testing::Test
{
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so a machine without the tools reports
        // skipped tests instead of failures.
        if (!emulators::LocalPeer::isAvailable ("oscdump") || !emulators::LocalPeer::isAvailable ("oscsend"))
            GTEST_SKIP() << "liblo-tools is not installed (scripts/setup installs it)";
    }
};

TEST_F (OscPeerInterop, OscdumpReadsWhatOurWriterWrites)
{
    emulators::LocalPeer dump;
    const int port = emulators::findFreeLoopbackUdpPort();
    ASSERT_TRUE (dump.start ({"oscdump", "-L", "{port}"}, port));

    juce::DatagramSocket socket;
    // oscdump listens on UDP; probe until it shows the probe.
    juce::MemoryOutputStream probe;
    Osc::writeMessage (messageWith ("/ready"), probe);
    // A datagram sent before oscdump has bound its port is lost, so the probe is repeated, up to
    // 50 times with a wait of up to 100 ms each.
    bool ready = false;
    for (int i = 0; i < 50 && !ready; ++i)
    {
        sendDatagram (socket, port, probe);
        ready = dump.waitForOutput ("/ready", 100);
    }
    ASSERT_TRUE (ready) << dump.getOutput();
    // How many probe lines are printed depends on how long oscdump took to start, so they are
    // counted here and cut off before the comparison.
    const auto linesBefore = dumpedLines (dump.getOutput()).size();

    juce::MemoryBlock blob;
    blob.append ("\x01\x02\x03", 3);
    // Each text is the address, the type tags and the values. The floats 0.5 and -12.25 are exact
    // in binary, so their six printed decimals carry no rounding.
    const std::vector<std::pair<juce::OSCMessage, const char*>> cases = {
        {messageWith ("/x", {juce::OSCArgument (5)}), "/x i 5"},
        {messageWith ("/x", {juce::OSCArgument (0.5f)}), "/x f 0.500000"},
        {messageWith ("/videoIn/1/name", {juce::OSCArgument ("Camera 1")}), "/videoIn/1/name s \"Camera 1\""},
        {messageWith ("/x", {juce::OSCArgument (blob)}), "/x b [3b 0x1 0x2 0x3]"},
        {messageWith ("/audio/3/gain", {juce::OSCArgument (-12.25f), juce::OSCArgument (7), juce::OSCArgument ("abcd")}), "/audio/3/gain fis -12.250000 7 \"abcd\""},
        {messageWith ("/scene/next"), "/scene/next"},
    };

    juce::StringArray expected;
    for (auto& [message, text] : cases)
    {
        // A new stream for each message, since writing appends and a reused one would send the
        // earlier packets again.
        juce::MemoryOutputStream out;
        ASSERT_TRUE (Osc::writeMessage (message, out));
        ASSERT_TRUE (sendDatagram (socket, port, out));
        expected.add (text);
    }

    // A bundle holding a message and a nested bundle: oscdump prints every message in it.
    juce::OSCBundle inner;
    inner.addElement (messageWith ("/inner", {juce::OSCArgument (2)}));
    juce::OSCBundle outer;
    outer.addElement (messageWith ("/outer", {juce::OSCArgument (1)}));
    outer.addElement (inner);
    juce::MemoryOutputStream bundleBytes;
    ASSERT_TRUE (Osc::writeBundle (outer, bundleBytes));
    ASSERT_TRUE (sendDatagram (socket, port, bundleBytes));
    expected.add ("/outer i 1");
    expected.add ("/inner i 2");

    // This is the last line expected, so waiting for it gives the earlier ones time to appear.
    ASSERT_TRUE (dump.waitForOutput ("/inner i 2", 5000)) << dump.getOutput();
    auto lines = dumpedLines (dump.getOutput());
    lines.removeRange (0, linesBefore);
    EXPECT_EQ (lines.joinIntoString ("\n"), expected.joinIntoString ("\n"));
    EXPECT_FALSE (dump.getOutput().contains ("error")) << dump.getOutput();
}

// Runs oscsend with the arguments and returns the datagram it sent.
juce::MemoryBlock datagramFromOscsend (const juce::StringArray& addressTypesValues)
{
    // Port 0 lets the system choose a free port. The socket is bound before oscsend starts, so the
    // datagram waits in its queue while the process runs to its end. A failure gives an empty
    // block, which callers detect by its size.
    juce::DatagramSocket socket;
    if (!socket.bindToPort (0, "127.0.0.1"))
        return {};

    juce::StringArray argv{"oscsend", "127.0.0.1", juce::String (socket.getBoundPort())};
    argv.addArray (addressTypesValues);
    juce::ChildProcess process;
    if (!process.start (argv) || !process.waitForProcessToFinish (10000) || process.getExitCode() != 0)
        return {};

    if (socket.waitUntilReady (true, 5000) != 1)
        return {};
    // Larger than any UDP payload, so the datagram is not cut short.
    char buffer[65536];
    const int n = socket.read (buffer, (int)sizeof (buffer), false);
    return n > 0 ? juce::MemoryBlock (buffer, (size_t)n) : juce::MemoryBlock();
}

TEST_F (OscPeerInterop, OurReaderReadsWhatOscsendWrites)
{
    const auto datagram = datagramFromOscsend ({"/x", "ifs", "5", "0.5", "Camera 1"});
    ASSERT_GT (datagram.getSize(), 0u);
    auto element = Osc::readPacket (datagram.getData(), datagram.getSize());
    ASSERT_TRUE (element.isMessage());
    const auto& m = element.getMessage();
    EXPECT_EQ (m.getAddressPattern().toString(), "/x");
    ASSERT_EQ (m.size(), 3);
    EXPECT_EQ (m[0].getInt32(), 5);
    EXPECT_EQ (m[1].getFloat32(), 0.5f);
    EXPECT_EQ (m[2].getString(), "Camera 1");

    const auto named = datagramFromOscsend ({"/videoIn/12/name", "s", "abc"});
    auto nameElement = Osc::readPacket (named.getData(), named.getSize());
    ASSERT_TRUE (nameElement.isMessage());
    EXPECT_EQ (nameElement.getMessage().getAddressPattern().toString(), "/videoIn/12/name");
    EXPECT_EQ (nameElement.getMessage()[0].getString(), "abc");
}

TEST_F (OscPeerInterop, TypesWeDoNotSpeakFromOscsendAreFormatErrors)
{
    // The last case puts a readable int before the unsupported type: the whole packet must be
    // refused, not returned with its first argument alone.
    const std::vector<juce::StringArray> cases = {
        {"/x", "h", "7"},
        {"/x", "d", "0.5"},
        {"/x", "T"},
        {"/x", "N"},
        {"/x", "c", "a"},
        {"/x", "m", "01020304"},
        {"/x", "iS", "1", "sym"},
    };
    for (auto& args : cases)
    {
        const auto datagram = datagramFromOscsend (args);
        // Without this check, a failed oscsend run would hand the reader an empty packet and test
        // nothing about the type.
        ASSERT_GT (datagram.getSize(), 0u) << args.joinIntoString (" ");
        EXPECT_THROW (Osc::readPacket (datagram.getData(), datagram.getSize()), juce::OSCFormatError) << args.joinIntoString (" ");
    }
}
} // namespace
