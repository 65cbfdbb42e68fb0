/*
 * Keeps a combo box and `type` in step both ways. A change of `type` selects its item without
 * notifying, so it does not come back through comboBoxChanged; a user's choice is written to
 * `type` there. A new `lastType` rebuilds the list and selects the current type again.
 */
#include "ui/switcher/audio/InputComboTypeSelector.h"

#include "ui/switcher/ZantorLookAndFeel.h"

#include <array>

juce::String inputComboTypeText (int type)
{
    static const std::array<const char*, 12> texts{"Line-in", "Instrument", "Dynamic", "Condenser", "Belvix", "Sorvid",
                                                   "Fendrix", "Arvola", "Arvola-A", "RE20", "SM7B", "Wireless"};
    if (type < 0 || type >= (int)texts.size())
        return {};
    return texts[(size_t)type];
}

bool inputComboTypeTakesPhantomPower (int type)
{
    return type >= 2 && type <= 10;
}

InputComboTypeSelector::InputComboTypeSelector()
{
    comboBox.setJustificationType (juce::Justification::centredLeft);
    comboBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff414141));
    comboBox.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffb7b7b7));
    comboBox.getProperties().set (zantorFontSizeKey, 14.0);
    comboBox.addListener (this);
    addAndMakeVisible (comboBox);

    connections.emplace_back (type.changed.connect ([this] (InputComboType t)
                                                    { comboBox.setSelectedId ((int)t + 1, juce::dontSendNotification); }));
    connections.emplace_back (lastType.changed.connect ([this] (InputComboType last)
                                                        { buildList ((int)last); }));
    buildList ((int)lastType.get());
}

InputComboTypeSelector::~InputComboTypeSelector()
{
    comboBox.removeListener (this);
}

void InputComboTypeSelector::buildList (int last)
{
    // Clearing drops the selection as well, so it is restored from `type` after the loop. Item ids
    // start at 1 because JUCE keeps 0 for "nothing selected": type 3 gets id 4.
    comboBox.clear (juce::dontSendNotification);
    for (int i = 0; i <= last; ++i)
    {
        const auto text = inputComboTypeText (i);
        if (text.isNotEmpty())
            comboBox.addItem (juce::translate (text).toUpperCase(), i + 1);
    }
    comboBox.setSelectedId ((int)type.get() + 1, juce::dontSendNotification);
}

void InputComboTypeSelector::comboBoxChanged (juce::ComboBox*)
{
    // Id 0 means no item is selected and would turn into type -1; the id `type` already has needs
    // no second write.
    const auto id = comboBox.getSelectedId();
    if (id == (int)type.get() + 1 || id == 0)
        return;
    type.set (InputComboType (id - 1));
}

void InputComboTypeSelector::resized()
{
    comboBox.setBounds (getLocalBounds());
}
