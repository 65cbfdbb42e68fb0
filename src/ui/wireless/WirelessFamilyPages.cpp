#include "ui/wireless/WirelessFamilyPages.h"

KeyedStandInPage::KeyedStandInPage (Session& s)
    : session (s)
{
}
