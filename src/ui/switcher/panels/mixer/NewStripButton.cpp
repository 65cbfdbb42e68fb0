/*
 * Builds the plus button and the list it lends to a call-out box. The list is a member of the
 * button and keeps one row per source type for its whole life; the box receives a temporary
 * container that merely has the list as a child, so deleting the container leaves the rows intact.
 * A click on the button runs showPopover, which has refresh copy the model into the rows and size
 * the list before the container is made to that size. A click on a row ends in toggle, which
 * writes the model and closes the box.
 */
#include "ui/switcher/panels/mixer/NewStripButton.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "ui/common/DismissCallOutBox.h"
#include "ui/switcher/ZantorPopups.h"
#include "ui/switcher/audio/ZantorAudioIcons.h"
#include "ui/switcher/panels/AudioSourceButtons.h"

#include <cmath>

namespace
{
namespace newStrip
{
/** A linked stereo source and its two mono halves. */
struct LinkedGroup
{
    int linked, a, b;
};
// The numbers are source types and also index the list's rows, so they must stay below numItems.
// Types found in no group, such as 3 or 19, get their availability from the second loop of
// refresh.
constexpr LinkedGroup linkedGroups[] = {{2, 0, 1}, {9, 7, 8}, {12, 10, 11}, {15, 13, 14}, {18, 16, 17}};

bool inLinkedGroup (int type)
{
    for (const auto& g : linkedGroups)
        if (type == g.linked || type == g.a || type == g.b)
            return true;
    return false;
}

constexpr const char* plusSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"11\" viewBox=\"0 0 10 11\">"
                                "<rect x=\"0\" y=\"4.25\" width=\"10\" height=\"2.5\" rx=\"1\" fill=\"#000000\"/>"
                                "<rect x=\"3.75\" y=\"0\" width=\"2.5\" height=\"11\" rx=\"1\" fill=\"#000000\"/></svg>";
} // namespace newStrip
} // namespace

NewStripPopover::Item::Item (NewStripPopover& o, int t)
    : juce::Button ({})
    , type (t)
    , owner (o)
{
    icon = makeAudioSourceIcon (type);
    icon->replaceColour (juce::Colours::black, juce::Colours::white);
    nameConnection = name.changed.connect ([this] (const juce::String&)
                                           { repaint(); });
    onClick = [this]
    { owner.toggle (type); };
}

void NewStripPopover::Item::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto w = getWidth(), h = getHeight();
    // A disabled row paints no background of its own, so the popover's fill shows behind its
    // dimmed icon and name.
    if (isEnabled())
    {
        g.setColour (juce::Colour (highlighted ? 0xff383838 : 0xff2c2c2c));
        g.fillAll();
    }
    const juce::Rectangle<float> box (9.0f, (float)(h - 21) / 2.0f, 21.0f, 21.0f);
    icon->drawWithin (g, box, type <= 4 ? juce::RectanglePlacement::stretchToFit : juce::RectanglePlacement::centred, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (getZantorFontWithPointHeight (14.0f));
    g.drawText (name.get(), juce::Rectangle<int> (49, 0, juce::jmax (0, w - 49), h), juce::Justification::centredLeft, true);
}

void NewStripPopover::Item::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.3f);
    juce::Button::enablementChanged();
}

NewStripPopover::NewStripPopover (Session& s, Property_Base<BaseSessionInfo::UID>& key)
    : session (s)
    , deviceKey (key)
{
    for (int i = 0; i < numItems; ++i)
    {
        items[(size_t)i] = std::make_unique<Item> (*this, i);
        addAndMakeVisible (*items[(size_t)i]);
    }
    refresh();
    setLookAndFeel (&lookAndFeel);
}

NewStripPopover::~NewStripPopover()
{
    // A box still showing the list must not keep our look-and-feel past us.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->setLookAndFeel (nullptr);
    // The look-and-feel is a member and is destroyed before the Component base, so it has to be
    // detached here.
    setLookAndFeel (nullptr);
}

void NewStripPopover::refresh()
{
    auto& model = session.getZantorInfo (deviceKey.get());
    const auto e = [&] (int x)
    { return model.audioSources[(size_t)x].enabled.get(); };

    // Enabling one half blocks the pair but not the other half. With source 7 on, row 9 hides, row
    // 7 shows greyed and row 8 can be chosen; with source 9 on, row 9 alone shows, greyed.
    for (const auto& g : newStrip::linkedGroups)
    {
        auto& linked = *items[(size_t)g.linked];
        auto& a = *items[(size_t)g.a];
        auto& b = *items[(size_t)g.b];
        linked.setEnabled (!e (g.linked) && !e (g.a) && !e (g.b));
        a.setEnabled (!e (g.a) && !e (g.linked));
        b.setEnabled (!e (g.b) && !e (g.linked));
        // This group shows its halves by default; the pair's row replaces them while source 2 is
        // on.
        if (g.linked == 2)
        {
            linked.setVisible (e (2));
            a.setVisible (!e (2));
            b.setVisible (!e (2));
        }
        else
        {
            const bool half = e (g.a) || e (g.b);
            linked.setVisible (!half);
            a.setVisible (half);
            b.setVisible (half);
        }
    }

    const auto font = getZantorFontWithPointHeight (14.0f);
    int width = 180;
    for (int i = 0; i < numItems; ++i)
    {
        auto& item = *items[(size_t)i];
        const auto& text = model.audioSources[(size_t)i].name.get();
        item.name.set (juce::String::fromUTF8 (text.data(), (int)text.size()));
        if (!newStrip::inLinkedGroup (i))
            item.setEnabled (!e (i));
        // Names start at x 49, so the added 75 leaves 26 px to their right.
        width = juce::jmax (width, (int)std::ceil (font.getStringWidthFloat (item.name.get())) + 75);
    }
    // Runs after the visibility changes because the height counts visible rows. Three rows give
    // 125: three of 40, two gaps of 2 and one spare pixel. With no rows the result would be -1,
    // hence the lower limit.
    setSize (width, juce::jmax (0, 42 * getVisibleItemCount() - 1));
}

int NewStripPopover::getVisibleItemCount() const
{
    int n = 0;
    for (const auto& item : items)
        n += item->isVisible() ? 1 : 0;
    return n;
}

void NewStripPopover::toggle (int type)
{
    // Rows of enabled sources are disabled by refresh, so this flip switches a source on as long
    // as its flag has not changed since the list opened.
    auto& enabled = session.getZantorInfo (deviceKey.get()).audioSources[(size_t)type].enabled;
    enabled.set (!enabled.get());
    dismissEnclosingCallOutBox (*this);
}

void NewStripPopover::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff383838));
}

void NewStripPopover::resized()
{
    auto area = getLocalBounds();
    bool first = true;
    for (auto& item : items)
    {
        if (!item->isVisible())
            continue;
        if (!first)
            area.removeFromTop (2);
        first = false;
        item->setBounds (area.removeFromTop (40));
    }
}

NewStripButton::NewStripButton (Session& session, Property_Base<BaseSessionInfo::UID>& deviceKey)
    : juce::Button ({})
    , popover (session, deviceKey)
{
    icon = makeRecolouredSvg (newStrip::plusSvg, juce::Colours::black, juce::Colour (0xff6c6c6c));
    onClick = [this]
    { showPopover(); };
}

NewStripButton::~NewStripButton()
{
    onClick = nullptr;
}

void NewStripButton::showPopover()
{
    const auto target = getScreenBounds();
    dismissEnclosingCallOutBox (popover);
    popover.refresh();
    auto container = std::make_unique<juce::Component>();
    // The size is read after refresh, which may have changed it. Adding the list to the container
    // also gives it the new box as an ancestor, which is how its destructor and the dismiss call
    // find that box.
    container->setSize (popover.getWidth(), popover.getHeight());
    popover.setTopLeftPosition (0, 0);
    popover.setVisible (true);
    container->addAndMakeVisible (popover);

    ZantorPopups::CallOut callOut;
    callOut.content = std::move (container);
    callOut.target = target;
    callOut.lookAndFeel = &popover.getLookAndFeel();
    callOut.arrowSize = 0.0f;
    callOut.name = "noBgStyle";
    callOut.alwaysOnTop = true;
    // A click elsewhere closes the list and still does what it was meant for.
    callOut.consumeDismissalClicks = false;
    ZantorPopups::current().launchCallOut (std::move (callOut));
}

void NewStripButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (down ? 0xff131313 : 0xff171717));
    g.fillRoundedRectangle (bounds, 4.0f);
    if (icon != nullptr)
        icon->drawWithin (g, bounds.withSizeKeepingCentre (25.0f, 25.0f), juce::RectanglePlacement::centred, 1.0f);
}

void NewStripButton::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
    juce::Button::enablementChanged();
}
