#pragma once

// The master output pages of the switcher's audio processing overlay: the master compressor
// (linked to the followed switcher's record only while the page is active, so an inactive
// page is detached from every switcher) and the master audio delay, shown and typed in
// milliseconds or in video frames of the show's frame rate.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/RecordBinding.h"
#include "ui/processing/SonvarDynamicsPanels.h"
#include "ui/processing/ToggleWithHold.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;
class ZantorInfo;

namespace zantor_audio
{
/** The master compressor page. */
class LevorantPanel : public juce::Component
{
public:
    LevorantPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID);
    ~LevorantPanel() override;

    Property_Base<bool> active{false};

    /** Restores the factory values, member by member; while active they reach the switcher. */
    void setToDefault();

    /** The record the rotaries edit; linked to the followed switcher's while active. */
    ZantorAudioRecords::CompressorBlock& parameters() { return compressorPanel->settings; }
    SonvarLevorantPanel& getCompressorPanel() { return *compressorPanel; }
    juce::TextButton& getDefaultButton() { return defaultButton; }
    ToggleWithHold& getOnToggle() { return *onToggle; }
    juce::Label& getTitleLabel() { return titleLabel; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void activeChanged (bool nowActive);
    void link (BaseSessionInfo::UID key);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUID;
    juce::Label titleLabel;
    std::unique_ptr<juce::Drawable> wordmark;
    juce::TextButton defaultButton;
    std::unique_ptr<ToggleWithHold> onToggle;
    juce::Label activeLabel;
    std::unique_ptr<SonvarLevorantPanel> compressorPanel;
    RecordBinding binding;
    RecordBinding lifetime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevorantPanel)
};

/** The master audio delay page. */
class DelayPanel : public juce::Component, public juce::Button::Listener, public juce::TextEditor::Listener
{
public:
    DelayPanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceUID, Property_Base<bool>& keepOpen);
    ~DelayPanel() override;

    Property_Base<bool> active{false};

    /** Follows the switcher in the device key now (drops the previous one first). */
    void subscribe();
    /** Shows the followed switcher's delay and enables the steps that are possible. */
    void refresh();

    ColouredDrawableButton& getMinusButton() { return minusButton; }
    ColouredDrawableButton& getPlusButton() { return plusButton; }
    juce::TextEditor& getValueEditor() { return valueEditor; }
    ToggleWithHold& getFramesToggle() { return *framesToggle; }
    ToggleWithHold& getMillisecondsToggle() { return *millisecondsToggle; }

    void buttonClicked (juce::Button*) override;
    /** Marks the text as the user's; nothing is sent until it is committed. */
    void textEditorTextChanged (juce::TextEditor&) override;
    /** Return and focus loss commit what the user typed; Escape shows the switcher's value again. */
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void activeChanged (bool nowActive);
    /** Sets the delay from the typed text, once, when the user typed since the last refresh. */
    void commitTypedValue();
    void setToggles();
    /** The subscribed switcher's model, or null when none. */
    ZantorInfo* followed();

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceUID;
    Property_Base<bool>& keepOpen;
    juce::Label titleLabel;
    std::unique_ptr<juce::Drawable> icon;
    ColouredDrawableButton minusButton{ColouredDrawableButton::roundedShape};
    juce::TextEditor valueEditor;
    ColouredDrawableButton plusButton{ColouredDrawableButton::roundedShape};
    std::unique_ptr<ToggleWithHold> framesToggle;
    juce::Label framesLabel;
    std::unique_ptr<ToggleWithHold> millisecondsToggle;
    juce::Label millisecondsLabel;
    /** The switcher the page last subscribed to (an inactive page keeps it). */
    BaseSessionInfo::UID followedKey = emptySessionKey;
    /** True while the editor holds the user's typing rather than the switcher's value. */
    bool typed = false;
    RecordBinding binding;
    RecordBinding lifetime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayPanel)
};
} // namespace zantor_audio
