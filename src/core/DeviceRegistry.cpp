/*
 * Joins the four families' registrations into one table on first use and answers lookups by a
 * linear search over it. The table does not change after that, so pointers into it stay valid.
 */
#include "core/DeviceRegistry.h"

#include <algorithm>

const std::vector<DeviceRegistration>& deviceRegistrations()
{
    static const std::vector<DeviceRegistration> all = []
    {
        std::vector<DeviceRegistration> registrations;
        // This order is the order of the table, and so decides which duplicate a lookup finds.
        for (auto family : {consoleRegistrations, wirelessRegistrations, microphoneRegistrations, switcherRegistrations})
            for (auto& registration : family())
            {
                // A class registered twice would be built by its first registration only.
                jassert (std::none_of (registrations.begin(), registrations.end(), [&] (const DeviceRegistration& r)
                                       { return r.deviceClass == registration.deviceClass; }));
                // Moved out of the family's temporary vector, so the duplicate check has to read
                // the class first.
                registrations.push_back (std::move (registration));
            }
        return registrations;
    }();
    return all;
}

const DeviceRegistration* findDeviceRegistration (uint32_t deviceClass)
{
    for (const auto& registration : deviceRegistrations())
        if (registration.deviceClass == deviceClass)
            return &registration;
    return nullptr;
}

bool hasTwoAudioInputs (uint32_t deviceClass)
{
    const auto* registration = findDeviceRegistration (deviceClass);
    // An unregistered class counts as having one input.
    return registration != nullptr && registration->twoAudioInputs;
}
