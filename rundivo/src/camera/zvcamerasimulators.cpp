#include "camera/zvcamerasimulators.h"

ZvCameraSimulators &zvCameraSimulators()
{
    // Filled from the simulator library's static initialiser, so made on first use.
    static ZvCameraSimulators table;
    return table;
}
