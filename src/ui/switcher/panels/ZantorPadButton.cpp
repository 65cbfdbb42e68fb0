/*
 * Draws the switcher's pads and turns mouse presses on them into pressed and released states of
 * the switcher's buttons. A colour code from the followed switcher becomes the LED colour, and
 * that or the window's override colour decides between dark and light text and icon. A press is
 * remembered with the switcher it went to, so the release reaches the same one even after the
 * window follows another. The scene pad adds picking a place in move mode, upload progress and
 * dropping media files onto empty slots, and otherwise falls back to the plain pad.
 */
#include "ui/switcher/panels/ZantorPadButton.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/ZantorMediaDrag.h"
#include "ui/switcher/panels/media/MediaKinds.h"

#include <array>
#include <cmath>

namespace
{
constexpr float padCorner = 3.82f;
constexpr juce::uint32 padTextGrey = 0xffb7b7b7;
// The one colour the brightness rule gets wrong: by the formula it would be light.
constexpr juce::uint32 darkGreen = 0xff356846;
// Also the size of the table below, whose index is the code. A table with fewer entries would
// still compile, its tail filled with zeros, which colourCodeChanged shows as unlit.
constexpr int numColourCodes = 51;

constexpr std::array<juce::uint32, numColourCodes> buttonCodeColours{
    0xff575757, 0xffb9c1cf, 0xff575757, 0xffb9c1cf, 0xffff005c, 0xff1fef81, 0xffffa500, 0xffec78ff, 0xff1fd6ef, 0xffffdf37, // 0-9
    0xff356846, 0xff1fef81, 0xffffdf37, 0xff575757, 0xffff0055, 0xff1fef81, 0xff1fd6ef, 0xff00ffff, 0xffff00ff, 0xffffff00, // 10-19
    0xffffa500, 0x80ff0055, 0x801fef81, 0x801fd6ef, 0xffb9c1cf, 0xff808080, 0xffb946ff, 0xffec78ff, 0xffffbf00, 0xffffc0cb, // 20-29
    0xffb9c1cf, 0xffb9c1cf, 0xffb9c1cf, 0x80b9c1cf, 0x80ff0055, 0xff356846, 0x801fd6ef, 0x8000ffff, 0xffb946ff, 0x80ffa500, // 30-39
    0x80ffbf00, 0x80ffff00, 0x80b9c1cf, 0xffb9c1cf, 0xffb9c1cf, 0xffb9c1cf, 0xffb9c1cf, 0xffb9c1cf, 0x80b9c1cf, 0xff356846, // 40-49
    0xff1698aa,                                                                                                             // 50
};

/** A drawable of the given view size: a transparent frame, so that fitting it keeps its
    proportions and margins, and `shape` filled in `colour`. */
std::unique_ptr<juce::Drawable> iconOf (float width, float height, const juce::Path& shape, juce::Colour colour = juce::Colours::black)
{
    auto icon = std::make_unique<juce::DrawableComposite>();
    // The raw pointers are handed to the composite, which deletes its children when it is
    // destroyed.
    auto* frame = new juce::DrawablePath();
    juce::Path framePath;
    framePath.addRectangle (0.0f, 0.0f, width, height);
    frame->setPath (framePath);
    // Transparent black differs from the opaque black of the shape, so the replaceColour calls
    // that recolour an icon leave the frame invisible.
    frame->setFill (juce::Colours::transparentBlack);
    icon->addAndMakeVisible (frame);
    auto* content = new juce::DrawablePath();
    content->setPath (shape);
    content->setFill (colour);
    icon->addAndMakeVisible (content);
    icon->setContentArea ({0.0f, 0.0f, width, height});
    icon->setBoundingBox (juce::Rectangle<float> (width, height));
    return icon;
}

/** A glyph over the rounded light strip of the hardware button, 38 x 24. */
juce::Path labelledStrip (const juce::String& glyph)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (getZantorFontWithPointHeight (20.0f).boldened(), glyph, 0.0f, 0.0f);
    juce::Path shape;
    glyphs.createPath (shape);
    // A glyph without an outline, such as a space, has empty bounds that cannot be scaled to fit;
    // the strip is then drawn alone.
    if (!shape.isEmpty())
        shape.applyTransform (shape.getTransformToScaleToFit ({0.0f, 0.0f, 38.0f, 16.0f}, true, juce::Justification::centred));
    shape.addRoundedRectangle (4.0f, 20.0f, 30.0f, 4.0f, 2.0f);
    return shape;
}

juce::Path evenOdd (juce::Path p)
{
    // With the even-odd rule a shape drawn inside another becomes a hole, and a third one inside
    // that is filled again, as with the pupil in eye().
    p.setUsingNonZeroWinding (false);
    return p;
}

juce::Path clapperboard()
{
    juce::Path p;
    p.addRoundedRectangle (0.0f, 7.0f, 26.0f, 10.0f, 1.5f);
    // The hinged board, striped by cutting parallelograms out of it.
    p.startNewSubPath (0.0f, 1.5f);
    p.lineTo (25.0f, 0.0f);
    p.lineTo (25.3f, 4.5f);
    p.lineTo (0.3f, 6.0f);
    p.closeSubPath();
    for (float x : {5.0f, 12.0f, 19.0f})
    {
        p.startNewSubPath (x, 1.2f);
        p.lineTo (x + 3.0f, 1.0f);
        p.lineTo (x + 1.0f, 5.0f);
        p.lineTo (x - 2.0f, 5.2f);
        p.closeSubPath();
    }
    return evenOdd (p);
}

juce::Path layers()
{
    juce::Path p;
    for (float y : {0.0f, 5.0f, 10.0f})
    {
        p.startNewSubPath (13.0f, y);
        p.lineTo (26.0f, y + 4.5f);
        p.lineTo (13.0f, y + 9.0f);
        p.lineTo (0.0f, y + 4.5f);
        p.closeSubPath();
    }
    // Keeps the default non-zero rule: the three diamonds overlap and run in the same direction,
    // so they merge into one silhouette instead of cutting holes in each other.
    return p;
}

juce::Path pictureInPicture()
{
    juce::Path p;
    p.addRoundedRectangle (0.0f, 0.0f, 26.0f, 17.0f, 2.0f);
    p.addRectangle (3.0f, 8.0f, 11.0f, 6.0f);
    return evenOdd (p);
}

juce::Path keyhole()
{
    juce::Path p;
    p.addRoundedRectangle (0.0f, 0.0f, 26.0f, 16.0f, 2.0f);
    juce::Path hole;
    hole.addEllipse (10.0f, 2.5f, 6.0f, 6.0f);
    hole.startNewSubPath (11.5f, 7.0f);
    hole.lineTo (14.5f, 7.0f);
    hole.lineTo (15.5f, 13.5f);
    hole.lineTo (10.5f, 13.5f);
    hole.closeSubPath();
    p.addPath (hole);
    return evenOdd (p);
}

juce::Path eye()
{
    juce::Path p;
    p.startNewSubPath (0.0f, 8.5f);
    p.cubicTo (4.0f, 2.0f, 9.0f, 0.0f, 13.5f, 0.0f);
    p.cubicTo (18.0f, 0.0f, 23.0f, 2.0f, 27.0f, 8.5f);
    p.cubicTo (23.0f, 15.0f, 18.0f, 17.0f, 13.5f, 17.0f);
    p.cubicTo (9.0f, 17.0f, 4.0f, 15.0f, 0.0f, 8.5f);
    p.closeSubPath();
    p.addEllipse (8.0f, 3.0f, 11.0f, 11.0f);
    p.addEllipse (11.0f, 6.0f, 5.0f, 5.0f);
    return evenOdd (p);
}

std::unique_ptr<juce::Drawable> whitePlus()
{
    juce::Path p;
    p.addRoundedRectangle (7.5f, 0.0f, 4.0f, 19.0f, 2.0f);
    p.addRoundedRectangle (0.0f, 7.5f, 19.0f, 4.0f, 2.0f);
    auto icon = iconOf (19.0f, 19.0f, p);
    icon->replaceColour (juce::Colours::black, juce::Colours::white);
    return icon;
}

/** `colour` with red, green and blue each scaled by `factor` (truncated), alpha kept. */
juce::Colour scaledColour (juce::Colour colour, float factor)
{
    const auto scale = [factor] (juce::uint8 c)
    { return (juce::uint8) (int)((float)c * factor); };
    return juce::Colour (scale (colour.getRed()), scale (colour.getGreen()), scale (colour.getBlue()), colour.getAlpha());
}

void fillPad (juce::Graphics& g, juce::Colour colour, int w, int h)
{
    g.setColour (colour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float)w, (float)h, padCorner);
}

void outlinePad (juce::Graphics& g, int w, int h)
{
    g.setColour (juce::Colour (0xffffffff));
    // The 2 pixel line is centred on a rectangle inset by 1, so it covers the outer two pixels and
    // is not clipped at the pad's edge. The max keeps a tiny pad from giving a negative size.
    g.drawRoundedRectangle (1.0f, 1.0f, (float)std::max (w - 2, 0), (float)std::max (h - 2, 0), padCorner, 2.0f);
}
} // namespace

juce::uint32 colourForButtonCode (int code)
{
    // An unknown code gives a colour without alpha, which colourCodeChanged takes as unlit, so a
    // code beyond the table cannot read past its end.
    if (code < 0 || code >= numColourCodes)
        return 0x00000000;
    return buttonCodeColours[(size_t)code];
}

// The size in pixels in which a pad's icon is drawn, and how far below the centre it sits. It is
// separate from the icon's own view size, since drawWithin scales the drawing into the box.
PadIconBox padIconBox (int padId)
{
    switch (padId)
    {
    case 101:
    case 103:
    case 104:
        return {25, 16, 0};
    case 102:
        return {25, 18, 0};
    case 105:
    case 106:
        return {37, 24, 0};
    case 108:
        return {21, 13, 0};
    default:
        // Pads up to 14 have their icon moved 12 pixels down, away from the centred text; other
        // ids that end here, such as 107, keep it in the middle.
        return {37, 24, padId <= 14 ? 12 : 0};
    }
}

// Ids 1 to 7 give the letters A to G and 8 to 13 the digits 1 to 6: id 3 is 'A' + 2 = C, id 10 is
// 10 - 7 = 3. Ids without a drawing give null, among them 105 and 106, which show the text CUT and
// AUTO instead, so callers have to check.
std::unique_ptr<juce::Drawable> createPadIcon (int padId)
{
    if (padId >= 1 && padId <= 7)
        return iconOf (38.0f, 24.0f, labelledStrip (juce::String::charToString ((juce::juce_wchar) ('A' + padId - 1))));
    if (padId >= 8 && padId <= 13)
        return iconOf (38.0f, 24.0f, labelledStrip (juce::String (padId - 7)));
    switch (padId)
    {
    case 14:
    {
        juce::Path p;
        p.addRectangle (12.0f, 2.0f, 14.0f, 9.0f);
        p.addRoundedRectangle (4.0f, 15.0f, 30.0f, 4.0f, 2.0f);
        return iconOf (38.0f, 19.0f, p);
    }
    case 101:
        return iconOf (26.0f, 17.0f, clapperboard());
    case 102:
        return iconOf (26.0f, 19.0f, layers());
    case 103:
        return iconOf (26.0f, 17.0f, pictureInPicture());
    case 104:
        return iconOf (26.0f, 16.0f, keyhole());
    case 108:
        return iconOf (27.0f, 17.0f, eye());
    default:
        return nullptr;
    }
}

//==============================================================================
ZantorPadButton::ZantorPadButton (Session& s, Property_Base<BaseSessionInfo::UID>& key, Property_Base<juce::Colour>& override,
                                  Property_Base<int>& selected, Property_Base<int>& hovered, int id)
    : juce::Button (id == 105 ? "CUT" : id == 106 ? "AUTO"
                                                  : "")
    , padId (id)
    , session (s)
    , deviceKey (key)
    , overrideColour (override)
    , selectedPad (selected)
    , hoveredPad (hovered)
    , font (getZantorFontWithPointHeight (16.0f))
{
    const auto box = padIconBox (padId);
    iconWidth = box.width;
    iconHeight = box.height;
    iconYOffset = box.yOffset;
    if (auto icon = createPadIcon (padId))
    {
        // The copy has to be taken while the icon is still black, because the next line recolours
        // the original. The dark one is for bright pads, the grey one for the others.
        darkIcon = icon->createCopy();
        icon->replaceColour (juce::Colour (0xff000000), juce::Colour (padTextGrey));
        lightIcon = std::move (icon);
    }
    setButtonText (getName());
    // The click is sent on the press, not on the release, so click listeners run inside
    // juce::Button::mouseDown.
    setTriggeredOnMouseDown (true);

    connections.emplace_back (overrideColour.changed.connect ([this] (juce::Colour)
                                                              { updateBrightness(); }));
    connections.emplace_back (selectedPad.changed.connect ([this] (int)
                                                           { repaint(); }));
    deviceBinding.followKeyChanges (deviceKey, [this] (BaseSessionInfo::UID k)
                                    { deviceChanged (k); });
}

ZantorPadButton::~ZantorPadButton()
{
    // Let go first, while the session can still be reached, so a pad destroyed under the mouse
    // does not leave the switcher's button pressed. The bindings follow, since their callbacks
    // capture this pad.
    releaseDeviceButton();
    deviceBinding.stopFollowing();
    connections.clear();
}

ZantorInfo* ZantorPadButton::followedDevice() const
{
    const auto key = deviceKey.get();
    // The key may name a switcher that has left the session, so its slot is checked before its
    // info is fetched. Callers have to handle null.
    if (key == emptySessionKey || session.findSlotIndex (key) < 0)
        return nullptr;
    return &session.getZantorInfo (key);
}

void ZantorPadButton::deviceChanged (BaseSessionInfo::UID key)
{
    // What was held stays held on the switcher the window leaves unless let go here.
    releaseDeviceButton();
    // Ends the connection to the previous switcher's colour, which would otherwise go on
    // recolouring this pad.
    deviceBinding.clear();
    // Pads with an id outside the switcher's buttons have no LED to follow.
    if (key == emptySessionKey || padId < 0 || padId >= numDeviceButtons)
        return;
    auto& colour = session.getZantorInfo (key).buttons[(size_t)padId].colour;
    deviceBinding.connect (colour.changed, [this] (int code)
                           { colourCodeChanged (code); });
    // The connection reports later changes, so the present colour is read once here.
    colourCodeChanged (colour.get());
}

void ZantorPadButton::colourCodeChanged (int code)
{
    const auto argb = colourForButtonCode (code);
    // Below 0x01000000 the alpha byte is zero, so the code has no visible colour. A
    // half-transparent entry such as 0x80ff0055 is above the limit and is used as it is.
    ledColour = juce::Colour (argb < 0x01000000u ? unlitColour : argb);
    updateBrightness();
}

// Chooses between black and grey text and icon for the colour the pad shows. Runs whenever the LED
// or the override colour changes, so paintButton only reads the result.
void ZantorPadButton::updateBrightness()
{
    const auto override = overrideColour.get();
    const auto colour = override.getAlpha() != 0 ? override : ledColour;
    if (colour.getARGB() == darkGreen)
    {
        isBright = false;
    }
    else
    {
        const auto r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
        // A weighted brightness from 0 to 1 in which green counts most; alpha is not considered.
        // 0xff575757 gives 87 / 255 = 0.34 and counts as dark, while 0xff356846 would give about
        // 0.36 and so needs the exception above.
        isBright = std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b) > 0.35f;
    }
    repaint();
}

void ZantorPadButton::pressDeviceButton()
{
    if (padId < 0 || padId >= numDeviceButtons)
        return;
    const auto key = deviceKey.get();
    // A press still held on another switcher is let go before a new one is recorded, because
    // `held` has room for a single press.
    if (held.has_value() && held->key != key)
        releaseDeviceButton();
    auto* device = followedDevice();
    if (device == nullptr)
        return;
    // The key is stored with the press because deviceKey may have changed by the time of the
    // release.
    held = HeldButton{key, padId};
    device->buttons[(size_t)padId].pressed.set (true);
}

// Lets go of the remembered press, if there is one. It works from `held`, not from the followed
// key, and can be called repeatedly: mouse up, a device change and the destructor all call it, and
// just the first finds something to do.
void ZantorPadButton::releaseDeviceButton()
{
    if (!held.has_value())
        return;
    const auto what = *held;
    held.reset();
    // Only a switcher still in the session is told; one that left has nothing held.
    if (what.key == emptySessionKey || session.findSlotIndex (what.key) < 0)
        return;
    session.getZantorInfo (what.key).buttons[(size_t)what.button].pressed.set (false);
}

void ZantorPadButton::mouseEnter (const juce::MouseEvent&)
{
    // The button's own hover handling is left out: a pad has no hover look.
    if (hoveredPad.get() != padId)
        hoveredPad.set (padId);
}

void ZantorPadButton::mouseExit (const juce::MouseEvent&)
{
    // The hovered pad is shared between pads, with -1 for none. JUCE sends the exit before the
    // enter of the next component, so moving from pad 3 straight to pad 4 gives -1 and then 4.
    if (hoveredPad.get() != -1)
        hoveredPad.set (-1);
}

void ZantorPadButton::mouseDown (const juce::MouseEvent& e)
{
    const juce::Component::SafePointer<ZantorPadButton> self (this);
    // Click listeners run in this call, before the switcher's button is pressed, so the press goes
    // to the switcher followed after they have finished.
    juce::Button::mouseDown (e);
    // The click may have taken the pad away.
    if (self != nullptr)
        pressDeviceButton();
}

void ZantorPadButton::mouseUp (const juce::MouseEvent& e)
{
    const juce::Component::SafePointer<ZantorPadButton> self (this);
    juce::Button::mouseUp (e);
    if (self != nullptr)
        releaseDeviceButton();
}

void ZantorPadButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    const int w = getWidth();
    const int h = getHeight();
    const auto override = overrideColour.get();
    // The same rule as the brightness: an override without alpha leaves the switcher's colour.
    auto fill = override;
    if (override.getAlpha() == 0)
        fill = isDown ? scaledColour (ledColour, 10.0f / 11.0f) : ledColour;
    fillPad (g, fill, w, h);

    // The text keeps 7 pixels free on each side, and the icon is centred in the same strip: on a
    // pad 100 wide, a 37 wide icon starts at (86 - 37) / 2 + 7 = 31.
    const int innerWidth = std::max (w - 14, 0);
    const int innerHeight = std::max (h, 0);
    g.setColour (juce::Colour (isBright ? 0xff000000 : padTextGrey));
    g.setFont (font);
    g.drawText (getButtonText(), juce::Rectangle<int> (7, 0, innerWidth, innerHeight), juce::Justification::centred, true);

    if (auto* icon = isBright ? darkIcon.get() : lightIcon.get())
        icon->drawWithin (g,
                          juce::Rectangle<int> ((innerWidth - iconWidth) / 2 + 7, (innerHeight - iconHeight) / 2 + iconYOffset, iconWidth, iconHeight).toFloat(),
                          juce::RectanglePlacement::centred, 1.0f);
    drawSelectionOutline (g);
}

void ZantorPadButton::drawSelectionOutline (juce::Graphics& g)
{
    if (selectedPad.get() == padId)
        outlinePad (g, getWidth(), getHeight());
}

//==============================================================================
ScenePadButton::ScenePadButton (Session& s, Property_Base<BaseSessionInfo::UID>& key, Property_Base<juce::Colour>& override,
                                Property_Base<int>& selected, Property_Base<bool>& media, Property_Base<bool>& overlay, Property_Base<bool>& move,
                                Property_Base<bool>& upload, Property_Base<float>& progress, Property_Base<int>& hovered, FileDroppedSignal& dropped,
                                int id, int index)
    : ZantorPadButton (s, key, override, selected, hovered, id)
    , padIndex (index)
    , mediaMode (media)
    , overlayMode (overlay)
    , moveMode (move)
    , uploading (upload)
    , uploadProgress (progress)
    , fileDropped (dropped)
    , plusIcon (whitePlus())
{
    // These three are the scene pad's own shared values that its painting reads. Overlay and move
    // mode affect only drops and clicks, so they need no repaint.
    const auto repaintOnChange = [this] (auto)
    { repaint(); };
    repaints.emplace_back (mediaMode.changed.connect (repaintOnChange));
    repaints.emplace_back (uploading.changed.connect (repaintOnChange));
    repaints.emplace_back (uploadProgress.changed.connect (repaintOnChange));
}

ScenePadButton::~ScenePadButton()
{
    // The drag source holds a plain pointer to this pad as a listener, which has to be removed
    // before the pad is gone.
    stopWatchingSource();
    repaints.clear();
}

void ScenePadButton::mouseDown (const juce::MouseEvent& e)
{
    // While a scene is moved the pad only picks the place: nothing is pressed.
    if (moveMode.get())
        return;
    ZantorPadButton::mouseDown (e);
}

void ScenePadButton::mouseUp (const juce::MouseEvent& e)
{
    if (!moveMode.get())
    {
        ZantorPadButton::mouseUp (e);
        return;
    }
    // A press that began before move mode was turned on is still let go of.
    releaseDeviceButton();
    // The base class mouseUp is skipped in move mode, so a pressed look left from before has to be
    // cleared here.
    setState (buttonNormal);
    // In move mode the press sent no click, so the release does. JUCE posts this click as a
    // message, and listeners run after this handler has returned.
    triggerClick();
}

void ScenePadButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const int w = getWidth();
    const int h = getHeight();
    // A drag over the pad takes precedence over the upload display, which in turn replaces the
    // normal look. The first two draw no text, and the selection outline goes on top in each case.
    if (dragName.isNotEmpty())
    {
        fillPad (g, ledColour, w, h);
        if (plusIcon != nullptr)
            plusIcon->drawWithin (g, juce::Rectangle<int> ((w - 16) / 2, (h - 16) / 2, 16, 16).toFloat(), juce::RectanglePlacement::centred, 1.0f);
        outlinePad (g, w, h);
    }
    else if (mediaMode.get() && uploading.get())
    {
        fillPad (g, juce::Colour (0xffb946ff), w, h);
        if (darkIcon != nullptr)
            darkIcon->drawWithin (g, juce::Rectangle<int> ((w - iconWidth) / 2, (h - iconHeight) / 2 + iconYOffset, iconWidth, iconHeight).toFloat(),
                                  juce::RectanglePlacement::centred, 1.0f);
        const int m = std::min (h, 9);
        // The disc sits 9 pixels from the top when the pad is at least 28 high, and moves up by
        // half of what is lacking below that: at height 20, 11 pixels are left and it starts at 9
        // + (11 - 19) / 2 = 5.
        const juce::Rectangle<float> disc ((float)((w - 19) / 2), (float)(m + (std::min (h - m, 19) - 19) / 2), 19.0f, 19.0f);
        g.setColour (juce::Colour (0xff4c0087));
        g.fillEllipse (disc);
        const float progress = juce::jlimit (0.0f, 1.0f, uploadProgress.get());
        if (progress > 0.0f)
        {
            juce::Path pie;
            // Angles run clockwise from the top, so a progress of 0.25 fills the quarter up to
            // three o'clock.
            pie.addPieSegment (disc, 0.0f, progress * juce::MathConstants<float>::twoPi, 0.0f);
            g.setColour (juce::Colour (0xff853cbe));
            g.fillPath (pie);
        }
    }
    else
    {
        ZantorPadButton::paintButton (g, isHighlighted, isDown);
        return;
    }
    drawSelectionOutline (g);
}

// Decides whether JUCE sends this pad the enter, exit and drop calls of a drag. Just the first 7
// pads accept one, only in media or overlay mode and only onto a slot without a file; overlay
// slots take graphics files alone. Media mode is tested first and wins if both are on.
bool ScenePadButton::isInterestedInDragSource (const SourceDetails& details)
{
    auto* device = followedDevice();
    if (device == nullptr || padIndex < 0 || padIndex >= 7)
        return false;
    if (mediaMode.get())
        return isZantorMediaDrop (details.description) && isMediaPathEmpty (device->mediaFiles[(size_t)padIndex].filePath.get());
    if (overlayMode.get())
        return isZantorMediaDrop (details.description, zantorGraphicsExtensions()) && isMediaPathEmpty (device->overlayFiles[(size_t)padIndex].filePath.get());
    return false;
}

void ScenePadButton::itemDragEnter (const SourceDetails& details)
{
    // Drops the listener on an earlier source, so one source at most is watched.
    stopWatchingSource();
    dragName = zantorMediaDraggedName (details.description);
    dragSource = details.sourceComponent.get();
    // Watching the source lets componentBeingDeleted remove the highlight if the source disappears
    // in the middle of a drag.
    if (dragSource != nullptr)
        dragSource->addComponentListener (this);
    repaint();
}

void ScenePadButton::itemDragExit (const SourceDetails&)
{
    dragName = {};
    stopWatchingSource();
    repaint();
}

void ScenePadButton::itemDropped (const SourceDetails&)
{
    // Copied before dragName is cleared, since the clearing ends the drop look and the signal
    // still needs the name.
    const auto name = dragName;
    dragName = {};
    stopWatchingSource();
    repaint();
    // Last: the window's answer may rebuild what the pad shows.
    fileDropped (std::make_pair (padIndex, name));
}

void ScenePadButton::componentBeingDeleted (juce::Component& component)
{
    component.removeComponentListener (this);
    // Forgotten here so that a later stopWatchingSource does not call into the deleted component.
    dragSource = nullptr;
    dragName = {};
    repaint();
}

void ScenePadButton::stopWatchingSource()
{
    if (dragSource != nullptr)
        dragSource->removeComponentListener (this);
    dragSource = nullptr;
}
