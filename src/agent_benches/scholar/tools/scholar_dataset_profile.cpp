#include "agent_benches/scholar/tools/scholar_dataset_profile.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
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

Json categoricalStatistics(const QHash<QString, qint64>& counts) {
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

// One column read row by row: numbers while every value is one; at the first that is not, the
// values so far become counts and the rest are counted.
class ColumnProfile {
public:
    void add(QString value) {
        const QStringView trimmed = framework::unicodeTrimmedView(value);
        if (trimmed.isEmpty()) return;
        ++_present;
        QString kept = trimmed.size() == value.size() ? std::move(value) : trimmed.toString();
        if (_numeric) {
            double number = 0;
            if (parseScholarNumber(kept, &number)) {
                _numbers.push_back(number);
                _numberTexts.append(std::move(kept));
                return;
            }
            _numeric = false;
            for (const QString& text : std::as_const(_numberTexts)) ++_counts[text];
            _numberTexts = {};
            _numbers = {};
        }
        ++_counts[kept];
    }

    Json profile(const QString& name, qsizetype rowCount) const {
        const qsizetype missing = rowCount - _present;
        Json profile = {{"name", name.toStdString()}, {"missingCount", missing}};
        if (rowCount == 0) {
            profile["missingRate"] = 0;
        } else {
            profile["missingRate"] =
                roundTo4(static_cast<double>(missing) / static_cast<double>(rowCount));
        }
        if (_present == 0) {
            profile["valueType"] = "empty";
        } else if (_numeric) {
            profile["valueType"] = "numeric";
            profile.update(numericStatistics(_numbers));
        } else {
            profile["valueType"] = "categorical";
            profile.update(categoricalStatistics(_counts));
        }
        return profile;
    }

private:
    qsizetype _present = 0;
    bool _numeric = true;
    std::vector<double> _numbers;
    QStringList _numberTexts;  // what the numbers read, should the column turn out categorical
    QHash<QString, qint64> _counts;
};

}  // namespace

bool parseScholarNumber(QStringView trimmed, double* out) {
    // The common case, plain ASCII, is read without QLocale's conversion of the text; anything
    // else goes the long way, with the same answers.
    std::array<char, 64> ascii{};
    const qsizetype length = trimmed.size();
    bool plain = length > 0 && length < qsizetype(ascii.size());
    for (qsizetype i = 0; plain && i < length; ++i) {
        const char16_t c = trimmed[i].unicode();
        plain = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' ||
                c == u'E';
        ascii[std::size_t(i)] = char(c);
    }
    double value = 0;
    if (plain) {
        const char* first = ascii.data();
        const char* last = first + length;
        // from_chars takes no '+'; QString takes one sign of either kind.
        if (*first == '+') {
            ++first;
            if (first == last || *first == '-' || *first == '+') return false;
        }
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last || !std::isfinite(value)) return false;
    } else {
        bool ok = false;
        value = trimmed.toDouble(&ok);
        if (!ok || !std::isfinite(value)) return false;
    }
    *out = value;
    return true;
}

Json profileScholarCsv(const QByteArray& bytes, const QString& batchPath) {
    // Stateless: a character cut off at the end is an error, not a remainder left for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throw ScholarProfileException(QStringLiteral("scholar.profile.read_failed:") + batchPath,
                                      QStringLiteral("The batch is not UTF-8 text."));
    }
    // Row by row: the batch is never held as rows of fields.
    framework::CsvReader reader(text, u"\n");
    if (reader.atEnd()) {
        throw ScholarProfileException(QStringLiteral("scholar.profile.csv_empty:") + batchPath,
                                      QStringLiteral("The batch holds no rows."));
    }
    const QStringList header = reader.readRow();
    std::vector<ColumnProfile> profiles(static_cast<std::size_t>(header.size()));
    qsizetype rowCount = 0;
    while (!reader.atEnd()) {
        QStringList row = reader.readRow();
        ++rowCount;
        const qsizetype shared = std::min(row.size(), header.size());
        for (qsizetype i = 0; i < shared; ++i)
            profiles[static_cast<std::size_t>(i)].add(std::move(row[i]));
    }
    Json columns = Json::array();
    for (qsizetype i = 0; i < header.size(); ++i) {
        columns.push_back(profiles[static_cast<std::size_t>(i)].profile(
            framework::unicodeTrimmed(header[i]), rowCount));
    }
    return {{"path", batchPath.toStdString()},
            {"rowCount", rowCount},
            {"columnCount", header.size()},
            {"columns", std::move(columns)}};
}

}  // namespace scenario
