#pragma once

// The selector of what is plugged into a combo input of the switcher: every type from 0 to
// `lastType` under the item id type + 1. Setting `type` selects without notifying; a user's
// choice sets `type` once (its changed signal reaches the owner).
//
// Message thread only.

#include "sync/ConsoleValueTypes.h"
#include "sync/Property.h"
#include "sync/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Returns the untranslated text of a combo input type ("Line-in" .. "Wireless"); empty
    outside 0 to 11. */
juce::String inputComboTypeText (int type);

/** True for the microphone types that take phantom power (2 to 10). */
bool inputComboTypeTakesPhantomPower (int type);

class InputComboTypeSelector : public juce::Component, public juce::ComboBox::Listener
{
public:
    InputComboTypeSelector();
    ~InputComboTypeSelector() override;

    Property_Base<InputComboType> type{InputComboType (0)};
    /** The list offers 0 to lastType. */
    Property_Base<InputComboType> lastType{InputComboType (10)};

    juce::ComboBox& getComboBox() { return comboBox; }

    void comboBoxChanged (juce::ComboBox*) override;
    void resized() override;

private:
    void buildList (int last);

    juce::ComboBox comboBox;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputComboTypeSelector)
};
