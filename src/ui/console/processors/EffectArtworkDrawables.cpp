// The drawables of the effect artwork. Parsing an SVG text is what the editors' and the
// chooser's pictures cost when a page is built, and the same few texts are parsed again for
// every page and every channel: each text is parsed once and later callers get a copy.

#include "ui/console/processors/EffectArtwork.h"

#include <map>
#include <mutex>
#include <string>

namespace
{
/** The parsed drawables by their SVG text. It goes with the framework's other shut-down
    objects, while the message manager and the leak counters still exist. */
class ParsedArtwork final : public juce::DeletedAtShutdown
{
public:
    ~ParsedArtwork() override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        parsed.clear();
        instance() = nullptr;
    }

    static ParsedArtwork*& instance()
    {
        static ParsedArtwork* cache = nullptr;
        return cache;
    }

    std::unique_ptr<juce::Drawable> copyOf (const char* svgText)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        auto found = parsed.find (svgText);
        if (found == parsed.end())
        {
            std::unique_ptr<juce::Drawable> drawable;
            if (auto xml = juce::parseXML (juce::String::fromUTF8 (svgText)))
                drawable = juce::Drawable::createFromSVG (*xml);
            // A text that does not parse is remembered too: it will not parse next time either.
            found = parsed.emplace (svgText, std::move (drawable)).first;
        }
        return found->second != nullptr ? found->second->createCopy() : nullptr;
    }

private:
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<juce::Drawable>, std::less<>> parsed;
};

std::mutex instanceMutex;
} // namespace

namespace EffectArtwork
{
std::unique_ptr<juce::Drawable> make (const char* svgText)
{
    if (svgText == nullptr)
        return {};

    ParsedArtwork* cache = nullptr;
    {
        const std::lock_guard<std::mutex> lock (instanceMutex);
        auto& instance = ParsedArtwork::instance();
        if (instance == nullptr)
            instance = new ParsedArtwork();
        cache = instance;
    }
    return cache->copyOf (svgText);
}
} // namespace EffectArtwork
