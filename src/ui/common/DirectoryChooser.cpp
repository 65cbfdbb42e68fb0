#include "ui/common/DirectoryChooser.h"

#include "sync/ThreadChecks.h"

namespace
{
class SystemDirectoryChooser final : public DirectoryChooser
{
public:
    void chooseDirectory (const juce::String& title, const juce::File& start, Answer answer) override
    {
        CORVANE_ASSERT_MESSAGE_THREAD();
        chooser = std::make_unique<juce::FileChooser> (title, start, juce::String(), true);
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                              [answer = std::move (answer)] (const juce::FileChooser& c)
                              {
                                  if (answer)
                                      answer (c.getResult());
                              });
    }

    void chooseFile (const juce::String& title, const juce::File& start, const juce::String& wildcard, Answer answer) override
    {
        CORVANE_ASSERT_MESSAGE_THREAD();
        chooser = std::make_unique<juce::FileChooser> (title, start, wildcard, true);
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [answer = std::move (answer)] (const juce::FileChooser& c)
                              {
                                  if (answer)
                                      answer (c.getResult());
                              });
    }

    void chooseFiles (const juce::String& title, const juce::File& start, const juce::String& wildcard, FilesAnswer answer) override
    {
        CORVANE_ASSERT_MESSAGE_THREAD();
        chooser = std::make_unique<juce::FileChooser> (title, start, wildcard, true, false);
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::canSelectMultipleItems,
                              [answer = std::move (answer)] (const juce::FileChooser& c)
                              {
                                  if (answer)
                                      answer (c.getResults());
                              });
    }

private:
    std::unique_ptr<juce::FileChooser> chooser;
};
} // namespace

void DirectoryChooser::chooseFiles (const juce::String& title, const juce::File& start, const juce::String& wildcard, FilesAnswer answer)
{
    chooseFile (title, start, wildcard, [answer = std::move (answer)] (const juce::File& chosen)
                {
                    if (answer)
                        answer (chosen == juce::File() ? juce::Array<juce::File>() : juce::Array<juce::File>{chosen}); });
}

std::unique_ptr<DirectoryChooser> makeSystemDirectoryChooser()
{
    return std::make_unique<SystemDirectoryChooser>();
}
