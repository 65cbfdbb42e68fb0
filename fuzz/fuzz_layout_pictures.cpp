// The pictures of a switcher's picture-in-picture layouts are SVG texts it sends. Read as
// the program reads them (UTF-8, the one bounded XML reader, the picture checks), the
// framework's SVG reader must neither crash nor run without end, whatever the picture.
#include "switcher/ZantorLayouts.h"
#include "sync/BoundedXml.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Drawables are components: this thread is the message thread of the run.
    // Never destroyed: at exit the framework's own statics may already be gone.
    static const auto* framework = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (framework);

    const auto* chars = reinterpret_cast<const char*> (data);
    if (size > 64 * 1024 || std::memchr (chars, 0, size) != nullptr || !isValidUtf8 (chars, size))
        return 0;
    const auto xml = parseBoundedXml (juce::String::fromUTF8 (chars, (int)size));
    if (xml == nullptr || !isDrawableLayoutPicture (*xml))
        return 0;
    if (auto drawable = juce::Drawable::createFromSVG (*xml))
        (void)drawable->getDrawableBounds();
    return 0;
}
