/*
 * Turns a click on one of two buttons into a new scene on the current switcher. The device key and
 * the pad index are read at the moment of the click, so the panel keeps no copy that could go
 * stale. The new scene is added before the selection is announced again, so views that refresh on
 * it find the scene in place.
 */
#include "ui/switcher/panels/control/EmptyScenePanel.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/panels/SceneBuilderPanels.h"

#include <algorithm>

ControlPanel::EmptyScenePanel::EmptyScenePanel (Session& s, Property_Base<BaseSessionInfo::UID>& key, SceneEditCopy& edited)
    : session (s)
    , deviceKey (key)
    , scene (edited)
{
    for (auto [button, text] : {std::pair{&templateButton, "TEMPLATE"}, std::pair{&customButton, "CUSTOM"}})
    {
        button->setButtonText (juce::translate (text).toUpperCase());
        button->getProperties().set (zantorFontSizeKey, 16);
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff383838));
        // The same colour for on and off, so the button's toggle state does not alter its look.
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff383838));
        button->addListener (this);
        addAndMakeVisible (*button);
    }
}

ControlPanel::EmptyScenePanel::~EmptyScenePanel()
{
    templateButton.removeListener (this);
    customButton.removeListener (this);
}

void ControlPanel::EmptyScenePanel::buttonClicked (juce::Button* button)
{
    const auto key = deviceKey.get();
    // Without a device there is nothing to add to, and the click is dropped.
    if (key == emptySessionKey)
        return;
    auto& info = session.getZantorInfo (key);
    const int index = scene.index.get();
    if (button == &templateButton)
        info.addPipScene (index);
    else if (button == &customButton)
        info.addScene (index);
    else
        return;
    // Announced again with the same value: the views bound to the selection refresh.
    info.sceneBuilderSelection.forceSet (info.sceneBuilderSelection.get());
}

void ControlPanel::EmptyScenePanel::resized()
{
    const int w = std::max (0, getWidth() - 18), h = getHeight();
    // Cuts a button off at the panel's bottom edge: at height 100 the first gets 46 of its 62 px,
    // and the second, starting at 122, gets 0 and not a negative height.
    auto clipped = [h] (int y, int height)
    { return std::max (0, std::min (height, h - y)); };
    templateButton.setBounds (9, 54, w, clipped (54, 62));
    customButton.setBounds (9, 122, w, clipped (122, 62));
}
