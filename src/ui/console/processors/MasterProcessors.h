#pragma once

// The master processors window: a rack page laid over the console's configuration panel
// that shows the master compressor-limiter or the output delay, with tabs, a previous/next
// selector, a power column and Back. It is a child of its owner, never a desktop window;
// it shows and hides only through `visibilitySignal` (Back and Escape emit false).
// Building it writes nothing to the console; only the user's gestures do. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncMasterChannel.h"
#include "ui/common/CornerButtons.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/processors/MasterLevorant.h"
#include "ui/console/processors/OutputDelay.h"
#include "ui/console/processors/RackParts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The master processors, in tab order. */
enum class MasterProcType
{
    Levorant = 0,
    OutputDelay = 1
};

/** Returns the selector text of a type ("MASTER LEVORANT"), translated; empty for another value. */
juce::String getMasterProcSelectorText (MasterProcType type);

/** Returns the tab text of a type ("Master Levorant"), translated; empty for another value. */
juce::String getMasterProcTabText (MasterProcType type);

/** The previous/next selector of the master processors: both arrows wrap round. */
class ProcTypeSelector : public juce::Component
{
public:
    using IncrementButton = TriangleArrowButton;

    /** Follows and steps `processorType` (not owned). */
    explicit ProcTypeSelector (Property_Base<MasterProcType>& processorType);

    /** Shows the type's name; another value leaves it. */
    void showType (MasterProcType type);

    void paint (juce::Graphics&) override;
    void resized() override;

    std::unique_ptr<IncrementButton> previousButton, nextButton;
    juce::Label label;

private:
    sigslot::scoped_connection typeConnection;
};

/** The power column of the master processors: switches the processor shown. */
class MasterPower : public PowerColumn, public SyncPropertyBase<bool>::Listener
{
public:
    using MasterPowerButton = RackPowerButton;

    MasterPower (Property_Base<MasterProcType>& processorType, TdSyncTypes::MasterChannel& record);

    /** Shows the on state of the processor now selected. */
    void showType (MasterProcType type);

    /** Lights or darkens the lamp and describes the button. */
    void setPowerState (bool on);

    void syncPropertyChanged (SyncPropertyBase<bool>&) override;

    Property_Base<MasterProcType>& processorType;
    SyncProperty<bool>&levorantOn, &delayOn;

private:
    RecordBinding listeners;
    sigslot::scoped_connection typeConnection;

    /** Returns the on property of a type, or null. */
    SyncProperty<bool>* switchOf (MasterProcType type) const noexcept;
};

/** The page: the rack with both processors, one shown at a time. */
class MasterProcessors : public juce::Component, public SyncPropertyBase<bool>::Listener
{
public:
    /** A processor tab. */
    class ProcTypeButton : public juce::Button
    {
    public:
        explicit ProcTypeButton (MasterProcType type);

        /** Shows the tab as the chosen one or not. */
        void setSelected (bool selected);

        /** Returns whether the tab shows itself chosen. */
        bool isSelected() const noexcept { return selected; }

        void resized() override;
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;

        juce::Label label;
        juce::Colour topColour, bottomColour;

    private:
        bool selected = false;
    };

    MasterProcessors (sigslot::signal<bool>& visibilitySignal, Property_Base<MasterProcType>& processorType,
                      TdSyncTypes::MasterChannel& record);
    ~MasterProcessors() override;

    /** Selects the type's tab and shows its processor; another value shows none. */
    void applyProcessorType (MasterProcType type);

    void resized() override;
    void paint (juce::Graphics&) override;
    void syncPropertyChanged (SyncPropertyBase<bool>&) override;

    /** Returns the page's rack look. */
    static const RackLook& getRackLook();

    SyncProperty<bool>&levorantOn, &delayOn;
    std::unique_ptr<BackArrowButton> backButton;
    std::unique_ptr<ProcTypeButton> levorantTab, delayTab;
    std::unique_ptr<MasterPower> power;
    std::unique_ptr<ProcTypeSelector> selector;
    std::unique_ptr<LevorantControls> levorantControls;
    std::unique_ptr<LevorantVisuals> levorantVisuals;
    std::unique_ptr<OutDelayControls> delayControls;
    std::unique_ptr<OutDelayVisuals> delayVisuals;
    std::unique_ptr<juce::Drawable> wordmark;
    int leftColumnWidth = 277;
    int powerColumnWidth = 109;
    RackGeometry rack;

private:
    Property_Base<MasterProcType>& processorType;
    RecordBinding listeners;
    sigslot::scoped_connection typeConnection;
};

/** The window over the configuration panel: a dimmed backdrop with the page centred on it. */
class MasterProcPopup : public juce::DialogWindow
{
public:
    /** Builds the window hidden, showing the compressor-limiter. */
    explicit MasterProcPopup (TdSyncTypes::MasterChannel& record);
    ~MasterProcPopup() override;

    void resized() override;
    void paint (juce::Graphics&) override;
    void closeButtonPressed() override {}
    /** Asks the owner to hide the window, as Back does, so that it hears of it. */
    bool escapeKeyPressed() override;

    sigslot::signal<bool> visibilitySignal;
    Property_Base<MasterProcType> processorType{MasterProcType::Levorant};
    std::unique_ptr<MasterProcessors> page;

private:
    sigslot::scoped_connection visibilityConnection;
};
