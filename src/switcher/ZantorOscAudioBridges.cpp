/*
 * Ties the audio members of the switcher model to OSC messages in both directions. For each member
 * a bridge is made that turns a local change into a message and sends it, and a receiver is stored
 * under the member's key so that an incoming message can write the value back through the same
 * bridge. Word tables translate between the keys and the words in the addresses, for sending as
 * well as for receiving. Receiving takes the shared send hold, which the senders test, so values
 * stored from the switcher are not sent back. The second class does the same for the global audio
 * settings.
 */
#include "switcher/ZantorOscAudioBridges.h"

#include "switcher/OSCSignalBridge.h"
#include "switcher/ZantorOscUtilities.h"
#include "sync/OSCPropertyBridge.h"

#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

// Named inside the anonymous namespace: sources share unity batches.
namespace
{
namespace audioBridges
{
/** Wraps a member's value as the variant its message is made from. */
template <typename T>
juce::var toVar (const T& value)
{
    // The bool test comes before the general case, which would turn it into a plain int. A float
    // is widened because a var holds doubles, and a text is passed with its length. The 64-bit
    // masks do not come this way, as the cast to int would cut them; maskMessage builds theirs.
    if constexpr (std::is_same_v<T, bool>)
        return juce::var (value);
    else if constexpr (std::is_same_v<T, float>)
        return juce::var ((double)value);
    else if constexpr (std::is_same_v<T, std::string>)
        return juce::var (juce::String::fromUTF8 (value.data(), (int)value.size()));
    else
        return juce::var ((int)value); // ints, 8- and 16-bit unsigned values and enumerations
}

// Returns a reference, so a missing key needs an object that outlives the call: the static empty
// string. Where assertions are compiled out, such a key gives an address with an empty last word.
const juce::String& wordOf (const ZantorOscNameTable& table, int key)
{
    const auto found = table.find (key);
    jassert (found != table.end()); // every sender passes a key of its table
    static const juce::String none;
    return found != table.end() ? found->second : none;
}

// The address pattern's constructor throws an OSCFormatError for malformed text, so the words in
// the tables have to stay valid parts of an OSC address.
juce::OSCMessage makeMessage (const juce::String& address, const juce::var& value)
{
    juce::OSCMessage message{juce::OSCAddressPattern (address)};
    appendVarArgument (message, value);
    return message;
}

/** Reads a received value strictly by its type tag, as the sender writes it: booleans and
    integers from an int32 (narrow members keep its low bits), floats from a float32, texts
    from a string; anything else reads as 0 or empty. */
template <typename T>
T readArgument (const juce::OSCMessage& message, int at)
{
    // For a bool any non-zero int32 counts as true. Other integers go through a plain cast: 300
    // read into an 8-bit unsigned member is stored as 44.
    if constexpr (std::is_same_v<T, bool>)
        return getIntArgument (message, at) != 0;
    else if constexpr (std::is_same_v<T, float>)
        return getFloatArgument (message, at);
    else if constexpr (std::is_same_v<T, std::string>)
        return getStringArgument (message, at).toStdString();
    else
        return (T)getIntArgument (message, at);
}

/** Splits "<word>/<rest>" at its first '/': the word is returned, the rest stays in cursor
    (empty without a '/'). */
juce::String takeWord (juce::String& cursor)
{
    // With "comp/ratio" the result is "comp" and the cursor becomes "ratio". Later slashes stay in
    // the cursor, so a rest with surplus segments matches no table word.
    const int slash = cursor.indexOfChar ('/');
    if (slash < 0)
        return std::exchange (cursor, {});
    auto word = cursor.substring (0, slash);
    cursor = cursor.substring (slash + 1);
    return word;
}

/** Reads the leading item number of a path and returns it less one (the model's index). */
int takeIndex (juce::String& cursor)
{
    // The wire counts from 1, so a leading 3 becomes index 2 and a leading 0 becomes -1, which
    // isSourceIndex refuses. Callers use what is left in the cursor as the next word.
    return parseLeadingIndex (cursor) - 1;
}
} // namespace audioBridges
} // namespace

// Counterpart of takeIndex: adds the 1 that is taken off on receipt. The closing slash lets the
// caller append the field word directly, so "/audioSource" with index 2 gives "/audioSource/3/".
juce::String appendIndexSegment (const juce::String& address, int index)
{
    return address + "/" + juce::String (index + 1) + "/";
}

// Searches the table backwards, from text to key, with an exact, case-sensitive comparison. No
// table uses a negative key, so -1 can stand for an unknown word and also finds nothing when it is
// looked up among the receivers.
int keyOfWord (const ZantorOscNameTable& table, const juce::String& word)
{
    for (const auto& [key, text] : table)
        if (text == word)
            return key;
    return -1;
}

//==============================================================================
ZantorOscAudioBridges::ZantorOscAudioBridges (Sources& sources, ZantorInfo::CompressorBlock& masterComp, ZantorInfo::MasterDelay& masterDelay,
                                              Osc::TcpConnection& c, ZantorOscSendHold& hold)
    : connection (c)
    , sendHold (hold)
{
    // Comes before any binding because the senders and the receive methods look their words up in
    // these tables.
    fillTables();
    for (int k = 0; k < ZantorInfo::numAudioSources; ++k)
        bindSource (k, sources[(size_t)k], sourceBridges[(size_t)k]);

    // The key is captured by value, since the sender runs long after this constructor has
    // returned. Master members have no source index, so they need builders with a shorter
    // signature than those in bindSource.
    const auto master = [this] (auto& property, int key)
    {
        bind (masterCompBridges, masterCompReceivers, key, property, [this, key] (const juce::var& v)
              { return masterCompMessage (key, v); });
    };
    master (masterComp.on, 0);
    master (masterComp.threshold, 1);
    master (masterComp.ratio, 2);
    master (masterComp.attack, 3);
    master (masterComp.release, 4);
    master (masterComp.gain, 5);

    const auto delay = [this] (auto& property, int key)
    {
        bind (masterDelayBridges, masterDelayReceivers, key, property, [this, key] (const juce::var& v)
              { return masterDelayMessage (key, v); });
    };
    delay (masterDelay.on, 0);
    delay (masterDelay.displayUnit, 1);
    delay (masterDelay.valueMs, 2);
}

ZantorOscAudioBridges::~ZantorOscAudioBridges() = default;

void ZantorOscAudioBridges::fillTables()
{
    // Only the words travel. The numbers join a table row to the bind call that passes the same
    // number, so a row and its call have to be changed together; a mismatch would send one member
    // under the word of another.
    audioSourceNames = {{0, "enable"}, {1, "name"}, {2, "level"}, {3, "listen"}, {4, "type"}, {5, "p48"}, {6, "position"}, {7, "link"}, {8, "unlink"}, {9, "reset"}};
    wirelessAudioSourceNames = {{0, "state"}, {1, "type"}, {2, "connected"}, {3, "signal_quality"}, {4, "battery_level"}, {5, "charging"}, {6, "record"}, {7, "remote_mute"}, {8, "gainwise"}, {9, "pad"}};
    usbHostingAudioSourceNames = {{0, "pid"}, {1, "update_required"}, {2, "hpf"}, {3, "pad"}, {4, "hfboost"}};
    dspNames = {{0, "depth"}, {1, "sparkle"}, {2, "punch"}, {3, "advanced"}, {4, "processing"}};
    // Keys are looked up, not used as positions, so the gap between 0 and 3 does no harm. The bind
    // calls for this block use the same 0, 3 and 4.
    hpfNames = {{0, "on"}, {3, "freq"}, {4, "slope"}};
    deesserNames = {{0, "on"}, {1, "threshold"}, {2, "ratio"}, {3, "attack"}, {4, "release"}, {5, "gain"}, {6, "freq"}};
    eqNames = {{0, "on"}, {1, "low_on"}, {2, "low_freq"}, {3, "low_gain"}, {4, "low_q"}, {5, "mid_on"}, {6, "mid_freq"}, {7, "mid_gain"}, {8, "mid_q"}, {9, "high_on"}, {10, "high_freq"}, {11, "high_gain"}, {12, "high_q"}};
    gateNames = {{0, "on"}, {1, "threshold"}, {2, "attack"}, {3, "hold"}, {4, "release"}, {5, "range"}, {6, "hysteresis"}};
    compNames = {{0, "on"}, {1, "threshold"}, {2, "ratio"}, {3, "attack"}, {4, "release"}, {5, "gain"}};
    sonvarNames = {{0, "on"}, {1, "hx_tune"}, {2, "hx_mix"}, {3, "lx_drive"}, {4, "lx_tune"}};
    panNames = {{0, "on"}, {1, "pan"}, {2, "panl"}, {3, "panr"}};
    // Here the key is also a position: it indexes the model's mixes and the send lists of a
    // source. "monitor" has key 3 and therefore belongs to mixes[3], so these rows cannot be
    // renumbered freely.
    submixNames = {{0, "stream"}, {1, "phones1"}, {2, "phones2"}, {3, "monitor"}, {4, "recording"}, {5, "bluetooth"}, {6, "usb1"}, {7, "usb1chat"}, {8, "usbsecondary"}, {9, "usb3Hosted"}, {10, "usb4Hosted"}, {11, "usb2Hosted"}};
    submixParameterNames = {{0, "level"}, {1, "mute"}, {2, "disabled"}, {3, "link"}};
    delayNames = {{0, "on"}, {1, "display_unit"}, {2, "value_ms"}};
    // Holds the addresses of the member tables above. The same addresses serve as keys of each
    // source's processing receivers, so this object has to stay where it was constructed.
    processingBlocks = {{"dsp", &dspNames}, {"hpf", &hpfNames}, {"deesser", &deesserNames}, {"eq", &eqNames}, {"gate", &gateNames}, {"comp", &compNames}, {"sonvar", &sonvarNames}, {"pan", &panNames}};
}

// Makes the two-way link for one member. The bridge gets a sender that builds and sends a message
// from a new value, while the receiver reads the argument by the member's type T and hands it to
// the bridge. Ownership goes to the list; the receiver keeps a bare pointer and is usable just as
// long as the list holds the bridge.
template <typename T, typename Build>
void ZantorOscAudioBridges::bind (ZantorOscBridgeList& into, ZantorOscReceivers& receivers, int key, Property_Base<T>& property, Build build)
{
    using Bridge = OSCPropertyBridge<T, T>;
    auto owned = std::make_unique<ZantorOscOwned<Bridge>> (&property, [this, build] (T value)
                                                           {
                                                                             // A change made under the hold is dropped here, not
                                                                             // queued for later. Without this test a value from
                                                                             // the switcher, and whatever the model changes in
                                                                             // response, would be sent straight back.
                                                                             if (!sendHold.isHeld())
                                                                                 send (build (audioBridges::toVar (value))); });
    // Points into the heap object, whose address does not change when the unique_ptr is moved into
    // the list below. Binding a second member under the same key would replace the first one's
    // receiver.
    receivers[key] = [bridge = &owned->bridge] (const juce::OSCMessage& message, int at)
    { bridge->setFromOther (audioBridges::readArgument<T> (message, at)); };
    // Moved last, because the receiver above still needs the pointer to take the bridge's address.
    into.push_back (std::move (owned));
}

void ZantorOscAudioBridges::bindSource (int k, ZantorInfo::AudioSource& s, SourceBridges& into)
{
    using Builder = juce::OSCMessage (ZantorOscAudioBridges::*) (int, int, const juce::var&) const;
    // Binds one key of a family of source k: its sender and its receiver.
    const auto bindKey = [this, k] (ZantorOscBridgeList& list, ZantorOscReceivers& receivers, Builder member, auto& property, int key)
    {
        // The builder is a pointer to a member function, so one lambda serves all the families of
        // a source. Everything it needs is captured by value because it outlives this call.
        bind (list, receivers, key, property, [this, k, key, member] (const juce::var& v)
              { return (this->*member) (k, key, v); });
    };

    auto& f = into.fields;
    auto& fr = into.fieldReceivers;
    const Builder field = &ZantorOscAudioBridges::audioSourceMessage;
    bindKey (f, fr, field, s.enabled, 0);
    bindKey (f, fr, field, s.position, 6);
    bindKey (f, fr, field, s.name, 1);
    bindKey (f, fr, field, s.level, 2);
    bindKey (f, fr, field, s.listen, 3);
    bindKey (f, fr, field, s.type, 4);
    bindKey (f, fr, field, s.p48, 5);
    // These three are events without a value, so they use a signal bridge and send an empty var.
    // The list holds pairs of one deduced type, which requires the three signals to have the same
    // type.
    for (const auto& [signal, key] : {std::pair{&s.link, 7}, std::pair{&s.unlink, 8}, std::pair{&s.reset, 9}})
    {
        // The key is captured with an initialiser because it is a structured binding, which a
        // lambda cannot capture by plain name before C++20.
        auto owned = std::make_unique<ZantorOscOwned<OSCSignalBridge>> (*signal, [this, k, key = key]
                                                                        {
                                                                                       if (!sendHold.isHeld())
                                                                                           send (audioSourceMessage (k, key, {})); });
        // A received request is raised here, not sent back; its arguments are not read.
        fr[key] = [bridge = &owned->bridge] (const juce::OSCMessage&, int)
        { bridge->emitWithoutEcho(); };
        f.push_back (std::move (owned));
    }

    auto& p = into.processing;
    const Builder dsp = &ZantorOscAudioBridges::dspMessage;
    // The subscript creates the block's receiver map, keyed by the address of its table.
    // receiveProcessing finds it through the pointer in processingBlocks, so a block has to be
    // bound with the very table that is listed there.
    auto& dr = into.processingReceivers[&dspNames];
    bindKey (p, dr, dsp, s.dsp.depth, 0);
    bindKey (p, dr, dsp, s.dsp.sparkle, 1);
    bindKey (p, dr, dsp, s.dsp.punch, 2);
    bindKey (p, dr, dsp, s.dsp.advanced, 3);
    bindKey (p, dr, dsp, s.dsp.processing, 4);

    const Builder hpf = &ZantorOscAudioBridges::hpfMessage;
    auto& hr = into.processingReceivers[&hpfNames];
    bindKey (p, hr, hpf, s.hpf.on, 0);
    bindKey (p, hr, hpf, s.hpf.freq, 3);
    bindKey (p, hr, hpf, s.hpf.slope, 4);

    const Builder deesser = &ZantorOscAudioBridges::deesserMessage;
    auto& der = into.processingReceivers[&deesserNames];
    bindKey (p, der, deesser, s.deesser.on, 0);
    bindKey (p, der, deesser, s.deesser.threshold, 1);
    bindKey (p, der, deesser, s.deesser.ratio, 2);
    bindKey (p, der, deesser, s.deesser.attack, 3);
    bindKey (p, der, deesser, s.deesser.release, 4);
    bindKey (p, der, deesser, s.deesser.gain, 5);
    bindKey (p, der, deesser, s.deesser.freq, 6);

    const Builder eq = &ZantorOscAudioBridges::eqMessage;
    auto& er = into.processingReceivers[&eqNames];
    bindKey (p, er, eq, s.eq.on, 0);
    bindKey (p, er, eq, s.eq.lowOn, 1);
    bindKey (p, er, eq, s.eq.lowFreq, 2);
    bindKey (p, er, eq, s.eq.lowGain, 3);
    bindKey (p, er, eq, s.eq.lowQ, 4);
    bindKey (p, er, eq, s.eq.midOn, 5);
    bindKey (p, er, eq, s.eq.midFreq, 6);
    bindKey (p, er, eq, s.eq.midGain, 7);
    bindKey (p, er, eq, s.eq.midQ, 8);
    bindKey (p, er, eq, s.eq.highOn, 9);
    bindKey (p, er, eq, s.eq.highFreq, 10);
    bindKey (p, er, eq, s.eq.highGain, 11);
    bindKey (p, er, eq, s.eq.highQ, 12);

    const Builder gate = &ZantorOscAudioBridges::gateMessage;
    auto& gr = into.processingReceivers[&gateNames];
    bindKey (p, gr, gate, s.gate.on, 0);
    bindKey (p, gr, gate, s.gate.threshold, 1);
    bindKey (p, gr, gate, s.gate.attack, 2);
    bindKey (p, gr, gate, s.gate.hold, 3);
    bindKey (p, gr, gate, s.gate.release, 4);
    bindKey (p, gr, gate, s.gate.range, 5);
    bindKey (p, gr, gate, s.gate.hysteresis, 6);

    const Builder comp = &ZantorOscAudioBridges::compMessage;
    auto& cr = into.processingReceivers[&compNames];
    bindKey (p, cr, comp, s.comp.on, 0);
    bindKey (p, cr, comp, s.comp.threshold, 1);
    bindKey (p, cr, comp, s.comp.ratio, 2);
    bindKey (p, cr, comp, s.comp.attack, 3);
    bindKey (p, cr, comp, s.comp.release, 4);
    bindKey (p, cr, comp, s.comp.gain, 5);

    // The model calls this block exciter, while the wire and the table call it "sonvar". The
    // members below are therefore bound under the other name.
    const Builder sonvar = &ZantorOscAudioBridges::sonvarMessage;
    auto& sr = into.processingReceivers[&sonvarNames];
    bindKey (p, sr, sonvar, s.exciter.on, 0);
    bindKey (p, sr, sonvar, s.exciter.hxTune, 1);
    bindKey (p, sr, sonvar, s.exciter.hxMix, 2);
    bindKey (p, sr, sonvar, s.exciter.lxDrive, 3);
    bindKey (p, sr, sonvar, s.exciter.lxTune, 4);

    const Builder pan = &ZantorOscAudioBridges::panMessage;
    auto& pr = into.processingReceivers[&panNames];
    bindKey (p, pr, pan, s.pan.on, 0);
    bindKey (p, pr, pan, s.pan.pan, 1);
    bindKey (p, pr, pan, s.pan.panl, 2);
    bindKey (p, pr, pan, s.pan.panr, 3);

    for (int j = 0; j < ZantorInfo::numMixSends; ++j)
    {
        auto& mix = s.mixes[(size_t)j];
        auto& list = into.sends[(size_t)j];
        auto& receivers = into.sendReceivers[(size_t)j];
        // Captures by reference, which is fine as it is called just within this pass of the loop.
        // The sender inside it lives on, so that one captures the mix, source and key by value.
        const auto submix = [&, j] (auto& property, int key)
        {
            bind (list, receivers, key, property, [this, j, k, key] (const juce::var& v)
                  { return submixMessage (j, k, key, v); });
        };
        submix (mix.level, 0);
        submix (mix.mute, 1);
        submix (mix.disabled, 2);
        submix (mix.link, 3);
    }

    // These indexes count from 0, so on the wire they are "/wirelessAudioSource/4/" and
    // "/wirelessAudioSource/5/". For the other sources the receiver map stays empty, which is how
    // receiveSourceField comes to answer false for them.
    if (k == 3 || k == 4)
    {
        const Builder wireless = &ZantorOscAudioBridges::wirelessAudioSourceMessage;
        auto& w = into.wireless;
        auto& wr = into.wirelessReceivers;
        bindKey (w, wr, wireless, s.wireless.state, 0);
        bindKey (w, wr, wireless, s.wireless.type, 1);
        bindKey (w, wr, wireless, s.wireless.connected, 2);
        bindKey (w, wr, wireless, s.wireless.signalQuality, 3);
        bindKey (w, wr, wireless, s.wireless.batteryLevel, 4);
        bindKey (w, wr, wireless, s.wireless.charging, 5);
        bindKey (w, wr, wireless, s.wireless.record, 6);
        bindKey (w, wr, wireless, s.wireless.remoteMute, 7);
        bindKey (w, wr, wireless, s.wireless.gainwiseMode, 8);
        bindKey (w, wr, wireless, s.wireless.pad, 9);
    }
    // Works like the wireless part: a source that fails this test gets no receivers, and a message
    // for its USB fields is answered with false.
    if (isUsbHostingSource (k))
    {
        const Builder usb = &ZantorOscAudioBridges::usbHostingAudioSourceMessage;
        auto& u = into.usbHosting;
        auto& ur = into.usbHostingReceivers;
        bindKey (u, ur, usb, s.usbHosting.pid, 0);
        bindKey (u, ur, usb, s.usbHosting.updateRequired, 1);
        bindKey (u, ur, usb, s.usbHosting.hpf, 2);
        bindKey (u, ur, usb, s.usbHosting.hfboost, 4);
        bindKey (u, ur, usb, s.usbHosting.pad, 3);
    }
}

//==============================================================================
bool ZantorOscAudioBridges::handleMessage (const juce::String& address, const juce::OSCMessage& m)
{
    using namespace audioBridges;
    // Whole forms: the indexes are arguments and already 0-based.
    if (address == "/audioSource")
        return receiveSourceField (Family::source, getIntArgument (m, 0), getStringArgument (m, 1), m, 2);
    // The last number is the position of the value among the arguments. Arguments 3, "pad" and 1
    // here mean the same as "/wirelessAudioSource/4/pad" with the single argument 1, where the
    // value is at position 0.
    if (address == "/wirelessAudioSource")
        return receiveSourceField (Family::wireless, getIntArgument (m, 0), getStringArgument (m, 1), m, 2);
    if (address == "/usbHostingAudioSource")
        return receiveSourceField (Family::usbHosting, getIntArgument (m, 0), getStringArgument (m, 1), m, 2);
    if (address == "/audioProcessing")
        return receiveProcessing (getIntArgument (m, 0), getStringArgument (m, 1), getStringArgument (m, 2), m, 3);
    // The mix word comes first and the source index second, the same order as in the path form.
    if (address == "/submix")
        return receiveSend (getStringArgument (m, 0), getIntArgument (m, 1), getStringArgument (m, 2), m, 3);
    // There is one master, so no index is sent and the value follows the block and field words at
    // position 2.
    if (address == "/masterAudioProcessing")
        return receiveMaster (getStringArgument (m, 0), getStringArgument (m, 1), m, 2);

    // Path forms: the item number counts from 1, the last word is the rest of the address.
    const auto rest = [&address] (const char* prefix) -> std::optional<juce::String>
    {
        // The prefixes end in a slash, so the whole forms never match here. They are plain ASCII,
        // so the byte count from strlen equals the number of characters to skip.
        if (address.startsWith (prefix))
            return address.substring ((int)std::strlen (prefix));
        return std::nullopt;
    };
    if (auto cursor = rest ("/audioSource/"))
    {
        // Has to be a statement of its own. takeIndex shortens the cursor, and the order in which
        // function arguments are evaluated is unspecified, so the call below could otherwise read
        // the word before the number was removed.
        const int k = takeIndex (*cursor);
        return receiveSourceField (Family::source, k, *cursor, m, 0);
    }
    if (auto cursor = rest ("/wirelessAudioSource/"))
    {
        const int k = takeIndex (*cursor);
        return receiveSourceField (Family::wireless, k, *cursor, m, 0);
    }
    if (auto cursor = rest ("/usbHostingAudioSource/"))
    {
        const int k = takeIndex (*cursor);
        return receiveSourceField (Family::usbHosting, k, *cursor, m, 0);
    }
    if (auto cursor = rest ("/audioProcessing/"))
    {
        // "/audioProcessing/2/comp/ratio" is taken apart from left to right: k becomes 1, the
        // block word "comp", and "ratio" is left in the cursor as the field.
        const int k = takeIndex (*cursor);
        const auto blockWord = takeWord (*cursor);
        return receiveProcessing (k, blockWord, *cursor, m, 0);
    }
    if (auto cursor = rest ("/submix/"))
    {
        // The mix comes before the source number: "/submix/phones1/3/level" gives the mix
        // "phones1", k = 2 and the word "level".
        const auto mix = takeWord (*cursor);
        const int k = takeIndex (*cursor);
        return receiveSend (mix, k, *cursor, m, 0);
    }
    if (auto cursor = rest ("/masterAudioProcessing/"))
    {
        // No number is taken here: "comp/ratio" splits directly into the block and the field.
        const auto blockWord = takeWord (*cursor);
        return receiveMaster (blockWord, *cursor, m, 0);
    }
    return false;
}

namespace
{
namespace audioBridges
{
/** Stores through the receiver of `word`, under the hold: a value the switcher reports may
    make the model change further members (linked sends), and none of that goes back. */
bool receive (const ZantorOscNameTable& table, const ZantorOscReceivers& receivers, const juce::String& word, const juce::OSCMessage& m, int at,
              ZantorOscSendHold& hold)
{
    // An unknown word gives -1, under which no receiver is stored. One lookup thus covers both an
    // unknown word and a known one that has no member bound for this source.
    const auto found = receivers.find (keyOfWord (table, word));
    if (found == receivers.end())
        return false;
    // Has to be a named object: a temporary would be gone at the end of this statement, before the
    // store on the next line. Named, it lasts until the function returns.
    const auto held = hold.hold();
    found->second (m, at);
    return true;
}

// Guards the subscripts into sourceBridges. The index can be -1 from a path with item number 0, or
// any int32 from a whole form.
bool isSourceIndex (int k)
{
    return k >= 0 && k < ZantorInfo::numAudioSources;
}
} // namespace audioBridges
} // namespace

// Returns whether the message was recognised, which is not the same as stored. The value is read
// from argument `at`, 2 for whole forms and 0 for path forms.
bool ZantorOscAudioBridges::receiveSourceField (Family family, int k, const juce::String& word, const juce::OSCMessage& m, int at)
{
    using namespace audioBridges;
    switch (family)
    {
    case Family::source:
        // The word is tested before the index, so an unknown field is answered with false even
        // when the index is out of range as well.
        if (keyOfWord (audioSourceNames, word) < 0)
            return false;
        // A known field of a source the switcher does not have: nothing to store.
        if (!isSourceIndex (k))
            return true;
        return receive (audioSourceNames, sourceBridges[(size_t)k].fieldReceivers, word, m, at, sendHold);
    case Family::wireless:
        // Only the sources with a radio receiver have these fields; the others have no
        // receivers, so they answer false.
        if (!isSourceIndex (k))
            return false;
        return receive (wirelessAudioSourceNames, sourceBridges[(size_t)k].wirelessReceivers, word, m, at, sendHold);
    // As with the wireless fields, an index out of range gives false here and not true as for the
    // plain source fields.
    case Family::usbHosting:
        if (!isSourceIndex (k))
            return false;
        return receive (usbHostingAudioSourceNames, sourceBridges[(size_t)k].usbHostingReceivers, word, m, at, sendHold);
    }
    // Each case above returns, so this is reached just for a value that has no case.
    return false;
}

// Finds the block's table by its word and uses that one pointer twice: to check the field word and
// to pick the receiver map of the source.
bool ZantorOscAudioBridges::receiveProcessing (int k, const juce::String& block, const juce::String& word, const juce::OSCMessage& m, int at)
{
    using namespace audioBridges;
    for (const auto& [blockWord, table] : processingBlocks)
    {
        if (blockWord != block)
            continue;
        // An unknown field is refused before the index is looked at; a known field of a source out
        // of range is then accepted without storing anything.
        if (keyOfWord (*table, word) < 0)
            return false;
        if (!isSourceIndex (k))
            return true;
        // The subscript finds an existing entry, because bindSource created one for each block of
        // each source.
        return receive (*table, sourceBridges[(size_t)k].processingReceivers[table], word, m, at, sendHold);
    }
    return false;
}

bool ZantorOscAudioBridges::receiveSend (const juce::String& mix, int k, const juce::String& word, const juce::OSCMessage& m, int at)
{
    using namespace audioBridges;
    // The table key becomes an array index, so it is checked against numMixSends as well as for
    // -1. A word whose key lies beyond the model's sends is refused like an unknown one.
    const int j = keyOfWord (submixNames, mix);
    if (j < 0 || j >= ZantorInfo::numMixSends || keyOfWord (submixParameterNames, word) < 0)
        return false;
    if (!isSourceIndex (k))
        return true;
    return receive (submixParameterNames, sourceBridges[(size_t)k].sendReceivers[(size_t)j], word, m, at, sendHold);
}

// The master compressor shares the word table of the source compressors but has receivers of its
// own. An unknown field needs no separate check, as receive answers false for it.
bool ZantorOscAudioBridges::receiveMaster (const juce::String& block, const juce::String& word, const juce::OSCMessage& m, int at)
{
    if (block == "comp")
        return audioBridges::receive (compNames, masterCompReceivers, word, m, at, sendHold);
    if (block == "delay")
        return audioBridges::receive (delayNames, masterDelayReceivers, word, m, at, sendHold);
    return false;
}

// Does not test the hold itself. The senders made in bind and bindSource do that before they build
// a message, and a new caller has to do the same.
void ZantorOscAudioBridges::send (const juce::OSCMessage& message)
{
    connection.send (message);
}

// Adds up the lists that own bridges, not the receivers. The master contributes 9, and a source
// without wireless or USB members contributes 10 fields, 50 processing members and 4 for each
// send.
size_t ZantorOscAudioBridges::countBridges() const
{
    size_t count = masterCompBridges.size() + masterDelayBridges.size();
    for (const auto& source : sourceBridges)
    {
        count += source.fields.size() + source.processing.size() + source.wireless.size() + source.usbHosting.size();
        for (const auto& sends : source.sends)
            count += sends.size();
    }
    return count;
}

// With k = 2 and key = 2 the address is "/audioSource/3/level": the index goes up by one and the
// key is replaced by its word.
juce::OSCMessage ZantorOscAudioBridges::audioSourceMessage (int k, int key, const juce::var& value) const
{
    return audioBridges::makeMessage (appendIndexSegment ("/audioSource", k) + audioBridges::wordOf (audioSourceNames, key), value);
}

juce::OSCMessage ZantorOscAudioBridges::wirelessAudioSourceMessage (int k, int key, const juce::var& value) const
{
    return audioBridges::makeMessage (appendIndexSegment ("/wirelessAudioSource", k) + audioBridges::wordOf (wirelessAudioSourceNames, key), value);
}

juce::OSCMessage ZantorOscAudioBridges::usbHostingAudioSourceMessage (int k, int key, const juce::var& value) const
{
    return audioBridges::makeMessage (appendIndexSegment ("/usbHostingAudioSource", k) + audioBridges::wordOf (usbHostingAudioSourceNames, key), value);
}

// Common part of the block builders below. Index 1, key 2 and the compressor table give
// "/audioProcessing/2/comp/ratio", which handleMessage takes apart again. The block text has to
// equal the word listed for the same table in processingBlocks.
juce::OSCMessage ZantorOscAudioBridges::makeAudioProcessingMessage (int k, int key, const char* block, const ZantorOscNameTable& table, const juce::var& value) const
{
    return audioBridges::makeMessage (appendIndexSegment ("/audioProcessing", k) + block + "/" + audioBridges::wordOf (table, key), value);
}

// This and the following block builders exist to share the signature of Builder, so that
// bindSource can pass any of them as a member pointer. They fix the block word and the table,
// which the common method takes as extra parameters.
juce::OSCMessage ZantorOscAudioBridges::dspMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "dsp", dspNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::hpfMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "hpf", hpfNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::deesserMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "deesser", deesserNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::eqMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "eq", eqNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::gateMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "gate", gateNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::compMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "comp", compNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::sonvarMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "sonvar", sonvarNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::panMessage (int k, int key, const juce::var& value) const
{
    return makeAudioProcessingMessage (k, key, "pan", panNames, value);
}

// Here j selects the mix and k the source. With j = 1, k = 2 and key = 0 the address is
// "/submix/phones1/3/level".
juce::OSCMessage ZantorOscAudioBridges::submixMessage (int j, int k, int key, const juce::var& value) const
{
    return audioBridges::makeMessage (appendIndexSegment ("/submix/" + audioBridges::wordOf (submixNames, j), k) + audioBridges::wordOf (submixParameterNames, key),
                                      value);
}

juce::OSCMessage ZantorOscAudioBridges::makeMasterAudioProcessingMessage (int key, const char* block, const ZantorOscNameTable& table, const juce::var& value) const
{
    // Starting with a juce::String makes each + a concatenation; a char pointer plus another would
    // not compile.
    return audioBridges::makeMessage (juce::String ("/masterAudioProcessing/") + block + "/" + audioBridges::wordOf (table, key), value);
}

juce::OSCMessage ZantorOscAudioBridges::masterCompMessage (int key, const juce::var& value) const
{
    return makeMasterAudioProcessingMessage (key, "comp", compNames, value);
}

juce::OSCMessage ZantorOscAudioBridges::masterDelayMessage (int key, const juce::var& value) const
{
    return makeMasterAudioProcessingMessage (key, "delay", delayNames, value);
}

//==============================================================================
ZantorOscAudioSettingsBridges::ZantorOscAudioSettingsBridges (ZantorInfo::AudioSettings& settings, Osc::TcpConnection& c, ZantorOscSendHold& hold)
    : connection (c)
    , sendHold (hold)
{
    // Keys 6 and 9 to 11 are handled apart from the single values, because their messages carry an
    // index besides the value. Key 4 has a word but no member is bound to it.
    audioSettingNames = {{0, "phones1type"}, {1, "phones2type"}, {2, "rec_multi"}, {3, "usb_multi"}, {4, "mics_disabled"}, {5, "fixed_level"}, {6, "outputmix_selection"}, {7, "rec_bypass_proc"}, {8, "hdmi_out_enabled"}, {9, "scene_audio_mask"}, {10, "media_audio_mask"}, {11, "input_audio_mask"}, {12, "usb_bypass_proc"}};

    // Binds one member; returns how a received value is stored through its bridge.
    const auto bindTo = [this] (auto& property, auto build)
    {
        using T = typename std::decay_t<decltype (property)>::value_type;
        auto owned = std::make_unique<ZantorOscOwned<OSCPropertyBridge<T, T>>> (&property, [this, build] (T value)
                                                                                {
                                                                                                   // Same rule as for the source members: a change that
                                                                                                   // happens while the hold is taken is not sent.
                                                                                                   if (!sendHold.isHeld())
                                                                                                       send (build (value)); });
        // Takes the member's own type, so each caller below wraps it with the conversion from the
        // received integers. The pointer stays good after the move because the bridge itself does
        // not change its place.
        auto receive = [bridge = &owned->bridge] (T value)
        { bridge->setFromOther (value); };
        bridges.push_back (std::move (owned));
        return receive;
    };
    const auto single = [&] (auto& property, int key)
    {
        using T = typename std::decay_t<decltype (property)>::value_type;
        auto receive = bindTo (property, [this, key] (auto value)
                               { return settingMessage (key, audioBridges::toVar (value)); });
        // All single settings are received as one int32, whatever their type, so the receivers can
        // share one map of functions taking an int.
        settingReceivers[key] = [receive] (int value)
        {
            if constexpr (std::is_same_v<T, bool>)
                receive (value != 0);
            else
                receive (T (value));
        };
    };

    single (settings.phones1Type, 0);
    single (settings.phones2Type, 1);
    single (settings.recMulti, 2);
    single (settings.usbMulti, 3);
    single (settings.recBypassProc, 7);
    single (settings.usbBypassProc, 12);
    single (settings.hdmiOutEnabled, 8);
    single (settings.fixedLevel, 5);

    // n counts from 1 as on the wire, so 1 is taken off for the array. The receivers are pushed in
    // the same order, which puts the one for mix n at position n - 1.
    for (int n = 1; n <= ZantorInfo::AudioSettings::numOutputMixSelections; ++n)
    {
        auto receive = bindTo (settings.outputMixSelections[(size_t)n - 1], [this, n] (ZantorInfo::OutputMixSelection value)
                               { return outputMixSelectionMessage (n, (int)value); });
        outputMixReceivers.push_back ([receive] (int value)
                                      { receive (ZantorInfo::OutputMixSelection (value)); });
    }

    // The three mask arrays differ just in their key, so one loop binds them all. Entries are
    // pushed in index order, so position i in the receiver list is entry i of the array, as
    // handleField expects.
    for (const auto& [masks, key] : {std::pair{&settings.sceneAudioMasks, 9}, std::pair{&settings.mediaAudioMasks, 10}, std::pair{&settings.inputAudioMasks, 11}})
        for (int i = 0; i < (int)masks->size(); ++i)
            maskReceivers[key].push_back (bindTo ((*masks)[(size_t)i], [this, key = key, i] (uint64_t mask)
                                                  { return maskMessage (key, i, mask); }));
}

ZantorOscAudioSettingsBridges::~ZantorOscAudioSettingsBridges() = default;

void ZantorOscAudioSettingsBridges::send (const juce::OSCMessage& message)
{
    connection.send (message);
}

bool ZantorOscAudioSettingsBridges::handleMessage (const juce::String& address, const juce::OSCMessage& message)
{
    if (address == "/audio_settings")
        return handleField (getStringArgument (message, 0), message, 1);
    // 16 is the length of "/audio_settings/", so what remains is the key. The values start at
    // argument 0 here and at 1 in the whole form, where the key itself is argument 0.
    if (address.startsWith ("/audio_settings/"))
        return handleField (address.substring (16), message, 0);
    return false;
}

bool ZantorOscAudioSettingsBridges::handleField (const juce::String& key, const juce::OSCMessage& message, int at)
{
    // An unknown key is the one case answered with false; from here on the message counts as
    // handled.
    const int code = keyOfWord (audioSettingNames, key);
    if (code < 0)
        return false;
    // Taken once for all the branches below and kept until the method returns, so whatever a store
    // changes in the model is not sent back.
    const auto held = sendHold.hold();
    const auto intAt = [&] (int offset)
    { return getIntArgument (message, at + offset); };

    // Covers the settings with one value. The keys that carry an index are not in this map and
    // fall through to the branches below.
    if (const auto single = settingReceivers.find (code); single != settingReceivers.end())
    {
        single->second (intAt (0));
        return true;
    }
    if (code == 6)
    {
        // Out-of-range numbers are clamped, never refused: the mix counts from 1.
        const int mix = juce::jlimit (1, (int)outputMixReceivers.size(), intAt (0));
        // The selection is limited to 0 to 3 before it is cast to the enumeration. Arguments 0 and
        // 7, for example, set mix 1 to selection 3.
        outputMixReceivers[(size_t)mix - 1](juce::jlimit (0, 3, intAt (1)));
        return true;
    }
    if (const auto masks = maskReceivers.find (code); masks != maskReceivers.end())
    {
        // The entry index travels 0-based; each half is the int32 with the same bits.
        const int index = juce::jlimit (0, (int)masks->second.size() - 1, intAt (0));
        // The step through uint32_t prevents sign extension. A received -1 has to become
        // 0x00000000ffffffff; cast directly to 64 bits it would also fill the upper half and spoil
        // the result of the OR below.
        const auto low = (uint64_t)(uint32_t)intAt (1);
        const auto high = (uint64_t)(uint32_t)intAt (2);
        // With -1 as the low half and 1 as the high half the stored mask is 0x1ffffffff.
        masks->second[(size_t)index]((high << 32) | low);
        return true;
    }
    return true; // a known key without a member ("mics_disabled")
}

// Used for the settings with a single value; key 7, for example, gives
// "/audio_settings/rec_bypass_proc".
juce::OSCMessage ZantorOscAudioSettingsBridges::settingMessage (int key, const juce::var& value) const
{
    return audioBridges::makeMessage ("/audio_settings/" + audioBridges::wordOf (audioSettingNames, key), value);
}

// The order of the arguments is the one handleField reads: first the mix, counted from 1, then the
// number of the selection.
juce::OSCMessage ZantorOscAudioSettingsBridges::outputMixSelectionMessage (int a, int b) const
{
    juce::OSCMessage message{juce::OSCAddressPattern ("/audio_settings/" + audioBridges::wordOf (audioSettingNames, 6))};
    message.addInt32 (a);
    message.addInt32 (b);
    return message;
}

// Splits the 64-bit mask because OSC's int32 cannot hold it. Entry 0 with the mask 0x100000002 is
// sent as 0, 2 and 1: the index counted from 0, then the low half, then the high half.
juce::OSCMessage ZantorOscAudioSettingsBridges::maskMessage (int key, int b, uint64_t mask) const
{
    juce::OSCMessage message{juce::OSCAddressPattern ("/audio_settings/" + audioBridges::wordOf (audioSettingNames, key))};
    message.addInt32 (b);
    // Each half goes out as the int32 with the same bit pattern.
    message.addInt32 ((juce::int32) (uint32_t)(mask & 0xffffffffu));
    // The high half has to stay last, since handleField takes it from the third value.
    message.addInt32 ((juce::int32) (uint32_t)(mask >> 32));
    return message;
}
