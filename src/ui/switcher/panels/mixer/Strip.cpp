/*
 * Implements one mixer strip, which edits a single audio source in whichever mix is selected.
 * Connections live in three layers: `lifetime` for the strip's own properties, `binding` for the
 * current device's source and `sendBinding` for the send being edited, which mixChanged replaces
 * on each switch of mix. Controls write to the model, and the model's signals then update the
 * controls without notifying back, so a change made elsewhere takes the same path as a click.
 * currentSend points into the bound source's mixes and is null while nothing is bound, so code
 * using it checks first. Mouse events from child components are passed on to the strip, which
 * decides between dragging itself and moving the fader.
 */
#include "ui/switcher/panels/mixer/Strip.h"

#include "core/Session.h"
#include "switcher/ZantorMetersClient.h"
#include "ui/switcher/ZantorLookAndFeel.h"
#include "ui/switcher/audio/ZantorAudioIcons.h"

#include <array>
#include <cmath>

namespace
{
namespace stripArt
{
// Our own drawings; black parts are recoloured where the strip sets its buttons up.
constexpr const char* processingSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"17\" viewBox=\"0 0 16 17\">"
                                      "<path d=\"M3 0 V17 M8 0 V17 M13 0 V17\" stroke=\"#ffffff\" stroke-width=\"1.5\"/>"
                                      "<rect x=\"0.5\" y=\"3\" width=\"5\" height=\"3\" rx=\"1\" fill=\"#ffffff\"/>"
                                      "<rect x=\"5.5\" y=\"10\" width=\"5\" height=\"3\" rx=\"1\" fill=\"#ffffff\"/>"
                                      "<rect x=\"10.5\" y=\"6\" width=\"5\" height=\"3\" rx=\"1\" fill=\"#ffffff\"/></svg>";
constexpr const char* muteSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
                                "<path d=\"M1 5.5 H4.5 L9 1.5 V14.5 L4.5 10.5 H1 Z\" fill=\"#000000\"/>"
                                "<path d=\"M11 5.5 L15 10.5 M15 5.5 L11 10.5\" stroke=\"#000000\" stroke-width=\"1.6\" stroke-linecap=\"round\"/></svg>";
constexpr const char* listenSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"71\" height=\"71\" viewBox=\"0 0 71 71\">"
                                  "<path d=\"M12 44 V36 A23.5 23.5 0 0 1 59 36 V44\" fill=\"none\" stroke=\"#000000\" stroke-width=\"6\"/>"
                                  "<rect x=\"8\" y=\"40\" width=\"12\" height=\"22\" rx=\"4\" fill=\"#000000\"/>"
                                  "<rect x=\"51\" y=\"40\" width=\"12\" height=\"22\" rx=\"4\" fill=\"#000000\"/></svg>";
constexpr const char* linkOffSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"13\" height=\"13\" viewBox=\"0 0 13 13\">"
                                   "<path d=\"M5.5 3.5 L7 2 A2.5 2.5 0 0 1 11 6 L9.5 7.5 M7.5 9.5 L6 11 A2.5 2.5 0 0 1 2 7 L3.5 5.5\" "
                                   "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1.4\" stroke-linecap=\"round\"/></svg>";
constexpr const char* linkOnSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"13\" height=\"13\" viewBox=\"0 0 13 13\">"
                                  "<path d=\"M5.5 3.5 L7 2 A2.5 2.5 0 0 1 11 6 L9.5 7.5 M7.5 9.5 L6 11 A2.5 2.5 0 0 1 2 7 L3.5 5.5 M4.5 8.5 L8.5 4.5\" "
                                  "fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1.4\" stroke-linecap=\"round\"/></svg>";
constexpr const char* disabledSendSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
                                        "<circle cx=\"8\" cy=\"8\" r=\"6.5\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>"
                                        "<path d=\"M3.4 12.6 L12.6 3.4\" stroke=\"#000000\" stroke-width=\"2\"/></svg>";
constexpr const char* markerSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"58\" height=\"23\" viewBox=\"0 0 58 23\">"
                                  "<rect x=\"12.14\" y=\"0.22\" width=\"26\" height=\"22\" rx=\"4\" fill=\"#0066ff\"/>"
                                  "<rect x=\"0.14\" y=\"10.72\" width=\"13.47\" height=\"2.00\" rx=\"1.0\" fill=\"#0066ff\"/>"
                                  "<circle cx=\"25.14\" cy=\"11.22\" r=\"2\" fill=\"#ffffff\"/>"
                                  "<path d=\"M21.6 7.7 A5 5 0 0 0 21.6 14.7 M28.7 7.7 A5 5 0 0 1 28.7 14.7 M19.1 5.2 A8.5 8.5 0 0 0 19.1 17.2 "
                                  "M31.2 5.2 A8.5 8.5 0 0 1 31.2 17.2\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1.3\" stroke-linecap=\"round\"/></svg>";
constexpr const char* crossSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
                                 "<path d=\"M1.37 1.37 L14.20 14.20 M1.37 14.20 L14.20 1.37\" stroke=\"#424242\" stroke-width=\"2\" stroke-linecap=\"round\"/></svg>";
constexpr const char* gripSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"15\" height=\"15\" viewBox=\"0 0 15 15\">"
                                "<rect x=\"0\" y=\"0\" width=\"3\" height=\"3\" fill=\"#424242\"/><rect x=\"6\" y=\"0\" width=\"3\" height=\"3\" fill=\"#424242\"/>"
                                "<rect x=\"12\" y=\"0\" width=\"3\" height=\"3\" fill=\"#424242\"/><rect x=\"0\" y=\"6\" width=\"3\" height=\"3\" fill=\"#424242\"/>"
                                "<rect x=\"6\" y=\"6\" width=\"3\" height=\"3\" fill=\"#424242\"/><rect x=\"12\" y=\"6\" width=\"3\" height=\"3\" fill=\"#424242\"/>"
                                "<rect x=\"0\" y=\"12\" width=\"3\" height=\"3\" fill=\"#424242\"/><rect x=\"6\" y=\"12\" width=\"3\" height=\"3\" fill=\"#424242\"/>"
                                "<rect x=\"12\" y=\"12\" width=\"3\" height=\"3\" fill=\"#424242\"/></svg>";

const juce::Colour iconBlack{0xff000000}, iconWhite{0xffffffff};

struct FaderPoint
{
    float position, db;
};
// Positions must rise from 0 to 1, since the lookup takes the first segment that contains the
// value. The equal entries at 0.66 and 0.74 form a flat stretch where the fader stays at 0 dB.
constexpr std::array<FaderPoint, 12> faderLaw{{{0.0f, -60.0f},
                                               {0.1f, -48.0f},
                                               {0.2f, -24.0f},
                                               {0.3f, -18.0f},
                                               {0.4f, -12.0f},
                                               {0.5f, -6.0f},
                                               {0.6f, -3.0f},
                                               {0.66f, 0.0f},
                                               {0.74f, 0.0f},
                                               {0.8f, 1.5f},
                                               {0.9f, 3.0f},
                                               {1.0f, 6.0f}}};

/** A level from the model as the strip may show it: NaN reads as 0, the rest is clamped. */
float shownLevel (float x)
{
    // NaN has to be caught before the clamp, which would let it through; it would then match no
    // segment of faderLaw and be shown as +6 dB.
    return std::isnan (x) ? 0.0f : juce::jlimit (0.0f, 1.0f, x);
}

MeterComponent::ColoursInfo meterScheme (juce::Colour background, juce::Colour low, juce::Colour high, bool withStops)
{
    MeterComponent::ColoursInfo c;
    c.background = background;
    c.track = juce::Colour (0xff282828);
    c.low = low;
    c.high = high;
    // Without stops, the scheme keeps just its low and high colours; muteChanged uses this for the
    // grey meter of a muted source.
    if (!withStops)
        c.stops.clear();
    return c;
}
} // namespace stripArt
} // namespace

float stripFaderPositionToDb (float position)
{
    using namespace stripArt;
    // Interpolates linearly inside the matching segment. Position 0.25 lies between 0.2 (-24 dB)
    // and 0.3 (-18 dB) and gives -21 dB.
    const float x = shownLevel (position);
    for (size_t i = 0; i + 1 < faderLaw.size(); ++i)
    {
        const auto a = faderLaw[i], b = faderLaw[i + 1];
        if (a.position <= x && x < b.position)
            return (x - a.position) * (b.db - a.db) / (b.position - a.position) + a.db;
    }
    // Segments exclude their upper end, so position 1 matches none of them and gets the last
    // entry's 6 dB here.
    return faderLaw.back().db;
}

//==============================================================================
Strip::RemoveButton::RemoveButton()
    : juce::Button ({})
{
    normalIcon = makeSvgDrawable (stripArt::crossSvg);
    hoverIcon = makeRecolouredSvg (stripArt::crossSvg, juce::Colour (0xff424242), juce::Colour (0xffc52137));
}

void Strip::RemoveButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    if (auto* icon = highlighted ? hoverIcon.get() : normalIcon.get())
        icon->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

Strip::DragHandle::DragHandle (Property_Base<bool>& d)
    : juce::Button ({})
    , dragging (d)
{
    normalIcon = makeSvgDrawable (stripArt::gripSvg);
    hoverIcon = makeRecolouredSvg (stripArt::gripSvg, juce::Colour (0xff424242), juce::Colour (0xff787878));
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    // The icon also depends on `dragging`, which is the strip's property and not a button state,
    // so the handle must ask for its own repaint when it changes.
    draggingConnection = dragging.changed.connect ([this] (bool)
                                                   { repaint(); });
}

void Strip::DragHandle::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    if (auto* icon = (highlighted || dragging.get()) ? hoverIcon.get() : normalIcon.get())
        icon->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void Strip::LevelSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                                      float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void Strip::LevelSliderLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                                                juce::Slider::SliderStyle, juce::Slider& slider)
{
    // The track is one pixel wide and stops half a thumb radius above the bottom. The strip sets
    // the track colour to fully transparent and paints its own scale line instead, so nothing of
    // this shows there.
    const float r = (float)getSliderThumbRadius (slider);
    const float bottom = (float)(y + height) - r / 2.0f;
    if (bottom > (float)y)
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.fillRect (juce::Rectangle<float> ((float)x + (float)width / 2.0f, (float)y, 1.0f, bottom - (float)y));
    }
}

void Strip::LevelSliderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int, int width, int, float sliderPos, float, float,
                                                           juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearVertical)
        return;
    const float r = (float)getSliderThumbRadius (slider);
    g.setColour (juce::Colour (0xffacacac));
    g.fillRoundedRectangle ((float)x, sliderPos - r, (float)width, 2.0f * r, 3.0f);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle ((float)x + 1.0f, sliderPos - r + 1.0f, juce::jmax (0.0f, (float)width - 2.0f), juce::jmax (0.0f, 2.0f * r - 2.0f), 3.0f);
}

int Strip::LevelSliderLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    // Follows the slider's width: at 17 px the radius is 14 (14.45 cut to an int), which makes the
    // thumb 28 px high.
    return (int)((float)slider.getWidth() * 0.85f);
}

//==============================================================================
void Strip::ChildMouse::mouseDown (const juce::MouseEvent& e)
{
    // This listener is registered for the strip and its nested children, so it also hears the
    // strip's own events. Those already reach the strip's handlers directly, and without the check
    // they would be handled twice.
    if (e.eventComponent != &strip)
        strip.mouseDown (e);
}

void Strip::ChildMouse::mouseDrag (const juce::MouseEvent& e)
{
    if (e.eventComponent != &strip)
        strip.mouseDrag (e);
}

void Strip::ChildMouse::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent != &strip)
        strip.mouseUp (e);
}

void Strip::ChildMouse::mouseEnter (const juce::MouseEvent& e)
{
    if (e.eventComponent != &strip)
        strip.updateHoverButtons();
}

void Strip::ChildMouse::mouseExit (const juce::MouseEvent& e)
{
    if (e.eventComponent != &strip)
        strip.updateHoverButtons();
}

//==============================================================================
Strip::Strip (Session& s, Property_Base<ZantorInfo::MixType>& mix, Property_Base<bool>& locked, juce::ComponentBoundsConstrainer& c, int t)
    : type (t)
    , session (s)
    , mixType (mix)
    , mixLocked (locked)
    , constrainer (c)
    , dragHandle (dragging)
    , nameEditor (16.0f, juce::Justification::centredBottom, 0, getZantorFontWithPointHeight (16.0f))
    , sourceButton (makeSvgDrawable (stripArt::processingSvg))
{
    using namespace stripArt;

    auto muteIcon = makeRecolouredSvg (muteSvg, iconBlack, iconWhite);
    muteButton.setImages (muteIcon.get());
    muteButton.setColours (juce::Colour (0xff3b3b3b), juce::Colour (0xffc30000), juce::Colour (0xff555555), juce::Colour (0xff171717));
    muteButton.imageIndent.set (0.25f);

    auto listenOff = makeRecolouredSvg (listenSvg, iconBlack, iconWhite);
    auto listenOn = makeSvgDrawable (listenSvg);
    listenButton.setImages (listenOff.get(), nullptr, nullptr, nullptr, listenOn.get());
    listenButton.setColours (juce::Colour (0xff3b3b3b), juce::Colour (0xff68cd57), juce::Colour (0xff555555), juce::Colour (0xff171717));
    listenButton.imageIndent.set (0.25f);

    auto linkOff = makeSvgDrawable (linkOffSvg);
    auto linkOn = makeSvgDrawable (linkOnSvg);
    linkButton.setImages (linkOff.get(), nullptr, nullptr, nullptr, linkOn.get());
    linkButton.setColours (juce::Colour (0xff0066ff), juce::Colour (0xff0066ff), juce::Colour (0xff0066ff), juce::Colour (0xff171717));
    linkButton.imageIndent.set (0.25f);

    auto disabledOff = makeRecolouredSvg (disabledSendSvg, iconBlack, juce::Colour (0xff424242));
    auto disabledOn = makeRecolouredSvg (disabledSendSvg, iconBlack, juce::Colour (0xffc52137));
    disableButton.setImages (disabledOff.get(), nullptr, nullptr, nullptr, disabledOn.get());

    auto markerOff = makeRecolouredSvg (markerSvg, juce::Colour (0xff0066ff), juce::Colour (0xff3c3c3c));
    auto markerOn = makeSvgDrawable (markerSvg);
    liveLevelMarker.setImages (markerOff.get(), nullptr, nullptr, nullptr, markerOn.get());
    // Fixed here because resized only moves the marker; liveLevelChanged reads this width to keep
    // it inside the strip.
    liveLevelMarker.setSize (58, 28);

    levelSlider.setRange (0.0, 1.0, 0.01);
    // The slider lets presses through, and the strip's mouseDown hands them back after its own
    // checks. That is where a Ctrl press is turned into a jump to unity instead of a drag.
    levelSlider.setInterceptsMouseClicks (false, false);
    levelSlider.setLookAndFeel (&sliderLookAndFeel);
    levelSlider.setColour (juce::Slider::thumbColourId, juce::Colours::white);
    levelSlider.setColour (juce::Slider::trackColourId, juce::Colour (0x00000000));
    levelSlider.addListener (this);

    levelLabel.setColour (juce::Label::textColourId, juce::Colour (0xffb7b7b7));
    levelLabel.setFont (getZantorFontWithPointHeight (20.0f));
    levelLabel.setJustificationType (juce::Justification::centred);
    levelLabel.setBorderSize (juce::BorderSize<int> (0));
    levelLabel.setInterceptsMouseClicks (false, false);

    meter.colours.set (meterScheme (juce::Colour (0xff171717), juce::Colour (0xff24ff00), juce::Colour (0xffff0000), true));
    meter.stereo.set (audioSourceChannelCount (type) == 2);
    meter.channelGap.set (2);
    // The same span as faderLaw, from -60 to 6 dB.
    meter.range.set ({-60.0f, 6.0f});
    meter.mergeChannels.set (true);

    sourceButton.type.set (ZantorInfo::AudioSourceType (type));
    sourceButton.onClick = [this]
    { sourceButtonClicked(); };

    // The drag handle is left out because it acts through mouse down, drag and up and has no click
    // action.
    for (auto* b : std::initializer_list<juce::Button*>{&removeButton, &disableButton, &listenButton, &muteButton, &linkButton, &liveLevelMarker})
        b->addListener (this);

    // The order of adding is the stacking order. The slider lies above the live level marker, and
    // the cover for a disabled send lies above everything except disableButton, which must stay
    // within reach to enable the send again. Pieces added without being made visible wait for
    // mixChanged and the update methods to show them.
    addChildComponent (removeButton);
    addChildComponent (dragHandle);
    addAndMakeVisible (nameEditor);
    addAndMakeVisible (sourceButton);
    addAndMakeVisible (meter);
    addChildComponent (liveLevelMarker);
    addAndMakeVisible (levelSlider);
    addAndMakeVisible (levelLabel);
    addChildComponent (muteButton);
    addChildComponent (listenButton);
    addChildComponent (linkButton);
    addChildComponent (disabledCover);
    addChildComponent (disableButton);

    setOpaque (true);
    addMouseListener (&childMouse, true);

    // unbind reads deviceUid to find the meter mask it has to clear, so the leaving callback must
    // run while the property still holds the old key.
    binding.followKeyChangesLeaving (
        deviceUid, [this]
        { unbind(); },
        [this] (BaseSessionInfo::UID key)
        { bind (key); });
    lifetime.connect (editable.changed, [this] (bool)
                      { updateHoverButtons(); });
    lifetime.connect (nameEditor.name.changed, [this] (const juce::String& text)
                      { nameEdited (text); });
    lifetime.connect (dragging.changed, [this] (bool on)
                      {
                                                               // Raises the strip above its siblings so it is not
                                                               // hidden behind them while moving; false leaves the
                                                               // keyboard focus where it is.
                                                               if (on)
                                                                   toFront (false);
                                                               repaint(); });
    // Gives the fader, label and unity flag a defined state before any device is bound: the label
    // reads -60.0dB.
    levelChanged (0.0f);
}

Strip::~Strip()
{
    removeMouseListener (&childMouse);
    levelSlider.removeListener (this);
    // sliderLookAndFeel is a member, so the slider must let go of it before the members are
    // destroyed.
    levelSlider.setLookAndFeel (nullptr);
    binding.stopFollowing();
    // Called by hand because following has just been stopped; without it the meter mask would keep
    // the bit of a strip that no longer exists.
    unbind();
    lifetime.clear();
}

ZantorInfo::AudioSource* Strip::boundSource()
{
    const auto key = deviceUid.get();
    // Null means there is no device or the type is outside the source array; the range check
    // protects the index below. The source is looked up afresh on each call and not cached, so
    // callers must test the result each time.
    if (key == emptySessionKey || type < 0 || type >= ZantorInfo::numAudioSources)
        return nullptr;
    return &session.getZantorInfo (key).audioSources[(size_t)type];
}

bool Strip::isLiveMix() const
{
    // currentMix keeps its last value after unbind, so this says nothing about being bound.
    // Methods that need both test currentSend as well.
    return currentMix == 0;
}

void Strip::bind (BaseSessionInfo::UID key)
{
    if (key == emptySessionKey)
        return;
    auto* source = boundSource();
    if (source == nullptr)
        return;
    // Marks this type in the device's strip meter mask while the strip is bound; unbind clears the
    // same bit.
    ZantorMetersClient::setMaskBit (session.findZantorMetersClient (key).stripMeterMask, type, true);

    auto& live = source->mixes[0];
    binding.connect (mixType.changed, [this] (ZantorInfo::MixType m)
                     { mixChanged (m); });
    binding.connect (source->name.changed, [this] (const std::string& text)
                     { nameChanged (text); });
    binding.connect (source->listen.changed, [this] (bool on)
                     { listenChanged (on); });
    binding.connect (live.level.changed, [this] (float level)
                     { liveLevelChanged (level); });
    // Concerns the sends: while one of them is edited, the live mix's mute appears as a small icon
    // by the marker. In the live mix itself the mute button follows through sendBinding.
    binding.connect (live.mute.changed, [this] (bool)
                     { updateLiveMuteIcon(); });
    binding.connect (mixLocked.changed, [this] (bool)
                     { updateMixState(); });

    // The connections above report later changes only, so the present values are applied once by
    // hand. mixChanged goes first because it sets currentSend, without which updateHoverButtons
    // would hide its buttons.
    mixChanged (mixType.get());
    nameChanged (source->name.get());
    listenButton.setToggleState (source->listen.get(), juce::dontSendNotification);
    liveLevelChanged (live.level.get());
    updateHoverButtons();
}

void Strip::unbind()
{
    // The send belongs to the device being left, so its signals and the pointer to it are dropped
    // together. Anything the user does until the next bind then finds a null currentSend and
    // writes nothing.
    sendBinding.clear();
    currentSend = nullptr;
    liveMuteIcon.reset();
    const auto key = deviceUid.get();
    if (key != emptySessionKey)
        ZantorMetersClient::setMaskBit (session.findZantorMetersClient (key).stripMeterMask, type, false);
}

void Strip::updateMeter()
{
    const auto key = deviceUid.get();
    if (key == emptySessionKey)
        return;
    // Values 0 and 2 go to one meter call and 1 and 3 to the other. The strip connects to no meter
    // signal, so the display moves only when this method is called.
    const auto& entry = session.findZantorMetersClient (key).stripMeter (type);
    meter.levelsToPositionsWithOffset ({entry.value (0), entry.value (2)});
    meter.levelsToPositions ({entry.value (1), entry.value (3)});
}

void Strip::mixChanged (ZantorInfo::MixType mix)
{
    // Cleared before the new send is looked up, so that changes to the previous one cannot reach
    // the controls any more, even when the method returns early.
    sendBinding.clear();
    currentSend = nullptr;
    auto* source = boundSource();
    if (source == nullptr)
        return;
    // The selector offers mixes 0 to 10; anything else edits the nearest send there is.
    currentMix = juce::jlimit (0, ZantorInfo::numMixSends - 1, (int)mix);
    auto& send = source->mixes[(size_t)currentMix];
    currentSend = &send;

    // The two kinds of mix use different switches. A send has `disabled` and `link`, while the
    // live mix, index 0, has `mute`; the level is common to both and is connected below.
    if (!isLiveMix())
    {
        sendBinding.connect (send.disabled.changed, [this] (bool on)
                             { disabledChanged (on); });
        sendBinding.connect (send.link.changed, [this] (bool on)
                             { linkChanged (on); });
        disableButton.setToggleState (send.disabled.get(), juce::dontSendNotification);
        updateMixState();
        updateMarker();
        linkButton.setToggleState (send.link.get(), juce::dontSendNotification);
        updateMarker();
        updateLiveMuteIcon();
    }
    else
    {
        sendBinding.connect (send.mute.changed, [this] (bool on)
                             { muteChanged (on); });
        muteChanged (send.mute.get());
    }
    sendBinding.connect (send.level.changed, [this] (float level)
                         { levelChanged (level); });
    levelChanged (send.level.get());

    // The marker shows the live mix's level beside a send's own fader, so it would be pointless in
    // the live mix. Mute and listen are offered in the live mix alone.
    liveLevelMarker.setVisible (!isLiveMix());
    muteButton.setVisible (isLiveMix());
    listenButton.setVisible (isLiveMix());

    updateHoverButtons();
    updateMixState();
    updateLiveMuteIcon();
}

void Strip::levelChanged (float level)
{
    const float x = stripArt::shownLevel (level);
    // No notification is sent, otherwise showing a model value would write it back through
    // sliderValueChanged. The slider snaps to steps of 0.01, so the echo could also round the
    // model's value; the label is computed from the unrounded level.
    levelSlider.setValue (x, juce::dontSendNotification);
    levelLabel.setText (juce::String::formatted ("%.1fdB", (double)stripFaderPositionToDb (x)), juce::dontSendNotification);
    // The tolerance equals one slider step, so the arrow in paint also appears for a position
    // right next to unity.
    atUnity = std::abs (stripUnityPosition - x) <= 0.01f;
    repaint();
}

void Strip::sliderValueChanged (juce::Slider*)
{
    // The level comes back through levelChanged, which updates the label and the unity arrow;
    // nothing else is needed here.
    if (currentSend != nullptr)
        currentSend->level.set ((float)levelSlider.getValue());
}

void Strip::muteChanged (bool muted)
{
    using namespace stripArt;
    muteButton.setToggleState (muted, juce::dontSendNotification);
    // A muted source keeps a moving meter, but in plain grey without stops and at 30 percent
    // opacity.
    meter.colours.set (muted ? meterScheme (juce::Colour (0x00000000), juce::Colour (0xff808080), juce::Colour (0xff808080), false)
                             : meterScheme (juce::Colour (0x00000000), juce::Colour (0xff24ff00), juce::Colour (0xffff0000), true));
    meter.setAlpha (muted ? 0.3f : 1.0f);
}

void Strip::nameChanged (const std::string& text)
{
    // Setting the editor's name can raise its changed signal and so reach nameEdited, which writes
    // the text back to the source. The round ends only if setting an equal value raises no further
    // signal.
    nameEditor.name.set (juce::String::fromUTF8 (text.data(), (int)text.size()));
}

void Strip::nameEdited (const juce::String& text)
{
    // With no device bound the edit is dropped.
    if (auto* source = boundSource())
        source->name.set (text.toStdString());
}

void Strip::listenChanged (bool on)
{
    listenButton.setToggleState (on, juce::dontSendNotification);
}

void Strip::disabledChanged (bool on)
{
    disableButton.setToggleState (on, juce::dontSendNotification);
    updateMixState();
    updateMarker();
}

void Strip::linkChanged (bool on)
{
    linkButton.setToggleState (on, juce::dontSendNotification);
    updateMarker();
    updateLiveMuteIcon();
}

void Strip::liveLevelChanged (float level)
{
    // Moved inside a 120-px strip (the last 58 px), keeping its height law.
    const int x = juce::jmin (93, juce::jmax (0, getWidth() - liveLevelMarker.getWidth()));
    // Higher levels sit further up: level 0 puts the marker's top at 356, 0.8 at 216 and 1 at 181.
    // The repaint is for the live mute icon, which the strip paints at a place derived from the
    // marker's bounds.
    liveLevelMarker.setTopLeftPosition (x, juce::roundToInt (356.0f - 175.0f * stripArt::shownLevel (level)));
    repaint();
}

void Strip::updateMarker()
{
    if (currentSend == nullptr)
        return;
    const bool linked = currentSend->link.get();
    // Lit when the send is linked and not disabled. It can be clicked whenever the send is linked,
    // and a click copies the live level to the send.
    liveLevelMarker.setToggleState (linked && !currentSend->disabled.get(), juce::dontSendNotification);
    liveLevelMarker.setEnabled (linked);
}

void Strip::updateMixState()
{
    // The lock applies to a disabled send and not to the live mix. It raises the cover, stops the
    // fader and hides the link button, whereas mixLocked merely turns the source button grey.
    const bool locked = currentSend != nullptr && currentSend->disabled.get() && !isLiveMix();
    disabledCover.setVisible (locked);
    levelSlider.setEnabled (!locked);
    auto colour = zantorMixColour (currentMix);
    if (locked || mixLocked.get())
        colour = colour.withSaturation (0.0f);
    sourceButton.colour.set (colour);
    linkButton.setVisible (currentSend != nullptr && !isLiveMix() && !locked);
}

void Strip::updateLiveMuteIcon()
{
    liveMuteIcon.reset();
    auto* source = boundSource();
    // Needed only while a send is edited and the live mix is muted; in other cases the icon stays
    // null and paint skips it. Its colour depends on the link, which is why linkChanged calls this
    // too.
    if (source != nullptr && currentSend != nullptr && !isLiveMix() && source->mixes[0].mute.get())
        liveMuteIcon = makeRecolouredSvg (stripArt::muteSvg, stripArt::iconBlack,
                                          currentSend->link.get() ? juce::Colour (0xffff005c) : juce::Colour (0xff707070));
    repaint();
}

void Strip::updateHoverButtons()
{
    // Passing true counts the children as part of the strip. Otherwise moving onto one of these
    // buttons would count as leaving the strip and hide the button under the pointer.
    const bool over = isMouseOver (true);
    const bool bound = currentSend != nullptr;
    removeButton.setVisible (bound && isLiveMix() && over && editable.get());
    dragHandle.setVisible (bound && isLiveMix() && over && editable.get());
    disableButton.setVisible (bound && !isLiveMix() && over && editable.get());
}

void Strip::buttonClicked (juce::Button* button)
{
    // Clicks change the model and leave the toggle states alone; those follow from the changed
    // signals. With nothing bound, a click has no effect.
    auto* source = boundSource();
    if (source == nullptr || currentSend == nullptr)
        return;
    if (button == &removeButton)
    {
        // This flag is what gives a source its strip, so the strip may be taken away in response;
        // nothing of it is used after the write.
        if (source->enabled.get())
            source->enabled.set (false);
    }
    else if (button == &disableButton)
        currentSend->disabled.set (!currentSend->disabled.get());
    else if (button == &listenButton)
        source->listen.set (!source->listen.get());
    else if (button == &muteButton)
        currentSend->mute.set (!currentSend->mute.get());
    else if (button == &linkButton)
        currentSend->link.set (!currentSend->link.get());
    else if (button == &liveLevelMarker)
        currentSend->level.set (source->mixes[0].level.get());
}

void Strip::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == &dragHandle)
    {
        dragStarted = true;
        dragger.startDraggingComponent (this, e.getEventRelativeTo (this));
        dragging.set (true);
        return;
    }
    // The event may come from a child with its own coordinates, so the hit test uses the screen
    // position. A locked send has a disabled slider and is left alone.
    const auto screen = e.getScreenPosition();
    if (levelSlider.getScreenBounds().contains (screen) && levelSlider.isEnabled())
    {
        // Ctrl sets the level to unity and returns before forwardingToSlider is set, so moving the
        // mouse afterwards does not drag the fader.
        if (e.mods.isCtrlDown())
        {
            if (currentSend != nullptr)
                currentSend->level.set (stripUnityPosition);
            return;
        }
        levelSlider.mouseDown (e.getEventRelativeTo (&levelSlider));
        forwardingToSlider = true;
    }
}

void Strip::mouseDrag (const juce::MouseEvent& e)
{
    if (dragStarted)
        dragger.dragComponent (this, e.getEventRelativeTo (this), &constrainer);
    else if (forwardingToSlider)
        levelSlider.mouseDrag (e.getEventRelativeTo (&levelSlider));
}

void Strip::mouseUp (const juce::MouseEvent& e)
{
    // Both flags are reset whatever the press began, so the next press starts clean. The slider
    // gets its release only if it was given the press.
    dragStarted = false;
    dragging.set (false);
    if (forwardingToSlider)
    {
        forwardingToSlider = false;
        levelSlider.mouseUp (e.getEventRelativeTo (&levelSlider));
    }
}

void Strip::mouseEnter (const juce::MouseEvent&)
{
    updateHoverButtons();
}

void Strip::mouseExit (const juce::MouseEvent&)
{
    updateHoverButtons();
}

void Strip::paint (juce::Graphics& g)
{
    const auto w = (float)getWidth(), h = (float)getHeight();
    // The strip is declared opaque, so it must fill its whole area; the rounded panel alone would
    // leave the corners unpainted.
    g.fillAll (juce::Colours::black);
    if (dragging.get())
    {
        g.setColour (juce::Colour (0xffc6c6c6));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
        g.setColour (juce::Colour (0xff2a2a2a));
        g.fillRoundedRectangle (1.5f, 1.5f, w - 3.0f, h - 3.0f, 3.0f);
    }
    else
    {
        g.setColour (juce::Colour (0xff171717));
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    }

    g.setColour (juce::Colours::white);
    const float cx = (float)(levelSlider.getX() + levelSlider.getWidth() / 2);
    const float top = (float)levelSlider.getY() + 12.0f;
    float y = top;
    for (int i = 0; i <= 10; ++i)
    {
        // Tick 3 of 0 to 10, counted from the top, stands for position 0.7 in the 0 dB stretch of
        // the fader. It is drawn twice as long and thick and carries the arrow when the level is
        // at unity.
        const float t = i == 3 ? 2.0f : 1.0f;
        g.drawLine (cx + 6.0f, y, cx + 6.0f + 8.0f * t, y, t);
        if (i == 3 && atUnity)
        {
            const float x0 = cx + 6.0f + 8.0f * t;
            juce::Path arrow;
            arrow.addTriangle (x0 + 4.0f, y - 0.5f, x0 + 14.0f, y - 8.0f, x0 + 14.0f, y + 7.0f);
            g.fillPath (arrow);
        }
        // The step is 17.6 px, or 17.1 after the thick tick, which puts the last tick 175.5 px
        // below the first.
        y += 18.1f - 0.5f * t;
    }

    const float mx = (float)meter.getX();
    juce::Path bracket;
    bracket.startNewSubPath (mx - 13.0f, top + 15.0f);
    bracket.lineTo (mx - 8.0f, top + 15.0f);
    bracket.lineTo (mx - 8.0f, top + 69.0f);
    bracket.lineTo (mx - 13.0f, top + 69.0f);
    g.strokePath (bracket, juce::PathStrokeType (1.5f));

    // y has moved one step past the last tick, so 18.38 is taken off again to end the line just
    // above that tick, at top + 174.72.
    g.drawLine (cx, top - 1.0f, cx, y - 18.38f, 2.0f);

    if (liveMuteIcon != nullptr)
    {
        const auto m = liveLevelMarker.getBounds();
        // With the marker at 58x28, the 12 px icon starts 31 px right of its left edge and 29 px
        // below its top, which is just under it.
        const juce::Rectangle<float> box ((float)m.getX() + 8.0f + (float)(m.getWidth() - 12) / 2.0f, (float)m.getY() + 21.0f + (float)(m.getHeight() - 12) / 2.0f,
                                          12.0f, 12.0f);
        liveMuteIcon->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }
}

void Strip::resized()
{
    const int w = getWidth(), h = getHeight();
    // Each piece is limited to what is left of the strip.
    const auto place = [this] (juce::Component& c, int x, int y, int cw, int ch)
    { c.setBounds (juce::Rectangle<int> (x, y, juce::jmax (0, cw), juce::jmax (0, ch)).getIntersection (getLocalBounds())); };
    disabledCover.setBounds (0, 0, w, h);
    place (dragHandle, 8, 8, 18, 18);
    place (removeButton, w - 26, 8, 18, 18);
    // Centres the 23 px button: at a width of 120 it starts at x 48.
    place (disableButton, 26 + (w - 75) / 2, 6, 23, 23);
    place (nameEditor, 5, 45, w - 10, 25);
    place (sourceButton, (w - 60) / 2, 86, 60, 60);
    place (meter, 44, 169, 10, 204);
    place (levelSlider, 60, 169, 17, 204);
    place (levelLabel, 0, 377, w, 21);
    place (listenButton, 31, 409, 26, 26);
    place (muteButton, 63, 409, 26, 26);
    // Overlaps the listen and mute buttons above, which is harmless because link is shown for
    // sends and those two for the live mix.
    place (linkButton, (w - 26) / 2, 409, 26, 26);
    // The marker's place depends on the live level and on the strip's width, so it is worked out
    // again here; without a source it goes to the bottom position.
    if (auto* source = boundSource())
        liveLevelChanged (source->mixes[0].level.get());
    else
        liveLevelChanged (0.0f);
}
