// Offers this library's demo radio to the Bluetooth transport as the program starts. Programs
// link the library whole (zv_link_simulators), so this file is in every program that names it.
#include "capture/simulators/zvblesimulator.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    ZvBleTransport::setDemoSimulator([]() -> ZvBleTransport * { return ZvBleSimulator::demo(); });
    return true;
}();

} // namespace
