#include "PrivateDisplay.h"

#include <X11/Xlib.h>

namespace testing_support
{
void PrivateDisplay::internWindowManagerAtoms() const
{
    if (auto* display = XOpenDisplay (name.toRawUTF8()))
    {
        for (const char* atom : {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING"})
            XInternAtom (display, atom, False);
        XSync (display, False);
        XCloseDisplay (display);
    }
}

bool PrivateDisplay::requestClose (const juce::String& windowId) const
{
    auto* display = XOpenDisplay (name.toRawUTF8());
    if (display == nullptr)
        return false;

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = (Window) windowId.getHexValue64();
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent (display, event.xclient.window, False, NoEventMask, &event) != 0;
    XSync (display, False);
    XCloseDisplay (display);
    return sent;
}
} // namespace testing_support
