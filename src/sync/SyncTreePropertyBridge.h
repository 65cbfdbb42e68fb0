#pragma once

#include "sync/ConsoleValueTypes.h"
#include "sync/LevelWithAnchorT.h"
#include "sync/PropertyBridge.h"
#include "sync/SyncProperty.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>

/** Keeps a device model's observable property equal to one property of the console's
    synchronised tree, through a view of its own.

    A change of the model property is converted (toOther) and written to the tree when it
    differs from the view's value; a change of the tree property is converted (fromOther)
    and set on the model property with the bridge's own slot blocked, so it is not written
    back. A console change that arrives while a write is pending wins. Destroying the bridge
    carries out a pending write. Nothing passes either way during construction: the owner
    replaces converters where needed, then calls setFromOther (syncProperty.get()) once, so
    the tree's value wins at creation. Message thread only; the model property and the tree
    outlive the bridge.
*/
template <typename T, typename U>
class SyncTreePropertyBridge : public PropertyBridge<T, U>, public SyncPropertyBase<U>::Listener
{
public:
    /** Makes its own view with the binding of `source` (tree, path, index, identifier, default). */
    SyncTreePropertyBridge (Property_Base<T>& modelProperty, const SyncProperty<U>& source)
        : SyncTreePropertyBridge (modelProperty, source.getTree(), source.getIndex(), source.getPath(), source.getPropertyId(), source.getDefaultValue())
    {
    }

    /** Makes its view on property `id` of path[index] of the tree. */
    SyncTreePropertyBridge (Property_Base<T>& modelProperty, SyncTree& tree, int index, const SyncNodePath& path,
                            const juce::Identifier& id, U defaultValue)
        : PropertyBridge<T, U> (&modelProperty)
        , syncProperty (tree, index, path, id, std::move (defaultValue))
    {
        this->toOther = [] (const T& v)
        { return defaultToOther (v); };
        this->fromOther = [] (const U& u)
        { return defaultFromOther (u); };
        syncProperty.addListener (this);
    }

    /** Stops listening; the view then writes a pending value before it goes. */
    ~SyncTreePropertyBridge() override { syncProperty.removeListener (this); }

    /** Model to tree: writes the converted value unless the view already holds it. */
    void propertyChanged (T newValue) override
    {
        const U u = this->toOther (newValue);

        if (sameValue (u, syncProperty.get()))
            return;

        syncProperty.setAsync (u);
    }

    /** Tree to model: applies the view's value without sending it back. */
    void syncPropertyChanged (SyncPropertyBase<U>&) override { this->setFromOther (syncProperty.get()); }

    /** Returns the bridge's own view of the tree property. */
    SyncProperty<U>& getSyncProperty() noexcept { return syncProperty; }

    /** The bridge's own view, made and destroyed with it. */
    SyncProperty<U> syncProperty;

    /** The converter installed at construction: the same value, or the number for enums and bool/int pairs. */
    static U defaultToOther (const T& v)
    {
        if constexpr (std::is_same_v<T, float> && std::is_same_v<U, TdSyncTypes::Mix::LevelWithAnchorT>)
            return {v, -1.0f};
        else if constexpr (std::is_same_v<T, std::uint8_t> && std::is_same_v<U, float>)
            return static_cast<float> (v);
        else if constexpr (std::is_same_v<T, bool> && std::is_same_v<U, int>)
            return v ? 1 : 0;
        else
            return static_cast<U> (v);
    }

    /** The converter installed at construction, from the tree's value to the model's. */
    static T defaultFromOther (const U& u)
    {
        if constexpr (std::is_same_v<T, float> && std::is_same_v<U, TdSyncTypes::Mix::LevelWithAnchorT>)
            return u.level;
        else if constexpr (std::is_same_v<T, std::uint8_t> && std::is_same_v<U, float>)
            return truncatedToByte (u);
        else if constexpr (std::is_same_v<T, bool> && std::is_same_v<U, int>)
            return u != 0;
        else
            return static_cast<T> (u);
    }

    /** Truncates toward zero to a 32-bit integer and keeps its low 8 bits (NaN and out-of-range give 0). */
    static std::uint8_t truncatedToByte (float u)
    {
        // Converting a float outside the int range is undefined; such values cannot be a level anyway.
        if (!(u > -2147483648.0f && u < 2147483648.0f))
            return 0;

        return static_cast<std::uint8_t> (static_cast<std::uint32_t> (static_cast<std::int32_t> (u)) & 0xffu);
    }

private:
    /** Floats compare as numbers with NaN different from everything; records by both slots. */
    static bool sameValue (const U& a, const U& b) { return a == b; }
};

/** Makes the bridge of INPUTSOURCE[index] `id` (inputMicrophoneGain), default 0. */
std::unique_ptr<SyncTreePropertyBridge<int, int>> makeInputSourceBridge (Property_Base<int>& property, SyncTree& tree, int index, const juce::Identifier& id);

/** Makes the bridge of CHANNEL[index] `id` (channelDepth, channelSparkle, channelPunch), default 0.0. */
std::unique_ptr<SyncTreePropertyBridge<std::uint8_t, float>> makeChannelFloatBridge (Property_Base<std::uint8_t>& property, SyncTree& tree, int index, const juce::Identifier& id);

/** Makes the bridge of CHANNEL[index] `id` (channelAdvancedProcessing, channelBypassProcessing), default false. */
std::unique_ptr<SyncTreePropertyBridge<bool, bool>> makeChannelBoolBridge (Property_Base<bool>& property, SyncTree& tree, int index, const juce::Identifier& id);

/** Pulls the tree's value into the model once, without writing it back. */
template <typename Bridge>
void pullFromTree (Bridge& bridge)
{
    bridge.setFromOther (bridge.syncProperty.get());
}
