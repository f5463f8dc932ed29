#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "solution/core/solution_wire.h"

namespace solution {

// The norm editor's readers of typed text. The validators and the save use these same
// functions, so a text that passes its validator always reads. Each takes the text as typed
// and trims it; none throws.

// An optional sign and decimal digits, within the 64-bit integers.
std::optional<qint64> readNormWholeNumber(const QString& text);
// Decimal notation with an optional sign and exponent ("1e3", "-0.5", ".5"), finite.
std::optional<double> readNormRealNumber(const QString& text);
// A date with or without hyphens, optionally a time after "T" or a blank (minutes, seconds and
// a fraction optional), optionally "Z" or a signed offset. A date alone is 00:00 UTC of that
// date; a date-time without a zone is local time, as written.
std::optional<QDateTime> readNormDate(const QString& text);

enum class NormCutoffProblem { none, notJson, notNumberMap };
struct NormCutoffs {
    NumberMap values;
    NormCutoffProblem problem = NormCutoffProblem::none;
};
// A JSON object of label to number, in its order.
NormCutoffs readNormCutoffs(const QString& text);

}  // namespace solution
