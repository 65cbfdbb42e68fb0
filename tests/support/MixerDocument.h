/*
 * Assembles the XML by joining strings: text() writes the head, has source() render each entry of
 * the source list, then adds the settings, the master blocks and the auto-switching part. Most
 * values are held as texts rather than numbers, so a test can put in one that does not parse. The
 * helpers are static and keep no state, so the same fields give the same document each time.
 */
#pragma once

// Builds the switcher's audio mixer documents (root "cereal") for tests and benchmarks:
// every element the reader asks for, with values that differ from a new model's, and
// switches to leave parts out or change single texts.

#include <map>
#include <string>
#include <vector>

namespace testing_support
{
struct MixerSourceDocument
{
    std::string version = "2";
    std::string enabled = "true";
    std::string position = "7";
    std::string name = "Host mic";
    std::string level = "-12";
    std::string type = "3";
    // Sets how many entries the mixes element gets; 0 leaves the element there but empty.
    int numSends = 12;
    std::string depth = "5";
    // When false the whole wireless block is left out, and txRfId then has no effect.
    bool withWireless = true;
    std::string txRfId = "TX-0042";
    /** Element texts replaced by name inside the processing blocks ("eq/lowGain" = "x"). */
    std::map<std::string, std::string> processing;
};

struct MixerDocument
{
    std::string version = "4";
    // The sources start out alike, down to the same position and name; a test that must tell them
    // apart changes single entries before calling text().
    std::vector<MixerSourceDocument> sources = std::vector<MixerSourceDocument> (27);
    std::string settingsVersion = "8";
    int numOutputMixSelections = 11;
    int numMasks = 7;
    bool withMicsDisabled = true;
    bool withAutoSwitching = true;
    int numAutoSwitchItems = 13;
    /** Every auto-switching item's texts. */
    std::string autoSwitchEnabled = "true";
    // This is 2 to the power 63, one more than a signed 64-bit integer can hold, so it survives
    // only a reader that parses the mask as unsigned.
    std::string autoSwitchLinksMask = "9223372036854775808";

    // Nothing is escaped: a value holding "<" or "&" goes into the document as markup.
    static std::string element (const std::string& name, const std::string& value)
    {
        return "<" + name + ">" + value + "</" + name + ">";
    }

    // Writes the elements in the order given, since a vector of pairs keeps it where a map would
    // sort by name. A replacement whose key matches no element here changes nothing.
    static std::string block (const std::string& name, const std::vector<std::pair<std::string, std::string>>& values,
                              const std::map<std::string, std::string>& replaced)
    {
        std::string text = "<" + name + ">";
        for (const auto& [key, value] : values)
        {
            // The block's name is part of the key because element names recur: "compressor/gain"
            // leaves the gain of "deesser" alone.
            const auto found = replaced.find (name + "/" + key);
            if (found == replaced.end())
                text += element (key, value);
            else if (found->second != "<missing>")
                text += element (key, found->second);
        }
        return text + "</" + name + ">";
    }

    static std::string source (const MixerSourceDocument& s)
    {
        std::string text = "<value>" + element ("version", s.version) + element ("enabled", s.enabled) + element ("position", s.position) + element ("name", s.name) + element ("level", s.level) + element ("listen", "true") + element ("type", s.type) + element ("p48", "true");
        text += "<mixes>";
        // Each send gets a level of its own, so a reader that mixes up their order shows: the
        // first is -1.5, the twelfth -12.5.
        for (int j = 0; j < s.numSends; ++j)
            text += "<value>" + element ("level", std::to_string (-(j + 1)) + ".5") + element ("mute", "true") + element ("disabled", "true") + element ("link", "false") + "</value>";
        text += "</mixes><channelprocessing>";
        const auto& r = s.processing;
        // The depth has two ways in: s.depth fills the default, and a "dsp/depth" replacement wins
        // over it, because block() looks at the replacements last.
        text += block ("dsp", {{"version", "1"}, {"depth", s.depth}, {"sparkle", "6"}, {"punch", "7"}, {"advanced", "true"}, {"enabled", "true"}}, r);
        text += block ("eq", {{"on", "false"}, {"lowOn", "false"}, {"lowShelf", "120"}, {"lowGain", "1.5"}, {"lowQ", "0.4"}, {"midOn", "false"}, {"midBell", "800"}, {"midGain", "-2"}, {"midQ", "0.7"}, {"highOn", "false"}, {"highBell", "9000"}, {"highGain", "3"}, {"highQ", "0.2"}}, r);
        text += block ("hpf", {{"on", "true"}, {"frequency", "90"}, {"slope", "24"}}, r);
        text += block ("noiseGate", {{"on", "false"}, {"threshold", "-50"}, {"attack", "10"}, {"hold", "60"}, {"release", "300"}, {"range", "20"}, {"hysteresis", "0.5"}}, r);
        text += block ("compressor", {{"on", "false"}, {"threshold", "-18"}, {"ratio", "4"}, {"attack", "2"}, {"release", "40"}, {"gain", "3"}}, r);
        text += block ("deesser", {{"on", "false"}, {"threshold", "-25"}, {"ratio", "5"}, {"attack", "1"}, {"release", "150"}, {"gain", "1"}, {"frequency", "6000"}}, r);
        text += block ("exciter", {{"on", "false"}, {"hXTune", "4000"}, {"hXMix", "40"}, {"lXDrive", "30"}, {"lXTune", "100"}}, r);
        text += block ("panning", {{"on", "true"}, {"pan", "30"}, {"panL", "10"}, {"panR", "90"}}, r);
        text += "</channelprocessing>";
        if (s.withWireless)
            text += "<nonvolatilewireless>" + element ("txrfid", s.txRfId) + "</nonvolatilewireless>";
        return text + "</value>";
    }

    // Repeats one item unchanged, so the entries of a list cannot differ. A count of 0 gives an
    // empty string, and the caller's enclosing element stays.
    static std::string list (int count, const std::string& item)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "<value>" + item + "</value>";
        return text;
    }

    std::string text() const
    {
        std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cereal>" + element ("version", version) + "<audiosources>";
        for (const auto& s : sources)
            doc += source (s);
        doc += "</audiosources><audiosettings>" + element ("version", settingsVersion) + element ("phones1type", "1") + element ("phones2type", "2") + element ("rec_multi", "1") + element ("usb_multi", "2") + element ("fixed_level", "true");
        doc += "<outputmixselections>" + list (numOutputMixSelections, "3") + "</outputmixselections>";
        doc += element ("rec_bypass_proc", "true") + element ("hdmi_out_enabled", "false");
        // The three mask lists share one count and one value, 2 to the power 32, which needs more
        // than 32 bits to be read whole.
        for (const auto* masks : {"scenes_audio_masks", "media_audio_masks", "inputs_audio_masks"})
            doc += "<" + std::string (masks) + ">" + list (numMasks, "4294967296") + "</" + masks + ">";
        // The switch removes the element itself, which a reader can tell from one that is present
        // and says "false".
        if (withMicsDisabled)
            doc += element ("mics_disabled", "false");
        doc += element ("usb_bypass_proc", "true") + "</audiosettings>";
        doc += "<masterlevorant>" + element ("on", "true") + element ("threshold", "-10") + element ("ratio", "3") + element ("attack", "5") + element ("release", "50") + element ("gain", "4") + "</masterlevorant>";
        doc += "<masteraudiodelay>" + element ("on", "true") + element ("displayUnit", "0") + element ("valueMs", "120") + "</masteraudiodelay>";
        // Turning the switch off drops the whole autoswitching element, while a numAutoSwitchItems
        // of 0 keeps it with an empty item list.
        if (withAutoSwitching)
            doc += "<autoswitching><autoswitch_items>" + list (numAutoSwitchItems, element ("enabled", autoSwitchEnabled) + element ("priority", "2") + element ("links_mask", autoSwitchLinksMask)) + "</autoswitch_items></autoswitching>";
        return doc + "</cereal>";
    }
};
} // namespace testing_support
