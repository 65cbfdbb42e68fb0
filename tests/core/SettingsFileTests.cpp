#include "core/SettingsFile.h"

#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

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

// What a file that can be read gives, whatever its size or shape within the bounds.
TEST (SettingsFile, ReadableShapesGiveTheirValues)
{
    const auto manyValues = []
    {
        // Built as bytes: the framework's string grows by what each append needs.
        std::string text ("<PROPERTIES>");
        for (int i = 0; i < 40000; ++i)
            text += "<VALUE name=\"key" + std::to_string (i) + "\" val=\"" + std::to_string (i) + "\"/>";
        text += "</PROPERTIES>";
        return juce::String::fromUTF8 (text.data(), (int)text.size());
    };
    // The deepest a value may nest: the file's two levels and 62 of its own.
    const auto deepValue = juce::String::repeatedString ("<a>", 62) + juce::String::repeatedString ("</a>", 62);
    struct Case
    {
        const char* what;
        juce::String text;
        int count;
        std::map<juce::String, juce::String> values; // some of what must be read
    };
    const Case cases[] = {
        {"40000 values", manyValues(), 40000, {{"key0", "0"}, {"key39999", "39999"}}},
        {"a key given twice keeps its last value", "<PROPERTIES><VALUE name=\"k\" val=\"1\"/><VALUE name=\"k\" val=\"2\"/></PROPERTIES>", 1, {{"k", "2"}}},
        {"keys differ by case", "<PROPERTIES><VALUE name=\"k\" val=\"1\"/><VALUE name=\"K\" val=\"2\"/></PROPERTIES>", 2, {{"k", "1"}, {"K", "2"}}},
        {"a value nested as deep as allowed", "<PROPERTIES><VALUE name=\"k\">" + deepValue + "</VALUE></PROPERTIES>", 1, {}},
        // The framework's reader never returned on this one.
        {"an instruction before text", "<PROPERTIES><VALUE name=\"k\"><a><?x?>b</a></VALUE></PROPERTIES>", 1, {{"k", "<a>b</a>"}}},
        {"escaped texts", "<PROPERTIES><VALUE name=\"k\" val=\"a&amp;b&#10;&quot;c\"/></PROPERTIES>", 1, {{"k", "a&b\n\"c"}}},
    };
    for (const auto& c : cases)
    {
        testing_support::TempDirectory folder;
        const auto file = folder.dir.getChildFile ("Corvane.settings");
        ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + c.text));
        SettingsFile settings (file, -1);
        EXPECT_FALSE (settings.wasDamaged()) << c.what;
        EXPECT_EQ (settings.getAllProperties().size(), c.count) << c.what;
        for (const auto& [key, value] : c.values)
            EXPECT_EQ (settings.getValue (key), value) << c.what << ": " << key;
        EXPECT_FALSE (SettingsFile::setAsideFileFor (file).exists()) << c.what;
    }
}

// A file written by the program reads back to the same values, one nested value included.
TEST (SettingsFile, WhatIsSavedReadsBack)
{
    testing_support::TempDirectory folder;
    const auto file = folder.dir.getChildFile ("Corvane.settings");
    {
        SettingsFile settings (file, -1);
        settings.setValue ("text", "a <b> & \"c\"\nd");
        settings.setValue ("number", 12);
        ASSERT_TRUE (settings.save());
    }
    SettingsFile again (file, -1);
    EXPECT_FALSE (again.wasDamaged());
    EXPECT_EQ (again.getValue ("text"), "a <b> & \"c\"\nd");
    EXPECT_EQ (again.getIntValue ("number"), 12);
}
