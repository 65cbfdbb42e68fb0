#pragma once

// A storage medium in the sidebar: a removable USB drive, the local recordings folder, or a
// console's microSD card under the console's tile. A click selects its key.

#include "sync/Property.h"
#include "ui/shell/DeviceComponent.h"

#include <memory>

class StorageDevice : public DeviceComponent
{
public:
    enum MediaKind
    {
        microSD = 0,
        usb = 1
    };

    StorageDevice (UID deviceKey, Property_Base<UID>& selectedDevice, MediaKind mediaKind, juce::String labelText);
    ~StorageDevice() override;

    const juce::String& getLabel() const noexcept { return label; }
    MediaKind getKind() const noexcept { return kind; }

    /** Selects the key unless it is selected already. */
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    Property_Base<UID>& selectedDevice;
    std::unique_ptr<juce::Drawable> icon;
    MediaKind kind;
    juce::String label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StorageDevice)
};
