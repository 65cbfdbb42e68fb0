/*
 * Pins down the rules of Property_Base: when a set emits, what counts as equal, and how nested
 * sets, links, moves and signals behave. A plain set compares first and, on a difference, emits
 * aboutToChange, stores the value and emits changed; forceSet skips the comparison. Links build on
 * these signals by feeding one property's change into another, so the equality rule also decides
 * where a round trip stops. Many tests record emissions as text in a trace and compare the whole
 * sequence, which makes the order in which slots are connected part of what is tested.
 */
#include "sync/Property.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using Trace = std::vector<std::string>;

// The show overloads must stand before observe: its calls depend on the value type, and for
// built-in types like int a template finds only functions declared ahead of it.
std::string show (int v)
{
    return std::to_string (v);
}
std::string show (float v)
{
    return std::isnan (v) ? "nan" : juce::String (v).toStdString();
}
std::string show (bool v)
{
    return v ? "true" : "false";
}

/** Records every emission of a property as "name:about(new|stored)" and "name:changed(value)". */
template <typename P>
void observe (P& property, const std::string& name, Trace& trace, std::vector<sigslot::scoped_connection>& keep)
{
    // The property is held by reference and read inside the slot, so the part after the bar is
    // what it stores at that moment. The name is copied because the slot outlives this call.
    keep.emplace_back (property.aboutToChange.connect ([&property, name, &trace] (auto v)
                                                       { trace.push_back (name + ":about(" + show (v) + "|" + show (property.get()) + ")"); }));
    keep.emplace_back (property.changed.connect ([name, &trace] (auto v)
                                                 { trace.push_back (name + ":changed(" + show (v) + ")"); }));
}

// The trace is declared before the observers and so outlives them; no connected slot can write
// into a destroyed vector.
struct Traced : ::testing::Test
{
    Trace trace;
    std::vector<sigslot::scoped_connection> observers;

    template <typename P>
    void watch (P& property, const std::string& name) { observe (property, name, trace, observers); }
};

// Stand-ins for records of later layers: one compared member by member through tie(),
// one with only its own operator==.
struct Transform
{
    int x = 0;
    float scale = 1.0f;
    // Returns references to the members, so comparing copies nothing. A member left out of this
    // list would not count, and a change to it alone would pass for an equal value.
    auto tie() const { return std::tie (x, scale); }
};

struct Uid
{
    int high = 0, low = 0;
    bool operator== (const Uid&) const = default;
};

struct AccessPoint
{
    juce::String name;
    bool secured = false;
    float strength = 0.0f;
    auto tie() const { return std::tie (name, secured, strength); }
};

using VarMap = std::unordered_map<juce::String, juce::var>;

// The built-in == says that NaN differs from itself, so the set rule needs its own comparison for
// floats.
const float aNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

// ---------------------------------------------------------------------------------------
// The set rule

TEST_F (Traced, SetOfAnEqualValueDoesNothing)
{
    Property_Base<int> p{3};
    watch (p, "p");
    p.set (3);
    p = 3;
    EXPECT_TRUE (trace.empty());
}

TEST_F (Traced, SetAnnouncesWithOldValueStoredThenReportsTheStoredValue)
{
    // In the trace below, about(4|3) shows the new value beside the old one, which is still stored
    // at that point.
    Property_Base<int> p{3};
    watch (p, "p");
    p = 4;
    EXPECT_EQ (trace, (Trace{"p:about(4|3)", "p:changed(4)"}));
    EXPECT_EQ (p.get(), 4);
}

TEST_F (Traced, ForceSetOfTheStoredValueEmitsBothSignals)
{
    Property_Base<int> p{3};
    watch (p, "p");
    p.forceSet (3);
    EXPECT_EQ (trace, (Trace{"p:about(3|3)", "p:changed(3)"}));
}

TEST_F (Traced, AssignmentFromAnotherPropertyCopiesOnlyTheValue)
{
    Property_Base<int> a{1}, b{2};
    watch (b, "b");
    int aObserved = 0;
    sigslot::scoped_connection c = a.changed.connect ([&] (int)
                                                      { ++aObserved; });

    // Goes through the ordinary set rule: a changes from 1 to 2 and its observer hears it once,
    // while b, which is only read, emits nothing.
    a = b;
    EXPECT_EQ (a.get(), 2);
    EXPECT_EQ (aObserved, 1);
    b = 7; // a's slot did not travel to b
    EXPECT_EQ (aObserved, 1);
    EXPECT_EQ (trace, (Trace{"b:about(7|2)", "b:changed(7)"}));
}

// ---------------------------------------------------------------------------------------
// Equality of the set rule, per value type

TEST (PropertyEquality, Table)
{
    // Takes both values with their own types, so the comparison chosen is the one a property of
    // that type would use. The order matters for variants, where the incoming value leads.
    auto expectSame = [] (auto stored, auto incoming, bool same, const char* what)
    {
        EXPECT_EQ (propertyValuesEqual (stored, incoming), same) << what;
    };

    expectSame (0.0f, -0.0f, true, "signed zero");
    expectSame (-0.0, 0.0, true, "signed zero, double");
    expectSame (aNaN, aNaN, true, "NaN equals NaN, or linked floats echo forever");
    expectSame (std::nan (""), -std::nan (""), true, "NaN of either sign");
    expectSame (aNaN, 0.0f, false, "NaN against a number");
    expectSame (1.0f, std::numeric_limits<float>::infinity(), false, "infinity");
    expectSame (juce::String ("abc"), juce::String ("ABC"), false, "text case matters");
    expectSame (juce::String ("abc"), juce::String ("abc"), true, "same characters");
    // The length is given so that the zero byte and what follows it belong to the text; a
    // comparison that stopped at the zero would call these equal.
    expectSame (std::string ("a\0b", 3), std::string ("a\0c", 3), false, "narrow text bytes");
    expectSame (std::make_pair (juce::String ("a"), juce::String ("b")), std::make_pair (juce::String ("a"), juce::String ("B")), false, "text pair");
    expectSame (juce::StringArray{"a", "b"}, juce::StringArray{"a", "b"}, true, "text list");
    expectSame (juce::Colour (0xff102030), juce::Colour (0xff102031), false, "colour ARGB");
    expectSame (juce::Time (1000), juce::Time (1000), true, "time");
    expectSame (Uid{1, 2}, Uid{1, 2}, true, "record with its own equality");
    expectSame (Uid{1, 2}, Uid{1, 3}, false, "record with its own equality");
    expectSame (Transform{1, aNaN}, Transform{1, aNaN}, true, "record member NaN");
    expectSame (Transform{1, 0.0f}, Transform{1, -0.0f}, true, "record member signed zero");
    expectSame (Transform{1, 2.0f}, Transform{2, 2.0f}, false, "record member");

    using Points = std::vector<AccessPoint>;
    // The rule reaches through containers: the list is compared entry by entry and each record
    // through tie(), so a NaN deep inside still equals itself.
    expectSame (Points{{"home", true, aNaN}}, Points{{"home", true, aNaN}}, true, "list of records with NaN");
    expectSame (Points{{"home", true, 1.0f}}, Points{{"home", false, 1.0f}}, false, "list entry flag");
    expectSame (Points{}, Points{{"home", true, 1.0f}}, false, "list length");

    using Layout = std::map<int, std::pair<int, juce::String>>;
    expectSame (Layout{{1, {2, "a"}}}, Layout{{1, {2, "a"}}}, true, "map");
    expectSame (Layout{{1, {2, "a"}}}, Layout{{2, {2, "a"}}}, false, "map keys");
    expectSame (Layout{{1, {2, "a"}}}, Layout{{1, {2, "A"}}}, false, "map values");

    expectSame (VarMap{{"k", 1}}, VarMap{{"k", 1}}, true, "variant map");
    expectSame (VarMap{{"k", 1}}, VarMap{{"k", "1"}}, true, "variant equality led by the new value's type");
    expectSame (VarMap{{"k", 1}}, VarMap{{"j", 1}}, false, "variant map keys");
    expectSame (VarMap{{"k", 1}}, VarMap{{"k", 1}, {"j", 2}}, false, "variant map size");
    expectSame (VarMap{{"k", std::nan ("")}}, VarMap{{"k", std::nan ("")}}, true, "variant NaN");
}

TEST_F (Traced, SignedZeroKeepsTheStoredSign)
{
    Property_Base<float> p{0.0f};
    watch (p, "p");
    // Negative zero counts as equal, so nothing is stored and the sign bit stays clear.
    p = -0.0f;
    EXPECT_TRUE (trace.empty());
    EXPECT_FALSE (std::signbit (p.get()));
}

// ---------------------------------------------------------------------------------------
// Nested sets

TEST_F (Traced, ChangedSlotSettingTheSamePropertyRunsTheInnerSetFirst)
{
    Property_Base<int> p{0};
    // Slots run in the order they were connected, so one observer before the redirecting slot and
    // one after it show what each side of a nested set sees.
    watch (p, "first");
    sigslot::scoped_connection redirect = p.changed.connect ([&p] (int v)
                                                             {
                                                                 if (v == 1)
                                                                     p = 2; });
    watch (p, "last");

    // Setting 1 reaches "first", then the redirect sets 2, and that inner set runs through all
    // slots before the outer emission goes on to "last". So "last" hears 2 twice and never hears
    // changed(1).
    p = 1;
    EXPECT_EQ (trace, (Trace{"first:about(1|0)", "last:about(1|0)", // outer announcement
                             "first:changed(1)",
                             "first:about(2|1)", "last:about(2|1)", "first:changed(2)", "last:changed(2)", // inner set, whole
                             "last:changed(2)"}));                                                         // the rest of the outer emission sees the newer value
    EXPECT_EQ (p.get(), 2);
}

TEST_F (Traced, AboutToChangeSlotSettingTheSamePropertyIsOverwrittenByTheOuterSet)
{
    Property_Base<int> p{0};
    // Reacts to 1 only, so its own set of 2 does not call it again without end.
    sigslot::scoped_connection redirect = p.aboutToChange.connect ([&p] (int v)
                                                                   {
                                                                       if (v == 1)
                                                                           p = 2; });
    watch (p, "p");

    // The outer set compared 1 with 0 before it announced and does not compare again. The inner
    // set stores 2 in the meantime, the outer one then stores 1 over it, and so the last writer is
    // the outer call.
    p = 1;
    EXPECT_EQ (trace, (Trace{"p:about(2|0)", "p:changed(2)",    // inner set, whole
                             "p:about(1|2)", "p:changed(1)"})); // then the outer set goes on
    EXPECT_EQ (p.get(), 1);
}

// ---------------------------------------------------------------------------------------
// Links

TEST_F (Traced, LinkingEqualValuesEmitsNothing)
{
    Property_Base<int> source{5}, mirror{5};
    watch (source, "source");
    watch (mirror, "mirror");
    linkProperty (source, mirror);
    EXPECT_TRUE (trace.empty());
    // A link made without a connection vector lasts until it is undone, so it is removed while
    // both properties still exist.
    unlinkProperty (source, mirror);
}

TEST_F (Traced, LinkingDifferentValuesMakesOnlyTheMirrorEmit)
{
    Property_Base<int> source{5}, mirror{1};
    watch (source, "source");
    watch (mirror, "mirror");
    // Linking copies from the source to the mirror, here 5 over 1. The first argument wins, and
    // the source neither changes nor emits.
    linkProperty (source, mirror);
    EXPECT_EQ (trace, (Trace{"mirror:about(5|1)", "mirror:changed(5)"}));
    unlinkProperty (source, mirror);
}

TEST_F (Traced, SourceChangeIsAnnouncedOnceBySourceAndMirror)
{
    Property_Base<int> source{0}, mirror{0};
    watch (source, "source");
    watch (mirror, "mirror");
    linkProperty (source, mirror);

    // A device object's own change (a bridge of the source sends on every announcement):
    // the mirror's answer is not forced back into the source.
    source = 1;
    // The observers were connected before the link, so source:changed is recorded before the
    // link's slot sets the mirror.
    EXPECT_EQ (trace, (Trace{"source:about(1|0)", "source:changed(1)", "mirror:about(1|0)", "mirror:changed(1)"}));
    unlinkProperty (source, mirror);
}

TEST_F (Traced, MirrorChangeIsAnnouncedOnceBySourceAndMirror)
{
    Property_Base<int> source{0}, mirror{0};
    watch (source, "source");
    watch (mirror, "mirror");
    linkProperty (source, mirror);

    // The link works both ways: the mirror's change is set into the source, and the source's
    // answer is not announced by the mirror a second time.
    mirror = 1;
    EXPECT_EQ (trace, (Trace{"mirror:about(1|0)", "mirror:changed(1)", "source:about(1|0)", "source:changed(1)"}));
    unlinkProperty (source, mirror);
}

TEST_F (Traced, ForcedMirrorIsForcedIntoTheSource)
{
    // A page re-announces a value the device holds already (to send it again): the
    // source announces it too.
    Property_Base<int> source{4}, mirror{0};
    linkProperty (source, mirror);
    watch (source, "source");
    // Linking already gave the mirror 4, so a plain set would stop at the equality test. The
    // forced one emits, and the link passes it on as forced, so the source emits too although it
    // also holds 4.
    mirror.forceSet (4);
    EXPECT_EQ (trace, (Trace{"source:about(4|4)", "source:changed(4)"}));
    unlinkProperty (source, mirror);
}

TEST_F (Traced, MirrorCorrectingTheSourcesValueReachesTheSource)
{
    // An observer of the mirror that changes the handed-over value is not taken for an echo.
    Property_Base<int> source{0}, mirror{0};
    linkProperty (source, mirror);
    // Connected after the link, so for 50 the link's own slot on the mirror runs first and sends
    // nothing back. The clamp then sets 10, which differs from what the source handed over and so
    // travels back to it.
    sigslot::scoped_connection clamp = mirror.changed.connect ([&] (int v)
                                                               { if (v > 10) mirror = 10; });
    watch (source, "source");
    source = 50;
    EXPECT_EQ (mirror.get(), 10);
    EXPECT_EQ (source.get(), 10);
    // The correction is announced inside the first announcement, whose later slots see 10.
    EXPECT_EQ (trace, (Trace{"source:about(50|0)", "source:about(10|50)", "source:changed(10)", "source:changed(10)"}));
    unlinkProperty (source, mirror);
}

TEST_F (Traced, ChainedLinksAnnounceOnceEachWayAlong)
{
    // device -> slot -> page: a change at either end is announced once by each property.
    Property_Base<int> device{0}, slot{0}, page{0};
    watch (device, "device");
    watch (slot, "slot");
    watch (page, "page");
    // The middle property belongs to two links, so a change arriving from one neighbour must go on
    // to the other without returning to its sender.
    linkProperty (device, slot);
    linkProperty (slot, page);

    device = 1;
    EXPECT_EQ (trace, (Trace{"device:about(1|0)", "device:changed(1)", "slot:about(1|0)", "slot:changed(1)", "page:about(1|0)", "page:changed(1)"}));
    trace.clear();
    page = 2;
    EXPECT_EQ (trace, (Trace{"page:about(2|1)", "page:changed(2)", "slot:about(2|1)", "slot:changed(2)", "device:about(2|1)", "device:changed(2)"}));
    unlinkProperty (slot, page);
    unlinkProperty (device, slot);
}

TEST (PropertyLink, LinkedNaNDoesNotEchoForever)
{
    Property_Base<float> source{0.0f}, mirror{0.0f};
    int mirrorChanges = 0;
    sigslot::scoped_connection c = mirror.changed.connect ([&] (float)
                                                           { ++mirrorChanges; });
    linkProperty (source, mirror);

    // NaN differs from the stored 0, so it is set and handed on once. The way back ends because
    // NaN equals NaN under the set rule; with the built-in comparison the two would set each other
    // without end.
    source = aNaN;
    EXPECT_TRUE (std::isnan (mirror.get()));
    EXPECT_EQ (mirrorChanges, 1);

    mirror = aNaN; // equal to the stored NaN: nothing
    EXPECT_EQ (mirrorChanges, 1);
    unlinkProperty (source, mirror);
}

TEST (PropertyLink, LinkedRecordWithNaNDoesNotEchoForever)
{
    Property_Base<Transform> source, mirror;
    linkProperty (source, mirror);
    // Here the NaN is a member of a record, so the round trip ends only if the comparison through
    // tie() treats it as equal too.
    source = Transform{3, aNaN};
    EXPECT_EQ (mirror.get().x, 3);
    EXPECT_TRUE (std::isnan (mirror.get().scale));
    unlinkProperty (source, mirror);
}

TEST_F (Traced, MirrorTakesTheSourceNowAndFollowsItOneWay)
{
    // One template serves the graphs' bool and float feeds alike.
    Property_Base<float> level{0.25f}, shown{0.0f};
    Property_Base<bool> on{true}, drawn{true};
    watch (level, "level");
    watch (shown, "shown");
    watch (drawn, "drawn");
    // Sets the mirror at once, as a link does, but connects only from the source to the mirror.
    mirrorProperty (level, shown);
    mirrorProperty (on, drawn); // equal already: nothing
    EXPECT_EQ (trace, (Trace{"shown:about(0.25|0)", "shown:changed(0.25)"}));
    trace.clear();

    level = 0.5f;
    EXPECT_EQ (trace, (Trace{"level:about(0.5|0.25)", "level:changed(0.5)", "shown:about(0.5|0.25)", "shown:changed(0.5)"}));
    trace.clear();

    shown = 0.75f; // the mirror's own change goes nowhere
    EXPECT_EQ (level.get(), 0.5f);
    // The mirror may drift: it stays at 0.75 because an equal set of the source emits nothing.
    // Only the source's next real change would bring the two together again.
    level = 0.5f; // equal: nothing reaches the mirror
    EXPECT_EQ (shown.get(), 0.75f);
    on = false;
    EXPECT_FALSE (drawn.get());
}

TEST (PropertyLink, LinkTwiceUnlinkOnceLeavesNoSlot)
{
    Property_Base<int> source{0}, mirror{0};
    linkProperty (source, mirror);
    // A repeated link is not recognised as one that exists; it adds a second slot on both sides.
    // Unlinking removes every slot of the pair, so a single call is enough afterwards.
    linkProperty (source, mirror);
    EXPECT_EQ (source.changed.num_slots(), 2u);
    EXPECT_EQ (mirror.changed.num_slots(), 2u);

    unlinkProperty (source, mirror);
    EXPECT_EQ (source.changed.num_slots(), 0u);
    EXPECT_EQ (mirror.changed.num_slots(), 0u);

    source = 4;
    EXPECT_EQ (mirror.get(), 0);
}

TEST (PropertyLink, UnlinkLeavesOtherSlotsAndOtherPairs)
{
    Property_Base<int> source{0}, mirror{0}, other{0};
    int observed = 0;
    sigslot::scoped_connection c = source.changed.connect ([&] (int)
                                                           { ++observed; });
    linkProperty (source, mirror);
    linkProperty (source, other);

    unlinkProperty (mirror, source); // wrong roles: nothing
    // The three slots are the observer and the two links. Unlinking with the roles exchanged
    // matches none of them, so the order of the arguments must be the one used for linking.
    EXPECT_EQ (source.changed.num_slots(), 3u);

    // Removes the slots of this pair alone: the mirror stays at 0 while the other property still
    // follows to 2.
    unlinkProperty (source, mirror);
    source = 2;
    EXPECT_EQ (mirror.get(), 0);
    EXPECT_EQ (other.get(), 2);
    EXPECT_GE (observed, 1);
    unlinkProperty (source, other);
    EXPECT_EQ (source.changed.num_slots(), 1u);
}

TEST (PropertyLink, ConnectionVectorOwnsTheLink)
{
    Property_Base<juce::String> device{"mic"};
    int deviceObserved = 0;
    sigslot::scoped_connection c = device.changed.connect ([&] (const juce::String&)
                                                           { ++deviceObserved; });

    {
        Property_Base<juce::String> page;
        // Declared after the page, so it is destroyed first and both directions of the link are
        // cut while the page still exists. No call to unlinkProperty is needed.
        std::vector<sigslot::scoped_connection> links;
        linkProperty (device, page, &links);
        EXPECT_EQ (links.size(), 2u);
        EXPECT_EQ (page.get(), "mic");
    } // the page goes, its vector with it

    // Only the test's own observer is left on the longer-lived device.
    EXPECT_EQ (device.changed.num_slots(), 1u);
    device = "line";
    EXPECT_EQ (deviceObserved, 1);
}

TEST (PropertyLink, UnlinkBeforeClearingTheVectorLeavesNothingToDo)
{
    Property_Base<int> source{1}, mirror{0};
    std::vector<sigslot::scoped_connection> links;
    linkProperty (source, mirror, &links);
    unlinkProperty (source, mirror);
    EXPECT_EQ (source.changed.num_slots(), 0u);
    int observed = 0;
    sigslot::scoped_connection c = source.changed.connect ([&] (int)
                                                           { ++observed; });
    // The vector still holds connections whose slots are gone already. Clearing it must leave the
    // observer connected in the meantime alone, which the count below confirms.
    links.clear();
    source = 3;
    EXPECT_EQ (observed, 1);
}

TEST_F (Traced, LinkToMakesTheFollowerTakeEveryChangeOfTheSource)
{
    Property_Base<int> source{1}, follower{0};
    // Sets the follower at once and then calls its forceSet on every change of the source, so the
    // follower emits even when it already holds the value.
    source.linkTo (follower);
    EXPECT_EQ (follower.get(), 1);
    watch (source, "source");
    watch (follower, "follower");

    follower = 9; // never reaches the source
    EXPECT_EQ (source.get(), 1);
    // The link was made before the observers, so the follower's two emissions come between
    // source:about and source:changed.
    source = 9; // forced into the follower (whose slot came first) even though it holds 9
    EXPECT_EQ (trace, (Trace{"follower:about(9|1)", "follower:changed(9)",
                             "source:about(9|1)", "follower:about(9|9)", "follower:changed(9)", "source:changed(9)"}));
    // The slot is identified by the member function and the object together, the pair that linkTo
    // connected.
    source.changed.disconnect (&Property_Base<int>::forceSet, &follower);
}

namespace
{
struct GateBlock
{
    Property_Base<bool> on;
    Property_Base<float> threshold;
    Property_Base<float> attack;
    Property_Base<int> notLinked;
    // Both membership and order come from this list: a property missing here, such as notLinked,
    // is left out of group links. It returns references, so the links attach to the block's own
    // members and not to copies.
    auto linkedProperties() { return std::tie (on, threshold, attack); }
};
} // namespace

TEST_F (Traced, GroupLinkVisitsMembersInOrderOnce)
{
    GateBlock source, mirror;
    source.on = true;
    source.threshold = -20.0f;
    source.attack = 5.0f;
    source.notLinked = 7;
    watch (mirror.on, "on");
    watch (mirror.threshold, "threshold");
    watch (mirror.attack, "attack");

    // Takes over all three listed values, one property after the other, so each one's two signals
    // stay together in the trace.
    linkPropertyGroup (source, mirror);
    EXPECT_EQ (trace, (Trace{"on:about(true|false)", "on:changed(true)",
                             "threshold:about(-20|0)", "threshold:changed(-20)",
                             "attack:about(5|0)", "attack:changed(5)"}));
    EXPECT_EQ (mirror.notLinked.get(), 0);
    // The one slot is the link. On the mirror's side there are two, the link and the observer,
    // until the group is unlinked.
    EXPECT_EQ (source.threshold.changed.num_slots(), 1u);

    mirror.attack = 8.0f;
    EXPECT_EQ (source.attack.get(), 8.0f);

    unlinkPropertyGroup (source, mirror);
    EXPECT_EQ (source.on.changed.num_slots(), 0u);
    EXPECT_EQ (mirror.attack.changed.num_slots(), 1u); // the observer only
}

// ---------------------------------------------------------------------------------------
// Moves, slots and memory

TEST (PropertyMove, MovedPropertyStartsWithoutSlotsAndTakesTheValue)
{
    Property_Base<juce::String> original{"name"};
    int observed = 0;
    sigslot::scoped_connection c = original.changed.connect ([&] (const juce::String&)
                                                             { ++observed; });
    Property_Base<juce::String> linked;
    linkProperty (original, linked);

    // Only the value moves. The new property starts with no slots, so neither the observer nor the
    // linked property follows it.
    Property_Base<juce::String> moved (std::move (original));
    EXPECT_EQ (moved.get(), "name");
    EXPECT_TRUE (original.get().isEmpty());
    EXPECT_FALSE (moved.changed.allocated());
    EXPECT_EQ (original.changed.num_slots(), 2u); // the slots stayed behind

    moved = "other";
    EXPECT_EQ (observed, 0);
    EXPECT_EQ (linked.get(), "name");

    // The moved-from property is empty but still works: setting it reaches the observer and the
    // linked property that stayed connected to it.
    original = "again";
    EXPECT_EQ (observed, 1);

    EXPECT_EQ (linked.get(), "again");
    unlinkProperty (original, linked);
}

TEST (PropertyMove, RecordsOfPropertiesMoveIntoAVector)
{
    // Growing the vector moves its blocks, and a moved property leaves its slots behind, so links
    // and observers belong on blocks that will not move any more.
    std::vector<GateBlock> blocks;
    blocks.emplace_back();
    blocks.front().threshold = 3.0f;
    blocks.emplace_back();
    blocks.emplace_back(); // reallocates: moves the first
    EXPECT_EQ (blocks.front().threshold.get(), 3.0f);
}

TEST (PropertyMemory, UnobservedPropertyMakesNoSignal)
{
    Property_Base<int> p{1};
    // Neither a plain nor a forced set creates a signal when nobody listens; the first connect
    // does, and only for the signal it is called on. This keeps the many unobserved properties
    // small.
    p = 2;
    p.forceSet (2);
    EXPECT_FALSE (p.changed.allocated());
    EXPECT_FALSE (p.aboutToChange.allocated());
    EXPECT_EQ (p.changed.num_slots(), 0u);

    sigslot::scoped_connection c = p.changed.connect ([] (int) {});
    EXPECT_TRUE (p.changed.allocated());
    EXPECT_FALSE (p.aboutToChange.allocated());
}

// ---------------------------------------------------------------------------------------
// Signals: blocking, disconnecting by object, forwarding

TEST (PropertySignals, BlockingAffectsOnlyTheBlockedSlot)
{
    Property_Base<int> p{0};
    int a = 0, b = 0;
    sigslot::scoped_connection ca = p.changed.connect ([&] (int)
                                                       { ++a; });
    sigslot::scoped_connection cb = p.changed.connect ([&] (int)
                                                       { ++b; });
    {
        // The block lasts as long as this object. The first slot misses 1 and hears 2, so it
        // counts one call, while the other counts both.
        const sigslot::connection_blocker block (ca);
        p = 1;
    }
    p = 2;
    EXPECT_EQ (a, 1);
    EXPECT_EQ (b, 2);
}

namespace
{
struct Listener
{
    std::vector<int> got;
    void onValue (const int& v) { got.push_back (v); }
    // Stores the negated value, so a call through this slot can be told from one through onValue:
    // a 1 that still arrived here would show as -1.
    void onOther (const int& v) { got.push_back (-v); }
};
} // namespace

TEST (PropertySignals, DisconnectingAnObjectRemovesOnlyItsSlots)
{
    Property_Base<int> p{0};
    Listener first, second;
    p.changed.connect (&Listener::onValue, &first);
    p.changed.connect (&Listener::onOther, &first);
    p.changed.connect (&Listener::onValue, &second);

    // Naming the function and the object removes one slot; naming only the object, as further
    // down, removes whatever that object still has connected. The second listener keeps its slot
    // in both cases.
    p.changed.disconnect (&Listener::onOther, &first);
    p = 1;
    EXPECT_EQ (first.got, (std::vector<int>{1}));

    p.changed.disconnect (&first);
    p = 2;
    EXPECT_EQ (first.got, (std::vector<int>{1}));
    EXPECT_EQ (second.got, (std::vector<int>{1, 2}));
}

TEST (PropertySignals, ForwardingPassesEventsOnWithTheirArguments)
{
    sigslot::signal<> ping, pingOut;
    sigslot::signal<int, juce::String> named, namedOut;
    sigslot::lazy_signal<sigslot::null_mutex, int> lazy, lazyOut;

    int pings = 0;
    std::vector<std::pair<int, juce::String>> names;
    std::vector<int> lazies;
    pingOut.connect ([&]
                     { ++pings; });
    namedOut.connect ([&] (int i, juce::String s)
                      { names.emplace_back (i, s); });
    lazyOut.connect ([&] (int i)
                     { lazies.push_back (i); });

    // The returned connection owns the forwarding, so it must be kept as long as events are to
    // pass. Plain and lazy signals are forwarded alike, with no, one or two arguments.
    sigslot::scoped_connection f1 = sigslot::forward_signal (ping, pingOut);
    sigslot::scoped_connection f2 = sigslot::forward_signal (named, namedOut);
    sigslot::scoped_connection f3 = sigslot::forward_signal (lazy, lazyOut);

    ping();
    named (2, "scene");
    lazy (7);
    EXPECT_EQ (pings, 1);
    EXPECT_EQ (names, (std::vector<std::pair<int, juce::String>>{{2, "scene"}}));
    EXPECT_EQ (lazies, (std::vector<int>{7}));

    // Ends one forwarding by hand; the next event on that signal no longer reaches the outer one,
    // so the list stays at one entry.
    f2.disconnect();
    named (3, "x");
    EXPECT_EQ (names.size(), 1u);
}

TEST (PropertyLocked, LockedTextPropertyFollowsTheSameRules)
{
    // With two template arguments the mutex type comes first and the value type second. Setting,
    // comparing and linking are then used exactly as on an unlocked property.
    Property_Base<std::recursive_mutex, juce::String> address{"127.0.0.1"};
    Property_Base<std::recursive_mutex, juce::String> copy;
    std::vector<juce::String> seen;
    sigslot::scoped_connection c = address.changed.connect ([&] (const juce::String& s)
                                                            { seen.push_back (s); });
    linkProperty (address, copy);
    // Equal to the stored text, so nothing is emitted and only the second assignment appears in
    // the list.
    address = "127.0.0.1";
    address = "127.0.0.2";
    EXPECT_EQ (copy.get(), "127.0.0.2");
    EXPECT_EQ (seen, (std::vector<juce::String>{"127.0.0.2"}));
    unlinkProperty (address, copy);
}
