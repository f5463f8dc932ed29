#include "framework/data/sqlite/sqlite_statement.h"

#include <gtest/gtest.h>

#include "support/print_to.h"
#include "support/temp_dir_fixture.h"

namespace {

class SqliteStatementTest : public testing_support::TempDirTest {};

// A stored text reads back as it was written, a leading U+FEFF included, through the row reader
// and the column reader alike; what was read, stored again, reads back the same.
TEST_F(SqliteStatementTest, TextsReadBackWithEveryCharacterTwiceOver) {
    const QString bom(QChar(0xFEFF));
    const QString texts[] = {
        bom + QStringLiteral("备注"), bom,      bom + bom, QStringLiteral("a") + bom,
        QStringLiteral("plain"),      QString()};
    SQLite::Database db(path(QStringLiteral("texts.db")).toStdString(),
                        SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT NOT NULL)");
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        framework::execSql(db, "DELETE FROM notes");
        framework::execSql(db, "INSERT INTO notes (body) VALUES (?)", text);
        const QString once = framework::selectRows(db, "SELECT body FROM notes")
                                 .value(0)
                                 .value(QStringLiteral("body"))
                                 .toString();
        EXPECT_EQ(once, text);

        framework::execSql(db, "UPDATE notes SET body = ?", once);
        SQLite::Statement query(db, "SELECT body FROM notes");
        ASSERT_TRUE(query.executeStep());
        EXPECT_EQ(framework::sqliteText(query.getColumn(0)), text);
    }
}

}  // namespace
