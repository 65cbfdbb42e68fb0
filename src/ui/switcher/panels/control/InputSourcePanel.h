#pragma once

// The INPUT SOURCE section of the control panel: which physical source feeds the camera
// input being edited. A source another input already uses is only taken after the user
// agrees to replace it there (that input is left without a source). The choice is locked
// while the switcher records or streams.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/FillComponent.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/ZantorConfirmationGuard.h"
#include "ui/switcher/panels/ControlPanel.h"
#include "ui/switcher/panels/control/OutlinedPopupMenuLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class Session;
class ZantorDialogues;

/** Returns a video source's name: "HDMI 1" to "HDMI 4", "USB 1", "USB 2", "USB 4", "USB 5";
    "NONE" for 8 and any other value. */
juce::String videoSourceName (int source);

/** Returns the chooser's item id of a source: source + 1 for 0 to 7, 9 (NONE) otherwise. */
int videoSourceItemId (int source);

class ControlPanel::InputSourcePanel : public juce::Component, public juce::ComboBox::Listener
{
public:
    /** The chooser's item id of "NONE" (source 8). */
    static constexpr int noneItemId = 9;

    InputSourcePanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, ZantorInfo::VideoInputInfo& input, ZantorDialogues& dialogues);
    ~InputSourcePanel() override;

    juce::ComboBox& getChooser() { return chooser; }
    const juce::Label& getLabel() const { return label; }
    const FillComponent& getDivider() const { return divider; }
    /** The standard text as drawn. */
    const juce::AttributedString& getStandardText() const { return standardText; }

    void comboBoxChanged (juce::ComboBox*) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void deviceChanged (BaseSessionInfo::UID key);
    void updateEnabled();
    void sourceChosen();
    void showSource();
    void showStandard (const juce::String& standard);
    /** Frees the source on every other input, then gives it to the edited one. */
    void replaceSource (ZantorInfo& info, int source);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    ZantorInfo::VideoInputInfo& input;
    ZantorDialogues& dialogues;
    ZantorConfirmationGuard confirmation;

    juce::Label label;
    FillComponent divider{juce::Colour (0xff6c6c6c)};
    OutlinedPopupMenuLookAndFeel menuLookAndFeel;
    juce::ComboBox chooser;
    juce::AttributedString standardText;

    RecordBinding deviceBinding;
    std::vector<sigslot::scoped_connection> connections;
    BaseSessionInfo::UID bound = emptySessionKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputSourcePanel)
};
