#pragma once

// Decoders for pictures from outside (files to upload, the switcher's logo and previews).
// The framework's PNG and JPEG loaders, built against the system's libpng and libjpeg,
// return from those libraries' fatal-error callbacks, which the libraries do not allow: a
// damaged PNG crashes the process, a damaged JPEG is decoded on in an undefined state. These
// call the same libraries with the error handling each one documents, and keep the work
// and memory within what the bytes justify: a PNG's every chunk must lie within the bytes
// given before libpng sees it (and libpng's own size limits are set), and a JPEG's decode
// ends past a bounded number of scans.
//
// Threads: any thread; each call is independent.

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

/** Decodes a whole PNG held in memory, up to maxWidth x maxHeight; an invalid image when it
    is damaged, cut short (a chunk past the end, no end chunk), larger, or no PNG. */
juce::Image decodePngPicture (const void* data, size_t size, int maxWidth, int maxHeight);

/** Decodes a whole JPEG held in memory, up to maxWidth x maxHeight; an invalid image when it
    is damaged, larger, of more scans than a picture needs, or no JPEG. */
juce::Image decodeJpegPicture (const void* data, size_t size, int maxWidth, int maxHeight);
