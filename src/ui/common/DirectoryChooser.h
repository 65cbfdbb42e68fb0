#pragma once

// The seam through which pages ask the user for a folder or a file to open. The application uses the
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

    /** Asks the user for an existing file matching `wildcard` (e.g. "*.wav;*.mp3"), titled
        `title` and starting in `start`; `answer` is called once on the message thread with
        the file, or with an empty file on a cancel. A new question replaces an open one. */
    virtual void chooseFile (const juce::String& title, const juce::File& start, const juce::String& wildcard, Answer answer) = 0;

    /** Called with the chosen files, or with none when the user cancelled. */
    using FilesAnswer = std::function<void (const juce::Array<juce::File>& chosen)>;

    /** Asks the user for one or more existing files matching `wildcard`; `answer` is called
        once on the message thread. Without an override it asks for one file. */
    virtual void chooseFiles (const juce::String& title, const juce::File& start, const juce::String& wildcard, FilesAnswer answer);
};

/** Returns the framework's native chooser: open mode, folders or files. */
std::unique_ptr<DirectoryChooser> makeSystemDirectoryChooser();
