#pragma once

#include <QString>
#include <memory>

#include "framework/data/sharedpref/keyring.h"

namespace testing_support {

// The system keyring under `service` as a machine without a session bus sees it: its bus is a
// connection to an address where nothing listens. The process's own session bus is left alone.
std::shared_ptr<framework::Keyring> systemKeyringWithoutBus(QString service);

}  // namespace testing_support
