/*
 * Runs a window for choosing a receiver routing, whose content and title bar work on the popup's
 * own properties by reference. A click in the list writes selectedRouting, and its change signal
 * refreshes the explanation, drawing, switch, rows and title. The switch edits one bit of
 * showModeMask. Apply settles that mask, emits applyRequested and then closeRequested, while
 * Cancel emits closeRequested alone; the popup answers that signal by leaving the desktop. Cancel
 * does not restore the properties, so the opener has to fill them before each showing.
 */
#include "ui/wireless/VarnelRoutingPopup.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/TitleBarButtons.h"

#include <cstring>

namespace
{
// Shared by the content's painting, its layout and the title bar, so that the list column runs
// unbroken through the window.
constexpr int routingListWidth = 228;
constexpr int routingTitleBarHeight = 50;
constexpr int routingContentWidth = 778, routingContentHeight = 422;

// Indexed directly by the routing value: the order must follow routings 0 to 7, and the number of
// entries must match the range in isKnownRouting.
const char* const routingDescriptions[] = {
    "Each transmitter audio outputs to a separate channel, allowing for individual post-production editing.\n\nWhen using the Headset Mic "
    "feature, both transmitters will be output to the left(L) channel, and the Headset Mic will be output to the right(R) channel.",
    "Audio from both transmitters is mixed and recorded to both channels, offering a simpler setup but less editing flexibility.",
    "Audio from both transmitters and the Headset Mic (if enabled) is mixed to both channels, however the right (R) channel is output at a "
    "lower level.",
    "Merged audio is output on the left (L) and timecode is output on the right (R) channel of both the TRRS and USB.",
    "Merged audio is output to the left (L) and right (R) output of the TRRS for use with a headset. The headset mic audio is output to the "
    "left (L) channel of the USB output. Timecode signal is output to the right (R) channel of the USB output.",
    "Merged audio is output to the left (L) and right (R) output of the TRRS for use with a headset. Merged audio is output to the left (L) "
    "channel of the USB output. Timecode signal is output to the right (R) channel of the USB output.",
    "Merged audio is output to the left (L) and right (R) output of the TRRS for use with headphones. Merged audio is output to the left (L) "
    "channel of the USB output. Timecode signal is output to the right (R) channel of the USB output.",
    "Timecode is output on the left (L) and right (R) channel of both the TRRS and USB.",
};

bool isKnownRouting (int r)
{
    return r >= 0 && r <= 7;
}

/** The routing's drawing: grey panels, green level bars for audio, orange for timecode,
    blue for the headset microphone. */
std::unique_ptr<juce::Drawable> routingIllustration (int r)
{
    juce::String svg;
    // The viewBox equals the stated size, so the bar coordinates below are plain pixels of the
    // drawing.
    auto panel = [] (int w, int h, const juce::String& body)
    {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String (w) + "\" height=\"" + juce::String (h) + "\" viewBox=\"0 0 "
               + juce::String (w) + " " + juce::String (h) + "\">" + body + "</svg>";
    };
    auto bar = [] (int x, int y, int w, const char* colour)
    { return "<rect x=\"" + juce::String (x) + "\" y=\"" + juce::String (y) + "\" width=\"" + juce::String (w) + "\" height=\"10\" rx=\"3\" fill=\"" + colour + "\"/>"; };
    const char* green = "#4cc46a";
    const char* orange = "#f39a2b";
    const char* blue = "#4681cd";
    switch (r)
    {
    case 0:
        // The two bars lie in separate halves and at different heights: 20 to 220 on the left, 249
        // to 449 on the right, with a margin of 20 at both ends.
        svg = panel (469, 73, "<rect width=\"469\" height=\"73\" rx=\"6\" fill=\"#3a3a3a\"/>" + bar (20, 18, 200, green) + bar (249, 45, 200, green));
        break;
    case 1:
        svg = panel (420, 73, "<rect width=\"420\" height=\"73\" rx=\"6\" fill=\"#3a3a3a\"/>" + bar (20, 18, 380, green) + bar (20, 45, 380, green));
        break;
    case 2:
        svg = panel (420, 180, "<rect width=\"420\" height=\"180\" rx=\"6\" fill=\"#3a3a3a\"/>" + bar (20, 30, 380, green) + bar (20, 60, 380, blue)
                                   + bar (20, 120, 250, green));
        break;
    default:
        // Routings 3 to 7 share a grid of two by two bars. The right column is orange throughout;
        // the left one is green except for the lower bar of routing 4, which is blue, and both
        // bars of routing 7, which are orange.
        if (r >= 3 && r <= 7)
            svg = panel (312, 110, "<rect width=\"312\" height=\"110\" rx=\"6\" fill=\"#3a3a3a\"/>" + bar (20, 25, 130, r == 7 ? orange : green)
                                       + bar (162, 25, 130, orange) + bar (20, 70, 130, r == 4 ? blue : (r == 7 ? orange : green)) + bar (162, 70, 130, orange));
        break;
    }
    if (svg.isEmpty())
        return {};
    // The pointer leads into svg, which must stay alive and unchanged until the drawing is made.
    // The size is wanted in bytes, hence strlen and not the string's length in characters.
    const auto utf8 = svg.toRawUTF8();
    return juce::Drawable::createFromImageData (utf8, std::strlen (utf8));
}
} // namespace

juce::String routingTypeName (int r)
{
    switch (r)
    {
    case 0:
        return juce::translate ("Split");
    case 1:
        return juce::translate ("Merged");
    case 2:
        return juce::translate ("Safety");
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        // Timecode routings are numbered from 1: routing 3 gives "TC 1" and routing 7 gives "TC
        // 5".
        return "TC " + juce::String (r - 2);
    default:
        return {};
    }
}

juce::String routingPopupName (int r)
{
    return routingTypeName (r).replace ("TC", "Timecode");
}

uint8_t showModeBitOf (int r)
{
    // Routing 3 gives 0x01, 5 gives 0x04 and 7 gives 0x10. Callers also use the 0 as the test for
    // a routing without a show mode, and the range check keeps the shift from going negative.
    return r >= 3 && r <= 7 ? (uint8_t)(1u << (r - 3)) : (uint8_t)0;
}

//==============================================================================
VarnelRoutingComponent::Item::Item (Property_Base<VarnelRx::RoutingType>& selected, int value)
    : juce::Button ({})
    , routingValue (value)
    , selectedRouting (selected)
{
    setButtonText (routingPopupName (value));
}

void VarnelRoutingComponent::Item::paintButton (juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    // The row holds no selected state of its own and does not listen for changes. It compares with
    // the shared property on each paint, so the component has to repaint the rows when the routing
    // changes.
    if (routingValue == (int)selectedRouting.get())
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff505050u), 0.0f, juce::Colour (0xff333333u), (float)h));
        g.fillAll();
    }
    g.setColour (juce::Colours::white);
    g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    g.drawText (getButtonText(), juce::Rectangle<int> (40, 0, juce::jmax (0, w - 40), h), juce::Justification::centredLeft, true);
}

//==============================================================================
VarnelRoutingComponent::VarnelRoutingComponent (sigslot::signal<>& close, Property_Base<VarnelRx::RoutingType>& selected,
                                                Property_Base<uint8_t>& mask, Property_Base<bool>& timecode, sigslot::signal<>& apply)
    : closeRequested (close)
    , selectedRouting (selected)
    , showModeMask (mask)
    , timecodeAvailable (timecode)
    , applyRequested (apply)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Merged comes before Split, so a position in items is not a routing value.
    // updateItemVisibility relies on the first three positions holding the routings without
    // timecode.
    for (int r : {1, 0, 2, 3, 4, 5, 6, 7})
    {
        items.push_back (std::make_unique<Item> (selectedRouting, r));
        auto* item = items.back().get();
        item->onClick = [this, r]
        { selectedRouting.set ((VarnelRx::RoutingType)r); };
        // Added hidden; updateItemVisibility at the end of the constructor decides which rows
        // show.
        addChildComponent (*item);
    }

    showModeLabel.setText ("Show Mode on Varnel", juce::dontSendNotification);
    showModeLabel.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
    showModeLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    showModeLabel.setJustificationType (juce::Justification::centredLeft);
    addChildComponent (showModeLabel);
    showModeToggle.setComponentID ("iosStyle");
    // The mask is the source of truth: a click flips the routing's bit, and the mask's change
    // signal sets the switch from it. With routing 5 and mask 0x01, the first click gives 0x05 and
    // the second 0x01 again.
    showModeToggle.onClick = [this]
    {
        const auto bit = showModeBitOf ((int)selectedRouting.get());
        if (bit != 0)
            showModeMask.set ((uint8_t)(showModeMask.get() ^ bit));
        // Tells Apply that the user has decided about this routing's bit.
        toggleTouched = true;
    };
    addChildComponent (showModeToggle);

    cancelButton.setButtonText ("Cancel");
    applyButton.setButtonText ("Apply");
    for (auto* b : {&cancelButton, &applyButton})
    {
        b->setComponentID ("diagnosticsStyle");
        addAndMakeVisible (*b);
    }
    cancelButton.onClick = [this]
    {
        toggleTouched = false;
        closeRequested();
    };
    applyButton.onClick = [this]
    {
        // Applying a timecode routing whose switch was not clicked turns its show mode on: routing
        // 4 with mask 0x01 goes out with 0x03. After a click the bit stays as the user left it.
        const auto bit = showModeBitOf ((int)selectedRouting.get());
        if (!toggleTouched && bit != 0)
            showModeMask.set ((uint8_t)(showModeMask.get() | bit));
        toggleTouched = false;
        // The mask must be final by now, because the opener copies it in answer to this signal.
        // Closing comes after.
        applyRequested();
        closeRequested();
    };

    connections.emplace_back (selectedRouting.changed.connect ([this] (VarnelRx::RoutingType r)
                                                               {
        updateForRouting ((int)r);
        for (auto& item : items)
            item->repaint(); }));
    connections.emplace_back (showModeMask.changed.connect ([this] (uint8_t)
                                                            { updateShowModeToggle(); }));
    connections.emplace_back (timecodeAvailable.changed.connect ([this] (bool b)
                                                                 { updateItemVisibility (b); }));
    // The properties may already hold values for which no change signal will come, so the first
    // state is taken over by hand.
    updateForRouting ((int)selectedRouting.get());
    updateItemVisibility (timecodeAvailable.get());
    // Setting the size runs resized, which needs the rows to exist already.
    setSize (routingContentWidth, routingContentHeight);
}

VarnelRoutingComponent::~VarnelRoutingComponent()
{
    // The properties belong to the popup and outlive this component, so the connections are cut
    // before its parts are destroyed.
    connections.clear();
}

void VarnelRoutingComponent::updateForRouting (int r)
{
    // Dropped before the range check, so an unknown routing ends up with no drawing.
    illustration.reset();
    // A click on the switch counts only for the routing it was made on; after a change of routing,
    // Apply treats the switch as untouched again.
    toggleTouched = false;
    if (isKnownRouting (r))
    {
        illustration = routingIllustration (r);
        description = routingDescriptions[r];
    }
    // Needed even when the mask stays the same, since another routing looks at another bit of it.
    updateShowModeToggle();
    repaint();
}

void VarnelRoutingComponent::updateShowModeToggle()
{
    const int r = (int)selectedRouting.get();
    const auto bit = showModeBitOf (r);
    // Below the timecode routings, and for values no list item has, there is no switch.
    if (bit == 0)
    {
        showModeToggle.setVisible (false);
        showModeLabel.setVisible (false);
        return;
    }
    // Sent without notification, because a notification would run onClick and flip the mask bit
    // again.
    showModeToggle.setToggleState ((showModeMask.get() & bit) != 0, juce::dontSendNotification);
    showModeToggle.setVisible (true);
    showModeLabel.setVisible (true);
}

// Positions 0 to 2 (Merged, Split, Safety) always show; the rest need timecode. Only visibility
// changes here: a selected timecode routing stays selected when its row is hidden.
void VarnelRoutingComponent::updateItemVisibility (bool timecode)
{
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->setVisible (i < 3 || timecode);
}

void VarnelRoutingComponent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (AppColours::get (46));
    g.setColour (AppColours::get (28));
    g.fillRect (0, 0, juce::jmin (w, routingListWidth), h);

    const int r = (int)selectedRouting.get();
    // Checked again at paint time, because updateForRouting leaves the earlier description in
    // place when the routing is unknown.
    if (isKnownRouting (r))
    {
        g.setColour (juce::Colours::white);
        g.setFont (AppFonts::getFontWithPointHeight (14.0f, 0));
        juce::AttributedString text;
        text.append (description, AppFonts::getFontWithPointHeight (14.0f, 0), juce::Colours::white);
        text.setJustification (juce::Justification::centredTop);
        text.setWordWrap (juce::AttributedString::byWord);
        const float x = r <= 2 ? 273.0f : 275.0f;
        const float ascent = AppFonts::getFontWithPointHeight (14.0f, 0).getAscent();
        // Raising the box by the ascent puts the first baseline at about y 225 whatever the font's
        // metrics, and adding the ascent to the height keeps the lower edge at the window's
        // bottom.
        text.draw (g, {x, 225.0f - ascent, 460.0f, (float)juce::jmax (0, h - 225) + ascent});
    }
    if (illustration != nullptr)
    {
        // Drawings are centred in the space beside the list: at full size 778 - 228 leaves 550, so
        // Split starts at 228 + (550 - 469) / 2 = 268. drawWithin keeps the proportions, so a
        // drawing higher than its area, such as Safety's 180 in 172, is scaled down.
        const int free = w - routingListWidth;
        juce::Rectangle<float> area;
        if (r == 0)
            area = {(float)(routingListWidth + (free - 469) / 2), 50.0f, 469.0f, 72.0f};
        else if (r == 1)
            area = {(float)(routingListWidth + (free - 420) / 2), 50.0f, 420.0f, 72.0f};
        else if (r == 2)
            area = {(float)(routingListWidth + (free - 420) / 2), 0.0f, 420.0f, 172.0f};
        else
            area = {(float)(routingListWidth + (free - 312) / 2), 12.0f, 312.0f, 110.0f};
        illustration->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
    }
}

void VarnelRoutingComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    const int c = juce::jmin (w, routingListWidth);
    int y = 0;
    // Hidden rows get their place as well, so a change of timecode availability needs no new
    // layout. Eight rows of 50 take 400 of the 422 pixels; in a lower window the last rows shrink,
    // down to zero.
    for (auto& item : items)
    {
        const int ih = juce::jmin (50, juce::jmax (0, h - y));
        item->setBounds (0, y, c, ih);
        y += ih;
    }
    // At full size the row at the bottom is 550 - 14 = 536 wide. The switch and its label take 263
    // from the left, the two buttons with their gap 254 from the right, which leaves 19 between
    // them.
    auto right = juce::Rectangle<int> (c, 0, w - c, h).reduced (7);
    auto row = right.removeFromBottom (juce::jmin (40, right.getHeight()));
    auto take = [&row] (int n)
    { return row.removeFromLeft (juce::jmin (n, row.getWidth())); };
    take (14);
    showModeToggle.setBounds (take (46).withSizeKeepingCentre (46, 26));
    take (7);
    showModeLabel.setBounds (take (196));
    // Cut off first and therefore outermost; Cancel ends 8 pixels to its left.
    applyButton.setBounds (row.removeFromRight (juce::jmin (123, row.getWidth())));
    row.removeFromRight (juce::jmin (8, row.getWidth()));
    cancelButton.setBounds (row.removeFromRight (juce::jmin (123, row.getWidth())));
}

//==============================================================================
VarnelRoutingPopup::LookAndFeel::LookAndFeel (Property_Base<VarnelRx::RoutingType>& selected)
    : selectedRouting (selected)
{
}

void VarnelRoutingPopup::LookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int w, int h, int, int,
                                                                  const juce::Image*, bool)
{
    g.setColour (AppColours::get (46));
    g.fillRect (0, 0, w, h);
    g.setColour (AppColours::get (28));
    g.fillRect (0, 0, juce::jmin (w, routingListWidth), h);
    g.setColour (juce::Colours::white);
    g.setFont (AppFonts::getFontWithPointHeight (18.0f, 0));
    g.drawText (routingPopupName ((int)selectedRouting.get()), juce::Rectangle<int> (routingListWidth, 0, juce::jmax (0, w - routingListWidth), h),
                juce::Justification::centred, true);
}

// The window takes ownership of the button returned.
juce::Button* VarnelRoutingPopup::LookAndFeel::createDocumentWindowButton (int buttonType)
{
    if (buttonType == juce::DocumentWindow::closeButton)
        return new CloseButton ("Close");
    return nullptr;
}

void VarnelRoutingPopup::LookAndFeel::positionDocumentWindowButtons (juce::DocumentWindow&, int x, int y, int w, int h, juce::Button*, juce::Button*,
                                                                     juce::Button* close, bool)
{
    if (close == nullptr)
        return;
    // With a bar 50 high at y 0, the inset leaves 30 around a centre at 25, so the 26-pixel button
    // spans y 12 to 38. It sits at the left end, whichever side the window asks for.
    const auto bar = juce::Rectangle<int> (x, y, w, h).reduced (10);
    close->setBounds (bar.getX(), bar.getCentreY() - 13, 26, 26);
}

//==============================================================================
VarnelRoutingPopup::VarnelRoutingPopup()
    : juce::DialogWindow ({}, juce::Colours::transparentBlack, true, false, 1.0f)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);
    // The content and the look-and-feel keep references to these members, which therefore have to
    // stay declared before both: they are then built earlier and destroyed later.
    content = std::make_unique<VarnelRoutingComponent> (closeRequested, selectedRouting, showModeMask, timecodeAvailable, applyRequested);
    lookAndFeel = std::make_unique<LookAndFeel> (selectedRouting);
    setUsingNativeTitleBar (false);
    setTitleBarHeight (routingTitleBarHeight);
    setLookAndFeel (lookAndFeel.get());
    setOpaque (false);
    setResizable (false, false);
    // The content stays owned by the unique_ptr, and the window only fits itself around it: 778
    // wide and, with the title bar, 422 + 50 = 472 high.
    setContentNonOwned (content.get(), true);

    // Closing only takes the window off the desktop; the object and its properties remain for the
    // next showAround.
    connections.emplace_back (closeRequested.connect ([this]
                                                      { removeFromDesktop(); }));
    // The title bar reads the routing's name while painting, so it needs a repaint to follow the
    // choice.
    connections.emplace_back (selectedRouting.changed.connect ([this] (VarnelRx::RoutingType)
                                                               { repaint(); }));
}

VarnelRoutingPopup::~VarnelRoutingPopup()
{
    connections.clear();
    // Detaches the content and then the look-and-feel while both still exist. The members are
    // destroyed before the base window, which would otherwise be left pointing at them.
    clearContentComponent();
    setLookAndFeel (nullptr);
}

void VarnelRoutingPopup::showAround (juce::Component* anchor)
{
    // Both tests are needed: closing takes the window off the desktop but leaves its visible flag
    // set, while Escape hides it and leaves it on the desktop. A window already showing keeps its
    // position and is only raised.
    if (!(isOnDesktop() && isVisible()))
    {
        addToDesktop (getDesktopWindowStyleFlags());
        setAlwaysOnTop (true);
        if (anchor != nullptr)
            centreAroundComponent (anchor, getWidth(), getHeight());
        // Made visible after centring, so it appears in its final place.
        setVisible (true);
    }
    toFront (true);
}

int VarnelRoutingPopup::getDesktopWindowStyleFlags() const
{
    // No flag for a native title bar or border, since the look-and-feel draws the title bar.
    return juce::ComponentPeer::windowHasDropShadow;
}

void VarnelRoutingPopup::closeButtonPressed()
{
    // Takes the same route as Cancel and Apply, so whoever listens to closeRequested hears of this
    // closing too.
    closeRequested();
}

bool VarnelRoutingPopup::escapeKeyPressed()
{
    // Hidden in place: still on the desktop, nothing emitted; the next showAround shows it.
    setVisible (false);
    // Reports the key as handled.
    return true;
}

std::unique_ptr<VarnelRoutingPopup> makeVarnelRoutingPopup()
{
    return std::make_unique<VarnelRoutingPopup>();
}
