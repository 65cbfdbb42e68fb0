/*
 * Builds each model page's editors on first use, owns them, and puts them in the page's slots.
 * buildFor and the accessors lead to one build function per model, which makes the source
 * processing page at once, and the page dots where the model has them. The processor chain and the
 * effects panel come later, from componentVisibilityChanged or from getProcessorChain and
 * getEffects. All editors of a page share the pop-up's channel property and the page's own
 * signals. The destructor reaches into the pop-up's pages to empty their slots, so the pop-up must
 * outlive the host.
 */
#include "ui/console/channel/ChannelEditorsHost.h"

#include "sync/ThreadChecks.h"

// The context is copied, but it is a bundle of references: the struct passed in may go, the
// objects it names may not.
ChannelEditorsHost::ChannelEditorsHost (ChanConfigPopup& p, const ChannelEditorsContext& c)
    : popup (p)
    , context (c)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

void ChannelEditorsHost::buildFor (const ChanConfigCompBase& page)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Pages are told apart by address. Whatever is neither the brisko nor the quelby page counts
    // as halvex, here as in ownPage and lateViewsOf.
    if (&page == &popup.getBriskoPage())
        buildBrisko();
    else if (&page == &popup.getQuelbyPage())
        buildQuelby();
    else
        buildHalvex();
}

void ChannelEditorsHost::buildHalvex()
{
    // The processing page doubles as the "already built" mark for everything below, so a second
    // call adds no second listener or connection.
    if (halvexProcessing != nullptr)
        return;
    auto& page = popup.getHalvexPage();
    // The inputs come first and live in the wiring, since the processing page is built from a
    // reference to them.
    halvexWiring.inputs = makeInputs (page, halvexWiring);
    wireOverwriteDialog (page, halvexWiring);
    halvexProcessing = std::make_unique<SrcProcessingHalvex> (*halvexWiring.inputs);
    page.processingSlot.setContent (halvexProcessing.get());
    buildViewsWhenShown (page);
    halvexDots = std::make_unique<PageDotsHalvex> (context.tree, popup.selectedChannel, page.channelColourChanged, page.channelSourceChanged);
    page.pageDotsSlot.setContent (halvexDots.get());
}

void ChannelEditorsHost::buildBrisko()
{
    // Follows the same steps as buildHalvex, with this page's own wiring, so an overwrite question
    // raised here opens this page's dialog and not the other's.
    if (briskoProcessing != nullptr)
        return;
    auto& page = popup.getBriskoPage();
    briskoWiring.inputs = makeInputs (page, briskoWiring);
    wireOverwriteDialog (page, briskoWiring);
    briskoProcessing = std::make_unique<SrcProcessingBrisko> (*briskoWiring.inputs);
    page.processingSlot.setContent (briskoProcessing.get());
    buildViewsWhenShown (page);
    briskoDots = std::make_unique<PageDotsBrisko> (context.tree, popup.selectedChannel, page.channelColourChanged, page.channelSourceChanged);
    page.pageDotsSlot.setContent (briskoDots.get());
}

void ChannelEditorsHost::buildQuelby()
{
    if (quelbyProcessing != nullptr)
        return;
    auto& page = popup.getQuelbyPage();
    // This page gets no overwrite wiring and no page dots; its `connections` list stays empty.
    quelbyWiring.inputs = makeInputs (page, quelbyWiring);
    quelbyProcessing = std::make_unique<SrcProcessingQuelby> (*quelbyWiring.inputs);
    page.processingSlot.setContent (quelbyProcessing.get());
    buildViewsWhenShown (page);
}

SrcProcessingHalvex& ChannelEditorsHost::getHalvexProcessing()
{
    // Building first is what makes the dereference valid; once the page is built, the call returns
    // at its first test. The other four accessors work the same way.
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
        // The listener goes before the slots are emptied, so no visibility change can build a view
        // during teardown. For a page that was never built there is nothing to remove, and JUCE
        // ignores the call.
        page->getEffectsSlot().removeComponentListener (this);
        page->getProcessorSlot().removeComponentListener (this);
        page->getEffectsSlot().setContent (nullptr);
        page->getProcessorSlot().setContent (nullptr);
    }
    // Each slot lets go of its editor before the editor is destroyed below.
    popup.getHalvexPage().processingSlot.setContent (nullptr);
    popup.getBriskoPage().processingSlot.setContent (nullptr);
    popup.getQuelbyPage().processingSlot.setContent (nullptr);
    popup.getHalvexPage().pageDotsSlot.setContent (nullptr);
    popup.getBriskoPage().pageDotsSlot.setContent (nullptr);
    // The editors go before the signals and inputs they hold references to.
    halvexDots.reset();
    briskoDots.reset();
    for (auto* views : {&halvexViews, &briskoViews, &quelbyViews})
        views->effects.reset();
    for (auto* views : {&halvexViews, &briskoViews, &quelbyViews})
        views->chain.reset();
    // The wirings are declared ahead of the editors, so they are destroyed after this body, when
    // no editor is left to use their inputs and signals.
    halvexProcessing.reset();
    briskoProcessing.reset();
    quelbyProcessing.reset();
}

// Turns the caller's const reference into the pop-up's own mutable page by comparing addresses,
// which avoids a const_cast.
ChanConfigCompBase& ChannelEditorsHost::ownPage (const ChanConfigCompBase& page)
{
    if (&page == &popup.getBriskoPage())
        return popup.getBriskoPage();
    if (&page == &popup.getQuelbyPage())
        return popup.getQuelbyPage();
    return popup.getHalvexPage();
}

ChannelEditorsHost::LateViews& ChannelEditorsHost::lateViewsOf (const ChanConfigCompBase& page)
{
    if (&page == &popup.getBriskoPage())
        return briskoViews;
    if (&page == &popup.getQuelbyPage())
        return quelbyViews;
    return halvexViews;
}

ChannelEffects& ChannelEditorsHost::getEffects (const ChanConfigCompBase& page)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Ensures the page's other editors and its listeners exist too. If the effects place is
    // already visible, this call has built the panel and buildEffects just returns it.
    buildFor (page);
    return buildEffects (ownPage (page));
}

ChannelProcessorComp& ChannelEditorsHost::getProcessorChain (const ChanConfigCompBase& page)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    buildFor (page);
    return buildProcessorChain (ownPage (page));
}

void ChannelEditorsHost::buildViewsWhenShown (ChanConfigCompBase& page)
{
    for (PageSlot* place : {&page.getProcessorSlot(), &page.getEffectsSlot()})
    {
        // Runs once per page, thanks to the test at the top of each build function, so each place
        // has this listener once.
        place->addComponentListener (this);
        // A place the page has already shown gets its view now.
        if (place->isVisible())
            componentVisibilityChanged (*place);
    }
}

void ChannelEditorsHost::componentVisibilityChanged (juce::Component& place)
{
    // Hiding a place keeps its view, which is there again at the next showing. isVisible reads the
    // place's own flag, not whether the page around it is on screen.
    if (!place.isVisible())
        return;
    // The callback only names the place, so its page is found by comparing addresses. Later
    // showings end at the null test in the build function.
    for (ChanConfigCompBase* page : std::initializer_list<ChanConfigCompBase*>{&popup.getHalvexPage(), &popup.getBriskoPage(), &popup.getQuelbyPage()})
    {
        if (&place == &page->getProcessorSlot())
            buildProcessorChain (*page);
        else if (&place == &page->getEffectsSlot())
            buildEffects (*page);
    }
}

ChannelProcessorComp& ChannelEditorsHost::buildProcessorChain (ChanConfigCompBase& page)
{
    auto& views = lateViewsOf (page);
    if (views.chain == nullptr)
    {
        // The chain edits the property engine's groups, which follow the configured channel;
        // it reads them and the page's processor as they are now.
        auto& e = context.engine;
        views.chain = std::make_unique<ChannelProcessorComp> (page.processorType, context.tree, popup.selectedChannel, page.closeColourSelector,
                                                              e.deesser, e.hpf, e.eq, e.pan, e.stereoSource, e.processing, e.eqModes,
                                                              e.hostedDeviceType, e.sourceIsUsb2Main);
        page.getProcessorSlot().setContent (views.chain.get());
    }
    // The reference stays valid until the host is destroyed, as a view is never replaced once
    // built.
    return *views.chain;
}

ChannelEffects& ChannelEditorsHost::buildEffects (ChanConfigCompBase& page)
{
    auto& views = lateViewsOf (page);
    if (views.effects == nullptr)
    {
        views.effects = std::make_unique<ChannelEffects> (context.tree, popup.selectedChannel, page.effectType);
        page.getEffectsSlot().setContent (views.effects.get());
        // The panel follows later changes of the effect choice; the choice that opened its
        // place has been made already.
        views.effects->showEffect (page.effectType.get());
    }
    return *views.effects;
}

std::unique_ptr<SrcProcessingInputs> ChannelEditorsHost::makeInputs (ChanConfigCompBase& page, PageWiring& wiring)
{
    // The values are matched by position, so their order must follow the declaration of
    // SrcProcessingInputs. Several share a type, such as the two `signal<bool>` dialogs, and
    // swapping those would still compile. The two wiring signals are the page's own; the rest is
    // common to all pages except the page's colour selector, processor and effect.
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
    // One signal hands over the two actions, this one opens or closes the dialog. Both lambdas
    // hold the page by reference, and the scoped connections end with the wiring, so the page must
    // live at least that long.
    wiring.connections.emplace_back (wiring.showOverwriteDialog.connect ([&page] (bool show)
                                                                         { page.getOverwriteDialog().visibility (show); }));
}
