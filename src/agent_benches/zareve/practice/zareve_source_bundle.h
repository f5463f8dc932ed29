#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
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

// One data record of a source file; `row` counts the header as 1.
struct ZareveSourceRow {
    QString file;
    int row = 0;
    QHash<QString, QString> values;

    // The column's text, or the empty text when the row has no such column.
    QString value(const QString& column) const { return values.value(column); }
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
