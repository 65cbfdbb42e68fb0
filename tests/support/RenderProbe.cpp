/*
 * Paints a component off screen for pixel checks, and writes the image to disk from a destructor,
 * so the outcome of the test is read when the scope ends.
 */
#include "RenderProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace testing_support
{
juce::Image renderComponent (juce::Component& component)
{
    // A component with no size still gets a 1 by 1 image, as an image of zero width or height
    // would not be valid.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

juce::Colour pixelAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

bool coloursClose (juce::Colour a, juce::Colour b, int tolerance)
{
    // Works on ints, so the difference can go below zero: with tolerance 2, 100 against 102 passes
    // and 100 against 103 does not.
    const auto near = [tolerance] (int p, int q) { return std::abs (p - q) <= tolerance; };
    return near (a.getAlpha(), b.getAlpha()) && near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen())
           && near (a.getBlue(), b.getBlue());
}

std::string argbText (juce::Colour colour)
{
    return colour.toDisplayString (true).toLowerCase().toStdString();
}

KeepRenderOnFailure::KeepRenderOnFailure (const juce::Image& imageToKeep, const juce::String& labelToUse)
    : image (imageToKeep), label (labelToUse)
{
}

KeepRenderOnFailure::~KeepRenderOnFailure()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr || !::testing::Test::HasFailure() || !image.isValid())
        return;

    auto name = juce::String (test->test_suite_name()) + "." + test->name();
    if (label.isNotEmpty())
        name << "-" << label;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("failed-renders");
    folder.createDirectory();
    // Parameterised tests have slashes in their names; replacing them first keeps the parts apart,
    // so "Suite/0.Case/3" becomes "Suite_0.Case_3.png".
    const auto file = folder.getChildFile (juce::File::createLegalFileName (name.replaceCharacter ('/', '_')) + ".png");
    // A file output stream appends to an existing file, so an earlier render has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (out.openedOk() && png.writeImageToStream (image, out))
        std::cerr << "render kept in " << file.getFullPathName() << '\n';
}
} // namespace testing_support
