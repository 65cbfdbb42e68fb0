/*
 * Turns switcher settings into words and back. Each enumeration has its own table behind a
 * specialisation of zantorTextTable, and textForValue and valueForText search whichever table they
 * are handed. Video sources have no table: a pair of functions computes their kind and connector
 * number arithmetically, and the two must stay inverses of each other.
 */
#include "switcher/ZantorTextTables.h"

#include "switcher/ZantorNames.h"
#include "switcher/ZantorOscUtilities.h"

#include <initializer_list>

namespace
{
// The texts must be plain ASCII, as juce::String's constructor from a char pointer expects.
ZantorTextTable makeTable (std::initializer_list<std::pair<int, const char*>> entries)
{
    ZantorTextTable table;
    for (const auto& [value, text] : entries)
        table.emplace (value, juce::String (text)); // a value's later texts go after its earlier ones
    return table;
}
} // namespace

juce::String textForValue (const ZantorTextTable& table, int value)
{
    const auto found = table.find (value);
    return found != table.end() ? found->second : juce::String();
}

std::optional<int> valueForText (const ZantorTextTable& table, const juce::String& text)
{
    // The scan runs in ascending value order and compares exactly, case included, so "Fade" does
    // not match "fade".
    for (const auto& [value, entry] : table)
        if (entry == text)
            return value;
    return std::nullopt;
}

template <>
const ZantorTextTable& zantorTextTable<MultiLayerSource::Type>()
{
    // Several words may lead to one value: "mediaFile", "media" and "image" all read as 3. Listing
    // 3 before 2 is harmless because the map sorts by value; only the order among texts of the
    // same value matters.
    static const ZantorTextTable table = makeTable ({{0, ""}, {1, "videoInput"}, {3, "mediaFile"}, {2, "mediaButton"}, {0, "none"}, {1, "hdmi"}, {3, "media"}, {3, "image"}});
    return table;
}

template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::WhenFinishedType>()
{
    static const ZantorTextTable table = makeTable ({{0, "none"}, {1, "loop"}, {2, "scene"}, {3, "media"}});
    return table;
}

template <>
const ZantorTextTable& zantorTextTable<NimblPad::PressModeType>()
{
    static const ZantorTextTable table = makeTable ({{0, "toggle"}, {1, "hold"}, {2, "oneshot"}});
    return table;
}

template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::LanguageType>()
{
    static const ZantorTextTable table = makeTable ({{0, "en"}, {1, "es"}, {2, "fr"}, {3, "it"}, {4, "pt"}, {5, "de"}, {6, "ru"}});
    return table;
}

template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::SwitchingModeType>()
{
    // The numbers here are literals, not enumerators, so renumbering the enumeration means
    // changing its row here too.
    static const ZantorTextTable table = makeTable ({{0, "instant"}, {1, "preview"}, {2, "studioLeft"}, {3, "studioRight"}});
    return table;
}

template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::OnAirModeType>()
{
    static const ZantorTextTable table = makeTable ({{0, "stream"}, {1, "record"}, {2, "recordStream"}});
    return table;
}

template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::HdmiOutputType>()
{
    static const ZantorTextTable table = makeTable ({{0, "program"}, {1, "preview"}, {2, "multi"}, {3, "hdmi_1"}});
    return table;
}

template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::KeyModeType>()
{
    static const ZantorTextTable table = makeTable ({{0, "none"}, {1, "chroma"}, {2, "luma"}});
    return table;
}

template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::TransitionType>()
{
    static const ZantorTextTable table = makeTable ({{0, "cut"}, {1, "fade"}, {2, "dip"}, {3, "wipe"}, {4, "effect"}, {5, "stinger"}});
    return table;
}

template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::TransitionSubType>()
{
    // Spellings follow no single pattern ("leftright", "top_bottom", "barndoor-v"), and since
    // matching is exact, tidying one would stop that word from being recognised.
    static const ZantorTextTable table = makeTable ({{0, "none"}, {1, "dipBlack"}, {2, "leftright"}, {3, "top_bottom"}, {4, "box_tl"}, {5, "box_tr"}, {6, "box_br"}, {7, "box_bl"}, {8, "corners"}, {9, "barndoor-v"}, {10, "barndoor-h"}, {11, "diagonal_1"}, {12, "diagonal_2"}});
    return table;
}

template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::StreamQuality>()
{
    static const ZantorTextTable table = makeTable ({{0, "stream_low"}, {1, "stream_medium"}, {2, "stream_high"}});
    return table;
}

template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::LogoJustification>()
{
    static const ZantorTextTable table = makeTable ({{0, "topLeft"}, {1, "topRight"}, {2, "bottomLeft"}, {3, "bottomRight"}});
    return table;
}

const juce::String& defaultTransitionText()
{
    // Taken from the transition table, so a changed word there carries over to this default.
    static const juce::String text = toZantorText (ZantorInfo::transitionFade);
    return text;
}

std::pair<juce::String, juce::String> videoSourceToTexts (ZantorInfo::VideoSourceType source)
{
    const int value = (int)source;
    // Values below the first HDMI input count as HDMI too (the model never holds them).
    if (value <= ZantorInfo::videoHdmi4)
        return {zantor_names::videoKindHdmi, juce::String (value + 1)};
    // UVC sources sit directly after the four HDMI ones: value 4 gives "1" and value 7 gives "4".
    if (value >= ZantorInfo::videoUvc1 && value <= ZantorInfo::videoUvc4)
        return {zantor_names::videoKindUvc, juce::String (value - 3)};
    return {zantor_names::videoKindNone, "0"};
}

std::optional<ZantorInfo::VideoSourceType> videoSourceFromTexts (const juce::String& kind, const juce::String& number)
{
    // An empty text is kept apart from videoNone, so the caller can tell "nothing given" from "no
    // source".
    if (kind.isEmpty() || number.isEmpty())
        return std::nullopt;

    auto cursor = number;
    const int n = parseLeadingIndex (cursor);
    // Checked before the kind, because the sums below rely on it: "hdmi" with 5 would otherwise
    // become 4, which is the first UVC source.
    if (n < 1 || n > 4)
        return ZantorInfo::videoNone;
    if (kind == zantor_names::videoKindHdmi)
        return ZantorInfo::VideoSourceType (n - 1);
    // Reverses the subtraction in videoSourceToTexts: connector 2 becomes value 5, which is sent
    // as "2" again.
    if (kind == zantor_names::videoKindUvc)
        return ZantorInfo::VideoSourceType (n + 3);
    return ZantorInfo::videoNone;
}
