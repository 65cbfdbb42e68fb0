#pragma once

// The Varnel page family over the real engine: emulated Varnel (88, 86), Pellan3 (97, 95)
// and Dolvar (99) units on the virtual HID backend, and the transmitters a receiver reports
// getting slots of their own (class 19 or 20) from the session, as in the running program.

#include "OpenAlert.h"
#include "OstrelPageRig.h"

#include "ui/common/HpfControl.h"
#include "ui/wireless/VarnelRoutingPopup.h"
#include "ui/wireless/VarnelSettings.h"
#include "ui/wireless/WirelessGainButtons.h"

namespace varnel_page_testing
{
constexpr uint16_t varnelReceiverProduct = 88;     // class 10
constexpr uint16_t varnelTransmitterProduct = 86;  // class 11
constexpr uint16_t pellan3TransmitterProduct = 95; // class 12
constexpr uint16_t pellan3ReceiverProduct = 97;    // class 13
constexpr uint16_t dolvarProduct = 99;             // class 14

using testing_support::openAlert;

/** Returns the message of an alert (its accessible text is the title, ". " and the message). */
inline juce::String alertMessage (juce::AlertWindow& alert)
{
    return alert.getDescription().fromFirstOccurrenceOf (". ", false, false);
}

/** Returns the alert's button with this text, or nullptr. */
inline juce::TextButton* alertButton (juce::AlertWindow& alert, const juce::String& text)
{
    for (auto* child : alert.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
            return b;
    return nullptr;
}

/** Answers the open alert with the button of this text and lets its callback run. */
inline bool answerAlert (const juce::String& text)
{
    auto* alert = openAlert();
    if (alert == nullptr)
        return false;
    auto* b = alertButton (*alert, text);
    if (b == nullptr)
        return false;
    b->triggerClick();
    testing_support::deliverPostedMessages();
    return true;
}

/** Returns the call-out box on the desktop, or nullptr. */
inline juce::CallOutBox* openCallOut()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)))
            return box;
    return nullptr;
}
} // namespace varnel_page_testing

class VarnelPageRig : public OstrelPageRig
{
protected:
    ~VarnelPageRig() override
    {
        varnel.reset();
        closeCallOuts();
    }

    VarnelSettings& makeVarnelPage()
    {
        if (engine == nullptr)
            startEngine();
        varnel = makeVarnelSettings (session(), startDiagnostics, powerTarget, engine->getPellan2DiskFormatter(), pageHidden);
        varnel->setInformationSite (&informationSite, opener);
        return *varnel;
    }

    void showVarnel (UID key)
    {
        varnel->deviceKey.set (key);
        varnel->setSize (900, varnel->getHeight());
    }

    /** Plugs a unit whose poll is stopped, so only the page's writes reach its log. */
    UID plugQuiet (uint16_t product, const juce::String& serial)
    {
        const auto key = plugPellan2 (product, serial);
        deviceOf (key).pollingEnabled.set (false);
        unitOf (key).clearLog();
        return key;
    }

    bool shown (VarnelSettings::Row r) { return varnel->getRowControl (r).isVisible(); }
    juce::DrawableButton& drawableRow (VarnelSettings::Row r) { return dynamic_cast<juce::DrawableButton&> (varnel->getRowButton (r)); }

    std::unique_ptr<VarnelSettings> varnel;
};
