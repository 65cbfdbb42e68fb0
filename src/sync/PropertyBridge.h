#pragma once

#include "sync/Property.h"

#include <functional>

/** Keeps an observable property equal to a second representation of the same value
    elsewhere (an OSC address, a synchronised-tree property).

    Every change of the property reaches propertyChanged; values from the other side come in
    through setFromOther, which blocks the bridge's own slot while it sets the property, so
    that a received value is seen by every other observer but never sent back.
    The property must outlive the bridge. Bridges are neither copied nor moved.
*/
template <typename T, typename U>
class PropertyBridge
{
public:
    /** Connects to the property's `changed`; sends and reads nothing. */
    explicit PropertyBridge (Property_Base<T>* bridged)
        : property (bridged)
        , changedConnection (bridged->changed.connect ([this] (const T& newValue)
                                                       { propertyChanged (newValue); }))
    {
        jassert (bridged != nullptr);
    }

    PropertyBridge (const PropertyBridge&) = delete;
    PropertyBridge& operator= (const PropertyBridge&) = delete;

    /** Disconnects from the property; the property keeps its value. */
    virtual ~PropertyBridge() = default;

    /** Called with the property's new value on each unblocked emission of its `changed`. */
    virtual void propertyChanged (T newValue) = 0;

    /** Applies a value from the other side without passing it back through this bridge. */
    void setFromOther (const U& otherValue)
    {
        const sigslot::connection_blocker block (changedConnection);
        property->set (fromOther (otherValue));
    }

    /** Returns the bridged property. */
    Property_Base<T>& getProperty() const { return *property; }

    /** Converts a property value for the other side; the owner may replace it. */
    std::function<U (const T&)> toOther;
    /** Converts a value of the other side for the property; the owner may replace it. */
    std::function<T (const U&)> fromOther;

protected:
    Property_Base<T>* property;
    /** Declared last so that it disconnects before the converters go. */
    sigslot::scoped_connection changedConnection;
};
