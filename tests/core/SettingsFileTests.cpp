#include "core/SettingsFile.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

// The framework stores a value that is itself XML as the VALUE element's child; the file
// reads it back as one line of text. A damaged or hand-edited file may hold any XML there.
TEST (SettingsFile, NestedValuesReadAsOneLineOfTheSameXml)
{
    struct Case
    {
        const char* name;
        const char* value;  // the VALUE element's child as it stands in the file
        const char* stored; // the text the key reads as
    };
    const Case cases[] = {
        {"elements only", "<window x=\"1\"><size w=\"2\"/></window>", "<window x=\"1\"><size w=\"2\"/></window>"},
        {"text alone", "<note>text</note>", "<note>text</note>"},
        // The framework's single-line writer crashed on these: an element with children
        // that follows a text.
        {"text before a nested element", "<a>t<b><c/></b></a>", "<a>t<b>  <c/></b></a>"},
        {"text between nested elements", "<a><b><c/></b>t<d><e>u</e></d></a>", "<a>  <b>    <c/>  </b>t<d>  <e>u</e></d></a>"},
    };
    for (const auto& c : cases)
    {
        testing_support::TempDirectory folder;
        const auto file = folder.dir.getChildFile ("Corvane.settings");
        ASSERT_TRUE (file.replaceWithText (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES><VALUE name=\"k\">") + c.value + "</VALUE><VALUE name=\"after\" val=\"kept\"/></PROPERTIES>"));

        SettingsFile settings (file, -1);
        const auto text = settings.getValue ("k");
        EXPECT_EQ (text, c.stored) << c.name;
        EXPECT_EQ (settings.getValue ("after"), "kept") << c.name << ": the keys after it are read too";

        const auto again = juce::parseXML (text);
        const auto original = juce::parseXML (c.value);
        ASSERT_NE (again, nullptr) << c.name;
        EXPECT_TRUE (again->isEquivalentTo (original.get(), true) || again->getAllSubText().trim() == original->getAllSubText().trim()) << c.name;
    }
}
