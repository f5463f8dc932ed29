#include "agent/dataset/dataset_console.h"

#include <gtest/gtest.h>

#include "agent/dataset/scripts/dataset_text_chunking.h"
#include "agent/dataset/scripts/rewrite_info.h"
#include "support/print_to.h"

namespace {

using agent::DatasetFilter;

std::shared_ptr<models::PreTrainTextJson> text(const QString& value) {
    auto row = std::make_shared<models::PreTrainTextJson>();
    row->text = value;
    return row;
}

models::DatasetRows texts(int count) {
    models::DatasetRows rows;
    for (int i = 1; i <= count; ++i) rows.append(text(QStringLiteral("第%1条").arg(i)));
    return rows;
}

QString textOf(const std::shared_ptr<models::DatasetMessage>& row) {
    return static_cast<const models::PreTrainTextJson&>(*row).text.value_or(QString());
}

TEST(DatasetConsoleTest, PagesSliceTheListAndTheMatchList) {
    agent::DatasetConsole console;
    console.replaceRows(texts(45));
    EXPECT_EQ(console.format(), models::PreTrainTextJson::kType);
    struct Case {
        qint64 page;
        DatasetFilter filter;
        qint64 firstIndex, size, total, current, shown;
    };
    const QList<Case> cases = {
        {3, {}, 40, 20, 45, 3, 5},
        {1, {{}, {}, {}, QStringLiteral("第4")}, 0, 7, 7, 1, 7},  // 第4, 第40..第45
        {1, {{}, {}, {}, QStringLiteral("无此词")}, 0, 20, 0, 1, 0},
        // The length filter on: the keywords do not narrow it.
        {1,
         {QStringLiteral("text"), QStringLiteral("4"), QStringLiteral("4"),
          QStringLiteral("无此词")},
         0,
         20,
         36,
         1,
         20},
    };
    for (const Case& c : cases) {
        const agent::DatasetPage& page = console.refreshData(c.page, c.filter);
        EXPECT_EQ(page.firstIndex, c.firstIndex) << c.filter.keywords.toStdString();
        EXPECT_EQ(page.size, c.size) << c.filter.keywords.toStdString();
        EXPECT_EQ(page.total, c.total);
        EXPECT_EQ(page.current, c.current);
        EXPECT_EQ(page.rows.size(), c.shown);
    }
    QString toast;
    const agent::DatasetPage& page =
        console.refreshData(1,
                            {QStringLiteral("text"), QStringLiteral("10"), QStringLiteral("abc"),
                             QStringLiteral("第4")},
                            &toast);
    EXPECT_EQ(toast, QStringLiteral("请输入数字"));
    EXPECT_EQ(page.total, 7) << "only the keywords filter";
}

TEST(DatasetConsoleTest, AnEditInPlaceIsSeenByTheNextSearch) {
    agent::DatasetConsole console;
    console.replaceRows(texts(3));
    const DatasetFilter filter{{}, {}, {}, QStringLiteral("新")};
    EXPECT_EQ(console.refreshData(1, filter).total, 0);
    static_cast<models::PreTrainTextJson&>(*console.rows()[1]).text = QStringLiteral("新的");
    console.rowsEdited();
    EXPECT_EQ(console.refreshData(1, filter).total, 1);
}

TEST(DatasetConsoleTest, DeletionRemovesTheFirstEqualRow) {
    agent::DatasetConsole console;
    models::DatasetRows rows = texts(3);
    rows.append(text(QStringLiteral("第1条")));
    console.replaceRows(rows);
    EXPECT_TRUE(console.removeFirstEqual(*text(QStringLiteral("第1条"))));
    ASSERT_EQ(console.rows().size(), 3);
    EXPECT_EQ(textOf(console.rows().front()), QStringLiteral("第2条"));
    EXPECT_FALSE(console.removeFirstEqual(*text(QStringLiteral("无"))));

    console.refreshData(1, {{}, {}, {}, QStringLiteral("第2")});
    EXPECT_TRUE(console.removeShownPage());
    EXPECT_EQ(console.rows().size(), 2);
    console.refreshData(1, {{}, {}, {}, QStringLiteral("无此词")});
    EXPECT_FALSE(console.removeShownPage());
}

TEST(DatasetConsoleTest, ConversionTakesOnlyTheListedPairs) {
    for (const auto& [from, to, ok] : {std::tuple{0, 1, true},
                                       {1, 30, true},
                                       {10, 11, true},
                                       {10, 12, true},
                                       {10, 30, true},
                                       {11, 10, true},
                                       {12, 10, true},
                                       {12, 11, false},
                                       {10, 10, false},
                                       {30, 10, false}}) {
        EXPECT_EQ(agent::DatasetConsole::conversionAccepted(from, to), ok) << from << "->" << to;
    }
    agent::DatasetConsole console;
    console.replaceRows(texts(2));
    console.convertAll(models::EmbeddingChunk::kType);
    EXPECT_EQ(console.format(), 30);
    ASSERT_EQ(console.rows().size(), 2);
    EXPECT_EQ(static_cast<const models::EmbeddingChunk&>(*console.rows()[1]).input,
              QStringLiteral("第2条"));
}

TEST(DatasetConsoleTest, ChunkingCutsFileTextsAndKeepsOtherRowsInPlace) {
    const models::DatasetRows rows{
        std::make_shared<models::FileText>(QStringLiteral("a\n\nbb\n\nccc")), text("keep"),
        std::make_shared<models::FileText>(std::nullopt)};
    struct Case {
        QString separator;
        qint64 min, max;
        QStringList texts;
    };
    const QList<Case> cases = {
        {QStringLiteral("\\n\\n"), 2, 3, {"bb", "ccc", "keep"}},
        {QStringLiteral("\\n"), 1, 10, {"a", "bb", "ccc", "keep"}},
        {QStringLiteral("b"), 0, 10, {"a\n\n", "", "\n\nccc", "keep"}},
        {QStringLiteral("\\n\\n"), 5, 9, {"keep"}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const auto& row : agent::chunkFileTexts(rows, c.separator, c.min, c.max)) {
            got.append(textOf(row));
        }
        EXPECT_EQ(got, c.texts) << c.separator.toStdString();
    }
}

TEST(DatasetConsoleTest, ARewriteFillsOrOverwritesTheChunkSource) {
    EXPECT_TRUE(agent::rewriteEntriesFor(10).isEmpty());
    auto filled = std::make_shared<models::EmbeddingChunk>();
    filled->source = QStringLiteral("旧");
    auto empty = std::make_shared<models::EmbeddingChunk>();
    const models::DatasetRows rows{filled, empty, text("x")};
    QList<agent::RewriteInfo> entries = agent::rewriteEntriesFor(30);
    ASSERT_EQ(entries.size(), 1);
    entries[0].all = false;
    entries[0].value = QStringLiteral("新");
    agent::applyRewrite(entries, rows);
    EXPECT_EQ(filled->source, QStringLiteral("旧"));
    EXPECT_EQ(empty->source, QStringLiteral("新"));
    entries[0].all = true;
    entries[0].value = QStringLiteral("全");
    agent::applyRewrite(entries, rows);
    EXPECT_EQ(filled->source, QStringLiteral("全"));
    entries[0].value.clear();
    agent::applyRewrite(entries, rows);
    EXPECT_EQ(filled->source, QStringLiteral("全"));
}

}  // namespace
