#pragma once

// The tour of the emulated desk: selects every page, sub-page, pop-up and window a user
// reaches, as the user would, saves a picture of each and says what the devices (and the
// emulated switcher) received meanwhile. Message thread only.

#include "Desk.h"

class CorvaneApplication;

namespace desk
{
/** Runs the tour over the running application, writing "<page>.png" files and "pages.txt"
    into `folder`; returns the number of faults found (a write no step asked for, a page
    that paints nothing, a page not reached, a message-loop gap over 100 ms). */
int runTour (CorvaneApplication& app, Desk& desk, const juce::File& folder);

/** Hands the application the hostile files of DeskHostileFiles.h where a user puts them (the
    recordings folder must hold its files before the start), saving a picture of what each
    showed and a row of what the user was told into `folder`'s "pages.txt"; returns the
    number of faults. It ends with file checks still running, so the quit after it is one
    made meanwhile. */
int runHostileFiles (CorvaneApplication& app, Desk& desk, const juce::File& folder);
} // namespace desk
