// The switcher's audio mixer state, as it keeps it inside its shows: an XML document in the
// layout of a serialisation archive (root "cereal", named values as child elements, lists
// as elements whose children are the items). The layout is the switcher's, versions
// included; the program only reads it.
//
// Every value is stored through its property, so observers see each change at once and an
// equal value fires nothing. A read failure anywhere below the root version ends the
// reading and resets the audio state.

#include "switcher/ZantorInfo.h"
#include "sync/BoundedXml.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

// Named inside the anonymous namespace: sources share unity batches.
namespace
{
namespace mixerReader
{
/** A required element that is missing, or a number that does not read. */
struct ReadFailure
{
};

/** Returns the named child element; an empty node when there is none. */
pugi::xml_node find (const pugi::xml_node& parent, const char* name)
{
    // The lookup takes the first child of that name, and an empty parent gives an empty node, so
    // lookups can be chained without a check between them.
    return parent.child (name);
}

// The throw leaves every reader at once and is caught in loadAudioMixer, so callers can use the
// returned node without testing it.
pugi::xml_node need (const pugi::xml_node& parent, const char* name)
{
    const auto node = find (parent, name);
    if (!node)
        throw ReadFailure{};
    return node;
}

// An element without text gives an empty string, not a null pointer: the number readers then fail
// for want of digits, while readText returns an empty text.
const char* textOf (const pugi::xml_node& node)
{
    return node.text().get();
}

/** The standard conversions: leading white space and a sign, digits, the rest ignored. */
int readIntText (const char* text)
{
    // strtoll sets errno on an error but never clears it, so a stale ERANGE would otherwise make a
    // good number fail.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll (text, &end, 10);
    // When no digits were read, end still points at text. So "12abc" gives 12, while "abc", an
    // empty text and "3000000000" (above 2147483647) all fail.
    if (end == text || errno == ERANGE || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw ReadFailure{};
    return (int)value;
}

// The caller passes the largest value it accepts. strtoull takes a minus sign and wraps the
// result, so "-1" becomes the largest 64-bit number: it fails under a 32-bit limit and reads as
// all bits set under the 64-bit one.
unsigned long long readUnsignedText (const char* text, unsigned long long largest)
{
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull (text, &end, 10);
    if (end == text || errno == ERANGE || value > largest)
        throw ReadFailure{};
    return value;
}

float readFloatText (const char* text)
{
    errno = 0;
    char* end = nullptr;
    // The text is read as a double so that the float range can be tested before narrowing: "1e39"
    // is a finite double but exceeds the float maximum of about 3.4e38, and fails.
    const double value = std::strtod (text, &end);
    // Subnormal values are accepted; anything beyond the float range, and the texts of
    // infinity or not-a-number (which would never compare equal again), are not.
    if (end == text || !std::isfinite (value) || std::abs (value) > (double)std::numeric_limits<float>::max() || (errno == ERANGE && value != 0.0 && std::abs (value) >= (double)std::numeric_limits<float>::min()))
        throw ReadFailure{};
    // A tiny value such as 1e-310 gets here even if strtod reported ERANGE for it, and narrows to
    // 0.
    return (float)value;
}

int readInt (const pugi::xml_node& parent, const char* name)
{
    return readIntText (textOf (need (parent, name)));
}

/** A version: 0 when missing, a failure when present and not a number. */
int readVersion (const pugi::xml_node& parent)
{
    // A missing version counts as the oldest layout, so every "version >= n" test in the callers
    // is false and the elements tied to those versions are not asked for.
    const auto node = find (parent, "version");
    return node ? readIntText (textOf (node)) : 0;
}

uint8_t readUint8 (const pugi::xml_node& parent, const char* name)
{
    // Any number up to 32 bits is accepted and only its low eight bits are kept: 300 gives 44. A
    // larger number is a failure.
    return (uint8_t)(readUnsignedText (textOf (need (parent, name)), std::numeric_limits<uint32_t>::max()) & 0xffu);
}

// Takes the text instead of a parent and a name because mask lists pass their items directly,
// without looking at the item's name.
uint64_t readUint64 (const char* text)
{
    return (uint64_t)readUnsignedText (text, std::numeric_limits<uint64_t>::max());
}

float readFloat (const pugi::xml_node& parent, const char* name)
{
    return readFloatText (textOf (need (parent, name)));
}

bool readBool (const pugi::xml_node& parent, const char* name)
{
    // Only the exact lower-case word counts as true. Any other text, "1" and an empty element
    // included, reads as false without a failure; only a missing element fails.
    return juce::String::fromUTF8 (textOf (need (parent, name))).trim() == "true";
}

std::string readText (const pugi::xml_node& parent, const char* name)
{
    const auto node = need (parent, name);
    const auto text = juce::String::fromUTF8 (textOf (node));
    // White space at the ends is part of the text only when the element itself carries
    // xml:space="preserve"; the attribute is not looked up on its ancestors.
    const bool preserve = std::strcmp (node.attribute ("xml:space").value(), "preserve") == 0;
    return (preserve ? text : text.trim()).toStdString();
}

template <typename Enum>
Enum readEnum (const pugi::xml_node& parent, const char* name)
{
    // The number in the document is the enumerator's value, so renumbering one of these enums
    // changes what existing shows mean.
    return Enum (readInt (parent, name));
}

/** Calls read (item, k) for every item of the list, in document order; returns the count. */
template <typename Read>
size_t forEachItem (const pugi::xml_node& list, Read&& read)
{
    // Counts elements only, so a comment or stray text between two items does not shift the index
    // of the later ones. The items' names are not checked.
    size_t k = 0;
    for (auto item : list.children())
        if (item.type() == pugi::node_element)
            read (item, k++);
    return k;
}

/** Sets each property of one record from the same property of another. */
template <typename Group>
void assignGroup (Group& to, Group& from)
{
    // Both groups have the same type, so their tuples match in length and order, and the nested
    // apply pairs them by position. A property missing from linkedProperties() is not copied.
    auto targets = to.linkedProperties();
    auto sources = from.linkedProperties();
    std::apply ([&] (auto&... target)
                { std::apply ([&] (auto&... source)
                              { (target.set (source.get()), ...); },
                              sources); },
                targets);
}

//==============================================================================
void readSend (const pugi::xml_node& item, ZantorInfo::MixSend& send)
{
    // Values are looked up by name, so the order of the child elements does not matter, but each
    // of the four must be present.
    send.level.set (readFloat (item, "level"));
    send.mute.set (readBool (item, "mute"));
    send.disabled.set (readBool (item, "disabled"));
    send.link.set (readBool (item, "link"));
}

void readProcessing (const pugi::xml_node& processing, ZantorInfo::AudioSource& record)
{
    // Every block and value below is required, except where a version test guards it. A failure
    // halfway leaves a partly filled record, which never reaches the model because
    // loadAudioSources copies records only after the whole list has been read.
    const auto dsp = need (processing, "dsp");
    record.dsp.version = readVersion (dsp);
    record.dsp.depth.set (readUint8 (dsp, "depth"));
    record.dsp.sparkle.set (readUint8 (dsp, "sparkle"));
    record.dsp.punch.set (readUint8 (dsp, "punch"));
    record.dsp.advanced.set (readBool (dsp, "advanced"));
    // Version 0 has no "enabled" element here, so asking for it would reject the whole document;
    // the property then keeps the value the record was built with.
    if (record.dsp.version >= 1)
        record.dsp.processing.set (readBool (dsp, "enabled"));
    // The record now has the layout of version 1 whatever was read, so the number read must not be
    // needed after this line.
    record.dsp.version = 1;

    const auto eq = need (processing, "eq");
    record.eq.on.set (readBool (eq, "on"));
    record.eq.lowOn.set (readBool (eq, "lowOn"));
    // The element names differ from the property names: the three band frequencies are stored as
    // lowShelf, midBell and highBell.
    record.eq.lowFreq.set (readFloat (eq, "lowShelf"));
    record.eq.lowGain.set (readFloat (eq, "lowGain"));
    record.eq.lowQ.set (readFloat (eq, "lowQ"));
    record.eq.midOn.set (readBool (eq, "midOn"));
    record.eq.midFreq.set (readFloat (eq, "midBell"));
    record.eq.midGain.set (readFloat (eq, "midGain"));
    record.eq.midQ.set (readFloat (eq, "midQ"));
    record.eq.highOn.set (readBool (eq, "highOn"));
    record.eq.highFreq.set (readFloat (eq, "highBell"));
    record.eq.highGain.set (readFloat (eq, "highGain"));
    record.eq.highQ.set (readFloat (eq, "highQ"));

    const auto hpf = need (processing, "hpf");
    record.hpf.on.set (readBool (hpf, "on"));
    record.hpf.freq.set (readFloat (hpf, "frequency"));
    record.hpf.slope.set (readFloat (hpf, "slope"));

    const auto gate = need (processing, "noiseGate");
    record.gate.on.set (readBool (gate, "on"));
    record.gate.threshold.set (readFloat (gate, "threshold"));
    record.gate.attack.set (readFloat (gate, "attack"));
    record.gate.hold.set (readFloat (gate, "hold"));
    record.gate.release.set (readFloat (gate, "release"));
    record.gate.range.set (readFloat (gate, "range"));
    record.gate.hysteresis.set (readFloat (gate, "hysteresis"));

    const auto comp = need (processing, "compressor");
    record.comp.on.set (readBool (comp, "on"));
    record.comp.threshold.set (readFloat (comp, "threshold"));
    record.comp.ratio.set (readFloat (comp, "ratio"));
    record.comp.attack.set (readFloat (comp, "attack"));
    record.comp.release.set (readFloat (comp, "release"));
    record.comp.gain.set (readFloat (comp, "gain"));

    const auto deesser = need (processing, "deesser");
    record.deesser.on.set (readBool (deesser, "on"));
    record.deesser.threshold.set (readFloat (deesser, "threshold"));
    record.deesser.ratio.set (readFloat (deesser, "ratio"));
    record.deesser.attack.set (readFloat (deesser, "attack"));
    record.deesser.release.set (readFloat (deesser, "release"));
    record.deesser.gain.set (readFloat (deesser, "gain"));
    record.deesser.freq.set (readFloat (deesser, "frequency"));

    const auto exciter = need (processing, "exciter");
    record.exciter.on.set (readBool (exciter, "on"));
    // XML names are case-sensitive, so the capital X in these four element names has to stay.
    record.exciter.hxTune.set (readFloat (exciter, "hXTune"));
    record.exciter.hxMix.set (readFloat (exciter, "hXMix"));
    record.exciter.lxDrive.set (readFloat (exciter, "lXDrive"));
    record.exciter.lxTune.set (readFloat (exciter, "lXTune"));

    const auto pan = need (processing, "panning");
    record.pan.on.set (readBool (pan, "on"));
    record.pan.pan.set (readFloat (pan, "pan"));
    record.pan.panl.set (readFloat (pan, "panL"));
    record.pan.panr.set (readFloat (pan, "panR"));
}

void readSource (const pugi::xml_node& item, ZantorInfo::AudioSource& record)
{
    record.version = readVersion (item);
    record.enabled.set (readBool (item, "enabled"));
    // Nothing more is read for a disabled source, so its other elements may be absent. Its record
    // keeps its initial values, and assignSource later writes those over the model's.
    if (record.enabled.get())
    {
        // The position exists from version 2 on; with an older item the record keeps its initial
        // position.
        if (record.version >= 2)
            record.position.set (readInt (item, "position"));
        record.name.set (readText (item, "name"));
        record.level.set (readInt (item, "level"));
        record.listen.set (readBool (item, "listen"));
        record.type.set (readEnum<InputComboType> (item, "type"));
        record.p48.set (readBool (item, "p48"));

        if (record.version >= 1)
        {
            const auto mixes = need (item, "mixes");
            // Surplus items are read (a bad one is still a failure) into one scratch send.
            std::array<ZantorInfo::MixSend, ZantorInfo::numMixSends> sends;
            ZantorInfo::MixSend scratch;
            const auto count = forEachItem (mixes, [&] (const pugi::xml_node& send, size_t k)
                                            { readSend (send, k < sends.size() ? sends[k] : scratch); });
            // Only sends that were present are copied: with three items in the list, sends 0 to 2
            // are set and the rest keep their initial values.
            for (size_t j = 0; j < std::min (count, sends.size()); ++j)
                assignGroup (record.mixes[j], sends[j]);
        }

        readProcessing (need (item, "channelprocessing"), record);

        // The index does not come from the document: loadAudioSources numbers the records by list
        // position before reading them.
        const int index = record.index.get();
        if (index == 3 || index == 4)
        {
            // This block is optional even for the two sources that can have it, hence find and not
            // need: a show without it still loads.
            const auto wireless = find (item, "nonvolatilewireless");
            if (wireless && find (wireless, "txrfid"))
                record.txRfId.set (readText (wireless, "txrfid"));
            else
            {
                // Without a stored id the wireless group takes the values of a newly built source,
                // and txRfId is left as it was.
                ZantorInfo::AudioSource fresh;
                assignGroup (record.wireless, fresh.wireless);
            }
        }
    }
    record.version = 2;
}

/** Sets every member of the model's source from the record, member by member. */
void assignSource (ZantorInfo::AudioSource& to, ZantorInfo::AudioSource& from)
{
    // The enabled flag is set before the other properties, so an observer reacting to it still
    // sees the previous name, level and processing values of this source.
    to.version = from.version;
    to.enabled.set (from.enabled.get());
    to.position.set (from.position.get());
    to.name.set (from.name.get());
    to.level.set (from.level.get());
    to.listen.set (from.listen.get());
    to.type.set (from.type.get());
    to.p48.set (from.p48.get());
    for (size_t j = 0; j < to.mixes.size(); ++j)
        assignGroup (to.mixes[j], from.mixes[j]);
    // The version is a plain field, so it is copied by hand next to the group's properties.
    to.dsp.version = from.dsp.version;
    assignGroup (to.dsp, from.dsp);
    assignGroup (to.eq, from.eq);
    assignGroup (to.hpf, from.hpf);
    assignGroup (to.gate, from.gate);
    assignGroup (to.comp, from.comp);
    assignGroup (to.deesser, from.deesser);
    assignGroup (to.exciter, from.exciter);
    assignGroup (to.pan, from.pan);
    to.index.set (from.index.get());
    assignGroup (to.wireless, from.wireless);
    // The reader never fills usbHosting, so this copy returns the model's group to its initial
    // values on each successful load of the source list.
    assignGroup (to.usbHosting, from.usbHosting);
    to.txRfId.set (from.txRfId.get());
}

void loadAudioSources (const pugi::xml_node& list, ZantorInfo& model)
{
    // The records are built once, on the heap (a source is large); surplus items go into
    // one scratch record, so a document of many empty items costs no memory per item.
    auto records = std::make_unique<std::array<ZantorInfo::AudioSource, ZantorInfo::numAudioSources>>();
    // The numbering must come before the reading, because readSource uses the index to decide
    // whether to look for the wireless block.
    for (int k = 0; k < ZantorInfo::numAudioSources; ++k)
        (*records)[(size_t)k].index.set (k);
    auto scratch = std::make_unique<ZantorInfo::AudioSource>();

    // The returned count includes the surplus items, so it can exceed the number of records and
    // has to be limited before it is used as an index bound.
    const auto count = forEachItem (list, [&] (const pugi::xml_node& item, size_t k)
                                    { readSource (item, k < records->size() ? (*records)[k] : *scratch); });

    // Reached only when every item has been read, so observers never see part of a broken list. A
    // list shorter than the model leaves the remaining sources as they were.
    for (size_t k = 0; k < std::min (count, records->size()); ++k)
        assignSource (model.audioSources[k], (*records)[k]);
}

void readMaskList (const pugi::xml_node& settings, const char* name, std::vector<Property_Base<uint64_t>>& masks)
{
    // Values go straight into the model while the list is read, unlike the other lists. Surplus
    // items must still be valid numbers, the list of masks never grows, and masks without an item
    // keep their value.
    forEachItem (need (settings, name), [&] (const pugi::xml_node& item, size_t i)
                 {
                     const auto value = readUint64 (textOf (item));
                     if (i < masks.size())
                         masks[i].set (value); });
}

void loadAudioSettings (const pugi::xml_node& element, ZantorInfo::AudioSettings& settings)
{
    const int version = readVersion (element);
    // The version read here decides which elements are required below. A setting the document is
    // too old to contain is not touched, so it keeps the value the model had before the load.
    settings.version = version;
    settings.phones1Type.set (readEnum<ZantorInfo::HeadphoneType> (element, "phones1type"));
    settings.phones2Type.set (readEnum<ZantorInfo::HeadphoneType> (element, "phones2type"));
    settings.recMulti.set (readEnum<ZantorInfo::MultitrackType> (element, "rec_multi"));
    settings.usbMulti.set (readEnum<ZantorInfo::MultitrackType> (element, "usb_multi"));
    settings.fixedLevel.set (readBool (element, "fixed_level"));
    if (version >= 2)
    {
        // The selections are collected first, so a bad item late in the list fails before any of
        // them is set.
        std::vector<int> selections;
        forEachItem (need (element, "outputmixselections"), [&] (const pugi::xml_node& item, size_t)
                     {
                         const int value = readIntText (textOf (item));
                         if (selections.size() < settings.outputMixSelections.size())
                             selections.push_back (value); });
        for (size_t i = 0; i < selections.size(); ++i)
            settings.outputMixSelections[i].set (ZantorInfo::OutputMixSelection (selections[i]));
    }
    if (version >= 4)
        settings.recBypassProc.set (readBool (element, "rec_bypass_proc"));
    if (version >= 5)
        settings.hdmiOutEnabled.set (readBool (element, "hdmi_out_enabled"));
    if (version >= 6)
    {
        readMaskList (element, "scenes_audio_masks", settings.sceneAudioMasks);
        readMaskList (element, "media_audio_masks", settings.mediaAudioMasks);
        readMaskList (element, "inputs_audio_masks", settings.inputAudioMasks);
    }
    // Up to version 6 this element has to be present, and its value is dropped. From version 7 on
    // it is not asked for.
    if (version <= 6)
        readBool (element, "mics_disabled");
    if (version >= 8)
        settings.usbBypassProc.set (readBool (element, "usb_bypass_proc"));
    // The model now counts as version 8 even if an older layout was read; the tests above use the
    // local copy.
    settings.version = 8;
}

void loadCompressor (const pugi::xml_node& element, ZantorInfo::CompressorBlock& comp)
{
    // The element names match those of a source's compressor block, but here the values go
    // directly into the model, one property at a time.
    comp.on.set (readBool (element, "on"));
    comp.threshold.set (readFloat (element, "threshold"));
    comp.ratio.set (readFloat (element, "ratio"));
    comp.attack.set (readFloat (element, "attack"));
    comp.release.set (readFloat (element, "release"));
    comp.gain.set (readFloat (element, "gain"));
}

void loadDelay (const pugi::xml_node& element, ZantorInfo::MasterDelay& delay)
{
    delay.on.set (readBool (element, "on"));
    delay.displayUnit.set (readEnum<ZantorInfo::AudioDelayUnit> (element, "displayUnit"));
    // The value is taken as a whole number as it stands; displayUnit takes no part in reading it.
    delay.valueMs.set (readInt (element, "valueMs"));
}

void loadAutoSwitching (const pugi::xml_node& element, ZantorInfo& model)
{
    struct Item
    {
        bool enabled = false;
        ZantorInfo::AutoSwitchingPriority priority{};
        uint64_t linksMask = 0;
    };
    // Items are gathered before the model is touched, so a failure in any of them, surplus ones
    // included, leaves all the auto-switching items unchanged.
    std::vector<Item> items;
    forEachItem (need (element, "autoswitch_items"), [&] (const pugi::xml_node& node, size_t)
                 {
                     // The braces evaluate from left to right, and each of the three elements is
                     // required, also in a disabled item.
                     Item item{readBool (node, "enabled"), readEnum<ZantorInfo::AutoSwitchingPriority> (node, "priority"),
                               readUint64 (textOf (need (node, "links_mask")))};
                     if (items.size() < model.autoSwitchItems.size())
                         items.push_back (item); });
    // At most as many items were kept as the model has, so the index stays in range; model items
    // beyond the list keep their values.
    for (size_t i = 0; i < items.size(); ++i)
    {
        auto& target = model.autoSwitchItems[i];
        target.enabled.set (items[i].enabled);
        target.priority.set (items[i].priority);
        target.linksMask.set (items[i].linksMask);
    }
}

/** Disables every source and returns the audio settings to their initial values. */
void resetAudioState (ZantorInfo& model)
{
    // Only the enabled flag is cleared; the name, level and processing values of a source stay in
    // the model.
    for (auto& source : model.audioSources)
        if (source.enabled.get())
            source.enabled.set (false);

    // A newly built settings object supplies the initial values, so a changed default in
    // ZantorInfo is picked up here. A new setting still needs its own line below.
    const ZantorInfo::AudioSettings initial;
    auto& settings = model.audioSettings;
    settings.version = initial.version;
    settings.phones1Type.set (initial.phones1Type.get());
    settings.phones2Type.set (initial.phones2Type.get());
    settings.recMulti.set (initial.recMulti.get());
    settings.usbMulti.set (initial.usbMulti.get());
    settings.recBypassProc.set (initial.recBypassProc.get());
    settings.usbBypassProc.set (initial.usbBypassProc.get());
    settings.fixedLevel.set (initial.fixedLevel.get());
    settings.hdmiOutEnabled.set (initial.hdmiOutEnabled.get());
    for (size_t i = 0; i < settings.outputMixSelections.size(); ++i)
        settings.outputMixSelections[i].set (initial.outputMixSelections[i].get());
    // The lists keep their entries: bridges and pages observe them one by one.
    for (auto* masks : {&settings.sceneAudioMasks, &settings.mediaAudioMasks, &settings.inputAudioMasks})
        for (auto& mask : *masks)
            mask.set (0);
    model.version = 4;
}

void loadAudioMixer (const pugi::xml_node& root, ZantorInfo& model)
{
    try
    {
        // Read inside the try block, so a version that is present but not a number also ends in
        // the reset.
        model.version = readVersion (root);
        // A version below 2, or none at all, is not read any further: control drops past the try
        // block to the reset.
        if (model.version >= 2)
        {
            loadAudioSources (need (root, "audiosources"), model);
            loadAudioSettings (need (root, "audiosettings"), model.audioSettings);
            // Each later section is asked for only from the version that introduced it: a version
            // 3 document needs the compressor and the delay but not "autoswitching".
            if (model.version >= 3)
            {
                loadCompressor (need (root, "masterlevorant"), model.masterComp);
                loadDelay (need (root, "masteraudiodelay"), model.masterDelay);
            }
            if (model.version >= 4)
                loadAutoSwitching (need (root, "autoswitching"), model);
            model.version = 4;
            // This return keeps a successful load away from the reset below.
            return;
        }
    }
    catch (const ReadFailure&)
    {
    }
    // Reached in two ways: after a caught failure, and for a root version below 2. It undoes what
    // the settings reader may already have written directly into the model.
    resetAudioState (model);
}
} // namespace mixerReader
} // namespace

// False means the text was refused before the model was touched. True means only that the root was
// recognised: it is also returned when the contents failed to read and the audio state was reset.
bool ZantorInfo::loadAudioMixerXml (ZantorInfo& model, const juce::String& text)
{
    pugi::xml_document document;
    if (!parseBoundedXmlDocument (text, document))
        return false;
    // A parsed document of some other kind is turned away here, so it cannot cause a reset of the
    // audio state.
    const auto root = document.document_element();
    if (!root || std::strcmp (root.name(), "cereal") != 0)
        return false;
    mixerReader::loadAudioMixer (root, model);
    return true;
}
