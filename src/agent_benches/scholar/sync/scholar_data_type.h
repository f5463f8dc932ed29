#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace models {
struct SubjectDownloadVO;
}

namespace scenario {

// What one research data type takes from one download bundle: a row of text cells per record
// under the type's header, and each row's record key (also its first cell), in the same order.
struct ScholarTypeRows {
    QStringList columns;
    QList<QStringList> rows;
    QStringList keys;

    bool isEmpty() const { return rows.isEmpty(); }
};

// One of the nine fixed research data types into which a subject's download is split.
class ScholarDataType {
public:
    using RowsOf = QList<QStringList> (*)(const models::SubjectDownloadVO&);

    const QString& name() const { return _name; }
    const QStringList& columns() const { return _columns; }
    // Whether the batch writer splits the rows into one batch per title (quiz and summary).
    bool named() const;
    ScholarTypeRows extract(const models::SubjectDownloadVO& bundle) const;

    // The nine types in processing order: quiz, summary, heart, sleep, spo2, hrv, step,
    // temperature, bloodPressure.
    static const QList<ScholarDataType>& all();
    static const ScholarDataType& quiz();
    static const ScholarDataType& summary();
    static const ScholarDataType& heart();
    static const ScholarDataType& sleep();
    static const ScholarDataType& spo2();
    static const ScholarDataType& hrv();
    static const ScholarDataType& step();
    static const ScholarDataType& temperature();
    static const ScholarDataType& bloodPressure();

    ScholarDataType(QString name, QStringList columns, RowsOf rowsOf);

private:
    QString _name;
    QStringList _columns;
    RowsOf _rowsOf;
};

}  // namespace scenario
