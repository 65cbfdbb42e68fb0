#include "ui/switcher/settings/ZantorShowButton.h"

ZantorShowButton::ZantorShowButton (Session& s, Property_Base<BaseSessionInfo::UID>& uid, juce::Font f)
    : juce::TextButton (juce::translate ("Show").toUpperCase())
    , session (s)
    , deviceUID (uid)
    , font (std::move (f))
{
    juce::ignoreUnused (session, deviceUID);
    setSize (200, 55);
}

std::unique_ptr<ZantorShowButton> createShowButton (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, juce::Font font)
{
    return std::make_unique<ZantorShowButton> (session, deviceUID, std::move (font));
}
