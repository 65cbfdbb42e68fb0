/*
 * Checks a text component that holds a framework editor just while it is on screen and keeps the
 * text and style itself in between. The rig builds window, page and text visible but off the
 * desktop, so putOnDesktop() is the step that brings the first editor. After that, each hide has
 * to take the editor away and each show has to bring a new one with the stored text and style. A
 * pointer from getEditor() therefore lasts until the next hide at most, and the tests ask for it
 * again after a change of visibility.
 */
#include "ui/common/OnScreenTextEditor.h"

#include "support/HeadlessWindow.h"

#include <gtest/gtest.h>

namespace
{
/** A text in a page in a window, each step of the way shown or hidden by the test. */
struct TextInAWindow
{
    testing_support::HeadlessWindow window;
    juce::Component page;
    OnScreenTextEditor text;
    int editorsMade = 0;

    TextInAWindow()
    {
        window.setBounds (0, 0, 300, 100);
        page.setBounds (window.getLocalBounds());
        text.setBounds (10, 10, 200, 40);
        // The style is a callback run on an editor. None exists yet at this point, so the
        // component has to keep the callback until the window joins the desktop.
        text.setStyle ([] (juce::TextEditor& e)
                       {
                           e.setReadOnly (true);
                           e.setMultiLine (true, true); });
        text.onEditorMade = [this]
        { ++editorsMade; };
        page.addAndMakeVisible (text);
        window.addAndMakeVisible (page);
    }

    ~TextInAWindow()
    {
        if (window.isOnDesktop())
            window.removeFromDesktop();
    }

    void putOnDesktop()
    {
        window.addToDesktop (0);
        window.setVisible (true);
    }
};
} // namespace

// Every live framework text editor keeps the framework asking the display for the pointer
// ten times a second: a text nobody sees must not hold one.
TEST (OnScreenTextEditor, IsAnEditorExactlyWhileOnScreenAndKeepsItsTextAndStyle)
{
    TextInAWindow rig;
    rig.text.setText ("first");
    EXPECT_EQ (rig.text.getEditor(), nullptr) << "built visible, in a window not on the desktop";
    EXPECT_EQ (rig.text.getText(), "first");

    rig.putOnDesktop();
    auto* editor = rig.text.getEditor();
    ASSERT_NE (editor, nullptr) << "the window joined the desktop";
    EXPECT_EQ (editor->getText(), "first");
    EXPECT_TRUE (editor->isReadOnly()) << "styled as the owner said";
    EXPECT_TRUE (editor->isMultiLine());
    EXPECT_EQ (editor->getBounds(), rig.text.getLocalBounds());
    EXPECT_EQ (rig.editorsMade, 1);

    rig.text.setText ("second");
    EXPECT_EQ (editor->getText(), "second") << "a text set while shown reaches the editor";
    rig.text.setBounds (0, 0, 120, 30);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 120, 30));

    struct Step
    {
        const char* what;
        juce::Component& hidden;
    };
    for (const Step& s : {Step{"the page hidden", rig.page}, Step{"the text itself hidden", rig.text}, Step{"the window hidden", rig.window}})
    {
        s.hidden.setVisible (false);
        EXPECT_EQ (rig.text.getEditor(), nullptr) << s.what;
        rig.text.setText (juce::String ("while ") + s.what);
        EXPECT_EQ (rig.text.getText(), juce::String ("while ") + s.what);

        s.hidden.setVisible (true);
        ASSERT_NE (rig.text.getEditor(), nullptr) << s.what << ", then shown again";
        EXPECT_EQ (rig.text.getEditor()->getText(), juce::String ("while ") + s.what) << "the text set while it was hidden";
        EXPECT_TRUE (rig.text.getEditor()->isReadOnly());
    }
    // One editor from joining the desktop and one from each of the three steps: 1 + 3 = 4. Setting
    // the text or the bounds made none.
    EXPECT_EQ (rig.editorsMade, 4);
}

TEST (OnScreenTextEditor, ANewStyleReachesTheEditorThereIsAndKeepsTheText)
{
    TextInAWindow rig;
    rig.putOnDesktop();
    rig.text.setText ("kept");
    rig.text.setStyle ([] (juce::TextEditor& e)
                       { e.setReadOnly (false); });
    // The editor is fetched afresh, so the test holds whether the new style is applied to the old
    // editor or to a replacement.
    ASSERT_NE (rig.text.getEditor(), nullptr);
    EXPECT_FALSE (rig.text.getEditor()->isReadOnly());
    EXPECT_EQ (rig.text.getEditor()->getText(), "kept");
}
