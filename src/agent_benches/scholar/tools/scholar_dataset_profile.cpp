#include "agent_benches/scholar/tools/scholar_dataset_profile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/tools/scholar_value_counts.h"
#include "framework/core/utils/csv_byte_reader.h"
#include "framework/utils/unicode_text.h"

namespace agent_benches {

namespace {

using framework::Json;

constexpr std::size_t kTopValueCount = 5;

// Halves away from zero; non-finite values pass unchanged, and so does a value so large that
// scaling it would overflow (it has no fraction left to round).
double roundTo4(double value) {
    const double scaled = value * 10000.0;
    if (!std::isfinite(scaled)) return value;
    return std::round(scaled) / 10000.0;
}

Json numericStatistics(const std::deque<double>& numbers) {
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

// A whole number of at most 15 digits after an optional sign, which a double holds exactly: no
// rounding to get right, so no need for from_chars.
bool readShortWholeNumber(QByteArrayView text, double* out) {
    const char* first = text.data();
    const char* const last = first + text.size();
    const bool negative = first != last && *first == '-';
    if (first != last && (*first == '-' || *first == '+')) ++first;
    if (first == last || last - first > 15) return false;
    std::int64_t whole = 0;
    for (; first != last; ++first) {
        if (*first < '0' || *first > '9') return false;
        whole = whole * 10 + (*first - '0');
    }
    *out = negative ? -double(whole) : double(whole);
    return true;
}

// Whether every byte is ASCII, which is UTF-8 as it stands; eight at a time.
bool isAscii(QByteArrayView bytes) {
    const char* const data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        if ((word & 0x8080'8080'8080'8080ULL) != 0) return false;
    }
    for (; i < size; ++i) {
        if (uchar(data[i]) >= 0x80) return false;
    }
    return true;
}

std::string utf8String(QByteArrayView text) {
    return std::string(text.data(), std::size_t(text.size()));
}

// Whether UTF-8 text `a` sorts before `b` as QString compares them, by UTF-16 code units: byte
// order but for characters beyond the BMP (lead bytes F0-F4), whose surrogates sort between
// U+D7FF (ED) and U+E000 (EE).
bool beforeInUtf16(QByteArrayView a, QByteArrayView b) {
    const auto [at, bt] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (bt == b.end()) return false;
    if (at == a.end()) return true;
    const auto rank = [](char c) {
        const auto byte = uchar(c);
        if (byte >= 0xF0) return byte - 0xF0 + 0xEE;
        return byte >= 0xEE ? byte + 5 : int(byte);
    };
    return rank(*at) < rank(*bt);
}

Json categoricalStatistics(ScholarValueCounts& counts) {
    using Entry = ScholarValueCounts::Entry;
    const auto ahead = [](const Entry* a, const Entry* b) {
        return a->count != b->count ? a->count > b->count : beforeInUtf16(a->value, b->value);
    };
    // Only the first few are listed: a column of distinct keys is never sorted whole.
    std::vector<const Entry*> top;
    top.reserve(kTopValueCount + 1);
    for (const Entry& entry : counts.entries()) {
        if (top.size() == kTopValueCount && !ahead(&entry, top.back())) continue;
        top.insert(std::upper_bound(top.begin(), top.end(), &entry, ahead), &entry);
        if (top.size() > kTopValueCount) top.pop_back();
    }
    Json listed = Json::array();
    for (const Entry* entry : top) {
        listed.push_back({{"value", utf8String(entry->value)}, {"count", entry->count}});
    }
    return {{"topValues", std::move(listed)}, {"distinctCount", counts.size()}};
}

// One column read row by row: numbers while every value is one; at the first that is not, the
// values so far become counts and the rest are counted. Values view the batch's bytes, which
// must outlive the profile.
class ColumnProfile {
public:
    void add(QByteArrayView value) {
        const QByteArrayView trimmed = framework::unicodeTrimmedUtf8View(value);
        if (trimmed.isEmpty()) return;
        ++_present;
        if (_numeric) {
            double number = 0;
            if (parseScholarNumber(trimmed, &number)) {
                _numbers.push_back(number);
                _numberTexts.push_back(trimmed);
                return;
            }
            _numeric = false;
            for (const QByteArrayView text : _numberTexts) _counts.add(text);
            _numberTexts = {};
            _numbers = {};
        }
        _counts.add(trimmed);
    }

    Json profile(QByteArrayView name, qsizetype rowCount) {
        const qsizetype missing = rowCount - _present;
        Json profile = {{"name", utf8String(name)}, {"missingCount", missing}};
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
    // In blocks rather than one array: growing never copies them, nor touches twice the memory.
    std::deque<double> _numbers;
    // What the numbers read, should the column turn out categorical.
    std::deque<QByteArrayView> _numberTexts;
    ScholarValueCounts _counts;
};

}  // namespace

bool parseScholarNumber(QByteArrayView trimmed, double* out) {
    if (readShortWholeNumber(trimmed, out)) return true;
    // The next most common case, plain ASCII, is read without QLocale's conversion of the text;
    // anything else goes the long way, with the same answers.
    const qsizetype length = trimmed.size();
    bool plain = length > 0 && length < 64;
    for (qsizetype i = 0; plain && i < length; ++i) {
        const char c = trimmed[i];
        plain = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    }
    double value = 0;
    if (plain) {
        const char* first = trimmed.data();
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
        value = QString::fromUtf8(trimmed).toDouble(&ok);
        if (!ok || !std::isfinite(value)) return false;
    }
    *out = value;
    return true;
}

Json profileScholarCsv(const QByteArray& bytes, const QString& batchPath) {
    if (!isAscii(bytes) && !bytes.isValidUtf8()) {
        throw ScholarProfileException(QStringLiteral("scholar.profile.read_failed:") + batchPath,
                                      QStringLiteral("The batch is not UTF-8 text."));
    }
    QByteArrayView text = bytes;
    if (text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
    // Row by row, over views of the bytes: the batch is never copied into rows of fields.
    framework::CsvByteReader reader(text);
    if (reader.atEnd()) {
        throw ScholarProfileException(QStringLiteral("scholar.profile.csv_empty:") + batchPath,
                                      QStringLiteral("The batch holds no rows."));
    }
    std::vector<QByteArrayView> header;
    reader.readRow(&header);
    std::vector<ColumnProfile> profiles(header.size());
    std::vector<QByteArrayView> row;
    row.reserve(header.size());
    qsizetype rowCount = 0;
    while (!reader.atEnd()) {
        reader.readRow(&row);
        ++rowCount;
        const std::size_t shared = std::min(row.size(), header.size());
        for (std::size_t i = 0; i < shared; ++i) profiles[i].add(row[i]);
    }
    Json columns = Json::array();
    for (std::size_t i = 0; i < header.size(); ++i) {
        columns.push_back(
            profiles[i].profile(framework::unicodeTrimmedUtf8View(header[i]), rowCount));
    }
    return {{"path", batchPath.toStdString()},
            {"rowCount", rowCount},
            {"columnCount", header.size()},
            {"columns", std::move(columns)}};
}

}  // namespace agent_benches
