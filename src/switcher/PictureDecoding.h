#pragma once

// Decoders for pictures from outside (files to upload, the switcher's logo and previews).
// The framework's PNG and JPEG loaders, built against the system's libpng and libjpeg,
// return from those libraries' fatal-error callbacks, which the libraries do not allow: a
// damaged PNG crashes the process, a damaged JPEG is decoded on in an undefined state. These
// call the same libraries with the error handling each one documents.
//
// Threads: any thread; each call is independent.

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

/** Decodes a whole PNG held in memory, up to maxWidth x maxHeight; an invalid image when it
    is damaged, larger, or no PNG. */
juce::Image decodePngPicture (const void* data, size_t size, int maxWidth, int maxHeight);

/** Decodes a whole JPEG held in memory, up to maxWidth x maxHeight; an invalid image when it
    is damaged, larger, or no JPEG. */
juce::Image decodeJpegPicture (const void* data, size_t size, int maxWidth, int maxHeight);
