#pragma once

// The overview of the pads of the bank the console shows, beside the source setup of a
// channel fed by the sound pads: a coloured tile per pad with its type icon, and the pad's
// name beside it. It only reads; it writes nothing. Message thread only.

#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncPads.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class ChanPadsDisplay : public juce::Component, public SyncPropertyBase<int>::Listener, public SyncArray::Indexed<TdSyncTypes::Pad>::Listener
{
public:
    using PadSet = SyncArray::Indexed<TdSyncTypes::Pad>;
    static constexpr int maxSlots = 8;

    /** Builds the display of `padsPerBank` pads over the console's pad set and selected
        bank (both outlive the display). */
    ChanPadsDisplay (PadSet& pads, SyncPropertyBase<int>& selectedBank, int padsPerBank);
    ~ChanPadsDisplay() override;

    /** Rebuilds the slots from the console data and repaints. */
    void refresh();

    /** Lays out tiles, labels and icon areas. */
    void resized() override;
    /** Paints the tiles and their icons. */
    void paint (juce::Graphics& g) override;

    /** Returns the pads per bank. */
    int getPadsPerBank() const noexcept { return padsPerBank; }

    /** One slot as laid out and shown. */
    struct Slot
    {
        juce::Rectangle<int> tile, iconArea;
        std::unique_ptr<juce::Drawable> icon;
        juce::Label label;
        juce::Colour colour;
        /** The pad shown (null when the slot's pad does not exist). */
        PadSet::Record pad;
    };

    /** Returns slot `index` (0 to 7). */
    const Slot& getSlot (int index) const { return slots[(size_t)index]; }

    /** Returns the type icon for a pad type in black, or null for the empty and unknown types. */
    static std::unique_ptr<juce::Drawable> makePadTypeIcon (TdSyncTypes::Pad::PadTypeIds type);

private:
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void elementsChanged (PadSet& collection) override;

    PadSet& pads;
    SyncPropertyBase<int>& selectedBank;
    const int padsPerBank;
    std::array<Slot, maxSlots> slots;
    RecordBinding bankListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChanPadsDisplay)
};

/** The four-channel console's display: 8 pads per bank. */
class ChanPadsDisplayHalvex : public ChanPadsDisplay
{
public:
    ChanPadsDisplayHalvex (PadSet& pads, SyncPropertyBase<int>& selectedBank)
        : ChanPadsDisplay (pads, selectedBank, 8)
    {
    }
};

/** The two-channel console's display: 6 pads per bank. */
class ChanPadsDisplayBrisko : public ChanPadsDisplay
{
public:
    ChanPadsDisplayBrisko (PadSet& pads, SyncPropertyBase<int>& selectedBank)
        : ChanPadsDisplay (pads, selectedBank, 6)
    {
    }
};
