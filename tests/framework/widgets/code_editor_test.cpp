#include "framework/widgets/code_editor.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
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
