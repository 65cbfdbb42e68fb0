#pragma once

// The button that opens the switcher's show import and export window, and whether that
// window is open (the scene builder dims itself meanwhile). The window is the show pages'.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

class ZantorShowButton : public juce::TextButton
{
public:
    ZantorShowButton (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, juce::Font font);

    /** True while the show window is open. */
    Property_Base<bool> windowOpen{false};

    juce::Font getFont() const { return font; }

private:
    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUID;
    juce::Font font;
};

/** Returns a new show button for the followed switcher; `font` is moved in. */
std::unique_ptr<ZantorShowButton> createShowButton (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, juce::Font font);
