#include "framework/platform/elided_label.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace {

using framework::ElidedLabel;

constexpr QChar kEllipsis(0x2026);

// What the label shows for texts with and without line breaks of their own: never more lines
// than allowed, and an ellipsis wherever text was left out.
TEST(ElidedLabelTest, ShowsAtMostItsLinesAndMarksWhatItLeavesOut) {
    struct Case {
        const char* name;
        QString text;
        int maxLines;
        QString shown;
    };
    const Case cases[] = {
        {"fits", QStringLiteral("甲\n乙"), 2, QStringLiteral("甲\n乙")},
        {"one line of one", QStringLiteral("one"), 1, QStringLiteral("one")},
        {"breaks beyond two", QStringLiteral("<!-- 注释 -->\n---\n测试笔记\n第二行"), 2,
         QStringLiteral("<!-- 注释 -->\n---") + kEllipsis},
        {"breaks beyond one", QStringLiteral("one\ntwo\nthree"), 1,
         QStringLiteral("one") + kEllipsis},
        {"blank line last", QStringLiteral("a\n\nb"), 2, QStringLiteral("a\n") + kEllipsis},
        {"line separators", QStringLiteral("a\u2028b\u2028c"), 2,
         QStringLiteral("a\nb") + kEllipsis},
        {"carriage returns", QStringLiteral("a\r\nb\r\nc"), 2, QStringLiteral("a\nb") + kEllipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElidedLabel label(c.text, c.maxLines);
        label.resize(600, 100);
        label.show();
        EXPECT_EQ(label.shownText(), c.shown);
        EXPECT_EQ(label.fullText(), c.text);
    }
}

// A last line too wide for the label is cut to its width, also when a line break follows it.
TEST(ElidedLabelTest, CutsAWideLastLineToTheWidth) {
    const QString wide(200, u'w');
    for (const QString& text : {wide, wide + QStringLiteral("\nmore")}) {
        ElidedLabel label(QStringLiteral("top\n") + text, 2);
        label.resize(120, 100);
        label.show();
        const QStringList lines = label.shownText().split(u'\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], QStringLiteral("top"));
        EXPECT_TRUE(lines[1].endsWith(kEllipsis));
        EXPECT_LE(label.fontMetrics().horizontalAdvance(lines[1]), 120);
    }
}

// A word wider than the label breaks inside it: no line runs past the width.
TEST(ElidedLabelTest, BreaksAWordWiderThanALine) {
    const QString wide = QStringLiteral("/srv/") + QString(60, u'w');
    ElidedLabel label(wide, 10);
    label.resize(120, 100);
    label.show();
    const QStringList lines = label.shownText().split(u'\n');
    EXPECT_GT(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), wide);
    for (const QString& line : lines) EXPECT_LE(label.fontMetrics().horizontalAdvance(line), 120);
}

// A name that looks like markup is drawn as typed, tags and all, as a plain label draws it.
TEST(ElidedLabelTest, DrawsMarkupAsTyped) {
    const QString text = QStringLiteral("<b>粗体</b> <img src=\"x.png\">");
    ElidedLabel label(text);
    QLabel plain(text);
    plain.setTextFormat(Qt::PlainText);
    for (QLabel* l : {static_cast<QLabel*>(&label), &plain}) {
        l->resize(600, 40);
        l->show();
    }
    EXPECT_EQ(label.grab().toImage(), plain.grab().toImage());
}

}  // namespace
