#include "framework/widgets/code_editor.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "framework/widgets/html_preview.h"

namespace {

// The colour the highlighter gave the character at `position` of the first block, if any.
std::optional<QColor> colourAt(framework::CodeEditor& editor, int block, int position) {
    const QTextBlock text = editor.document()->findBlockByNumber(block);
    for (const QTextLayout::FormatRange& range : text.layout()->formats())
        if (position >= range.start && position < range.start + range.length)
            return range.format.foreground().color();
    return std::nullopt;
}

framework::CodeEditorTheme testTheme() {
    framework::CodeEditorTheme theme;
    theme.tag = QColor(Qt::red);
    theme.attrName = QColor(Qt::green);
    theme.attrValue = QColor(Qt::blue);
    theme.string = QColor(Qt::cyan);
    theme.comment = QColor(Qt::gray);
    theme.keyword = QColor(Qt::magenta);
    return theme;
}

// Markup: tags, attribute names and values, comments across lines.
TEST(CodeEditorTest, HighlightsMarkupRolesAcrossLines) {
    framework::CodeEditor editor;
    editor.setTheme(testTheme());
    editor.setLanguage(QStringLiteral("xml"));
    editor.setText(QStringLiteral("<a href=\"x\">t</a>\n<!-- one\ntwo -->"));
    EXPECT_EQ(colourAt(editor, 0, 0), QColor(Qt::red));
    EXPECT_EQ(colourAt(editor, 0, 3), QColor(Qt::green));
    EXPECT_EQ(colourAt(editor, 0, 8), QColor(Qt::blue));
    EXPECT_EQ(colourAt(editor, 0, 12), std::nullopt);
    EXPECT_EQ(colourAt(editor, 2, 1), QColor(Qt::gray));
}

// Code: keywords, strings (a "//" inside a string stays a string), comments; JSON keys; a
// language without rules and the default theme paint nothing.
TEST(CodeEditorTest, HighlightsCodeByLanguageAndLeavesOthersPlain) {
    framework::CodeEditor editor;
    editor.setTheme(testTheme());
    editor.setLanguage(QStringLiteral("javascript"));
    editor.setText(QStringLiteral("const u = \"http://x\"; // note"));
    EXPECT_EQ(colourAt(editor, 0, 0), QColor(Qt::magenta));
    EXPECT_EQ(colourAt(editor, 0, 14), QColor(Qt::cyan));
    EXPECT_EQ(colourAt(editor, 0, 25), QColor(Qt::gray));
    editor.setLanguage(QStringLiteral("json"));
    editor.setText(QStringLiteral("{\"k\": true, \"v\": \"s\"}"));
    EXPECT_EQ(colourAt(editor, 0, 1), QColor(Qt::green));
    EXPECT_EQ(colourAt(editor, 0, 7), QColor(Qt::magenta));
    EXPECT_EQ(colourAt(editor, 0, 18), QColor(Qt::cyan));
    editor.setLanguage(std::nullopt);
    EXPECT_EQ(colourAt(editor, 0, 1), std::nullopt);
    EXPECT_FALSE(framework::CodeHighlighter::isSupported(QStringLiteral("go")));

    framework::CodeEditor plain;
    plain.setLanguage(QStringLiteral("python"));
    plain.setText(QStringLiteral("def f(): pass"));
    EXPECT_EQ(colourAt(plain, 0, 0), std::nullopt);
}

// The roles beyond markup and keywords, table by language: numbers (with CSS units), names
// before "(", literals in their own colour, MATLAB's "%" comments, YAML's "#" only after a space.
TEST(CodeEditorTest, PaintsNumbersCallsLiteralsAndCommentsOfEachLanguage) {
    framework::CodeEditorTheme theme = testTheme();
    theme.number = QColor(Qt::yellow);
    theme.function = QColor(Qt::darkRed);
    theme.literal = QColor(Qt::darkGreen);
    theme.key = QColor(Qt::darkBlue);
    struct Case {
        const char* language;
        const char* text;
        int position;
        std::optional<QColor> colour;
    };
    const QList<Case> cases = {
        {"matlab", "y = sqrt(2.5e3); % note", 4, QColor(Qt::darkRed)},
        {"matlab", "y = sqrt(2.5e3); % note", 10, QColor(Qt::yellow)},
        {"matlab", "y = sqrt(2.5e3); % note", 19, QColor(Qt::gray)},
        {"matlab", "if true, end", 0, QColor(Qt::magenta)},
        {"matlab", "if true, end", 4, QColor(Qt::darkGreen)},
        {"python", "x1 = f(None)", 1, std::nullopt},
        {"python", "x1 = f(None)", 5, QColor(Qt::darkRed)},
        {"python", "x1 = f(None)", 8, QColor(Qt::darkGreen)},
        {"json", "{\"k\": 12}", 1, QColor(Qt::darkBlue)},
        {"json", "{\"k\": 12}", 7, QColor(Qt::yellow)},
        {"yaml", "url: a#b # note", 6, std::nullopt},
        {"yaml", "url: a#b # note", 10, QColor(Qt::gray)},
        {"yaml", "max-size: 10", 4, QColor(Qt::darkBlue)},
        {"css", "a { margin: 12px; }", 14, QColor(Qt::yellow)},
        {"css", "a { margin: 12px; }", 5, QColor(Qt::darkBlue)},
        {"javascript", "if (x) run(1)", 0, QColor(Qt::magenta)},
        {"javascript", "if (x) run(1)", 7, QColor(Qt::darkRed)},
    };
    for (const Case& c : cases) {
        framework::CodeEditor editor;
        editor.setTheme(theme);
        editor.setLanguage(QString::fromLatin1(c.language));
        editor.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(colourAt(editor, 0, c.position), c.colour)
            << c.language << ": " << c.text << " at " << c.position;
    }
}

// A text past one slice is painted over later turns: its tail is plain at first, and a block
// comment opened before the cut still colours the lines after it; an edit in between is painted.
TEST(CodeEditorTest, ALargeTextIsHighlightedInSlicesThatCarryState) {
    framework::CodeEditor editor;
    editor.setTheme(testTheme());
    editor.setLanguage(QStringLiteral("javascript"));
    QString text;
    const QString line = QStringLiteral("const value = \"text\"; // note\n");
    while (text.size() < 3 * framework::CodeHighlighter::kSliceChars) text += line;
    const int lines = int(text.size() / line.size());
    text += QStringLiteral("/* open\nstill inside\n*/ const after = 1;\n");
    editor.setText(text);
    auto* highlighter = dynamic_cast<framework::CodeHighlighter*>(
        editor.document()->findChildren<QSyntaxHighlighter*>().value(0));
    ASSERT_TRUE(highlighter);
    EXPECT_TRUE(highlighter->hasPendingBlocks());
    EXPECT_EQ(colourAt(editor, 0, 0), QColor(Qt::magenta));
    EXPECT_EQ(colourAt(editor, lines + 1, 0), std::nullopt);

    QTextCursor cursor(editor.document()->findBlockByNumber(lines - 1));
    cursor.insertText(QStringLiteral("let "));

    for (int turn = 0; highlighter->hasPendingBlocks() && turn < 1000; ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(highlighter->hasPendingBlocks());
    EXPECT_EQ(colourAt(editor, lines - 1, 0), QColor(Qt::magenta));
    EXPECT_EQ(colourAt(editor, lines - 2, 15), QColor(Qt::cyan));
    EXPECT_EQ(colourAt(editor, lines + 1, 0), QColor(Qt::gray));
    EXPECT_EQ(colourAt(editor, lines + 2, 0), QColor(Qt::gray));
    EXPECT_EQ(colourAt(editor, lines + 2, 3), QColor(Qt::magenta));
}

// Following its view, the editor paints only the lines shown and near them; a block comment
// opened far above still colours the lines scrolled to, and what follows its end is code again.
TEST(CodeEditorTest, FollowingTheViewPaintsWhatIsScrolledTo) {
    framework::CodeEditor editor;
    editor.resize(400, 300);
    editor.setTheme(testTheme());
    editor.setLanguage(QStringLiteral("javascript"));
    editor.highlightShownLinesOnly();
    editor.show();
    QString text = QStringLiteral("const a = 1;\n/* open\n");
    for (int i = 0; i < 5000; ++i) text += QStringLiteral("still inside\n");
    text += QStringLiteral("*/ const after = 1;\nconst last = 2;");
    editor.setText(text);
    auto* highlighter = dynamic_cast<framework::CodeHighlighter*>(
        editor.document()->findChildren<QSyntaxHighlighter*>().value(0));
    ASSERT_TRUE(highlighter);
    for (int turn = 0; highlighter->hasPendingBlocks() && turn < 1000; ++turn)
        QCoreApplication::processEvents();
    const int lines = editor.document()->blockCount();
    EXPECT_EQ(colourAt(editor, 0, 0), QColor(Qt::magenta));
    EXPECT_EQ(colourAt(editor, 2, 0), QColor(Qt::gray));
    EXPECT_EQ(colourAt(editor, lines / 2, 0), std::nullopt) << "far from the view";

    editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());
    for (int turn = 0; highlighter->hasPendingBlocks() && turn < 1000; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(colourAt(editor, lines - 3, 0), QColor(Qt::gray));
    EXPECT_EQ(colourAt(editor, lines - 2, 0), QColor(Qt::gray));
    EXPECT_EQ(colourAt(editor, lines - 2, 3), QColor(Qt::magenta));
    EXPECT_EQ(colourAt(editor, lines - 1, 0), QColor(Qt::magenta));
}

// A width change keeps what the view shows right: unwrapped, the horizontal scroll range follows
// the width and the long line stays one line; wrapped, the long line is wrapped anew.
TEST(CodeEditorTest, AWidthChangeMovesTheScrollRangeAndRewrapsOnlyWrappedText) {
    for (const auto mode : {QPlainTextEdit::NoWrap, QPlainTextEdit::WidgetWidth}) {
        SCOPED_TRACE(mode == QPlainTextEdit::NoWrap ? "unwrapped" : "wrapped");
        framework::CodeEditor editor;
        editor.setLineWrapMode(mode);
        editor.resize(400, 300);
        editor.show();
        QString text;
        for (int i = 0; i < 2000; ++i) text += QStringLiteral("line %1\n").arg(i);
        text += QString(400, u'w') + QStringLiteral(" ") + QString(400, u'w');
        editor.setText(text);
        editor.moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();
        const QTextBlock last = editor.document()->lastBlock();
        const int range = editor.horizontalScrollBar()->maximum();
        const int lines = last.layout()->lineCount();
        editor.resize(600, 300);
        QCoreApplication::processEvents();
        if (mode == QPlainTextEdit::NoWrap) {
            EXPECT_EQ(lines, 1);
            EXPECT_EQ(last.layout()->lineCount(), 1);
            EXPECT_GT(range, 0);
            EXPECT_EQ(editor.horizontalScrollBar()->maximum(), range - 200);
        } else {
            EXPECT_GT(lines, 1);
            EXPECT_LT(last.layout()->lineCount(), lines);
            EXPECT_EQ(editor.horizontalScrollBar()->maximum(), 0);
        }
        EXPECT_GE(editor.verticalScrollBar()->maximum(), 1900) << "every line is still there";
    }
}

// What is typed after setText, into a painted line or a new one, is highlighted at once.
TEST(CodeEditorTest, WhatIsTypedAfterTheTextWasSetIsHighlighted) {
    framework::CodeEditor editor;
    editor.setTheme(testTheme());
    editor.setLanguage(QStringLiteral("javascript"));
    editor.setText(QStringLiteral("a = 1;\n"));
    QCoreApplication::processEvents();
    QTextCursor cursor(editor.document());
    cursor.insertText(QStringLiteral("let "));
    EXPECT_EQ(colourAt(editor, 0, 0), QColor(Qt::magenta));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("// note"));
    EXPECT_EQ(colourAt(editor, 1, 0), QColor(Qt::gray));
}

// The preview loads pictures from data URLs and its own folder only.
TEST(HtmlPreviewTest, LoadsOnlyDataAndBaseFolderPictures) {
    QTemporaryDir base;
    QTemporaryDir other;
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(base.filePath("in.png")));
    ASSERT_TRUE(image.save(other.filePath("out.png")));
    ASSERT_TRUE(QFile::link(other.filePath("out.png"), base.filePath("link.png")));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    framework::HtmlPreview preview;
    preview.setHtml(QStringLiteral("<p>x</p>"), base.path());
    const auto image_ = [&](const QUrl& url) {
        return preview.loadResource(QTextDocument::ImageResource, url);
    };
    EXPECT_TRUE(image_(QUrl(QStringLiteral("in.png"))).isValid());
    EXPECT_TRUE(image_(QUrl(QStringLiteral("data:image/png;base64,") + png.toBase64())).isValid());
    EXPECT_FALSE(image_(QUrl::fromLocalFile(other.filePath("out.png"))).isValid());
    EXPECT_FALSE(image_(QUrl(QStringLiteral("link.png"))).isValid());
    EXPECT_FALSE(
        image_(QUrl(QStringLiteral("../") + QDir(other.path()).dirName() + "/out.png")).isValid());
    EXPECT_FALSE(image_(QUrl(QStringLiteral("https://example.org/a.png"))).isValid());
    EXPECT_FALSE(preview.openLinks());
}

}  // namespace
