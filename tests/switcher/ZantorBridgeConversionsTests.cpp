/*
 * Checks the helpers that translate between the switcher's OSC texts and arguments and the
 * program's own values, from trim points and enumerations to the bridge that sends local signals
 * out. Most tests run a table of inputs through one helper and compare exact results, with a
 * tolerance just for the trim points. The tables also fix what a bad, missing or out-of-range
 * input gives, since these helpers answer with zero, an empty text or a limit rather than an
 * error.
 */
#include "ZantorRemoteControlRig.h"
#include "switcher/OSCSignalBridge.h"
#include "switcher/ZantorBridgeConversions.h"
#include "switcher/ZantorMediaTrim.h"
#include "switcher/ZantorOscUtilities.h"

#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>

namespace
{
using Transform = ZantorInfo::TransformInfo;

// The order fade-in start, fade-in end, fade-out start, fade-out end is shared with setPoints and
// with the before and after columns of the case table; changing it in one place alone would
// compare the wrong points.
std::vector<float> points (const ZantorInfo::MediaFileInfo& f)
{
    return {f.mediaInStart.get(), f.mediaInEnd.get(), f.mediaOutStart.get(), f.mediaOutEnd.get()};
}

// Writes the four properties directly instead of through the setMedia methods, which move
// neighbouring points. A case can therefore start from exactly the values it lists. The vector
// must hold four entries.
void setPoints (ZantorInfo::MediaFileInfo& f, std::vector<float> p)
{
    f.mediaOutEnd.set (p[3]);
    f.mediaInStart.set (p[0]);
    f.mediaInEnd.set (p[1]);
    f.mediaOutStart.set (p[2]);
}

} // namespace

//==============================================================================
TEST (ZantorTrimPoints, SettersPushAndPullTheOtherPoints)
{
    struct Case
    {
        const char* call;
        std::vector<float> before;
        std::function<void (ZantorInfo::MediaFileInfo&)> set;
        std::vector<float> after;
    };
    // The fade-in is 0.1 long and the fade-out 0.2; the cases below follow these lengths.
    const std::vector<float> usual{0.1f, 0.2f, 0.7f, 0.9f};
    // With the flag true the neighbouring fade keeps its length: start 0.3 puts the fade-in end at
    // 0.3 + 0.1 = 0.4, and end 0.5 puts the fade-out start at 0.5 - 0.2 = 0.3. With false an end
    // of 0.05 pulls just the start along and leaves 0.2 and 0.7 alone. A start of 0.95 pushes the
    // end, and there the fade-out keeps its length even with false: 0.95 - 0.2 = 0.75.
    const Case cases[] = {
        {"start 0.3, keep", usual, [] (auto& f)
         { f.setMediaInStart (0.3f, true); },
         {0.3f, 0.4f, 0.7f, 0.9f}},
        {"end 0.5, keep", usual, [] (auto& f)
         { f.setMediaOutEnd (0.5f, true); },
         {0.1f, 0.2f, 0.3f, 0.5f}},
        {"end 0.05, free", usual, [] (auto& f)
         { f.setMediaOutEnd (0.05f, false); },
         {0.05f, 0.2f, 0.7f, 0.05f}},
        {"end 0.05, keep", usual, [] (auto& f)
         { f.setMediaOutEnd (0.05f, true); },
         {0.05f, 0.05f, 0.05f, 0.05f}},
        {"fade-in end past the end", usual, [] (auto& f)
         { f.setMediaInEnd (0.95f); },
         {0.1f, 0.9f, 0.9f, 0.9f}},
        {"fade-out start before the start", {0.1f, 0.3f, 0.7f, 0.9f}, [] (auto& f)
         { f.setMediaOutStart (0.0f); },
         {0.1f, 0.1f, 0.1f, 0.9f}},
        {"start past the end, free", usual, [] (auto& f)
         { f.setMediaInStart (0.95f, false); },
         {0.95f, 0.2f, 0.75f, 0.95f}},
    };
    for (const auto& c : cases)
    {
        // A new object for each case, so that no point moved by an earlier one carries over.
        ZantorInfo::MediaFileInfo file;
        setPoints (file, c.before);
        c.set (file);
        const auto got = points (file);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR (got[i], c.after[i], 1e-6) << c.call << ", point " << i;
    }
}

TEST (ZantorTrimPoints, SettingAPointToItsValueEmitsNothing)
{
    ZantorInfo::MediaFileInfo file;
    setPoints (file, {0.1f, 0.2f, 0.7f, 0.9f});
    int changes = 0;
    // Declared after the file and the counter, so the connections are cut before either of them is
    // destroyed.
    std::vector<sigslot::scoped_connection> c;
    for (auto* p : {&file.mediaInStart, &file.mediaInEnd, &file.mediaOutStart, &file.mediaOutEnd})
        c.emplace_back (p->changed.connect ([&] (float)
                                            { ++changes; }));
    // The flag true brings the neighbouring fade point into play as well, so keeping the fade
    // length must not show up as a change of that point either.
    file.setMediaInStart (0.1f, true);
    file.setMediaOutEnd (0.9f, true);
    file.setMediaInEnd (0.2f);
    file.setMediaOutStart (0.7f);
    EXPECT_EQ (changes, 0);
}

//==============================================================================
TEST (ZantorConversions, TextsBecomeEnumerationsThroughTheirOwnTables)
{
    const auto* pressModes = &zantorTextTable<NimblPad::PressModeType>();
    // Matching is case-sensitive. An unknown or empty text gives 0, which is also the value of
    // "toggle", so a caller cannot tell the two apart from the result.
    const std::pair<const char*, int> cases[] = {{"toggle", 0}, {"hold", 1}, {"oneshot", 2}, {"HOLD", 0}, {"ONESHOT", 0}, {"", 0}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ (enumFromTableText (text, pressModes), value) << text;
    EXPECT_EQ (enumFromTableText ("recordStream", &zantorTextTable<ZantorInfo::OnAirModeType>()), 2);
    // Having no table at all is allowed and gives the same 0 as an unknown text.
    EXPECT_EQ (enumFromTableText ("hold", nullptr), 0);
    EXPECT_EQ (enumFromTextConverter<ZantorInfo::TransitionType>() ("fade"), ZantorInfo::transitionFade);

    // A text entered for two values gives the lower one.
    const ZantorTextTable repeated{{2, "x"}, {1, "x"}};
    // The entry for 2 stands first in the table, so a plain first-match search would return 2
    // here.
    EXPECT_EQ (enumFromTableText ("x", &repeated), 1);
}

TEST (ZantorConversions, EveryLayerSourceTextIsUnderstood)
{
    // Several texts share a value: "videoInput" and "hdmi" are both 1, and "mediaFile", "media"
    // and "image" are all 3. "HDMI" differs in case and falls to 0 like the unknown "camera".
    const std::pair<const char*, int> cases[] = {{"", 0}, {"none", 0}, {"videoInput", 1}, {"hdmi", 1}, {"mediaButton", 2}, {"mediaFile", 3}, {"media", 3}, {"image", 3}, {"HDMI", 0}, {"camera", 0}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ (layerSourceFromText (text), value) << text;
}

TEST (ZantorConversions, TransformTextsReadAsThreeRectangles)
{
    struct Case
    {
        const char* text;
        Transform expected;
    };
    // A bar separates the rectangles; commas, spaces or semicolons separate the numbers. The outer
    // rectangles hold whole numbers, so 1.5 and 2.5 read as 1 and 2, while the middle one keeps
    // 0.5 and 0.25. Whatever is missing or unreadable is 0: "x,-7,+3" gives 0, -7, 3, 0.
    // Rectangles after the third are ignored.
    const Case cases[] = {
        {"0,0,1920,1080|0,0,1920,1080|96,756,480,270", {{0, 0, 1920, 1080}, {0.0f, 0.0f, 1920.0f, 1080.0f}, {96, 756, 480, 270}}},
        {"1,2,3,4", {{1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"1 2 3 4||5;6;7;8", {{1, 2, 3, 4}, {0, 0, 0, 0}, {5, 6, 7, 8}}},
        {"  1.5,2.5,3,4|0.5,0.25,100,50", {{1, 2, 3, 4}, {0.5f, 0.25f, 100.0f, 50.0f}, {0, 0, 0, 0}}},
        {"0 0 1920 1080 | 0 0 1920 1080 | 96 756 480 270", {{0, 0, 1920, 1080}, {0.0f, 0.0f, 1920.0f, 1080.0f}, {96, 756, 480, 270}}},
        {"", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"x,-7,+3|nope|1|2|3", {{0, -7, 3, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (transformInfoFromText (c.text).tie(), c.expected.tie()) << c.text;

    // Sent form, and it reads back.
    const Transform inset{{0, 0, 1920, 1080}, {0.0f, 0.0f, 1920.0f, 1080.0f}, {96, 756, 480, 270}};
    EXPECT_EQ (transformInfoToText (inset), "0 0 1920 1080 | 0 0 1920 1080 | 96 756 480 270");
    // These fractions are exact in binary and short in decimal, so the round trip can be compared
    // for equality without a tolerance.
    const Transform half{{1, 2, 3, 4}, {0.5f, 0.25f, 960.0f, 540.5f}, {5, 6, 7, 8}};
    EXPECT_EQ (transformInfoFromText (transformInfoToText (half)).tie(), half.tie());
    // The third rectangle is replaced by the one passed in; the first two come over unchanged.
    EXPECT_EQ (makeTransformInfo (half, {9, 10, 11, 12}).tie(), (Transform{{1, 2, 3, 4}, {0.5f, 0.25f, 960.0f, 540.5f}, {9, 10, 11, 12}}).tie());
}

TEST (ZantorConversions, CopyingALayerSetsOnlyWhatDiffers)
{
    ZantorInfo::LayerInfo source, target;
    source.index.set (2);
    source.source.set (MultiLayerSource::mediaFile);
    source.sourceFile.set ("clip.mp4");
    source.name.set ("Clip");
    source.transform.set ({{1, 2, 3, 4}, {0.5f, 0.5f, 1.0f, 1.0f}, {0, 0, 10, 10}});
    source.transformDragging.set (true);
    // The target is the first argument and the source the second.
    copyLayerValues (target, source);
    EXPECT_EQ (target.index.get(), 2);
    EXPECT_EQ (target.sourceFile.get(), "clip.mp4");
    EXPECT_EQ (target.transform.get().tie(), source.transform.get().tie());
    EXPECT_TRUE (target.transformDragging.get());

    // Counting starts after the first copy, when both layers already agree, so any signal now
    // comes from a needless set.
    int signals = 0;
    std::vector<sigslot::scoped_connection> c;
    c.emplace_back (target.index.changed.connect ([&] (int)
                                                  { ++signals; }));
    c.emplace_back (target.transform.changed.connect ([&] (const Transform&)
                                                      { ++signals; }));
    // Listens to the signal sent ahead of a change, so that even an announced but empty change of
    // the name would be counted.
    c.emplace_back (target.name.aboutToChange.connect ([&] (const juce::String&)
                                                       { ++signals; }));
    copyLayerValues (target, source);
    EXPECT_EQ (signals, 0);
}

TEST (ZantorConversions, TrimPointsAreWrittenAsPrintfGeneralWhateverTheLocale)
{
    // The general format keeps six significant digits, drops trailing zeros and turns to an
    // exponent below 0.0001: 0.000123 stays as it is, while 0.0000123 becomes 1.23e-05.
    const std::pair<float, const char*> cases[] = {{0.0f, "0"}, {1.0f, "1"}, {0.5f, "0.5"}, {0.25f, "0.25"}, {0.1f, "0.1"}, {1.0f / 3.0f, "0.333333"}, {0.000123f, "0.000123"}, {0.0000123f, "1.23e-05"}, {0.00001f, "1e-05"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ (trimPointText (value), text) << text;

    // The printf family takes its decimal sign from the C locale and would write "0,5" here, which
    // a reader expecting a point would misread. The skip below leaves the test after the table has
    // already been checked.
    switcher_testing::CommaLocale comma;
    if (!comma.active)
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    EXPECT_EQ (trimPointText (0.5f), "0.5");
    EXPECT_EQ (trimPointText (0.0000123f), "1.23e-05");
}

TEST (ZantorConversions, BaseNamesEndAtTheLastDot)
{
    // The search for the dot does not stop at a slash, so "clips.old/intro" is cut inside its
    // folder name. A path without a dot gives an empty text, not the whole path.
    const std::pair<const char*, const char*> cases[] = {{"clips/intro.mov", "clips/intro"}, {"intro", ""}, {"archive.tar.gz", "archive.tar"}, {"clips.old/intro", "clips"}, {".hidden", ""}, {"", ""}};
    for (const auto& [path, base] : cases)
        EXPECT_EQ (baseNameOfPath (path), base) << path;
}

//==============================================================================
TEST (ZantorOscUtilities, VariantsBecomeArgumentsByType)
{
    juce::OSCMessage m ("/x");
    appendVarArgument (m, juce::var ((juce::int64)-2));
    appendVarArgument (m, juce::var (true));
    appendVarArgument (m, juce::var (7));
    appendVarArgument (m, juce::var (0.5));
    appendVarArgument (m, juce::var ("text"));
    appendVarArgument (m, juce::var());
    appendVarArgument (m, juce::var ((juce::int64)0x100000002LL));
    // Seven variants make nine arguments, because each 64-bit integer is sent as two 32-bit ones,
    // low half first: -2 becomes -2 and -1, and 0x100000002 becomes 2 and 1. An empty variant is
    // sent as the float 0. The assertion also guards the indexing below.
    ASSERT_EQ (m.size(), 9);
    EXPECT_EQ (m[0].getInt32(), -2);
    EXPECT_EQ (m[1].getInt32(), -1);
    EXPECT_EQ (m[2].getInt32(), 1);
    EXPECT_EQ (m[3].getInt32(), 7);
    EXPECT_EQ (m[4].getFloat32(), 0.5f);
    EXPECT_EQ (m[5].getString(), "text");
    EXPECT_TRUE (m[6].isFloat32());
    EXPECT_EQ (m[6].getFloat32(), 0.0f);
    EXPECT_EQ (m[7].getInt32(), 2);
    EXPECT_EQ (m[8].getInt32(), 1);
}

TEST (ZantorOscUtilities, ArgumentsAreReadStrictlyByTheirTypeTag)
{
    juce::OSCMessage m ("/x");
    m.addInt32 (5);
    m.addString ("five");
    m.addFloat32 (5.5f);
    // A read never converts between types: the integer 5 read as a float gives 0, and the float
    // 5.5 read as an integer gives 0. An index outside the message, here 3 or -1, gives the same
    // default.
    EXPECT_EQ (getIntArgument (m, 0), 5);
    EXPECT_EQ (getStringArgument (m, 0), "");
    EXPECT_EQ (getStringArgument (m, 1), "five");
    EXPECT_EQ (getIntArgument (m, 2), 0);
    EXPECT_EQ (getFloatArgument (m, 2), 5.5f);
    EXPECT_EQ (getFloatArgument (m, 0), 0.0f);
    EXPECT_EQ (getStringArgument (m, 3), "");
    EXPECT_EQ (getIntArgument (m, -1), 0);
}

TEST (ZantorOscUtilities, LeadingIndexReadsUpToTheFirstSlash)
{
    struct Case
    {
        const char* cursor;
        int number;
        const char* rest;
    };
    // The cursor is passed by reference and loses the number together with its slash, even when
    // the number is unreadable: "x/y" gives 0 and leaves "y". Without a slash the whole text is
    // used up. A number too large for an int is held at the maximum.
    const Case cases[] = {{"12/name", 12, "name"}, {"7", 7, ""}, {"x/y", 0, "y"}, {" -3/a/b", -3, "a/b"}, {"", 0, ""}, {"99999999999/z", std::numeric_limits<int>::max(), "z"}};
    for (const auto& c : cases)
    {
        juce::String cursor (c.cursor);
        EXPECT_EQ (parseLeadingIndex (cursor), c.number) << c.cursor;
        EXPECT_EQ (cursor, c.rest) << c.cursor;
    }
}

TEST (ZantorOscUtilities, LevelPairsNeedFourBytesEach)
{
    struct Case
    {
        size_t bytes;
        bool result;
        bool first, second;
    };
    // With 6 bytes the first float is read and stored, and the two left over are not enough for
    // the second. The result is false although the first level has already changed.
    const Case cases[] = {{3, false, false, false}, {6, false, true, false}, {8, true, true, true}};
    for (const auto& c : cases)
    {
        juce::MemoryOutputStream data;
        data.writeFloat (-12.5f);
        data.writeFloat (-3.0f);
        // The stream reads the bytes in place, without a copy, so the output stream has to outlive
        // it. The length cuts the eight written bytes down to the case's size.
        juce::MemoryInputStream in (data.getData(), c.bytes, false);
        ZantorLevelPair pair;
        EXPECT_EQ (readLevelPair (in, pair), c.result) << c.bytes;
        EXPECT_EQ (pair.first.load(), c.first ? -12.5f : 0.0f) << c.bytes;
        EXPECT_EQ (pair.second.load(), c.second ? -3.0f : 0.0f) << c.bytes;
    }
}

TEST (ZantorOscUtilities, OnlySources23And24AreUsbHosted)
{
    for (int i = -1; i <= 27; ++i)
        EXPECT_EQ (isUsbHostingSource (i), i == 23 || i == 24) << i;
}

TEST (OSCSignalBridge, ALocalEmitSendsOnceAndAReceivedOneIsNotSentBack)
{
    RecordSignal<> link;
    int sends = 0, observed = 0;
    auto bridge = std::make_unique<OSCSignalBridge> (link, [&]
                                                     { ++sends; });
    sigslot::scoped_connection page = link.connect ([&]
                                                    { ++observed; });
    link();
    EXPECT_EQ (sends, 1);
    // Page listeners still see this emit, which is why observed reaches 2 while sends stays at 1.
    bridge->emitWithoutEcho();
    EXPECT_EQ (sends, 1);
    EXPECT_EQ (observed, 2);
    // Destroying the bridge ends its connection, so the signal can be emitted afterwards without
    // reaching the send function.
    bridge.reset();
    link();
    EXPECT_EQ (sends, 1);

    OSCSignalBridge empty (link, nullptr);
    // The bridge does not check its send function, so an empty one throws when a signal arrives,
    // not when the bridge is built.
    EXPECT_THROW (empty.onSignal(), std::bad_function_call);
}
