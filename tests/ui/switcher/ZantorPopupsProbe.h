#pragma once

// A ZantorPopups that tests put in place: it keeps each menu it was asked to show and
// answers it with the id the test chose; call-outs open as the framework's box inside a
// component of the test, so their content can be clicked and dismissed.

#include "ui/switcher/ZantorPopups.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace switcher_testing
{
class ZantorPopupsProbe : public ZantorPopups
{
public:
    /** One item of a shown menu. */
    struct MenuItem
    {
        int id;
        juce::String text;
        bool enabled;
        bool ticked;
        bool hasImage;
    };

    /** The call-outs open inside `host`. */
    explicit ZantorPopupsProbe (juce::Component& host)
        : host (host)
        , scope (*this)
    {
    }

    /** The id the next menus are answered with (0 dismisses them). */
    int answerWith = 0;
    /** The items of every menu shown, in order. */
    std::vector<std::vector<MenuItem>> menus;
    /** Every menu shown, as given: its sub-menus and custom items can be walked. */
    std::vector<juce::PopupMenu> shownMenus;
    /** The targets and minimum widths of the menus. */
    std::vector<juce::PopupMenu::Options> menuOptions;
    /** The targets of the call-outs launched (in the coordinates they were given). */
    std::vector<juce::Rectangle<int>> callOutTargets;
    /** The parents the call-outs were launched in (null: the desktop). */
    std::vector<juce::Component*> callOutParents;
    /** The call-out boxes launched; deleted ones read as null. */
    std::vector<juce::Component::SafePointer<juce::CallOutBox>> boxes;
    /** While true a menu stays open: its answer waits for answerOpenMenus or dismissMenus. */
    bool holdAnswers = false;
    /** How many times the program asked for every open menu to close. */
    int dismissals = 0;

    /** Answers every menu still held open with `id`, later on the message thread. */
    void answerOpenMenus (int id)
    {
        for (auto& answer : heldAnswers)
            juce::MessageManager::callAsync ([answer = std::move (answer), id]
                                             { if (answer) answer (id); });
        heldAnswers.clear();
    }

    /** Held menus close with 0, as the framework's do. */
    void dismissMenus() override
    {
        ++dismissals;
        answerOpenMenus (0);
    }

    /** How many menus are held open. */
    size_t openMenus() const { return heldAnswers.size(); }

    void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options, MenuAnswer answer) override
    {
        std::vector<MenuItem> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            items.push_back ({item.itemID, item.text, item.isEnabled, item.isTicked, item.image != nullptr});
        }
        menus.push_back (items);
        shownMenus.push_back (menu);
        menuOptions.push_back (options);
        if (holdAnswers)
        {
            heldAnswers.push_back (std::move (answer));
            return;
        }
        // Answered later, on the message thread, as the framework's menu would be.
        juce::MessageManager::callAsync ([answer = std::move (answer), id = answerWith]
                                         { if (answer) answer (id); });
    }

    void launchCallOut (CallOut callOut) override
    {
        callOutTargets.push_back (callOut.target);
        callOutParents.push_back (callOut.parent);
        callOut.parent = &host;
        callOut.target = host.getLocalBounds().withSizeKeepingCentre (1, 1);
        boxes.emplace_back (&launchFrameworkCallOut (std::move (callOut)));
    }

    /** The newest box still open, or null. */
    juce::CallOutBox* openBox() const { return boxes.empty() ? nullptr : boxes.back().getComponent(); }

private:
    std::vector<MenuAnswer> heldAnswers;
    juce::Component& host;
    ScopedOverride scope;
};
} // namespace switcher_testing
