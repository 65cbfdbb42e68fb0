#pragma once

// A Pellan2 page over the real engine: emulated Pellan2 units on the virtual HID backend,
// the session's slots and device objects between them and the page, the engine's disk
// formatter for the storage row. Clicks go through the component API.

#include "MainComponentRig.h"

#include "core/wireless/Pellan2DiskFormatter.h"
#include "devices/WirelessDevice.h"
#include "ui/shell/TranslationTable.h"
#include "ui/wireless/Pellan2Settings.h"
#include "ui/wireless/WirelessStorage.h"

#include <algorithm>
#include <memory>

namespace wireless_page_testing
{
/** The product ids of the Pellan2 units the rig plugs. */
constexpr uint16_t transmitterProduct = 45; // class 6
constexpr uint16_t receiverProduct = 46;    // class 5

/** Returns true when the unit heard a write of parameter id since its log was cleared. */
inline bool unitHeardWrite (const emulators::WirelessUnitEmulator& unit, uint8_t id)
{
    const auto writes = unit.parameterWrites();
    return std::any_of (writes.begin(), writes.end(), [id] (const auto& r)
                        { return r.id() == id; });
}

/** Clicks a button the way a user's click ends, and lets posted calls run. */
inline void clickButton (juce::Button& button)
{
    button.triggerClick();
    testing_support::deliverPostedMessages();
}
} // namespace wireless_page_testing

class WirelessPageRig : public MainComponentRig
{
protected:
    WirelessPageRig() { installTranslationTable(); }

    ~WirelessPageRig() override
    {
        page.reset();
        closeCallOuts();
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }

    /** Plugs a unit, returns its key; the unit's log starts empty. A transmitter is given its
        volume unless `giveVolume` is false, when the session is left to find it. */
    UID plugPellan2 (uint16_t productId, const juce::String& serial, bool giveVolume = true)
    {
        // A transmitter starts exposing its storage on arrival; on the rig's clock that switch
        // moves only when a test steps it, so a slow run never restarts a unit whose volume
        // the rig gave.
        session().setClock (clock);
        const auto key = plugUnit (productId, serial, false);
        // A Dolvar asks first whether an update waits: none does.
        units.back()->setIntegrityAnswers (false, false);
        hid().scan();
        settleDeviceRequests();
        // The unit's poll needs its battery and clock to read the rest.
        units.back()->setParameter (WirelessDevice::batteryParameter, {80});
        units.back()->setParameter (WirelessDevice::clockParameter, {0, 0, 0, 0x60});
        // A transmitter exposes its storage on arrival; give it its volume, as the session
        // would once it finds it.
        if (giveVolume && DeviceClass::isTransmitter (key.deviceClass))
            slotOf (key).wireless.storagePath.set (folder.dir.getFullPathName());
        units.back()->clearLog();
        return key;
    }

    /** The unit behind key, once the requests the pages made have reached every unit. */
    emulators::WirelessUnitEmulator& unitOf (UID key)
    {
        settleDeviceRequests();
        for (auto& u : units)
            if (u->deviceId() == key.id)
                return *u;
        throw std::runtime_error ("no such unit");
    }

    Session::DeviceSlot& slotOf (UID key) { return session().getDeviceState (key); }
    WirelessDevice& deviceOf (UID key) { return dynamic_cast<WirelessDevice&> (*slotOf (key).device); }

    /** The device reads every setting of its unit again; waits (bounded) until what it read
        is applied, since the read runs on the unit's own queue. */
    bool readAgain (UID key)
    {
        deviceOf (key).update();
        const bool applied = testing_support::runMessageLoopUntil ([&]
                                                                   { return !deviceOf (key).hasQueuedRequests(); });
        testing_support::deliverPostedMessages();
        return applied;
    }

    /** Builds the page 700 wide, as the settings container would. */
    Pellan2Settings& makePage()
    {
        if (engine == nullptr)
            startEngine();
        page = std::make_unique<Pellan2Settings> (session(), startDiagnostics, powerTarget, engine->getPellan2DiskFormatter(), pageHidden);
        page->setSize (700, 276);
        return *page;
    }

    /** Shows key on the page and lays it out at the container's width. */
    void showOnPage (UID key)
    {
        page->deviceKey.set (key);
        page->setSize (700, page->getHeight());
    }

    /** Closes every call-out box left on the desktop. */
    static void closeCallOuts()
    {
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* box = dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)))
                box->exitModalState (0);
        testing_support::deliverPostedMessages();
    }

    /** Returns the call-out boxes on the desktop. */
    static int countCallOuts()
    {
        int n = 0;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            n += dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)) != nullptr ? 1 : 0;
        return n;
    }

    sigslot::signal<> startDiagnostics;
    Property_Base<UID> powerTarget{emptySessionKey};
    Property_Base<bool> pageHidden{false};
    std::unique_ptr<Pellan2Settings> page;
};
