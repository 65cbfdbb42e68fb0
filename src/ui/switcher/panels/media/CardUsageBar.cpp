/*
 * Draws the card line and keeps it in step with one switcher's card status. A change of the
 * window's key reaches deviceChanged, which swaps the signal connections and calls update; later
 * changes of the card's presence, name, total or used bytes call update directly. update turns the
 * status into values held in the component, and paint draws from those without reading the
 * session.
 */
#include "ui/switcher/panels/media/CardUsageBar.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorTitleBarIcons.h"

#include <cmath>

namespace
{
// A picture held in the program, drawn for it.
constexpr const char* cardBarIconSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="15" height="12" viewBox="0 0 15 12">
<path d="M0 0H11L15 4V12H0ZM2 2V5H3.5V2ZM5 2V5H6.5V2ZM8 2V5H9.5V2Z" fill="#1FD6EF"/>
</svg>)";
} // namespace

MediaLibraryPanel::uSDComponent::uSDComponent (Session& s, Property_Base<UID>& key)
    : session (s)
    , windowKey (key)
{
    cardIcon = ZantorTitleBarIcons::fromSvgText (cardBarIconSvg);
    // Until the window's key changes, the bar shows the no-card texts.
    cardBinding.followKeyChanges (windowKey, [this] (UID uid)
                                  { deviceChanged (uid); });
}

MediaLibraryPanel::uSDComponent::~uSDComponent()
{
    // Following stops first so that no key change can bind the bar again; the none key then drops
    // the card connections and returns before update.
    cardBinding.stopFollowing();
    deviceChanged (emptySessionKey);
}

void MediaLibraryPanel::uSDComponent::deviceChanged (UID key)
{
    // Clearing comes before the test for the none key, so that key unbinds too and the previous
    // switcher no longer triggers a refresh.
    cardBinding.clear();
    if (key == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (key);
    auto refresh = [this] (auto&&)
    { update(); };
    cardBinding.connect (info.diskPresent.changed, refresh);
    cardBinding.connect (info.diskName.changed, refresh);
    cardBinding.connect (info.diskTotal.changed, refresh);
    cardBinding.connect (info.diskUsed.changed, refresh);
    update();
}

void MediaLibraryPanel::uSDComponent::update()
{
    const auto key = windowKey.get();
    if (key != emptySessionKey)
    {
        auto& info = session.getZantorInfo (key);
        present = info.diskPresent.get();
        // Without a card the name, text and fraction keep their last values; paint tests present
        // before using them.
        if (present)
        {
            cardName = info.diskName.get().isNotEmpty() ? info.diskName.get() : juce::translate ("MICRO SD");
            const auto total = info.diskTotal.get();
            const auto used = info.diskUsed.get();
            // A total of 0 counts as empty instead of being divided by; used above total gives
            // more than 1, which getFillWidth limits.
            usedFraction = total == 0 ? 0.0f : (float)used / (float)total;
            usageText = formatSize (used) + " of " + formatSize (total) + " used";
        }
    }
    repaint();
}

juce::String MediaLibraryPanel::uSDComponent::formatSize (uint64_t bytes)
{
    constexpr uint64_t kb = 1024, mb = kb * 1024, gb = mb * 1024, tb = gb * 1024;
    const auto asFloat = (float)bytes;
    if (bytes >= tb)
        return juce::String::formatted ("%.1f TB", (double)(asFloat * std::ldexp (1.0f, -40)));
    if (bytes >= gb)
        return juce::String::formatted ("%.1f GB", (double)(asFloat * std::ldexp (1.0f, -30)));
    if (bytes >= mb)
        return juce::String::formatted ("%.1f MB", (double)(asFloat * std::ldexp (1.0f, -20)));
    // Kilobytes are cut, not rounded: 2047 bytes show as "1 KB", while 1572864 bytes show as "1.5
    // MB" through the branch above.
    if (bytes >= kb)
        return juce::String (bytes / kb) + " KB";
    return juce::String (bytes) + " bytes";
}

juce::Colour MediaLibraryPanel::uSDComponent::getFillColour() const
{
    return usedFraction >= 0.9f ? juce::Colour (0xffff0055) : juce::Colour (0xff1fd6ef);
}

int MediaLibraryPanel::uSDComponent::getFillWidth() const
{
    const int d = getWidth() - 14;
    // A used count above the total (or no total at all) must not draw past the track.
    const float scaled = (float)d * usedFraction;
    // The limit comes before the cast because a float outside int's range has no defined
    // conversion. At width 214 the track is 200: a fraction of 0.5 fills 100 pixels, 1.5 fills
    // 200.
    const int width = std::isfinite (scaled) ? (int)std::min (scaled, (float)d) : 0;
    return std::max (0, std::min (d, width));
}

void MediaLibraryPanel::uSDComponent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (!present)
    {
        g.setColour (juce::Colour (0xff6c6c6c));
        g.setFont (getZantorFontWithPointHeight (14.5f));
        g.drawText (juce::translate ("PLEASE INSERT A MICRO SD"), 0, 0, w, std::min (h, 13), juce::Justification::centredLeft, true);
        g.drawText (juce::translate ("CARD TO IMPORT MEDIA"), 0, 19, w, std::min (h - 19, 13), juce::Justification::centredLeft, true);
        return;
    }

    // Seven pixels stay free on each side; getFillWidth computes the same track width, so both
    // must change together.
    const int d = w - 14;
    const int top = std::min (h, 13);
    if (cardIcon != nullptr)
        cardIcon->drawWithin (g, juce::Rectangle<int> (7, 0, std::min (d, 16), top).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    g.setColour (juce::Colour (0xffb7b7b7));
    g.setFont (getZantorFontWithPointHeight (16.0f));
    g.drawFittedText (cardName, 33, 0, std::max (7 + d - 33, 0), top, juce::Justification::centredLeft, 1, 1.0f);

    g.setColour (juce::Colour (0xff375266));
    g.fillRect (7, 16, d, 4);
    g.setColour (getFillColour());
    g.fillRect (7, 16, getFillWidth(), 4);

    g.setColour (juce::Colour (0xff6c6c6c));
    g.setFont (getZantorFontWithPointHeight (14.0f));
    g.drawText (usageText, 7, 22, d, std::min (std::max (h - 22, 0), 12), juce::Justification::centredLeft, true);
}
