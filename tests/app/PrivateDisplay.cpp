/*
 * Drives and observes windows on the test's own X server from outside the program that owns them.
 * The atom, close and click methods each open a short-lived Xlib connection to `name` and sync
 * before closing it, so the server has handled their requests when they return. Screenshots
 * instead go through the xwd program, whose output is checked and decoded into an image here.
 * ActivationWatch alone keeps its connection open, because requests must queue on it between its
 * making and the wait.
 */
#include "PrivateDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

namespace testing_support
{
void PrivateDisplay::internWindowManagerAtoms() const
{
    if (auto* display = XOpenDisplay (name.toRawUTF8()))
    {
        // False is the only-if-exists argument: an atom the server does not have yet is created,
        // not just looked up.
        for (const char* atom : {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING"})
            XInternAtom (display, atom, False);
        XSync (display, False);
        XCloseDisplay (display);
    }
}

namespace
{
/** Reads an X window dump: a header of big-endian 32-bit fields, the colour map, then the
    rows of pixels in the byte order the header gives. */
juce::Image decodeWindowDump (const juce::MemoryBlock& dump)
{
    const auto* bytes = static_cast<const uint8_t*> (dump.getData());
    const auto size = dump.getSize();
    // A field past the end of the dump reads as 0, so a truncated or empty dump falls into the
    // rejections below.
    auto field = [&] (size_t index) -> uint32_t
    {
        const auto at = index * 4;
        return at + 4 <= size ? ((uint32_t)bytes[at] << 24) | ((uint32_t)bytes[at + 1] << 16) | ((uint32_t)bytes[at + 2] << 8) | bytes[at + 3] : 0;
    };
    enum
    {
        headerSize = 0,
        pixmapFormat = 2,
        width = 4,
        height = 5,
        byteOrder = 7,
        bitsPerPixel = 11,
        bytesPerLine = 12,
        redMask = 14,
        greenMask = 15,
        blueMask = 16,
        colourCount = 19
    };
    constexpr uint32_t zPixmap = 2, colourEntryBytes = 12;
    const auto w = field (width), h = field (height), bpp = field (bitsPerPixel), stride = field (bytesPerLine);
    if (size < 100 || field (pixmapFormat) != zPixmap || (bpp != 24 && bpp != 32) || w == 0 || h == 0 || w > 16384 || h > 16384)
        return {};
    // The header's length varies, as the window's name follows its fixed part, so the dump's own
    // figure is used: 107 bytes and 256 colours put the pixels at 107 + 256 * 12 = 3179.
    const size_t start = (size_t)field (headerSize) + (size_t)field (colourCount) * colourEntryBytes;
    // This bound is what lets the loop below read pixels unchecked: every row lies inside the dump
    // and holds at least w whole pixels.
    if (start + (size_t)stride * h > size || stride < w * (bpp / 8))
        return {};

    auto channel = [] (uint32_t pixel, uint32_t mask) -> uint8_t
    {
        if (mask == 0)
            return 0;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        // Scales a channel of any width to 0..255: mask 0xf800 gives shift 11 and top 31, so a
        // value of 16 becomes 16 * 255 / 31 = 131.
        const auto value = (pixel & mask) >> shift, top = mask >> shift;
        return (uint8_t)(value * 255u / top);
    };
    const bool mostSignificantFirst = field (byteOrder) != 0;
    const auto bytesPerPixel = bpp / 8;
    juce::Image image (juce::Image::ARGB, (int)w, (int)h, false);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            const auto* p = bytes + start + (size_t)y * stride + (size_t)x * bytesPerPixel;
            uint32_t pixel = 0;
            // With the least significant byte first, 33 22 11 00 (hex) becomes 0x00112233; the
            // other order puts the first byte highest.
            for (uint32_t i = 0; i < bytesPerPixel; ++i)
                pixel |= (uint32_t)p[i] << (mostSignificantFirst ? 8 * (bytesPerPixel - 1 - i) : 8 * i);
            image.setPixelAt ((int)x, (int)y, juce::Colour (channel (pixel, field (redMask)), channel (pixel, field (greenMask)), channel (pixel, field (blueMask))));
        }
    return image;
}
} // namespace

juce::Image PrivateDisplay::captureWindow (const juce::String& windowId) const
{
    if (!canCapture())
        return {};
    juce::ChildProcess xwd;
    if (!xwd.start ({"xwd", "-display", name, "-id", windowId, "-silent"}, juce::ChildProcess::wantStdOut))
        return {};
    juce::MemoryBlock dump;
    juce::MemoryOutputStream out (dump, false);
    char buffer[65536];
    // Read to the end before waiting: xwd would block on a full pipe and never finish.
    for (;;)
    {
        const int n = xwd.readProcessOutput (buffer, (int)sizeof (buffer));
        if (n <= 0)
            break;
        out.write (buffer, (size_t)n);
    }
    // Flushing trims the block to the bytes written; the decoder's bounds checks rely on that
    // size.
    out.flush();
    xwd.waitForProcessToFinish (5000);
    return xwd.getExitCode() == 0 ? decodeWindowDump (dump) : juce::Image();
}

bool PrivateDisplay::requestClose (const juce::String& windowId) const
{
    auto* display = XOpenDisplay (name.toRawUTF8());
    if (display == nullptr)
        return false;

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = (Window)windowId.getHexValue64();
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the event goes to the client that created the window. True means it was
    // sent, not that the window closed, so callers poll for that.
    const bool sent = XSendEvent (display, event.xclient.window, False, NoEventMask, &event) != 0;
    XSync (display, False);
    XCloseDisplay (display);
    return sent;
}

bool PrivateDisplay::clickAt (const juce::String& windowId, int x, int y) const
{
    auto* display = XOpenDisplay (name.toRawUTF8());
    if (display == nullptr)
        return false;
    int ignored = 0;
    bool clicked = XTestQueryExtension (display, &ignored, &ignored, &ignored, &ignored) != 0;
    if (clicked)
    {
        // The pointer moves there first, as a user's does, so the press lands on that point.
        XWarpPointer (display, None, (Window)windowId.getHexValue64(), 0, 0, 0, 0, x, y);
        XSync (display, False);
        clicked = XTestFakeButtonEvent (display, 1, True, CurrentTime) != 0;
        XSync (display, False);
        // The release is sent even if the press failed, since it stands left of the &&; `clicked`
        // still keeps the earlier failure.
        clicked = XTestFakeButtonEvent (display, 1, False, CurrentTime) != 0 && clicked;
        XSync (display, False);
    }
    XCloseDisplay (display);
    return clicked;
}

PrivateDisplay::ActivationWatch::ActivationWatch (const PrivateDisplay& display)
{
    auto* d = XOpenDisplay (display.name.toRawUTF8());
    if (d == nullptr)
        return;
    connection = d;
    activeWindowAtom = XInternAtom (d, "_NET_ACTIVE_WINDOW", False);
    // Any client may watch the root's substructure; the request is sent with that mask.
    XSelectInput (d, DefaultRootWindow (d), SubstructureNotifyMask);
    // Once this returns the server has the selection, so a request made after construction is not
    // missed.
    XSync (d, False);
}

PrivateDisplay::ActivationWatch::~ActivationWatch()
{
    if (connection != nullptr)
        XCloseDisplay (static_cast<Display*> (connection));
}

// Requests that came since construction count too. Events read while looking for this window are
// dropped, so a later wait for another window will not find them.
bool PrivateDisplay::ActivationWatch::waitForRequest (const juce::String& windowId, int timeoutMs)
{
    auto* d = static_cast<Display*> (connection);
    if (d == nullptr)
        return false;
    const auto wanted = (Window)windowId.getHexValue64();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        // The queue must be emptied before polling: events Xlib has already read no longer make
        // the socket readable.
        while (XPending (d) > 0)
        {
            XEvent event{};
            XNextEvent (d, &event);
            if (event.type == ClientMessage && event.xclient.message_type == activeWindowAtom && event.xclient.window == wanted)
                return true;
        }
        // Sleep on the connection until the server sends something or the time is up.
        const auto now = juce::Time::getMillisecondCounter();
        // Without this check the unsigned difference could wrap: 1 ms late gives -1 as an int,
        // which poll takes as no time limit.
        if (now >= end)
            break;
        pollfd watched{ConnectionNumber (d), POLLIN, 0};
        ::poll (&watched, 1, (int)(end - now));
    }
    return false;
}
} // namespace testing_support
