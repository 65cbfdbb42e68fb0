#include "ui/settings/SettingsPage.h"

#include "core/DeviceClasses.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/wireless/Pellan2Settings.h"

SettingsPage::SettingsPage (Session& session, sigslot::signal<>& startDiagnostics, Pellan2DiskFormatter& diskFormatter)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (true);
    pellan2Page = std::make_unique<Pellan2Settings> (session, startDiagnostics, powerTargetKey, diskFormatter, pageHidden);
    content.addChildComponent (*pellan2Page);
    pellan2Page->addComponentListener (this);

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
    // Every page lets go of its device before anything here goes.
    pellan2Page->deviceKey.set (emptySessionKey);
}

void SettingsPage::showDevice (UID key)
{
    const auto c = key.deviceClass;
    const bool pellan2 = c == DeviceClass::pellan2Rx || c == DeviceClass::pellan2Tx;
    pellan2Page->setVisible (pellan2);
    pellan2Page->deviceKey.set (pellan2 ? key : emptySessionKey);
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
    for (auto* page : {(juce::Component*)pellan2Page.get()})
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
