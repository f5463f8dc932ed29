#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace models {
struct SubjectDownloadVO;
}

namespace agent_benches {

// What one research data type takes from one download bundle, which must outlive it: each
// record's key (also the first cell of its row) and, on demand, its row of text cells under the
// type's header. Rows are built only when asked for: a re-sync mostly finds every key known.
struct ScholarTypeRows {
    QStringList columns;
    QStringList keys;
    // Record i's row, built on each call.
    std::function<QStringList(qsizetype)> rowAt;

    qsizetype size() const { return keys.size(); }
    bool isEmpty() const { return keys.isEmpty(); }
    // Every record's row, in order.
    QList<QStringList> rows() const;
};

// One of the nine fixed research data types into which a subject's download is split.
class ScholarDataType {
public:
    using RowsOf = ScholarTypeRows (*)(const QStringList& columns,
                                       const models::SubjectDownloadVO&);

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

}  // namespace agent_benches
