#pragma once

// The streaming console's presentation mode switch: the caption "Presentation Mode", the
// choice buttons "Off" and "On" and an information button that asks the shell to show the
// presentation help window. The pads pages, the pad bank panels and the quick setup band
// each build their own; a click only writes `presenterMode`, and the buttons follow the
// property when the console's tree reports it back.
//
// Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace TdSyncTypes
{
class MiscSystem;
}

/** One choice of the presentation mode: filled white with dark text while `current` equals
    its value, a white outline with white text otherwise. */
class PresentationOnOffButton final : public juce::Button
{
public:
    /** The button for `value` (true "On", false "Off"); `current` starts false. */
    explicit PresentationOnOffButton (bool value);
    ~PresentationOnOffButton() override;

    /** The mode last shown; its owner sets it. */
    Property_Base<bool> current{false};

    /** Returns the value this button stands for. */
    bool getValue() const noexcept { return value; }
    /** Returns true while `current` equals the value. */
    bool isSelected() const noexcept { return selected; }
    /** Returns the label (its colour follows the selection). */
    const juce::Label& getLabel() const noexcept { return label; }

    /** Follows `current`: selection and label colour. */
    void updateSelected();

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    const bool value;
    juce::Label label;
    bool selected = false;
    sigslot::scoped_connection currentConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresentationOnOffButton)
};

/** A white information icon, dimmed while held down. */
class QuelbyInfoButton final : public juce::Button
{
public:
    QuelbyInfoButton();
    ~QuelbyInfoButton() override;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::unique_ptr<juce::Drawable> icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelbyInfoButton)
};

class PresentationSelector final : public juce::Component,
                                   private SyncPropertyBase<bool>::Listener
{
public:
    /** Both outlive the selector; `showPresentationInfo` is the shell's request to show the
        presentation help window. Reads the mode, writes nothing. */
    PresentationSelector (TdSyncTypes::MiscSystem& misc, sigslot::signal<bool>& showPresentationInfo);
    ~PresentationSelector() override;

    PresentationOnOffButton& getOnButton() noexcept { return *onButton; }
    PresentationOnOffButton& getOffButton() noexcept { return *offButton; }
    QuelbyInfoButton& getInfoButton() noexcept { return *infoButton; }
    const juce::Label& getCaption() const noexcept { return caption; }

    /** Caption across the top, then Off, On and the information button in a row. */
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>& property) override;
    /** Shows the mode on both buttons. */
    void valueChanged();

    TdSyncTypes::MiscSystem& misc;
    juce::Label caption;
    std::unique_ptr<PresentationOnOffButton> onButton, offButton;
    std::unique_ptr<QuelbyInfoButton> infoButton;
    RecordBinding listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresentationSelector)
};
