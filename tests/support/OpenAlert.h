#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_support
{
/** Returns the first alert window among the open modal components, or nullptr. */
inline juce::AlertWindow* openAlert()
{
    auto* manager = juce::ModalComponentManager::getInstance();
    for (int i = 0; i < manager->getNumModalComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (manager->getModalComponent (i)))
            return alert;
    return nullptr;
}
} // namespace testing_support

namespace testing_support
{
/** Returns the open alert's button with this text, or nullptr. */
inline juce::TextButton* openAlertButton (const juce::String& text)
{
    if (auto* alert = openAlert())
        for (auto* child : alert->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
                return b;
    return nullptr;
}
} // namespace testing_support
