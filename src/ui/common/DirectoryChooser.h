#pragma once

// The seam through which pages ask the user for a folder. The application uses the
// framework's native chooser; tests answer with a chooser of their own. The answer comes
// back later, on the message thread, so a page never blocks while the user looks.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class DirectoryChooser
{
public:
    virtual ~DirectoryChooser() = default;

    /** Called with the chosen folder, or with an empty file when the user cancelled. */
    using Answer = std::function<void (const juce::File& chosen)>;

    /** Asks the user for a folder, titled `title` and starting in `start`; `answer` is called
        once on the message thread. A new question while one is open replaces it. */
    virtual void chooseDirectory (const juce::String& title, const juce::File& start, Answer answer) = 0;
};

/** Returns the framework's native directory chooser, in open mode allowing folders. */
std::unique_ptr<DirectoryChooser> makeSystemDirectoryChooser();
