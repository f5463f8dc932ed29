#include "agent_benches/scholar/tools/scholar_dataset_profile.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "agent_benches/scholar/workspace/scholar_exception.h"
#include "framework/core/utils/csv_reader.h"
#include "framework/utils/unicode_text.h"

namespace scenario {

namespace {

using framework::Json;

constexpr int kTopValueCount = 5;

// Halves away from zero; non-finite values pass unchanged, and so does a value so large that
// scaling it would overflow (it has no fraction left to round).
double roundTo4(double value) {
    const double scaled = value * 10000.0;
    if (!std::isfinite(scaled)) return value;
    return std::round(scaled) / 10000.0;
}

// A finite number in decimal or exponent notation; "NaN" and "Infinity" stay text so the
// output stays valid JSON.
bool parseProfileNumber(QStringView trimmed, double* out) {
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

Json numericStatistics(const std::vector<double>& numbers) {
    double min = numbers.front();
    double max = numbers.front();
    // Wider sums keep the mean and spread of values near the double range finite.
    long double sum = 0;
    for (const double x : numbers) {
        min = std::min(min, x);
        max = std::max(max, x);
        sum += x;
    }
    const auto n = static_cast<long double>(numbers.size());
    const long double mean = sum / n;
    long double squares = 0;
    for (const double x : numbers) squares += (x - mean) * (x - mean);
    const long double variance = squares / n;
    const double sd = variance > 0 ? static_cast<double>(std::sqrt(variance)) : 0.0;
    return {{"min", roundTo4(min)},
            {"max", roundTo4(max)},
            {"mean", roundTo4(static_cast<double>(mean))},
            {"sd", roundTo4(sd)}};
}

Json categoricalStatistics(const QStringList& trimmedValues) {
    QHash<QString, qint64> counts;
    for (const QString& value : trimmedValues) ++counts[value];
    std::vector<std::pair<QString, qint64>> ordered(counts.keyValueBegin(), counts.keyValueEnd());
    // Only the first few are listed: a column of distinct keys need not be sorted whole.
    const std::size_t listed = std::min<std::size_t>(ordered.size(), kTopValueCount);
    std::partial_sort(ordered.begin(), ordered.begin() + qsizetype(listed), ordered.end(),
                      [](const auto& a, const auto& b) {
                          return a.second != b.second ? a.second > b.second : a.first < b.first;
                      });
    Json top = Json::array();
    for (std::size_t i = 0; i < listed; ++i) {
        top.push_back({{"value", ordered[i].first.toStdString()}, {"count", ordered[i].second}});
    }
    return {{"topValues", std::move(top)}, {"distinctCount", ordered.size()}};
}

Json profileColumn(const QString& name, const QList<QStringList>& rows, qsizetype column) {
    const qsizetype rowCount = rows.size() - 1;
    QStringList present;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        if (column >= row.size()) continue;
        QString trimmed = framework::unicodeTrimmed(row[column]);
        if (!trimmed.isEmpty()) present.append(std::move(trimmed));
    }
    const qsizetype missing = rowCount - present.size();
    Json profile = {{"name", name.toStdString()}, {"missingCount", missing}};
    if (rowCount == 0) {
        profile["missingRate"] = 0;
    } else {
        profile["missingRate"] =
            roundTo4(static_cast<double>(missing) / static_cast<double>(rowCount));
    }
    if (present.isEmpty()) {
        profile["valueType"] = "empty";
        return profile;
    }
    std::vector<double> numbers;
    numbers.reserve(static_cast<std::size_t>(present.size()));
    for (const QString& value : present) {
        double number = 0;
        if (!parseProfileNumber(value, &number)) {
            profile["valueType"] = "categorical";
            profile.update(categoricalStatistics(present));
            return profile;
        }
        numbers.push_back(number);
    }
    profile["valueType"] = "numeric";
    profile.update(numericStatistics(numbers));
    return profile;
}

}  // namespace

Json profileScholarCsv(const QByteArray& bytes, const QString& batchPath) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw ScholarProfileException(QStringLiteral("scholar.profile.read_failed:") + batchPath,
                                      QStringLiteral("The batch is not UTF-8 text."));
    }
    const QList<QStringList> rows = framework::CsvReader::readAll(text, u"\n");
    if (rows.isEmpty()) {
        throw ScholarProfileException(QStringLiteral("scholar.profile.csv_empty:") + batchPath,
                                      QStringLiteral("The batch holds no rows."));
    }
    const QStringList& header = rows.front();
    Json columns = Json::array();
    for (qsizetype i = 0; i < header.size(); ++i) {
        columns.push_back(profileColumn(framework::unicodeTrimmed(header[i]), rows, i));
    }
    return {{"path", batchPath.toStdString()},
            {"rowCount", rows.size() - 1},
            {"columnCount", header.size()},
            {"columns", std::move(columns)}};
}

}  // namespace scenario
