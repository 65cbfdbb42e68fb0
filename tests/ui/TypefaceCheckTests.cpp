#include "core/ErrorAlert.h"
#include "ui/common/AppFonts.h"
#include "ui/common/TypefaceRegistry.h"
#include "ui/shell/TypefaceCheck.h"

#include "GlyphCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
/** Typefaces in memory: a list of installed names, and the names each folder adds. */
struct VirtualTypefaceRegistry final : TypefaceRegistry
{
    juce::StringArray installed;
    std::map<juce::String, juce::StringArray> folders;
    juce::StringArray added;

    juce::StringArray getTypefaceNames() override { return installed; }

    void addFontFolder (const juce::File& folder) override
    {
        added.add (folder.getFullPathName());
        auto found = folders.find (folder.getFullPathName());
        if (found != folders.end())
            installed.addArray (found->second);
    }
};

struct RecordingTypefaceAlert final : ErrorAlert
{
    juce::StringArray titles, messages;
    std::function<void()> onClosed;
    void show (const juce::String& title, const juce::String& message, std::function<void()> closed) override
    {
        titles.add (title);
        messages.add (message);
        onClosed = std::move (closed);
    }
};

/** Restores the language the tests change. */
struct LanguageGuard
{
    juce::String previous = AppFonts::getLanguage();
    ~LanguageGuard() { AppFonts::setLanguage (previous); }
};

const juce::StringArray allFour{"VELK Noto Sans Hindi R", "VELK Noto Sans Hindi B", "VELK Noto Sans CJK SC R", "VELK Noto Sans CJK SC B"};
} // namespace

//==============================================================================
TEST (AppFontsNames, FamilyFollowsTheLanguageAndWeight)
{
    const auto expectName = [] (int weight, const char* language, const char* expected)
    { EXPECT_EQ (AppFonts::getTypefaceName (weight, language), expected) << weight << " '" << language << "'"; };

    expectName (1, "hi", "VELK Noto Sans Hindi B");
    expectName (0, "hi", "VELK Noto Sans Hindi R");
    expectName (0, "en", "VELK Noto Sans CJK SC R");
    expectName (1, "", "VELK Noto Sans CJK SC B");
    expectName (1, "HI", "VELK Noto Sans CJK SC B");    // exact code only
    expectName (1, "hi-IN", "VELK Noto Sans CJK SC B"); // whole code only
    expectName (2, "en", "VELK Noto Sans CJK SC ");     // no weight letter
    EXPECT_EQ (AppFonts::getRequiredTypefaceNames(), allFour);
}

TEST (AppFontsNames, FontsUseTheCurrentLanguageAndTheRegularStyle)
{
    LanguageGuard guard;
    AppFonts::setLanguage ("hi");
    const auto bold = AppFonts::getFont (12.0f, 1);
    EXPECT_EQ (bold.getTypefaceName(), "VELK Noto Sans Hindi B");
    EXPECT_EQ (bold.getTypefaceStyle(), "Regular");
    EXPECT_FLOAT_EQ (bold.getHeight(), 12.0f);

    AppFonts::setLanguage ("en");
    const auto regular = AppFonts::getFontWithPointHeight (14.0f, 0);
    EXPECT_EQ (regular.getTypefaceName(), "VELK Noto Sans CJK SC R");
    EXPECT_FLOAT_EQ (regular.withPointHeight (14.0f).getHeight(), regular.getHeight());
}

//==============================================================================
TEST (TypefaceCheck, RequiredNamesMustAllBeListedExactly)
{
    const struct
    {
        const char* what;
        juce::StringArray installed;
        bool ok;
    } cases[] = {
        {"all four", allFour, true},
        {"all four among others", juce::StringArray{"DejaVu Sans", "VELK Noto Sans Hindi R", "VELK Noto Sans Hindi B", "VELK Noto Sans CJK SC R", "VELK Noto Sans CJK SC B"}, true},
        {"only the CJK SC pair", juce::StringArray{"VELK Noto Sans CJK SC R", "VELK Noto Sans CJK SC B"}, false},
        {"one differs in case", juce::StringArray{"VELK Noto Sans Hindi R", "VELK Noto Sans Hindi B", "VELK Noto Sans CJK SC R", "Velk Noto Sans CJK SC B"}, false},
        {"one with a trailing blank", juce::StringArray{"VELK Noto Sans Hindi R", "VELK Noto Sans Hindi B ", "VELK Noto Sans CJK SC R", "VELK Noto Sans CJK SC B"}, false},
        {"no typefaces at all", juce::StringArray(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (AppFonts::areRequiredFontsInstalled (c.installed), c.ok) << c.what;
}

TEST (TypefaceCheck, MissingTypefaceShowsTheErrorAndQuitsWhenClosed)
{
    VirtualTypefaceRegistry registry;
    registry.installed = {"VELK Noto Sans CJK SC R", "VELK Noto Sans CJK SC B"};
    RecordingTypefaceAlert alert;
    int quits = 0;

    EXPECT_TRUE (stopIfTypefacesMissing (registry, {}, alert, "Corvane", [&]
                                         { ++quits; }));
    EXPECT_EQ (alert.titles, juce::StringArray ("Error"));
    EXPECT_EQ (alert.messages, juce::StringArray ("Missing fonts, please reinstall Corvane"));
    EXPECT_EQ (quits, 0); // only once the user closed the alert
    ASSERT_TRUE (alert.onClosed != nullptr);
    alert.onClosed();
    EXPECT_EQ (quits, 1);
}

TEST (TypefaceCheck, ApplicationsOwnFoldersAreAddedBeforeTheCheck)
{
    VirtualTypefaceRegistry registry;
    const juce::File bundled ("/opt/corvane/bin/fonts"), other ("/opt/corvane/share/corvane/fonts");
    registry.folders[bundled.getFullPathName()] = allFour;
    RecordingTypefaceAlert alert;

    EXPECT_FALSE (stopIfTypefacesMissing (registry, {other, bundled}, alert, "Corvane", [] {}));
    EXPECT_TRUE (alert.messages.isEmpty());
    EXPECT_EQ (registry.added, juce::StringArray (other.getFullPathName(), bundled.getFullPathName()));
}

//==============================================================================
using testing_support::missingGlyphs;

namespace
{
/** Adds the typefaces the build puts beside this executable. */
void addBundledTypefaces()
{
    const auto folder = TypefaceRegistry::getApplicationFontFolders()[0];
    ASSERT_TRUE (folder.isDirectory()) << "the build puts the typefaces in " << folder.getFullPathName();
    TypefaceRegistry::system().addFontFolder (folder);
    // A test before this one may have asked for these families while they were unknown; the
    // framework keeps what it found then (a stand-in), as the application never does: it adds
    // the folder before anything is drawn and clears the cache on a restart.
    juce::Typeface::clearTypefaceCache();
}
} // namespace

// The typefaces the build puts beside this executable, read by the framework's renderer.
TEST (TypefaceRegistrySystem, BundledTypefacesAreListedOnceAndDrawnByName)
{
    addBundledTypefaces();
    const auto folder = TypefaceRegistry::getApplicationFontFolders()[0];
    TypefaceRegistry::system().addFontFolder (folder); // a restart adds it again
    EXPECT_TRUE (folder.getChildFile ("OFL.txt").existsAsFile()) << "the licence goes with the typefaces";

    const auto names = TypefaceRegistry::system().getTypefaceNames();
    EXPECT_TRUE (AppFonts::areRequiredFontsInstalled (names)) << names.joinIntoString (", ");
    for (const auto& name : AppFonts::getRequiredTypefaceNames())
    {
        EXPECT_EQ (std::count (names.begin(), names.end(), name), 1) << name;
        EXPECT_EQ (juce::Font::findAllTypefaceStyles (name), juce::StringArray ("Regular")) << name;
    }

    LanguageGuard guard;
    AppFonts::setLanguage ("hi");
    auto typeface = juce::Typeface::createSystemTypefaceFor (AppFonts::getFont (20.0f, 1));
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "VELK Noto Sans Hindi B");
    EXPECT_EQ (typeface->getStyle(), "Regular");
    EXPECT_GT (AppFonts::getFont (20.0f, 0).getStringWidthFloat ("Corvane"), 0.0f);
}

// The tables' texts are English; each pair must also draw its own script.
TEST (TypefaceRegistrySystem, EachPairDrawsEnglishAndItsOwnScript)
{
    addBundledTypefaces();
    const struct
    {
        const char* language;
        juce::String text;
    } cases[] = {
        {"hi", "Settings"},
        {"hi", juce::String::fromUTF8 ("\xe0\xa4\xb8\xe0\xa5\x87\xe0\xa4\x9f\xe0\xa4\xbf\xe0\xa4\x82\xe0\xa4\x97\xe0\xa5\x8d\xe0\xa4\xb8")},
        {"en", "Settings"},
        {"en", juce::String::fromUTF8 ("\xe8\xae\xbe\xe7\xbd\xae")},
        {"en", "Firmware v2.3.3 (100%)"},
    };
    for (const auto& c : cases)
        for (int weight : {0, 1})
        {
            const auto family = AppFonts::getTypefaceName (weight, c.language);
            EXPECT_EQ (missingGlyphs (family, c.text), "") << family << ": " << c.text;
        }

    // The check itself finds what a family lacks.
    EXPECT_NE (missingGlyphs (AppFonts::getTypefaceName (0, "hi"), juce::String::fromUTF8 ("\xe8\xae\xbe")), "");
}
