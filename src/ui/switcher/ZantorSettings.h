#pragma once

// The video switcher's settings page (class 29), as the settings container holds it: it
// follows the device key the container sets while it is shown. A stand-in that shows
// nothing yet; the switcher's settings pages replace it.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class ZantorSettings : public juce::Component
{
public:
    explicit ZantorSettings (Session& session);

    /** The shown switcher; the no-device key while hidden. */
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};

    /** Fills the page with palette colour 32. */
    void paint (juce::Graphics& g) override;

private:
    Session& session;
};
