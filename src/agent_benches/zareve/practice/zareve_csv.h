#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace velmora {

// The header contract of one practice source file.
struct ZareveCsvContract {
    QString fileName;
    QStringList requiredColumns;
    QStringList optionalColumns;

    // The required columns followed by the optional ones.
    QStringList headers() const { return requiredColumns + optionalColumns; }
};

// The seven contracts in the order the files are read: release, resources, relations, rules,
// evidence documents, evidence sections, bindings.
const QList<ZareveCsvContract>& zareveCsvContracts();

// Splits text into records: "," between fields, '"' around a quoted field (a doubled one inside
// is one quote mark), exactly one LF ends a record and a CR is data. A quote inside an unquoted
// field is data, and text after a closing quote joins the field. An LF at the very end adds no
// record; an empty line inside is a record of one empty field.
QList<QStringList> readZareveCsvRecords(QStringView text);

}  // namespace velmora
