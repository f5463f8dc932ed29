// A chat message turned into the history search's statement parts: whatever the text, the
// sanitised query keeps only ideographs, ASCII letters, digits and single spaces within its
// limits, and FTS5 accepts the match expression as plain quoted strings (never as syntax).
#include <sqlite3.h>

#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "quintarel/services/learning/fts_query.h"

namespace {

sqlite3* trigramIndex() {
    static sqlite3* db = [] {
        sqlite3* opened = nullptr;
        sqlite3_open(":memory:", &opened);
        sqlite3_exec(opened,
                     "CREATE VIRTUAL TABLE t USING fts5(content, tokenize='trigram');"
                     "INSERT INTO t VALUES ('患者血糖控制不佳 HbA1c NOT AND OR NEAR');",
                     nullptr, nullptr, nullptr);
        return opened;
    }();
    return db;
}

bool allowed(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
           (u >= u'0' && u <= u'9') || u == u' ';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    quintarel::shouldSkipFtsSearch(text);
    const QString sanitized = quintarel::sanitizeFtsQuery(text);
    fuzzing::check(sanitized.size() <= 120, "at most 120 characters");
    fuzzing::check(sanitized == sanitized.trimmed(), "trimmed");
    fuzzing::check(!sanitized.contains(QStringLiteral("  ")), "single spaces");
    fuzzing::check(sanitized.isEmpty() || sanitized.split(u' ').size() <= 12, "at most 12 terms");
    for (QChar c : sanitized) fuzzing::check(allowed(c), "only kept characters");
    quintarel::buildExcerpt(text, text);

    const quintarel::FtsQuery query = quintarel::buildFtsQuery(sanitized);
    if (query.matchExpression.isEmpty()) return 0;
    sqlite3_stmt* statement = nullptr;
    fuzzing::check(sqlite3_prepare_v2(trigramIndex(), "SELECT rowid FROM t WHERE t MATCH ?", -1,
                                      &statement, nullptr) == SQLITE_OK,
                   "the statement prepares");
    const QByteArray expression = query.matchExpression.toUtf8();
    sqlite3_bind_text(statement, 1, expression.constData(), int(expression.size()),
                      SQLITE_TRANSIENT);
    int step = SQLITE_ROW;
    while (step == SQLITE_ROW) step = sqlite3_step(statement);
    sqlite3_finalize(statement);
    fuzzing::check(step == SQLITE_DONE, "FTS5 reads the expression as quoted strings");
    return 0;
}
