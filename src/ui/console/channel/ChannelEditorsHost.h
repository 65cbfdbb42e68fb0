#pragma once

// The editors inside the channel configuration pop-up's pages: each model page gets its
// source processing page, its processor chain view, its channel effects panel and (for the
// four- and two-channel consoles) its page dots in the places it keeps for them.
// The editors bind themselves to the pop-up's channel; the host only builds, places and
// wires them, and goes before the pop-up does. A model page's editors are built when that
// page is first shown or one of them is asked for: a user meets one model at a time. The
// processor chain view and the effects panel wait longer, until their place in the page is
// first shown (a processor or an effect opened) or they are asked for: many openings of a
// channel never reach them. Built late, each reads the channel's state as it is then.
// Message thread only.

#include "ui/console/channel/ChanConfigModelPages.h"
#include "ui/console/channel/ChanConfigPopup.h"
#include "ui/console/processors/ChannelEffects.h"
#include "ui/console/processors/ChannelProcessorComp.h"
#include "ui/console/processors/PageDots.h"
#include "ui/console/source/SrcProcessingPages.h"

#include <memory>
#include <vector>

/** What the editors take from the main component and the engine; none of it is owned. */
struct ChannelEditorsContext
{
    SyncTree& tree;
    sigslot::signal<bool>& showDeletePresetDialog;
    sigslot::signal<>& deletePresetConfirmed;
    sigslot::signal<bool>& showAdvancedOffDialog;
    sigslot::signal<>& advancedOffConfirmed;
    sigslot::signal<>& savePresetRequested;
    TdSyncTypes::FxPresets& presets;
    Property_Base<BaseSessionInfo::UID>& selectedDevice;
    Property_Base<HalvexUIMode>& uiMode;
    CorvanePropertyEngine& engine;
};

class ChannelEditorsHost : private juce::ComponentListener
{
public:
    /** Builds nothing yet: each page's editors come with buildFor or their accessors. */
    ChannelEditorsHost (ChanConfigPopup& popup, const ChannelEditorsContext& context);
    ~ChannelEditorsHost() override;

    /** Builds and places the editors of one of the pop-up's pages, once. */
    void buildFor (const ChanConfigCompBase& page);

    SrcProcessingHalvex& getHalvexProcessing();
    SrcProcessingBrisko& getBriskoProcessing();
    SrcProcessingQuelby& getQuelbyProcessing();
    /** Returns the effects panel placed in `page`, built first if it is not yet. */
    ChannelEffects& getEffects (const ChanConfigCompBase& page);
    /** Returns the processor chain view placed in `page`, built first if it is not yet. */
    ChannelProcessorComp& getProcessorChain (const ChanConfigCompBase& page);
    PageDotsHalvex& getHalvexPageDots();
    PageDotsBrisko& getBriskoPageDots();

private:
    /** One page's own signals: the overwrite question its preset list asks. */
    struct PageWiring
    {
        sigslot::signal<bool> showOverwriteDialog;
        PresetSelector::OverwriteRequest overwriteRequest;
        std::unique_ptr<SrcProcessingInputs> inputs;
        std::vector<sigslot::scoped_connection> connections;
    };

    /** A page's views that are built when their place is first shown. */
    struct LateViews
    {
        std::unique_ptr<ChannelProcessorComp> chain;
        std::unique_ptr<ChannelEffects> effects;
    };

    std::unique_ptr<SrcProcessingInputs> makeInputs (ChanConfigCompBase& page, PageWiring& wiring);
    void wireOverwriteDialog (ChanConfigHalvexBriskoShared& page, PageWiring& wiring);
    /** Lets the page's processor and effects places build their views when first shown. */
    void buildViewsWhenShown (ChanConfigCompBase& page);
    ChannelProcessorComp& buildProcessorChain (ChanConfigCompBase& page);
    ChannelEffects& buildEffects (ChanConfigCompBase& page);
    LateViews& lateViewsOf (const ChanConfigCompBase& page);
    ChanConfigCompBase& ownPage (const ChanConfigCompBase& page);
    void componentVisibilityChanged (juce::Component& place) override;
    void buildHalvex();
    void buildBrisko();
    void buildQuelby();

    ChanConfigPopup& popup;
    ChannelEditorsContext context;
    PageWiring halvexWiring, briskoWiring, quelbyWiring;
    std::unique_ptr<SrcProcessingHalvex> halvexProcessing;
    std::unique_ptr<SrcProcessingBrisko> briskoProcessing;
    std::unique_ptr<SrcProcessingQuelby> quelbyProcessing;
    LateViews halvexViews, briskoViews, quelbyViews;
    std::unique_ptr<PageDotsHalvex> halvexDots;
    std::unique_ptr<PageDotsBrisko> briskoDots;

    JUCE_DECLARE_NON_COPYABLE (ChannelEditorsHost)
};
