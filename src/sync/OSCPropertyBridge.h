#pragma once

#include "sync/PropertyBridge.h"

#include <functional>
#include <map>
#include <type_traits>

/** A bridge between a property and an address of the video switcher's OSC interface.

    Each value reaching propertyChanged goes to `send`, which the creator supplies and which
    forms and sends the message (it knows the address and the connection). Values received
    from the switcher are applied with setFromOther. Three forms:
    - same type (T = U, not text): both converters are the identity;
    - mapped text (enumeration T, U = juce::String): a received text goes through the
      converter its creator supplies (which reads the enumeration's own text table);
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

    /** Mapped text form: received texts become values through `fromText`. */
    OSCPropertyBridge (Property_Base<T>* bridged, SendFunction sendFunction, std::function<T (const juce::String&)> fromText) requires (std::is_enum_v<T>&& std::is_same_v<U, juce::String>)
        : PropertyBridge<T, U> (bridged)
        , send (std::move (sendFunction))
    {
        jassert (send != nullptr && fromText != nullptr);
        this->fromOther = std::move (fromText);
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
