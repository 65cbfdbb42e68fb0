#pragma once

// Pictures of the device models for tiles, update rows, diagnostics and source displays.
// The artwork is simple placeholder drawing held in the program: SVG text for most models,
// PNG data for a few. One picture serves every product id of a model.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <memory>

/** The stored picture of one model: its data format, bytes and own size. */
struct DevicePicture
{
    enum class Kind
    {
        svg,
        png
    };

    const char* model = "";
    Kind kind = Kind::svg;
    const void* data = nullptr;
    size_t size = 0;
    int width = 0;
    int height = 0;
};

/** Returns the picture row of a device-type id (the USB product id); ids without a row of
    their own get the generic device picture. */
const DevicePicture& getDeviceTypePicture (uint16_t deviceTypeId);

/** Returns the generic device picture. */
const DevicePicture& getGenericDevicePicture();

/** Returns a new drawable of the device-type id's picture, parsed afresh on every call (the
    caller owns it and may recolour or scale it); nullptr when the data cannot be parsed. */
std::unique_ptr<juce::Drawable> getDeviceTypeImage (uint16_t deviceTypeId);

/** Returns a new drawable of a stored picture; nullptr when its data cannot be parsed. */
std::unique_ptr<juce::Drawable> createDrawable (const DevicePicture& picture);
