#pragma once

// Which section of the scene builder's control panel is open.

/** The control panel's sections; one is open at a time. */
enum ToggleGroup : int
{
    inputSourceGroup = 0,
    sceneAudioGroup = 1,
    multisourceGroup = 2,
    keyGroup = 3,
    mediaGroup = 4,
    overlayGroup = 5,
    noGroup = 6
};
