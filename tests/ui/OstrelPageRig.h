#pragma once

// The Ostrel page and the transmitter pairing rows over the real engine: emulated Ostrel
// and Lumeo units on the virtual HID backend, the transmitters a receiver reports getting
// slots of their own (class 19 or 20) from the session, as they do in the running program.

#include "WirelessPageRig.h"

#include "RecordingDesktopOpener.h"
#include "devices/OstrelRx.h"
#include "devices/WirelessRxDevice.h"
#include "devices/WirelessTxThruDevice.h"
#include "ui/wireless/OstrelSettings.h"
#include "ui/wireless/WirelessTxPairing.h"
#include "ui/wireless/WirelessVolumeButton.h"

namespace ostrel_page_testing
{
constexpr uint16_t ostrelReceiverProduct = 70;    // class 7
constexpr uint16_t ostrelTransmitterProduct = 68; // class 8
constexpr uint16_t lumeoReceiverProduct = 106;    // class 15

/** The data bytes of the unit's writes of parameter `id`, oldest first. */
inline std::vector<int> writtenBytes (const emulators::WirelessUnitEmulator& unit, uint8_t id)
{
    std::vector<int> values;
    for (const auto& w : unit.parameterWrites())
        if (w.id() == id && w.bytes.size() > 2)
            values.push_back (w.bytes[2]);
    return values;
}
} // namespace ostrel_page_testing

class OstrelPageRig : public WirelessPageRig
{
protected:
    ~OstrelPageRig() override { ostrel.reset(); }

    OstrelSettings& makeOstrelPage()
    {
        if (engine == nullptr)
            startEngine();
        ostrel = std::make_unique<OstrelSettings> (session(), startDiagnostics, powerTarget, pageHidden);
        ostrel->setInformationSite (&informationSite, opener);
        ostrel->setSize (900, OstrelSettings::pageHeight);
        return *ostrel;
    }

    void showOstrel (UID key)
    {
        ostrel->deviceKey.set (key);
        ostrel->setSize (900, ostrel->getHeight());
    }

    WirelessRxDevice& receiverOf (UID rx) { return dynamic_cast<WirelessRxDevice&> (*slotOf (rx).device); }

    WirelessTxThruDevice& relayedOf (UID rx, int index)
    {
        return dynamic_cast<WirelessTxThruDevice&> (receiverOf (rx).transmitters[(size_t)index]->transmitter());
    }

    /** The receiver reports transmitter `index` (0 or 1) present, of type `type` and named
        `name`; returns the slot key the session gives it. */
    UID reportTransmitter (UID rx, int index, uint16_t type, const juce::String& name = {})
    {
        auto& tx = relayedOf (rx, index);
        tx.transmitterType.set (type);
        tx.deviceName.set (name);
        receiverOf (rx).transmitters[(size_t)index]->connected.set (true);
        testing_support::deliverPostedMessages();
        return {rx.id, index == 0 ? DeviceClass::relayedTx1 : DeviceClass::relayedTx2};
    }

    /** The receiver answers its poll of transmitter `index` with this status; the object
        takes it as the unit's own values (nothing is written back). */
    void reportStatus (UID rx, int index, uint16_t type, uint8_t gainwiseMode, uint8_t gainwiseLevel)
    {
        std::vector<uint8_t> status (34, 0);
        status[0] = 7; // a serial number
        status[8] = 0x13, status[9] = 0x02;
        status[23] = (uint8_t)(type & 0xff), status[24] = (uint8_t)(type >> 8);
        status[25] = gainwiseMode;
        status[27] = gainwiseLevel;
        unitOf (rx).setParameter ((uint8_t)(WirelessTxThruDevice::statusParameterBase + index), status);
        // A status read soon after a failed one (the plug-in poll found none) is held off
        // for a while of the object's clock (the system's here): wait until it is over, once.
        if (!relayedOf (rx, index).refreshFromDevice (true))
        {
            EXPECT_TRUE (testing_support::runMessageLoopUntil ([&]
                                                               { return !relayedOf (rx, index).isStatusHeldOff(); },
                                                               (int)WirelessTxThruDevice::statusHoldOffMs + 2000));
            EXPECT_TRUE (relayedOf (rx, index).refreshFromDevice (true)) << "the receiver answered the status poll";
        }
        testing_support::deliverPostedMessages();
    }

    void reportAbsent (UID rx, int index)
    {
        receiverOf (rx).transmitters[(size_t)index]->connected.set (false);
        testing_support::deliverPostedMessages();
    }

    Property_Base<juce::String> informationSite{"https://info.example"};
    testing_support::RecordingDesktopOpener opener;
    std::unique_ptr<OstrelSettings> ostrel;
};
