#pragma once

#include <QHashFunctions>
#include <QString>

namespace models {

// One column of a wide table. Equal, and hashed, by `key` alone.
struct ExportColumn {
    QString key;  // the key of the cell in every row's values
    QString displayName;
    QString category;

    bool operator==(const ExportColumn& other) const { return key == other.key; }
};

inline size_t qHash(const ExportColumn& column, size_t seed = 0) { return qHash(column.key, seed); }

}  // namespace models
