// Message text through the short-term tokenizer into a real FTS5 index: whatever the bytes, the
// text is indexed, and each of its first pairs of adjacent kept characters and each kept
// character (as the query builder quotes them) find it, ASCII letters in either case.
#include <sqlite3.h>

#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "quintarel/data/murn_short_term_tokenizer.h"

namespace {

sqlite3* shortTermIndex() {
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        sqlite3_open(":memory:", &opened);
        fuzzing::check(quintarel::registerShortTermTokenizer(opened), "the tokenizer registers");
        sqlite3_exec(opened,
                     "CREATE VIRTUAL TABLE t USING fts5(content, tokenize='murn_short_terms', "
                     "detail='none')",
                     nullptr, nullptr, nullptr);
        return opened;
    }();
    return db;
}

bool kept(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
           (u >= u'0' && u <= u'9');
}

bool finds(sqlite3* db, const QString& term) {
    sqlite3_stmt* statement = nullptr;
    fuzzing::check(sqlite3_prepare_v2(db, "SELECT rowid FROM t WHERE t MATCH ?", -1, &statement,
                                      nullptr) == SQLITE_OK,
                   "the query prepares");
    const QByteArray expression = (u'"' + term + u'"').toUtf8();
    sqlite3_bind_text(statement, 1, expression.constData(), int(expression.size()),
                      SQLITE_TRANSIENT);
    const int step = sqlite3_step(statement);
    fuzzing::check(step == SQLITE_ROW || step == SQLITE_DONE, "the query runs");
    sqlite3_finalize(statement);
    return step == SQLITE_ROW;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sqlite3* db = shortTermIndex();
    sqlite3_exec(db, "DELETE FROM t", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t(rowid, content) VALUES (1, ?)", -1, &insert, nullptr);
    // The raw bytes, valid UTF-8 or not, as the trigger hands stored text to the tokenizer.
    sqlite3_bind_text(insert, 1, reinterpret_cast<const char*>(data), int(size), SQLITE_STATIC);
    fuzzing::check(sqlite3_step(insert) == SQLITE_DONE, "any text is indexed");
    sqlite3_finalize(insert);

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (text.toUtf8() != QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))) return 0;
    int checked = 0;
    for (qsizetype i = 0; i < text.size() && checked < 16; ++i) {
        if (!kept(text[i])) continue;
        fuzzing::check(finds(db, text.sliced(i, 1).toUpper()), "a kept character finds its text");
        if (i + 1 < text.size() && kept(text[i + 1]))
            fuzzing::check(finds(db, text.sliced(i, 2).toLower()), "a pair finds its text");
        ++checked;
    }
    return 0;
}
