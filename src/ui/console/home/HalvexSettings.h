#pragma once

// The console page container (classes 1 to 3), as the settings container holds it: it
// covers the settings area while a console is selected and is told through `shown`. A
// stand-in that shows nothing yet; the console home pages replace it.
//
// Message thread only.

#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class HalvexSettings : public juce::Component
{
public:
    explicit HalvexSettings (Session& session);

    /** Follows the container's visibility, set after it is shown or hidden. */
    Property_Base<bool> shown{false};

    /** Fills the page with palette colour 32. */
    void paint (juce::Graphics& g) override;

private:
    Session& session;
};
