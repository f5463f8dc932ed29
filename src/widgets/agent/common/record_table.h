#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace widgets {

// One row of a table turned on its side: its label, its fixed height, how many lines a value may
// take before it is cut with an ellipsis (0: no limit) and whether the value is centred.
struct RecordTableRow {
    QString label;
    int height = 45;
    int lines = 0;
    bool centred = false;
    int labelLines = 1;
};

// The label column: every label, white and bold, in a box of its row's height, on the action
// colour. `padding` and `spacing` must match the columns' so that labels and values stay level
// once the table centres them against each other.
class RecordTableHeader : public QWidget {
    Q_OBJECT
public:
    RecordTableHeader(const QList<RecordTableRow>& rows, double padding, int spacing,
                      double radius = 4, QWidget* parent = nullptr);
    QList<QLabel*> labels() const { return _labels; }

private:
    QList<QLabel*> _labels;
};

// One record's column: the first value in the action colour, bold, 16, unshortened; the others
// black, 14, cut after their row's lines. Padding 8; `width` ≤ 0 leaves the width to the layout.
class RecordTableColumn : public QWidget {
    Q_OBJECT
public:
    RecordTableColumn(const QList<RecordTableRow>& rows, const QStringList& values, double width,
                      int spacing, bool boldValues, QWidget* parent = nullptr);
    QList<QLabel*> values() const { return _values; }
    // The text shown in a row (cut where it does not fit).
    QString shownText(int row) const;

private:
    QList<QLabel*> _values;
};

// A label column beside the record columns. Several columns (or any of a fixed width) sit side
// by side in a row that scrolls sideways; one column without a fixed width fills the rest.
class RecordTable : public QWidget {
    Q_OBJECT
public:
    RecordTable(QWidget* header, QList<QWidget*> columns, QWidget* parent = nullptr);
    QWidget* header() const { return _header; }
    const QList<QWidget*>& columns() const { return _columns; }
    // Null when one column fills the row.
    QScrollArea* scrollArea() const { return _scroll; }

private:
    QWidget* _header;
    QList<QWidget*> _columns;
    QScrollArea* _scroll = nullptr;
};

}  // namespace widgets
