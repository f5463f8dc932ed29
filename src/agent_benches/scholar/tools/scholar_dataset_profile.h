#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "framework/core/json/json.h"

namespace agent_benches {

// The profile of one CSV batch: {path, rowCount, columnCount, columns}, where each column gives
// its missing values and either numeric statistics or its most frequent values. Throws
// ScholarProfileException "scholar.profile.read_failed:<path>" for bytes that are not UTF-8 and
// "scholar.profile.csv_empty:<path>" for text without rows. Pure; any thread.
framework::Json profileScholarCsv(const QByteArray& bytes, const QString& batchPath);

// A finite number in decimal or exponent notation, read from UTF-8 text as QStringView::toDouble
// reads it (the C locale); "NaN" and "Infinity" stay text so a profile stays valid JSON. Pure;
// any thread.
bool parseScholarNumber(QByteArrayView trimmed, double* out);

}  // namespace agent_benches
