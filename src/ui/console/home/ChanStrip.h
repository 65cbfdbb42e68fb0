#pragma once

// One console channel on the audio set-up page: the source it carries as icons on a dark
// body with a coloured band, hover buttons (colour picker, unassign), the configure button,
// a drop target, and a drag of the whole channel onto another strip. It writes nothing to
// the console itself: its buttons ask the page, its drop target applies drops. A source
// outside 0 to 15 reads as none. Message thread only.

#include "sync/SyncPropertyBase.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/home/AudioSetupTypes.h"
#include "ui/console/home/ChanStripDropTarget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ChanStrip : public juce::Component,
                  public juce::DragAndDropContainer,
                  private SyncPropertyBase<InputSourceType>::Listener,
                  private SyncPropertyBase<InputModeType>::Listener,
                  private SyncPropertyBase<juce::Colour>::Listener
{
public:
    /** The round colour-picker button below the body. */
    class PickerButton final : public juce::Button
    {
    public:
        explicit PickerButton (int channelIndex);
        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
        juce::Rectangle<int> getIconBounds() const noexcept { return iconBounds; }

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBounds;
    };

    ~ChanStrip() override;

    /** Rebuilds the icons from the channel's source; the model versions call this first. */
    virtual void updateSourceIcons();

    /** Returns the channel's source, -1 for none or a value outside 0 to 15. */
    int getSource() const;

    /** Stores the drag-over flag and repaints. */
    void setDragOver (bool isOver);

    /** Returns the description a drag of this strip carries. */
    juce::String dragDescription() const;

    int getChannelIndex() const noexcept { return channelIndex; }
    juce::Colour getBandColour() const noexcept { return bandColour; }
    bool isDragOver() const noexcept { return dragOverFlag; }
    bool hasMainIcon() const noexcept { return mainIcon != nullptr; }
    bool hasBadge() const noexcept { return badge != nullptr; }
    bool hasPairBadges() const noexcept { return badgeA != nullptr && badgeB != nullptr; }
    juce::Rectangle<int> getBodyBounds() const noexcept { return body; }
    juce::Rectangle<float> getIconArea() const noexcept { return iconArea; }
    juce::Rectangle<int> getBadgeBounds() const noexcept { return badgeBounds; }
    juce::Rectangle<int> getBadgeABounds() const noexcept { return badgeABounds; }
    juce::Rectangle<int> getBadgeBBounds() const noexcept { return badgeBBounds; }
    ColouredDrawableButton& getConfigureButton() noexcept { return configureButton; }
    PickerButton& getPickerButton() noexcept { return pickerButton; }
    ColouredDrawableButton& getUnassignButton() noexcept { return unassignButton; }
    ChanStripDropTarget& getDropTarget() noexcept { return dropTarget; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    ChanStrip (int channelIndex, sigslot::signal<int>& openChannelConfig, SyncTree& tree, TdSyncTypes::Channel& channel,
               ChannelRecords& channels, SourceRecords& sources, Property_Base<int>& colourPopupChannel,
               sigslot::signal<InputSourceType>& unassignRequest);

    /** Runs the source rule once the model part is built. */
    void refreshFromSource();

    /** Returns the input-type icon of the channel's source: microphone, instrument, line or wireless. */
    std::unique_ptr<juce::Drawable> inputTypeIcon() const;

    /** Sets the badge row and badge for a single input. */
    void layoutSingleBadge();

    /** Shrinks the icon area by the inset and places the drop target (the models' layout). */
    void finishLayout();

    void drawIcon (juce::Graphics& g, juce::Drawable* d, juce::Rectangle<float> area) const;

    const int channelIndex;
    sigslot::signal<int>& openChannelConfig;
    SyncTree& tree;
    TdSyncTypes::Channel& channel;
    ChannelRecords& channels;
    SourceRecords& sources;
    Property_Base<int>& colourPopupChannel;
    sigslot::signal<InputSourceType>& unassignRequest;

    juce::Colour bandColour;
    juce::Path bandPath;
    float cornerSize = 4.0f;
    bool dragOverFlag = false;
    Property_Base<bool> dragOver{false};
    ChanStripDropTarget dropTarget;
    std::unique_ptr<juce::Drawable> mainIcon, badge, badgeA, badgeB;
    ColouredDrawableButton configureButton{0};
    PickerButton pickerButton;
    ColouredDrawableButton unassignButton{0};
    juce::Rectangle<int> body, badgeBounds, pairRow, badgeABounds, badgeBBounds;
    juce::Rectangle<float> iconArea;
    float insetFactor = 0.21f;

private:
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>& property) override;
    void syncPropertyChanged (SyncPropertyBase<InputModeType>& property) override;
    void syncPropertyChanged (SyncPropertyBase<juce::Colour>& property) override;
    void onChannelSourceChanged();

    RecordBinding sourceListener;
    RecordBinding inputTypeListeners;
    RecordBinding colourListener;
    sigslot::scoped_connection dragOverConnection;
};

class ChanStripHalvex final : public ChanStrip
{
public:
    ChanStripHalvex (int channelIndex, sigslot::signal<int>& openChannelConfig, SyncTree& tree, TdSyncTypes::Channel& channel,
                     ChannelRecords& channels, SourceRecords& sources, Property_Base<int>& colourPopupChannel,
                     sigslot::signal<InputSourceType>& unassignRequest);
    /** COMBO3 shows its input type with badge "3". */
    void updateSourceIcons() override;
    void resized() override;
    void paint (juce::Graphics& g) override;
};

class ChanStripBrisko final : public ChanStrip
{
public:
    ChanStripBrisko (int channelIndex, sigslot::signal<int>& openChannelConfig, SyncTree& tree, TdSyncTypes::Channel& channel,
                     ChannelRecords& channels, SourceRecords& sources, Property_Base<int>& colourPopupChannel,
                     sigslot::signal<InputSourceType>& unassignRequest);
    /** COMBO3 shows the white headset. */
    void updateSourceIcons() override;
    void resized() override;
    void paint (juce::Graphics& g) override;
};
