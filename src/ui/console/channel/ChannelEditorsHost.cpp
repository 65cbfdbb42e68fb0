#include "ui/console/channel/ChannelEditorsHost.h"

#include "sync/ThreadChecks.h"

ChannelEditorsHost::ChannelEditorsHost (ChanConfigPopup& p, const ChannelEditorsContext& c)
    : popup (p)
    , context (c)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

void ChannelEditorsHost::buildFor (const ChanConfigCompBase& page)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    if (&page == &popup.getBriskoPage())
        buildBrisko();
    else if (&page == &popup.getQuelbyPage())
        buildQuelby();
    else
        buildHalvex();
}

void ChannelEditorsHost::buildHalvex()
{
    if (halvexProcessing != nullptr)
        return;
    auto& page = popup.getHalvexPage();
    halvexWiring.inputs = makeInputs (page, halvexWiring);
    wireOverwriteDialog (page, halvexWiring);
    halvexProcessing = std::make_unique<SrcProcessingHalvex> (*halvexWiring.inputs);
    page.processingSlot.setContent (halvexProcessing.get());
    halvexChain = makeProcessorChain (page);
    halvexEffects = std::make_unique<ChannelEffects> (context.tree, popup.selectedChannel, page.effectType);
    page.getEffectsSlot().setContent (halvexEffects.get());
    halvexDots = std::make_unique<PageDotsHalvex> (context.tree, popup.selectedChannel, page.channelColourChanged, page.channelSourceChanged);
    page.pageDotsSlot.setContent (halvexDots.get());
}

void ChannelEditorsHost::buildBrisko()
{
    if (briskoProcessing != nullptr)
        return;
    auto& page = popup.getBriskoPage();
    briskoWiring.inputs = makeInputs (page, briskoWiring);
    wireOverwriteDialog (page, briskoWiring);
    briskoProcessing = std::make_unique<SrcProcessingBrisko> (*briskoWiring.inputs);
    page.processingSlot.setContent (briskoProcessing.get());
    briskoChain = makeProcessorChain (page);
    briskoEffects = std::make_unique<ChannelEffects> (context.tree, popup.selectedChannel, page.effectType);
    page.getEffectsSlot().setContent (briskoEffects.get());
    briskoDots = std::make_unique<PageDotsBrisko> (context.tree, popup.selectedChannel, page.channelColourChanged, page.channelSourceChanged);
    page.pageDotsSlot.setContent (briskoDots.get());
}

void ChannelEditorsHost::buildQuelby()
{
    if (quelbyProcessing != nullptr)
        return;
    auto& page = popup.getQuelbyPage();
    quelbyWiring.inputs = makeInputs (page, quelbyWiring);
    quelbyProcessing = std::make_unique<SrcProcessingQuelby> (*quelbyWiring.inputs);
    page.processingSlot.setContent (quelbyProcessing.get());
    quelbyChain = makeProcessorChain (page);
    quelbyEffects = std::make_unique<ChannelEffects> (context.tree, popup.selectedChannel, page.effectType);
    page.getEffectsSlot().setContent (quelbyEffects.get());
}

SrcProcessingHalvex& ChannelEditorsHost::getHalvexProcessing()
{
    buildHalvex();
    return *halvexProcessing;
}

SrcProcessingBrisko& ChannelEditorsHost::getBriskoProcessing()
{
    buildBrisko();
    return *briskoProcessing;
}

SrcProcessingQuelby& ChannelEditorsHost::getQuelbyProcessing()
{
    buildQuelby();
    return *quelbyProcessing;
}

PageDotsHalvex& ChannelEditorsHost::getHalvexPageDots()
{
    buildHalvex();
    return *halvexDots;
}

PageDotsBrisko& ChannelEditorsHost::getBriskoPageDots()
{
    buildBrisko();
    return *briskoDots;
}

ChannelEditorsHost::~ChannelEditorsHost()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    for (ChanConfigCompBase* page : std::initializer_list<ChanConfigCompBase*>{&popup.getHalvexPage(), &popup.getBriskoPage(), &popup.getQuelbyPage()})
    {
        page->getEffectsSlot().setContent (nullptr);
        page->getProcessorSlot().setContent (nullptr);
    }
    popup.getHalvexPage().processingSlot.setContent (nullptr);
    popup.getBriskoPage().processingSlot.setContent (nullptr);
    popup.getQuelbyPage().processingSlot.setContent (nullptr);
    popup.getHalvexPage().pageDotsSlot.setContent (nullptr);
    popup.getBriskoPage().pageDotsSlot.setContent (nullptr);
    // The editors go before the signals and inputs they hold references to.
    halvexDots.reset();
    briskoDots.reset();
    halvexEffects.reset();
    briskoEffects.reset();
    quelbyEffects.reset();
    halvexChain.reset();
    briskoChain.reset();
    quelbyChain.reset();
    halvexProcessing.reset();
    briskoProcessing.reset();
    quelbyProcessing.reset();
}

ChannelEffects& ChannelEditorsHost::getEffects (const ChanConfigCompBase& page)
{
    buildFor (page);
    if (&page == &popup.getBriskoPage())
        return *briskoEffects;
    if (&page == &popup.getQuelbyPage())
        return *quelbyEffects;
    return *halvexEffects;
}

ChannelProcessorComp& ChannelEditorsHost::getProcessorChain (const ChanConfigCompBase& page)
{
    buildFor (page);
    if (&page == &popup.getBriskoPage())
        return *briskoChain;
    if (&page == &popup.getQuelbyPage())
        return *quelbyChain;
    return *halvexChain;
}

std::unique_ptr<ChannelProcessorComp> ChannelEditorsHost::makeProcessorChain (ChanConfigCompBase& page)
{
    // The chain edits the property engine's groups, which follow the configured channel.
    auto& e = context.engine;
    auto chain = std::make_unique<ChannelProcessorComp> (page.processorType, context.tree, popup.selectedChannel, page.closeColourSelector, e.deesser,
                                                         e.hpf, e.eq, e.pan, e.stereoSource, e.processing, e.eqModes, e.hostedDeviceType,
                                                         e.sourceIsUsb2Main);
    page.getProcessorSlot().setContent (chain.get());
    return chain;
}

std::unique_ptr<SrcProcessingInputs> ChannelEditorsHost::makeInputs (ChanConfigCompBase& page, PageWiring& wiring)
{
    return std::unique_ptr<SrcProcessingInputs> (new SrcProcessingInputs{
        context.tree, popup.selectedChannel, popup.showRequest, page.closeColourSelector, page.processorType, page.effectType,
        context.showDeletePresetDialog, context.deletePresetConfirmed, context.showAdvancedOffDialog, context.advancedOffConfirmed,
        context.savePresetRequested, wiring.showOverwriteDialog, wiring.overwriteRequest, context.presets, context.selectedDevice,
        context.uiMode, context.engine});
}

void ChannelEditorsHost::wireOverwriteDialog (ChanConfigHalvexBriskoShared& page, PageWiring& wiring)
{
    // The preset list asks with two actions and closes the question itself; the page's own
    // dialog asks it.
    wiring.connections.emplace_back (wiring.overwriteRequest.connect ([&page] (PresetSelector::Action overwrite, PresetSelector::Action cancel)
                                                                      { page.overwriteRequest (ChanConfigHalvexBriskoShared::OverwriteActions{overwrite, cancel}); }));
    wiring.connections.emplace_back (wiring.showOverwriteDialog.connect ([&page] (bool show)
                                                                         { page.getOverwriteDialog().visibility (show); }));
}
