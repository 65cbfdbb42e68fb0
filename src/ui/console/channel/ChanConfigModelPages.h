#pragma once

// The three console models' channel configuration pages on ChanConfigCompBase: the four-
// and two-channel consoles' pages through ChanConfigHalvexBriskoShared, the streaming
// console's directly. A page follows the channel selected in the pop-up and on the console,
// draws the source icon, steps to the previous or next channel that has a source and
// chooses the visible view and the enabled editors. The source setup, source processing
// and page dots are provided elsewhere: each has a named slot here.
//
// Only user gestures write: the shown channel goes to SYSTEM/systemChannelSelected, which,
// when the page follows the console's own channel, is an equal value and sends nothing.
//
// Message thread only.

#include "ui/common/TDDialogPopup.h"
#include "ui/console/channel/ChanConfigCompBase.h"

#include <array>
#include <functional>

class ChanConfigHalvexBriskoShared : public ChanConfigCompBase,
                                     protected SyncPropertyBase<InputModeType>::Listener,
                                     protected SyncPropertyBase<int>::Listener,
                                     protected SyncPropertyBase<bool>::Listener
{
public:
    using OverwriteActions = std::array<std::function<void()>, 2>;

    /** `hostedDeviceType` is the property engine's device-type id of the device on the
        console's second USB port (65535 for none). */
    ChanConfigHalvexBriskoShared (int modelClass, SyncTree& tree, sigslot::signal<bool>& showRequest, Property_Base<int>& selectedChannel,
                                  Property_Base<BaseSessionInfo::UID>& selectedDevice, Property_Base<bool>& uiEnabled,
                                  Property_Base<int>& hostedDeviceType);
    ~ChanConfigHalvexBriskoShared() override;

    /** Emitted by the source processing page when a preset name is taken: overwrite, cancel. */
    sigslot::signal<OverwriteActions> overwriteRequest;

    void setChannel (int channel) override;
    /** Active only: steps to the previous or next channel with a source, back to the main
        view; with no such channel the shown one stays. */
    void previousChannel() override;
    void nextChannel() override;
    void attachChannelListeners() override;
    void detachChannelListeners() override;
    void onEffectTypeChanged (ChannelFXTypes type) override;

    void onChannelColourChanged (juce::Colour colour);
    void onOverwriteRequest (const OverwriteActions& actions);
    void onHostedDeviceTypeChanged (int deviceTypeId);
    /** Back to the main view. */
    void clearSubPages();
    /** Paints the icon and the badge in a colour. */
    void setIconColour (juce::Colour colour);

    void paint (juce::Graphics& g) override;
    void resized() override;

    TDDialogPopup& getOverwriteDialog() noexcept { return overwriteDialog; }
    const juce::Drawable* getSourceIcon() const noexcept { return sourceIcon.get(); }
    const juce::Drawable* getSourceBadge() const noexcept { return sourceBadge.get(); }
    juce::Rectangle<int> getBadgeArea() const noexcept { return badgeArea; }
    bool isUsbSourceSelected() const noexcept { return usbSourceSelected; }
    bool isHostedMicrophone() const noexcept { return hostedMicrophone; }
    /** Counts the icon recolourings (each user colour move recolours once). */
    int getRecolourCount() const noexcept { return recolourCount; }

    /** The page dots', the source setup's and the source processing page's places. */
    PageSlot pageDotsSlot{"PageDots"};
    PageSlot sourceSetupSlot{"SourceSetup"};
    PageSlot processingSlot{"SrcProcessing"};

protected:
    /** Steps through the channels in `direction` (+1 or -1) to the first steppable one with
        a source; at most one cycle. */
    void stepChannel (int direction);
    /** Returns whether previous/next may choose a channel. */
    virtual bool isSteppable (int) const { return true; }
    /** Chooses icon and badge by source, then colours and places them. */
    void setIcons (std::unique_ptr<juce::Drawable> icon, std::unique_ptr<juce::Drawable> badge);
    /** The input-type picture of the current source. */
    std::unique_ptr<juce::Drawable> makeInputTypeIcon() const;
    /** Chooses the views and the editors' enabled states, the same for both models: the
        two-channel console enables its processor editor as the four-channel one does. */
    void applyViews();
    /** Where the icon goes: 0 split with a badge, 1 shrunk by 7, 2 shrunk by 12, -1 unchanged. */
    virtual int iconPlacementFor (int source) const = 0;

    int currentSourceIndex() const;

    std::unique_ptr<juce::Drawable> sourceIcon, sourceBadge;
    juce::Rectangle<int> badgeArea;
    bool usbSourceSelected = false;
    bool hostedMicrophone = false;

private:
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>& property) override;
    void syncPropertyChanged (SyncPropertyBase<InputModeType>& property) override;
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;

    TDDialogPopup overwriteDialog;
    int recolourCount = 0;
    std::vector<sigslot::scoped_connection> modelConnections;
};

/** The four-channel console's page. */
class ChanConfigHalvex final : public ChanConfigHalvexBriskoShared
{
public:
    ChanConfigHalvex (SyncTree& tree, sigslot::signal<bool>& showRequest, Property_Base<int>& selectedChannel,
                      Property_Base<BaseSessionInfo::UID>& selectedDevice, Property_Base<bool>& uiEnabled, Property_Base<int>& hostedDeviceType);
    ~ChanConfigHalvex() override;

    void refreshSourceIcon() override;
    void updateVisibility() override;

private:
    int iconPlacementFor (int source) const override;
};

/** The two-channel console's page: channels 4 and 5 are never stepped to. */
class ChanConfigBrisko final : public ChanConfigHalvexBriskoShared
{
public:
    ChanConfigBrisko (SyncTree& tree, sigslot::signal<bool>& showRequest, Property_Base<int>& selectedChannel,
                      Property_Base<BaseSessionInfo::UID>& selectedDevice, Property_Base<bool>& uiEnabled, Property_Base<int>& hostedDeviceType);
    ~ChanConfigBrisko() override;

    void refreshSourceIcon() override;
    void updateVisibility() override;

private:
    bool isSteppable (int channel) const override;
    int iconPlacementFor (int source) const override;
};

/** The streaming console's page: no page dots, effects, colour button or stepping. */
class ChanConfigQuelby final : public ChanConfigCompBase,
                               private SyncPropertyBase<int>::Listener,
                               private SyncPropertyBase<bool>::Listener
{
public:
    ChanConfigQuelby (SyncTree& tree, sigslot::signal<bool>& showRequest, Property_Base<int>& selectedChannel,
                      Property_Base<BaseSessionInfo::UID>& selectedDevice);
    ~ChanConfigQuelby() override;

    void setChannel (int channel) override;
    void refreshSourceIcon() override {}
    void updateVisibility() override;
    void attachChannelListeners() override {}
    void detachChannelListeners() override {}
    void previousChannel() override {}
    void nextChannel() override {}

    void paint (juce::Graphics& g) override;
    void resized() override;

    PageSlot sourceSetupSlot{"SourceSetupQuelby"};
    PageSlot processingSlot{"SrcProcessingQuelby"};

private:
    void syncPropertyChanged (SyncPropertyBase<InputSourceType>&) override {}
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;

    SyncProperty<int> channelSelectedWatch;
};
