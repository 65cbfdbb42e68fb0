/*
 * Describes each console class to the device registry as one record: how to build the device and
 * how to bind it to its session slot. One template fills the shared parts, and a small function
 * per model adds the rest.
 */
#include "core/DeviceRegistry.h"

#include "core/SessionConsoleBindings.h"
#include "devices/console/Halvex.h"
#include "devices/console/Quelby.h"

// The consoles, classes 1 to 3: built on the session's sync client, then the HID layer.
// The two-channel console is a Halvex object like the four-channel one.

namespace
{
template <typename Console, typename Bind>
DeviceRegistration consoleRegistration (uint32_t deviceClass, Bind bindModel)
{
    DeviceRegistration r;
    r.deviceClass = deviceClass;
    r.construction.takesSyncClient = true;
    r.make = [] (const DeviceFactoryContext& context, const DeviceConstruction&)
    { return std::make_unique<Console> (context.syncClient, context.hidDevices); };
    // The shared console binding runs before the model's own, and both put their connections in
    // the same links. The model function is captured by value because the record outlives this
    // call.
    r.bind = bindsAs<Console> ([bindModel] (Session::DeviceSlot& slot, Console& d, BindingLinks& links)
                               {
                                   bindConsole (slot.console, d, links);
                                   bindModel (slot, d, links); });
    return r;
}

void bindHalvexModel (Session::DeviceSlot& slot, Halvex& d, BindingLinks& links)
{
    // The slot's halvex part must exist before binding; both classes registered with this function
    // use it.
    bindHalvex (*slot.halvex, d, links);
}

void bindQuelbyModel (Session::DeviceSlot& slot, Quelby& d, BindingLinks& links)
{
    bindQuelby (*slot.quelby, d, links);
}
} // namespace

std::vector<DeviceRegistration> consoleRegistrations()
{
    using namespace DeviceClass;
    return {
        consoleRegistration<Halvex> (halvex, bindHalvexModel),
        consoleRegistration<Halvex> (brisko, bindHalvexModel),
        consoleRegistration<Quelby> (quelby, bindQuelbyModel),
    };
}
