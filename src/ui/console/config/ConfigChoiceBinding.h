#pragma once

// One console setting shown as a row of choices, one of which is lit: the metering style,
// the haptic feedback and the record button pages each show their setting through one of
// these and differ only in layout and paint.
//
// The binding follows the property (at construction and on every notice, including a full
// state arriving again) and tells its owner; it writes only when the owner passes on a
// user's choice. A value that none of the choices stands for lights none and is left as it
// is. Message thread only.

#include "sync/SyncPropertyBase.h"
#include "ui/common/RecordBinding.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

template <typename T>
class ConfigChoiceBinding final : private SyncPropertyBase<T>::Listener
{
public:
    /** Follows `property` (which must outlive the binding) for the choices' `values`, in
        the order the owner numbers its choices. A lit choice takes `litColour`, the others
        `unlitColour`. */
    ConfigChoiceBinding (SyncPropertyBase<T>& property, std::vector<T> values, juce::Colour litColour, juce::Colour unlitColour)
        : property (property)
        , values (std::move (values))
        , litColour (litColour)
        , unlitColour (unlitColour)
    {
        listener.listen (property, *this);
        selectedIndex = indexOf (property.get());
    }

    /** Called after the shown choice was brought in step with the property. */
    std::function<void()> onChange;

    /** Returns the number of choices. */
    int size() const noexcept { return (int)values.size(); }
    /** Returns the choice the property's value stands for; -1 for none. */
    int getSelectedIndex() const noexcept { return selectedIndex; }
    /** Returns whether choice `index` is lit. */
    bool isSelected (int index) const noexcept { return index >= 0 && index == selectedIndex; }
    /** Returns the colour of choice `index`'s texts (and pictures). */
    juce::Colour getColour (int index) const noexcept { return isSelected (index) ? litColour : unlitColour; }
    /** Returns the value choice `index` stands for. */
    T getValue (int index) const { return values.at ((size_t)index); }

    /** The user's choice: writes its value (asynchronously). The lit choice changes only
        when the property reports the change; choosing the lit one again changes nothing. */
    void choose (int index)
    {
        if (index >= 0 && index < size())
            property.setAsync (values[(size_t)index]);
    }

    /** Reads the property again and tells the owner. */
    void refresh()
    {
        selectedIndex = indexOf (property.get());
        if (onChange)
            onChange();
    }

private:
    void syncPropertyChanged (SyncPropertyBase<T>& changed) override
    {
        if (&changed == &property)
            refresh();
    }

    int indexOf (T value) const
    {
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == value)
                return (int)i;
        return -1;
    }

    SyncPropertyBase<T>& property;
    const std::vector<T> values;
    const juce::Colour litColour, unlitColour;
    int selectedIndex = -1;
    RecordBinding listener;

    JUCE_DECLARE_NON_COPYABLE (ConfigChoiceBinding)
};
