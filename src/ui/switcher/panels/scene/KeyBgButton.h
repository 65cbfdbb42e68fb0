#pragma once

// The keying panel's BACKGROUND chooser: shows what a camera input's keyer puts behind the
// keyed picture and changes it. A click opens the key-background menu, whose choice goes
// straight into the switcher's state model; a picture or video dropped from the media
// library goes into the edited copy of the input, which the scene builder keeps linked with
// the model. Either way the text follows the edited copy and the inputs' names.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "switcher/ZantorInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/common/RecordBinding.h"
#include "ui/switcher/panels/scene/VideoSourceSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class Session;

class KeyBgButton : public juce::Button,
                    public juce::DragAndDropTarget
{
public:
    /** `editedInput` (the scene builder's copy of the input) must outlive the button. */
    KeyBgButton (Session& session, ZantorInfo::VideoInputInfo& editedInput);
    ~KeyBgButton() override;

    /** The switcher whose names are shown; the owner links its own key into it. */
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};

    KeyBgSelector& getSelector() noexcept { return selector; }
    /** The name of the file dragged over the button (empty while none). */
    const juce::String& getDraggedName() const noexcept { return draggedName; }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    void deviceChanged (BaseSessionInfo::UID key);
    void updateText();

    Session& session;
    ZantorInfo::VideoInputInfo& editedInput;
    KeyBgSelector selector;
    juce::String draggedName;
    RecordBinding deviceBinding;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBgButton)
};
