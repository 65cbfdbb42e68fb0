/*
 * Gathers the versions from three console manifests and two catalogue look-ups into one set of
 * sources, from which the known-firmware list is built.
 */
#include "update/DefaultKnownFirmwareList.h"

#include "update/FirmwareDataOTA.h"

std::vector<KnownFirmware> makeDefaultKnownFirmwareList (FirmwareDataOTA& catalogue)
{
    KnownFirmwareSources sources;
    sources.fourChannelConsole = parseConsoleOsManifest (false, 48, catalogue.consoleManifest);
    sources.streamingConsole = parseConsoleOsManifest (false, 56, catalogue.devicesManifest);
    sources.twoChannelConsole = parseConsoleOsManifest (false, 79, catalogue.miniConsoleManifest);
    // Both lambdas hold the catalogue by reference, so it must outlive any use of them.
    sources.catalogueVersion = [&catalogue] (uint16_t productId)
    { return catalogue.getAvailableVersion (productId); };
    sources.imageObtainable = [&catalogue] (uint16_t productId)
    { return catalogue.canSupplyImage (productId); };
    return defaultKnownFirmwareList (sources);
}
