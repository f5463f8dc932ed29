#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace velmora {

// Loading a source bundle failed; `file` names the file, or the directory when it is missing.
class ZareveSourceFormatException : public std::runtime_error {
public:
    ZareveSourceFormatException(const QString& file, const QString& message);
    const QString& file() const { return _file; }
    const QString& message() const { return _message; }

private:
    QString _file;
    QString _message;
};

// The columns of one file's header in their order, with each column's position found once;
// every row of the file shares one.
class ZareveColumns {
public:
    explicit ZareveColumns(QStringList names);
    const QStringList& names() const { return _names; }
    // The column's position, or -1 when the header has no such column.
    qsizetype positionOf(const QString& column) const { return _positions.value(column, -1); }

private:
    QStringList _names;
    QHash<QString, qsizetype> _positions;
};

// One data record of a source file; `row` counts the header as 1.
struct ZareveSourceRow {
    QString file;
    int row = 0;
    std::shared_ptr<const ZareveColumns> columns;
    // One text per header column, in the header's order.
    QStringList values;

    // The column's text, or the empty text when the row has no such column.
    QString value(const QString& column) const {
        const qsizetype at = columns ? columns->positionOf(column) : -1;
        return at < 0 ? QString() : values.value(at);
    }
};

// The seven files of one practice release, parsed.
struct ZareveSourceBundle {
    QList<ZareveSourceRow> release;
    QList<ZareveSourceRow> resources;
    QList<ZareveSourceRow> relations;
    QList<ZareveSourceRow> rules;
    QList<ZareveSourceRow> evidenceDocuments;
    QList<ZareveSourceRow> evidenceSections;
    QList<ZareveSourceRow> bindings;

    // Reads the directory's files on a worker; throws ZareveSourceFormatException.
    static QCoro::Task<ZareveSourceBundle> load(QString directory);
    // Parses one file's bytes under its contract; throws ZareveSourceFormatException.
    static QList<ZareveSourceRow> readFile(const QString& fileName, const QByteArray& bytes);
};

}  // namespace velmora
