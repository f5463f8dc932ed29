#include "hardware/bluetooth/rc_ring/sdk/ring_modes.h"

#include <initializer_list>

namespace hardware {

AutoMode autoModeFromCode(int code) {
    for (AutoMode mode :
         {AutoMode::autoHeartRate, AutoMode::autoSpo2, AutoMode::autoTemp, AutoMode::autoHrv}) {
        if (static_cast<int>(mode) == code) return mode;
    }
    return AutoMode::autoHeartRate;
}

OpenWorkMode openWorkModeFromCode(int code) {
    for (OpenWorkMode mode : {OpenWorkMode::close, OpenWorkMode::always, OpenWorkMode::interval}) {
        if (static_cast<int>(mode) == code) return mode;
    }
    return OpenWorkMode::close;
}

}  // namespace hardware
