#pragma once

// The current-show face of the console's home page and of the title bar: the name of the
// show in use, kept in step with the console's synchronised show-name property. The face is
// the label alone; a click flips the button's toggle state, which nothing shows.
// Message thread only (the property calls its listeners there).

#include "sync/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ShowSelectButton : public juce::Button, private SyncPropertyBase<juce::String>::Listener
{
public:
    /** Follows `showName`, which the hosting page keeps alive longer than the button. */
    explicit ShowSelectButton (SyncProperty<juce::String>& showName);
    ~ShowSelectButton() override;

    /** Returns the label that shows the name. */
    const juce::Label& getLabel() const noexcept { return label; }

    /** Gives the label all but a strip at the right and scales its font with the height. */
    void resized() override;
    /** Draws nothing: the label is the face. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void syncPropertyChanged (SyncPropertyBase<juce::String>& property) override;
    void showCurrentName();

    SyncProperty<juce::String>* showName;
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShowSelectButton)
};
