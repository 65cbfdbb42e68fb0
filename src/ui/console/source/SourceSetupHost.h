#pragma once

// The source setup of the channel configuration pop-up: one page per console model, built
// once, of which the selected console's is shown; the others stay hidden and idle. Each page
// has its own colour selector and channel colour signals. Message thread only.

#include "core/BaseSessionInfo.h"
#include "ui/console/source/SourceSetupPage.h"

#include <array>
#include <memory>

class SourceSetupHost : public juce::Component
{
public:
    /** Signals of one model's page, which its channel configuration page shares. */
    struct PageSignals
    {
        sigslot::signal<> closeColourSelector;
        sigslot::signal<juce::Colour> channelColourChanged;
    };

    /** Builds the three pages on the console's records; everything given outlives the host. */
    SourceSetupHost (SyncTree& tree, TdSyncTypes::Radio& radio, Property_Base<int>& selectedChannel, CorvanePropertyEngine& engine,
                     const SourceSetupConsoleContext& consoleContext, Property_Base<BaseSessionInfo::UID>& selectedDevice);
    ~SourceSetupHost() override;

    /** Shows the page of a device's class; none for a device that is not a console. */
    void showPageFor (BaseSessionInfo::UID key);

    void resized() override;

    /** Returns the page of a console class (1, 2 or 3). */
    SourceSetupBase& getPage (uint32_t deviceClass) { return *pages[(size_t)juce::jlimit (1, 3, (int)deviceClass) - 1]; }
    PageSignals& getSignals (uint32_t deviceClass) { return signals[(size_t)juce::jlimit (1, 3, (int)deviceClass) - 1]; }
    /** Returns the page shown, or null. */
    SourceSetupBase* getShownPage();

private:
    std::array<PageSignals, 3> signals;
    std::array<std::unique_ptr<SourceSetupBase>, 3> pages;
    sigslot::scoped_connection selectionConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceSetupHost)
};
