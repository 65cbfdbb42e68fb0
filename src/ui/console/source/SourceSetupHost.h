#pragma once

// The source setup of the channel configuration pop-up: one page per console model, of which
// the selected console's is shown; the others stay hidden and idle. A model's page is built
// the first time a console of that model is selected and then kept: with no console, none
// is (two of them held 2 MB of pictures at start-up). Each page
// shares the colour signals of its model's channel configuration page: a press on it closes
// that page's colour selector, and the input colour it reports recolours that page's icon,
// swatch and dots. Message thread only.

#include "core/BaseSessionInfo.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/source/SourceSetupPage.h"

class ChanConfigPopup;

#include <array>
#include <memory>

class SourceSetupHost : public juce::Component
{
public:
    /** Follows the selection; the pages are built on the console's records and the pop-up's
        channel and model pages when first needed. Everything given outlives the host. */
    SourceSetupHost (SyncTree& tree, TdSyncTypes::Radio& radio, ChanConfigPopup& popup, CorvanePropertyEngine& engine,
                     const SourceSetupConsoleContext& consoleContext, Property_Base<BaseSessionInfo::UID>& selectedDevice);
    ~SourceSetupHost() override;

    /** Shows the page of a device's class; none for a device that is not a console. */
    void showPageFor (BaseSessionInfo::UID key);

    void resized() override;

    /** Returns the page of a console class (1, 2 or 3), built first if it is not yet. */
    SourceSetupBase& getPage (uint32_t deviceClass);
    /** Returns the page of a console class if it has been built, null otherwise. */
    SourceSetupBase* findPage (uint32_t deviceClass) const noexcept;
    /** Returns the page shown, or null. */
    SourceSetupBase* getShownPage();

private:
    SyncTree& tree;
    TdSyncTypes::Radio& radio;
    ChanConfigPopup& popup;
    CorvanePropertyEngine& engine;
    const SourceSetupConsoleContext consoleContext;
    std::array<std::unique_ptr<SourceSetupBase>, 3> pages;
    RecordBinding selectionBinding; // follows the selected console

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceSetupHost)
};
