#include "core/DeviceRegistry.h"

#include "switcher/Zantor.h"

// The network video switcher, class 29: the session builds its object on discovery, so it
// has no `make`; its model links live on the two models' signals, not in the link list.

std::vector<DeviceRegistration> switcherRegistrations()
{
    DeviceRegistration r;
    r.deviceClass = DeviceClass::zantor;
    r.bind = bindsAs<Zantor> (bindZantor);
    r.unbind = [] (Session::DeviceSlot& slot, CommsTargeteable& object)
    {
        if (auto* switcher = dynamic_cast<Zantor*> (&object))
            switcher->unlinkAllWith (slot.zantor->info);
    };
    return {r};
}
