/*
 * Checks the bridge that joins a property to another side, such as an OSC peer. A local change
 * runs from the property's changed signal to the bridge's sender; setFromOther() goes the other
 * way, through an optional converter into the property, while that bridge's own slot is blocked.
 * Observers therefore hear of received values, but the bridge does not send them back. Most tests
 * use a fixture that records both the sends and the property's signals; the last one derives a
 * bridge with its own converters.
 */
#include "sync/OSCPropertyBridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
enum class BridgeMode
{
    instant = 0,
    cut = 1,
    fade = 2,
};

// The converter a creator supplies: known words, anything else value 0.
BridgeMode modeFromText (const juce::String& text)
{
    return text == "fade" ? BridgeMode::fade : text == "cut" ? BridgeMode::cut
                                                             : BridgeMode::instant;
}

/** A property with an OSC bridge whose sends are recorded, and an observer of both signals. */
template <typename T, typename U = T>
struct Bridged
{
    // Declared first and so destroyed last: the connections and the bridge, which points at this
    // property, go before it.
    Property_Base<T> property;
    std::vector<T> sent;
    std::vector<std::string> events;
    std::unique_ptr<OSCPropertyBridge<T, U>> bridge;
    sigslot::scoped_connection about, changed;

    template <typename... Extra>
    explicit Bridged (T initial, Extra... extra)
        : property (initial)
    {
        // The lambdas here and below capture this, so a Bridged must stay where it was built. The
        // extra arguments carry the converter when T and U differ.
        bridge = std::make_unique<OSCPropertyBridge<T, U>> (
            &property, [this] (T v)
            { sent.push_back (v); },
            extra...);
        about = property.aboutToChange.connect ([this] (const T&)
                                                { events.push_back ("about"); });
        changed = property.changed.connect ([this] (const T&)
                                            { events.push_back ("changed"); });
    }
};
} // namespace

TEST (OSCPropertyBridge, SendsEachChangeOnceAndNothingForAnEqualValue)
{
    Bridged<float> b (0.5f);
    EXPECT_TRUE (b.sent.empty()); // creation sends nothing, even on a non-default value
    b.property = 0.75f;
    b.property = 0.75f;
    // forceSet skips the equality test, so it accounts for the second 0.75 in the list; the plain
    // assignment of an equal value before it adds nothing.
    b.property.forceSet (0.75f);
    EXPECT_EQ (b.sent, (std::vector<float>{0.75f, 0.75f}));
}

TEST (OSCPropertyBridge, ValueFromTheOtherSideReachesObserversButIsNotSentBack)
{
    Bridged<int> b (1);
    std::vector<std::pair<int, int>> aboutSeen; // (new value, stored value)
    sigslot::scoped_connection c = b.property.aboutToChange.connect ([&] (int v)
                                                                     { aboutSeen.emplace_back (v, b.property.get()); });

    b.bridge->setFromOther (4);
    EXPECT_EQ (b.property.get(), 4);
    EXPECT_EQ (b.events, (std::vector<std::string>{"about", "changed"}));
    // The pair 4, 1 shows that aboutToChange runs while the old value is still stored.
    EXPECT_EQ (aboutSeen, (std::vector<std::pair<int, int>>{{4, 1}}));
    EXPECT_TRUE (b.sent.empty());

    b.bridge->setFromOther (4);
    EXPECT_EQ (b.events.size(), 2u);

    b.property = 5; // the bridge's slot is unblocked again
    EXPECT_EQ (b.sent, (std::vector<int>{5}));
}

TEST (OSCPropertyBridge, ReactionInsideSetFromOtherIsNotSent)
{
    Bridged<int> b (0);
    // This slot runs inside setFromOther, while the bridge's slot is still blocked. The received
    // 50 becomes 10 locally and the other side is not told of the correction; the block ends with
    // the call, so the later 3 is sent.
    sigslot::scoped_connection clamp = b.property.changed.connect ([&] (int v)
                                                                   {
                                                                       if (v > 10)
                                                                           b.property = 10; });
    b.bridge->setFromOther (50);
    EXPECT_EQ (b.property.get(), 10);
    EXPECT_TRUE (b.sent.empty());

    b.property = 3;
    EXPECT_EQ (b.sent, (std::vector<int>{3}));
}

TEST (OSCPropertyBridge, ValueAppliedThroughOneBridgeReachesAnother)
{
    Bridged<bool> b (false);
    std::vector<bool> secondSent;
    // Blocking covers only the bridge that received the value. A second bridge on the same
    // property sees an ordinary change and passes it on to its own side.
    OSCPropertyBridge<bool, bool> second (&b.property, [&] (bool v)
                                          { secondSent.push_back (v); });

    b.bridge->setFromOther (true);
    EXPECT_TRUE (b.sent.empty());
    EXPECT_EQ (secondSent, (std::vector<bool>{true}));
}

TEST (OSCPropertyBridge, MappedTextGoesThroughTheConverter)
{
    struct Case
    {
        BridgeMode stored;
        juce::String received;
        BridgeMode expected;
        bool notifies;
    };
    // Whether anything is announced depends on the converted value, not on the text: "wipe" gives
    // instant, which is a change from fade but none from instant.
    const Case cases[] = {
        {BridgeMode::instant, "fade", BridgeMode::fade, true},
        {BridgeMode::fade, "cut", BridgeMode::cut, true},
        {BridgeMode::fade, "Cut", BridgeMode::instant, true}, // case matters: unknown, value 0
        {BridgeMode::fade, "wipe", BridgeMode::instant, true},
        {BridgeMode::fade, "", BridgeMode::instant, true},
        {BridgeMode::instant, "wipe", BridgeMode::instant, false}, // already 0: nothing
    };
    for (const auto& c : cases)
    {
        Bridged<BridgeMode, juce::String> b (c.stored, std::function<BridgeMode (const juce::String&)> (modeFromText));
        b.bridge->setFromOther (c.received);
        EXPECT_EQ (b.property.get(), c.expected) << c.received;
        // Two events are one aboutToChange and one changed, so a single set took place.
        EXPECT_EQ (b.events.size(), c.notifies ? 2u : 0u) << c.received;
        EXPECT_TRUE (b.sent.empty());
    }
}

TEST (OSCPropertyBridge, PlainTextIsAppliedUnchanged)
{
    Bridged<juce::String> b ("Show 1");
    // Without a converter the text must arrive as it is: empty text clears the value, outer blanks
    // are kept and non-ASCII characters survive.
    for (const juce::String& text : {juce::String ("Show 2"), juce::String(), juce::String ("  spaced  "), juce::String (juce::CharPointer_UTF8 ("\xc3\xbcn\xc3\xaf"
                                                                                                                                                 "code"))})
    {
        b.bridge->setFromOther (text);
        EXPECT_EQ (b.property.get(), text);
    }
    EXPECT_TRUE (b.sent.empty());
    b.property = "Mine";
    EXPECT_EQ (b.sent, (std::vector<juce::String>{"Mine"}));
}

TEST (OSCPropertyBridge, DestroyedBridgeNoLongerSendsAndLeavesTheValue)
{
    Property_Base<int> property{2};
    int sends = 0, conversions = 0;
    auto bridge = std::make_unique<OSCPropertyBridge<int, int>> (&property, [&] (int)
                                                                 { ++sends; });
    // Replaces the converter after construction to count its calls. Only setFromOther(3) passes
    // through it, so the count stays at 1 when the property is set directly later.
    bridge->fromOther = [&] (const int& v)
    {
        ++conversions;
        return v;
    };
    bridge->setFromOther (3);
    bridge.reset();

    property = 4;
    EXPECT_EQ (sends, 0);
    EXPECT_EQ (conversions, 1);
    EXPECT_EQ (property.get(), 4);
    // The destroyed bridge took its slot with it; a slot left behind would call into freed memory
    // on the next change.
    EXPECT_EQ (property.changed.num_slots(), 0u);
}

namespace
{
/** A bridge with its own converters, as a synchronised-tree bridge has. */
struct ScaledBridge : PropertyBridge<std::uint8_t, float>
{
    std::vector<float> written;
    explicit ScaledBridge (Property_Base<std::uint8_t>* p)
        : PropertyBridge (p)
    {
        toOther = [] (const std::uint8_t& v)
        { return static_cast<float> (v); };
        // The cast drops the fraction, so 12.9 is stored as 12.
        fromOther = [] (const float& f)
        { return static_cast<std::uint8_t> (f); };
    }
    // Called for changes made on the property's side. The value goes through toOther before it is
    // recorded, so 200 is written as 200.0f.
    void propertyChanged (std::uint8_t v) override { written.push_back (toOther (v)); }
};
} // namespace

TEST (PropertyBridge, DerivedBridgeReceivesThroughVirtualDispatch)
{
    Property_Base<std::uint8_t> level{0};
    ScaledBridge bridge (&level);
    level = 200;
    // Received through the base class with the derived converter. The list below holds only 200,
    // so the resulting 12 did not come back through propertyChanged.
    bridge.setFromOther (12.9f);
    EXPECT_EQ (level.get(), 12);
    EXPECT_EQ (bridge.written, (std::vector<float>{200.0f}));
}
