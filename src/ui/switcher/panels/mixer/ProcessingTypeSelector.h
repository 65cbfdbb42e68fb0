#pragma once

// The drop-down of the per-input processing panel's advanced view: closed it shows the
// processor being edited, open it lists the processors the input offers, each with its
// icon, name and ON/OFF mark. It keeps no model state: the panel feeds it the offered types
// and the on flags and it reads and writes the panel's selected type.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

/** The processors of an input's voice processing as the panel presents them. 0..6 are the
    seven processors, 8..10 the on/off-only tiles of a hosted device, 11 none; 7 is unused. */
enum SonvarProcessingType : int32_t
{
    highPassProcessing = 0,
    deesserProcessing = 1,
    noiseGateProcessing = 2,
    compressorProcessing = 3,
    eqProcessing = 4,
    exciterProcessing = 5,
    panningProcessing = 6,
    hostedNoiseGateProcessing = 8,
    hostedCompressorProcessing = 9,
    hostedExciterProcessing = 10,
    noProcessing = 11
};

/** Returns a processor's name ("HIGH PASS FILTER" .. "PANNING" for 0..6); empty otherwise. */
juce::String processingTypeName (int type);

class ProcessingTypeSelector : public juce::Component
{
public:
    /** One row of the popup: a processor's icon, name and ON/OFF mark. */
    class TypeItem : public juce::Component
    {
    public:
        explicit TypeItem (SonvarProcessingType type);
        ~TypeItem() override;

        const SonvarProcessingType type;
        Property_Base<bool> isOn{false};
        Property_Base<bool> isSelected{false};
        const juce::String name;

        void paint (juce::Graphics&) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        std::unique_ptr<juce::Drawable> selectedIcon;
        juce::Point<int> iconSize;
        std::vector<sigslot::scoped_connection> connections;
    };

    /** Reads and sets `selectedType` (the panel's). */
    explicit ProcessingTypeSelector (Property_Base<SonvarProcessingType>& selectedType);
    ~ProcessingTypeSelector() override;

    /** The types offered, in menu order; set by the panel. */
    Property_Base<std::vector<SonvarProcessingType>> types;
    /** Bit t set while processor t (0..6) is on; set by the panel. */
    Property_Base<uint8_t> onMask{0};

    /** The row of a type 0..6; null for any other. */
    TypeItem* getItem (SonvarProcessingType type);

    /** Opens the popup of the offered types. */
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void menuClosed (int result);

    Property_Base<SonvarProcessingType>& selectedType;
    std::map<SonvarProcessingType, std::unique_ptr<TypeItem>> items;
    juce::LookAndFeel_V4 menuLookAndFeel;
    std::vector<sigslot::scoped_connection> connections;
    bool menuShowing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessingTypeSelector)
};

/** Returns the large tile icon of a processor of the panel's grid (types 0..6; exciter
    `second` gives the bass mark); null for other types. */
std::unique_ptr<juce::Drawable> makeProcessingTileIcon (int type, bool second = false);
