/*
 * Feeds generated mixer documents to ZantorInfo::loadAudioMixerXml and checks which parts of the
 * model are read, kept or reset, and which changes are signalled. A test edits the fields of a
 * MixerDocument, whose text is then loaded into the model. The model is often first filled with
 * values that differ from both the defaults and the document, so that each outcome can be told
 * from the others. The loader returns true even when a document's content is bad and the audio
 * state is reset; it returns false, and leaves the model alone, for text it does not take as a
 * mixer document.
 */
#include "switcher/ZantorInfo.h"

#include "support/MixerDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace
{
using testing_support::MixerDocument;

/** Counts every change of every property a record lists for linking. */
template <typename Record>
void countGroup (Record& record, int& count, std::vector<sigslot::scoped_connection>& connections)
{
    // linkedProperties() gives a tuple of the record's properties; std::apply unpacks it and the
    // fold connects a handler to each. The handlers hold count by reference, so it must outlive
    // the connections.
    std::apply ([&] (auto&... property)
                { (connections.emplace_back (property.changed.connect ([&count] (const auto&)
                                                                       { ++count; })),
                   ...); },
                record.linkedProperties());
}

template <typename P>
void countOne (P& property, int& count, std::vector<sigslot::scoped_connection>& connections)
{
    connections.emplace_back (property.changed.connect ([&count] (const auto&)
                                                        { ++count; }));
}

/** Counts every change of the audio state the reader may touch. */
void countAudioChanges (ZantorInfo& model, int& count, std::vector<sigslot::scoped_connection>& connections)
{
    // A source's own values are connected one by one, its nested records through their linked
    // properties. A property added to the reader has to be covered here too, or the tests that
    // expect zero changes will not notice it.
    for (auto& source : model.audioSources)
    {
        countOne (source.enabled, count, connections);
        countOne (source.position, count, connections);
        countOne (source.name, count, connections);
        countOne (source.level, count, connections);
        countOne (source.listen, count, connections);
        countOne (source.type, count, connections);
        countOne (source.p48, count, connections);
        countOne (source.index, count, connections);
        countOne (source.txRfId, count, connections);
        for (auto& send : source.mixes)
            countGroup (send, count, connections);
        countGroup (source.dsp, count, connections);
        countGroup (source.eq, count, connections);
        countGroup (source.hpf, count, connections);
        countGroup (source.gate, count, connections);
        countGroup (source.comp, count, connections);
        countGroup (source.deesser, count, connections);
        countGroup (source.exciter, count, connections);
        countGroup (source.pan, count, connections);
        countGroup (source.wireless, count, connections);
        countGroup (source.usbHosting, count, connections);
    }
    auto& settings = model.audioSettings;
    countGroup (settings, count, connections);
    for (auto& selection : settings.outputMixSelections)
        countOne (selection, count, connections);
    // The braces need three pointers of one type, so the mask lists share a type although their
    // lengths differ, such as 7 scene masks and 6 input masks.
    for (auto* masks : {&settings.sceneAudioMasks, &settings.mediaAudioMasks, &settings.inputAudioMasks})
        for (auto& mask : *masks)
            countOne (mask, count, connections);
    countGroup (model.masterComp, count, connections);
    countGroup (model.masterDelay, count, connections);
    for (auto& item : model.autoSwitchItems)
        countGroup (item, count, connections);
}

/** Gives the model a state that differs from a new model's and from the documents'. */
void makeDistinct (ZantorInfo& model)
{
    // Each value is picked to show where a later one came from. Output mix selection 10, for
    // example, is 9 here, 3 in the full document and 0 after a reset, so a 9 found after a read
    // means that the entry was not touched.
    for (auto& source : model.audioSources)
    {
        source.enabled.set (true);
        source.name.set ("before");
        source.position.set (3);
        source.mixes[0].level.set (-40.0f);
    }
    // This state is not part of the document, so finding it false after a read shows that the
    // source took a new source's values.
    model.audioSources[3].wireless.connected.set (true);
    model.audioSources[3].txRfId.set ("old id");
    model.audioSettings.phones1Type.set (ZantorInfo::HeadphoneType (9));
    model.audioSettings.outputMixSelections[10].set (ZantorInfo::OutputMixSelection (9));
    model.audioSettings.sceneAudioMasks[6].set (77);
    model.masterComp.ratio.set (9.0f);
    model.autoSwitchItems[12].linksMask.set (5);
    // The version is a plain member without a change signal, so tests compare it directly. An
    // accepted document leaves 4 here, even after a reset; 1 means that nothing was loaded.
    model.version = 1;
}

// Tells a reset from a read by sampling the version, the settings and the enabled flag of each
// source. The full document fails this check in several places: it sets fixedLevel, clears
// hdmiOutEnabled and enables sources. The masters, the auto switch items and the other members of
// a source are left out, because a reset does not decide them.
bool isResetState (ZantorInfo& model)
{
    const ZantorInfo::AudioSettings initial;
    const auto& s = model.audioSettings;
    // The reset values are not uniform: selection 4 goes to 1 while selection 10 goes to 0. The
    // list sizes are checked as well, since a reset must keep the entries in place.
    bool reset = model.version == 4 && s.phones1Type.get() == initial.phones1Type.get() && s.fixedLevel.get() == false && s.hdmiOutEnabled.get() && s.outputMixSelections[4].get() == 1 && s.outputMixSelections[10].get() == 0 && s.sceneAudioMasks.size() == 7 && s.sceneAudioMasks[6].get() == 0 && s.inputAudioMasks.size() == 6;
    for (auto& source : model.audioSources)
        reset = reset && !source.enabled.get();
    return reset;
}
} // namespace

class ZantorAudioMixerReaderTest : public ::testing::Test
{
protected:
    // Held by pointer so that a loop can replace the model and start each case without the state
    // of the one before.
    std::unique_ptr<ZantorInfo> model = std::make_unique<ZantorInfo>();
    MixerDocument doc;

    // The text is built anew on every call, so edits to doc take effect at the next read. A true
    // result does not mean that the values were kept; isResetState tells that.
    bool read() { return ZantorInfo::loadAudioMixerXml (*model, juce::String::fromUTF8 (doc.text().c_str())); }
};

// ---- a full document ---------------------------------------------------------------

TEST_F (ZantorAudioMixerReaderTest, AVersionFourDocumentSetsEverything)
{
    makeDistinct (*model);
    ASSERT_TRUE (read());
    EXPECT_EQ (model->version, 4);

    auto& source = model->audioSources[3];
    EXPECT_TRUE (source.enabled.get());
    EXPECT_EQ (source.position.get(), 7);
    EXPECT_EQ (source.name.get(), "Host mic");
    EXPECT_EQ (source.level.get(), -12);
    EXPECT_EQ (source.type.get(), InputComboType (3));
    EXPECT_FLOAT_EQ (source.mixes[11].level.get(), -12.5f);
    EXPECT_TRUE (source.mixes[11].disabled.get());
    EXPECT_EQ (source.dsp.depth.get(), 5);
    EXPECT_TRUE (source.dsp.processing.get());
    EXPECT_FLOAT_EQ (source.eq.lowFreq.get(), 120.0f);
    EXPECT_FLOAT_EQ (source.deesser.freq.get(), 6000.0f);
    EXPECT_FLOAT_EQ (source.exciter.lxTune.get(), 100.0f);
    EXPECT_FLOAT_EQ (source.pan.panr.get(), 90.0f);
    EXPECT_EQ (source.txRfId.get(), "TX-0042");
    // The live radio state is not in the document: it takes a new source's values.
    EXPECT_FALSE (source.wireless.connected.get());
    EXPECT_EQ (source.index.get(), 3);
    // Only sources 3 and 4 have a transmitter id.
    EXPECT_EQ (model->audioSources[5].txRfId.get(), "");

    const auto& settings = model->audioSettings;
    EXPECT_EQ (settings.phones2Type.get(), ZantorInfo::HeadphoneType (2));
    EXPECT_TRUE (settings.fixedLevel.get());
    EXPECT_FALSE (settings.hdmiOutEnabled.get());
    EXPECT_TRUE (settings.usbBypassProc.get());
    EXPECT_EQ (settings.outputMixSelections[10].get(), ZantorInfo::OutputMixSelection (3));
    // This is 2 to the power 32, one more than 32 bits can hold, so the mask has to be read at its
    // full width.
    EXPECT_EQ (settings.sceneAudioMasks[6].get(), 4294967296ull);
    EXPECT_FLOAT_EQ (model->masterComp.ratio.get(), 3.0f);
    EXPECT_EQ (model->masterDelay.valueMs.get(), 120);
    EXPECT_TRUE (model->autoSwitchItems[12].enabled.get());
    // This is 2 to the power 63, which fits an unsigned 64-bit value but not a signed one.
    EXPECT_EQ (model->autoSwitchItems[12].linksMask.get(), 9223372036854775808ull);
}

TEST_F (ZantorAudioMixerReaderTest, TheSameDocumentTwiceFiresNothing)
{
    // The first read brings the model to the document's state before any handler is connected, so
    // only the second read is counted. The test also fails if the reader puts a default into a
    // live property on the way to the same final value, since that would signal twice.
    ASSERT_TRUE (read());
    int changes = 0;
    // Declared after the counter and so destroyed before it. The model belongs to the fixture and
    // outlives both, so no handler may stay connected to it with a reference to the dead counter.
    std::vector<sigslot::scoped_connection> connections;
    countAudioChanges (*model, changes, connections);
    ASSERT_TRUE (read());
    EXPECT_EQ (changes, 0);
}

// ---- versions ----------------------------------------------------------------------

TEST_F (ZantorAudioMixerReaderTest, VersionsDecideWhatIsReadAndWhatIsReset)
{
    struct Case
    {
        const char* name;
        std::string version;
        bool withAutoSwitching;
        bool reset;
        bool mastersRead;
        bool autoSwitchingRead;
    };
    // An old, absent or unreadable version resets before the masters are read, so the ratio stays
    // 9. Version 3 needs no autoswitching block and keeps the links mask of 5. Version 4 without
    // that block fails only after the masters were read: the state is reset, yet the ratio is
    // already 3.
    const Case cases[] = {
        {"v1 complete", "1", true, true, false, false},
        {"version missing", "<missing>", true, true, false, false},
        {"version not a number", "x", true, true, false, false},
        {"v3", "3", false, false, true, false},
        {"v4", "4", true, false, true, true},
        {"v4 without autoswitching", "4", false, true, true, false},
    };
    for (const auto& c : cases)
    {
        model = std::make_unique<ZantorInfo>();
        makeDistinct (*model);
        doc = {};
        doc.version = c.version;
        doc.withAutoSwitching = c.withAutoSwitching;
        auto text = doc.text();
        // The marker is written into the document as the version's text, and the whole element is
        // then cut out: 9 characters for the opening tag, 9 for the marker and 10 for the closing
        // tag make 28.
        if (c.version == "<missing>")
            text.replace (text.find ("<version><missing></version>"), 28, "");
        EXPECT_TRUE (ZantorInfo::loadAudioMixerXml (*model, juce::String::fromUTF8 (text.c_str()))) << c.name;
        EXPECT_EQ (isResetState (*model), c.reset) << c.name;
        EXPECT_EQ (model->version, 4) << c.name;
        EXPECT_EQ (model->masterComp.ratio.get(), c.mastersRead ? 3.0f : 9.0f) << c.name;
        EXPECT_EQ (model->autoSwitchItems[12].linksMask.get(), c.autoSwitchingRead ? 9223372036854775808ull : 5u) << c.name;
        // A reset only disables sources; their other members stay.
        if (!c.mastersRead)
        {
            EXPECT_EQ (model->audioSources[0].name.get(), "before") << c.name;
        }
    }
}

TEST_F (ZantorAudioMixerReaderTest, MicsDisabledIsRequiredUpToSettingsVersionSix)
{
    // The boundary lies between 6 and 7: without the element, settings version 6 fails and resets,
    // while 7 and 8 are read as usual.
    const std::pair<const char*, bool> cases[] = {{"6", true}, {"7", false}, {"8", false}};
    for (const auto& [version, reset] : cases)
    {
        model = std::make_unique<ZantorInfo>();
        doc = {};
        doc.settingsVersion = version;
        doc.withMicsDisabled = false;
        ASSERT_TRUE (read());
        EXPECT_EQ (isResetState (*model), reset) << version;
    }
}

// ---- sources -----------------------------------------------------------------------

TEST_F (ZantorAudioMixerReaderTest, ShortListsChangeOnlyTheSourcesTheyList)
{
    makeDistinct (*model);
    // Sources 0 to 11 are listed, so 12 to 26 must keep the name given by makeDistinct.
    doc.sources.resize (12);
    doc.sources[4].enabled = "false";
    ASSERT_TRUE (read());

    // A disabled source takes only "enabled" from the document, the rest from a new source.
    auto& disabled = model->audioSources[4];
    EXPECT_FALSE (disabled.enabled.get());
    EXPECT_EQ (disabled.name.get(), "");
    EXPECT_EQ (disabled.position.get(), -1);
    EXPECT_EQ (disabled.mixes[0].level.get(), 0.0f);
    EXPECT_EQ (disabled.index.get(), 4);
    EXPECT_EQ (model->audioSources[11].name.get(), "Host mic");
    for (size_t k = 12; k < 27; ++k)
        EXPECT_EQ (model->audioSources[k].name.get(), "before") << k;
}

TEST_F (ZantorAudioMixerReaderTest, SourceVersionsDecidePositionAndSends)
{
    makeDistinct (*model);
    // Position needs a source version above 1 and the sends one above 0. Source 0 therefore gets
    // the default position but reads its first send as -1.5, while source 1 has that send at 0,
    // which is neither the -40 set before nor a value read.
    doc.sources[0].version = "1";
    doc.sources[1].version = "0";
    ASSERT_TRUE (read());
    EXPECT_EQ (model->audioSources[0].position.get(), -1);
    EXPECT_FLOAT_EQ (model->audioSources[0].mixes[0].level.get(), -1.5f);
    EXPECT_EQ (model->audioSources[1].position.get(), -1);
    EXPECT_FLOAT_EQ (model->audioSources[1].mixes[0].level.get(), 0.0f);
    EXPECT_TRUE (model->audioSources[1].mixes[5].link.get());
    // The stored version is the current one, not the 0 found in the document.
    EXPECT_EQ (model->audioSources[1].version, 2);
}

TEST_F (ZantorAudioMixerReaderTest, ATransmitterIdIsOptional)
{
    makeDistinct (*model);
    // The missing id must clear the old one instead of leaving "old id" in place, and must not
    // count as an error that resets the document.
    doc.sources[3].withWireless = false;
    doc.sources[4].txRfId = "  spaced  ";
    ASSERT_TRUE (read());
    EXPECT_EQ (model->audioSources[3].txRfId.get(), "");
    EXPECT_TRUE (model->audioSources[3].enabled.get());
    EXPECT_EQ (model->audioSources[4].txRfId.get(), "spaced");
    EXPECT_FALSE (isResetState (*model));
}

TEST_F (ZantorAudioMixerReaderTest, ValueTexts)
{
    struct Case
    {
        const char* key;
        const char* text;
        bool reset;
    };
    // A whole number must fit its parsed range, so 4294967296 fails while 300 passes. 1e39 is
    // beyond the largest float, about 3.4e38, and fails; 1e-40 is merely below the smallest normal
    // float and passes. A missing gain fails the document, but a missing dsp version does not,
    // although an unreadable one does.
    const Case cases[] = {
        {"dsp/depth", "300", false},
        {"dsp/depth", "4294967296", true},
        {"dsp/depth", "deep", true},
        {"eq/on", "1", false},
        {"eq/lowGain", "1e39", true},
        {"eq/lowGain", "1e-40", false},
        {"eq/lowGain", "nan", true},
        {"eq/lowGain", "<missing>", true},
        {"dsp/version", "<missing>", false},
        {"dsp/version", "v", true},
    };
    for (const auto& c : cases)
    {
        model = std::make_unique<ZantorInfo>();
        doc = {};
        doc.sources[2].processing[c.key] = c.text;
        ASSERT_TRUE (read()) << c.key << " " << c.text;
        EXPECT_EQ (isResetState (*model), c.reset) << c.key << " " << c.text;
    }

    doc = {};
    doc.sources[2].processing["dsp/depth"] = "300";
    doc.sources[2].processing["eq/on"] = "1";
    model = std::make_unique<ZantorInfo>();
    // Set to true first, so that the false expected below must have been written by the read: the
    // text "1" is accepted, but does not mean true.
    model->audioSources[2].eq.on.set (true);
    ASSERT_TRUE (read());
    // The depth keeps the low 8 bits of the number: 300 - 256 = 44.
    EXPECT_EQ (model->audioSources[2].dsp.depth.get(), 44);
    EXPECT_FALSE (model->audioSources[2].eq.on.get());

    doc = {};
    // One more than the largest 32-bit signed integer. The model still holds the values of the
    // read before, so the reset seen here comes from this document.
    doc.sources[2].level = "2147483648";
    ASSERT_TRUE (read());
    EXPECT_TRUE (isResetState (*model));
}

// ---- lists -------------------------------------------------------------------------

TEST_F (ZantorAudioMixerReaderTest, ListsFillTheirEntriesAndIgnoreTheSurplus)
{
    makeDistinct (*model);
    // Some lists are shorter than the model's and some longer. Entries without an item keep their
    // value, so selection 10 stays 9 and links mask 12 stays 5; nine mask items fill the 7 and 6
    // entries without making the lists grow.
    doc.numOutputMixSelections = 4;
    doc.numMasks = 9;
    doc.numAutoSwitchItems = 2;
    doc.sources.resize (40);
    doc.sources[30].name = "surplus";
    ASSERT_TRUE (read());
    const auto& settings = model->audioSettings;
    EXPECT_EQ (settings.outputMixSelections[3].get(), ZantorInfo::OutputMixSelection (3));
    EXPECT_EQ (settings.outputMixSelections[10].get(), ZantorInfo::OutputMixSelection (9));
    EXPECT_EQ (settings.sceneAudioMasks.size(), 7u);
    EXPECT_EQ (settings.sceneAudioMasks[6].get(), 4294967296ull);
    EXPECT_EQ (settings.inputAudioMasks.size(), 6u);
    EXPECT_TRUE (model->autoSwitchItems[1].enabled.get());
    EXPECT_EQ (model->autoSwitchItems[12].linksMask.get(), 5u);
    EXPECT_EQ (model->audioSources[26].name.get(), "Host mic");

    doc = {};
    doc.numOutputMixSelections = 12;
    ASSERT_TRUE (read());
    EXPECT_FALSE (isResetState (*model));

    // A bad surplus item is still read, and fails the document.
    doc = {};
    doc.sources.resize (30);
    // Item 29 lies beyond the last source, 26, so its level has no place in the model, yet the
    // text still has to parse.
    doc.sources[29].level = "loud";
    ASSERT_TRUE (read());
    EXPECT_TRUE (isResetState (*model));
}

TEST_F (ZantorAudioMixerReaderTest, ManySurplusItemsAreReadIntoOneScratchRecord)
{
    // Near the size cap: tens of thousands of items beyond the 27 sources.
    std::string text = "<cereal><version>3</version><audiosources>";
    for (int i = 0; i < 27; ++i)
        text += MixerDocument::source ({});
    // A disabled source needs nothing but this one element, which keeps the surplus items short.
    for (int i = 0; i < 60000; ++i)
        text += "<v><enabled>false</enabled></v>";
    auto full = doc.text();
    // Starts at the closing tag, so the list built by hand is closed here and followed by the rest
    // of a normal document.
    const auto settings = full.substr (full.find ("</audiosources>"));
    text += settings;
    // Version 3 has no autoswitching block, so it is cut out, from its opening tag through the 16
    // characters of its closing tag.
    text.replace (text.find ("<autoswitching>"), text.find ("</autoswitching>") + 16 - text.find ("<autoswitching>"), "");
    ASSERT_TRUE (ZantorInfo::loadAudioMixerXml (*model, juce::String::fromUTF8 (text.c_str())));
    EXPECT_FALSE (isResetState (*model));
    EXPECT_EQ (model->audioSources[26].name.get(), "Host mic");
}

// ---- bad input ---------------------------------------------------------------------

TEST_F (ZantorAudioMixerReaderTest, TextsThatAreNotMixerDocumentsChangeNothing)
{
    makeDistinct (*model);
    int changes = 0;
    std::vector<sigslot::scoped_connection> connections;
    // Connected after makeDistinct, whose own changes must not be counted.
    countAudioChanges (*model, changes, connections);

    const auto full = doc.text();
    // The last two texts are well formed and say version 1, which on its own would be accepted
    // with a reset. Their refusal thus comes from the size, just over 16 MiB, and from the
    // nesting, 100000 elements deep.
    const juce::String texts[] = {
        "",
        "not xml",
        "<other><version>4</version></other>",
        juce::String::fromUTF8 (full.substr (0, full.size() / 2).c_str()),
        "<cereal><version>1</version><pad>" + juce::String::repeatedString ("x", 16 * 1024 * 1024) + "</pad></cereal>",
        "<cereal><version>1</version>" + juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000) + "</cereal>",
    };
    // Only the first 40 characters go into a failure message, since some of these texts are huge.
    for (const auto& text : texts)
        EXPECT_FALSE (ZantorInfo::loadAudioMixerXml (*model, text)) << text.substring (0, 40);
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (model->version, 1);
}
