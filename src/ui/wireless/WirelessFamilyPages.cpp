#include "ui/wireless/WirelessFamilyPages.h"

KeyedStandInPage::KeyedStandInPage (Session& s)
    : session (s)
{
}

WirelessTxPairing::WirelessTxPairing (Session& s, int slot)
    : KeyedStandInPage (s)
    , transmitterSlot (slot)
{
}
