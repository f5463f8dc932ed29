#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include "markdown_test_theme.h"
#include "widgets/markdown/markdown_flow.h"
#include "widgets/markdown/markdown_layout.h"
#include "widgets/markdown/markdown_style_fonts.h"

namespace {

struct StyledRun {
    QString text;
    framework::TextStyle style;
    bool plain = false;  // in the layout's font and the text colour
};

// The runs laid out in the first run's font at a width that wraps them, painted with `pen`. Each
// run has a format of its own unless `penForPlain`, where plain runs have none; a selection
// background crosses plain and formatted runs.
QImage painted(const QList<StyledRun>& runs, bool penForPlain, const QColor& pen) {
    const QColor text = lightMarkdownTheme().bodyTextColor;
    QString characters;
    QList<QTextLayout::FormatRange> formats;
    for (const StyledRun& run : runs) {
        const qsizetype start = characters.size();
        characters += run.text;
        if (run.plain && penForPlain) continue;
        QTextCharFormat f = run.plain ? QTextCharFormat() : widgets::styleFont(run.style).format;
        f.setForeground(run.style.color.isValid() ? run.style.color : text);
        formats.append({int(start), int(run.text.size()), f});
    }
    QTextLayout layout(characters, widgets::styleFont(runs.first().style).font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(260);
        line.setPosition({0, y});
        y += line.height();
    }
    layout.endLayout();
    QImage image(280, int(y) + 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(pen);
    QTextCharFormat selected;
    selected.setBackground(QColor(0x33, 0x66, 0xcc, 0x55));
    layout.draw(&painter, {4, 4}, {{10, int(characters.size()) - 20, selected}});
    return image;
}

// A text box leaves the format out of its plain runs and paints them with the text colour as its
// pen: they look as they did with a format of their own, kerned Latin, italics and CJK alike, next
// to bold, coloured and code runs, under a selection.
TEST(MarkdownTextBoxTest, PlainRunsDrawnWithThePenLookLikeRunsWithTheirOwnFormat) {
    const auto& theme = lightMarkdownTheme();
    framework::TextStyle bold = theme.bodyStyle;
    bold.weight = 700;
    framework::TextStyle coloured = theme.bodyStyle;
    coloured.color = QColor(0x22, 0x77, 0x33);
    framework::TextStyle italic = theme.quoteStyle;
    italic.color = QColor();
    const QList<QList<StyledRun>> cases{
        QList<StyledRun>{
            {QStringLiteral("AVATAR Typo WAVE, fi fl ffi; "), theme.bodyStyle, true},
            {QStringLiteral("bold words "), bold},
            {QStringLiteral("then plain words that wrap onto the next row "), theme.bodyStyle,
             true},
            {QStringLiteral("coloured "), coloured},
            {QStringLiteral("code_12() "), theme.codeStyle},
            {QStringLiteral("中文的句子在这里继续 and the end."), theme.bodyStyle, true}},
        QList<StyledRun>{{QStringLiteral("A quoted remark with style, "), italic, true},
                         {QStringLiteral("bold "), bold},
                         {QStringLiteral("and more quoted words over rows."), italic, true}},
    };
    for (const QList<StyledRun>& runs : cases) {
        const QImage own = painted(runs, false, Qt::red);
        const QImage pen = painted(runs, true, theme.bodyTextColor);
        EXPECT_TRUE(own == pen) << runs.first().text.toStdString();
    }
}

// An inline object stands on a character that paints nothing: no background shows behind the
// object on a page of any colour.
TEST(MarkdownTextBoxTest, AnInlineObjectsCharacterPaintsNoBackground) {
    widgets::MarkdownLayout layout;
    layout.setTheme(lightMarkdownTheme());
    layout.setContent(QStringLiteral("words \\(x + y\\) and a source [1] then words"));
    layout.layout(400);
    QImage image(400, int(layout.height()) + 1, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    layout.paint(painter, QPointF(0, 0));
    painter.end();
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) white += image.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_EQ(white, 0);
}

// Before: one layout of the paragraph looked from every line to the run's end, so this took
// minutes. Each line now sits within a few thousand characters of its layout's start, the lines
// follow each other without a gap, and every line inside the run is as full as the others.
TEST(MarkdownTextBoxTest, ARunWithNoBreakIsLaidOutInBoundedPiecesWithFullLines) {
    const auto& theme = lightMarkdownTheme();
    const QString text = QStringLiteral("words before ") + QString(300000, u'x') +
                         QStringLiteral(" and words after");
    widgets::MarkdownLayoutContext context{theme};
    const widgets::MarkdownFlow flow = widgets::layoutMarkdownSpans(
        {widgets::InlineSpan::run(text, theme.bodyStyle)}, 500, context);
    ASSERT_EQ(flow.boxes.size(), 1u);
    const auto* lines = dynamic_cast<const widgets::MarkdownTextLines*>(flow.boxes.front().get());
    ASSERT_TRUE(lines);
    ASSERT_GT(lines->lineCount(), 100);
    qsizetype end = 0;
    const int full = lines->lineAt(1).line.textLength();
    for (int i = 0; i < lines->lineCount(); ++i) {
        const widgets::MarkdownTextLines::Line line = lines->lineAt(i);
        ASSERT_EQ(line.start(), end) << "line " << i;
        ASSERT_LT(line.line.textStart(), 8000) << "line " << i;
        if (i > 0 && i + 1 < lines->lineCount()) {
            ASSERT_EQ(line.line.textLength(), full) << "line " << i;
        }
        ASSERT_EQ(line.row, i);
        end = line.end();
    }
    EXPECT_EQ(end, text.size());
}

}  // namespace
