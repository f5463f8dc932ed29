#pragma once

#include <QString>

#include "models/murn/murn_profile.h"

namespace quintarel_testing {

// A Murn as the server answers it: version 1, last active at a fixed past time.
models::MurnProfile customMurn(qint64 id, const QString& dir);
// The account's default Murn, directory "default".
models::MurnProfile defaultMurn(qint64 id);

}  // namespace quintarel_testing
