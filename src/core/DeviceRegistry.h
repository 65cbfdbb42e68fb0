#pragma once

// The device classes that get a device object or a slot binding, one registration each:
// how the session builds the object (its arguments and `make`), how a slot is linked with
// it (`bind`), what the slot drops besides its link list (`unbind`), and its post-update
// reset. The factory, the bindings and the post-update reset read these; none of them
// switches on a class. The factory-reset window writes a microphone's factory values through
// its registration too.
//
// The registrations live in one file per family (ConsoleRegistrations.cpp,
// WirelessRegistrations.cpp, MicrophoneRegistrations.cpp, SwitcherRegistrations.cpp),
// each with the links of its own models, since a binding needs both the device object and
// the session's slot and only core sees both. Message thread only, but for the table itself,
// which is constant once built.

#include "core/DeviceFactory.h"
#include "core/DeviceFactoryTable.h"
#include "core/SessionBindings.h"
#include "transport/hid/DeviceClassIds.h"

#include <functional>
#include <memory>
#include <vector>

/** One device class's registration. */
struct DeviceRegistration
{
    using Make = std::function<std::unique_ptr<CommsTargeteable> (const DeviceFactoryContext&, const DeviceConstruction&)>;
    using Bind = std::function<bool (Session::DeviceSlot&, CommsTargeteable&, BindingLinks&)>;
    using Unbind = std::function<void (Session::DeviceSlot&, CommsTargeteable&)>;
    using FactoryValues = std::function<void (Session&, Session::DeviceSlot&, BaseSessionInfo::UID)>;

    uint32_t deviceClass = DeviceClass::none;
    /** The arguments `make` passes after the HID layer. */
    DeviceConstruction construction;
    /** Builds the object, detached; empty for a class whose object the session builds
        itself (the switcher, on discovery). */
    Make make;
    /** Links the slot with the object; false (nothing linked) when the object is not of
        the class's type. Empty for a class without links. */
    Bind bind;
    /** Undoes links that live outside the slot's link list; empty when there are none. */
    Unbind unbind;
    /** What an update from an old firmware puts back when the object is built again. */
    PostUpdateReset postUpdateReset = PostUpdateReset::none;
    /** The post-update list names the device under the id of its class's first product
        (the interface with the same serial) rather than under its own id. */
    bool resetListedUnderFirstProduct = false;
    /** The device carries two audio inputs, channels 1 and 2, each mirrored by the slot;
        otherwise one, channel 0. */
    bool twoAudioInputs = false;
    /** Writes the values a factory reset leaves the device with into its slot's mirror
        (session, slot, key), once the device is back with its audio input; empty for a
        class whose mirror is not reset so. */
    FactoryValues factoryValues;
};

/** Returns the registration of a device class, nullptr for a class without one. */
const DeviceRegistration* findDeviceRegistration (uint32_t deviceClass);

/** Returns true for a class whose device carries two audio inputs. */
bool hasTwoAudioInputs (uint32_t deviceClass);

/** Returns every registration, the families in a fixed order. */
const std::vector<DeviceRegistration>& deviceRegistrations();

/** Returns a binding that runs `bind` (slot, Device&, links) on an object of type Device
    and returns false, binding nothing, for an object of any other type. */
template <typename Device, typename BindDevice>
DeviceRegistration::Bind bindsAs (BindDevice bind)
{
    return [bind] (Session::DeviceSlot& slot, CommsTargeteable& object, BindingLinks& links)
    {
        auto* device = dynamic_cast<Device*> (&object);
        if (device == nullptr)
        {
            jassertfalse; // the factory built an object of another class than the slot's
            return false;
        }
        bind (slot, *device, links);
        return true;
    };
}

/** Returns a `make` that builds a Device from the HID layer alone. */
template <typename Device>
DeviceRegistration::Make makesFromHid()
{
    return [] (const DeviceFactoryContext& context, const DeviceConstruction&)
    { return std::make_unique<Device> (context.hidDevices); };
}

// The families, each in its own file.
std::vector<DeviceRegistration> consoleRegistrations();
std::vector<DeviceRegistration> wirelessRegistrations();
std::vector<DeviceRegistration> microphoneRegistrations();
std::vector<DeviceRegistration> switcherRegistrations();
