/*
 * Lays out and paints the home page and keeps its buttons in step with the console. Changes in the
 * listened properties arrive in the syncPropertyChanged overloads, which reload the show picture
 * or call the virtual updateButtonsEnabled; a click goes the other way and sets the page mode. The
 * base class computes the button area, the column width and the inset, and both subclasses call
 * its resized first and then place the buttons from those values. Button artwork is drawn by code
 * and shared through JUCE's image cache, once at artwork size and once per device size.
 */
#include "ui/console/home/HalvexHomePanel.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColourGradientBands.h"
#include "ui/common/ShowPictures.h"
#include "ui/common/ShowSelectButton.h"
#include "ui/console/quelby/QuelbyQuickSetup.h"

namespace
{
// The drawing functions below use fixed coordinates for this 516 by 300 canvas, so a new size
// means new coordinates there.
constexpr int pictureWidth = 516;
constexpr int pictureHeight = 300;
constexpr int captionHeight = 34;

// The type doubles as the page mode: clicked casts the same number to HalvexUIMode, so the cases
// must stay in step with that enumeration.
const char* homeButtonCaption (int type)
{
    switch (type)
    {
    case 1:
        return "Audio Setup";
    case 2:
        return "Transfer Recordings";
    case 3:
        return "Customize NIMBL Pads";
    case 4:
        return "Device Configuration";
    default:
        return "";
    }
}

juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> area)
{
    // Both end points share one x, which makes the blend run straight down the area.
    return {top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false};
}

// The pictures are close-ups of the console drawn here at their artwork size: the faders,
// the rear connectors, the sound pads and the combination input jacks.
void drawFaders (juce::Graphics& g)
{
    for (int i = 0; i < 6; ++i)
    {
        const float x = 48.0f + (float)i * 78.0f;
        g.setColour (juce::Colour (0xff101010));
        g.fillRoundedRectangle (x + 14.0f, 30.0f, 8.0f, 240.0f, 4.0f);
        g.setColour (juce::Colour (0xff8a8a8a));
        // The remainder scatters the caps without random numbers, so each drawing is the same: the
        // six offsets are 0, 47, 94, 141, 38 and 85. The lowest cap ends at 60 + 141 + 54 = 255,
        // inside the slot that ends at 270.
        g.fillRoundedRectangle (x, 60.0f + (float)((i * 47) % 150), 36.0f, 54.0f, 5.0f);
        g.setColour (juce::Colour (0xffe0e0e0));
        g.fillRect (x + 2.0f, 86.0f + (float)((i * 47) % 150), 32.0f, 2.0f);
    }
}

void drawConnectors (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff151515));
    for (int i = 0; i < 2; ++i)
        g.fillRoundedRectangle (60.0f + (float)i * 80.0f, 130.0f, 56.0f, 22.0f, 11.0f);
    g.fillRect (240.0f, 128.0f, 96.0f, 10.0f);
    g.fillRect (380.0f, 110.0f, 72.0f, 62.0f);
    g.setColour (juce::Colour (0xffb8b8b8));
    for (int i = 0; i < 2; ++i)
        g.drawRoundedRectangle (60.0f + (float)i * 80.0f, 130.0f, 56.0f, 22.0f, 11.0f, 2.0f);
    // The frames of the two rectangular connectors lie 2 pixels outside their bodies: 240, 128, 96
    // by 10 becomes 238, 126, 100 by 14.
    g.drawRect (238.0f, 126.0f, 100.0f, 14.0f, 2.0f);
    g.drawRect (378.0f, 108.0f, 76.0f, 66.0f, 2.0f);
}

void drawPads (juce::Graphics& g)
{
    const juce::uint32 colours[] = {0xffdd1919, 0xffff7a00, 0xffffb800, 0xff7ecc00, 0xff00cbf8, 0xff0047ff, 0xff7000ff, 0xffff00e5};
    for (int i = 0; i < 8; ++i)
    {
        // Four pads to a row: pad 5 falls in column 1 of row 1, at x 158 and y 160.
        const float x = 48.0f + (float)(i % 4) * 110.0f;
        const float y = 40.0f + (float)(i / 4) * 120.0f;
        g.setColour (juce::Colour (0xff1a1a1a));
        g.fillRoundedRectangle (x, y, 92.0f, 100.0f, 10.0f);
        g.setColour (juce::Colour (colours[i]));
        g.drawRoundedRectangle (x + 3.0f, y + 3.0f, 86.0f, 94.0f, 8.0f, 4.0f);
    }
}

void drawJacks (juce::Graphics& g)
{
    for (int i = 0; i < 4; ++i)
    {
        const float cx = 90.0f + (float)i * 112.0f;
        g.setColour (juce::Colour (0xff1c1c1c));
        g.fillEllipse (cx - 46.0f, 104.0f, 92.0f, 92.0f);
        g.setColour (juce::Colour (0xff9a9a9a));
        g.drawEllipse (cx - 46.0f, 104.0f, 92.0f, 92.0f, 3.0f);
        g.setColour (juce::Colour (0xff050505));
        g.fillEllipse (cx - 12.0f, 138.0f, 24.0f, 24.0f);
        // The pin centres lie 26 pixels left of, on and 26 pixels right of the jack's centre, with
        // the middle pin 52 lower, which forms a triangle around the centre hole.
        for (int pin = 0; pin < 3; ++pin)
            g.fillEllipse (cx - 30.0f + (float)pin * 26.0f, 118.0f + (pin == 1 ? 52.0f : 0.0f), 8.0f, 8.0f);
    }
}

std::unique_ptr<juce::Drawable> makeHomePicture (int type)
{
    // Any other type gets no picture; paintButton then draws the caption band alone.
    if (type < 1 || type > 4)
        return nullptr;

    // Every selection of a console builds its home page again: its pictures are drawn once
    // and shared (images are shared, never written after this).
    const auto cacheKey = (juce::int64)0x486f6d6550696300 + type;
    // A miss gives an invalid image. The cache may drop an image that nothing uses any more, so a
    // miss can happen again later and the picture is then redrawn.
    auto image = juce::ImageCache::getFromHashCode (cacheKey);
    if (image.isValid())
    {
        auto drawable = std::make_unique<juce::DrawableImage>();
        drawable->setImage (image);
        return drawable;
    }

    image = juce::Image (juce::Image::RGB, pictureWidth, pictureHeight, true);
    {
        // The inner scope ends the graphics context before the image is cached and handed out.
        juce::Graphics g (image);
        g.setGradientFill (verticalGradient (juce::Colour (0xff3a3a3a), juce::Colour (0xff1b1b1b), image.getBounds().toFloat()));
        g.fillAll();
        if (type == 1)
            drawFaders (g);
        else if (type == 2)
            drawConnectors (g);
        else if (type == 3)
            drawPads (g);
        else
            drawJacks (g);
    }
    juce::ImageCache::addImageToCache (image, cacheKey);
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}

/** Returns a home picture scaled to `size` device pixels, drawn once per size: scaling the
    artwork on every repaint was a large part of a console selection's first frame. */
juce::Image homePictureAt (const juce::Image& artwork, int type, juce::Point<int> size)
{
    // Width and height each get 20 bits below the type, so the keys stay distinct for sizes under
    // 1,048,576 pixels. They also all lie above the keys of the unscaled artwork, which share the
    // same cache.
    const auto cacheKey = (juce::int64)0x486f6d6553000000 + ((juce::int64)type << 40) + ((juce::int64)size.x << 20) + size.y;
    auto scaled = juce::ImageCache::getFromHashCode (cacheKey);
    if (scaled.isValid())
        return scaled;

    // The image is not cleared first because the artwork is stretched over its whole area.
    scaled = juce::Image (juce::Image::RGB, size.x, size.y, false);
    {
        juce::Graphics g (scaled);
        // The two factors are separate because the target was rounded to whole pixels and may
        // differ slightly from the artwork's proportions.
        g.drawImageTransformed (artwork, juce::AffineTransform::scale ((float)size.x / (float)artwork.getWidth(), (float)size.y / (float)artwork.getHeight()));
    }
    juce::ImageCache::addImageToCache (scaled, cacheKey);
    return scaled;
}
} // namespace

//==============================================================================
HalvexHomePanel::HomeButton::HomeButton (Property_Base<HalvexUIMode>& mode, int buttonType)
    : juce::Button ({})
    , uiMode (mode)
    , type (buttonType)
    , picture (makeHomePicture (buttonType))
{
    const juce::String text (homeButtonCaption (type));
    caption.setText (text, juce::dontSendNotification);
    caption.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    caption.setJustificationType (juce::Justification::centred);
    caption.setEditable (false);
    // The button's title already carries this text, so the label is hidden from screen readers to
    // avoid a second reading.
    caption.setAccessible (false);
    // Clicks on the caption must pass through to the button below it.
    caption.setInterceptsMouseClicks (false, false);
    caption.setColour (juce::Label::textColourId, AppColours::get (1));
    addAndMakeVisible (caption);
    setDescription (text);
    setTitle (text);
}

HalvexHomePanel::HomeButton::~HomeButton() = default;

void HalvexHomePanel::HomeButton::clicked()
{
    uiMode.set ((HalvexUIMode)type);
}

void HalvexHomePanel::HomeButton::resized()
{
    auto area = getLocalBounds();
    // Kept for paintButton, which fills this band and gives the picture the space above it. A
    // button 184 high gets a 34 pixel caption and leaves 150 for the picture; one lower than 34 is
    // all caption.
    captionArea = area.removeFromBottom (juce::jmin (area.getHeight(), captionHeight));
    caption.setBounds (captionArea);
    repaint();
}

void HalvexHomePanel::HomeButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setGradientFill (verticalGradient (AppColours::get (120), AppColours::get (111), captionArea.toFloat()));
    g.fillRect (captionArea);

    auto pictureArea = getLocalBounds().withBottom (captionArea.getY());
    auto* artwork = dynamic_cast<juce::DrawableImage*> (picture.get());
    if (artwork == nullptr || pictureArea.isEmpty())
        return;

    // Where the artwork fits, centred, in whole device pixels, so the scaled copy is only copied.
    const auto& image = artwork->getImage();
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Placement is worked out in logical units and then multiplied into device pixels. A picture
    // area of 258 by 150 holds the artwork at exactly half size; at a scale of 2 that is 516 by
    // 300 device pixels, at 1.5 it is 387 by 225.
    const auto placed = juce::RectanglePlacement (juce::RectanglePlacement::centred).appliedTo (image.getBounds().toFloat(), pictureArea.toFloat()) * scale;
    const auto device = placed.getSmallestIntegerContainer();
    if (device.isEmpty())
        return;
    // The button keeps its last scaled copy and asks the shared cache only when the device size
    // changes, for example after a move to a display with another scale.
    if (scaledPicture.getWidth() != device.getWidth() || scaledPicture.getHeight() != device.getHeight())
        scaledPicture = homePictureAt (image, type, {device.getWidth(), device.getHeight()});
    // The offset is in device pixels, so it is applied first; dividing by the scale then cancels
    // the context's own scaling and the copy lands pixel for pixel.
    g.drawImageTransformed (scaledPicture, juce::AffineTransform::translation ((float)device.getX(), (float)device.getY()).scaled (1.0f / scale));
}

void HalvexHomePanel::HomeButton::enablementChanged()
{
    updateAlpha();
}

void HalvexHomePanel::HomeButton::parentHierarchyChanged()
{
    // isEnabled also takes the parents into account, so being added to a disabled parent can
    // change the opacity without a call to setEnabled.
    updateAlpha();
}

void HalvexHomePanel::HomeButton::updateAlpha()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
}

//==============================================================================
HalvexHomePanel::HalvexHomePanel (Property_Base<HalvexUIMode>& mode, TdSyncTypes::CurrentShow& show, ShowControlProperties& control,
                                  TdSyncTypes::MiscSystem& sys, std::array<TdSyncTypes::StorageVolume, 3>& volumes,
                                  Property_Base<bool>& uiEnabled)
    : system (sys)
    , storage (volumes[0])
    , showControl (control)
    , uiMode (mode)
    , audioSetupButton (mode, 1)
    , padsButton (mode, 3)
    , deviceConfigButton (mode, 4)
    , currentShow (show)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    showButton = std::make_unique<ShowSelectButton> (currentShow.currentShowName);
    setOpaque (false);
    setTitle ("Device home page");
    for (auto* b : {&audioSetupButton, &padsButton, &deviceConfigButton})
        addAndMakeVisible (*b);
    addAndMakeVisible (*showButton);

    // The base rule reads only disableAllPhysicalButtons. Transfer mode and the inserted volume
    // are listened to here for the subclass whose override of updateButtonsEnabled reads them.
    intListeners.listen (currentShow.currentShowIcon, *this);
    modeListeners.listen (system.transferModeType, *this);
    boolListeners.listen (system.disableAllPhysicalButtons, *this);
    boolListeners.listen (storage.storageVolumeInserted, *this);
    boolListeners.listen (showControl.showControlExport, *this);

    // While the interface is disabled the page is also taken out of the accessibility tree. The
    // signal reports changes only, so the current value is applied right after.
    enabledConnection = uiEnabled.changed.connect ([this] (bool enabled)
                                                   { setAccessible (enabled); });
    setAccessible (uiEnabled.get());

    // The console's state is applied at once, so a page built while the buttons are
    // disabled or a show is loaded shows it without waiting for the next change.
    HalvexHomePanel::updateButtonsEnabled();
    onShowIconChanged();
}

// Defined here rather than in the header because destroying the show button needs its complete
// type, which the header only declares.
HalvexHomePanel::~HalvexHomePanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
}

juce::Button& HalvexHomePanel::getShowButton() noexcept
{
    // The conversion to juce::Button also needs the complete type.
    return *showButton;
}

void HalvexHomePanel::updateButtonsEnabled()
{
    const bool enabled = !system.disableAllPhysicalButtons.get();
    for (auto* b : {&audioSetupButton, &padsButton, &deviceConfigButton})
        b->setEnabled (enabled);
}

void HalvexHomePanel::syncPropertyChanged (SyncPropertyBase<int>& property)
{
    if (&property == &currentShow.currentShowIcon)
        onShowIconChanged();
}

void HalvexHomePanel::syncPropertyChanged (SyncPropertyBase<TransferModeType>&)
{
    // Which property changed does not matter: the rule is worked out afresh from current values,
    // and the virtual call reaches a subclass's override.
    updateButtonsEnabled();
}

void HalvexHomePanel::syncPropertyChanged (SyncPropertyBase<bool>&)
{
    updateButtonsEnabled();
}

void HalvexHomePanel::onShowIconChanged()
{
    // The result may be null, in which case paint draws the background alone.
    showIcon = getShowIconImage (currentShow.currentShowIcon.get());
    repaint();
}

void HalvexHomePanel::paint (juce::Graphics& g)
{
    // Over the whole page with every repaint: solid bands, which the renderer stores, rather
    // than a gradient it blends pixel by pixel.
    fillVerticalGradientInBands (g, getLocalBounds(), AppColours::get (131), AppColours::get (0));
    if (showIcon != nullptr && !showIconBox.isEmpty())
        showIcon->drawWithin (g, showIconBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

juce::Rectangle<int> HalvexHomePanel::insetCell (juce::Rectangle<int> cell) const
{
    // With a page 1000 wide, a 322 by 204 cell loses 32 at each side and 10 at top and bottom,
    // leaving 258 by 184.
    return {cell.getX() + horizontalInset, cell.getY() + verticalInset, juce::jmax (0, cell.getWidth() - 2 * horizontalInset),
            juce::jmax (0, cell.getHeight() - 2 * verticalInset)};
}

void HalvexHomePanel::resized()
{
    const int w = juce::jmax (0, getWidth());
    const int h = juce::jmax (0, getHeight());
    const int c = juce::jmax (w - 2 * sideMargin, 0);
    const int t = juce::jmin (h, bandHeight);
    // Must be set, along with columnWidth and horizontalInset, before a subclass places its
    // buttons. A page of 1000 by 700 gives x 17, y 131, 966 wide and 569 high.
    buttonArea = {sideMargin, t, c, h - t};

    columnWidth = c / 3;
    // Centres a 258 wide button in its column: 966 / 3 = 322 gives an inset of 32. A narrower
    // column makes the inset negative, so the button keeps its width and reaches past the cell.
    horizontalInset = (columnWidth - buttonWidth) / 2;

    // The picture is right-aligned in a slot of up to 100 pixels and centred in the band. At full
    // size this gives x 17 + 100 - 81 = 36, y 25 and 81 by 81.
    const int s = juce::jmin (c, 100);
    const int k = juce::jmin (s, 81);
    const int iconY = (t - 81) / 2;
    showIconBox = {sideMargin + s - k, iconY, k, t - 2 * iconY};

    const int showY = (t - 33) / 2;
    // Starts 27 past the slot's width and is up to 240 wide. On a page 1000 wide that is x 127, y
    // 49, 240 by 33.
    showButton->setBounds (s + 27, showY, juce::jmax (juce::jmin (c - s, 260) - 20, 0), t - 2 * showY);
}

//==============================================================================
HalvexHomePanelHalvexBrisko::HalvexHomePanelHalvexBrisko (Property_Base<HalvexUIMode>& mode, TdSyncTypes::CurrentShow& show,
                                                          ShowControlProperties& control, TdSyncTypes::MiscSystem& sys,
                                                          std::array<TdSyncTypes::StorageVolume, 3>& volumes, Property_Base<bool>& uiEnabled)
    : HalvexHomePanel (mode, show, control, sys, volumes, uiEnabled)
    , transferButton (mode, 2)
{
    addAndMakeVisible (transferButton);
    // The base constructor applied only the base rule, since the transfer button did not exist
    // yet, so the full rule runs here.
    updateButtonsEnabled();
}

HalvexHomePanelHalvexBrisko::~HalvexHomePanelHalvexBrisko()
{
    removeChildComponent (&transferButton);
}

void HalvexHomePanelHalvexBrisko::updateButtonsEnabled()
{
    HalvexHomePanel::updateButtonsEnabled();
    // Either condition is enough, but the line below still lets the console's disable flag
    // override both.
    const bool transferable = system.transferModeType.get() == 1 || storage.storageVolumeInserted.get();
    transferButton.setEnabled (!system.disableAllPhysicalButtons.get() && transferable);
}

void HalvexHomePanelHalvexBrisko::resized()
{
    HalvexHomePanel::resized();
    auto area = getButtonArea();
    auto row1 = area.removeFromTop (juce::jmin (area.getHeight(), rowHeight));
    auto row2 = area.removeFromTop (juce::jmin (area.getHeight(), rowHeight));

    // The row is taken by value, so every call cuts from a fresh copy and the calls may come in
    // any order. The last column takes what is left: a width of 967 gives 322, 322 and 323.
    auto column = [this] (juce::Rectangle<int> row, int index)
    {
        auto c1 = row.removeFromLeft (juce::jmin (columnWidth, row.getWidth()));
        auto c2 = row.removeFromLeft (juce::jmin (columnWidth, row.getWidth()));
        return index == 0 ? c1 : index == 1 ? c2
                                            : row;
    };

    audioSetupButton.setBounds (insetCell (column (row1, 0)));
    transferButton.setBounds (insetCell (column (row2, 0)));
    deviceConfigButton.setBounds (insetCell (column (row1, 1)));
    padsButton.setBounds (insetCell (column (row1, 2)));
}

//==============================================================================
HalvexHomePanelQuelby::HalvexHomePanelQuelby (Property_Base<HalvexUIMode>& mode, TdSyncTypes::CurrentShow& show,
                                              ShowControlProperties& control, TdSyncTypes::MiscSystem& sys,
                                              std::array<TdSyncTypes::StorageVolume, 3>& volumes, Property_Base<bool>& uiEnabled,
                                              sigslot::signal<bool>& showPresentationInfo)
    : HalvexHomePanel (mode, show, control, sys, volumes, uiEnabled)
    , quickSetup (std::make_unique<QuelbyQuickSetup> (sys.presenterMode.getTree(), mode, showPresentationInfo, sys))
{
    quickSetupSlot.setContent (quickSetup.get());
    addAndMakeVisible (quickSetupSlot);
}

HalvexHomePanelQuelby::~HalvexHomePanelQuelby()
{
    // The slot is declared before the quick setup and so outlives it during destruction; it must
    // drop its pointer first.
    quickSetupSlot.setContent (nullptr);
    removeChildComponent (&quickSetupSlot);
}

void HalvexHomePanelQuelby::resized()
{
    HalvexHomePanel::resized();
    const auto whole = getButtonArea();
    auto area = whole;
    area.removeFromBottom (juce::jmin (area.getHeight(), bottomMargin));
    // The margin and the strip are cut before the button row, so on a low page the strip keeps its
    // height and the row shrinks. A button area 569 high leaves 271 and a full 204 row; one 469
    // high leaves a row of 171.
    const auto strip = area.removeFromBottom (juce::jmin (area.getHeight(), quickSetupHeight));
    auto row = area.removeFromTop (juce::jmin (area.getHeight(), rowHeight));

    // The row is captured by reference, so each call removes the next column and the order of the
    // three calls below is the order on screen.
    auto takeColumn = [this, &row]
    { return row.removeFromLeft (juce::jmin (columnWidth, row.getWidth())); };
    audioSetupButton.setBounds (insetCell (takeColumn()));
    deviceConfigButton.setBounds (insetCell (takeColumn()));
    padsButton.setBounds (insetCell (takeColumn()));

    const int left = juce::jmin (whole.getWidth(), horizontalInset + 1);
    // Spans from the first button to the last, so the button bounds must already be set. On a page
    // 1000 wide the buttons run from 49 to 951, and the strip is 902 wide, starting at 50.
    const int width = juce::jmin (whole.getWidth() - left, padsButton.getRight() - audioSetupButton.getX());
    quickSetupSlot.setBounds (whole.getX() + left, strip.getY(), juce::jmax (0, width), strip.getHeight());
}
