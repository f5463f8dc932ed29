#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"

namespace models {

// One column of a server table: its label and the property key of its cells.
struct TableHeader {
    QString label;
    QString prop;

    static TableHeader fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const TableHeader&) const = default;
};

// One cell of a server table row; the value is any JSON value, null allowed.
struct TableGrid {
    QString prop;
    framework::Json value;

    static TableGrid fromJson(const framework::Json& j);
    static TableGrid fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    bool operator==(const TableGrid&) const = default;
};

// One row of a server table. "grids" is required; "id" defaults to 0.
struct TableRow {
    qint64 id = 0;
    QList<TableGrid> grids;

    // The value of the first cell whose prop is `prop`; null when none matches. Lookups in the
    // order of the cells (a table read column by column) cost one comparison each.
    const framework::Json& getValue(const QString& prop) const;

    static TableRow fromJson(const framework::Json& j);
    static TableRow fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    bool operator==(const TableRow&) const = default;

private:
    // Where the next lookup starts looking, and whether every prop is distinct (found at the
    // first lookup); no part of the value.
    struct Cursor {
        mutable qsizetype next = 0;
        mutable std::optional<bool> distinct;
        mutable qsizetype checkedSize = -1;  // a row whose cells were added or removed checks again
        bool operator==(const Cursor&) const { return true; }
    };
    Cursor _cursor;
};

}  // namespace models
