/*
 * Opens the switcher's menus and call-outs through one replaceable object. ZantorPopups::current()
 * returns the object a ScopedOverride has put in place, or else the framework-backed one, created
 * on first use. Menus and call-outs return to the caller at once and finish later from the message
 * loop, so what they need is moved into them.
 */
#include "ui/switcher/ZantorPopups.h"

#include "sync/ThreadChecks.h"

namespace
{
class ZantorFrameworkPopups : public ZantorPopups
{
public:
    void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options, MenuAnswer answer) override
    {
        menu.showMenuAsync (options, [answer = std::move (answer)] (int result)
                            {
                                if (answer)
                                    answer (result); });
    }

    void launchCallOut (CallOut callOut) override { launchFrameworkCallOut (std::move (callOut)); }
};

ZantorFrameworkPopups& zantorFrameworkPopups()
{
    static ZantorFrameworkPopups popups;
    return popups;
}

// Not owned: the replacement must outlive the ScopedOverride that points here.
ZantorPopups* zantorPopupsOverride = nullptr;
} // namespace

ZantorPopups& ZantorPopups::current()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    return zantorPopupsOverride != nullptr ? *zantorPopupsOverride : zantorFrameworkPopups();
}

void ZantorPopups::dismissMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();
}

ZantorPopups::ScopedOverride::ScopedOverride (ZantorPopups& replacement)
    : previous (zantorPopupsOverride)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    zantorPopupsOverride = &replacement;
}

ZantorPopups::ScopedOverride::~ScopedOverride()
{
    // Overrides nest like a stack, so they must end in the reverse order of their creation for the
    // right one to return.
    zantorPopupsOverride = previous;
}

namespace
{
/** The framework's asynchronous call-out without its check for the program's focus: the
    box and its content live until its modal state ends. */
class ZantorStayingCallOut : public juce::ModalComponentManager::Callback
{
public:
    ZantorStayingCallOut (std::unique_ptr<juce::Component> c, juce::Rectangle<int> area, juce::Component* parent)
        : content (std::move (c))
        , callOut (*content, area, parent)
    {
        callOut.setVisible (true);
        // The modal manager takes this object as its callback and deletes it once the modal state
        // has ended, which frees the box and the content.
        callOut.enterModalState (true, this);
    }

    void modalStateFinished (int) override {}

    // Declared before callOut, because the box is built around the content and has to be destroyed
    // before it.
    std::unique_ptr<juce::Component> content;
    juce::CallOutBox callOut;
};
} // namespace

juce::CallOutBox& ZantorPopups::launchFrameworkCallOut (CallOut callOut, bool closeWhenProgramLosesFocus)
{
    auto& box = closeWhenProgramLosesFocus
                    ? juce::CallOutBox::launchAsynchronously (std::move (callOut.content), callOut.target, callOut.parent)
                    : (new ZantorStayingCallOut (std::move (callOut.content), callOut.target, callOut.parent))->callOut;
    if (callOut.name.isNotEmpty())
        box.setName (callOut.name);
    if (callOut.lookAndFeel != nullptr)
        box.setLookAndFeel (callOut.lookAndFeel);
    box.setArrowSize (callOut.arrowSize);
    if (callOut.alwaysOnTop)
        box.setAlwaysOnTop (true);
    box.setDismissalMouseClicksAreAlwaysConsumed (callOut.consumeDismissalClicks);
    return box;
}
