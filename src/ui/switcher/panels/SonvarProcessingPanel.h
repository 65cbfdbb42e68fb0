#pragma once

// The voice processing of one audio input of the followed switcher, the lower part of the
// processing view's source page. Four presentations, chosen from the input's state and the
// USB device hosted on it: the three Depth/Sparkle/Punch knobs; one processor at a time with
// its drop-down and ACTIVE switch (advanced); a grid of on/off tiles for a hosted device; or
// nothing for a hosted console.
//
// The panel keeps no values: while `active` it links its processor panels member by member
// to the input's records of the model, so edits reach the switcher through the model's
// bridges and the switcher's reports show at once. A change of switcher or input first
// removes exactly the old links. Building and binding never write to the model; only a
// gesture (or the meter refresh's knob pull) does.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/processing/SonvarDSPPanel.h"
#include "ui/processing/SonvarDynamicsPanels.h"
#include "ui/processing/SonvarFilterPanels.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/switcher/ZantorConfirmationGuard.h"
#include "ui/switcher/panels/mixer/ProcessingTypeSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

class Session;
class ZantorDialogues;

/** Returns the processors offered for an input hosting the USB device `pid` (0 none): the
    seven processors by default, noise gate, compressor and exciter for a hosted microphone
    with its own processing, the on/off tiles of some devices, none (11) for others. */
std::vector<SonvarProcessingType> hostedProcessingTypes (uint16_t pid);

/** True for the hosted devices (the maker's consoles) that hide the panel. */
bool hostedDeviceHidesProcessing (uint16_t pid);

/** The tone values a reset gives an input of `inputType` (-1 none .. 12, anything above). */
struct ProcessingResetValues
{
    uint8_t depth, sparkle, punch;
    bool enabled;
};

/** Returns the depth, sparkle, punch and on state a reset gives an input of that type. */
ProcessingResetValues processingResetValuesFor (int inputType);

class SonvarProcessingPanel : public juce::Component, public juce::Button::Listener
{
public:
    using ProcessingType = SonvarProcessingType;
    using TypeSelector = ProcessingTypeSelector;

    /** One large tile of the grid: its switch and the processor it stands for. */
    struct ChainTile
    {
        ProcessingType type;
        std::unique_ptr<ToggleWithHold> toggle;
    };

    SonvarProcessingPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUid, Property_Base<ZantorInfo::AudioSourceType>& sourceIndex,
                           Property_Base<bool>& keepOverlayOpen, ZantorDialogues& dialogues);
    ~SonvarProcessingPanel() override;

    /** Raised by the source page while it shows; the panel binds only then. */
    Property_Base<bool> active{false};
    /** The processor the advanced view edits; 11 none. */
    Property_Base<ProcessingType> selectedType{noProcessing};

    /** Takes the input's meter level: the knobs' values reach the input while the simple view
        shows; otherwise the shown processor gets the level and its knobs are pulled. */
    void updateActivePanelLevel (float level);
    /** The last input level given. */
    float getActivePanelLevel() const noexcept { return activeLevel; }

    /** The power and ADVANCED switches: each release of a press over them acts. */
    void buttonClicked (juce::Button*) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The parts, for the source page's layout and for tests.
    ToggleWithHold& getPowerToggle() { return *powerToggle; }
    ToggleWithHold& getActiveToggle() { return *activeToggle; }
    ToggleWithHold& getAdvancedToggle() { return *advancedToggle; }
    juce::Label& getProcessingLabel() { return processingLabel; }
    juce::Label& getActiveLabel() { return activeLabel; }
    juce::Label& getAdvancedLabel() { return advancedLabel; }
    SonvarDSPPanel& getDspPanel() { return dspPanel; }
    TypeSelector& getTypeSelector() { return typeSelector; }
    /** The processor panel of a type 0..6; null for any other. */
    SonvarBasePanel* getProcessorPanel (int type);
    /** The twelve tiles in grid order. */
    const std::vector<ChainTile*>& getChainToggles() const { return chainToggles; }
    bool isLogoVisible() const noexcept { return logoVisible; }
    int getColumns() const noexcept { return columns; }

private:
    void setActive (bool nowActive);
    void deviceChanged (BaseSessionInfo::UID key);
    void bindSource (int index);
    /** Leaves the bound input besides its binding: the page shows no input. */
    void unbindSource();
    void setHostedModel (uint16_t pid);
    void onAdvancedChanged (bool advanced);
    void onProcessorChanged (int type, bool on);
    void onEnabledChanged (bool enabled);
    void refresh();
    void resetAll (ZantorInfo::AudioSource& input);
    void showResetDialogue();
    /** After the reset prompt's answer: the focus back inside, the overlay free to close. */
    void releaseOverlayAfterPrompt();

    /** The bound input's record; null while nothing is bound. */
    ZantorInfo::AudioSource* boundInput();
    /** The `on` flag of a type (the hosted tiles act on their processor's); null for 11. */
    static Property_Base<bool>* onFlagOf (ZantorInfo::AudioSource& input, int type);
    static bool isProcessorType (int type) { return type >= 0 && type <= 6; }
    ChainTile& makeTile (ProcessingType type, std::unique_ptr<juce::Drawable> icon, int inset);
    void layoutGrid();

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUid;
    Property_Base<ZantorInfo::AudioSourceType>& sourceIndex;
    Property_Base<bool>& keepOverlayOpen;
    ZantorDialogues& dialogues;

    std::unique_ptr<juce::Drawable> logo;
    bool logoVisible = true;
    std::unique_ptr<ToggleWithHold> powerToggle;
    juce::Label processingLabel;
    SonvarDSPPanel dspPanel;

    std::vector<std::unique_ptr<ChainTile>> tiles;
    SonvarHPFPanel hpfPanel;
    SonvarDeesserPanel deesserPanel;
    SonvarNoiseGatePanel noiseGatePanel;
    SonvarCompressorPanel compressorPanel;
    SonvarEQPanel eqPanel;
    SonvarExciterPanel exciterPanel;
    SonvarPanningPanel panningPanel;
    std::vector<ChainTile*> chainToggles;
    int columns = 4;

    TypeSelector typeSelector{selectedType};
    std::unique_ptr<ToggleWithHold> activeToggle;
    juce::Label activeLabel;
    std::unique_ptr<ToggleWithHold> advancedToggle;
    juce::Label advancedLabel;

    ZantorConfirmationGuard confirmation;

    // Follows the switcher; each one binds `sourceBinding` to its selected input: the
    // input's signals and the links of its records.
    RecordBinding deviceBinding;
    RecordBinding sourceBinding;
    RecordBinding lifetime;
    BaseSessionInfo::UID boundKey = emptySessionKey;
    int boundIndex = 27;
    float activeLevel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SonvarProcessingPanel)
};
