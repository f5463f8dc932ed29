#include "agent/dataset/dataset_console.h"

#include <algorithm>

namespace agent {

namespace {

std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

void DatasetConsole::replaceRows(models::DatasetRows rows) {
    if (!rows.isEmpty()) _format = rows.front()->dataType();
    setRows(std::move(rows));
}

void DatasetConsole::setRows(models::DatasetRows rows) {
    _rows = std::move(rows);
    ++_revision;
}

const std::vector<qsizetype>& DatasetConsole::matches(const MatchKey& key) {
    if (_matchKey && *_matchKey == key) return _matches;
    _matches.clear();
    for (qsizetype i = 0; i < _rows.size(); ++i) {
        const models::DatasetMessage& row = *_rows[i];
        if (key.lengthFilter) {
            if (row.filter(key.attribute, key.min, key.max)) _matches.push_back(i);
        } else if (row.contains(key.keywords)) {
            _matches.push_back(i);
        }
    }
    _matchKey = key;
    return _matches;
}

const DatasetPage& DatasetConsole::refreshData(qint64 page, const DatasetFilter& filter,
                                               QString* toast) {
    MatchKey key;
    key.keywords = filter.keywords;
    key.revision = _revision;
    if (!filter.attribute.isEmpty() && !filter.minLength.isEmpty() && !filter.maxLength.isEmpty()) {
        const std::optional<qint64> min = wholeNumber(filter.minLength);
        const std::optional<qint64> max = wholeNumber(filter.maxLength);
        if (min && max) {
            key.lengthFilter = true;
            key.attribute = filter.attribute;
            key.min = *min;
            key.max = *max;
        } else if (toast) {
            *toast = QStringLiteral("请输入数字");
        }
    }
    page = std::max<qint64>(page, 1);
    _shown = DatasetPage();
    if (!key.lengthFilter && key.keywords.isEmpty()) {
        const qint64 n = _rows.size();
        const qint64 from = std::min((page - 1) * kPageSize, n);
        _shown.rows = _rows.mid(from, std::min(page * kPageSize, n) - from);
        _shown.firstIndex = from;
        _shown.size = std::min(n, kPageSize);
        _shown.total = n;
        _shown.current = page;
        return _shown;
    }
    const std::vector<qsizetype>& found = matches(key);
    const qint64 n = static_cast<qint64>(found.size());
    if (n == 0) return _shown;
    const qint64 from = std::min((page - 1) * kPageSize, n);
    const qint64 to = std::min(page * kPageSize, n);
    for (qint64 i = from; i < to; ++i) _shown.rows.append(_rows[found[static_cast<size_t>(i)]]);
    _shown.firstIndex = from;
    _shown.size = std::min(n, kPageSize);
    _shown.total = n;
    _shown.current = page;
    return _shown;
}

bool DatasetConsole::removeFirstEqual(const models::DatasetMessage& row) {
    for (qsizetype i = 0; i < _rows.size(); ++i) {
        if (*_rows[i] == row) {
            _rows.removeAt(i);
            ++_revision;
            return true;
        }
    }
    return false;
}

bool DatasetConsole::removeShownPage() {
    if (_shown.rows.isEmpty()) return false;
    const models::DatasetRows doomed = _shown.rows;
    for (const auto& row : doomed) removeFirstEqual(*row);
    return true;
}

bool DatasetConsole::conversionAccepted(qint64 from, qint64 to) {
    static const std::pair<qint64, qint64> kPairs[] = {{0, 1},   {1, 30},  {10, 11}, {10, 12},
                                                       {10, 30}, {11, 10}, {12, 10}};
    return std::find(std::begin(kPairs), std::end(kPairs), std::pair{from, to}) != std::end(kPairs);
}

void DatasetConsole::convertAll(qint64 target) {
    models::DatasetRows converted;
    converted.reserve(_rows.size());
    for (const auto& row : std::as_const(_rows)) converted.append(models::convertRow(row, target));
    _format = target;
    setRows(std::move(converted));
}

void DatasetConsole::clean(const QString& keywords, bool cleanRowAll, bool cleanRowWord,
                           bool cleanSentence) {
    if (keywords.isEmpty()) return;
    for (const auto& row : std::as_const(_rows)) {
        if (row->contains(keywords)) row->clean(keywords, cleanRowAll, cleanRowWord, cleanSentence);
    }
    ++_revision;
}

models::DatasetRows DatasetConsole::keywordSelection(const QString& keywords) const {
    if (keywords.isEmpty()) return _rows;
    models::DatasetRows out;
    for (const auto& row : _rows) {
        if (row->contains(keywords)) out.append(row);
    }
    return out;
}

}  // namespace agent
