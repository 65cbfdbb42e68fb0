#include "ui/settings/AppSettings.h"

#include "sync/ThreadChecks.h"
#include "ui/common/AppColours.h"
#include "ui/common/AppFonts.h"
#include "ui/common/ColouredDrawableButton.h"
#include "ui/common/FillComponent.h"

#include <cstring>

namespace
{
// A chip with an arrow up into it, drawn black and whitened after parsing.
const char* const appSettingsFirmwareSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="73" height="73" viewBox="0 0 73 73">
<rect x="0" y="0" width="73" height="73" fill="#000000" fill-opacity="0"/>
<path fill="#000000" d="M18 14h37a4 4 0 0 1 4 4v37a4 4 0 0 1-4 4H18a4 4 0 0 1-4-4V18a4 4 0 0 1 4-4zm2 6v33h33V20z"/>
<path fill="#000000" d="M24 2h5v10h-5zM34 2h5v10h-5zM44 2h5v10h-5zM24 61h5v10h-5zM34 61h5v10h-5zM44 61h5v10h-5z"/>
<path fill="#000000" d="M2 24h10v5H2zM2 34h10v5H2zM2 44h10v5H2zM61 24h10v5H61zM61 34h10v5H61zM61 44h10v5H61z"/>
<path fill="#000000" d="M36.5 24 47 35h-7v12h-7V35h-7z"/>
</svg>)svg";

// A circular arrow going back round, drawn black and whitened after parsing.
const char* const appSettingsFactoryResetSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="14" viewBox="0 0 12 14">
<rect x="0" y="0" width="12" height="14" fill="#000000" fill-opacity="0"/>
<path fill="#000000" d="M6 2V0L2.5 3 6 6V4a4 4 0 1 1-4 4H0a6 6 0 1 0 6-6z"/>
</svg>)svg";

/** Returns a white icon from a black SVG picture. */
std::unique_ptr<juce::Drawable> appSettingsWhiteIcon (const char* svg)
{
    auto icon = juce::Drawable::createFromImageData (svg, std::strlen (svg));
    jassert (icon != nullptr);
    icon->replaceColour (AppColours::get (0), AppColours::get (1));
    return icon;
}

/** Palette colour 14 with red, green and blue each at 5/7, truncated. */
juce::Colour appSettingsButtonColour()
{
    const auto base = AppColours::get (14);
    return juce::Colour ((juce::uint8) (base.getRed() * 5 / 7), (juce::uint8) (base.getGreen() * 5 / 7), (juce::uint8) (base.getBlue() * 5 / 7));
}
} // namespace

AppSettings::AppSettings (ApplicationSettings& applicationSettings, OutputDeviceWatcher& watcher,
                          sigslot::signal<>& firmwareWindowSignal, sigslot::signal<>& factoryResetWindowSignal)
    : settings (applicationSettings)
    , outputDevices (watcher)
    , openFirmwareWindow (firmwareWindowSignal)
    , openFactoryResetWindow (factoryResetWindowSignal)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    rowsBackground = std::make_unique<FillComponent> (AppColours::get (14), FillComponent::rectangle, 3.0f);
    addAndMakeVisible (*rowsBackground);

    struct Row
    {
        juce::Label& caption;
        std::unique_ptr<ColouredDrawableButton>& button;
        const char* captionText;
        const char* description;
        const char* svg;
    };
    const Row rows[] = {{firmwareCaption, firmwareButton, "Available Firmware", "Available Firmware", appSettingsFirmwareSvg},
                        {factoryResetCaption, factoryResetButton, "FACTORY_RESET", "Factory Reset", appSettingsFactoryResetSvg}};

    const auto buttonColour = appSettingsButtonColour();
    for (const auto& row : rows)
    {
        row.caption.setText (juce::translate (row.captionText), juce::dontSendNotification);
        row.caption.setFont (AppFonts::getFontWithPointHeight (14.0f, 1));
        row.caption.setJustificationType (juce::Justification::centredRight);
        row.caption.setColour (juce::Label::textColourId, AppColours::get (64));
        row.caption.setAccessible (false);
        addAndMakeVisible (row.caption);

        row.button = std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedShape);
        auto icon = appSettingsWhiteIcon (row.svg);
        auto copy = icon->createCopy();
        setRecolouredButtonImages (*row.button, std::move (icon), std::move (copy), juce::Colours::transparentBlack,
                                   juce::Colours::transparentBlack, juce::Colours::transparentBlack);
        row.button->setColours (buttonColour, buttonColour, buttonColour, AppColours::get (14));
        row.button->imageIndent.set (0.28f);
        row.button->setDescription (juce::translate (row.description));
        row.button->addListener (this);
        addAndMakeVisible (*row.button);
    }
}

AppSettings::~AppSettings()
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    firmwareButton->removeListener (this);
    factoryResetButton->removeListener (this);
}

void AppSettings::buttonClicked (juce::Button* button)
{
    CORVANE_ASSERT_MESSAGE_THREAD();
    // The shell opens the windows; the page only asks.
    if (button == firmwareButton.get())
        openFirmwareWindow();
    else if (button == factoryResetButton.get())
        openFactoryResetWindow();
}

void AppSettings::paint (juce::Graphics& g)
{
    g.fillAll (AppColours::get (32));
    const auto font = AppFonts::getFontWithPointHeight (28.0f, 1);
    const auto text = juce::translate ("Settings");
    g.setColour (AppColours::get (6));
    g.setFont (font);
    g.drawText (text, juce::Rectangle<float> (32.0f, 24.0f, std::ceil (font.getStringWidthFloat (text)), font.getHeight()),
                juce::Justification::centredLeft, true);
}

juce::Rectangle<int> AppSettings::getRowBounds (int row) const
{
    // Each step takes its part of what height remains.
    auto rest = getLocalBounds();
    rest.removeFromTop (juce::jmin (rest.getHeight(), headerHeight));
    rest.removeFromTop (juce::jmin (rest.getHeight(), headerGap));
    juce::Rectangle<int> bounds;
    for (int i = 0; i <= row; ++i)
    {
        if (i > 0)
            rest.removeFromTop (juce::jmin (rest.getHeight(), rowGap));
        bounds = rest.removeFromTop (juce::jmin (rest.getHeight(), rowHeight));
    }
    return bounds;
}

void AppSettings::resized()
{
    const int w = getWidth();
    const int c = juce::jmin (w, captionWidth);
    const int controlX = c + juce::jmin (w - c, controlGap);
    const int r = w - controlX;

    const std::pair<juce::Label*, ColouredDrawableButton*> iconRows[] = {{&firmwareCaption, firmwareButton.get()},
                                                                         {&factoryResetCaption, factoryResetButton.get()}};
    for (int i = 0; i < 2; ++i)
    {
        const auto row = getRowBounds (i);
        iconRows[i].first->setBounds (row.withX (0).withWidth (c));
        iconRows[i].second->setBounds (c + controlGap + (juce::jmin (r, iconButtonSize) - iconButtonSize) / 2,
                                       row.getY() + (rowHeight - iconButtonSize) / 2, iconButtonSize, iconButtonSize);
    }

    // The band behind the rows reaches up to 20 pixels below the last one.
    const int lastBottom = getRowBounds (rowCount - 1).getBottom();
    const int below = juce::jmin (getHeight() - lastBottom, headerGap);
    const int top = juce::jmin (getHeight(), headerHeight);
    rowsBackground->setBounds (0, top, w, juce::jmax (0, lastBottom + below - top));
}
