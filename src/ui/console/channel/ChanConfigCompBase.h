#pragma once

// The common base of the three console models' channel configuration pages (780 x 421):
// a top band with the close or back button, the source icon between the previous and next
// buttons, the page dots and the colour button with its drop-down colour selector; below it
// the main view (source setup and source processing), the processor view or the effects
// view. The editors of those views are provided elsewhere: the page keeps a named slot for
// each, shows, hides, enables and fades the slot.
//
// A page is active while the selected device's class is its model's; operations marked
// "active only" return at once on an inactive page, so the three pages share their inputs.
// The page writes only SYSTEM/systemChannelSelected (through the model pages' setChannel).
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncProperty.h"
#include "sync/TdSyncChannel.h"
#include "sync/TdSyncInputSource.h"
#include "ui/console/channel/ChannelViewTypes.h"
#include "ui/console/home/PageSlot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class BackArrowButton;
class CloseWindowButton;
class ColouredDrawableButton;

class ChanConfigCompBase : public juce::Component,
                           public juce::Button::Listener,
                           protected SyncPropertyBase<InputSourceType>::Listener
{
public:
    class ColorPickSlider;
    class ColorPickButton;

    static constexpr int channelCount = 9;
    static constexpr int pageWidth = 780;
    static constexpr int pageHeight = 421;
    static constexpr int bandHeight = 80;

    /** Builds the page of a model class (1, 2 or 3) before any console is selected; every
        reference outlives it. */
    ChanConfigCompBase (int modelClass, SyncTree& tree, sigslot::signal<bool>& showRequest, Property_Base<int>& selectedChannel,
                        Property_Base<BaseSessionInfo::UID>& selectedDevice);
    ~ChanConfigCompBase() override;

    /** Emitted with the selected channel after the shown channel's source changed. */
    sigslot::signal<int> channelSourceChanged;
    /** Emitted after the colour selector wrote a new colour for the shown channel's source. */
    sigslot::signal<juce::Colour> channelColourChanged;
    /** Asks the page to hide its colour selector. */
    sigslot::signal<> closeColourSelector;
    /** The processor view's processor; -1 for none. */
    Property_Base<ChannelProcessorType> processorType{noProcessor};
    /** The effects view's effect; 2 for none. */
    Property_Base<ChannelFXTypes> effectType{noEffect};

    /** Shows a channel (0 to 8; -1 for none). */
    virtual void setChannel (int channel) = 0;
    /** Rebuilds the source icon of the shown channel. */
    virtual void refreshSourceIcon() = 0;
    /** Chooses the visible view and the enabled states. */
    virtual void updateVisibility() = 0;
    virtual void attachChannelListeners() = 0;
    virtual void detachChannelListeners() = 0;
    virtual void previousChannel() = 0;
    virtual void nextChannel() = 0;
    /** Active only: opens the colour selector on the source's colour, or closes it. */
    virtual void toggleColourSelector();
    /** Active only: leaves the effects view and updates the views. */
    virtual void onProcessorTypeChanged (ChannelProcessorType type);
    /** Leaves the processor view. */
    virtual void onEffectTypeChanged (ChannelFXTypes type);

    /** Returns true while the selected device's class is the page's model. */
    bool isActive() const noexcept;
    /** Returns true on the main view (no processor and no effect). */
    bool isMainView() const noexcept { return processorType.get() == noProcessor && effectType.get() == noEffect; }
    int getModelClass() const noexcept { return modelClass; }

    void buttonClicked (juce::Button* button) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    /** The close button's action: hides the pop-up and clears the channel unless board type 2. */
    void onCloseClicked();
    /** The back button's action: back to the main view. */
    void onBackClicked();
    void hideColourSelector();

    juce::Button& getCloseButton() noexcept;
    juce::Button& getBackButton() noexcept;
    juce::Button& getPreviousButton() noexcept;
    juce::Button& getNextButton() noexcept;
    ColorPickButton& getColourButton() noexcept { return *colourButton; }
    ColorPickSlider& getColourSelector() noexcept { return *colourSelector; }
    /** The processor chain editor's and the effects editor's places. */
    PageSlot& getProcessorSlot() noexcept { return processorSlot; }
    PageSlot& getEffectsSlot() noexcept { return effectsSlot; }
    TdSyncTypes::Channel* getCurrentChannel() const noexcept { return currentChannel.get(); }
    TdSyncTypes::InputSource* getCurrentSource() const noexcept { return currentSource.get(); }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    juce::Rectangle<int> getPageDotsArea() const noexcept { return pageDotsArea; }
    juce::Rectangle<int> getSourceSetupArea() const noexcept { return sourceSetupArea; }
    juce::Rectangle<int> getProcessingArea() const noexcept { return processingArea; }

protected:
    const int modelClass;
    SyncTree& tree;
    sigslot::signal<bool>& showRequest;
    Property_Base<int>& selectedChannel;
    SyncProperty<int> systemChannelSelected;
    SyncProperty<int> boardType;
    Property_Base<BaseSessionInfo::UID>& selectedDevice;
    std::array<std::unique_ptr<TdSyncTypes::Channel>, channelCount> channelRecords;
    std::shared_ptr<TdSyncTypes::Channel> currentChannel;
    std::shared_ptr<TdSyncTypes::InputSource> currentSource;

    std::unique_ptr<CloseWindowButton> closeButton;
    std::unique_ptr<BackArrowButton> backButton;
    std::unique_ptr<ColorPickButton> colourButton;
    std::unique_ptr<ColorPickSlider> colourSelector;
    std::unique_ptr<ColouredDrawableButton> previousButton, nextButton;
    PageSlot processorSlot{"ChannelProcessorComp"};
    PageSlot effectsSlot{"ChannelEffects"};

    juce::Rectangle<int> iconArea, pageDotsArea, sourceSetupArea, processingArea;

    /** Returns the source a channel record holds, -1 for a channel outside 0 to 8. */
    int sourceOfChannel (int channel) const;
    /** Gives an editor slot alpha 1 while it is enabled, 0.4 otherwise. */
    static void fadeWhenDisabled (juce::Component& editor);

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChanConfigCompBase)
};
