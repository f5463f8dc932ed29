#pragma once

namespace hardware {

// The kind of an automatic (scheduled) measurement; the value is the byte sent in frames.
enum class AutoMode { autoHeartRate = 1, autoSpo2 = 2, autoTemp = 3, autoHrv = 4 };

// The work mode of an automatic measurement; the value is the byte sent in frames.
enum class OpenWorkMode { close = 0, always = 1, interval = 2 };

// The value with the given code; autoHeartRate for any other code.
AutoMode autoModeFromCode(int code);
// The value with the given code; close for any other code.
OpenWorkMode openWorkModeFromCode(int code);

}  // namespace hardware
