#pragma once

// Files that once froze, flooded or fooled the program, each where a user puts such a file:
// in the recordings folder, as the switcher's logo, dropped in the media library, inside a
// show folder that is imported, or as a pad's sound. Each is built by the makers the
// readers' own tests use.

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace desk
{
enum class HostilePlace
{
    recordings,
    logo,
    media,
    show,
    padSound
};

struct HostileFile
{
    HostilePlace place;
    /** Its file name; in a show folder, its path inside the folder named first. */
    juce::String name;
    /** Writes the file at the path; false when it could not be made. */
    std::function<bool (const juce::File&)> make;
    /** What its bytes hold, in seconds: the longest it may be listed or land at. Below 0:
        it is refused (a recording is then not listed or listed as empty). */
    double heldSeconds = -1.0;
    /** For a refused file, what the user's message contains; empty for a pad's sound: the
        page does not take the drop at all. */
    juce::String refusal;
    /** The recording must be listed (a good take among the others). */
    bool mustList = false;
};

/** Every hostile file, by place. A file a peer is needed for (sox) is left out when the peer
    is missing. */
std::vector<HostileFile> hostileFiles();

/** Makes every file of `place` in `folder` (made first); returns the names of those that
    could not be made. */
juce::StringArray makeHostileFiles (HostilePlace place, const juce::File& folder);
} // namespace desk
