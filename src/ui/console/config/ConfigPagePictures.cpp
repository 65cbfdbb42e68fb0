/*
 * Draws the larger illustrations of the settings pages as SVG text and parses the text into a
 * drawable. A picture value selects either a fixed body or one of two generators, which compute
 * the meter bars and the coloured record button; both kinds get their root element from the same
 * wrapper. Each call builds and parses the text again, and the caller owns the result.
 */
#include "ui/console/config/ConfigPagePictures.h"

namespace
{
juce::String configPictureSvg (int w, int h, const juce::String& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + juce::String (w) + " " + juce::String (h) + "\" width=\"" + juce::String (w) + "\" height=\"" + juce::String (h) + "\">" + body + "</svg>";
}

/** Eight meter bars on black; the broadcast style adds dBFS ticks beside each bar and a
    gain reduction bar, the default style a unity line and even grid lines. */
juce::String configMetersSvg (bool broadcast)
{
    // SVG paints in document order, so the background must come first and whatever is appended
    // later lies over it.
    juce::String body = R"(<rect x="0" y="0" width="178" height="130" rx="6" fill="#000000"/>)";
    if (!broadcast)
        body << R"(<defs><linearGradient id="m" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="#24FF00"/>)"
             << R"(<stop offset="0.7" stop-color="#FFE600"/><stop offset="1" stop-color="#FF0000"/></linearGradient></defs>)";

    // One height per bar; the loop below needs all eight. Bars stand on y = 118: the third has x =
    // 12 + 2 * 20 = 52 and y = 118 - 104 = 14, level with the topmost tick or grid line.
    const int heights[] = {92, 70, 104, 58, 84, 98, 66, 78};
    for (int i = 0; i < 8; ++i)
    {
        const int x = 12 + i * 20;
        const int h = heights[i];
        body << "<rect x=\"" << x << "\" y=\"" << (118 - h) << "\" width=\"9\" height=\"" << h << "\" fill=\""
             << (broadcast ? "#24FD02" : "url(#m)") << "\"/>";
        if (broadcast)
            for (int t = 0; t < 5; ++t)
                body << "<rect x=\"" << (x + 11) << "\" y=\"" << (14 + t * 24) << "\" width=\"4\" height=\"1\" fill=\"#FFFFFF\"/>";
    }

    if (broadcast)
        body << R"(<text x="4" y="10" font-size="7" fill="#FFFFFF">dBFS</text>)";
    else
    {
        // Drawn after the bars, so the lines cross over them, at y = 14, 40, 66, 92 and 118, the
        // last on the bars' base.
        for (int t = 0; t < 5; ++t)
            body << "<rect x=\"8\" y=\"" << (14 + t * 26) << "\" width=\"162\" height=\"1\" fill=\"#5F5F5F\"/>";
        body << R"(<rect x="8" y="38" width="162" height="2" fill="#FFFFFF"/>)";
    }
    return configPictureSvg (178, 130, body);
}

// The colour goes straight into a fill attribute, so it must be a valid SVG colour. An equal disc
// with a clear-to-black gradient covers the coloured one to shade its rim. The gradient's centre
// sits slightly high, at y = 59.5, so the shade is about 0.42 at the top edge and the full 0.7 at
// the bottom.
juce::String configRecButtonSvg (const char* colour)
{
    juce::String body;
    body << R"(<defs><radialGradient id="r" cx="0.5" cy="0.45" r="0.55"><stop offset="0.55" stop-color="#000000" stop-opacity="0"/>)"
         << R"(<stop offset="1" stop-color="#000000" stop-opacity="0.7"/></radialGradient></defs>)"
         << R"(<circle cx="64.5" cy="64.5" r="63" fill="#1A1A1A"/><circle cx="64.5" cy="64.5" r="50" fill=")" << colour << R"("/>)"
         << R"svg(<circle cx="64.5" cy="64.5" r="50" fill="url(#r)"/><circle cx="64.5" cy="64.5" r="18" fill="#FFFFFF" fill-opacity="0.85"/>)svg";
    return configPictureSvg (129, 129, body);
}

juce::String configPagePictureSvg (ConfigPagePicture picture)
{
    switch (picture)
    {
    case ConfigPagePicture::defaultMeters:
        return configMetersSvg (false);
    case ConfigPagePicture::broadcastMeters:
        return configMetersSvg (true);
    case ConfigPagePicture::fingertip:
        return configPictureSvg (70, 103, R"(<path d="M24 100 V30 Q24 20 32 20 Q40 20 40 30 V58 L58 62 Q66 64 66 72 L64 100" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>)"
                                          R"(<path d="M28 34 Q32 30 36 34" fill="none" stroke="#FFFFFF" stroke-width="2"/>)");
    case ConfigPagePicture::vibrationArcs:
        // The outer arc's control point lies above the box at y = -6, but the curve itself peaks
        // at y = 7 and stays inside.
        return configPictureSvg (41, 33, R"(<path d="M6 26 Q20 6 35 26" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>)"
                                         R"(<path d="M13 29 Q20 18 28 29" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>)"
                                         R"(<path d="M1 20 Q20 -6 40 20" fill="none" stroke="#FFFFFF" stroke-width="2" stroke-linecap="round"/>)");
    case ConfigPagePicture::clock:
        return configPictureSvg (32, 33, R"(<circle cx="16" cy="17" r="14" fill="none" stroke="#FFFFFF" stroke-width="3"/>)"
                                         R"(<path d="M16 9 V17 L22 21" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>)");
    case ConfigPagePicture::recButtonStop:
        return configRecButtonSvg ("#42FF00");
    case ConfigPagePicture::recButtonPause:
        return configRecButtonSvg ("#FFC700");
    }
    // A value outside the enumerators ends here; the empty text does not parse, so the maker
    // returns null.
    return {};
}
} // namespace

std::unique_ptr<juce::Drawable> makeConfigPagePicture (ConfigPagePicture picture)
{
    if (auto xml = juce::parseXML (configPagePictureSvg (picture)))
        return juce::Drawable::createFromSVG (*xml);
    return {};
}
