/*
 * Shows one library file and turns the user's actions on it into signals or a drag. Changes of
 * item or metadata run update, which picks the icon or thumbnail and prepares the texts that paint
 * draws later. The item listens to the mouse events of its own children, so hovering, dragging and
 * double clicks work wherever the pointer is inside it. The layout is worked out separately in
 * resized, paint and paintOverChildren from the same numbers (3-pixel margin, 94-pixel picture
 * column, 10-pixel gap), so a change to one must be made in all three.
 */
#include "ui/switcher/panels/media/MediaFileItem.h"

#include "switcher/MediaChecks.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorMediaDrag.h"
#include "ui/switcher/ZantorTitleBarIcons.h"

namespace
{
// Pictures held in the program, drawn for it.
constexpr const char* mediaItemWaveformSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="94" height="53" viewBox="0 0 94 53">
<path d="M0 24H6V29H0ZM9 18H14V35H9ZM17 8H22V45H17ZM25 14H30V39H25ZM33 0H38V53H33ZM41 10H46V43H41ZM49 4H54V49H49ZM57 16H62V37H57ZM65 6H70V47H65ZM73 12H78V41H73ZM81 20H86V33H81ZM89 24H94V29H89Z" fill="#B946FF"/>
</svg>)";
// Stands in for the picture of an image or video file that has no valid thumbnail.
constexpr const char* mediaItemPictureSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="35" height="25" viewBox="0 0 35 25">
<rect x="0.5" y="0.5" width="34" height="24" rx="2" fill="#CE40B7" stroke="#000000"/>
<path d="M4 21L13 10L20 17L25 12L31 21Z" fill="#CE40B7" stroke="#000000"/>
<circle cx="26" cy="6" r="2.5" fill="#CE40B7" stroke="#000000"/>
</svg>)";
constexpr const char* mediaItemBinSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="13" height="16" viewBox="0 0 13 16">
<path d="M4 0H9V1.5H13V3H0V1.5H4ZM1 4H12L11 16H2ZM4 6V14H5.2V6ZM7.8 6V14H9V6Z" fill="#FB4C41"/>
</svg>)";
constexpr const char* mediaItemPencilSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="14" height="15" viewBox="0 0 14 15">
<path d="M0 3H7V4.5H1.5V13.5H10.5V8H12V15H0ZM11 0L14 3L7 10H4V7Z" fill="#B7B7B7"/>
</svg>)";

// Missing properties come back as void and fail this test, as do numbers sent as text, so a
// details line is formatted just from real numbers.
bool isNumber (const juce::var& v)
{
    return v.isInt() || v.isInt64() || v.isDouble();
}
} // namespace

MediaLibraryPanel::FileComponent::FileComponent()
    : nameEditor (14.0f, juce::Justification::centredLeft, 1, getZantorFontWithPointHeight (1.0f))
{
    addChildComponent (thumbnail);
    addAndMakeVisible (nameEditor);

    if (auto bin = ZantorTitleBarIcons::fromSvgText (mediaItemBinSvg))
        deleteButton.setImages (bin.get());
    deleteButton.onClick = [this]
    { deleteRequested(); };
    addChildComponent (deleteButton);

    if (auto pencil = ZantorTitleBarIcons::fromSvgText (mediaItemPencilSvg))
        renameButton.setImages (pencil.get());
    renameButton.onClick = [this]
    { nameEditor.editing.set (true); };
    addChildComponent (renameButton);

    // The true extends this to nested children, without which the name editor and the buttons
    // would swallow the events. Events on the item itself arrive twice, once directly and once
    // through the listener, so the mouse handlers must bear being run twice.
    addMouseListener (this, true);

    // This hears the name set by update as well as one typed by the user, so a listener cannot
    // take each signal for a user's request.
    connections.emplace_back (nameEditor.name.changed.connect ([this] (const juce::String& text)
                                                               { renameRequested (text); }));
    connections.emplace_back (editable.changed.connect ([this] (bool)
                                                        { updateDeleteButton(); }));
    connections.emplace_back (item.changed.connect ([this] (const ZantorSFTPClient::Item&)
                                                    { update(); }));
    connections.emplace_back (metadata.changed.connect ([this] (const juce::var&)
                                                        { update(); }));
}

MediaLibraryPanel::FileComponent::~FileComponent()
{
    removeMouseListener (this);
}

void MediaLibraryPanel::FileComponent::update()
{
    // A waveform left from an earlier sound would otherwise win over the thumbnail in paint.
    kindIcon.reset();
    const auto& entry = item.get();
    const auto& meta = metadata.get();
    if (isAudioExtension (entry.extension))
    {
        kindIcon = ZantorTitleBarIcons::fromSvgText (mediaItemWaveformSvg);
        const auto bits = meta.getProperty ("bitspersample", {});
        const auto rate = meta.getProperty ("samplerate", {});
        // 24 bits at 44100 give "24-bit 44.1kHz".
        if (isNumber (bits) && isNumber (rate))
            detailsText = juce::String::formatted ("%d-bit %.1fkHz", (int)bits, (double)rate / 1000.0);
    }
    else if (isImageExtension (entry.extension) || isVideoExtension (entry.extension))
    {
        if (entry.thumbnail != nullptr && entry.thumbnail->isValid())
        {
            thumbnail.setImage (*entry.thumbnail);
            thumbnail.setVisible (true);
        }
        else if (placeholderIcon == nullptr)
        {
            // Built on first need and then kept; paint skips it while a thumbnail is visible.
            placeholderIcon = ZantorTitleBarIcons::fromSvgText (mediaItemPictureSvg);
        }
        const auto width = meta.getProperty ("width", {});
        const auto height = meta.getProperty ("height", {});
        if (isNumber (width) && isNumber (height))
            detailsText = juce::String::formatted ("%dx%d", (int)width, (int)height);
    }
    extensionText = entry.extension.removeCharacters (".");
    nameEditor.name.set (entry.name);
    repaint();
}

bool MediaLibraryPanel::FileComponent::pointerOver() const
{
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        // A finger that is not pressing does not hover, so a touch counts only while it is
        // dragging.
        if (source.isTouch() && !source.isDragging())
            continue;
        if (auto* under = source.getComponentUnderMouse())
            if (under == this || isParentOf (under))
                return true;
    }
    return false;
}

void MediaLibraryPanel::FileComponent::updateDeleteButton()
{
    // The pointer is looked up afresh instead of trusting the event, because an exit is also
    // reported when the pointer just moves from the item onto one of its children.
    deleteButton.setVisible (editable.get() && pointerOver());
}

juce::String MediaLibraryPanel::FileComponent::dragDescription() const
{
    // A file named clip with the extension .mp4 is passed on as clip.mp4.
    return makeZantorMediaDragText (item.get().name + item.get().extension);
}

void MediaLibraryPanel::FileComponent::mouseEnter (const juce::MouseEvent&)
{
    updateDeleteButton();
}

void MediaLibraryPanel::FileComponent::mouseExit (const juce::MouseEvent&)
{
    updateDeleteButton();
}

void MediaLibraryPanel::FileComponent::mouseDrag (const juce::MouseEvent&)
{
    // Drag events keep coming while the pointer moves; only the first may start a drag.
    if (isDragAndDropActive())
        return;
    // The buttons are hidden so that they do not appear in the snapshot. The delete button comes
    // back right after it if it still applies.
    deleteButton.setVisible (false);
    renameButton.setVisible (false);
    auto snapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    updateDeleteButton();
    snapshot.multiplyAllAlphas (0.6f);
    // The item is its own drag container, so the true matters: it lets the image leave this small
    // component and reach targets in other windows of the program.
    startDragging (juce::var (dragDescription()), this, juce::ScaledImage (snapshot, 1.0), true, nullptr);
}

void MediaLibraryPanel::FileComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The name editor's style takes no click, and the rename button is never shown: this
    // is how a user renames a file.
    if (editable.get() && (e.eventComponent == &nameEditor || nameEditor.isParentOf (e.eventComponent)))
        nameEditor.editing.set (true);
}

void MediaLibraryPanel::FileComponent::resized()
{
    // An item of 300 x 66 has e = 294, tw = 94 and r = 60. The thumbnail becomes 92 x 58 at (4,
    // 4), and the name starts at x 107 with width 190. The min and max calls keep sizes from going
    // negative in a small item.
    const int w = getWidth(), h = getHeight();
    const int e = std::max (w - 6, 0);
    const int tw = std::min (e, 94);
    const int r = std::max (h - 6, 0);
    thumbnail.setBounds (4, 4, std::max (tw - 2, 0), std::max (r - 2, 0));
    const int nameX = std::min (e, 104);
    nameEditor.setBounds (3 + nameX, 3, e - nameX, std::min (r, 15));

    // The button row sits 5 pixels above the bottom and gets what the name line and a 4-pixel gap
    // leave, at most 15. At 300 x 66 that is y 46 to 61, with the delete button at x 280 to 295.
    const int q = std::max (r - std::min (r, 15) - 4, 0);
    const int rowHeight = std::min (q, 15);
    juce::Rectangle<int> row (5, h - 5 - rowHeight, std::max (e - 4, 0), rowHeight);
    if (renameButton.isVisible())
    {
        renameButton.setBounds (row.removeFromRight (std::min (row.getWidth(), 15)));
        row.removeFromRight (std::min (row.getWidth(), 7));
    }
    deleteButton.setBounds (row.removeFromRight (std::min (row.getWidth(), 15)));
}

void MediaLibraryPanel::FileComponent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int e = std::max (w - 6, 0);
    const int tw = std::min (e, 94);
    const int r = std::max (h - 6, 0);
    // A kind icon comes first, then a visible thumbnail, which draws itself as a child, then the
    // placeholder.
    if (auto* icon = kindIcon != nullptr ? kindIcon.get() : (thumbnail.isVisible() ? nullptr : placeholderIcon.get()))
        icon->drawWithin (g, juce::Rectangle<int> (13, 13, std::max (tw - 20, 0), std::max (r - 20, 0)).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (juce::Colour (0xff6c6c6c));
    g.setFont (getZantorFontWithPointHeight (14.0f));
    // At 300 x 66 the texts start at x 107, in line with the name, with the details at y 20 and
    // the extension at y 35, each 15 high. In a lower item the extension line shrinks first.
    const int gap = std::min (e - tw, 10);
    const int x = 3 + tw + gap;
    const int width = e - tw - gap;
    const int top = 3 + std::min (r, 17);
    const int detailsHeight = std::min (r - std::min (r, 17), 15);
    g.drawText (detailsText, x, top, width, detailsHeight, juce::Justification::centredLeft, true);
    const int extensionHeight = std::min (std::max (h - (top + detailsHeight), 0), 15);
    g.drawText (extensionText, x, top + detailsHeight, width, extensionHeight, juce::Justification::centredLeft, true);
}

void MediaLibraryPanel::FileComponent::paintOverChildren (juce::Graphics& g)
{
    // The frame is drawn here because children are painted after paint and could cover it. The
    // half-pixel offset puts the 1-pixel line exactly on pixel 3, just outside the thumbnail that
    // starts at 4.
    const int e = std::max (getWidth() - 6, 0);
    const int tw = std::min (e, 94);
    const int r = std::max (getHeight() - 6, 0);
    g.setColour (juce::Colour (0xff8c8c8c));
    g.drawRoundedRectangle (3.5f, 3.5f, (float)std::max (tw - 1, 0), (float)std::max (r - 1, 0), 2.42f, 1.0f);
}
