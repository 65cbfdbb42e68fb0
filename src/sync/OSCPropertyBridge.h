#pragma once

#include "sync/PropertyBridge.h"

#include <functional>
#include <map>
#include <type_traits>

/** The wire texts of an enumeration: each value and the text standing for it, in
    ascending value order. Owners keep tables as static data for the program's life. */
template <typename E>
using EnumTextTable = std::map<E, juce::String>;

/** Returns the converter from a received text to the enumeration: the value of the first
    table entry whose text matches exactly (case-sensitive), or value 0 when none does or
    there is no table. Only the pointer to the table is kept. */
template <typename E>
std::function<E (const juce::String&)> makeTextToEnumConverter (const EnumTextTable<E>* table)
{
    static_assert (std::is_enum_v<E>);
    return [table] (const juce::String& text)
    {
        if (table != nullptr)
            for (const auto& [value, entryText] : *table)
                if (entryText == text)
                    return value;
        return static_cast<E> (0);
    };
}

/** A bridge between a property and an address of the video switcher's OSC interface.

    Each value reaching propertyChanged goes to `send`, which the creator supplies and which
    forms and sends the message (it knows the address and the connection). Values received
    from the switcher are applied with setFromOther. Three forms:
    - same type (T = U, not text): both converters are the identity;
    - mapped text (enumeration T, U = juce::String): a received text is looked up in a table;
    - plain text (T = U = juce::String): a received text is used unchanged.
    `send` always gets the property's own T; `toOther` is never used.
*/
template <typename T, typename U>
class OSCPropertyBridge : public PropertyBridge<T, U>
{
public:
    /** Sends one value of the property to the switcher. */
    using SendFunction = std::function<void (T)>;

    /** Same-type form. */
    OSCPropertyBridge (Property_Base<T>* bridged, SendFunction sendFunction) requires (std::is_same_v<T, U> && !std::is_same_v<T, juce::String>)
        : PropertyBridge<T, U> (bridged)
        , send (std::move (sendFunction))
    {
        jassert (send != nullptr);
        this->toOther = [] (const T& v)
        { return v; };
        this->fromOther = [] (const U& v)
        { return v; };
    }

    /** Mapped text form: received texts are looked up in `table`. */
    OSCPropertyBridge (Property_Base<T>* bridged, SendFunction sendFunction, const EnumTextTable<T>* table) requires (std::is_enum_v<T>&& std::is_same_v<U, juce::String>)
        : PropertyBridge<T, U> (bridged)
        , send (std::move (sendFunction))
    {
        jassert (send != nullptr);
        this->fromOther = makeTextToEnumConverter (table);
    }

    /** Plain text form: received texts are applied unchanged. */
    OSCPropertyBridge (Property_Base<T>* bridged, SendFunction sendFunction) requires (std::is_same_v<T, juce::String>&& std::is_same_v<U, juce::String>)
        : PropertyBridge<T, U> (bridged)
        , send (std::move (sendFunction))
    {
        jassert (send != nullptr);
        this->fromOther = [] (const U& text)
        { return text; };
    }

    /** Hands the new value to `send`. */
    void propertyChanged (T newValue) override
    {
        // A bridge without a sender only receives; calling an empty function would throw
        // out of the middle of a property's emission.
        if (send != nullptr)
            send (std::move (newValue));
    }

    /** Forms and sends the message for one value; supplied by the creator. */
    SendFunction send;
};
