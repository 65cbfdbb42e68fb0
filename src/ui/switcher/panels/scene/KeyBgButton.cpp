/*
 * Shows the keyed input's background as button text and lets a click or a media drop change it. A
 * non-empty device key connects the edited input and the device's input names to updateText, which
 * builds the text from the model. A drag runs beside this: draggedName holds the file name between
 * enter and exit or drop, and while it is set the painting shows it in place of the button text. A
 * drop writes the edited input and leaves the new text to those connections.
 */
#include "ui/switcher/panels/scene/KeyBgButton.h"

#include "core/Session.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorMediaDrag.h"

#include <algorithm>

namespace
{
namespace keyBackground
{
/** The file name of a media-library picture or video being dragged; empty for anything
    else, sounds included. */
juce::String acceptedFileName (const juce::DragAndDropTarget::SourceDetails& details)
{
    // The empty string doubles as the refusal, so the interest test, the enter and the drop share
    // this one check.
    return isZantorMediaDrop (details.description, zantorPictureExtensions()) ? zantorMediaDraggedName (details.description) : juce::String();
}
} // namespace keyBackground
} // namespace

KeyBgButton::KeyBgButton (Session& s, ZantorInfo::VideoInputInfo& input)
    : juce::Button ({})
    , session (s)
    , editedInput (input)
    , selector (s, deviceKey)
{
    selector.setEditedInput (&editedInput);
    // The input's index is read at the click, so the menu opens for the input edited at that
    // moment.
    onClick = [this]
    { selector.show (*this, editedInput.index.get()); };
    deviceBinding.followKey (deviceKey, [this] (BaseSessionInfo::UID key)
                             { deviceChanged (key); });
}

KeyBgButton::~KeyBgButton() = default;

void KeyBgButton::deviceChanged (BaseSessionInfo::UID key)
{
    deviceBinding.clear();
    // Without a device there are no input names to look up; nothing is connected and the text
    // stays as it was.
    if (key == emptySessionKey)
        return;

    deviceBinding.connect (editedInput.bkgSource.changed, [this] (MultiLayerSource::Type)
                           { updateText(); });
    deviceBinding.connect (editedInput.sourceFile.changed, [this] (const juce::String&)
                           { updateText(); });
    // The background may be another input, so a rename of any input can change the text.
    for (auto& input : session.getZantorInfo (key).videoInputs)
        deviceBinding.connect (input.name.changed, [this] (const juce::String&)
                               { updateText(); });
    updateText();
}

void KeyBgButton::updateText()
{
    const auto type = editedInput.bkgSource.get();
    setButtonText (type == MultiLayerSource::none ? juce::translate ("TRANSPARENT").toUpperCase()
                                                  : describeSource (session.getZantorInfo (deviceKey.get()), type, editedInput.sourceFile.get()));
    repaint();
}

void KeyBgButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    if (draggedName.isNotEmpty())
    {
        g.setColour (juce::Colour (0xFF575757));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    }
    g.setColour (juce::Colour (0xFFB7B7B7));
    // The half-pixel inset centres the 1-pixel line on the edge pixels; the lower bound of 0 keeps
    // a button narrower than a pixel from getting a negative size.
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), 3.0f, 1.0f);
    g.setFont (getZantorFontWithPointHeight (14.0f));
    // The text is centred in what remains right of the first 11 pixels: a width of 111 leaves 100.
    // At a width of 8 the remainder is 0, not negative.
    const int left = std::min (getWidth(), 11);
    g.drawText (draggedName.isNotEmpty() ? draggedName : getButtonText(), juce::Rectangle<int> (left, 0, getWidth() - left, getHeight()),
                juce::Justification::centred, true);
}

bool KeyBgButton::isInterestedInDragSource (const SourceDetails& details)
{
    return keyBackground::acceptedFileName (details).isNotEmpty();
}

void KeyBgButton::itemDragEnter (const SourceDetails& details)
{
    draggedName = keyBackground::acceptedFileName (details);
    repaint();
}

void KeyBgButton::itemDragExit (const SourceDetails&)
{
    draggedName.clear();
    repaint();
}

void KeyBgButton::itemDropped (const SourceDetails& details)
{
    // Dropped without an enter first (the framework always sends one): take the description.
    const auto name = draggedName.isNotEmpty() ? draggedName : keyBackground::acceptedFileName (details);
    draggedName.clear();
    if (name.isNotEmpty())
    {
        // Each set can refresh the text, so it may briefly pair the new type with the old file
        // name; the second set brings the final text.
        editedInput.bkgSource.set (MultiLayerSource::mediaFile);
        editedInput.sourceFile.set (name);
    }
    repaint();
}
