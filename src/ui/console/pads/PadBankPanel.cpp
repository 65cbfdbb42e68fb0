/*
 * Shows one bank of pads as tiles, with the selected pad's name, colour slider and clear button
 * above and the bank arrows below. Edits go to the synced properties through `setAsync`; a new
 * bank number, a change in the pad array or a switch of presenter mode rebuilds the tiles in
 * `layoutPads`. Layout has two steps: `layoutTop` places the upper controls and returns the box
 * for the grid, then `layoutTilesAndBank` fills it. A subclass chooses the pads per bank and must
 * call `layoutPads` from its own constructor.
 */
#include "ui/console/pads/PadBankPanel.h"

#include "devices/console/TdSyncMiscSystem.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/FaderLookAndFeels.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadColours.h"
#include "ui/console/quelby/PresentationSelector.h"

namespace
{
// The arrows' one colour in every state: the common images' light grey.
const juce::Colour arrowColour{0xffd9d9d9u};
} // namespace

//==============================================================================
PadBankPanel::EditPadButton::EditPadButton (const juce::String& text, std::unique_ptr<juce::Drawable> d, juce::Point<int> box)
    : juce::Button (juce::String())
    , icon (std::move (d))
    , iconBox (box)
{
    caption.setText (text, juce::dontSendNotification);
    caption.setFont (AppFonts::getFontWithPointHeight (12.0f, 0));
    caption.setColour (juce::Label::textColourId, AppColours::get (64));
    caption.setJustificationType (juce::Justification::centred);
    // Lets a click on the text reach the button. Screen readers skip the caption because the
    // button carries the same text as its description.
    caption.setInterceptsMouseClicks (false, false);
    caption.setAccessible (false);
    addAndMakeVisible (caption);
    setDescription (text);
}

void PadBankPanel::EditPadButton::resized()
{
    auto area = getLocalBounds();
    const int captionH = juce::jmin (area.getHeight(), juce::roundToInt (caption.getFont().getHeight()) + 2);
    caption.setBounds (area.removeFromBottom (captionH));
    iconArea = juce::Rectangle<int> (iconBox.x, iconBox.y).withCentre (area.getCentre());
}

void PadBankPanel::EditPadButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const float alpha = (down || !isEnabled()) ? 0.4f : 1.0f;
    if (icon != nullptr)
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, alpha);
    // The caption follows the icon's dimming: 0.4 gives an alpha of 102. Setting the colour while
    // painting does not loop, as the label repaints only when the colour differs.
    caption.setColour (juce::Label::textColourId, AppColours::get (64).withAlpha ((juce::uint8)juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f))));
}

//==============================================================================
PadBankPanel::PadBankPanel (const Links& l, int perBank, int last)
    : links (l)
    , padsPerBank (perBank)
    , lastBank (last)
    , clearButton ("Clear", PadArtwork::make (PadArtwork::Icon::clear), {30, 26})
{
    links.pads.addListener (this);
    bankListener.listen (links.currentBank, *this);

    nameLabel.setFont (AppFonts::getFontWithPointHeight (18.0f, 0));
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setColour (juce::Label::textColourId, AppColours::get (64));
    nameLabel.addListener (this);
    addAndMakeVisible (nameLabel);

    colourLook = makeColorsSliderLookAndFeel();
    colourLook->useColours (PadColours::all());
    colourSlider.addListener (this);
    // One unit is one colour index: values from 3.0 to 3.9 truncate to 3. The end value 12.0 would
    // give 12, so `sliderValueChanged` limits it.
    colourSlider.setRange (0.0, 12.0, 0.1);
    colourSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    colourSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    colourSlider.setLookAndFeel (colourLook.get());
    colourSlider.setDescription ("Pad color selector");
    addAndMakeVisible (colourSlider);

    setRecolouredButtonImages (renameButton, PadArtwork::make (PadArtwork::Icon::pencil), PadArtwork::make (PadArtwork::Icon::pencil),
                               AppColours::get (64), AppColours::get (64), AppColours::get (70));
    renameButton.setButtonStyle (juce::DrawableButton::ImageOnButtonBackground);
    renameButton.addListener (this);
    addAndMakeVisible (renameButton);

    clearButton.addListener (this);
    addAndMakeVisible (clearButton);

    const auto arrows = [this] (ColouredDrawableButton& button, PadArtwork::Icon icon, const juce::String& description)
    {
        auto dimmed = PadArtwork::make (icon);
        if (dimmed != nullptr)
            dimmed->setAlpha (0.4f);
        setRecolouredButtonImages (button, PadArtwork::make (icon), std::move (dimmed), arrowColour, arrowColour, arrowColour);
        button.setButtonStyle (juce::DrawableButton::ImageOnButtonBackground);
        button.addListener (this);
        button.setDescription (description);
        addAndMakeVisible (button);
    };
    arrows (decrementButton, PadArtwork::Icon::leftArrow, "Decrement sound bank");
    arrows (incrementButton, PadArtwork::Icon::rightArrow, "Increment sound bank");

    bankLabel.setFont (AppFonts::getFontWithPointHeight (18.0f, 0));
    bankLabel.setJustificationType (juce::Justification::centred);
    bankLabel.setColour (juce::Label::textColourId, AppColours::get (64));
    addAndMakeVisible (bankLabel);

    selectionConnection = links.selectedPad.changed.connect ([this] (int index)
                                                             { showSelectedPadInfo (index); });
    overlayConnection = links.overlayShown.connect ([this] (bool shown)
                                                    { setEnabled (!shown); });
    colourConnection = padColourChanged.connect ([this] (int index)
                                                 { showColour (index); });
    nameConnection = padNameChanged.connect ([this] (const juce::String&)
                                             { updatePadName(); });

    showSelectedPadInfo (links.selectedPad.get());
    // The subclass is not built yet: the tiles come with its first layout.
    bankLabel.setText (juce::String (links.currentBank.get() + 1), juce::dontSendNotification);
    bankLabel.setDescription ("Current bank");
}

PadBankPanel::~PadBankPanel()
{
    // Disconnected first, so that no signal runs a handler while the parts below are taken down.
    selectionConnection.disconnect();
    overlayConnection.disconnect();
    colourConnection.disconnect();
    nameConnection.disconnect();
    bankListener.clear();
    presenterListener.clear();
    links.pads.removeListener (this);
    tiles.clear();
    // The slider holds only a pointer to `colourLook`, and JUCE requires it to let go before the
    // look and feel is destroyed.
    colourSlider.setLookAndFeel (nullptr);
}

std::shared_ptr<TdSyncTypes::Pad> PadBankPanel::selectedRecord() const
{
    return links.pads.get (links.selectedPad.get());
}

// Takes the index from the signal, while `updatePadName` looks the pad up again through
// `links.selectedPad`, so that property must already hold this index.
void PadBankPanel::showSelectedPadInfo (int index)
{
    const auto record = links.pads.get (index);
    if (record != nullptr)
    {
        // The name comes first: the next call lays the panel out, and `layoutTop` sizes the label
        // from its text.
        updatePadName();
        setTypedPadSelected ((int)record->padType.get() != 0);
        showColour (record->padColourIndex.get());
    }
    clearButton.setEnabled (record != nullptr);
    nameLabel.setEnabled (record != nullptr);
    nameLabel.setAlpha (record != nullptr ? 1.0f : 0.5f);
}

void PadBankPanel::updatePadName()
{
    const auto record = selectedRecord();
    const auto text = record != nullptr ? record->padName.get() : juce::String();
    nameLabel.setText (text, juce::dontSendNotification);
    nameLabel.setDescription ("Pad name " + text);
    renameButton.setDescription ("Rename " + text + " pad");
    repaint();
}

void PadBankPanel::setTypedPadSelected (bool typed)
{
    nameLabel.setEditable (false, true, false);
    renameButton.setVisible (typed);
    resized();
}

// Moves the slider only when it stands in another index's span, so a drag resting at 4.2 is not
// pulled to the middle when index 4 comes back. Otherwise it goes to the middle of the span: index
// 7 gives 7.5, while -1 is held at 0.0 and 14 at 11.9.
void PadBankPanel::showColour (int index)
{
    // Positioned only: the slider's callback writes the index back, which would turn a
    // console's index of 12 or more into 11.
    if ((int)colourSlider.getValue() != index)
        colourSlider.setValue (juce::jlimit (0.0, 11.9, index + 0.5), juce::dontSendNotification);
    repaint();
}

void PadBankPanel::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &colourSlider)
        return;
    if (const auto record = selectedRecord())
    {
        const int index = juce::jlimit (0, PadColours::count - 1, (int)colourSlider.getValue());
        // A drag from 4.1 to 4.9 stays within index 4 and writes nothing.
        if (record->padColourIndex.get() != index)
            record->padColourIndex.setAsync (index);
        repaint();
    }
}

void PadBankPanel::labelTextChanged (juce::Label*)
{
}

void PadBankPanel::editorShown (juce::Label*, juce::TextEditor& editor)
{
    editor.setJustification (juce::Justification::centred);
}

void PadBankPanel::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    // The name is written here and not in `labelTextChanged`. It is read from the editor because
    // the label has not taken over the text yet.
    if (const auto record = selectedRecord())
        record->padName.setAsync (editor.getText());
    resized();
}

// An arrow only writes the bank number; the label and tiles follow when `currentBank` reports the
// change. Clear only asks for its dialog and deletes nothing here.
void PadBankPanel::buttonClicked (juce::Button* button)
{
    if (button == &decrementButton || button == &incrementButton)
        links.currentBank.setAsync (nextBank (links.currentBank.get(), button == &incrementButton));
    else if (button == &renameButton)
        nameLabel.showEditor();
    else if (button == &clearButton)
        links.clearDialogShown (true);
}

// Steps through a ring that ends one bank past the highest bank holding a pad, so one empty bank
// can be reached for filling. With 7 banks of 8 and the highest pad at index 17, the highest used
// bank is 2 and the limit 3: up from 3 gives 0, down from 0 gives 3. Banks run from 0 to `last` -
// 1, and a current bank outside that range restarts at 0.
int PadBankPanel::nextBank (int current, bool up, int last, int perBank, const std::function<bool (int)>& hasPad)
{
    if (current < 0 || current >= last)
        return 0;

    // Bank 0 is not searched, as it is the result when no higher bank has a pad; the limit is then
    // 1.
    int highest = 0;
    for (int b = last - 1; b >= 1 && highest == 0; --b)
        for (int i = b * perBank; i < (b + 1) * perBank; ++i)
            if (hasPad (i))
            {
                highest = b;
                break;
            }
    const int limit = highest + 1;
    const int next = up ? current + 1 : current - 1;

    // With the last bank in use the limit lies one past the end: for 7 banks it is 7, so down from
    // 0 gives 6.
    if (next < 0)
        return limit == last ? limit - 1 : limit;
    // Also catches a step down that still lands above the limit, such as 5 to 4 with a limit of 3.
    if (next > limit || next == last)
        return 0;
    return next;
}

int PadBankPanel::nextBank (int current, bool up) const
{
    return nextBank (current, up, lastBank, padsPerBank, [this] (int index)
                     { return links.pads.contains (index); });
}

void PadBankPanel::updateBankLabel()
{
    bankLabel.setText (juce::String (links.currentBank.get() + 1), juce::dontSendNotification);
    bankLabel.setDescription ("Current bank");
    layoutPads();
}

// Destroys the old tiles and builds new ones, so a pointer to a tile must not be kept across a
// call.
void PadBankPanel::layoutPads()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    for (juce::Component* c : std::initializer_list<juce::Component*>{&nameLabel, &colourSlider, &renameButton, &clearButton, &decrementButton,
                                                                      &incrementButton, &bankLabel})
        c->setVisible (!presentationMode);

    for (auto& tile : tiles)
        removeChildComponent (tile.get());
    tiles.clear();

    const PadButton::Links tileLinks{links.selectedPad, padNameChanged, padColourChanged, links.deviceSession, links.deviceKey,
                                     links.formats, links.padFileRequest, links.dropsEnabled, links.assignTargetPad};
    const int first = links.currentBank.get() * padsPerBank;
    for (int i = first; i < first + padsPerBank; ++i)
    {
        // An index without a pad still gets a tile, built from a null record. Bank 2 of 8 pads
        // covers the indices 16 to 23.
        auto tile = std::make_unique<PadButton> (links.pads.get (i), i, tileLinks, presentationMode);
        if (!presentationMode)
            tile->onClick = [this, i]
            { padClicked (i); };
        addAndMakeVisible (*tile);
        tiles.push_back (std::move (tile));
    }
    resized();
}

void PadBankPanel::elementsChanged (SyncArray::Indexed<TdSyncTypes::Pad>&)
{
    layoutPads();
}

void PadBankPanel::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    layoutPads();
}

void PadBankPanel::syncPropertyChanged (SyncPropertyBase<int>&)
{
    updateBankLabel();
}

// Must run before `layoutTilesAndBank`, which uses the `bottomHeight` set here. At a height of 634
// the top takes 141 and the bottom 36, leaving 457 for the grid, exactly the box height. Several
// sizes shift by one pixel to match the parity of their space, so that halving the rest leaves no
// remainder.
juce::Rectangle<int> PadBankPanel::layoutTop()
{
    const int w = getWidth(), h = getHeight();
    const int topH = juce::jmin (h, 141);
    bottomHeight = juce::jmin (h - topH, 36);

    const int nameH = juce::jmin (topH, 42);
    const int textW = (int)std::ceil (nameLabel.getFont().getStringWidthFloat (nameLabel.getText()));
    // The limit of w - 50 keeps 25 free on each side, on the right for the rename button: at w 300
    // the label ends at 275 and the button at 300. The minimum of 117 wins in a narrow panel.
    const int labelW = juce::jmax (117, juce::jmin (textW, w - 50));
    nameLabel.setBounds ((w - labelW) / 2, 0, labelW, nameH);
    renameButton.setBounds (nameLabel.getRight(), nameH / 2 - 12, 25, 25);

    const int sliderH = juce::jmin (topH - nameH, 20);
    colourSlider.setBounds (26, nameH, juce::jmax (0, w - 52), sliderH);

    const int clearW = ((w - 221) % 2 != 0) ? 74 : 75;
    const int space = topH - nameH - sliderH;
    const int margin = juce::jmax (0, (space - 46) / 2);
    // At full top height the space is 141 - 42 - 20 = 79, the margin 16 and the button 47 high.
    clearButton.setBounds ((w - clearW) / 2, nameH + sliderH + margin, clearW, juce::jmax (0, space - 2 * margin));

    const int gridH = juce::jmax (0, h - topH - bottomHeight);
    const int boxW = 221 + ((w - 221) % 2 != 0 ? 1 : 0);
    const int boxH = 457 + ((gridH - 457) % 2 != 0 ? 1 : 0);
    return {(w - boxW) / 2, topH + (gridH - boxH) / 2, boxW, boxH};
}

// Allows for two columns with one gap of 14 and four rows with three gaps. A box of 221 x 457
// gives 103 x 103, one of 222 x 458 gives 104 x 104.
juce::Point<int> PadBankPanel::tileSize (juce::Rectangle<int> box)
{
    return {(box.getWidth() - 14) / 2, (box.getHeight() - 42) / 4};
}

void PadBankPanel::followPresenterMode()
{
    presenterListener.listen (links.miscSystem.presenterMode, *this);
}

void PadBankPanel::layoutTilesAndBank (juce::Rectangle<int> box, juce::Point<int> size)
{
    const int half = padsPerBank / 2;
    for (size_t n = 0; n < tiles.size(); ++n)
    {
        // The order runs down the left column, then down the right: with 8 pads, tile 5 is second
        // from the top on the right.
        const bool left = (int)n < half;
        const int row = left ? (int)n : (int)n - half;
        const int x = left ? box.getX() : box.getRight() - size.x;
        const int y = box.getY() + row * (size.y + 14);
        const int tileH = juce::jmax (0, juce::jmin (size.y, box.getBottom() - y));
        tiles[n]->setBounds (x, y, juce::jmin (size.x, box.getWidth()), tileH);
    }

    const int w = getWidth();
    const juce::Rectangle<int> bottom (0, getHeight() - bottomHeight, w, bottomHeight);
    const int bw = 90 + ((w - 90) % 2 != 0 ? 1 : 0);
    const int bh = 25 + ((bottomHeight - 25) % 2 != 0 ? 1 : 0);
    auto bankBox = juce::Rectangle<int> (bw, bh).withCentre (bottom.getCentre());
    // The label takes what the arrows leave and so gets any odd pixel: a width of 91 splits into
    // 30, 31 and 30.
    const int third = bankBox.getWidth() / 3;
    decrementButton.setBounds (bankBox.removeFromLeft (third));
    incrementButton.setBounds (bankBox.removeFromRight (third));
    bankLabel.setBounds (bankBox);
}

//==============================================================================
PadBankPanelHalvex::PadBankPanelHalvex (const Links& l)
    : PadBankPanel (l, 8, 7)
{
    // Called here because a virtual call made in the base constructor does not reach this class's
    // `resized`. 7 banks of 8 cover the indices 0 to 55.
    layoutPads();
}

void PadBankPanelHalvex::resized()
{
    const auto box = layoutTop();
    layoutTilesAndBank (box, tileSize (box));
}

PadBankPanelBrisko::PadBankPanelBrisko (const Links& l)
    : PadBankPanel (l, 6, 7)
{
    layoutPads();
}

void PadBankPanelBrisko::resized()
{
    // Six pads fill three rows, but the tile size still counts four, so the tiles match those of
    // an eight-pad bank and the lowest row stays free.
    const auto box = layoutTop();
    layoutTilesAndBank (box, tileSize (box));
}

//==============================================================================
PadBankPanelQuelbyBase::PadBankPanelQuelbyBase (const Links& l, int last, sigslot::signal<bool>& accessBlocked, bool showsSelector)
    : PadBankPanel (l, 4, last)
{
    presentationSelector = std::make_unique<PresentationSelector> (links.miscSystem, accessBlocked);
    if (showsSelector)
        addAndMakeVisible (*presentationSelector);
    followPresenterMode();
}

PadBankPanelQuelbyBase::~PadBankPanelQuelbyBase()
{
    if (presentationSelector != nullptr && presentationSelector->getParentComponent() == this)
        removeChildComponent (presentationSelector.get());
}

void PadBankPanelQuelbyBase::layoutPads()
{
    // Read before the base rebuilds, which uses it to hide the controls and to leave the tiles
    // without click handlers.
    presentationMode = links.miscSystem.presenterMode.get();
    PadBankPanel::layoutPads();
}

void PadBankPanelQuelbyBase::resized()
{
    auto box = layoutTop();
    // Taken before the box is trimmed, so the tiles keep their full size. Of 457 the top gives up
    // 51 and the bottom 103, leaving 303 for two rows that need 220. The bottom strip is reserved
    // even when the selector is not shown.
    const auto size = tileSize (box);
    box.removeFromTop (juce::jmin (box.getHeight(), size.y / 2));
    if (presentationSelector != nullptr)
        presentationSelector->setBounds (box.removeFromBottom (juce::jmin (box.getHeight(), size.y)));
    layoutTilesAndBank (box, size);
}

PadBankPanelQuelby::PadBankPanelQuelby (const Links& l, sigslot::signal<bool>& accessBlocked)
    : PadBankPanelQuelbyBase (l, 15, accessBlocked, false)
{
    layoutPads();
}

PadBankPanelQuelby_Legacy::PadBankPanelQuelby_Legacy (const Links& l, sigslot::signal<bool>& accessBlocked)
    : PadBankPanelQuelbyBase (l, 1, accessBlocked, true)
{
    // With a single bank `nextBank` gives 0 for both arrows, so they stay on the first bank.
    layoutPads();
}
