/*
 * Checks how a typed property stays tied to one node of the client's mirrored tree: how it finds
 * or creates the node, writes to it, tells listeners and converts values. In most tests
 * connectAndSync() gives the client the console's tree, a property binds to it, and a change on
 * one side is carried to the other by delivering messages. setNow() writes to the tree at once.
 * setAsync() changes what get() returns but leaves the tree alone until the message loop runs or
 * the property is destroyed. Listeners are declared after the property and die before it, so each
 * test has to remove them itself.
 */
#include "SyncTestSupport.h"
#include "sync/SyncProperty.h"

#include <gtest/gtest.h>

using namespace sync_test;
using emulators::ConsoleEmulator;

namespace
{
// Keeps the order of calls in events and the values seen in values. A change from 1 to 3 gives
// "will:3 (get 1)" and then "changed:3".
template <typename T>
struct Recorder : SyncPropertyBase<T>::Listener
{
    // Calls get() inside the callback on purpose, to record that the property still holds the old
    // value at this point.
    void syncPropertyWillChange (SyncPropertyBase<T>& p, const T& newValue) override
    {
        events.push_back ("will:" + juce::String (juce::var (newValue).toString()) + " (get " + juce::var (p.get()).toString() + ")");
    }

    void syncPropertyChanged (SyncPropertyBase<T>& p) override
    {
        ++changes;
        values.push_back (p.get());
        events.push_back ("changed:" + juce::var (p.get()).toString());
    }

    std::vector<juce::String> events;
    std::vector<T> values;
    int changes = 0;
};

// Several of these write to one shared log, which shows the order of calls across listeners. The
// log is held by reference and must outlive them.
struct NamedRecorder : SyncPropertyBase<int>::Listener
{
    NamedRecorder (std::vector<juce::String>& l, juce::String n)
        : log (l)
        , name (std::move (n))
    {
    }
    void syncPropertyChanged (SyncPropertyBase<int>&) override { log.push_back (name); }
    std::vector<juce::String>& log;
    juce::String name;
};

// Keeps the given order and repeated types, since the binding tests depend on both. An empty list
// gives a bare CONSOLE root.
std::unique_ptr<ConsoleEmulator> consoleWith (std::initializer_list<const char*> childTypes)
{
    juce::ValueTree root ("CONSOLE");

    for (auto* type : childTypes)
        root.appendChild (juce::ValueTree (type), nullptr);

    return std::make_unique<ConsoleEmulator> (root);
}

// The numbers matter, because the conversion tests compare them with stored values: automatic is
// written as 2, and a stored 1.9 is read as on.
enum class Mode
{
    off = 0,
    on = 1,
    automatic = 2
};
} // namespace

TEST (SyncPropertyBinding, BindsByPathAndIndex)
{
    MirroredConsole m;
    m.connectAndSync();

    // The default of -1 differs from the console's value of 1, so a binding that missed the node
    // would show up.
    SyncProperty<int> second (m.client, 1, {"CHANNEL"}, "channelInputSource", -1);
    SyncProperty<bool> tx (m.client, {"RADIO", "RADIOTX"}, "txConnected");
    SyncProperty<juce::String> name (m.client, 2, {"CHANNEL"}, "channelName", {});

    EXPECT_EQ (second.get(), 1);
    EXPECT_TRUE (tx.get());
    EXPECT_EQ (name.get(), "Guest 2");
    EXPECT_EQ (m.changesSent(), 0) << "everything existed: nothing created, nothing sent";
}

TEST (SyncPropertyBinding, CreatesTheNextIndexedNodeWhenTheParentHasExactlyIndexChildren)
{
    MirroredConsole m (consoleWith ({"CHANNEL", "CHANNEL", "CHANNEL"}));
    m.connectAndSync();

    // Indices 0 to 2 are taken and the parent has three children, equal to the index asked for, so
    // a new node is appended at position 3 and given the default 7.
    SyncProperty<int> fourth (m.client, 3, {"CHANNEL"}, "channelInputSource", 7);

    EXPECT_EQ (m.client.getRoot().getNumChildren(), 4);
    EXPECT_EQ (fourth.getNode(), m.client.getRoot().getChild (3));
    EXPECT_EQ (fourth.get(), 7);
    m.settle();
    EXPECT_EQ (m.console->getRoot().getNumChildren(), 4) << "the new node reaches the console";
    EXPECT_EQ ((int)m.console->getRoot().getChild (3).getProperty ("channelInputSource"), 7);
}

TEST (SyncPropertyBinding, FallsBackToTheFirstNodeOfTheTypeOtherwise)
{
    MirroredConsole m (consoleWith ({"SYSTEM", "CHANNEL", "GUI", "CHANNEL", "OUTPUT"}));
    m.connectAndSync();

    // The index counts nodes of the type, not child positions. There are only two CHANNEL nodes,
    // so index 3 finds none, although child 3 happens to be a CHANNEL. The parent has five
    // children and not three, so nothing is created either, and the first CHANNEL, child 1, is
    // used.
    SyncProperty<int> third (m.client, 3, {"CHANNEL"}, "channelInputSource", 0);

    EXPECT_EQ (m.client.getRoot().getNumChildren(), 5);
    EXPECT_EQ (third.getNode(), m.client.getRoot().getChild (1));
}

TEST (SyncPropertyBinding, CreatesMissingNodesAlongThePathAndFillsTheDefault)
{
    MirroredConsole m (consoleWith ({}));
    m.connectAndSync();

    // Neither RADIO nor RADIOTX exists yet, so this one declaration creates both, stores the
    // default 2 in the inner node and so causes traffic to the console.
    SyncProperty<int> gain (m.client, {"RADIO", "RADIOTX"}, "txGainwise", 2);

    const auto node = m.client.getRoot().getChildWithName ("RADIO").getChildWithName ("RADIOTX");
    ASSERT_TRUE (node.isValid());
    EXPECT_EQ (node.getProperty ("txGainwise"), juce::var (2));
    m.settle();
    EXPECT_EQ (m.console->findNode ({"RADIO", "RADIOTX"}).getProperty ("txGainwise"), juce::var (2));
}

TEST (SyncPropertyBinding, BeforeAnyFullStateHoldsTheDefaultAndWritesNowhere)
{
    MirroredConsole m;
    SyncProperty<int> source (m.client, 1, {"CHANNEL"}, "channelInputSource", 9);
    EXPECT_EQ (source.get(), 9);

    // With no node to write to, the 4 lives only in the property. It is not kept for later:
    // binding replaces it with the console's 1 and sends nothing.
    source.setNow (4);
    EXPECT_EQ (source.get(), 4);
    EXPECT_FALSE (source.getNode().isValid());

    m.connectAndSync();
    EXPECT_EQ (source.get(), 1) << "the console's value replaces the local one on rebinding";
    EXPECT_EQ (m.changesSent(), 0);
}

TEST (SyncPropertyBinding, RebindsToTheNewRootOfAnotherConsole)
{
    // The source is 12 here and 0 on the default console, so the value alone tells which tree the
    // property reads.
    juce::ValueTree otherState ("CONSOLE");
    otherState.appendChild (juce::ValueTree ("CHANNEL").setProperty ("channelInputSource", 12, nullptr), nullptr);
    ConsoleEmulator other (otherState);
    auto otherLink = other.openLink();

    MirroredConsole m;
    m.client.addConnection (otherLink);
    // The default console must connect first to become the active one; the other link is then
    // merely usable until it is activated below.
    m.connectAndSync();
    otherLink->connect();

    SyncProperty<int> source (m.client, {"CHANNEL"}, "channelInputSource", -1);
    Recorder<int> recorder;
    source.addListener (&recorder);
    ASSERT_EQ (source.get(), 0);

    // Delivering the new full state is not enough to move the property. It rebinds when the
    // client's change broadcast is dispatched, so until then get() still answers from the old
    // tree.
    m.client.activateConnection (otherLink);
    otherLink->deliverPending();
    EXPECT_EQ (source.get(), 0) << "still on the old tree until the change broadcast";

    m.client.dispatchPendingMessages();
    EXPECT_EQ (source.get(), 12);
    EXPECT_EQ (source.getNode(), m.client.getRoot().getChild (0));
    EXPECT_EQ (recorder.values, std::vector<int>{12});

    // A write after the switch shows that the property has let go of the old node: the 13 must
    // arrive at the other console.
    source.setNow (13);
    otherLink->deliverPending();
    EXPECT_EQ ((int)other.findNode ({"CHANNEL"}).getProperty ("channelInputSource"), 13);
    source.removeListener (&recorder);
}

TEST (SyncPropertyWrites, ThreeAsyncSetsGiveOneTreeWriteAndOneMessage)
{
    MirroredConsole m;
    m.connectAndSync();
    SyncProperty<int> source (m.client, 1, {"CHANNEL"}, "channelInputSource", 0);
    Recorder<int> recorder;
    source.addListener (&recorder);
    PropertyWriteCounter writes (m.client.getRoot(), "channelInputSource");

    // The three calls share one pending write that carries the latest value, so 5 and 6 never
    // reach the tree, the listener or the console.
    source.setAsync (5);
    source.setAsync (6);
    source.setAsync (7);
    EXPECT_EQ (source.get(), 7) << "read back at once, before the tree has it";
    EXPECT_EQ (writes.count, 0);

    testing_support::runMessageLoopUntil ([&]
                                          { return writes.count > 0; },
                                          2000);
    // Runs the loop once more after the first write, so that a surplus second write would show up
    // in the counts below.
    testing_support::deliverPostedMessages();

    EXPECT_EQ (writes.count, 1);
    EXPECT_EQ (recorder.changes, 1);
    EXPECT_EQ (m.changesSent(), 1);
    EXPECT_EQ ((int)m.console->findNode ({"CHANNEL"}, 1).getProperty ("channelInputSource"), 7);
    source.removeListener (&recorder);
}

TEST (SyncPropertyWrites, APendingWriteLosesToAConsoleChange)
{
    MirroredConsole m;
    m.connectAndSync();
    SyncProperty<int> source (m.client, 1, {"CHANNEL"}, "channelInputSource", 0);
    Recorder<int> recorder;
    source.addListener (&recorder);

    // The 9 is still waiting for the message loop when the console's 4 is delivered, and that
    // arrival must cancel it. Otherwise the loop run afterwards would write 9 over the newer
    // value.
    source.setAsync (9);
    m.console->findNode ({"CHANNEL"}, 1).setProperty ("channelInputSource", 4, nullptr);
    m.link->deliverPending();
    testing_support::deliverPostedMessages();

    EXPECT_EQ (source.get(), 4);
    EXPECT_EQ (recorder.values, std::vector<int>{4});
    EXPECT_EQ (m.changesSent(), 0) << "the local value is never written";
    EXPECT_EQ ((int)m.console->findNode ({"CHANNEL"}, 1).getProperty ("channelInputSource"), 4);
    source.removeListener (&recorder);
}

TEST (SyncPropertyWrites, AnEqualValueChangesNothing)
{
    MirroredConsole m;
    m.connectAndSync();
    SyncProperty<int> source (m.client, 1, {"CHANNEL"}, "channelInputSource", 0);
    Recorder<int> recorder;
    source.addListener (&recorder);

    // The channel already holds 1, so this must not lead to a write or a notification.
    source.setAsync (1);
    testing_support::deliverPostedMessages();
    EXPECT_EQ (recorder.changes, 0);

    // Only the first call changes anything, from 1 to 5; the repeat finds 5 and stops there.
    source.setNow (5);
    source.setNow (5);
    EXPECT_EQ (recorder.changes, 1);
    EXPECT_EQ (m.changesSent(), 1);
    source.removeListener (&recorder);
}

TEST (SyncPropertyWrites, DestroyingAPropertyPerformsItsPendingWrite)
{
    MirroredConsole m;
    m.connectAndSync();
    {
        // The message loop is not run in this test, so the write can only come from the destructor
        // at the end of the block. Without it the last value set would be lost.
        SyncProperty<juce::String> name (m.client, 0, {"CHANNEL"}, "channelName", {});
        name.setAsync ("Presenter");
    }
    EXPECT_EQ (m.client.getRoot().getChildWithName ("CHANNEL").getProperty ("channelName").toString(), "Presenter");
    EXPECT_EQ (m.changesSent(), 1);
}

TEST (SyncPropertyWrites, IncrementDecrementAndToggleGoThroughTheAsyncWrite)
{
    MirroredConsole m;
    m.connectAndSync();
    SyncProperty<int> source (m.client, 1, {"CHANNEL"}, "channelInputSource", 0);
    SyncProperty<bool> mute (m.client, 2, {"CHANNEL"}, "channelMute", false);
    SyncProperty<juce::String> name (m.client, 2, {"CHANNEL"}, "channelName", {});

    // Each step starts from the value get() returns and not from the tree, which is still
    // unchanged: 1 + 5 - 2 gives 4.
    source.increment (5);
    source.decrement (2);
    mute.toggle();
    // Arithmetic and toggling have no meaning for a string, so both calls must leave "Guest 2" as
    // it is.
    name.increment (1);
    name.toggle();
    EXPECT_EQ (source.get(), 4);
    EXPECT_FALSE (mute.get());

    testing_support::deliverPostedMessages();
    const auto node = m.client.getRoot().getChild (6);
    EXPECT_EQ (node.getProperty ("channelMute"), juce::var (false));
    EXPECT_EQ (m.client.getRoot().getChild (5).getProperty ("channelInputSource"), juce::var (4));
    EXPECT_EQ (name.get(), "Guest 2");

    // Relies on SYSTEM having no counter property, so that the default, 2147483647, is the
    // starting value. Adding 1 wraps to -2147483648 and is not held at the maximum.
    SyncProperty<int> wrapping (m.client, {"SYSTEM"}, "counter", std::numeric_limits<int>::max());
    wrapping.increment (1);
    EXPECT_EQ (wrapping.get(), std::numeric_limits<int>::min()) << "plain 32-bit arithmetic";
}

TEST (SyncPropertyListeners, WillChangeSeesTheOldValueAndChangedTheNew)
{
    MirroredConsole m;
    m.connectAndSync();
    SyncProperty<int> source (m.client, 1, {"CHANNEL"}, "channelInputSource", 0);
    Recorder<int> recorder;
    source.addListener (&recorder);

    m.console->findNode ({"CHANNEL"}, 1).setProperty ("channelInputSource", 3, nullptr);
    m.link->deliverPending();

    EXPECT_EQ (recorder.events, (std::vector<juce::String>{"will:3 (get 1)", "changed:3"}));
    source.removeListener (&recorder);
}

TEST (SyncPropertyListeners, PriorityListenersFirstThenMostRecentlyAddedFirst)
{
    MirroredConsole m;
    m.connectAndSync();
    SyncProperty<int> source (m.client, 1, {"CHANNEL"}, "channelInputSource", 0);
    std::vector<juce::String> log;
    NamedRecorder first (log, "first"), second (log, "second"), owner (log, "owner");
    source.addListener (&first);
    source.addListener (&second);
    // The repeated add must not cause a second call, and the null added below must be ignored. The
    // owner is added last of the three but told first because of its priority; the others follow
    // in reverse order of adding.
    source.addListener (&second);
    source.addPriorityListener (&owner);
    source.addListener (nullptr);

    source.setNow (2);
    EXPECT_EQ (log, (std::vector<juce::String>{"owner", "second", "first"}));

    source.removeListener (&owner);
    source.removeListener (&second);
    source.removeListener (&first);
}

TEST (SyncPropertyListeners, AMissingPropertyIsFilledWithTheDefaultAndHeardTwice)
{
    MirroredConsole m;
    m.connectAndSync();
    SyncProperty<int> source (m.client, 1, {"CHANNEL"}, "channelInputSource", 11);
    Recorder<int> recorder;
    source.addListener (&recorder);

    // The property is removed on the console and not set to another value, so the client has
    // nothing to read and falls back to the default 11.
    m.console->findNode ({"CHANNEL"}, 1).removeProperty ("channelInputSource", nullptr);
    m.link->deliverPending(); // the removal reaches the client, which fills in the default

    // There are two notifications, one for the removal and one for the default written back. Both
    // read 11, so a listener never sees an empty value in between.
    EXPECT_EQ (recorder.values, (std::vector<int>{11, 11}));
    EXPECT_EQ (source.get(), 11);
    // The client re-encodes the removal after the default was filled in, so the default may
    // go out more than once; every message carries it.
    ASSERT_GE (m.changesSent(), 1) << "the default goes to the console";
    // Starts at 1 because the first message on the link is the request for the full state. The
    // assertion above ensures that at least one change follows it, so back() is a change too.
    for (size_t i = 1; i < m.link->sent.size(); ++i)
        EXPECT_EQ (m.link->sent[i], m.link->sent.back());
    m.link->deliverPending();
    EXPECT_EQ (m.console->findNode ({"CHANNEL"}, 1).getProperty ("channelInputSource"), juce::var (11));
    source.removeListener (&recorder);
}

TEST (SyncPropertyListeners, AListenerMayRemoveAnotherDuringANotification)
{
    MirroredConsole m;
    m.connectAndSync();
    SyncProperty<int> source (m.client, 1, {"CHANNEL"}, "channelInputSource", 0);
    std::vector<juce::String> log;
    NamedRecorder victim (log, "victim");

    // Takes another listener out of the list from within a callback, while that one is still
    // waiting for its turn.
    struct Remover : SyncPropertyBase<int>::Listener
    {
        void syncPropertyChanged (SyncPropertyBase<int>& p) override { p.removeListener (other); }
        SyncPropertyBase<int>::Listener* other = nullptr;
    } remover;

    remover.other = &victim;
    source.addListener (&victim);
    // Must be added after the victim: the most recently added listener is told first, so the
    // removal happens before the victim's turn. In the other order the victim would already have
    // been called.
    source.addListener (&remover);
    source.setNow (8);
    EXPECT_TRUE (log.empty());
    source.removeListener (&remover);
}

TEST (SyncPropertyConversion, WritesEachTypeAsItsKindOfValue)
{
    MirroredConsole m (consoleWith ({"SYSTEM"}));
    m.connectAndSync();
    SyncProperty<int> i (m.client, {"SYSTEM"}, "i", 0);
    SyncProperty<bool> b (m.client, {"SYSTEM"}, "b", false);
    SyncProperty<juce::int64> l (m.client, {"SYSTEM"}, "l", 0);
    SyncProperty<float> f (m.client, {"SYSTEM"}, "f", 0.0f);
    SyncProperty<double> d (m.client, {"SYSTEM"}, "d", 0.0);
    SyncProperty<juce::String> s (m.client, {"SYSTEM"}, "s", {});
    SyncProperty<Mode> e (m.client, {"SYSTEM"}, "e", Mode::off);

    i.setNow (-3);
    b.setNow (true);
    // Needs more than 32 bits, so storing it as a plain int would lose the value.
    l.setNow ((juce::int64)1 << 40);
    f.setNow (0.25f);
    d.setNow (2.5);
    s.setNow ("text");
    e.setNow (Mode::automatic);

    const auto node = m.client.getRoot().getChildWithName ("SYSTEM");
    EXPECT_TRUE (node.getProperty ("i").isInt());
    EXPECT_TRUE (node.getProperty ("b").isBool());
    EXPECT_TRUE (node.getProperty ("l").isInt64());
    // A var has no float kind, so a float is stored as a double.
    EXPECT_TRUE (node.getProperty ("f").isDouble());
    EXPECT_TRUE (node.getProperty ("d").isDouble());
    EXPECT_TRUE (node.getProperty ("s").isString());
    EXPECT_TRUE (node.getProperty ("e").isInt());
    EXPECT_EQ ((int)node.getProperty ("e"), 2);

    m.settle();
    // Compares the whole node, so all seven properties must have reached the console with equal
    // values.
    EXPECT_TRUE (m.console->findNode ({"SYSTEM"}).isEquivalentTo (node));
}

TEST (SyncPropertyConversion, ReadsOtherKindsByTheFrameworksRules)
{
    MirroredConsole m (consoleWith ({"SYSTEM"}));
    m.connectAndSync();
    auto node = m.client.getRoot().getChildWithName ("SYSTEM");
    // Each value is of another kind than its reader expects. Text is read up to the first
    // character that is not part of the number, giving 12; a number other than zero is true; and
    // 1.9 is cut to 1, which is Mode::on.
    node.setProperty ("i", "12abc", nullptr);
    node.setProperty ("b", 2, nullptr);
    node.setProperty ("f", "0.5", nullptr);
    node.setProperty ("e", 1.9, nullptr);

    EXPECT_EQ ((SyncProperty<int> (m.client, {"SYSTEM"}, "i").get()), 12);
    EXPECT_TRUE ((SyncProperty<bool> (m.client, {"SYSTEM"}, "b").get()));
    EXPECT_EQ ((SyncProperty<float> (m.client, {"SYSTEM"}, "f").get()), 0.5f);
    EXPECT_EQ ((SyncProperty<Mode> (m.client, {"SYSTEM"}, "e").get()), Mode::on);
}

TEST (SyncPropertyConversion, OutOfRangeDoublesFromTheConsoleAreClampedToIntegers)
{
    MirroredConsole m (consoleWith ({"SYSTEM"}));
    m.connectAndSync();
    auto node = m.client.getRoot().getChildWithName ("SYSTEM");
    // Converting a double outside the integer's range is undefined in C++, so the value has to be
    // limited before the cast. 1.0e19 is above even the 64-bit maximum of about 9.22e18, so it
    // tests both widths.
    node.setProperty ("huge", -4.6e303, nullptr);
    node.setProperty ("big", 1.0e19, nullptr);
    node.setProperty ("nan", std::numeric_limits<double>::quiet_NaN(), nullptr);

    EXPECT_EQ ((SyncProperty<int> (m.client, {"SYSTEM"}, "huge").get()), std::numeric_limits<int>::min());
    EXPECT_EQ ((SyncProperty<int> (m.client, {"SYSTEM"}, "big").get()), std::numeric_limits<int>::max());
    EXPECT_EQ ((SyncProperty<juce::int64> (m.client, {"SYSTEM"}, "big").get()), std::numeric_limits<juce::int64>::max());
    // NaN is neither above nor below a limit, so clamping alone gives no answer for it. It reads
    // as 0, which for the enum means Mode::off.
    EXPECT_EQ ((SyncProperty<int> (m.client, {"SYSTEM"}, "nan").get()), 0);
    EXPECT_EQ ((SyncProperty<Mode> (m.client, {"SYSTEM"}, "nan").get()), Mode::off);
}
