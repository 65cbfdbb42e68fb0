// The stored output choice across real starts of the program. The output devices are the
// test's own: null devices named in the ALSA configuration of the test's home folder, the
// first of them the default.

#include "ApplicationOnPrivateDisplay.h"

#include <gtest/gtest.h>

namespace
{
class ApplicationOutputChoice : public testing_support::ApplicationOnPrivateDisplay
{
protected:
    /** Makes these the system's output devices, the first the default one. */
    void haveOutputs (const juce::StringArray& names)
    {
        juce::String config;
        for (int i = 0; i < names.size(); ++i)
            config << (i == 0 ? juce::String ("pcm.!default") : "pcm.corvane_test_" + juce::String (i))
                   << " { type null hint { show on description \"" << names[i] << "\" } }\n";
        ASSERT_TRUE (home.dir.getChildFile (".asoundrc").replaceWithText (config));
    }

    /** The output device the settings file holds; empty when it holds none. */
    juce::String storedOutput() const
    {
        const auto root = juce::XmlDocument::parse (settingsFile().loadFileAsString());
        if (root == nullptr)
            return {};
        for (auto* value : root->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == "OutputDevice")
                return value->getStringAttribute ("val");
        return {};
    }

    /** Starts the program, waits for its window and quits it as the system would. */
    void runOnce()
    {
        emulators::LocalPeer app;
        ASSERT_TRUE (startApplication (app));
        ASSERT_TRUE (display->waitForWindow ("Corvane", app)) << app.describeEnd() << "\n" << app.getOutput();
        EXPECT_EQ (app.interruptAndWait (20000), 0) << app.getOutput();
    }
};
} // namespace

TEST_F (ApplicationOutputChoice, TheStoredChoiceSurvivesStartsWithAndWithoutItsDevice)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                 "<PROPERTIES>\n  <VALUE name=\"OutputDevice\" val=\"Dock\"/>\n</PROPERTIES>\n"));
    struct Round
    {
        const char* what;
        juce::StringArray outputs;
    };
    const Round rounds[] = {
        {"a start with the chosen device beside the default", {"Speakers", "Dock"}},
        {"a start while the chosen device is unplugged", {"Speakers"}},
        {"a start with the chosen device back", {"Speakers", "Headset", "Dock"}},
    };
    for (const auto& round : rounds)
    {
        SCOPED_TRACE (round.what);
        haveOutputs (round.outputs);
        runOnce();
        EXPECT_EQ (storedOutput(), juce::String ("Dock"));
    }
}
