#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "models/dataset/dataset_message.h"

namespace agent {

// The four text fields of the console's title bar.
struct DatasetFilter {
    QString attribute;
    QString minLength;
    QString maxLength;
    QString keywords;
};

// One shown page: its rows, their position in the list shown, and the page info.
struct DatasetPage {
    models::DatasetRows rows;
    qint64 firstIndex = 0;
    qint64 size = 20;
    qint64 total = 0;
    qint64 current = 1;
};

// The working list of the data console and everything done to it: paging under the keyword
// and length filters, deletion by value, conversion, cleaning and the export selection. The
// match list of a filter is kept for (keywords, length fields, list revision), so turning a
// page is a slice; anything that changes rows in place must call rowsEdited(). UI thread only.
class DatasetConsole {
public:
    static constexpr qint64 kPageSize = 20;

    const models::DatasetRows& rows() const { return _rows; }
    qint64 format() const { return _format; }
    const DatasetPage& shown() const { return _shown; }

    // Replaces the working list; a non-empty list gives its first row's format.
    void replaceRows(models::DatasetRows rows);
    // Replaces the list without touching the format (upload results, rewrites).
    void setRows(models::DatasetRows rows);
    void setFormat(qint64 format) { _format = format; }
    void rowsEdited() { ++_revision; }

    // Shows `page` (from 1). The length filter is on only when all three length fields are
    // filled and both bounds are integers; then the keywords do not narrow the list. `toast`
    // gets "请输入数字" when the three are filled but a bound is no integer.
    const DatasetPage& refreshData(qint64 page, const DatasetFilter& filter,
                                   QString* toast = nullptr);

    // Removes the first row equal (by value) to `row`; false when there is none.
    bool removeFirstEqual(const models::DatasetMessage& row);
    // Removes the shown page's rows (each the first equal row); false when it has none.
    bool removeShownPage();
    // The conversion pairs the console accepts.
    static bool conversionAccepted(qint64 from, qint64 to);
    // Every row converted to `target`, in order; the format becomes `target`.
    void convertAll(qint64 target);
    // Cleans, in place, every row that contains the keywords; nothing for empty keywords.
    void clean(const QString& keywords, bool cleanRowAll, bool cleanRowWord, bool cleanSentence);
    // The rows an export takes: those containing the keywords, or all rows without keywords.
    models::DatasetRows keywordSelection(const QString& keywords) const;

private:
    struct MatchKey {
        QString keywords;
        QString attribute;
        qint64 min = 0;
        qint64 max = 0;
        bool lengthFilter = false;
        quint64 revision = 0;
        bool operator==(const MatchKey&) const = default;
    };
    const std::vector<qsizetype>& matches(const MatchKey& key);

    models::DatasetRows _rows;
    qint64 _format = 10;
    quint64 _revision = 0;
    DatasetPage _shown;
    std::optional<MatchKey> _matchKey;
    std::vector<qsizetype> _matches;
};

}  // namespace agent
