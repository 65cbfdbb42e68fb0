#include "ui/settings/SettingsPage.h"

#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "core/Session.h"
#include "ui/wireless/LumeoSettings.h"
#include "ui/wireless/OstrelSettings.h"
#include "ui/wireless/Pellan2Settings.h"
#include "ui/wireless/WirelessTxPairing.h"

SettingsPage::SettingsPage (Session& s, sigslot::signal<>& startDiagnostics, Pellan2DiskFormatter& diskFormatter)
    : session (s)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (true);
    pellan2Page = std::make_unique<Pellan2Settings> (session, startDiagnostics, powerTargetKey, diskFormatter, pageHidden);
    content.addChildComponent (*pellan2Page);
    pellan2Page->addComponentListener (this);
    ostrelPage = std::make_unique<OstrelSettings> (session, startDiagnostics, powerTargetKey, pageHidden);
    content.addChildComponent (*ostrelPage);
    ostrelPage->addComponentListener (this);
    lumeoPage = makeLumeoSettings (session, startDiagnostics, powerTargetKey, diskFormatter, pageHidden);
    content.addChildComponent (*lumeoPage);
    // The Lumeo page changes its height with its transmitter sub-pages.
    lumeoPage->addComponentListener (this);
    for (int i = 0; i < 2; ++i)
    {
        txPairingRows[(size_t)i] = std::make_unique<WirelessTxPairing> (session, i);
        content.addChildComponent (*txPairingRows[(size_t)i]);
    }

    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false, false, false);
    addAndMakeVisible (viewport);

    connections.emplace_back (deviceKey.changed.connect ([this] (UID key)
                                                         { showDevice (key); }));
}

SettingsPage::~SettingsPage()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    connections.clear();
    pellan2Page->removeComponentListener (this);
    ostrelPage->removeComponentListener (this);
    lumeoPage->removeComponentListener (this);
    // Every page lets go of its device before anything here goes.
    pellan2Page->deviceKey.set (emptySessionKey);
    ostrelPage->deviceKey.set (emptySessionKey);
    lumeoPage->deviceKey.set (emptySessionKey);
    for (auto& row : txPairingRows)
        row->deviceKey.set (emptySessionKey);
}

void SettingsPage::setInformationSite (Property_Base<juce::String>& site, DesktopOpener& opener)
{
    ostrelPage->setInformationSite (&site, opener);
}

void SettingsPage::showDevice (UID key)
{
    const auto c = key.deviceClass;
    const bool pellan2 = c == DeviceClass::pellan2Rx || c == DeviceClass::pellan2Tx;
    pellan2Page->setVisible (pellan2);
    pellan2Page->deviceKey.set (pellan2 ? key : emptySessionKey);
    const bool ostrel = c == DeviceClass::ostrelRx || c == DeviceClass::ostrelTx;
    ostrelPage->setVisible (ostrel);
    ostrelPage->deviceKey.set (ostrel ? key : emptySessionKey);
    const bool lumeo = c == DeviceClass::lumeoRx;
    lumeoPage->setVisible (lumeo);
    lumeoPage->deviceKey.set (lumeo ? key : emptySessionKey);

    // The receivers that pair: the Ostrel and Lumeo ones, and the Varnel and Pellan3 ones
    // while out of their charging case.
    const bool pairing = c == DeviceClass::ostrelRx || c == DeviceClass::lumeoRx
                         || ((c == DeviceClass::varnelRx || c == DeviceClass::pellan3Rx) && !session.getWirelessState (key).nestraPresent.get());
    for (auto& row : txPairingRows)
    {
        row->setVisible (pairing);
        row->deviceKey.set (pairing ? key : emptySessionKey);
    }
    resized();
}

void SettingsPage::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));
}

void SettingsPage::resized()
{
    viewport.setBounds (getLocalBounds());
    const int width = viewport.getMaximumVisibleWidth();
    int y = 0;
    if (txPairingRows[0]->isVisible())
    {
        const int x1 = juce::jmin (width, 471), w1 = juce::jmin (width - x1, 208);
        txPairingRows[0]->setBounds (x1, 0, w1, pairingRowHeight);
        txPairingRows[1]->setBounds (x1 + w1, 0, juce::jmin (width - x1 - w1, 208), pairingRowHeight);
        y = pairingRowHeight;
    }
    for (auto* page : {(juce::Component*)pellan2Page.get(), (juce::Component*)ostrelPage.get(), (juce::Component*)lumeoPage.get()})
    {
        if (!page->isVisible())
            continue;
        page->setBounds (0, y, width, page->getHeight());
        y += page->getHeight();
    }
    content.setSize (width, y);
}

void SettingsPage::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // Pages set their own height when their device changes.
    juce::ignoreUnused (component);
    if (wasResized)
        resized();
}
