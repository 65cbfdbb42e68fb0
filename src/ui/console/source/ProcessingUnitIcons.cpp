/*
 * Wraps outlines from a constant table in SVG text and lets JUCE parse that into a drawable.
 * Nothing is cached: each call of make builds a separate picture that the caller owns.
 */
#include "ui/console/source/ProcessingUnitIcons.h"

namespace ProcessingUnitIcons
{
namespace
{
// The view size is the coordinate space the path is written in, so the two must be changed
// together. It sets proportions, not the size on screen.
struct Shape
{
    int viewWidth, viewHeight;
    const char* path;
    bool shaded;
};

// Simple outlines in each icon's view box.
const Shape shapes[] = {
    {21, 24, "M1 22h19v2H1zM1 20C4 6 8 2 20 2v3C10 5 7 9 4 20z", true},                                                             // high-pass filter
    {22, 22, "M11 0a11 11 0 1 1 0 22a11 11 0 1 1 0-22zm-4 7v8h3a4 4 0 0 0 0-8zm5 0v2h4V7z", true},                                  // de-esser
    {32, 25, "M0 11h8V0h16v11h8v3h-8v11H8V14H0zM11 3v19h10V3z", true},                                                              // noise gate
    {35, 32, "M0 28h35v4H0zM2 26L14 4h7l12 22h-4L18 8h-1L6 26z", true},                                                             // compressor
    {19, 19, "M2 0h3v19H2zM8 0h3v19H8zM14 0h3v19h-3zM0 12h7v3H0zM6 4h7v3H6zM12 9h7v3h-7z", true},                                   // equaliser
    {27, 13, "M0 6h4l3-6 4 13 4-13 4 13 3-7h5v2h-4l-4 7-4-13-4 13-4-13-2 4H0z", true},                                              // exciter
    {27, 13, "M0 2C5 2 5 11 9 11S13 2 18 2s4 9 9 9v2c-6 0-5-9-9-9s-4 9-9 9S4 4 0 4z", true},                                        // bass
    {30, 12, "M0 6l6-6v4h18V0l6 6-6 6V8H6v4z", true},                                                                               // panning
    {30, 16, "M0 14h10C16 14 18 2 30 2v2C20 4 18 16 10 16H0z", false},                                                              // high boost
    {33, 25, "M0 10h4v5H0zM7 7h4v11H7zM14 3h5v19h-5zM22 0h5v25h-5zM30 8h3v9h-3z", true},                                            // echo
    {34, 26, "M17 0a13 13 0 1 1 0 26a13 13 0 1 1 0-26zm0 4a9 9 0 1 0 0 18a9 9 0 1 0 0-18zm0 5a4 4 0 1 1 0 8a4 4 0 1 1 0-8z", true}, // reverb
};
} // namespace

std::unique_ptr<juce::Drawable> make (Icon icon)
{
    // The enum value is the row index, with no range check. Rows and Icon entries must keep the
    // same order: a row added to one alone would shift the pictures after it.
    const auto& s = shapes[(size_t)icon];
    juce::String svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << s.viewWidth << " " << s.viewHeight << "\">";

    // The gradient runs from white at the top through light grey at 56 % back to white at the
    // bottom. Its coordinates are fractions of the outline's bounds, so one definition fits all
    // view sizes. An unshaded shape is filled plain white.
    if (s.shaded)
        svg << "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#FFFFFF\"/>"
               "<stop offset=\"0.56\" stop-color=\"#E3E3E3\"/><stop offset=\"1\" stop-color=\"#FFFFFF\"/></linearGradient></defs>"
            << "<path fill=\"url(#g)\" d=\"" << s.path << "\"/>";
    else
        svg << "<path fill=\"#FFFFFF\" d=\"" << s.path << "\"/>";

    svg << "</svg>";
    // The string needs a name of its own, because the parser gets a bare pointer and a byte count
    // into it.
    const auto utf8 = svg.toStdString();
    return juce::Drawable::createFromImageData (utf8.data(), utf8.size());
}
} // namespace ProcessingUnitIcons
