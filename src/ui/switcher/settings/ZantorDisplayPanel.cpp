/*
 * Builds the brightness page and moves values between its slider and the selected switcher's
 * brightness property. A change of selection runs deviceChanged, which rebinds the page; the
 * switcher's reports then come in through brightnessChanged. In the other direction the slider's
 * callbacks only raise movedByUser, and timerCallback does the writing at its next tick. The flags
 * movedByUser and dragging decide which side wins, so new code that sets the slider or the
 * property has to respect them.
 */
#include "ui/switcher/settings/ZantorDisplayPanel.h"

#include "core/Session.h"
#include "switcher/ZantorInfo.h"
#include "sync/ThreadChecks.h"
#include "ui/common/AppFonts.h"

#include <cmath>

namespace
{
const char* const displaySvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 58 37" width="58" height="37">
<rect x="1.5" y="1.5" width="55" height="34" rx="5" fill="none" stroke="#ffffff" stroke-width="3"/>
<circle cx="29" cy="18.5" r="5" fill="#ffffff"/>
<g stroke="#ffffff" stroke-width="2" stroke-linecap="round">
<line x1="29" y1="7" x2="29" y2="10"/><line x1="29" y1="27" x2="29" y2="30"/>
<line x1="17.5" y1="18.5" x2="20.5" y2="18.5"/><line x1="37.5" y1="18.5" x2="40.5" y2="18.5"/>
<line x1="21" y1="10.5" x2="23" y2="12.5"/><line x1="35" y1="24.5" x2="37" y2="26.5"/>
<line x1="37" y1="10.5" x2="35" y2="12.5"/><line x1="23" y1="24.5" x2="21" y2="26.5"/>
</g>
</svg>)";

/** The sun with eight rays in a square view box of `size`. */
juce::String sunSvg (int size)
{
    // The rays run from 32% to 46% of the size, measured from the centre, and so clear the disc's
    // 20%. For size 18 the centre is 9 and the disc's radius 3.6; the first ray goes from x 14.76
    // to 17.28 at y 9.
    const float c = (float)size / 2.0f, r = (float)size * 0.2f, inner = (float)size * 0.32f, outer = (float)size * 0.46f;
    juce::String rays;
    for (int i = 0; i < 8; ++i)
    {
        const float a = juce::MathConstants<float>::pi * (float)i / 4.0f;
        rays << "<line x1=\"" << c + inner * std::cos (a) << "\" y1=\"" << c + inner * std::sin (a) << "\" x2=\"" << c + outer * std::cos (a)
             << "\" y2=\"" << c + outer * std::sin (a) << "\"/>";
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + juce::String (size) + " " + juce::String (size) + "\"><circle cx=\"" + juce::String (c) + "\" cy=\"" + juce::String (c) + "\" r=\"" + juce::String (r) + "\" fill=\"#ffffff\"/><g stroke=\"#ffffff\" stroke-width=\"" + juce::String ((float)size / 12.0f) + "\" stroke-linecap=\"round\">" + rays + "</g></svg>";
}

std::unique_ptr<juce::Drawable> drawableFrom (const juce::String& svg)
{
    // A text that fails to parse still yields an empty drawable, so the constructor and resized
    // can use the icons without a null check.
    if (auto xml = juce::XmlDocument::parse (svg))
        if (auto drawable = juce::Drawable::createFromSVG (*xml))
            return drawable;
    return std::make_unique<juce::DrawableComposite>();
}
} // namespace

ZantorDisplayPanel::ZantorDisplayPanel (Session* s, Property_Base<UID>* selected)
    : session (*s)
    , selectedDevice (*selected)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    displayIcon = drawableFrom (displaySvg);
    smallSun = drawableFrom (sunSvg (18));
    largeSun = drawableFrom (sunSvg (38));
    label.setText (juce::translate ("Level"), juce::dontSendNotification);
    label.setFont (AppFonts::getFontWithPointHeight (16.0f, 0));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::centred);
    for (juce::Component* c : std::initializer_list<juce::Component*>{displayIcon.get(), &label, smallSun.get(), largeSun.get()})
        addAndMakeVisible (*c);

    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange (0.0, 100.0, 1.0);
    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff2d2d2d));
    slider.setColour (juce::Slider::trackColourId, juce::Colours::white);
    slider.setColour (juce::Slider::thumbColourId, juce::Colours::white);
    addAndMakeVisible (slider);
    // Only a user's move is written: the switcher's values reach the slider without a
    // notification, and one outside the slider's range is shown clamped, never sent back.
    slider.onValueChange = [this]
    { movedByUser = true; };
    slider.onDragStart = [this]
    { dragging = true; };
    slider.onDragEnd = [this]
    {
        dragging = false;
        // A report that came during the drag may hold another value: the user's stands.
        const auto uid = selectedDevice.get();
        // Example: the user holds the thumb at 60, already sent, when 55 is reported;
        // brightnessChanged ignores it, and on release 60 differs from 55, so the next tick writes
        // 60 again. Without a selected switcher there is nothing to compare with.
        if (uid != emptySessionKey && (float)slider.getValue() != session.getZantorInfo (uid).device.brightness.get())
            movedByUser = true;
    };

    deviceBinding.followKeyChanges (selectedDevice, [this] (UID uid)
                                    { deviceChanged (uid); });
}

ZantorDisplayPanel::~ZantorDisplayPanel()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The timer and the binding both call back into this object, so both end before its members
    // are destroyed.
    stopTimer();
    deviceBinding.stopFollowing();
}

void ZantorDisplayPanel::deviceChanged (UID uid)
{
    deviceBinding.clear();
    stopTimer();
    // A move still waiting belongs to the previous switcher: a slider set to 40 just before the
    // selection changes must not write 40 into the next one.
    movedByUser = false;
    if (uid == emptySessionKey)
        return;
    auto& brightness = session.getZantorInfo (uid).device.brightness;
    deviceBinding.connect (brightness.changed, [this] (float v)
                           { brightnessChanged (v); });
    // The connection reports later changes only, so the present value is read once here. This has
    // to come after movedByUser is cleared, or brightnessChanged would ignore the value.
    brightnessChanged (brightness.get());
    startTimer (100);
}

void ZantorDisplayPanel::brightnessChanged (float v)
{
    if (movedByUser || dragging)
        return; // the user's value goes out at the next tick, or when the drag ends
    slider.setValue ((double)v, juce::dontSendNotification);
}

void ZantorDisplayPanel::timerCallback()
{
    if (!movedByUser)
        return;
    movedByUser = false;
    // deviceChanged stops the timer when nothing is selected, which is why the key is not tested
    // again here.
    auto& brightness = session.getZantorInfo (selectedDevice.get()).device.brightness;
    const auto v = (float)slider.getValue();
    const auto current = brightness.get();
    // A move can end where it began: from 40 to 45 and back to 40 between two ticks writes
    // nothing.
    if (v != current || std::isnan (v) || std::isnan (current))
        brightness.set (v);
}

void ZantorDisplayPanel::resized()
{
    const auto cut = [this] (int x, int y, int w, int h)
    { return juce::Rectangle<int> (x, y, w, h).getIntersection (getLocalBounds()); };
    displayIcon->setTransformToFit (cut (44, 64, 58, 37).toFloat(), juce::RectanglePlacement::centred);
    smallSun->setTransformToFit (cut (153, 74, 17, 17).toFloat(), juce::RectanglePlacement::centred);
    const auto sliderArea = cut (170, 64, juce::jmin (juce::jmax (0, getWidth() - 170), 388), 37);
    slider.setBounds (sliderArea);
    // The large sun follows the slider's actual right end. In a page 600 wide the slider gets its
    // full 388 and ends at 558, so the sun starts at 567 and is cut to 33; from a width of 604 it
    // has its full 37.
    const int sunX = sliderArea.getRight() + 9;
    largeSun->setTransformToFit (cut (sunX, 64, juce::jmin (juce::jmax (0, getWidth() - sunX), 37), 37).toFloat(), juce::RectanglePlacement::centred);
    label.setBounds (cut (5, 109, juce::jmin (getWidth() - 5, 137), juce::jmin (juce::jmax (0, getHeight() - 109), 27)));
}
