/*
 * Checks the conversions between the switcher's enum values and the texts they are sent as. Plain
 * enums go through one shared helper that turns each value into its text and that text back into
 * the value. Separate tests cover what a round trip cannot show: several texts for one value,
 * unknown input, and video sources, which travel as two texts. The expected numbers and spellings
 * are written out here, so renumbering an enum or changing a text fails a test.
 */
#include "switcher/ZantorTextTables.h"

#include <gtest/gtest.h>

namespace
{
/** A value and the text it is sent as. */
struct Sent
{
    int value;
    const char* text;
};

// Enum can't be deduced from the list, so each call has to name it.
template <typename Enum>
void expectBothWays (std::initializer_list<Sent> cases)
{
    for (const auto& c : cases)
    {
        EXPECT_EQ (toZantorText (Enum (c.value)), c.text) << "value " << c.value;
        const auto back = fromZantorText<Enum> (c.text);
        // Guards the dereference below. A failed ASSERT leaves only this helper: the enum's
        // remaining cases are skipped, but the calling test goes on with the next enum.
        ASSERT_TRUE (back.has_value()) << c.text;
        EXPECT_EQ ((int)*back, c.value) << c.text;
    }
}
} // namespace

TEST (ZantorTextTables, EveryValueIsSentAsItsTextAndReadBack)
{
    expectBothWays<ZantorInfo::WhenFinishedType> ({{0, "none"}, {1, "loop"}, {2, "scene"}, {3, "media"}});
    expectBothWays<NimblPad::PressModeType> ({{0, "toggle"}, {1, "hold"}, {2, "oneshot"}});
    expectBothWays<ZantorInfo::LanguageType> ({{0, "en"}, {1, "es"}, {2, "fr"}, {3, "it"}, {4, "pt"}, {5, "de"}, {6, "ru"}});
    expectBothWays<ZantorInfo::SwitchingModeType> ({{0, "instant"}, {1, "preview"}, {2, "studioLeft"}, {3, "studioRight"}});
    expectBothWays<ZantorInfo::OnAirModeType> ({{0, "stream"}, {1, "record"}, {2, "recordStream"}});
    expectBothWays<ZantorInfo::HdmiOutputType> ({{0, "program"}, {1, "preview"}, {2, "multi"}, {3, "hdmi_1"}});
    expectBothWays<ZantorInfo::KeyModeType> ({{0, "none"}, {1, "chroma"}, {2, "luma"}});
    expectBothWays<ZantorInfo::TransitionType> ({{0, "cut"}, {1, "fade"}, {2, "dip"}, {3, "wipe"}, {4, "effect"}, {5, "stinger"}});
    expectBothWays<ZantorInfo::TransitionSubType> ({{0, "none"}, {1, "dipBlack"}, {2, "leftright"}, {3, "top_bottom"}, {4, "box_tl"}, {5, "box_tr"}, {6, "box_br"}, {7, "box_bl"}, {8, "corners"}, {9, "barndoor-v"}, {10, "barndoor-h"}, {11, "diagonal_1"}, {12, "diagonal_2"}});
    expectBothWays<ZantorInfo::StreamQuality> ({{0, "stream_low"}, {1, "stream_medium"}, {2, "stream_high"}});
    expectBothWays<ZantorInfo::LogoJustification> ({{0, "topLeft"}, {1, "topRight"}, {2, "bottomLeft"}, {3, "bottomRight"}});
    // Here the empty text is a value of its own, 0, while for transitions it finds nothing.
    expectBothWays<MultiLayerSource::Type> ({{0, ""}, {1, "videoInput"}, {2, "mediaButton"}, {3, "mediaFile"}});
}

TEST (ZantorTextTables, LayerSourcesUnderstandEveryTextOfAValue)
{
    // Reading accepts more texts than sending produces: "hdmi" reads as 1, but 1 is sent as
    // "videoInput".
    const Sent cases[] = {{0, ""}, {0, "none"}, {1, "videoInput"}, {1, "hdmi"}, {2, "mediaButton"}, {3, "mediaFile"}, {3, "media"}, {3, "image"}};
    for (const auto& c : cases)
        EXPECT_EQ (fromZantorText<MultiLayerSource::Type> (c.text), MultiLayerSource::Type (c.value)) << c.text;
}

TEST (ZantorTextTables, UnknownTextsAndValuesFindNothing)
{
    EXPECT_FALSE (fromZantorText<ZantorInfo::TransitionType> ("Fade").has_value()); // texts match exactly
    EXPECT_FALSE (fromZantorText<ZantorInfo::TransitionType> ("").has_value());
    EXPECT_FALSE (fromZantorText<ZantorInfo::StreamQuality> ("stream_ultra").has_value());
    // 6 is one past the last transition and -1 one below the first key mode.
    EXPECT_TRUE (toZantorText (ZantorInfo::TransitionType (6)).isEmpty());
    EXPECT_TRUE (toZantorText (ZantorInfo::KeyModeType (-1)).isEmpty());
}

TEST (ZantorTextTables, DefaultTransitionTextIsFade)
{
    EXPECT_EQ (defaultTransitionText(), "fade");
}

TEST (ZantorTextTables, VideoSourcesTravelAsKindAndNumber)
{
    // The number counts from 1 within its kind: 7 is the fourth uvc source, as 7 - 4 + 1 = 4.
    const std::tuple<int, const char*, const char*> sent[] = {
        {0, "hdmi", "1"}, {3, "hdmi", "4"}, {4, "uvc", "1"}, {7, "uvc", "4"}, {8, "none", "0"}, {42, "none", "0"}};
    for (const auto& [value, kind, number] : sent)
        EXPECT_EQ (videoSourceToTexts (ZantorInfo::VideoSourceType (value)), std::make_pair (juce::String (kind), juce::String (number))) << value;

    // A number outside 1 to 4 must give 8 and not slip into the neighbouring kind: plain
    // arithmetic would turn "hdmi" 5 into 4, which is "uvc" 1.
    const std::tuple<const char*, const char*, int> read[] = {
        {"hdmi", "1", 0}, {"hdmi", "4", 3}, {"uvc", "2", 5}, {"uvc", "4", 7}, {"hdmi", "5", 8}, {"uvc", "0", 8}, {"none", "0", 8}, {"none", "2", 8}, {"sdi", "1", 8}, {"hdmi", "x", 8}};
    for (const auto& [kind, number, value] : read)
    {
        const auto source = videoSourceFromTexts (kind, number);
        ASSERT_TRUE (source.has_value()) << kind << " " << number;
        EXPECT_EQ ((int)*source, value) << kind << " " << number;
    }

    EXPECT_FALSE (videoSourceFromTexts ("hdmi", "").has_value()); // changes nothing
    EXPECT_FALSE (videoSourceFromTexts ("", "2").has_value());
}
