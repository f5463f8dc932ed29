#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// What the CSV preview shows of a text: its first row as the header, the first `maxRows` data
// rows and the count of all data rows. The whole text is read, but rows past `maxRows` are
// counted without being kept, so memory does not grow with the file. The line end is "\r\n"
// when the text holds one anywhere, else "\n" (see framework::CsvReader for the quoting).
// Immutable; pure; any thread.
struct CsvPreviewData {
    static constexpr int kMaxRows = 200;

    QStringList headers;
    QList<QStringList> rows;
    qint64 totalRows = 0;  // the header row not counted

    static CsvPreviewData parse(const QString& content, int maxRows = kMaxRows);

    bool isEmpty() const { return headers.isEmpty() && totalRows == 0; }
    // The widest of the header and the shown rows.
    int columnCount() const;
    // What a cell reads as: in a column whose header ends in "time" (any case), a whole number
    // of epoch milliseconds between the years 2000 and 2100 as the local "yyyy-MM-dd HH:mm:ss";
    // every other cell as it is stored.
    static QString shownCell(const QString& header, const QString& cell);

    friend bool operator==(const CsvPreviewData&, const CsvPreviewData&) = default;
};

}  // namespace velmora
