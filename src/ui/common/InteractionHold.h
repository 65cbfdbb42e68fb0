#pragma once

// Keeps an interaction flag false while something covers the window.
//
// Several covering dialogs may share one flag (the engine's, or the one a page was given).
// Each holds the flag while it is visible, and the holds on one flag are counted: the flag
// turns false with the first hold and true again only when the last hold is released. A
// plain "set false on show, true on hide" would give the window back to the user as soon
// as the first of two open dialogs closed, with the second still up.
//
// Message thread only.

#include "sync/Property.h"

class InteractionHold
{
public:
    InteractionHold() = default;

    /** Releases the flag if it is held, so a dialog deleted while open does not leave the
        window blocked. */
    ~InteractionHold();

    InteractionHold (const InteractionHold&) = delete;
    InteractionHold& operator= (const InteractionHold&) = delete;

    /** Holds `flag` false. Does nothing when this already holds it; a different flag held
        before is released first. The flag must outlive the hold. */
    void hold (Property_Base<bool>& flag);

    /** Lets go of the held flag, which becomes true when no other hold remains on it.
        Does nothing when nothing is held. */
    void release();

    /** Returns true while a flag is held. */
    bool isHolding() const noexcept { return held != nullptr; }

private:
    Property_Base<bool>* held = nullptr;
};
