#pragma once

// The settings container and the microphone pages over the real engine: emulated USB
// microphones and interfaces (with capture endpoints for their inputs) and wireless units on
// the virtual HID backend, the session's slots and device objects between them and the
// pages. Clicks go through the component API; what reaches a unit is read from its log.

#include "MainComponentRig.h"

#include "emulators/audio/VirtualCaptureBackend.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/TranslationTable.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

class SettingsPageRig : public MainComponentRig
{
protected:
    SettingsPageRig()
    {
        installTranslationTable();
        startEngine();
        session().setCaptureVolumePlatform (&captureBackend);
    }

    ~SettingsPageRig() override
    {
        closeCallOuts();
        page.reset();
        component.reset();
        engine.reset();
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }

    /** Plugs a microphone or interface whose inputs range over `range`; waits until its
        device object is built, its inputs are open and its first reads are applied, and
        returns its key. */
    UID plugInput (uint16_t productId, const juce::String& serial, CaptureVolume::Range range = {-12.0f, 36.0f, 1.0f},
                   std::function<void (emulators::UsbMicEmulator&)> prepare = {})
    {
        const auto sibling = "usb-" + serial + ":1.1";
        auto endpoint = captureBackend.plug (sibling);
        endpoint->range = range;
        endpoint->levels.fill (range.minDb);
        endpoints.push_back (endpoint);
        mics.push_back (std::make_unique<emulators::UsbMicEmulator> (hidBackend, productId, 0x0100, serial, sibling));
        if (prepare)
            prepare (*mics.back());
        hid().scan();
        const auto key = makeDeviceKey (productId, mics.back()->deviceId());
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([this, key]
                                                           { return slotOf (key).device != nullptr && slotOf (key).audioInput.volumeAvailable.get(); }));
        // Its first reads are done and applied before the log is cleared for the test.
        settleDeviceRequests();
        mics.back()->clearRequests();
        return key;
    }

    /** Plugs a wireless unit and waits for its slot. */
    UID plugWireless (uint16_t productId, const juce::String& serial)
    {
        const auto key = plugUnit (productId, serial);
        EXPECT_TRUE (testing_support::runMessageLoopUntil ([this, key]
                                                           { return slotOf (key).uid == key; }));
        return key;
    }

    Session::DeviceSlot& slotOf (UID key) { return session().getDeviceState (key); }

    emulators::UsbMicEmulator& micOf (UID key)
    {
        for (auto& m : mics)
            if (m->deviceId() == key.id)
                return *m;
        throw std::runtime_error ("no such unit");
    }

    /** Builds the container 1000 x 700, as the page area would hold it. */
    SettingsPage& makePage()
    {
        page = std::make_unique<SettingsPage> (session(), hid(), *firmwareData, openFirmwareWindow, audioSetupOpen, startDiagnostics,
                                               engine->getPellan2DiskFormatter(), zantorUIMode, *settings);
        page->setSize (1000, 700);
        return *page;
    }

    /** Returns the unit's writes ("w6=0"...) since its log was cleared. */
    static std::vector<std::string> writesOf (const emulators::UsbMicEmulator& mic)
    {
        std::vector<std::string> writes;
        for (const auto& word : mic.describedRequests())
            if (word.rfind ("w", 0) == 0)
                writes.push_back (word);
        return writes;
    }

    /** Returns how often the unit received `word`. */
    static int countOf (const emulators::UsbMicEmulator& mic, const std::string& word)
    {
        const auto w = writesOf (mic);
        return (int)std::count (w.begin(), w.end(), word);
    }

    /** Waits until the unit received `word`. */
    static bool receives (const emulators::UsbMicEmulator& mic, const std::string& word)
    {
        return testing_support::runMessageLoopUntil ([&]
                                                     { return countOf (mic, word) > 0; });
    }

    /** Clicks a button the way a user's click ends (the click arrives as a message), waits
        until it did, and lets posted calls run. */
    static void click (juce::Button& button)
    {
        button.triggerClick();
        EXPECT_TRUE (testing_support::deliverPostedMessages());
    }

    /** Returns the call-out boxes on the desktop. */
    static int countCallOuts()
    {
        int n = 0;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)))
                n += box->isVisible() ? 1 : 0;
        return n;
    }

    /** Closes every call-out box left on the desktop. */
    static void closeCallOuts()
    {
        for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            if (auto* box = dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)))
                box->dismiss();
        testing_support::deliverPostedMessages();
    }

    emulators::VirtualCaptureBackend captureBackend;
    std::vector<std::shared_ptr<emulators::VirtualCaptureEndpoint>> endpoints;
    std::unique_ptr<FirmwareDataOTA> firmwareData = std::make_unique<FirmwareDataOTA> (false, juce::String(), juce::String(), juce::String(), false, false);
    sigslot::signal<> openFirmwareWindow, startDiagnostics;
    Property_Base<bool> audioSetupOpen{false};
    Property_Base<ZantorUIMode> zantorUIMode{ZantorUIMode::overview};
    std::unique_ptr<SettingsPage> page;
};
