#pragma once

#include <QStringView>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The texts compactJson writes for a string, a number and an integer, appended to `out`, for
// writers that emit its form piece by piece without building a value. `utf8` must be UTF-8.
void appendCompactString(std::string& out, std::string_view utf8);
// `text` as UTF-8, converted as QString::toUtf8 converts it (a lone surrogate becomes "?") but
// straight into `out`, without a QByteArray between.
void appendUtf8(std::string& out, QStringView text);
// appendCompactString of `text` as appendUtf8 converts it.
void appendCompactString(std::string& out, QStringView text);
// Throws framework::JsonFormatError for a NaN or an infinity.
void appendCompactDouble(std::string& out, double value);
void appendCompactInteger(std::string& out, std::int64_t value);
void appendCompactInteger(std::string& out, std::uint64_t value);

}  // namespace velmora
