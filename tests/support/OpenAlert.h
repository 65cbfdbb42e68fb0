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

namespace testing_support
{
/** A modal question of another window (no page opened it), as the firmware window's would
    be: it must outlive whatever a page cancels of its own. Deletes itself when answered. */
struct OtherWindowsQuestion
{
    /** The answer given, -1 while none. */
    int result = -1;
    juce::Component::SafePointer<juce::AlertWindow> window;

    OtherWindowsQuestion (const juce::String& title, const juce::String& no, const juce::String& yes)
        : window (new juce::AlertWindow (title, "Another window asks.", juce::MessageBoxIconType::NoIcon))
    {
        window->addButton (no, 0);
        window->addButton (yes, 1);
        window->enterModalState (false, juce::ModalCallbackFunction::create ([this] (int r)
                                                                             { result = r; }),
                                 true);
    }
};
} // namespace testing_support
