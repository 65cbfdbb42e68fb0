// The show button and its window against the switcher emulator on 127.0.0.1: the tile's
// width, the name's input rules, the rename reaching the switcher, recording and streaming
// taking the button away, and the window's opening and closing.

#include "../ZantorWindowRig.h"

#include "switcher/ZantorRemoteControlRig.h"
#include "ui/switcher/NameEditor.h"
#include "ui/switcher/settings/ZantorLogo.h"
#include "ui/switcher/settings/ZantorShowButton.h"
#include "ui/switcher/settings/ZantorShowComponent.h"

#include <gtest/gtest.h>

#include <cmath>

using switcher_testing::click;
using switcher_testing::ZantorWindowFixture;

namespace
{
// Places a show button on a desktop component, binds it to a connected switcher through
// `deviceKey`, and checks how clicks, typed names and the switcher's reports change the tile, its
// name editor and its window. Names and states are read from the session's model of the switcher,
// while the emulator's log shows what was really sent. Marks in that log are taken just before the
// action under test, so that earlier traffic is not counted.
struct ZantorShowButtonTest : ZantorWindowFixture
{
    void SetUp() override
    {
        ZantorWindowFixture::SetUp();
        ASSERT_TRUE (rig->connect());
        host.setSize (900, 600);
        host.addToDesktop (0);
        host.setVisible (true);
        // The host is already on the desktop, because the centring checks compare screen
        // positions. The key is set last, so every test starts with the button having seen a
        // change from no switcher to a connected one.
        button = std::make_unique<ZantorShowButton> (*session, deviceKey, juce::Font (16.0f), &chooser);
        host.addAndMakeVisible (*button);
        button->setTopLeftPosition (18, 21);
        deviceKey.set (rig->key);
    }

    void TearDown() override
    {
        // The button goes first, while the host, the key and the session it was built with still
        // exist.
        button.reset();
        host.removeFromDesktop();
        ZantorWindowFixture::TearDown();
    }

    /** The switcher reports a value; waits until the session's copy has it. */
    void report (const juce::String& address, int value, const std::function<bool()>& arrived)
    {
        // A failed wait ends only this helper, because ASSERT_TRUE returns from the function it
        // stands in; the calling test carries on with its own checks.
        rig->push (juce::OSCMessage (juce::OSCAddressPattern (address), value));
        ASSERT_TRUE (rig->waitFor (arrived));
    }

    juce::TextEditor& editor() { return button->getNameEditor().getEditor(); }

    void expectCentredOnHost()
    {
        const auto offset = button->getWindow().getScreenBounds().getCentre() - host.getScreenBounds().getCentre();
        // One pixel is allowed because the centre of an odd width or height is rounded to a whole
        // pixel.
        EXPECT_LE (std::abs (offset.x), 1) << offset.toString();
        EXPECT_LE (std::abs (offset.y), 1) << offset.toString();
    }

    // Declared before the button, and so destroyed after it, because the button follows this
    // property.
    Property_Base<BaseSessionInfo::UID> deviceKey{emptySessionKey};
    juce::Component host;
    std::unique_ptr<ZantorShowButton> button;
};
} // namespace

TEST_F (ZantorShowButtonTest, TheTileWidensToALongNameOnly)
{
    const auto& font = button->getNameEditor().getLabel().getFont();
    struct Case
    {
        juce::String name;
        int width;
    };
    const juce::String longName ("A very long show name");
    // The width is the text's width rounded up plus 116, but at least 165, so the empty name and
    // "Ab" both give 165.
    for (const auto& c : {Case{"", 165}, Case{"Ab", 165}, Case{longName, (int)std::ceil (font.getStringWidthFloat (longName)) + 116}})
    {
        rig->model().showName.set (c.name);
        EXPECT_EQ (button->getWidth(), juce::jmax (165, c.width)) << c.name;
        EXPECT_EQ (button->getHeight(), 55);
        EXPECT_EQ (button->getPosition(), juce::Point<int> (18, 21)) << "the tile keeps its place";
    }
    // Guards the table above: with a font so narrow that the long name fitted into 165, its row
    // would prove nothing.
    ASSERT_GT ((int)std::ceil (font.getStringWidthFloat (longName)) + 116, 165) << "the long name is really wider";

    EXPECT_EQ (button->getLogo().getBounds(), juce::Rectangle<int> (5, 5, 45, 45));
    // The pencil ends 12 pixels from the right edge and so moves with the width: x is 132 on a 165
    // wide tile. It is centred in the height, (55 - 21) / 2 = 17.
    EXPECT_EQ (button->getPencil().getBounds(), juce::Rectangle<int> (button->getWidth() - 33, 17, 21, 21));
}

TEST_F (ZantorShowButtonTest, TypedAndPastedNamesKeepTheAllowedCharactersUpTo21)
{
    struct Case
    {
        juce::String typed;
        juce::String kept;
    };
    // Characters that are not allowed are dropped and the rest is kept. The last name is cut after
    // 21 characters: ten letters, "-_ " and the eight digits 0 to 7.
    for (const auto& c : {Case{"Live!", "Live"}, Case{juce::String::fromUTF8 ("Caf\xc3\xa9 show"), "Caf show"},
                          Case{"abcdefghij-_ 0123456789ABCDEFGHIJ", "abcdefghij-_ 01234567"}})
    {
        click (button->getPencil());
        ASSERT_TRUE (button->getNameEditor().editing.get());
        // Emptied first, because text already in the editor would use up part of the 21
        // characters. The typed text is then inserted at the caret, which passes the editor's
        // input filter as typing and pasting do.
        editor().setText ({}, false);
        editor().insertTextAtCaret (c.typed);
        EXPECT_EQ (editor().getText(), c.kept) << c.typed;
        // Escape ends this edit, so the pencil can start a new one in the next row.
        button->getNameEditor().textEditorEscapeKeyPressed (editor());
    }
}

TEST_F (ZantorShowButtonTest, ACommittedNameIsSentToTheSwitcher)
{
    rig->model().showName.set ("Morning");
    const auto mark = rig->mark();
    click (button->getPencil());
    editor().setText ({}, false);
    editor().insertTextAtCaret ("Evening news");
    button->getNameEditor().textEditorReturnKeyPressed (editor());

    EXPECT_FALSE (button->getNameEditor().editing.get());
    // The session's copy takes the new name at once, without waiting for the switcher to answer.
    EXPECT_EQ (rig->model().showName.get(), "Evening news");
    // The whole traffic: the name once, nothing else.
    EXPECT_EQ (rig->receivedSince (mark, 1), juce::StringArray{"/show/name s:Evening news"});
}

TEST_F (ZantorShowButtonTest, RecordingMidEditEndsTheEditAndDisablesTheButton)
{
    rig->model().showName.set ("Morning");
    click (button->getPencil());
    editor().insertTextAtCaret ("Typed");
    bool nameTakesClicks = false, childrenTakeClicks = false;
    button->getNameEditor().getInterceptsMouseClicks (nameTakesClicks, childrenTakeClicks);
    EXPECT_TRUE (nameTakesClicks) << "while editing the name takes the mouse";

    // Taken before the report, so a name sent by the ending edit would show up after this mark.
    const auto mark = rig->mark();
    report ("/show/record", 1, [&]
            { return rig->model().record.get(); });
    EXPECT_FALSE (button->getNameEditor().editing.get());
    EXPECT_FALSE (button->isEnabled());
    EXPECT_FALSE (button->active.get());
    EXPECT_NEAR (button->getNameEditor().getAlpha(), 0.5f, 0.01f);
    // Without this wait the check for a missing name could pass simply because the message was
    // still on its way.
    ASSERT_TRUE (rig->waitUntilDelivered()); // whatever ending the edit sent
    EXPECT_EQ (rig->model().showName.get(), "Morning") << "the typed name is dropped, not sent";
    EXPECT_FALSE (rig->addressesSince (mark).contains ("/show/name"));
    EXPECT_FALSE (button->getWindow().getPage().getImportButton().isEnabled()) << "the page follows";

    // Streaming starts before recording stops, so there is no moment in which both are off and the
    // button could come back early.
    report ("/show/live", 1, [&]
            { return rig->model().live.get(); });
    report ("/show/record", 0, [&]
            { return !rig->model().record.get(); });
    EXPECT_FALSE (button->isEnabled()) << "still streaming";
    report ("/show/live", 0, [&]
            { return !rig->model().live.get(); });
    EXPECT_TRUE (button->isEnabled());
    EXPECT_NEAR (button->getNameEditor().getAlpha(), 1.0f, 0.01f);
    EXPECT_TRUE (button->getWindow().getPage().getImportButton().isEnabled());
}

TEST_F (ZantorShowButtonTest, ASwitcherAlreadyStreamingDisablesTheButtonAtOnce)
{
    // Unbound first, so the button cannot see streaming start; on binding it must read the value
    // already there instead of waiting for a change.
    deviceKey.set (emptySessionKey);
    report ("/show/live", 1, [&]
            { return rig->model().live.get(); });
    deviceKey.set (rig->key);
    EXPECT_FALSE (button->isEnabled());
    EXPECT_FALSE (button->getWindow().getPage().getExportButton().isEnabled());
}

TEST_F (ZantorShowButtonTest, TheWindowOpensCentredAndAnotherSwitcherClosesIt)
{
    auto& window = button->getWindow();
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (window.getContentComponent(), &window.getPage());
    EXPECT_EQ (window.getPage().getBounds().getWidth(), 753);

    click (*button);
    ASSERT_TRUE (window.isOnDesktop() && window.isVisible());
    EXPECT_TRUE (window.shown.get());
    EXPECT_TRUE (button->windowShown.get());
    expectCentredOnHost();
    EXPECT_EQ (window.getPage().getWidth(), 753);
    EXPECT_EQ (window.getPage().getHeight(), 308);
    EXPECT_EQ (window.getTitleBarHeight(), 28);

    // A second click brings it to the front where it is.
    window.setTopLeftPosition (window.getX() + 40, window.getY() + 30);
    const auto moved = window.getBounds();
    click (*button);
    EXPECT_EQ (window.getBounds(), moved);

    // Another switcher closes it; the next click opens it centred anew.
    deviceKey.set (emptySessionKey);
    EXPECT_FALSE (window.isOnDesktop());
    EXPECT_FALSE (button->windowShown.get());
    // The window was left off centre, so the centred position after this click shows that a fresh
    // opening does not reuse the old place.
    deviceKey.set (rig->key);
    click (*button);
    expectCentredOnHost();

    window.closeButtonPressed();
    EXPECT_FALSE (window.isOnDesktop());
    EXPECT_FALSE (window.shown.get());
}

TEST_F (ZantorShowButtonTest, ThePencilRenamesAndDoesNotOpenTheWindow)
{
    click (button->getPencil());
    EXPECT_TRUE (button->getNameEditor().editing.get());
    EXPECT_FALSE (button->getWindow().isVisible());
    // Both start as true, so the check passes only if the call really wrote false to them.
    bool logoTakesClicks = true, logoChildren = true;
    button->getLogo().getInterceptsMouseClicks (logoTakesClicks, logoChildren);
    EXPECT_FALSE (logoTakesClicks || logoChildren) << "a click on the logo is the button's";
}
