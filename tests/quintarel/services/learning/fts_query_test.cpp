#include "quintarel/services/learning/fts_query.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "support/print_to.h"

namespace quintarel {
namespace {

TEST(FtsQueryTest, StructuredOrLongPromptsAreNotSearched) {
    const QString sevenLinesWithGaps = QStringList(7, "血糖").join("\n\n");
    struct Case {
        QString query;
        bool skipped;
    } cases[] = {
        {"  ", true},
        {QString(220, u'字'), false},
        {QString(221, u'字'), true},
        {"  " + QString(220, u'字') + "  ", false},  // trimmed first
        {QStringList(8, "第几行").join('\n'), true},
        {sevenLinesWithGaps, false},
        {"## 标题", true},
        {"代码 ``` 块", true},
        {"<memory-context> 旧块", true},
        {"# 一级标题也可以", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shouldSkipFtsSearch(c.query), c.skipped) << c.query.toStdString();
    }
}

TEST(FtsQueryTest, SanitizingKeepsIdeographsAsciiLettersAndDigits) {
    struct Case {
        QString query;
        QString sanitized;
    } cases[] = {
        {"血糖 (HbA1c) 控制方案?!", "血糖 HbA1c 控制方案"},
        {"a b c d e f g h i j k l m n o", "a b c d e f g h i j k l"},
        {"\"x\"  content:x  x*  ^y", "x content x x y"},
        {"？！。，", ""},
        {"全角ＡＢＣ与😀表情", "全角 与 表情"},
        {QString(130, u'字'), QString(120, u'字')},
        {QString(119, u'字') + " 尾巴", QString(119, u'字')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sanitizeFtsQuery(c.query), c.sanitized) << c.query.toStdString();
    }
}

TEST(FtsQueryTest, LongTermsBecomeQuotedStringsAndShortOnesStringsAndEscapedPatterns) {
    struct Case {
        QString sanitized;
        QString match;
        QString shortTerms;
        QStringList patterns;
    } cases[] = {
        {"血糖控制 胰岛素", "\"血糖控制\" \"胰岛素\"", "", {}},
        {"NOT", "\"NOT\"", "", {}},
        {"AND OR", "\"AND\"", "\"OR\"", {"%OR%"}},
        {"血糖 HbA1c 控制方案", "\"HbA1c\" \"控制方案\"", "\"血糖\"", {"%血糖%"}},
        {"a_b", "\"a_b\"", "", {}},
        {"x %", "", "\"x\" \"%\"", {"%x%", "%\\%%"}},
        {"say\"hi", "\"say\"\"hi\"", "", {}},
        {"a\"", "", "\"a\"\"\"", {"%a\"%"}},
    };
    for (const Case& c : cases) {
        const FtsQuery query = buildFtsQuery(c.sanitized);
        EXPECT_EQ(query.matchExpression, c.match) << c.sanitized.toStdString();
        EXPECT_EQ(query.shortTermExpression, c.shortTerms) << c.sanitized.toStdString();
        EXPECT_EQ(query.likePatterns, c.patterns) << c.sanitized.toStdString();
    }
}

TEST(FtsQueryTest, ExcerptsCentreOnTheFirstQueryTermFound) {
    const QString content = QString(500, u'x');
    auto withTermAt = [&content](int position) {
        QString text = content;
        text.replace(position, 2, "血糖");
        return text;
    };
    const QString at30 = withTermAt(30);
    EXPECT_EQ(buildExcerpt(at30, "胰岛素 血糖"), at30.left(200) + "…");
    const QString at300 = withTermAt(300);
    EXPECT_EQ(buildExcerpt(at300, "血糖"), "…" + at300.mid(250, 200) + "…");
    const QString at480 = withTermAt(480);
    EXPECT_EQ(buildExcerpt(at480, "血糖"), "…" + at480.mid(430));
    EXPECT_EQ(buildExcerpt(at300, "没有"), at300.left(200) + "…");
    EXPECT_EQ(buildExcerpt("Short HbA1c note", "hba1c"), "Short HbA1c note");
    EXPECT_EQ(buildExcerpt(QString(250, u'y') + "HbA1c" + QString(250, u'y'), "HBA1C").mid(1, 50),
              QString(50, u'y'));
    EXPECT_EQ(buildExcerpt("", "x"), "");
}

}  // namespace
}  // namespace quintarel
