/*
 * Switches one covering window between three model pages as the selected device changes, and keeps
 * a single source setup component in the slot of the page that is current. A new device key
 * arrives through the record binding in onDeviceSelected, which picks the page, sets visibility,
 * re-places the source setup and lays out again. openChannel is the other way in: it sets the
 * channel property handed to the pages, then raises `showRequest`. `currentPage` owns nothing and
 * is cleared before the pages are destroyed.
 */
#include "ui/console/channel/ChanConfigPopup.h"

#include "sync/ThreadChecks.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/SupportedModels.h"
#include "ui/common/AppColours.h"
#include "ui/console/channel/ChanConfigModelPages.h"

ChanConfigPopup::ChanConfigPopup (SyncTree& tree, HidDevices& hid, Property_Base<BaseSessionInfo::UID>& selectedDevice,
                                  Property_Base<bool>& interfaceEnabled, Property_Base<int>& hostedDeviceType,
                                  sigslot::signal<>& advancedOff, sigslot::signal<>& deletePreset, sigslot::signal<>& savePreset)
    : CoveringDialog ("Channel Configuration", AppColours::get (3), true, &interfaceEnabled)
    , hidDevices (hid)
    , advancedOffConfirmed (advancedOff)
    , deletePresetConfirmed (deletePreset)
    , savePresetRequested (savePreset)
{
    halvexPage = std::make_unique<ChanConfigHalvex> (tree, showRequest, selectedChannel, selectedDevice, interfaceEnabled, hostedDeviceType);
    briskoPage = std::make_unique<ChanConfigBrisko> (tree, showRequest, selectedChannel, selectedDevice, interfaceEnabled, hostedDeviceType);
    quelbyPage = std::make_unique<ChanConfigQuelby> (tree, showRequest, selectedChannel, selectedDevice);
    // The pages are children of the window itself, not its content component: all three
    // keep their places and only the one of the selected model is visible.
    for (ChanConfigCompBase* page : std::initializer_list<ChanConfigCompBase*>{halvexPage.get(), briskoPage.get(), quelbyPage.get()})
        juce::Component::addChildComponent (page);

    // Comes last, because onDeviceSelected calls setVisible on all three pages without a null
    // check.
    selectionBinding.followKey (selectedDevice, [this] (BaseSessionInfo::UID key)
                                { onDeviceSelected (key); });
}

ChanConfigPopup::~ChanConfigPopup()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // No device change may reach onDeviceSelected once the pages start to go.
    selectionBinding.stopFollowing();
    // With no current page, placeSourceSetup finds no target and empties every slot, so none still
    // refers to the source setup when it is destroyed.
    currentPage = nullptr;
    placeSourceSetup();
    sourceSetup.reset();
    quelbyPage.reset();
    briskoPage.reset();
    halvexPage.reset();
}

void ChanConfigPopup::onDeviceSelected (BaseSessionInfo::UID key)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // A channel of a device that is gone (or no device at all) cannot stay open.
    const auto info = hidDevices.getDeviceInfo (key.id);
    if (!info.has_value())
    {
        showRequest (false);
        return;
    }

    // Starting from the current page lets an unrecognised model keep it: after a halvex console, a
    // device of family `none` leaves the halvex page up. If no page was ever chosen, this stays
    // null and all three are hidden.
    ChanConfigCompBase* page = currentPage;
    switch (consoleFamilyOf (info->productId))
    {
    case ConsoleFamily::halvex:
        page = halvexPage.get();
        break;
    case ConsoleFamily::brisko:
        page = briskoPage.get();
        break;
    case ConsoleFamily::quelby:
        page = quelbyPage.get();
        break;
    case ConsoleFamily::none:
        break;
    }

    currentPage = page;
    for (ChanConfigCompBase* p : std::initializer_list<ChanConfigCompBase*>{halvexPage.get(), briskoPage.get(), quelbyPage.get()})
        p->setVisible (p == currentPage);
    placeSourceSetup();
    resized();
}

void ChanConfigPopup::openChannel (int channel)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // If channel 3 is already selected, openChannel (3) tells the page directly; openChannel (5)
    // goes through the property.
    if (selectedChannel.get() != channel)
        selectedChannel.set (channel);
    else if (currentPage != nullptr)
        currentPage->setChannel (channel);
    showRequest (true);
}

void ChanConfigPopup::setSourceSetup (std::unique_ptr<juce::Component> sourceSetupToOwn)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Keeps the old component alive until its slot has let go of it; it is destroyed when this
    // function returns.
    auto previous = std::move (sourceSetup);
    sourceSetup = std::move (sourceSetupToOwn);
    placeSourceSetup();
}

void ChanConfigPopup::placeSourceSetup()
{
    PageSlot* target = nullptr;
    // The null test on the page matters: a null `currentPage` would equal the get() of an empty
    // page pointer.
    if (currentPage == halvexPage.get() && halvexPage != nullptr)
        target = &halvexPage->sourceSetupSlot;
    else if (currentPage == briskoPage.get() && briskoPage != nullptr)
        target = &briskoPage->sourceSetupSlot;
    else if (currentPage == quelbyPage.get() && quelbyPage != nullptr)
        target = &quelbyPage->sourceSetupSlot;

    // The other slots are emptied before the target is filled, so the component is never the
    // content of two slots.
    for (PageSlot* slot : {halvexPage != nullptr ? &halvexPage->sourceSetupSlot : nullptr,
                           briskoPage != nullptr ? &briskoPage->sourceSetupSlot : nullptr,
                           quelbyPage != nullptr ? &quelbyPage->sourceSetupSlot : nullptr})
        if (slot != nullptr && slot != target && slot->getContent() != nullptr)
            slot->setContent (nullptr);

    if (target != nullptr)
        target->setContent (sourceSetup.get());
}

void ChanConfigPopup::paint (juce::Graphics& g)
{
    // 0x99 is 153 of 255, so the cover is 60 % opaque.
    g.fillAll (AppColours::get (0).withAlpha ((juce::uint8)0x99));
}

void ChanConfigPopup::resized()
{
    CoveringDialog::resized();
    // A window 1000 wide puts the 780 wide page at x = 110; one 700 wide gives -40, and the page
    // sticks out equally on both sides.
    const int x = (getWidth() - ChanConfigCompBase::pageWidth) / 2;
    const int y = (getHeight() - ChanConfigCompBase::pageHeight) / 2;
    for (ChanConfigCompBase* page : std::initializer_list<ChanConfigCompBase*>{halvexPage.get(), briskoPage.get(), quelbyPage.get()})
        if (page != nullptr)
            page->setBounds (x, y, ChanConfigCompBase::pageWidth, ChanConfigCompBase::pageHeight);
}

void ChanConfigPopup::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent != this)
        return;
    for (ChanConfigCompBase* page : std::initializer_list<ChanConfigCompBase*>{halvexPage.get(), briskoPage.get(), quelbyPage.get()})
        page->closeColourSelector();
}
