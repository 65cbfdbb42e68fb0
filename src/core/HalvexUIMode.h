#pragma once

/** Which console page the console views show; back navigation restores Home. The title
    bar offers the show selection in the modes 1 to 4. */
enum class HalvexUIMode : int
{
    Home = 0,
    AudioSetup = 1,
    TransferRecordings = 2,
    CustomizePads = 3,
    DeviceConfiguration = 4
};
