#pragma once

// The first page of a console: a band with the current show (its picture and the show
// button) over large picture buttons that set the console page mode. The buttons are
// disabled while the console disables all its physical buttons; on the four- and
// two-channel consoles "Transfer Recordings" needs the console's transfer mode or an
// inserted storage volume. The page writes nothing to the console: its buttons only set
// the engine's page mode.
//
// Message thread only.

#include "core/HalvexUIMode.h"
#include "devices/console/ConsoleStatusRecords.h"
#include "devices/console/TdSyncMiscSystem.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncStorageVolume.h"
#include "ui/common/RecordBinding.h"
#include "ui/console/home/PageSlot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class QuelbyQuickSetup;
class ShowSelectButton;

class HalvexHomePanel : public juce::Component,
                        private SyncPropertyBase<int>::Listener,
                        private SyncPropertyBase<TransferModeType>::Listener,
                        private SyncPropertyBase<bool>::Listener
{
public:
    /** One picture button that sets the page mode to its type. */
    class HomeButton final : public juce::Button
    {
    public:
        /** Type 1 "Audio Setup", 2 "Transfer Recordings", 3 "Customize NIMBL Pads", 4 "Device
            Configuration"; any other type has no caption and no picture. */
        HomeButton (Property_Base<HalvexUIMode>& uiMode, int type);
        ~HomeButton() override;

        int getType() const noexcept { return type; }
        bool hasPicture() const noexcept { return picture != nullptr; }
        const juce::Label& getCaption() const noexcept { return caption; }

        /** Sets the page mode to the button's type. */
        void clicked() override;
        /** The caption takes the bottom 34 pixels, the picture the rest. */
        void resized() override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
        /** Half opacity while the button or its parent is disabled. */
        void enablementChanged() override;
        void parentHierarchyChanged() override;

    private:
        void updateAlpha();

        Property_Base<HalvexUIMode>& uiMode;
        const int type;
        std::unique_ptr<juce::Drawable> picture;
        /** The picture at the device size it was last painted at (shared between buttons). */
        juce::Image scaledPicture;
        juce::Label caption;
        juce::Rectangle<int> captionArea;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HomeButton)
    };

    /** Builds the three shared buttons and the show button, registers the listeners and
        applies the console's button state and show picture at once. Everything given
        outlives the panel. */
    HalvexHomePanel (Property_Base<HalvexUIMode>& uiMode, TdSyncTypes::CurrentShow& currentShow,
                     ShowControlProperties& showControl, TdSyncTypes::MiscSystem& system,
                     std::array<TdSyncTypes::StorageVolume, 3>& storageVolumes, Property_Base<bool>& uiEnabled);
    ~HalvexHomePanel() override;

    /** The base rule: the three shared buttons are enabled unless all physical buttons are disabled. */
    virtual void updateButtonsEnabled();

    void paint (juce::Graphics& g) override;
    void resized() override;

    HomeButton& getAudioSetupButton() noexcept { return audioSetupButton; }
    HomeButton& getPadsButton() noexcept { return padsButton; }
    HomeButton& getDeviceConfigButton() noexcept { return deviceConfigButton; }
    juce::Button& getShowButton() noexcept;
    /** Returns true while a show picture is drawn. */
    bool hasShowIcon() const noexcept { return showIcon != nullptr; }
    juce::Rectangle<int> getShowIconBox() const noexcept { return showIconBox; }
    juce::Rectangle<int> getButtonArea() const noexcept { return buttonArea; }

    static constexpr int sideMargin = 17;
    static constexpr int bandHeight = 131;
    static constexpr int buttonWidth = 258;
    static constexpr int rowHeight = 204;
    static constexpr int verticalInset = 10;

protected:
    /** Returns a cell shrunk by the horizontal inset and by 10 at top and bottom. */
    juce::Rectangle<int> insetCell (juce::Rectangle<int> cell) const;

    TdSyncTypes::MiscSystem& system;
    TdSyncTypes::StorageVolume& storage;
    ShowControlProperties& showControl;
    Property_Base<HalvexUIMode>& uiMode;
    HomeButton audioSetupButton, padsButton, deviceConfigButton;
    int columnWidth = 0;
    int horizontalInset = 0;

private:
    void syncPropertyChanged (SyncPropertyBase<int>& property) override;
    void syncPropertyChanged (SyncPropertyBase<TransferModeType>& property) override;
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    void onShowIconChanged();

    TdSyncTypes::CurrentShow& currentShow;
    std::unique_ptr<ShowSelectButton> showButton;
    std::unique_ptr<juce::Drawable> showIcon;
    juce::Rectangle<int> buttonArea, showIconBox;
    RecordBinding intListeners;
    RecordBinding modeListeners;
    RecordBinding boolListeners;
    sigslot::scoped_connection enabledConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvexHomePanel)
};

/** The home of the four- and two-channel consoles, with "Transfer Recordings" below "Audio Setup". */
class HalvexHomePanelHalvexBrisko final : public HalvexHomePanel
{
public:
    HalvexHomePanelHalvexBrisko (Property_Base<HalvexUIMode>& uiMode, TdSyncTypes::CurrentShow& currentShow,
                                 ShowControlProperties& showControl, TdSyncTypes::MiscSystem& system,
                                 std::array<TdSyncTypes::StorageVolume, 3>& storageVolumes, Property_Base<bool>& uiEnabled);
    ~HalvexHomePanelHalvexBrisko() override;

    /** Also enables "Transfer Recordings" in transfer mode 1 or with storage volume 0 inserted. */
    void updateButtonsEnabled() override;
    void resized() override;

    HomeButton& getTransferButton() noexcept { return transferButton; }

private:
    HomeButton transferButton;
};

/** The streaming console's home, with its quick setup strip below the buttons. */
class HalvexHomePanelQuelby final : public HalvexHomePanel
{
public:
    /** `showPresentationInfo` is the shell's request for the presentation help; the quick
        setup's information button emits it. */
    HalvexHomePanelQuelby (Property_Base<HalvexUIMode>& uiMode, TdSyncTypes::CurrentShow& currentShow,
                           ShowControlProperties& showControl, TdSyncTypes::MiscSystem& system,
                           std::array<TdSyncTypes::StorageVolume, 3>& storageVolumes, Property_Base<bool>& uiEnabled,
                           sigslot::signal<bool>& showPresentationInfo);
    ~HalvexHomePanelQuelby() override;

    void resized() override;

    /** Where the streaming console's quick setup is shown. */
    PageSlot quickSetupSlot{"QuelbyQuickSetup"};
    QuelbyQuickSetup& getQuickSetup() noexcept { return *quickSetup; }

private:
    std::unique_ptr<QuelbyQuickSetup> quickSetup;

    static constexpr int bottomMargin = 20;
    static constexpr int quickSetupHeight = 278;
};
