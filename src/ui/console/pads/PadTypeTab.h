#pragma once

// Two small pieces of the pads editor: a pad type tab above the pad pages, lit while the
// selected pad has its type (a click asks the editor to change the type), and the overlay
// that covers the editor while the console is not in transfer mode, with "Continue" to put
// it there. Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "sync/SyncPropertyBase.h"
#include "sync/TdSyncPads.h"
#include "ui/common/RecordBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

class PadTypeTab final : public juce::Button, private SyncPropertyBase<TdSyncTypes::Pad::PadTypeIds>::Listener
{
public:
    /** A tab for pad type 1 ("Sound"), 2 ("Effects"), 3 ("Mixer") or 4 ("Midi"). */
    PadTypeTab (int type, Property_Base<int>& selectedPad, TdSyncTypes::SoundPads& pads);
    ~PadTypeTab() override;

    /** Follows the pad with this index (none for -1). */
    void setPad (int padIndex);

    int getType() const noexcept { return type; }
    bool isActive() const noexcept { return active; }
    juce::Label& getCaption() noexcept { return caption; }
    juce::Rectangle<int> getIconBounds() const noexcept { return {iconPos.x, iconPos.y, iconSize.x, iconSize.y}; }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::PadTypeIds>& property) override;

    const int type;
    bool active = false;
    std::shared_ptr<TdSyncTypes::Pad> pad;
    TdSyncTypes::SoundPads& pads;
    juce::Label caption;
    std::unique_ptr<juce::Drawable> icon;
    juce::Point<int> iconSize;
    juce::Point<int> iconPos;
    RecordBinding typeListener;
    sigslot::scoped_connection selection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadTypeTab)
};

class PadsModeOverlay final : public juce::Component
{
public:
    PadsModeOverlay (Session& deviceSession, Property_Base<BaseSessionInfo::UID>& deviceKey);
    ~PadsModeOverlay() override;

    /** Emitted with true while the console is not in transfer mode; shows or hides the overlay. */
    sigslot::signal<bool> shownSignal;

    /** Sets the explanation the model gives. */
    void setMessage (const juce::String& text);
    /** Sets the accessible description of "Continue". */
    void setButtonDescription (const juce::String& text);
    /** Puts the console into transfer mode (2) unless it is there already. */
    void enterTransferMode();

    const juce::String& getMessage() const noexcept { return message; }
    juce::TextButton& getContinueButton() noexcept { return continueButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    Session& deviceSession;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    juce::TextButton continueButton;
    std::unique_ptr<juce::Drawable> icon;
    juce::String message;
    sigslot::scoped_connection shownConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsModeOverlay)
};
