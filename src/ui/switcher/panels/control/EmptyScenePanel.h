#pragma once

// What the control panel offers for an empty scene pad: TEMPLATE fills it from the
// switcher's picture-in-picture template, CUSTOM starts a custom scene. Either way the
// switcher's selection is announced again so every view bound to it refreshes.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "ui/switcher/panels/ControlPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class ControlPanel::EmptyScenePanel : public juce::Component, public juce::Button::Listener
{
public:
    EmptyScenePanel (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey, SceneEditCopy& scene);
    ~EmptyScenePanel() override;

    juce::TextButton& getTemplateButton() { return templateButton; }
    juce::TextButton& getCustomButton() { return customButton; }

    void buttonClicked (juce::Button* button) override;
    void resized() override;

private:
    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    SceneEditCopy& scene;
    juce::TextButton templateButton, customButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmptyScenePanel)
};
