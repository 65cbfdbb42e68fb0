#pragma once

// The test display's own pointer, moved and pressed through the X server's test extension
// (XTest): the events reach a real window as a user's hand would make them, through the
// framework's native window code. The few Xlib calls are declared here rather than taken
// from the X headers, whose macros (None, Bool, Status, True...) would reach every source
// batched with this one.

#include <juce_gui_basics/juce_gui_basics.h>

extern "C"
{
    struct _XDisplay;
    _XDisplay* XOpenDisplay (const char* name);
    int XCloseDisplay (_XDisplay* display);
    int XFlush (_XDisplay* display);
    unsigned long XDefaultRootWindow (_XDisplay* display);
    int XQueryPointer (_XDisplay* display, unsigned long window, unsigned long* root, unsigned long* child, int* rootX, int* rootY,
                       int* windowX, int* windowY, unsigned int* mask);
    int XTestQueryExtension (_XDisplay* display, int* eventBase, int* errorBase, int* major, int* minor);
    int XTestFakeMotionEvent (_XDisplay* display, int screen, int x, int y, unsigned long delay);
    int XTestFakeButtonEvent (_XDisplay* display, unsigned int button, int isPress, unsigned long delay);
}

namespace testing_support
{
/** The pointer of the display in DISPLAY. Puts the pointer back where it found it and lets
    go of the button when it goes, so another test on the display finds it as it was. */
class DisplayPointer
{
public:
    DisplayPointer()
        : display (XOpenDisplay (nullptr))
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        testable = display != nullptr && XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != 0;
        if (!testable)
            return;
        unsigned long root = 0, child = 0;
        int wx = 0, wy = 0;
        unsigned int mask = 0;
        XQueryPointer (display, XDefaultRootWindow (display), &root, &child, &home.x, &home.y, &wx, &wy, &mask);
    }

    ~DisplayPointer()
    {
        if (testable)
        {
            if (pressed)
                press (false);
            moveTo (home);
        }
        if (display != nullptr)
            XCloseDisplay (display);
    }

    /** True when the display is open and offers the test extension. */
    bool isAvailable() const noexcept { return testable; }

    /** Moves the pointer to a point of the screen. */
    void moveTo (juce::Point<int> screenPosition)
    {
        XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, 0);
        XFlush (display);
    }

    /** Returns the top-level window the server has under the pointer (0 for none). */
    unsigned long windowUnderPointer() const
    {
        unsigned long root = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        XQueryPointer (display, XDefaultRootWindow (display), &root, &child, &rx, &ry, &wx, &wy, &mask);
        return child;
    }

    /** Presses or lets go of the left button where the pointer is. */
    void press (bool down)
    {
        XTestFakeButtonEvent (display, 1, down ? 1 : 0, 0);
        XFlush (display);
        pressed = down;
    }

private:
    _XDisplay* display = nullptr;
    bool testable = false;
    bool pressed = false;
    juce::Point<int> home;

    JUCE_DECLARE_NON_COPYABLE (DisplayPointer)
};
} // namespace testing_support
