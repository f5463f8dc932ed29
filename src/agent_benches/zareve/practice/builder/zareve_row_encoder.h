#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace SQLite {
class Statement;
}

namespace velmora {

struct ZareveSourceRow;

// One value as a statement binds it: NULL, an integer or UTF-8 text.
struct ZareveCell {
    enum class Kind { null, integer, text };
    Kind kind = Kind::null;
    int64_t integer = 0;
    std::string text;
};

// One row's values for one statement, by position.
using ZareveCells = std::vector<ZareveCell>;

// Builds one row's cells from its source texts, converting them as the columns need. Needs no
// connection, so it can run on any thread.
class ZareveRowEncoder {
public:
    explicit ZareveRowEncoder(const ZareveSourceRow& row);

    ZareveRowEncoder& text(const QString& value);
    ZareveRowEncoder& asWritten(const QString& column);
    ZareveRowEncoder& nullIfEmpty(const QString& column);
    // An integer, or NULL when the text reads as none (a NOT NULL column then refuses it).
    ZareveRowEncoder& integer(const QString& column);
    ZareveRowEncoder& integer(int64_t value);
    // The JSON in its canonical form, or NULL when the text is not JSON.
    ZareveRowEncoder& canonical(const QString& column);
    // The elements of a JSON list as texts joined by one blank; empty for anything else.
    ZareveRowEncoder& listText(const QString& column);
    ZareveRowEncoder& null();
    // The column's text, then `givenHash`, or when that is empty the text's section hash, taken
    // from the UTF-8 made for the text.
    ZareveRowEncoder& textAndHash(const QString& column, const QString& givenHash);

    ZareveCells take() { return std::move(_cells); }

private:
    const ZareveSourceRow& _row;
    ZareveCells _cells;
};

// Binds the cells by position, without copying their texts, and runs the statement.
void insertZareveCells(SQLite::Statement& statement, const ZareveCells& cells);

}  // namespace velmora
