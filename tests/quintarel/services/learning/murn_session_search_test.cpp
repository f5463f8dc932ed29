#include "quintarel/services/learning/murn_session_search.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QUuid>

#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_session_repository.h"
#include "quintarel/services/learning/fts_query.h"
#include "quintarel/support/murn_db_fixture.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {
namespace {

using testing_support::LogCapture;
using testing_support::runTask;

const QString kMurnText = QStringLiteral("42");
const QString kOtherMurnText = QStringLiteral("43");

class MurnSessionSearchTest : public quintarel_testing::MurnDbTest {
protected:
    void SetUp() override {
        MurnDbTest::SetUp();
        migrateAndServe();
    }
    void migrateAndServe() {
        MurnDbMigration::run(*db);
        repository = std::make_shared<MurnSessionRepository>(db);
        service = std::make_unique<MurnSessionSearch>(repository);
    }

    // A session titled with its own id, last active at `lastActive`, holding `messages`.
    QString session(const QString& id, qint64 lastActive, const QStringList& messages,
                    const QString& murnId = kMurnText) {
        db->execute(
            "INSERT INTO murn_sessions (id, murn_id, title, created_at, last_active_at) "
            "VALUES (?, ?, ?, 0, ?)",
            id, murnId, id, lastActive);
        for (const QString& content : messages) {
            db->execute(
                "INSERT INTO murn_messages (id, session_id, murn_id, role, content, created_at) "
                "VALUES (?, ?, ?, 'user', ?, ?)",
                QUuid::createUuid().toString(), id, murnId, content, lastActive);
        }
        return id;
    }
    QStringList titles(const QString& query, int limit = 10, std::optional<QString> exclude = {}) {
        QStringList found;
        for (const ExperienceSummary& s :
             runTask(service->search(kMurnText, query, limit, exclude))) {
            found.append(s.displayTitle());
        }
        return found;
    }

    std::shared_ptr<MurnSessionRepository> repository;
    std::unique_ptr<MurnSessionSearch> service;
};

TEST_F(MurnSessionSearchTest, WordsInsideIdeographRunsAndLatinInAnyCaseAreFound) {
    session("s1", 1, {"患者血糖控制不佳，建议调整胰岛素剂量"});
    session("s2", 2, {"复查HbA1c，控制方案待定"});
    session("s3", 3, {"血糖偏高，HbA1c 8.1%，调整控制方案"});
    session("other", 4, {"血糖控制 HbA1c 控制方案"}, kOtherMurnText);
    EXPECT_EQ(titles("血糖控制"), QStringList{"s1"});
    EXPECT_EQ(titles("胰岛素"), QStringList{"s1"});
    EXPECT_EQ(titles("血糖"), (QStringList{"s3", "s1"}));
    EXPECT_EQ(titles("hba1c"), (QStringList{"s3", "s2"}));
    EXPECT_EQ(titles("血糖 HbA1c 控制方案"), QStringList{"s3"});
    EXPECT_EQ(titles("血糖 (HbA1c) 控制方案?!"), QStringList{"s3"});
}

TEST_F(MurnSessionSearchTest, OperatorWordsAndSyntaxAreSearchedAsPlainText) {
    session("not", 1, {"do NOT stop insulin"});
    session("content", 2, {"the content of x and y"});
    const char* queries[] = {"NOT",       "AND OR", "\"insulin\"", "x*",  "content:x",
                             "NEAR(a b)", "^stop",  "-insulin",    "a OR"};
    LogCapture log;
    for (const char* query : queries) EXPECT_NO_THROW(titles(query)) << query;
    EXPECT_FALSE(log.contains("search failed"));
    EXPECT_EQ(titles("NOT"), QStringList{"not"});
    EXPECT_EQ(titles("\"insulin\""), QStringList{"not"});
    EXPECT_EQ(titles("content:x"), QStringList{"content"});
    EXPECT_TRUE(titles("AND OR").isEmpty());
}

TEST_F(MurnSessionSearchTest, MoreMatchingMessagesRankFirstThenMoreRecentActivity) {
    session("two-old", 100, {"胰岛素泵", "胰岛素剂量"});
    session("one-new", 300, {"胰岛素"});
    session("one-old", 200, {"胰岛素"});
    session("none", 400, {"饮食建议"});
    EXPECT_EQ(titles("胰岛素"), (QStringList{"two-old", "one-new", "one-old"}));
    EXPECT_EQ(titles("胰岛素", 2), (QStringList{"two-old", "one-new"}));
    EXPECT_EQ(titles("胰岛素", 10, "one-new"), (QStringList{"two-old", "one-old"}));
}

TEST_F(MurnSessionSearchTest, ShortTermsMatchTheStoredTextWithinTheMurn) {
    session("s1", 1, {"血糖偏高", "饮食"});
    session("s2", 2, {"血压正常 ab_c"});
    session("s3", 3, {"血糖与血压"});
    session("other", 4, {"血糖"}, kOtherMurnText);
    EXPECT_EQ(titles("血糖"), (QStringList{"s3", "s1"}));
    EXPECT_EQ(titles("血糖 血压"), QStringList{"s3"});
    EXPECT_EQ(titles("AB"), QStringList{"s2"});  // ASCII case-insensitive
    EXPECT_EQ(titles("b c"), QStringList{"s2"});
}

// A term of one or two characters matches a message holding it, ASCII letters in either case,
// and nothing else: characters between its two break it, and so does their order.
TEST_F(MurnSessionSearchTest, ShortTermsMatchWhereTheContentHoldsThemAndNowhereElse) {
    struct Case {
        const char* content;
        const char* query;
        bool found;
    } cases[] = {
        {"血糖偏高", "血", true},
        {"血糖偏高", "糖偏", true},
        {"血糖偏高", "高血", false},
        {"血-糖", "血糖", false},
        {"复查CT检查", "ct", true},
        {"复查CT检查", "T检", true},
        {"a,b", "ab", false},
        {"a,b", "a", true},
        {"HbA1c 偏高", "1C", true},
        {"HbA1c 偏高", "bA1 偏", true},
        {"血糖和血压", "血糖 血压", true},
        {"血糖和血压", "血糖 血脂", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString id = QStringLiteral("s%1").arg(n++);
        session(id, n, {QString::fromUtf8(c.content)});
        EXPECT_EQ(titles(QString::fromUtf8(c.query)).contains(id), c.found)
            << c.content << " / " << c.query;
    }
    db->execute("DELETE FROM murn_messages WHERE content = '血糖偏高'");
    EXPECT_FALSE(titles(QStringLiteral("糖偏")).contains(QStringLiteral("s0")));
    db->execute("UPDATE murn_messages SET content = '血脂正常' WHERE session_id = 's7'");
    EXPECT_EQ(titles(QStringLiteral("血脂")), QStringList{"s7"});
    EXPECT_TRUE(repository->isIndexInStep());
}

// Before: short terms were looked for in the Murn's newest 20,000 messages only.
TEST_F(MurnSessionSearchTest, AShortTermFindsAMessageBehindTwentyThousandNewerOnes) {
    session("oldest", 1, {"血糖偏高"});
    db->execute("BEGIN");
    session("newer", 2, QStringList(20000, QStringLiteral("饮食建议")));
    db->execute("COMMIT");
    EXPECT_EQ(titles(QStringLiteral("血糖")), QStringList{"oldest"});
    EXPECT_EQ(titles(QStringLiteral("饮食")), QStringList{"newer"});
}

// The plain statement: every matching message of the Murn's sessions grouped per session.
QStringList plainRanking(velmora::AccountDatabase& db, const QString& murnId,
                         const QString& expression, int limit) {
    QStringList ids;
    for (const auto& row :
         db.query("SELECT m.session_id, s.title AS session_title, s.last_active_at, "
                  "m.content AS excerpt_raw, COUNT(*) AS match_count FROM murn_messages_fts "
                  "JOIN murn_messages m ON m.rowid = murn_messages_fts.rowid "
                  "JOIN murn_sessions s ON s.id = m.session_id "
                  "WHERE s.murn_id = ? AND murn_messages_fts MATCH ? GROUP BY m.session_id "
                  "ORDER BY match_count DESC, s.last_active_at DESC LIMIT ?",
                  murnId, expression, limit)) {
        ids.append(row.value("session_id").toString());
    }
    return ids;
}

TEST_F(MurnSessionSearchTest, RankingEqualsThePlainGroupingBelowTheWindow) {
    const QStringList words = {"血糖控制",  "胰岛素",   "降糖药",   "糖化血红蛋白", "insulin",
                               "Metformin", "复诊计划", "饮食管理", "运动处方",     "低血糖"};
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        openFile(QStringLiteral("corpus%1.db").arg(seed));
        migrateAndServe();
        QRandomGenerator random(seed);
        for (int s = 0; s < 40; ++s) {
            QStringList messages;
            for (int m = random.bounded(1, 6); m > 0; --m) {
                QString text = QStringLiteral("记录");
                for (int w = random.bounded(1, 4); w > 0; --w) {
                    text += words[random.bounded(words.size())] + u'，';
                }
                messages.append(text);
            }
            session(QStringLiteral("s%1").arg(s), 1000 + s * 7 % 40 * 10 + s, messages,
                    random.bounded(4) == 0 ? kOtherMurnText : kMurnText);
        }
        for (int q = 0; q < 20; ++q) {
            QString query = words[random.bounded(words.size())];
            if (random.bounded(2) == 0) query += u' ' + words[random.bounded(words.size())];
            const int limit = random.bounded(1, 8);
            EXPECT_EQ(titles(query, limit), plainRanking(*db, kMurnText, query, limit))
                << query.toStdString();
        }
    }
}

TEST_F(MurnSessionSearchTest, RankingLooksAtTheNewestThousandMatchesOnly) {
    session("oldest", 1, {"胰岛素", "胰岛素"});
    db->execute("BEGIN");
    session("newer", 2, QStringList(MurnSessionRepository::kRankingWindow - 1, "胰岛素剂量"));
    session("newest", 3, {"胰岛素泵"});
    db->execute("COMMIT");
    // The window holds the newest message and 999 of "newer"; "oldest" lies behind it.
    EXPECT_EQ(titles("胰岛素"), (QStringList{"newer", "newest"}));
    EXPECT_EQ(titles("胰岛素泵"), QStringList{"newest"});
}

TEST_F(MurnSessionSearchTest, WrittenTurnsAreCountedIndexedAndKeptInStepOnChange) {
    const QString first = runTask(service->getOrCreateSessionId(kMurnText));
    const QString second = runTask(service->getOrCreateSessionId(kMurnText));
    EXPECT_NE(first, second);
    runTask(service->writeMessage(kMurnText, "调整胰岛素剂量吗", "user", first));
    runTask(service->writeMessage(kMurnText, "建议先复查", "assistant", first));
    EXPECT_EQ(column("SELECT message_count || ':' || (title IS NULL) || ':' || status FROM "
                     "murn_sessions ORDER BY message_count DESC"),
              (QStringList{"2:1:idle", "0:1:idle"}));
    EXPECT_EQ(column("SELECT s.last_active_at = MAX(m.created_at) FROM murn_sessions s "
                     "JOIN murn_messages m ON m.session_id = s.id GROUP BY s.id"),
              QStringList{"1"});
    EXPECT_EQ(runTask(service->search(kMurnText, "胰岛素", 3)).size(), 1);
    EXPECT_TRUE(runTask(service->search(kMurnText, "胰岛素", 3, first)).isEmpty());

    db->execute("UPDATE murn_messages SET content = '改用口服药' WHERE role = 'user'");
    EXPECT_TRUE(runTask(service->search(kMurnText, "胰岛素", 3)).isEmpty());
    EXPECT_EQ(runTask(service->search(kMurnText, "口服药", 3)).size(), 1);
}

// The caller keeps what could not be written: a failure reaches it, a full disk in words.
TEST_F(MurnSessionSearchTest, AFailedWriteIsLoggedAndReachesTheCallerAFullDiskInWords) {
    const QString sessionId = runTask(service->getOrCreateSessionId(kMurnText));
    const qint64 pages = db->query("PRAGMA page_count").first().value("page_count").toLongLong();
    const struct {
        const char* name;
        QString session;
        const char* limit;  // the file's page limit during the write
        std::optional<QString> told;
    } cases[] = {
        {"a session that does not exist", QStringLiteral("no-such-session"), "1073741823",
         std::nullopt},
        {"a full disk", sessionId, nullptr, QStringLiteral("磁盘空间已满")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string limit =
            "PRAGMA max_page_count = " + (c.limit ? std::string(c.limit) : std::to_string(pages));
        db->query(limit.c_str());
        LogCapture log;
        const QString longText(20000, u'长');
        try {
            runTask(service->writeMessage(kMurnText, longText, "user", c.session));
            ADD_FAILURE() << "the write did not fail";
        } catch (const std::exception& e) {
            const QString what = QString::fromUtf8(e.what());
            if (c.told) {
                EXPECT_TRUE(what.contains(*c.told)) << e.what();
                EXPECT_TRUE(what.contains(QFileInfo(db->path()).absolutePath())) << e.what();
            }
        }
        EXPECT_TRUE(log.contains("SessionFTSService: writeMessage failed"));
        EXPECT_EQ(count("murn_messages"), 0);
    }
    db->query("PRAGMA max_page_count = 1073741823");
    runTask(service->writeMessage(kMurnText, "空间回来了", "user", sessionId));
    EXPECT_EQ(count("murn_messages"), 1);
}

TEST_F(MurnSessionSearchTest, NothingSearchableGivesAnEmptyListWithoutTouchingTheIndex) {
    session("s1", 1, {"## 标题 胰岛素"});
    LogCapture log;
    EXPECT_TRUE(titles("## 胰岛素").isEmpty());
    EXPECT_TRUE(log.contains("SessionFTSService: skip structured prompt search"));
    EXPECT_TRUE(titles("？！").isEmpty());
    EXPECT_TRUE(titles("   ").isEmpty());
}

TEST_F(MurnSessionSearchTest, SummariesCarryTitlesExcerptsAndTimes) {
    const qint64 march7 = QDateTime(QDate(2024, 3, 7), QTime(15, 0)).toMSecsSinceEpoch();
    const QString longText = QString(300, u'x') + "胰岛素" + QString(200, u'y');
    struct Row {
        const char* id;
        std::optional<QString> title;
        QString shown;
    } rows[] = {
        {"a", std::nullopt, "2024-03-07 的对话"},
        {"b", QString(""), "2024-03-07 的对话"},
        {"c", QString("  "), "  "},
        {"d", QString("ext:123 门诊 随访 "), "门诊 随访"},
        {"e", QString("ext:123"), "2024-03-07 的对话"},
        {"f", QString("ext:123 "), "2024-03-07 的对话"},
        {"g", QString("查房"), "查房"},
    };
    int offset = 0;
    for (const Row& row : rows) {
        db->execute(
            "INSERT INTO murn_sessions (id, murn_id, title, created_at, last_active_at) "
            "VALUES (?, ?, ?, 0, ?)",
            QString(row.id), kMurnText, row.title, march7 + offset++);
        db->execute(
            "INSERT INTO murn_messages (id, session_id, murn_id, role, content, created_at) "
            "VALUES (?, ?, ?, 'user', ?, 0)",
            QString(row.id), QString(row.id), kMurnText, "  " + longText + "  ");
    }
    const QList<ExperienceSummary> found = runTask(service->search(kMurnText, "胰岛素", 10));
    ASSERT_EQ(found.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const Row& row = rows[6 - i];  // the latest activity first
        EXPECT_EQ(found[i].displayTitle(), row.shown) << row.id;
        EXPECT_EQ(found[i].excerpt, "…" + longText.mid(250, 200) + "…");
        EXPECT_EQ(found[i].lastActiveAt.toMSecsSinceEpoch(), march7 + 6 - i);
    }
}

TEST_F(MurnSessionSearchTest, TheContextBlockHasSevenLinesForOneSummary) {
    EXPECT_EQ(MurnSessionSearch::buildExperienceContextBlock({}), "");
    const ExperienceSummary summary{.sessionTitle = "查房",
                                    .excerpt = "血糖控制不佳",
                                    .lastActiveAt = QDateTime::currentDateTime()};
    const QString block = MurnSessionSearch::buildExperienceContextBlock({summary});
    EXPECT_EQ(block.split('\n'),
              (QStringList{"<memory-context>", "以下是与当前问题相关的历史经验，供参考：", "",
                           "### 查房", "血糖控制不佳", "", "</memory-context>"}));
}

TEST_F(MurnSessionSearchTest, RebuildRunsOnlyWhenTheIndexIsOutOfStep) {
    session("s1", 1, {"胰岛素剂量"});
    {
        LogCapture log;
        runTask(service->rebuildIndex());
        EXPECT_TRUE(log.contains("SessionFTSService: FTS5 index in step"));
        EXPECT_FALSE(log.contains("rebuilt"));
    }
    db->execute("DROP TRIGGER murn_messages_ai");
    session("s2", 2, {"胰岛素泵"});
    db->execute(
        "CREATE TRIGGER murn_messages_ai AFTER INSERT ON murn_messages BEGIN "
        "INSERT INTO murn_messages_fts(rowid, content) VALUES (new.rowid, new.content); END");
    EXPECT_EQ(titles("胰岛素"), QStringList{"s1"});
    {
        LogCapture log;
        runTask(service->rebuildIndex());
        EXPECT_TRUE(log.contains("SessionFTSService: FTS5 index rebuilt"));
    }
    EXPECT_EQ(titles("胰岛素"), (QStringList{"s2", "s1"}));

    db->execute("DROP TABLE murn_messages_fts");
    LogCapture log;
    EXPECT_NO_THROW(runTask(service->rebuildIndex()));
    EXPECT_TRUE(log.contains("SessionFTSService: rebuildIndex failed (non-fatal)"));
}

TEST_F(MurnSessionSearchTest, AFailedSearchLogsTheQueryLengthButNeverItsText) {
    db->execute("DROP TABLE murn_messages_fts");
    LogCapture log;
    EXPECT_TRUE(runTask(service->search(kMurnText, "胰岛素剂量", 3)).isEmpty());
    EXPECT_TRUE(log.contains("SessionFTSService: search failed for query length=5"));
    EXPECT_FALSE(log.lines().join('\n').contains("胰岛素"));
}

TEST_F(MurnSessionSearchTest, EarlierSessionsComeBackAsOneBlockWithoutTheCurrentChat) {
    velmora::SessionFTSService* search = service.get();  // as the conversation loop sees it
    const QString earlier = runTask(search->getOrCreateSessionId(QStringLiteral("42")));
    runTask(search->writeMessage(QStringLiteral("42"), QStringLiteral("高血压患者的随访计划"),
                                 QStringLiteral("user"), earlier));
    const QString current = runTask(search->getOrCreateSessionId(QStringLiteral("42")));
    EXPECT_NE(current, earlier);
    runTask(search->writeMessage(QStringLiteral("42"), QStringLiteral("随访计划讨论"),
                                 QStringLiteral("user"), current));

    const QString block = runTask(search->searchExperienceBlock(
        QStringLiteral("42"), QStringLiteral("随访计划"), 3, current));
    EXPECT_TRUE(block.startsWith(QStringLiteral("<memory-context>")));
    EXPECT_TRUE(block.contains(QStringLiteral("高血压患者的随访计划")));
    EXPECT_EQ(block.count(QStringLiteral("### ")), 1);
    EXPECT_TRUE(runTask(search->searchExperienceBlock(QStringLiteral("43"),
                                                      QStringLiteral("随访计划"), 3, std::nullopt))
                    .isEmpty());
}

}  // namespace
}  // namespace quintarel
