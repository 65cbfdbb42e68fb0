#pragma once

// The settings pages of the Ostrel, Lumeo and Varnel wireless families and the transmitter
// pairing row of the receivers, as the settings container holds them: each follows a device
// key that the container sets while it is shown. They are stand-ins that show nothing yet
// (no height of their own); their own pages replace them.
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

/** The Ostrel receiver and transmitter page (classes 7 and 8). */
class OstrelSettings : public KeyedStandInPage
{
public:
    using KeyedStandInPage::KeyedStandInPage;
};

/** The Lumeo receiver page (class 15); changes its own height with its transmitter rows. */
class LumeoSettings : public KeyedStandInPage
{
public:
    using KeyedStandInPage::KeyedStandInPage;
};

/** The page of the Varnel, Pellan3 and Dolvar units (classes 10 to 14); changes its own
    height with its transmitter rows. */
class VarnelSettings : public KeyedStandInPage
{
public:
    using KeyedStandInPage::KeyedStandInPage;
};

/** The pairing row of a receiver's transmitter slot 0 or 1, shown beside the header. */
class WirelessTxPairing : public KeyedStandInPage
{
public:
    WirelessTxPairing (Session& session, int transmitterSlot);

    /** Returns the transmitter slot given to the constructor. */
    int getTransmitterSlot() const noexcept { return transmitterSlot; }

private:
    const int transmitterSlot;
};
