#pragma once

// How far a firmware update has come, as the update window's bar shows it. Every update
// goes through the same phases, each with its share of the bar: preparing (finding the
// device, entering its loader or update mode), the transfer, and the restart with the unit
// coming back. Inside the transfer the bytes written move the bar; a phase that only waits
// moves it as its time passes against the phase's own bound, slowing as it goes and never
// reaching the phase's end, so the bar neither stands still through seconds of waiting nor
// claims work that is not done. It never falls back during an update and is full only once
// the update has succeeded.
//
// Message thread only.

#include "sync/Clock.h"
#include "sync/Property.h"

#include <juce_events/juce_events.h>

/** The phases of a firmware update, in the order they run. */
enum class UpdatePhase
{
    preparing = 0, ///< the device is found, restarted into its loader, made ready
    transfer = 1,  ///< the image is written
    restart = 2    ///< the device restarts (installs) and comes back
};

/** Returns the fraction of the whole update at which a phase's share begins. */
double phaseStart (UpdatePhase phase);
/** Returns a phase's share of the whole update. */
double phaseShare (UpdatePhase phase);
/** Returns how far a phase that only waits has come (0..1, never 1) after elapsedMs of a
    phase that may last boundMs: about two thirds at a sixth of the bound. */
double waitedFraction (double elapsedMs, double boundMs);
/** Returns the fraction of the whole update for a phase and the part of it done (0..1). */
double wholeUpdateFraction (UpdatePhase phase, double withinPhase);

/** Drives a whole-update fraction from an updater's phases and work. */
class UpdatePhaseProgress final : private juce::Timer
{
public:
    /** How often a waiting phase moves the bar. */
    static constexpr int tickMs = 100;

    /** Reads the time from clock and shows the fraction in shown (neither owned). */
    UpdatePhaseProgress (Clock& clock, Property_Base<double>& shown);
    ~UpdatePhaseProgress() override;

    /** An update starts in a phase: the fraction goes back to 0. */
    void begin (UpdatePhase first, double boundMs);
    /** The update enters a phase that may last boundMs. */
    void enter (UpdatePhase phase, double boundMs);
    /** The part of the current phase that is done (0..1; anything else is ignored). */
    void workDone (double fraction);
    /** The update has ended: the fraction stops where it is (success sets it full). */
    void end();

    bool isRunning() const noexcept { return running; }
    UpdatePhase currentPhase() const noexcept { return phase; }

private:
    void timerCallback() override;
    void show();

    Clock& clock;
    Property_Base<double>& shown;
    UpdatePhase phase = UpdatePhase::preparing;
    double enteredMs = 0.0;
    double boundMs = 1.0;
    double work = 0.0;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE (UpdatePhaseProgress)
};
