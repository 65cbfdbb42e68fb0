/*
 * Checks collections that keep one record per keyed child node of a mirrored console tree. Many
 * tests change the console's tree, let the change settle into the client's mirror, and compare
 * keys, records and the order of notices. Others create or remove through the collection and read
 * the console's tree afterwards. In both directions settle has to run before the other side is
 * read. Records are shared pointers, so some tests hold one past its removal, past a whole new
 * state or past the collection itself.
 */
#include "SyncTestSupport.h"
#include "sync/TdSyncFxPresets.h"
#include "sync/TdSyncPads.h"
#include "sync/TdSyncShows.h"

#include <gtest/gtest.h>

using namespace sync_test;
using emulators::ConsoleEmulator;
using TdSyncTypes::Pad;
using TdSyncTypes::SoundPads;

namespace
{
/** Logs every callable and listener call of one collection, in order. */
struct PadLog : SyncArray::Indexed<Pad>::Listener
{
    // Registers itself here and leaves in the destructor, so the collection passed in must outlive
    // the log.
    PadLog (SoundPads& p, juce::String n)
        : pads (p)
        , name (std::move (n))
    {
        pads.addListener (this);
    }

    ~PadLog() override { pads.removeListener (this); }

    void elementAdded (SyncArray::Indexed<Pad>&, const std::shared_ptr<Pad>& pad) override { log.push_back (name + " added " + juce::String (pad->padIdx.get())); }
    void elementRemoved (SyncArray::Indexed<Pad>&, const std::shared_ptr<Pad>& pad) override { log.push_back (name + " removed " + juce::String (pad->padIdx.get())); }
    void elementsChanged (SyncArray::Indexed<Pad>&) override { log.push_back (name + " changed"); }

    SoundPads& pads;
    juce::String name;
    std::vector<juce::String> log;
};

/** A client mirroring the console state with the collections. */
struct PadsFixture : ::testing::Test
{
    PadsFixture()
    {
        // The state is mirrored before the collection is made, and the callables are set after
        // that. The pads of the fixture file are therefore not announced, and each test starts
        // with an empty log.
        m.connectAndSync();
        pads = std::make_unique<SoundPads> (m.client);
        pads->onElementAdded = [this] (const std::shared_ptr<Pad>& pad)
        { log.push_back ("onAdded " + juce::String (pad->padIdx.get())); };
        // The index is read through the record and not handed over as a key. A record whose node
        // was renumbered therefore logs the new number, as when the removal of 3 reports 5 further
        // down.
        pads->onElementRemoved = [this] (const std::shared_ptr<Pad>& pad)
        { log.push_back ("onRemoved " + juce::String (pad->padIdx.get())); };
        pads->onElementsChanged = [this]
        { log.push_back ("onChanged"); };
    }

    juce::ValueTree consolePads() { return m.console->getRoot().getChildWithName ("SOUNDPADS"); }

    // Looked up again on each call, because a whole state replaces the mirror's root and a handle
    // kept from before would still point into the old tree.
    juce::ValueTree clientPads() { return m.client.getRoot().getChildWithName ("SOUNDPADS"); }

    /** Appends a PAD node on the console (and, after settle, in the mirror). */
    juce::ValueTree consoleAddsPad (const juce::var& index)
    {
        juce::ValueTree pad ("PAD");

        // A void index leaves the property out. Text is stored as given, which lets a test add
        // nodes that the collection must not accept.
        if (!index.isVoid())
            pad.setProperty ("padIdx", index, nullptr);

        consolePads().appendChild (pad, nullptr);
        m.settle();
        // A ValueTree is a handle to shared data, so a property set on the returned pad changes
        // the node in the console's tree.
        return pad;
    }

    std::vector<int> keys() const
    {
        std::vector<int> k;

        for (const auto& [key, record] : pads->getElements())
            k.push_back (key);

        // Sorted, so that the tests do not depend on the order in which the collection yields its
        // entries.
        std::sort (k.begin(), k.end());
        return k;
    }

    // Stands before the collection, so that it is built first and destroyed after it: the
    // collection is made on this member's client.
    MirroredConsole m{ConsoleEmulator::fromFixture ("console-effects-state.xml")};
    std::unique_ptr<SoundPads> pads;
    std::vector<juce::String> log;
};
} // namespace

TEST_F (PadsFixture, HoldsOneRecordPerIndexedChild)
{
    EXPECT_EQ (keys(), (std::vector<int>{0, 1, 4}));
    ASSERT_NE (pads->get (4), nullptr);
    EXPECT_EQ (pads->get (4)->padName.get(), "Robot");
    EXPECT_EQ (pads->get (4)->padType.get(), Pad::effectPad);
    EXPECT_FLOAT_EQ (pads->get (0)->padGain.get(), -6.0f);
    EXPECT_EQ (pads->get (2), nullptr) << "get never creates";
    EXPECT_FALSE (pads->contains (2));
    EXPECT_EQ (keys().size(), 3u);
}

TEST_F (PadsFixture, FollowsChildrenThatComeAndGo)
{
    // Two listeners and the fixture's callables watch the same collection, each with a log of its
    // own. This checks the order within a log; the order between listeners has its own test below.
    PadLog first (*pads, "L1");
    PadLog second (*pads, "L2");

    auto node = consoleAddsPad (9);
    ASSERT_TRUE (pads->contains (9));
    EXPECT_EQ (log, (std::vector<juce::String>{"onAdded 9", "onChanged"}));
    EXPECT_EQ (second.log, (std::vector<juce::String>{"L2 added 9", "L2 changed"}));
    EXPECT_EQ (first.log, (std::vector<juce::String>{"L1 added 9", "L1 changed"}));

    const auto held = pads->get (9);
    log.clear();
    first.log.clear();
    EXPECT_EQ (consolePads().getNumChildren(), clientPads().getNumChildren()) << "the added pad is not echoed back as a second one";
    consolePads().removeChild (node, nullptr);
    m.settle();

    EXPECT_FALSE (pads->contains (9));
    EXPECT_EQ (log, (std::vector<juce::String>{"onRemoved 9", "onChanged"}));
    EXPECT_EQ (first.log, (std::vector<juce::String>{"L1 removed 9", "L1 changed"}));
    EXPECT_EQ (held->padIdx.get(), 9) << "a held record lives on";
}

TEST_F (PadsFixture, ListenersAreToldMostRecentFirst)
{
    std::vector<juce::String> order;

    struct Named : SyncArray::Indexed<Pad>::Listener
    {
        Named (std::vector<juce::String>& o, juce::String n)
            : out (o)
            , name (std::move (n))
        {
        }
        // Removal is left to the interface's default, as this test only adds.
        void elementAdded (SyncArray::Indexed<Pad>&, const std::shared_ptr<Pad>&) override { out.push_back (name + " added"); }
        void elementsChanged (SyncArray::Indexed<Pad>&) override { out.push_back (name + " changed"); }
        std::vector<juce::String>& out;
        juce::String name;
    };

    Named a (order, "a"), b (order, "b");
    pads->addListener (&a);
    pads->addListener (&b);
    consoleAddsPad (12);
    // One listener gets both its calls before the next is told anything: b, registered last, has
    // finished when a starts.
    EXPECT_EQ (order, (std::vector<juce::String>{"b added", "b changed", "a added", "a changed"}));
    // The two listeners are locals that do not unregister themselves, while the collection lives
    // until the fixture ends, so they have to be taken off by hand.
    pads->removeListener (&a);
    pads->removeListener (&b);
}

TEST_F (PadsFixture, AChangedIndexMakesANewRecordAndKeepsTheOld)
{
    auto node = consoleAddsPad (3);
    ASSERT_TRUE (pads->contains (3));
    log.clear();

    // Renumbering is a property change and no removal. The collection adds 5 and announces nothing
    // about 3, so two keys are now held for a single node.
    node.setProperty ("padIdx", 5, nullptr);
    m.settle();
    EXPECT_TRUE (pads->contains (5));
    EXPECT_TRUE (pads->contains (3)) << "stays until a rebuild or remove (3)";
    EXPECT_EQ (log, (std::vector<juce::String>{"onAdded 5", "onChanged"}));

    log.clear();
    // The removal goes by the number the node has now, which is 5. The record under 3 therefore
    // stays although no node is left for it.
    consolePads().removeChild (node, nullptr);
    m.settle();
    EXPECT_FALSE (pads->contains (5));
    EXPECT_TRUE (pads->contains (3));
    EXPECT_EQ (log, (std::vector<juce::String>{"onRemoved 5", "onChanged"}));
}

TEST_F (PadsFixture, DuplicateIndexValuesShareTheFirstRecord)
{
    const auto before = pads->get (1);
    log.clear();
    // The second node with index 1 gets neither a record nor a notice, so the pointer taken before
    // must still be the one returned.
    consoleAddsPad (1);

    EXPECT_EQ (pads->get (1), before);
    EXPECT_TRUE (log.empty());
    EXPECT_EQ (pads->get (1)->padName.get(), "Laugh") << "still bound to the first node";
}

TEST_F (PadsFixture, IndexValuesMustBe32BitIntegers)
{
    // One node goes through a row of values: none, the text "3", a 64-bit 6, the double 7.0 and at
    // last the plain int 8, which alone makes a record.
    auto node = consoleAddsPad (juce::var());
    EXPECT_EQ (keys(), (std::vector<int>{0, 1, 4})) << "no index yet";

    node.setProperty ("padIdx", "3", nullptr);
    m.settle();
    EXPECT_FALSE (pads->contains (3)) << "text does not count";

    node.setProperty ("padIdx", juce::int64 (6), nullptr);
    m.settle();
    node.setProperty ("padIdx", 7.0, nullptr);
    m.settle();
    EXPECT_EQ (keys(), (std::vector<int>{0, 1, 4})) << "64-bit integers and doubles do not count either";

    node.setProperty ("padIdx", 8, nullptr);
    m.settle();
    EXPECT_TRUE (pads->contains (8)) << "setting the property later makes the record";
}

TEST_F (PadsFixture, RemovingANodeWithoutARecordTellsNobody)
{
    // The index is text, so the node never gets a record and its removal has nothing to announce.
    auto node = consoleAddsPad ("11");
    log.clear();
    consolePads().removeChild (node, nullptr);
    m.settle();
    EXPECT_TRUE (log.empty());
}

TEST_F (PadsFixture, ANewRootClearsSilentlyAndAnnouncesEveryElement)
{
    const auto old = pads->get (0);
    // Child 1 is the pad with index 1, which leaves 0 and 4. This removal is announced as usual,
    // so the log is cleared before the whole state arrives.
    consolePads().removeChild (consolePads().getChild (1), nullptr);
    m.settle();
    log.clear();

    // The console sends a whole new state: the mirror's root is replaced.
    m.console->receive (fullStateRequestMessage());
    m.settle();

    EXPECT_EQ (keys(), (std::vector<int>{0, 4}));
    // Four entries for two elements: the rebuild sends an added and a changed notice for each
    // element, not a single change at the end.
    EXPECT_EQ (log, (std::vector<juce::String>{"onAdded 0", "onChanged", "onAdded 4", "onChanged"})) << "no removal is announced";
    EXPECT_NE (pads->get (0), old) << "records are built afresh";
    // The collection has to move to the new root; a parent kept from the old tree would fail here.
    EXPECT_TRUE (pads->getParent().isAChildOf (m.client.getRoot()));
}

TEST_F (PadsFixture, RemoveTakesTheNodeOffTheConsole)
{
    pads->remove (4);
    // The notices come during the call itself. Settling is needed only for the console to drop its
    // node.
    EXPECT_EQ (log, (std::vector<juce::String>{"onRemoved 4", "onChanged"}));
    m.settle();
    EXPECT_FALSE (pads->contains (4));

    for (const auto& child : consolePads())
        EXPECT_NE ((int)child.getProperty ("padIdx"), 4);

    EXPECT_EQ (consolePads().getNumChildren(), 2);

    log.clear();
    pads->remove (4);
    EXPECT_TRUE (log.empty()) << "nothing when there is no record";
}

TEST_F (PadsFixture, AfterARemovalTheLaterRecordsKeepTheirOwnNodesThroughAWholeState)
{
    // Removed here and on the console: the records after it must follow their nodes.
    for (bool fromConsole : {false, true})
    {
        SCOPED_TRACE (fromConsole ? "removed by the console" : "removed here");
        // Each round starts from a whole state plus pad 6, which gives the children 0, 1, 4, 6.
        // Two records then stand behind the one that is removed.
        m.console->receive (fullStateRequestMessage());
        m.settle();
        consoleAddsPad (6);
        ASSERT_EQ (keys(), (std::vector<int>{0, 1, 4, 6}));

        // Taking out child 1 moves pads 4 and 6 from positions 2 and 3 to positions 1 and 2, once
        // starting from the console and once from the client.
        if (fromConsole)
        {
            consolePads().removeChild (consolePads().getChild (1), nullptr);
            m.settle();
        }
        else
        {
            pads->remove (1);
        }

        const auto four = pads->get (4);
        ASSERT_NE (four, nullptr);
        // Written through the record after the shift. A record that had kept position 2 would now
        // write its name into pad 6 instead of pad 4.
        four->padName.setNow ("Four");
        m.settle();
        EXPECT_EQ (consolePads().getChild (1).getProperty ("padName").toString(), "Four");

        // A whole state: no node of defaults appears and every record reads its own node.
        m.console->receive (fullStateRequestMessage());
        m.settle();
        EXPECT_EQ (consolePads().getNumChildren(), 3) << "no junk element reached the console";
        EXPECT_EQ (keys(), (std::vector<int>{0, 4, 6}));
        EXPECT_EQ (four->padName.get(), "Four") << "a record held across the state still reads its node";
        EXPECT_EQ (four->padIdx.get(), 4);

        // Put pad 1 back for the next round.
        consolePads().getChild (2).getParent().removeChild (2, nullptr);
        juce::ValueTree pad ("PAD");
        pad.setProperty ("padIdx", 1, nullptr);
        // Pad 6 has just been taken out, and position 1 restores the order 0, 1, 4, so the
        // positions used above also hold in the second round.
        consolePads().addChild (pad, 1, nullptr);
        m.settle();
    }
}

TEST_F (PadsFixture, RemoveOfARecordWhoseNodeIsGoneStillNotifies)
{
    auto node = consoleAddsPad (3);
    node.setProperty ("padIdx", 5, nullptr); // the record for 3 no longer has a node
    m.settle();
    log.clear();
    // Counted before the call, because removing 3 must drop a record only: the node now belongs to
    // 5 and has to stay.
    const auto children = clientPads().getNumChildren();

    pads->remove (3);
    // The record of 3 is still bound to the node, which now says 5.
    EXPECT_EQ (log, (std::vector<juce::String>{"onRemoved 5", "onChanged"}));
    EXPECT_FALSE (pads->contains (3));
    EXPECT_TRUE (pads->contains (5));
    EXPECT_EQ (clientPads().getNumChildren(), children);
}

TEST_F (PadsFixture, GetOrCreateAppendsANodeWithTheDefaults)
{
    // For a key that exists, the same record comes back and nothing is announced.
    EXPECT_EQ (pads->getOrCreate (1), pads->get (1));
    EXPECT_TRUE (log.empty());

    const auto pad = pads->getOrCreate (9);
    EXPECT_EQ (log, (std::vector<juce::String>{"onAdded 9", "onChanged"})) << "announced once, not again by its own node";
    EXPECT_EQ (pad->padIdx.get(), 9);
    m.settle();

    // Position 3 lies behind the three pads of the fixture file, so the new node was appended.
    const auto node = consolePads().getChild (3);
    ASSERT_TRUE (node.isValid());
    EXPECT_EQ ((int)node.getProperty ("padIdx"), 9);
    EXPECT_EQ ((int)node.getProperty ("padTriggerControl"), 9);
    EXPECT_EQ ((int)node.getProperty ("padTriggerOn"), 127);
    EXPECT_EQ ((int)node.getProperty ("padTriggerChannel"), 1);
    EXPECT_EQ ((int)node.getProperty ("padTriggerSend"), 2);
    EXPECT_EQ ((int)node.getProperty ("padTriggerMode"), 1);
    EXPECT_DOUBLE_EQ ((double)node.getProperty ("padGain"), -12.0);
    EXPECT_EQ (node.getNumProperties(), 39) << "every property but the two event signals, which reads never write";

    // This setter defers its write, so the posted messages are run first and settle then carries
    // the value to the console.
    pad->padName.setAsync ("Drum roll");
    testing_support::deliverPostedMessages();
    m.settle();
    EXPECT_EQ (node.getProperty ("padName").toString(), "Drum roll");
}

TEST (SyncArrayLifecycle, ACollectionMadeBeforeTheFirstStateFillsOnTheBroadcastAndMakesMissingNodes)
{
    // The console starts without a SHOWS node and the collection is made before any connection. It
    // therefore begins empty and has to set itself up when the first state arrives.
    juce::ValueTree state ("CONSOLE");
    MirroredConsole m (std::make_unique<ConsoleEmulator> (state));
    TdSyncTypes::Shows shows (m.client);
    EXPECT_TRUE (shows.getElements().empty());

    m.connectAndSync();
    m.settle(); // the change broadcast made the node; deliver it
    EXPECT_TRUE (m.console->getRoot().getChildWithName ("SHOWS").isValid()) << "the missing node reached the console";

    const auto show = shows.getOrCreate (7);
    show->showName.setNow ("Evening");
    // This number does not fit in 32 bits, so the check below fails if the value is narrowed
    // anywhere on its way to the console.
    show->showLastModification.setNow (juce::int64 (1) << 40);
    m.settle();
    const auto node = m.console->findNode ({"SHOWS", "SHOW"});
    EXPECT_EQ ((int)node.getProperty ("showUID"), 7);
    EXPECT_EQ (node.getProperty ("showName").toString(), "Evening");
    EXPECT_EQ ((juce::int64)node.getProperty ("showLastModification"), juce::int64 (1) << 40);
}

TEST (SyncArrayInstances, ShowsPresetsAndPadEffectsReadTheirNodes)
{
    MirroredConsole m (ConsoleEmulator::fromFixture ("console-effects-state.xml"));
    m.connectAndSync();
    TdSyncTypes::Shows shows (m.client);
    TdSyncTypes::FxPresets presets (m.client);
    TdSyncTypes::PadEffects padEffects (m.client);

    ASSERT_NE (shows.get (7), nullptr);
    EXPECT_EQ (shows.get (7)->showName.get(), "Morning");
    EXPECT_EQ (shows.get (7)->showLastModification.get(), 170000000);
    ASSERT_NE (presets.get (2), nullptr);
    EXPECT_EQ (presets.get (2)->fxPresetIdx.get(), 2);

    const auto effects = padEffects.get (4);
    ASSERT_NE (effects, nullptr);
    EXPECT_TRUE (effects->reverb.reverbOn.get());
    EXPECT_FLOAT_EQ (effects->reverb.reverbMix.get(), 0.25f);
    // The path names node types only; it does not say which of several sets is meant.
    EXPECT_EQ (effects->path, (SyncNodePath{"PADEFFECTS", "EFFECTS_PARAMETERS"}));

    // A new effect set for an effect pad.
    const auto created = padEffects.getOrCreate (6);
    m.settle();
    const auto node = m.console->findNode ({"PADEFFECTS", "EFFECTS_PARAMETERS"}, 1);
    EXPECT_EQ ((int)node.getProperty ("effectsIdx"), 6);
    // The test never sets this property, so the 7.0 comes from the defaults a new set is written
    // with.
    EXPECT_DOUBLE_EQ ((double)node.getProperty ("pitchShiftSemitones"), 7.0);
}

TEST (PadLabels, NameEveryValue)
{
    using namespace TdSyncTypes;
    EXPECT_EQ (getLabel (Pad::triggerPad), "Trigger");
    EXPECT_EQ (getLabel (Pad::noPadType), "");
    EXPECT_EQ (getLabel (Pad::oneShot), "One Shot");
    EXPECT_EQ (getLabel (Pad::latching), "Latching");
    EXPECT_EQ (getLabel (Pad::controlChange), "CC");
    // The flag picks between two wordings for the same value.
    EXPECT_EQ (getLabel (Pad::onPressAndRelease, false), "Press + Release");
    EXPECT_EQ (getLabel (Pad::onPressAndRelease, true), "On + Off");
    EXPECT_EQ (getLabel (Pad::ducking), "Ducking");
    // The cast makes a value without a label; the answer is empty text, as for noPadType.
    EXPECT_EQ (getLabel (Pad::MixerMode (9)), "");
}

namespace
{
/** Fills a property into every child added below a node and, optionally, adds a sibling. */
struct FillingListener : juce::ValueTree::Listener
{
    explicit FillingListener (juce::ValueTree n, bool addSibling)
        : node (std::move (n))
        , sibling (addSibling)
    {
        // ValueTree listeners belong to the handle they were added to, not to the shared data. The
        // member has to be used here and in the destructor, as a temporary handle would take the
        // registration with it.
        node.addListener (this);
    }

    ~FillingListener() override { node.removeListener (this); }

    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override
    {
        // Notices also arrive for children added further down, hence the check of the parent. The
        // NOTE has to be passed over because appending it calls this method again, which would
        // otherwise add siblings without end.
        if (parent != node || child.hasType ("NOTE"))
            return;

        // This runs while the add is still being handled, so the client's tree changes in the
        // middle of taking over the console's message.
        child.setProperty ("filledIn", 1, nullptr);

        if (sibling)
            node.appendChild (juce::ValueTree ("NOTE"), nullptr);
    }

    juce::ValueTree node;
    bool sibling;
};
} // namespace

TEST (SyncEcho, AChildFilledInWhileItIsAddedIsNotSentBackAsASecondChild)
{
    MirroredConsole m (ConsoleEmulator::fromFixture ("console-effects-state.xml"));
    m.connectAndSync();
    FillingListener filler (m.client.getRoot().getChildWithName ("SHOWS"), true);

    auto consoleShows = m.console->getRoot().getChildWithName ("SHOWS");
    consoleShows.appendChild (juce::ValueTree ("SHOW"), nullptr);
    m.settle();

    // Three children are the show from the fixture file, the added one at position 1 and the NOTE
    // at position 2.
    ASSERT_EQ (consoleShows.getNumChildren(), 3) << "the added show, once, and the listener's own new child";
    EXPECT_EQ ((int)consoleShows.getChild (1).getProperty ("filledIn"), 1) << "the filled-in value still reaches the console";
    EXPECT_TRUE (consoleShows.getChild (2).hasType ("NOTE"));
    EXPECT_EQ (m.client.getRoot().getChildWithName ("SHOWS").getNumChildren(), 3);
}

// ---- the pad effect sets ------------------------------------------------------------------

namespace
{
/** Returns a console state whose PADEFFECTS node holds these children: a key per child, or
    nothing for a child without "effectsIdx"; "OTHER" puts a node of another type there.
    Without children and with `withNode` false there is no PADEFFECTS node at all. */
juce::ValueTree padEffectsState (std::vector<juce::var> children, bool withNode = true)
{
    juce::ValueTree state ("CONSOLE");

    if (!withNode)
        return state;

    auto node = state.getOrCreateChildWithName ("PADEFFECTS", nullptr);

    for (size_t i = 0; i < children.size(); ++i)
    {
        const auto& key = children[i];
        // A void key turns into empty text and so gets the usual type. Neither it nor "OTHER" is
        // an int, so those nodes stay without properties.
        juce::ValueTree child (key.toString() == "OTHER" ? "OTHER" : "EFFECTS_PARAMETERS");

        if (key.isInt())
        {
            child.setProperty ("effectsIdx", key, nullptr);
            // The mix marks the position: 0.1 for the first child, 0.2 for the second. This shows
            // which node a set was read from even when two children have the same key.
            child.setProperty ("echoMix", 0.1 * (double)(i + 1), nullptr);
        }

        node.appendChild (child, nullptr);
    }

    return state;
}
} // namespace

TEST (PadEffectSets, FindTheSetOfAPadByItsKeyWhereverItsNodeStands)
{
    struct Case
    {
        const char* name;
        std::vector<juce::var> children;
        int key;
        float echoMix; // of the set found; < 0: no set
    };
    const Case cases[] = {
        {"the only child", {5}, 5, 0.1f},
        {"behind other sets", {1, 2, 5}, 5, 0.3f},
        {"behind a node of another type", {juce::var ("OTHER"), 5}, 5, 0.2f},
        {"a duplicate key: the first child", {5, 5}, 5, 0.1f},
        {"a child without a key", {juce::var(), 3}, 3, 0.2f},
        {"a number no child carries", {1, 2}, 4, -1.0f},
        {"a negative number", {1}, -1, -1.0f},
    };

    for (const auto& c : cases)
    {
        MirroredConsole m (std::make_unique<ConsoleEmulator> (padEffectsState (c.children)));
        m.connectAndSync();
        std::shared_ptr<TdSyncEffects::EffectsParameters<0>> set;
        {
            // The index lives only for the lookup; everything checked afterwards rests on the
            // shared pointer.
            TdSyncTypes::PadEffects index (m.client);
            set = index.get (c.key);
        }

        if (c.echoMix < 0.0f)
        {
            EXPECT_EQ (set, nullptr) << c.name;
            continue;
        }

        ASSERT_NE (set, nullptr) << c.name;
        // For the children 1, 2, 5 and the key 5, the node is third, so 0.1 * 3 = 0.3 is expected.
        // Nodes of another type count as positions too, which gives 0.2 behind a single one.
        EXPECT_FLOAT_EQ (set->echo.echoMix.get(), c.echoMix) << c.name;
        EXPECT_EQ (set->effectsIdx.get(), c.key) << c.name;

        // The set outlives its index and stays bound to its node both ways.
        set->echo.echoOn.setNow (true);
        m.settle();
        // The console's copy is found by position: the place of the node among the client's
        // children is looked up on the console, which relies on both sides having the same order.
        const auto mine = set->echo.echoOn.getNode();
        const auto theirs = m.console->getRoot().getChildWithName ("PADEFFECTS").getChild (mine.getParent().indexOf (mine));
        EXPECT_TRUE ((bool)theirs.getProperty ("echoOn")) << c.name;
        EXPECT_EQ ((int)theirs.getProperty ("effectsIdx"), c.key) << c.name;
    }
}

TEST (PadEffectSets, AMissingNodeIsMadeAndAKeyGivenLaterMakesItsSet)
{
    // The console's state has no PADEFFECTS node at all here, so the index has to make it on the
    // client, and settle carries it over.
    MirroredConsole m (std::make_unique<ConsoleEmulator> (padEffectsState ({}, false)));
    m.connectAndSync();
    TdSyncTypes::PadEffects index (m.client);
    m.settle();
    EXPECT_TRUE (m.console->getRoot().getChildWithName ("PADEFFECTS").isValid()) << "the empty node reached the console";
    EXPECT_TRUE (index.getElements().empty());
    for (int key : {0, 1, 7})
        EXPECT_EQ (index.get (key), nullptr) << key;

    // A child without its key makes no set until the key arrives.
    auto consoleNode = m.console->getRoot().getChildWithName ("PADEFFECTS");
    juce::ValueTree child ("EFFECTS_PARAMETERS");
    consoleNode.appendChild (child, nullptr);
    m.settle();
    EXPECT_TRUE (index.getElements().empty());
    child.setProperty ("effectsIdx", 7, nullptr);
    // Set after the key, so a set that only copied its values when the key arrived would miss it.
    child.setProperty ("robotOn", true, nullptr);
    m.settle();
    const auto set = index.get (7);
    ASSERT_NE (set, nullptr);
    EXPECT_TRUE (set->robot.robotOn.get());
}
