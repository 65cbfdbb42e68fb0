/*
 * Shows and edits an effect pad's settings from two bound sources: the pad itself, for trigger
 * mode and input, and its entry in the shared effect collection, for the six switches. Clicks
 * write to the pad or set the chooser's request; the lit states are then refreshed from property
 * values by the change handlers. setPad rebinds both sources when the selection moves, and
 * elementsChanged rebinds the effect set when it is replaced under the same index. The model
 * chooses between an input row above a compact grid and a single tall grid, and both grids are
 * placed by the same helper.
 */
#include "ui/console/pads/PadsFXPage.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/console/pads/DraggableValueLabel.h"
#include "ui/console/pads/EffectLooks.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/console/processors/VoiceEffectEditor.h"

namespace
{
struct InputLook
{
    PadArtwork::Icon icon;
    float width, height;
};

// Read with the input number less one, so the table needs an entry for the largest input count of
// the models, which is four.
const InputLook inputLooks[] = {{PadArtwork::Icon::input1, 26.0f, 19.0f},
                                {PadArtwork::Icon::input2, 30.0f, 20.0f},
                                {PadArtwork::Icon::input3, 30.0f, 20.0f},
                                {PadArtwork::Icon::input4, 30.0f, 19.0f}};

constexpr int inputSlots = 4, inputSlotWidth = 121, inputRowHeight = 145, inputButtonSize = 62;

// The button joins the page hidden and is shown last if asked for, once its colours, icon and
// description are set. Input buttons are created with visible false and revealed together after
// the last of them exists.
void setupEffectButton (juce::Component& page, DeviceConfigButton& button, std::unique_ptr<juce::Drawable> icon, float w, float h,
                        const juce::String& text, bool visible, juce::Button::Listener& listener)
{
    button.setOnColour (AppColours::get (104));
    button.repaint();
    button.setOffColour (AppColours::get (2));
    button.repaint();
    button.setIcon (std::move (icon), w, h);
    button.setDescription (text);
    button.addListener (&listener);
    page.addChildComponent (button);
    button.setVisible (visible);
}

// Shrinks area in place as it cuts, so successive calls stack slices downwards; once the height is
// used up the slices come back empty.
juce::Rectangle<int> fxTakeTop (juce::Rectangle<int>& area, int h)
{
    return area.removeFromTop (juce::jmin (h, area.getHeight()));
}

juce::Rectangle<int> fxTakeBottom (juce::Rectangle<int>& area, int h)
{
    return area.removeFromBottom (juce::jmin (h, area.getHeight()));
}
} // namespace

// The values are input count, first slot and tall grid. Two inputs starting at slot 1 take the
// middle slots 1 and 2 of 0 to 3; a count of 0 creates no input buttons at all.
const PadsFXPage::Model PadsFXPage::halvex{4, 0, false};
const PadsFXPage::Model PadsFXPage::brisko{2, 1, false};
const PadsFXPage::Model PadsFXPage::quelby{0, 0, true};

PadsFXPage::PadsFXPage (TdSyncTypes::SoundPads& p, Property_Base<int>& selected, Property_Base<EffectType>& request, SyncTree& tree,
                        const Model& m)
    : pads (p)
    , selectedPad (selected)
    , effectRequest (request)
    , syncTree (tree)
    , model (m)
    , padEffects (getSharedPadEffects (tree))
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    setOpaque (false);
    for (int i = 0; i < effectCount; ++i)
    {
        effectButtons[(size_t)i] = std::make_unique<DeviceConfigButton>();
        effectLabels[(size_t)i] = std::make_unique<juce::Label>();
    }
    for (auto* b : {&latchingButton, &momentaryButton})
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    for (int i = 0; i < effectCount; ++i)
    {
        const auto& look = getEffectLook ((EffectType)i);
        setupEffectButton (*this, *effectButtons[(size_t)i], makeEffectIcon ((EffectType)i), look.iconWidth, look.iconHeight,
                           juce::translate (look.name), true, *this);
    }
    for (int i = 0; i < effectCount; ++i)
    {
        setUpPadCaption (*effectLabels[(size_t)i], juce::translate (getEffectLook ((EffectType)i).name), 13.5f, 0, false);
        addAndMakeVisible (*effectLabels[(size_t)i]);
    }

    // Registered before setPad runs below, so an effect set added after that first binding is
    // noticed as well.
    padEffects->addListener (this);
    selection = selectedPad.changed.connect ([this] (int index)
                                             { setPad (index); });

    // n counts from 1 because it is read out in the description; the look table and the value
    // written on a click count from 0.
    for (int n = 1; n <= model.inputs; ++n)
    {
        auto button = std::make_unique<DeviceConfigButton>();
        const auto& look = inputLooks[n - 1];
        setupEffectButton (*this, *button, PadArtwork::make (look.icon), look.width, look.height,
                           juce::translate ("Input") + " " + juce::String (n) + " " + juce::translate ("effects"), false, *this);
        inputButtons.push_back (std::move (button));
    }
    for (auto& b : inputButtons)
        b->setVisible (true);

    // Last, once the input buttons exist, so that the first refresh reaches them.
    setPad (selectedPad.get());
}

PadsFXPage::~PadsFXPage()
{
    selection.disconnect();
    // The collection is shared and may outlive the page, so the page must take itself off its
    // listener list here.
    padEffects->removeListener (this);
    modeListener.clear();
    inputListener.clear();
    effectListeners.clear();
}

void PadsFXPage::setPad (int padIndex)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // Both listeners are bound to properties inside the old pad, so they are cleared before the
    // pointer to it is dropped.
    modeListener.clear();
    inputListener.clear();
    pad.reset();
    // Stored even when no pad is found, because elementsChanged later uses it to look up the
    // effect set.
    boundIndex = padIndex;

    if (padIndex != -1)
    {
        pad = pads.get (padIndex);
        if (pad != nullptr)
        {
            modeListener.listen (pad->padEffectTriggerMode, *this);
            inputListener.listen (pad->padEffectInput, *this);
            // The handlers are called directly to show the current values, since listening covers
            // later changes. The cast below selects the overload for int properties.
            syncPropertyChanged (pad->padEffectTriggerMode);
            syncPropertyChanged (static_cast<SyncPropertyBase<int>&> (pad->padEffectInput));
        }
    }

    bindEffects (padEffects->get (padIndex));
}

// Takes over a pad's effect set. The old listeners go first because they are bound to switches
// inside the old set, which the assignment may destroy. The switches are all listened to before
// the buttons are refreshed from them.
void PadsFXPage::bindEffects (std::shared_ptr<TdSyncEffects::EffectsParameters<0>> set)
{
    effectListeners.clear();
    effects = std::move (set);
    if (effects == nullptr)
        return;
    for (int i = 0; i < effectCount; ++i)
        effectListeners.listen (*getEffectSwitch (*effects, (EffectType)i), *this);
    for (int i = 0; i < effectCount; ++i)
        showEffect (i);
}

void PadsFXPage::elementsChanged (SyncArray::Indexed<TdSyncEffects::EffectsParameters<0>>& collection)
{
    // The notification does not tell which entry changed. Comparing the entry at the bound index
    // with the one held skips the rebinding when the change concerned another pad.
    auto now = collection.get (boundIndex);
    if (now != effects)
        bindEffects (std::move (now));
}

void PadsFXPage::showEffect (int n)
{
    if (effects == nullptr)
        return;
    auto& button = *effectButtons[(size_t)n];
    button.setSelected (getEffectSwitch (*effects, (EffectType)n)->get());
    button.repaint();
}

void PadsFXPage::syncPropertyChanged (SyncPropertyBase<bool>& property)
{
    if (effects == nullptr)
        return;
    // The six switches share this handler, so the sender is found by comparing addresses, and just
    // its button is refreshed.
    for (int i = 0; i < effectCount; ++i)
        if (getEffectSwitch (*effects, (EffectType)i) == &property)
            showEffect (i);
}

void PadsFXPage::syncPropertyChanged (SyncPropertyBase<TdSyncTypes::Pad::TriggerMode>&)
{
    if (selectedPad.get() != -1 && pad != nullptr)
    {
        // Mode 0 lights momentary and 1 lights latching; any other value lights neither.
        const int mode = (int)pad->padEffectTriggerMode.get();
        momentaryButton.setSelected (mode == 0);
        latchingButton.setSelected (mode == 1);
    }
    repaint();
}

void PadsFXPage::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    if (pad == nullptr || &property != &pad->padEffectInput)
        return;
    // The input counts from 0, so a value of 2 lights the third button. A value past the end of
    // the row, such as 3 with two buttons, lights none, and a page without inputs skips the loop.
    const int input = pad->padEffectInput.get();
    for (size_t i = 0; i < inputButtons.size(); ++i)
    {
        inputButtons[i]->setSelected (input == (int)i);
        inputButtons[i]->repaint();
    }
}

void PadsFXPage::buttonClicked (juce::Button* button)
{
    if (selectedPad.get() == -1 || pad == nullptr)
        return;

    if (button == &latchingButton || button == &momentaryButton)
    {
        const auto mode = button == &latchingButton ? TdSyncTypes::Pad::latching : TdSyncTypes::Pad::momentary;
        // A click on the mode already set sends nothing. The buttons are not lit here; that
        // happens when the property reports its change.
        if (pad->padEffectTriggerMode.get() != mode)
            pad->padEffectTriggerMode.setAsync (mode);
        return;
    }

    for (int i = 0; i < effectCount; ++i)
    {
        if (button == effectButtons[(size_t)i].get())
        {
            // Opens the chooser on that effect; it switches nothing here.
            effectRequest.set ((EffectType)i);
            return;
        }
    }

    // The value written is the button's position in the vector and not its slot, so the two-input
    // model writes 0 and 1 although its buttons sit in slots 1 and 2.
    for (size_t i = 0; i < inputButtons.size(); ++i)
        if (button == inputButtons[i].get())
            pad->padEffectInput.setAsync ((int)i);
}

void PadsFXPage::resized()
{
    const int w = getWidth(), h = getHeight();
    auto area = getLocalBounds();
    fxTakeTop (area, 28);
    // Insets the row by 18 on both sides. The right button is cut first, so a narrow page shrinks
    // the left one: a width of 600 leaves 564, enough for both at 280 with a gap of 4, while a
    // width of 500 leaves 464 and the left button gets 184.
    auto row = fxTakeTop (area, 46).withX (18).withWidth (juce::jmax (0, w - 36));
    momentaryButton.setBounds (row.removeFromRight (juce::jmin (row.getWidth(), 280)));
    latchingButton.setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), 280)));
    contentArea = {0, row.getBottom(), w, juce::jmax (0, h - row.getBottom())};

    if (contentArea.isEmpty())
        return;
    if (model.tallGrid)
    {
        layoutTallGrid (contentArea);
        return;
    }
    auto rest = contentArea;
    layoutInputs (fxTakeTop (rest, inputRowHeight));
    layoutEffectGrid (rest);
}

void PadsFXPage::layoutInputs (juce::Rectangle<int> row)
{
    // The band is always four slots wide, 484, and centred, so the buttons keep their slot
    // positions whatever their number. On a page 600 wide it starts at 58; a button in slot 1 has
    // its slot at 179 and, centred in it, its own left edge at 208.
    const int bandX = (getWidth() - inputSlots * inputSlotWidth) / 2;
    for (size_t i = 0; i < inputButtons.size(); ++i)
    {
        const int slotX = bandX + (model.firstSlot + (int)i) * inputSlotWidth;
        inputButtons[i]->setBounds (slotX + (inputSlotWidth - inputButtonSize) / 2, row.getY() + (row.getHeight() - inputButtonSize) / 2,
                                    inputButtonSize, inputButtonSize);
    }
}

namespace
{
/** Places two rows of three effects in a grid: the first from the top of its half, the
    second from the bottom of its half, and returns the panel behind the second row. */
juce::Rectangle<int> placeEffectRows (std::array<std::unique_ptr<DeviceConfigButton>, PadsFXPage::effectCount>& buttons,
                                      std::array<std::unique_ptr<juce::Label>, PadsFXPage::effectCount>& labels, int gridX,
                                      const int (&columns)[3], int top, int upper, int lower, int buttonMax)
{
    int x = gridX;
    for (int c = 0; c < 3; ++c)
    {
        juce::Rectangle<int> first (x, top, columns[c], upper);
        buttons[(size_t)c]->setBounds (fxTakeTop (first, buttonMax));
        labels[(size_t)c]->setBounds (fxTakeTop (first, 20));

        // This row is stacked upwards from its bottom edge, label first and then button, whereas
        // the first is stacked down from its top. Spare height therefore gathers between the two
        // rows.
        juce::Rectangle<int> second (x, top + upper, columns[c], lower);
        labels[(size_t)c + 3]->setBounds (fxTakeBottom (second, 20));
        buttons[(size_t)c + 3]->setBounds (fxTakeBottom (second, buttonMax));
        x += columns[c];
    }
    const int width = columns[0] + columns[1] + columns[2];
    // The panel begins 15 below the top of the second row and ends 10 below its bottom. With lower
    // at 150 the inset is 25 and the height 145, so it spans 15 to 160 from the row's top. The
    // jmin keeps the inset within a row shorter than 25.
    const int inset = juce::jmin (lower, 25);
    return {gridX, top + upper + inset - 10, width, juce::jmax (0, lower - inset + 20)};
}
} // namespace

void PadsFXPage::layoutEffectGrid (juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return;
    separatorArea = area.withHeight (juce::jmin (2, area.getHeight())).withSizeKeepingCentre (420, juce::jmin (2, area.getHeight()));
    area.removeFromTop (juce::jmin (2, area.getHeight()));
    fxTakeTop (area, 56);
    // The strip of 56 above and 80 kept free below leave g for the two rows. An odd pixel goes to
    // the lower one: 301 splits into 150 and 151.
    const int g = juce::jmax (0, area.getHeight() - 80);
    const int upper = g / 2;
    const int gridX = area.getX() + (area.getWidth() - 363) / 2;
    const int columns[3] = {121, 121, 363 - 2 * 121};
    panelArea = placeEffectRows (effectButtons, effectLabels, gridX, columns, area.getY(), upper, g - upper, 62);
}

void PadsFXPage::layoutTallGrid (juce::Rectangle<int> area)
{
    // The grid uses 85 percent of the height, centred, with 56 free above it and 80 below. An area
    // 610 high gives c = 518, a top 102 below the area's own, and g = 382, so both rows are 191
    // high.
    const int c = (int)(0.85 * area.getHeight());
    const int top = area.getY() + (area.getHeight() - c) / 2 + 56;
    const int g = juce::jmax (0, c - 56 - 80);
    const int upper = g / 2;
    // Drops the odd pixel that halving g can leave, so here the two rows are equally high.
    const int lower = juce::jmin (g - upper, upper);
    const int columns[3] = {133, 133, 134};
    // The columns add up to 400, so starting 200 left of the middle centres the grid.
    panelArea = placeEffectRows (effectButtons, effectLabels, getWidth() / 2 - 200, columns, top, upper, lower, 82);
}

void PadsFXPage::paint (juce::Graphics& g)
{
    // The tall layout never sets separatorArea, so there is no line to draw for it.
    if (!model.tallGrid)
    {
        g.setColour (AppColours::get (138));
        g.fillRect (separatorArea);
    }
    g.setColour (AppColours::get (138).withAlpha ((juce::uint8)128));
    g.fillRoundedRectangle (panelArea.toFloat(), 4.0f);
}
