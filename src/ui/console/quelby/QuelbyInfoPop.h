#pragma once

// The streaming console's device information window (firmware, serial number, mixer
// build), read live from the console's tree. The main component keeps it hidden over its
// whole area and forwards its request signal to `showRequest`; the card's close button
// hides it.
//
// While it is visible it holds the main view's accessibility flag false (see
// CoveringDialog); the close request does nothing. Message thread only.

#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncProperty.h"
#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"
#include "ui/common/VeiledCardDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class CloseWindowButton;

/** The window's card: title, three rows on a black body and a close button. */
class QuelbyInfoComp final : public juce::Component, private SyncPropertyBase<juce::String>::Listener
{
public:
    static constexpr int width = 545, height = 266;

    /** `showRequest` is the window's own; both must outlive the card. */
    QuelbyInfoComp (sigslot::signal<bool>& showRequest, SyncTree& tree);
    ~QuelbyInfoComp() override;

    /** Shows the row of the property that changed. */
    void valueChanged (SyncPropertyBase<juce::String>& property);

    CloseWindowButton& getCloseButton() noexcept { return *closeButton; }
    const juce::Label& getTitle() const noexcept { return title; }
    const juce::Label& getCaption (int row) const { return *captions.at ((size_t)row); }
    const juce::Label& getValue (int row) const { return *values.at ((size_t)row); }
    juce::Rectangle<int> getBody() const noexcept { return body; }

    void resized() override;
    void paint (juce::Graphics& g) override;

    /** The rows. */
    static constexpr int firmwareRow = 0, serialRow = 1, mixerBuildRow = 2;

private:
    void syncPropertyChanged (SyncPropertyBase<juce::String>& property) override { valueChanged (property); }

    SyncProperty<juce::String> firmwareVersion, serialNumber, mixerVersion, mixerSha;
    std::unique_ptr<CloseWindowButton> closeButton;
    juce::Rectangle<int> body;
    juce::Label title, firmwareCaption, serialCaption, mixerCaption, firmwareValue, serialValue, mixerValue;
    std::array<juce::Label*, 3> captions{&firmwareCaption, &serialCaption, &mixerCaption};
    std::array<juce::Label*, 3> values{&firmwareValue, &serialValue, &mixerValue};
    RecordBinding listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelbyInfoComp)
};

class QuelbyInfoPop final : public VeiledCardDialog
{
public:
    /** Both must outlive the window; `tree` is the console's synchronised tree. */
    QuelbyInfoPop (SyncTree& tree, Property_Base<bool>& mainViewAccessible);
    ~QuelbyInfoPop() override;

    /** The only way to show (true) or hide (false) the window. */
    sigslot::signal<bool>& showRequest = visibility;

    SyncTree& getTree() noexcept { return tree; }
    QuelbyInfoComp& getCard() noexcept { return *card; }

private:
    SyncTree& tree;
    QuelbyInfoComp* card = nullptr; // owned as the content component

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuelbyInfoPop)
};
