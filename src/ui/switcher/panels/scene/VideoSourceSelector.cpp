/*
 * Builds and shows the popup menus that pick a picture source for a layer or for an input's key
 * background, and writes the choice to the switcher's model. A derived show() stores what is being
 * edited, then the base show() calls the virtual buildMenu() and opens the menu; the result comes
 * back later through itemChosen(). Item numbers carry the choice: each input or media slot has the
 * first number of its range plus its zero-based position, while the model stores the one-based
 * number as text. The free functions read that text back and enforce the limit of one video clip
 * per scene.
 */
#include "ui/switcher/panels/scene/VideoSourceSelector.h"

#include "core/Session.h"
#include "switcher/MediaChecks.h"
#include "ui/switcher/ZantorPopups.h"
#include "ui/switcher/ZantorTitleBarIcons.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace sourceMenus
{
// A right-pointing triangle, 7 x 9, black (recoloured white where it is used).
constexpr const char* subMenuArrowSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="7" height="9" viewBox="0 0 7 9">
<path d="M0 0L7 4.5L0 9Z" fill="#000000"/></svg>)";

// An arrow entering a frame, 17 x 17.
constexpr const char* inputSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="17" height="17" viewBox="0 0 17 17">
<path d="M7 1.5H15.5V15.5H7" fill="none" stroke="#000000" stroke-width="1.5"/>
<path d="M1 8.5H10M7 5L10.5 8.5L7 12" fill="none" stroke="#000000" stroke-width="1.5"/></svg>)";

// A film frame with a play mark, 26 x 17.
constexpr const char* mediaSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="17" viewBox="0 0 26 17">
<rect x="0.75" y="0.75" width="24.5" height="15.5" rx="2" fill="none" stroke="#000000" stroke-width="1.5"/>
<path d="M10 4.5L17 8.5L10 12.5Z" fill="#000000"/></svg>)";

// Recolouring matches pure black only, so the drawings above have to stay black. A drawing that
// fails to parse is passed on as null.
std::unique_ptr<juce::Drawable> whiteIcon (const char* svg)
{
    auto icon = ZantorTitleBarIcons::fromSvgText (svg);
    if (icon != nullptr)
        icon->replaceColour (juce::Colours::black, juce::Colours::white);
    return icon;
}

constexpr int iconColumn = 28;
constexpr int iconSize = 17;
} // namespace sourceMenus
} // namespace

// Gives -1 for text that is not a plain number. The limit of nine digits keeps the value inside an
// int, as 999999999 still fits; signs and spaces are refused. "0" does give 0, so callers still
// have to check the range.
int sourceNumber (const juce::String& text)
{
    if (text.isEmpty() || text.length() > 9 || !text.containsOnly ("0123456789"))
        return -1;
    return text.getIntValue();
}

// The text holds a one-based number for inputs and media buttons, so "3" reads element 2 of the
// array. For a media file the text itself is the description. Numbers out of range and unparsable
// text give an empty string.
juce::String describeSource (const ZantorInfo& model, MultiLayerSource::Type type, const juce::String& text)
{
    const int n = sourceNumber (text);
    switch (type)
    {
    case MultiLayerSource::videoInput:
        return n >= 1 && n <= ZantorInfo::numVideoInputs ? model.videoInputs[(size_t)n - 1].name.get() : juce::String();
    case MultiLayerSource::mediaButton:
        return n >= 1 && n <= ZantorInfo::numMediaFiles ? model.mediaFiles[(size_t)n - 1].name.get() : juce::String();
    case MultiLayerSource::mediaFile:
        return text;
    case MultiLayerSource::none:
    default:
        return {};
    }
}

// A lone "/" counts as no file, just like an empty path.
bool isMediaPathEmpty (const ZantorInfo::MediaFileInfo& media)
{
    const auto& path = media.filePath.get();
    return path.isEmpty() || path == "/";
}

// The result includes the dot, so "clip.v2.mp4" gives ".mp4". A path without a dot comes back
// whole, and sources that are not media files give an empty string.
juce::String sourceExtension (const ZantorInfo& model, MultiLayerSource::Type type, const juce::String& text)
{
    juce::String path;
    if (type == MultiLayerSource::mediaButton)
    {
        const int n = sourceNumber (text);
        if (n < 1 || n > ZantorInfo::numMediaFiles)
            return {};
        path = model.mediaFiles[(size_t)n - 1].filePath.get();
    }
    else if (type == MultiLayerSource::mediaFile)
        path = text;
    else
        return {};
    return path.contains (".") ? path.fromLastOccurrenceOf (".", true, false) : path;
}

// Returns the message to show, or an empty string when the source may be set. A sceneIndex of -1
// stands for the device's own layout elements instead of a stored scene. The layer being changed
// is not counted, because its present source is about to be replaced: swapping one clip for
// another on the same layer is allowed.
juce::String checkOneVideoClipPerScene (const ZantorInfo& model, MultiLayerSource::Type type, const juce::String& text, int sceneIndex,
                                        int layerIndex)
{
    if (!isVideoExtension (sourceExtension (model, type, text)))
        return {};

    int clips = 0;
    if (sceneIndex == -1)
    {
        for (const auto& [element, source] : model.device.pipLayoutElements.get())
            if (element != layerIndex && isVideoExtension (sourceExtension (model, MultiLayerSource::Type (source.value), source.text)))
                ++clips;
    }
    else if (sceneIndex >= 0 && sceneIndex < ZantorInfo::numScenes)
    {
        const auto& layers = model.scenes[(size_t)sceneIndex].layers;
        for (int j = 0; j < ZantorInfo::numLayers; ++j)
        {
            // A layer whose index is -1 does not count, even if a clip is still entered in it.
            const auto& layer = layers[(size_t)j];
            if (j != layerIndex && layer.index.get() != -1 && isVideoExtension (sourceExtension (model, layer.source.get(), layer.sourceFile.get())))
                ++clips;
        }
    }
    return clips != 0 ? juce::translate ("ONLY ONE VIDEO CLIP PER SCENE") : juce::String();
}

// Returns true when the item is finished, as for a separator, and the caller must then draw
// nothing more. A highlight returns false because the text still has to go on top of it. Inactive
// items get no highlight.
bool drawSceneMenuItemBackground (juce::Graphics& g, juce::LookAndFeel& lookAndFeel, juce::Rectangle<int> area, bool isSeparator, bool isActive,
                                  bool isHighlighted)
{
    if (isSeparator)
    {
        g.setColour (juce::Colour (0xFF383838));
        g.fillRect (area);
        return true;
    }
    if (isHighlighted && isActive)
    {
        g.setColour (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (area);
    }
    return false;
}

//==============================================================================
MediaDragAndDropItem::MediaDragAndDropItem()
    : juce::PopupMenu::CustomComponent (true)
{
    text.append (juce::translate ("or\n Drag and drop from the\n Media Library"), getZantorFontWithPointHeight (14.0f), juce::Colour (0xFF6C6C6C));
    text.setJustification (juce::Justification::centred);
    text.setWordWrap (juce::AttributedString::byWord);
    text.setLineSpacing (0.0f);
}

void MediaDragAndDropItem::paint (juce::Graphics& g)
{
    text.draw (g, getLocalBounds().toFloat());
}

void MediaDragAndDropItem::getIdealSize (int&, int& idealHeight)
{
    // Only the height is set; the width keeps whatever value the caller passed in.
    idealHeight = 80;
}

//==============================================================================
VideoSourceSelector::LookAndFeel::LookAndFeel()
    : subMenuArrow (sourceMenus::whiteIcon (sourceMenus::subMenuArrowSvg))
{
}

void VideoSourceSelector::LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth,
                                                                  int& idealHeight)
{
    // Example: a text 100.4 pixels wide gives 101 + 56 = 157, while one of 40 gets the minimum of
    // 119. Rounding up keeps the last fraction of a pixel from cutting the text short.
    idealWidth = std::max (119, (int)std::ceil (getPopupMenuFont().getStringWidthFloat (text)) + 56);
    idealHeight = isSeparator ? 2 : 41;
}

// Example: an item 200 x 41 at the origin gives x 28 and y 12. In an item too narrow for the full
// icon, the box keeps its size and is centred on the width that remains after the icon column, so
// it may stick out.
juce::Rectangle<int> VideoSourceSelector::LookAndFeel::iconBox (juce::Rectangle<int> area)
{
    const int x = area.getX() + std::min (area.getWidth(), sourceMenus::iconColumn);
    const int iw = std::min (sourceMenus::iconSize, area.getWidth() - std::min (area.getWidth(), sourceMenus::iconColumn));
    return {x + (iw - sourceMenus::iconSize) / 2, area.getY() + (area.getHeight() - sourceMenus::iconSize) / 2, sourceMenus::iconSize,
            sourceMenus::iconSize};
}

// Works from left to right, taking off the icon column, the icon and a 15-pixel right margin, then
// puts the arrow at the end of what is left. Example: 200 wide leaves 155 after the icon and 140
// after the margin, so the arrow starts at 28 + 17 + 140 - 7 = 178 and ends at 185.
juce::Rectangle<int> VideoSourceSelector::LookAndFeel::arrowBox (juce::Rectangle<int> area)
{
    const int w = area.getWidth();
    const int x = area.getX() + std::min (w, sourceMenus::iconColumn);
    const int iw = std::min (sourceMenus::iconSize, w - std::min (w, sourceMenus::iconColumn));
    const int rest = w - std::min (w, sourceMenus::iconColumn) - iw;
    const int r = rest - std::min (15, rest);
    const int a = std::min (7, r);
    return {x + iw + r - a + (a - 7) / 2, area.getY() + (area.getHeight() - 10) / 2, 7, 10};
}

void VideoSourceSelector::LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                                          bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                                          const juce::String&, const juce::Drawable* icon, const juce::Colour*)
{
    if (drawSceneMenuItemBackground (g, *this, area, isSeparator, isActive, isHighlighted))
        return;

    auto colour = isTicked ? juce::Colour (0xFF1FD6EF) : findColour (juce::PopupMenu::textColourId);
    // Inactive items are drawn at half opacity, 255 becoming 128. The cast picks the overload of
    // withAlpha that takes 0 to 255; a bare int would be ambiguous between that one and the float
    // one.
    if (!isActive)
        colour = colour.withAlpha ((juce::uint8)std::min (255, juce::roundToInt (colour.getAlpha() * 0.5f)));
    g.setColour (colour);
    g.setFont (getPopupMenuFont());
    g.drawText (text, area, juce::Justification::centred, true);

    if (icon != nullptr)
        icon->drawWithin (g, iconBox (area).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    if (hasSubMenu && subMenuArrow != nullptr)
        subMenuArrow->drawWithin (g, arrowBox (area).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
VideoSourceSelector::VideoSourceSelector (Session& s, Property_Base<BaseSessionInfo::UID>& key)
    : session (s)
    , deviceKey (key)
    , lookAndFeel (std::make_unique<LookAndFeel>())
{
    menuShownConnection = menuShown.changed.connect ([this] (bool shown)
                                                     { menuShownChanged (shown); });
}

VideoSourceSelector::~VideoSourceSelector() = default;

// Looked up afresh on each call, so it follows the key as it is at that moment. Don't keep the
// reference across a key change.
ZantorInfo& VideoSourceSelector::model()
{
    return session.getZantorInfo (deviceKey.get());
}

void VideoSourceSelector::show (juce::Component& target)
{
    // The menu is built before it opens and from the indices the derived show() has stored, so
    // those must be set first.
    buildMenu();
    const auto options = juce::PopupMenu::Options().withTargetComponent (&target).withMinimumWidth (target.getWidth());
    menuShown.set (true);
    std::weak_ptr<bool> selectorAlive = alive;
    ZantorPopups::current().showMenu (menu, options, [this, selectorAlive] (int result)
                                      {
                                          // The menu may close after the selector is gone, so the
                                          // weak pointer is checked before any member is touched.
                                          if (selectorAlive.expired())
                                              return;
                                          // Cleared before the choice is handled, so the key is no
                                          // longer followed while the model is written. A result
                                          // of 0 means the menu was closed without a choice.
                                          menuShown.set (false);
                                          if (result > 0)
                                              itemChosen (result); });
}

void VideoSourceSelector::menuShownChanged (bool shown)
{
    if (shown)
        // A menu never stays open for a switcher that is no longer the edited one.
        keyBinding.followKeyChanges (deviceKey, [] (BaseSessionInfo::UID)
                                     { ZantorPopups::current().dismissMenus(); });
    else
        keyBinding.stopFollowing();
}

// disabledInput is zero-based, and -1 disables none. A disabled input stays in the list greyed
// out. Example: input 3 gets the number firstInputItem + 2, is greyed when disabledInput is 2, and
// shows the translated "CAM-" followed by 3 when it has no name.
void VideoSourceSelector::addInputsSubMenu (ZantorInfo& info, int disabledInput)
{
    juce::PopupMenu inputs;
    inputs.setLookAndFeel (lookAndFeel.get());
    for (int i = 1; i <= ZantorInfo::numVideoInputs; ++i)
    {
        auto text = info.videoInputs[(size_t)i - 1].name.get();
        if (text.isEmpty())
            text = juce::translate ("CAM-").toUpperCase() + juce::String (i);
        inputs.addItem (firstInputItem + i - 1, text, i - 1 != disabledInput, false);
    }
    menu.addSubMenu (juce::translate ("INPUTS").toUpperCase(), inputs, inputs.getNumItems() > 0, sourceMenus::whiteIcon (sourceMenus::inputSvg));
}

// Item numbers come from the media slot, not from the place in the menu, so slots left out don't
// shift the rest: with only slots 1 and 4 filled, the numbers are firstMediaItem and
// firstMediaItem + 3. With nothing to list, the submenu is greyed out.
void VideoSourceSelector::addMediaSubMenu (ZantorInfo& info)
{
    juce::PopupMenu media;
    media.setLookAndFeel (lookAndFeel.get());
    for (int m = 1; m <= ZantorInfo::numMediaFiles; ++m)
    {
        const auto& file = info.mediaFiles[(size_t)m - 1];
        // Sound files are not pictures.
        if (!isMediaPathEmpty (file) && !file.filePath.get().endsWithIgnoreCase (".WAV"))
            media.addItem (firstMediaItem + m - 1, file.name.get(), true, false);
    }
    const bool any = media.getNumItems() > 0;
    menu.addSubMenu (juce::translate ("MEDIA").toUpperCase(), media, any, sourceMenus::whiteIcon (sourceMenus::mediaSvg));
}

void VideoSourceSelector::addDragAndDropHint()
{
    auto hint = std::make_unique<MediaDragAndDropItem>();
    hint->setLookAndFeel (lookAndFeel.get());
    menu.addCustomItem (dragAndDropHintItem, std::move (hint), nullptr, "MEDIA DD");
}

//==============================================================================
LayerSourceSelector::LayerSourceSelector (Session& s, Property_Base<BaseSessionInfo::UID>& key, sigslot::signal<juce::String>& errors)
    : VideoSourceSelector (s, key)
    , errorRaised (errors)
{
}

// Both indices are zero-based, with scene -1 for the device's own layout. They have to be stored
// before the base call, which builds the menu from them.
void LayerSourceSelector::show (juce::Component& target, int scene, int layer)
{
    sceneIndex = scene;
    layerIndex = layer;
    VideoSourceSelector::show (target);
}

void LayerSourceSelector::buildMenu()
{
    // Starting from an empty menu drops the items of the last showing, so names and files are read
    // anew. Without a layer it stays empty.
    menu = juce::PopupMenu();
    if (layerIndex == -1)
        return;
    menu.setLookAndFeel (lookAndFeel.get());
    auto& info = model();
    addInputsSubMenu (info, -1);
    addMediaSubMenu (info);
    addDragAndDropHint();
}

// Takes the stored indices over into locals and clears them, so one show() leads to at most one
// write. Numbers outside both ranges return before that and leave the indices alone.
void LayerSourceSelector::itemChosen (int item)
{
    const bool input = item >= firstInputItem && item < firstInputItem + ZantorInfo::numVideoInputs;
    const bool media = item >= firstMediaItem && item < firstMediaItem + ZantorInfo::numMediaFiles;
    const int scene = sceneIndex;
    const int layer = layerIndex;
    if (!input && !media)
        return;
    sceneIndex = -1;
    layerIndex = -1;
    // Numbers outside the records change nothing.
    if (layer < 0 || layer >= ZantorInfo::numLayers || scene < -1 || scene >= ZantorInfo::numScenes)
        return;

    const auto type = input ? MultiLayerSource::videoInput : MultiLayerSource::mediaButton;
    // Back to the one-based text that sourceNumber() reads: firstInputItem + 2 becomes "3".
    const auto text = juce::String (input ? item - firstInputItem + 1 : item - firstMediaItem + 1);
    auto& info = model();
    // Checked before anything is written, so a refused choice leaves the layer as it was and only
    // raises the error.
    if (const auto error = checkOneVideoClipPerScene (info, type, text, scene, layer); error.isNotEmpty())
    {
        errorRaised (error);
        return;
    }
    // The device's layout has no scene record to write to, so the change goes out as a pair of
    // layer and new source.
    if (scene == -1)
    {
        info.device.pipLayoutElementChanged ({layer, ZantorInfo::PipLayoutElement{(int32_t)type, text}});
        return;
    }
    // Written where the chain of links ends: a value set on a record that a copy mirrors
    // comes back from the copy and would be sent a second time.
    const bool intoCopy = editedScene != nullptr && editedSceneIndex != nullptr && editedSceneIndex->get() == scene;
    auto& target = (intoCopy ? *editedScene : info.scenes[(size_t)scene]).layers[(size_t)layer];
    target.source.set (type);
    target.sourceFile.set (text);
}

// Both pointers are borrowed and must stay valid until replaced; passing null for either one sends
// writes back to the model's own scenes. The index is read at the time of writing, so the copy is
// used only while it shows the scene being changed.
void LayerSourceSelector::setEditedScene (ZantorInfo::SceneInfo* copy, const Property_Base<int>* copyIndex)
{
    editedScene = copy;
    editedSceneIndex = copyIndex;
}

//==============================================================================
KeyBgSelector::KeyBgSelector (Session& s, Property_Base<BaseSessionInfo::UID>& key)
    : VideoSourceSelector (s, key)
{
}

void KeyBgSelector::show (juce::Component& target, int input)
{
    inputIndex = input;
    VideoSourceSelector::show (target);
}

void KeyBgSelector::buildMenu()
{
    menu = juce::PopupMenu();
    menu.setLookAndFeel (lookAndFeel.get());
    auto& info = model();
    // An input cannot be its own key background.
    addInputsSubMenu (info, inputIndex);
    addMediaSubMenu (info);
    // The one choice without a number: it is stored as type none with empty text.
    menu.addItem (transparentItem, juce::translate ("TRANSPARENT").toUpperCase(), true, false);
    addDragAndDropHint();
}

void KeyBgSelector::itemChosen (int item)
{
    MultiLayerSource::Type type;
    juce::String text;
    if (item >= firstInputItem && item < firstInputItem + ZantorInfo::numVideoInputs)
    {
        type = MultiLayerSource::videoInput;
        text = juce::String (item - firstInputItem + 1);
    }
    else if (item >= firstMediaItem && item < firstMediaItem + ZantorInfo::numMediaFiles)
    {
        type = MultiLayerSource::mediaButton;
        text = juce::String (item - firstMediaItem + 1);
    }
    else if (item == transparentItem)
        type = MultiLayerSource::none;
    else
        return;

    // Cleared once a known item has been chosen, so a second result without a new show() changes
    // nothing.
    const int input = inputIndex;
    inputIndex = -1;
    if (input < 0 || input >= ZantorInfo::numVideoInputs)
        return;
    // As for layers: the copy, when it mirrors this input, is where the links end.
    auto& target = editedInput != nullptr && editedInput->index.get() == input ? *editedInput : model().videoInputs[(size_t)input];
    target.bkgSource.set (type);
    target.sourceFile.set (text);
}
