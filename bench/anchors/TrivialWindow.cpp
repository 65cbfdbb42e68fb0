// The anchor of the idle and start-up figures: one plain window of the main window's size,
// on the same JUCE build, doing nothing. Whatever it costs, the framework costs.

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class TrivialWindow final : public juce::DocumentWindow
{
public:
    TrivialWindow()
        : juce::DocumentWindow ("Trivial", juce::Colours::darkgrey, juce::DocumentWindow::allButtons, true)
    {
        setUsingNativeTitleBar (false);
        content.setSize (1202, 700);
        setContentNonOwned (&content, true);
        setResizable (false, false);
        centreWithSize (getWidth(), getHeight());
        setVisible (true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::quit(); }

private:
    juce::Component content;
};

class TrivialApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Trivial"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise (const juce::String&) override { window = std::make_unique<TrivialWindow>(); }
    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<TrivialWindow> window;
};

juce::JUCEApplicationBase* createTrivialApplication()
{
    return new TrivialApplication();
}
} // namespace

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createTrivialApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**)argv);
}
