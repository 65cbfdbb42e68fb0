#pragma once

// The plus button after the mixer's strips and the list it opens in a call-out: the
// switcher's audio sources with their icons and names. Choosing one switches its `enabled`
// flag, which is what gives it a strip. A linked stereo pair is offered either as the pair
// or as its two mono halves, and a source that already has a strip cannot be chosen.
//
// The list reads the model only when it is built and each time it opens; a choice closes
// it, so a stale list is never used twice.
//
// Message thread only.

#include "core/BaseSessionInfo.h"
#include "sync/Property.h"
#include "sync/Signals.h"
#include "ui/switcher/ZantorLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class Session;

class NewStripPopover : public juce::Component
{
public:
    /** One source of the list. */
    class Item : public juce::Button
    {
    public:
        Item (NewStripPopover& owner, int type);

        /** The source's name as the model holds it. */
        Property_Base<juce::String> name;
        const int type;

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void enablementChanged() override;

    private:
        NewStripPopover& owner;
        std::unique_ptr<juce::Drawable> icon;
        sigslot::scoped_connection nameConnection;
    };

    static constexpr int numItems = 25;

    NewStripPopover (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey);
    ~NewStripPopover() override;

    /** Brings names, availability and visibility up to date with the model and sizes the
        list (its position is kept). */
    void refresh();

    Item& getItem (int type) { return *items[(size_t)type]; }
    /** Returns the number of items shown. */
    int getVisibleItemCount() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void toggle (int type);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& deviceKey;
    std::array<std::unique_ptr<Item>, numItems> items;
    ZantorLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewStripPopover)
};

class NewStripButton : public juce::Button
{
public:
    NewStripButton (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey);
    ~NewStripButton() override;

    /** Opens the list in a call-out pointing at the button (closing a box that still holds
        it first). */
    void showPopover();

    NewStripPopover& getPopover() { return popover; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void enablementChanged() override;

private:
    std::unique_ptr<juce::Drawable> icon;
    NewStripPopover popover;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewStripButton)
};
