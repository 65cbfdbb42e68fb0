#pragma once

// The words the switcher uses for its settings ("fade", "chroma", "stream_high") and the
// enumerations the model keeps them as. Each table is an ordered multi-map from the value
// to its texts, built once on first use and never changed, so any thread may read it.
// A value's first text is the one sent; every text of a value is understood.

#include "switcher/ZantorInfo.h"

#include <juce_core/juce_core.h>

#include <map>
#include <optional>
#include <utility>

/** A value-to-texts table; a value's texts keep the order they were entered in. */
using ZantorTextTable = std::multimap<int, juce::String>;

/** Returns the first text entered for `value`, or an empty text when it has none. */
juce::String textForValue (const ZantorTextTable& table, int value);

/** Returns the value that `text` was entered for, or nothing when no entry matches. */
std::optional<int> valueForText (const ZantorTextTable& table, const juce::String& text);

/** Returns the text table of an enumeration that travels as text (specialised below). */
template <typename Enum>
const ZantorTextTable& zantorTextTable();

template <>
const ZantorTextTable& zantorTextTable<MultiLayerSource::Type>();
template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::WhenFinishedType>();
template <>
const ZantorTextTable& zantorTextTable<NimblPad::PressModeType>();
template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::LanguageType>();
template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::SwitchingModeType>();
template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::OnAirModeType>();
template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::HdmiOutputType>();
template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::KeyModeType>();
template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::TransitionType>();
template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::TransitionSubType>();
template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::StreamQuality>();
template <>
const ZantorTextTable& zantorTextTable<ZantorInfo::LogoJustification>();

/** Returns the text sent for an enumeration value (empty for a value without one). */
template <typename Enum>
juce::String toZantorText (Enum value)
{
    return textForValue (zantorTextTable<Enum>(), (int)value);
}

/** Returns the enumeration value a text names, or nothing when the text is unknown. */
template <typename Enum>
std::optional<Enum> fromZantorText (const juce::String& text)
{
    if (const auto value = valueForText (zantorTextTable<Enum>(), text))
        return Enum (*value);
    return std::nullopt;
}

/** Returns the transition text used where none is given ("fade"). */
const juce::String& defaultTransitionText();

/** Returns the two texts a video source travels as: kind ("hdmi", "uvc", "none") and
    connector number ("1" to "4"; "0" for none). */
std::pair<juce::String, juce::String> videoSourceToTexts (ZantorInfo::VideoSourceType source);

/** Returns the video source two texts name; nothing when either text is empty (the
    member then stays as it is). An unknown kind or a number outside 1 to 4 gives none. */
std::optional<ZantorInfo::VideoSourceType> videoSourceFromTexts (const juce::String& kind, const juce::String& number);
