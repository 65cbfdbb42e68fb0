#pragma once

// The one way the switcher windows and their panels open pop-up menus and call-out
// pop-overs. The application's seam runs the framework's asynchronous menu and call-out
// box; tests put their own in place for a scope and answer a menu with an item id, or open
// the call-out inside a component of theirs. The answer always comes later, on the message
// thread, so no caller blocks while the user looks.
//
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ZantorPopups
{
public:
    virtual ~ZantorPopups() = default;

    /** Called with the chosen item's id, 0 when the menu was dismissed. */
    using MenuAnswer = std::function<void (int itemId)>;

    /** A call-out pop-over to launch. */
    struct CallOut
    {
        /** Owned by the box from now on; deleted when it closes. */
        std::unique_ptr<juce::Component> content;
        /** What the box points at: screen coordinates without a parent, else the parent's. */
        juce::Rectangle<int> target;
        /** The box's parent; none puts it on the desktop. */
        juce::Component* parent = nullptr;
        /** The box's look-and-feel (not owned); none keeps the default. */
        juce::LookAndFeel* lookAndFeel = nullptr;
        float arrowSize = 0.0f;
        /** The box's component name ("noBgStyle" draws no bubble). */
        juce::String name;
        /** Keeps the box above every other window. */
        bool alwaysOnTop = false;
        /** False lets a click outside that closes the box reach what it lands on. */
        bool consumeDismissalClicks = true;
    };

    /** Shows `menu` with `options`; `answer` is called once, on the message thread. */
    virtual void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options, MenuAnswer answer) = 0;

    /** Closes every menu still open; each answers 0. The application's closes every
        framework menu of the program. */
    virtual void dismissMenus();

    /** Launches a call-out box; it closes when the user clicks outside it or its content
        dismisses it (dismissEnclosingCallOutBox). */
    virtual void launchCallOut (CallOut callOut) = 0;

    /** Returns the seam in use: the application's unless a ScopedOverride holds another. */
    static ZantorPopups& current();

    /** Puts another seam in place for its own lifetime (tests); the previous one returns
        when it ends. */
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (ZantorPopups& replacement);
        ~ScopedOverride();

        ScopedOverride (const ScopedOverride&) = delete;
        ScopedOverride& operator= (const ScopedOverride&) = delete;

    private:
        ZantorPopups* previous;
    };

    /** Launches a real call-out box as the application's seam does; for seams that want the
        framework's box inside a component of their own. The framework's box closes itself
        when the program loses the focus; with `closeWhenProgramLosesFocus` false it stays
        until it is dismissed (test programs share one display, where any other program's
        window can take the focus). */
    static juce::CallOutBox& launchFrameworkCallOut (CallOut callOut, bool closeWhenProgramLosesFocus = true);
};
