#pragma once

// The Network page of the device configuration panel: the console's network settings as it
// reports them, read only, with a footer naming the console on which they are set. The
// addresses are shown exactly as the console holds them.
//
// Message thread only.

#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

template <typename T>
class SyncProperty;

namespace TdSyncTypes
{
class Network;
}

class NetworkInfo : public juce::Component,
                    private SyncPropertyBase<juce::String>::Listener,
                    private SyncPropertyBase<bool>::Listener
{
public:
    /** Rows 0 to 4 the addresses, 5 DHCP. */
    static constexpr int numRows = 6;

    /** The record outlives the page; the page writes nothing. */
    explicit NetworkInfo (TdSyncTypes::Network& network);
    ~NetworkInfo() override;

    const juce::Label& getNameLabel (int row) const noexcept { return names[(size_t)row]; }
    const juce::Label& getValueLabel (int row) const noexcept { return values[(size_t)row]; }
    const juce::Label& getFooter() const noexcept { return footer; }

    void resized() override;

protected:
    juce::Label footer;

private:
    void syncPropertyChanged (SyncPropertyBase<juce::String>& property) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void showText (int row, const juce::String& text);

    TdSyncTypes::Network& network;
    std::array<SyncProperty<juce::String>*, 5> addresses;
    std::array<juce::Label, numRows> names, values;
    RecordBinding textListeners;
    RecordBinding flagListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NetworkInfo)
};

/** The four-channel console's variant. */
class NetworkInfoHalvex final : public NetworkInfo
{
public:
    explicit NetworkInfoHalvex (TdSyncTypes::Network& network);
};

/** The two-channel console's variant. */
class NetworkInfoBrisko final : public NetworkInfo
{
public:
    explicit NetworkInfoBrisko (TdSyncTypes::Network& network);
};
