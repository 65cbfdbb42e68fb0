#pragma once

// The settings page of the Varnel wireless family as the settings container holds it: it
// follows a device key that the container sets while it is shown. It is a stand-in that
// shows nothing yet (no height of its own); its own page replaces it.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

/** A page that follows a device key and shows nothing. */
class KeyedStandInPage : public juce::Component
{
public:
    using UID = BaseSessionInfo::UID;

    explicit KeyedStandInPage (Session& session);

    /** The shown device; the no-device key while hidden. */
    Property_Base<UID> deviceKey{emptySessionKey};

protected:
    Session& session;
};

/** The page of the Varnel, Pellan3 and Dolvar units (classes 10 to 14); changes its own
    height with its transmitter rows. */
class VarnelSettings : public KeyedStandInPage
{
public:
    using KeyedStandInPage::KeyedStandInPage;
};
