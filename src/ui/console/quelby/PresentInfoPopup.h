#pragma once

// The help window of the streaming console's presentation mode: a picture of the console
// with a dot on each control that has a presentation action, a line from each dot to a
// callout naming the action (and the key the console sends), and the choice of the
// presentation program, the console's SYSTEM `presenterSoftware`. The main component keeps
// it hidden over its whole area and forwards `showPresentationInfo` to `showRequest`; the
// card's close button emits `showPresentationInfo` with false.
//
// The program choice follows the console both ways, but only a user's choice writes it: a
// value the console sends (also one no program stands for, and every full state) only
// selects the matching item. While it is visible the window holds the main view's
// accessibility flag false (see CoveringDialog); the close request does nothing. Message
// thread only.

#include "devices/console/TdSyncMiscSystem.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"
#include "ui/common/VeiledCardDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class CloseWindowButton;
class HalvexLookAndFeel;

/** The window's card. */
class PresentInfoComp final : public juce::Component,
                              private juce::ComboBox::Listener,
                              private SyncPropertyBase<TdSyncTypes::MiscSystem::PresenterSoftwareType>::Listener
{
public:
    using PresenterSoftwareType = TdSyncTypes::MiscSystem::PresenterSoftwareType;
    static constexpr int width = 703, height = 500;
    static constexpr int numCallouts = 8;

    /** Both must outlive the card. */
    PresentInfoComp (sigslot::signal<bool>& showPresentationInfo, TdSyncTypes::MiscSystem& misc);
    ~PresentInfoComp() override;

    /** Returns the Start Presentation key text of a program (0 to 3); empty for others. */
    static juce::String startKeyText (int software);

    /** The user chose an item: writes its program and shows its key. */
    void comboBoxChanged (juce::ComboBox* box) override;
    /** The console's program changed: selects its item and shows its key. */
    void valueChanged (SyncPropertyBase<PresenterSoftwareType>& property);

    CloseWindowButton& getCloseButton() noexcept { return *closeButton; }
    juce::ComboBox& getSoftwareBox() noexcept { return softwareBox; }
    const juce::Label& getTitle() const noexcept { return *labels[0]; }
    const juce::Label& getStartKeyLabel() const noexcept { return *labels[2]; }
    const juce::Label& getLabel (int index) const { return *labels.at ((size_t)index); }
    juce::Rectangle<float> getCalloutBox (int index) const { return boxes.at ((size_t)index); }
    juce::Point<float> getDot (int index) const { return dots.at ((size_t)index); }
    juce::Rectangle<int> getPictureArea() const noexcept { return pictureArea; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void syncPropertyChanged (SyncPropertyBase<PresenterSoftwareType>& property) override { valueChanged (property); }
    void showSoftware (int software);

    std::unique_ptr<CloseWindowButton> closeButton;
    std::unique_ptr<juce::Drawable> picture;
    juce::Rectangle<int> pictureArea;
    std::array<std::unique_ptr<juce::Label>, 13> labels;
    std::array<juce::Rectangle<float>, numCallouts> boxes;
    std::array<juce::Point<float>, numCallouts> dots;
    std::array<juce::Point<float>, numCallouts> lineEnds;
    juce::ComboBox softwareBox;
    std::unique_ptr<HalvexLookAndFeel> lookAndFeel;
    TdSyncTypes::MiscSystem& misc;
    sigslot::signal<bool>& showPresentationInfo;
    RecordBinding listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresentInfoComp)
};

class PresentInfoPopup final : public VeiledCardDialog
{
public:
    /** All must outlive the window; `misc` holds the console's presenter software choice. */
    PresentInfoPopup (Property_Base<bool>& mainViewAccessible, sigslot::signal<bool>& showPresentationInfo,
                      TdSyncTypes::MiscSystem& misc);
    ~PresentInfoPopup() override;

    /** The only way to show (true) or hide (false) the window. */
    sigslot::signal<bool>& showRequest = visibility;

    sigslot::signal<bool>& getShowPresentationInfo() noexcept { return showPresentationInfo; }
    TdSyncTypes::MiscSystem& getMisc() noexcept { return misc; }
    PresentInfoComp& getCard() noexcept { return *card; }

private:
    sigslot::signal<bool>& showPresentationInfo;
    TdSyncTypes::MiscSystem& misc;
    PresentInfoComp* card = nullptr; // owned as the content component

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresentInfoPopup)
};
