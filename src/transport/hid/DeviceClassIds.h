#pragma once

// The session's device class numbers: the high half of a device key, and the model
// table's class column. The sets of classes are core/DeviceClasses.h.

#include <cstdint>

namespace DeviceClass
{
constexpr uint32_t none = 0; ///< free slot, or a device that gets no device object
constexpr uint32_t halvex = 1;
constexpr uint32_t brisko = 2;
constexpr uint32_t quelby = 3;
constexpr uint32_t consoleDrive = 4;
constexpr uint32_t pellan2Rx = 5;
constexpr uint32_t pellan2Tx = 6;
constexpr uint32_t ostrelRx = 7;
constexpr uint32_t ostrelTx = 8;
constexpr uint32_t nestra = 9;
constexpr uint32_t varnelRx = 10;
constexpr uint32_t varnelTx = 11;
constexpr uint32_t pellan3Tx = 12;
constexpr uint32_t pellan3Rx = 13;
constexpr uint32_t dolvar = 14;
constexpr uint32_t lumeoRx = 15;
constexpr uint32_t lumeoTx = 16;
constexpr uint32_t galvoRx = 17;
constexpr uint32_t galvoTx = 18;
constexpr uint32_t relayedTx1 = 19; ///< transmitter 1 seen through a receiver
constexpr uint32_t relayedTx2 = 20; ///< transmitter 2 seen through a receiver
constexpr uint32_t rimbel = 21;
constexpr uint32_t talvoGo2 = 22;
constexpr uint32_t wendro3 = 23;
constexpr uint32_t marvenPlus = 24;
constexpr uint32_t wendro2 = 25;
constexpr uint32_t wendro1 = 26;
constexpr uint32_t belvixUsb = 27;
constexpr uint32_t arvolaFifthGen = 28;
constexpr uint32_t zantor = 29;
constexpr uint32_t xandelHub = 30;
} // namespace DeviceClass
