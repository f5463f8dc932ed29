#pragma once

#include <QFile>
#include <QString>

#include "framework/core/json/json.h"
#include "support/executable_paths.h"

namespace models_test {

// One fixture file of tests/models/hospital/fixtures, parsed.
inline framework::Json hospitalFixture(const char* name) {
    QFile file(testing_support::besideExecutable(HOSPITAL_FIXTURES_DIR) + QLatin1Char('/') +
               QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return framework::json::parse(file.readAll());
}

}  // namespace models_test
