#pragma once

// The links between a console slot's records and its console object: the object's plain
// properties, and every member of its source and channel records (the four/two-channel
// consoles) or of its own settings, sources and channels (the streaming console).

#include "core/SessionBindings.h"

class SyncTreeDevice;
class Halvex;
class Quelby;

/** Links the slot's console record with the console object's six plain properties. */
void bindConsole (ConsoleState& slotConsole, SyncTreeDevice& console, BindingLinks& links);

/** Links every mirrored member of a four/two-channel console's records: the 16 sources
    (not their USB host), the hosted source's digital gain and USB host, the nine channels,
    the hosted channel and the equaliser band modes. */
void bindHalvex (HalvexConsoleState& slotState, Halvex& console, BindingLinks& links);

/** Links the streaming console's six settings, its six sources (not their USB host), six
    channels and band modes; the channel flags are not mirrored. */
void bindQuelby (QuelbyConsoleState& slotState, Quelby& console, BindingLinks& links);

/** Unlinks the processing forwardings of a console block (the record links go with the
    link list). */
void unbindConsoleProcessing (HalvexConsoleState& slotState);
/** Unlinks the processing forwardings of a streaming console block. */
void unbindConsoleProcessing (QuelbyConsoleState& slotState);
