#pragma once

#include <QtGlobal>

#include "models/murn/murn_server_records.h"

namespace quintarel {

// The server configuration record a newly created Murn starts with: version 0 and the JSON text
// {"auto_memory":true,"privacy_level":"standard","preferred_model":null}.
models::MurnConfigEntity defaultConfigRecord(qint64 murnId);

}  // namespace quintarel
