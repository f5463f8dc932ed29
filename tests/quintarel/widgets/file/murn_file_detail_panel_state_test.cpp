#include "quintarel/widgets/file/murn_file_detail_panel_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include "framework/widgets/code_editor.h"
#include "framework/widgets/code_highlighter.h"
#include "quintarel/widgets/file/murn_code_editor.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/toast_recorder.h"
#include "widgets/markdown/drisk_markdown.h"

namespace quintarel {
namespace {

using testing_support::waitUntil;

class MurnFileDetailPanelStateTest : public testing_support::TempDirTest {
protected:
    MurnFileEntry file(const QString& name, const QByteArray& bytes = "text") {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        return MurnFileEntry::fromEntity(path(name));
    }
    std::unique_ptr<MurnFileDetailPanelState> makePanel() {
        auto panel = std::make_unique<MurnFileDetailPanelState>(
            MurnFileDetailOptions{.onClose = [this] { ++closes; }, .maxTabs = 8});
        panel->resize(700, 600);
        return panel;
    }
    void openAndWait(MurnFileDetailPanelState& panel, const MurnFileEntry& entry) {
        panel._openEntry(entry);
        ASSERT_TRUE(waitUntil([&] {
            const MurnOpenTab* t = panel.tab(entry.path);
            return t && !t->isLoading;
        }));
    }
    static QStringList ids(const MurnFileDetailPanelState& panel) {
        QStringList out;
        for (const MurnOpenTab& t : panel.tabs()) out << MurnFileEntry::nameOf(t.id);
        return out;
    }

    int closes = 0;
};

TEST_F(MurnFileDetailPanelStateTest, TheNinthFileClosesTheTabReplacedLongestAgo) {
    auto panel = makePanel();
    QList<MurnFileEntry> entries;
    for (int i = 1; i <= 9; ++i) entries << file(QStringLiteral("f%1.txt").arg(i));
    for (int i = 0; i < 8; ++i) openAndWait(*panel, entries[i]);
    // Re-opening f1 replaces its record; selecting f2's chip does not.
    panel->_openEntry(entries[0]);
    panel->activate(entries[1].path);
    openAndWait(*panel, entries[8]);
    EXPECT_EQ(ids(*panel), (QStringList{"f1.txt", "f3.txt", "f4.txt", "f5.txt", "f6.txt", "f7.txt",
                                        "f8.txt", "f9.txt"}));
    EXPECT_EQ(panel->activeTabId(), entries[8].path);
    EXPECT_EQ(closes, 0);
}

TEST_F(MurnFileDetailPanelStateTest, ReopeningSelectsTheTabAndReadsNothing) {
    auto panel = makePanel();
    const MurnFileEntry code = file("a.py", "print(1)\n");
    const MurnFileEntry other = file("b.txt");
    openAndWait(*panel, code);
    openAndWait(*panel, other);
    QSignalSpy loads(panel.get(), &MurnFileDetailPanelState::tabLoaded);
    panel->_openEntry(code);
    QTest::qWait(20);
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(panel->activeTabId(), code.path);
    EXPECT_EQ(panel->tab(code.path)->content, "print(1)\n");
}

TEST_F(MurnFileDetailPanelStateTest, ClosingTabsMovesTheActiveOneAndTheLastCallsOnClose) {
    auto panel = makePanel();
    const MurnFileEntry a = file("a.txt"), b = file("b.txt"), c = file("c.txt");
    for (const auto& e : {a, b, c}) openAndWait(*panel, e);
    panel->activate(b.path);
    panel->_closeTab(b.path);
    EXPECT_EQ(panel->activeTabId(), c.path);
    panel->_closeTab(c.path);
    EXPECT_EQ(panel->activeTabId(), a.path);
    EXPECT_EQ(closes, 0);
    panel->_closeTab(a.path);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(panel->activeTabId().has_value());

    panel->_closeAllTabs();
    EXPECT_EQ(closes, 1);
    for (const auto& e : {a, b}) openAndWait(*panel, e);
    QTest::mouseClick(panel->closeAllButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->tabs().isEmpty());
    EXPECT_EQ(closes, 2);
}

TEST_F(MurnFileDetailPanelStateTest, EachKindOfFileGetsItsView) {
    struct Case {
        QString name;
        QByteArray bytes;
        QString view;
        std::optional<QString> language;
    };
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' "
        "height='10' fill='red'/></svg>";
    const QList<Case> cases = {
        {"report.pdf", QByteArray("%PDF-1.4\n\xff\xfe\x00\x81", 14), "murnFileError"},
        {"pic.svg", svg, "murnFileImage"},
        {"bad.png", "not a picture", "murnFileBrokenImage"},
        {"conf.xml", "<a/>", "murnFileCode", std::nullopt},
        {"calc.m", "x = 1; % note", "murnFileCode", QStringLiteral("matlab")},
        {"notes.md", "# 标题", "murnFileMarkdown"},
        {"page.html", "<p>hi</p>", "murnFileHtml"},
        {"plain.log", "line", "murnFileText"},
    };
    auto panel = makePanel();
    for (const Case& c : cases) {
        const MurnFileEntry entry = file(c.name, c.bytes);
        openAndWait(*panel, entry);
        EXPECT_EQ(panel->currentView()->objectName(), c.view) << c.name.toStdString();
        if (c.view == "murnFileCode") {
            auto* highlighter = panel->tab(entry.path)
                                    ->codeController->document()
                                    ->findChild<framework::CodeHighlighter*>();
            ASSERT_TRUE(highlighter);
            EXPECT_EQ(highlighter->language(), c.language);
        }
    }
    EXPECT_TRUE(panel->tab(path("report.pdf"))->errorMessage->startsWith("读取失败: "));
    EXPECT_EQ(panel->currentView()->findChild<QWidget*>("murnFileActions"), nullptr);

    // "html" shows its source highlighted as XML in the code mode.
    panel->_openEntry(MurnFileEntry::fromEntity(path("page.html")));
    panel->toggleViewMode(path("page.html"));
    EXPECT_EQ(panel->currentView()->objectName(), "murnFileCode");
    auto* highlighter = panel->tab(path("page.html"))
                            ->codeController->document()
                            ->findChild<framework::CodeHighlighter*>();
    EXPECT_EQ(highlighter->language(), QStringLiteral("xml"));
}

// A long line without a break is broken anywhere: breaking a mebibyte one at word boundaries
// held the UI thread for minutes. Its markdown source view does the same; prose keeps word breaks.
TEST_F(MurnFileDetailPanelStateTest, ALineWithoutBreaksIsWrappedAnywhere) {
    const QByteArray line(16 * 1024, 'x');
    auto panel = makePanel();
    openAndWait(*panel, file("oneline.txt", line));
    auto* text = panel->currentView()->findChild<QPlainTextEdit*>("murnTextView");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->wordWrapMode(), QTextOption::WrapAnywhere);
    EXPECT_EQ(text->toPlainText().size(), line.size());

    openAndWait(*panel, file("oneline.md", line));
    panel->toggleViewMode(path("oneline.md"));
    auto* source = panel->tab(path("oneline.md"))->mdEditController;
    ASSERT_TRUE(source);
    EXPECT_EQ(source->wordWrapMode(), QTextOption::WrapAnywhere);

    openAndWait(*panel, file("prose.txt", "short words of prose"));
    text = panel->currentView()->findChild<QPlainTextEdit*>("murnTextView");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

TEST_F(MurnFileDetailPanelStateTest, AFileDeletedAfterListingOpensInTheMissingState) {
    const MurnFileEntry entry = file("gone.txt");
    QFile::remove(entry.path);
    auto panel = makePanel();
    openAndWait(*panel, entry);
    EXPECT_EQ(panel->tab(entry.path)->errorMessage, "文件不存在: " + entry.path);
}

TEST_F(MurnFileDetailPanelStateTest, AFileAboveTheEditorLimitIsRefusedAndOneAtItOpens) {
    auto panel = makePanel();
    const MurnFileEntry big = file("big.log", QByteArray(6 * 1024 * 1024, 'a'));
    const MurnFileEntry atLimit = file("limit.py", QByteArray(framework::kMaxEditorFileBytes, 'a'));
    openAndWait(*panel, big);
    EXPECT_EQ(panel->tab(big.path)->errorMessage, "读取失败: 文件过大");
    EXPECT_FALSE(panel->tab(big.path)->content.has_value());
    EXPECT_EQ(panel->currentView()->objectName(), "murnFileError");
    openAndWait(*panel, atLimit);
    EXPECT_FALSE(panel->tab(atLimit.path)->errorMessage.has_value());
    ASSERT_TRUE(panel->tab(atLimit.path)->content.has_value());
    EXPECT_EQ(panel->tab(atLimit.path)->content->size(), framework::kMaxEditorFileBytes);
}

// The panel never writes a file: its source views take no typing, so nothing typed can be lost
// when a tab closes, and its chips never show an edit.
TEST_F(MurnFileDetailPanelStateTest, EverySourceViewIsReadOnlyAndCopiesTheLoadedText) {
    struct Case {
        QString name;
        QByteArray bytes;
        bool toggle;  // markdown and HTML show their source after the toggle
    };
    for (const Case& c : {Case{"notes.md", "# loaded", true}, Case{"run.py", "# loaded", false},
                          Case{"page.html", "# loaded", true}}) {
        SCOPED_TRACE(c.name.toStdString());
        auto panel = makePanel();
        panel->show();
        panel->activateWindow();
        const MurnFileEntry entry = file(c.name, c.bytes);
        openAndWait(*panel, entry);
        if (c.toggle) panel->toggleViewMode(entry.path);
        auto* source = panel->currentView()->findChild<QPlainTextEdit*>();
        ASSERT_TRUE(source);
        EXPECT_TRUE(source->isReadOnly());
        EXPECT_TRUE(source->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        source->setFocus();
        ASSERT_TRUE(waitUntil([&] { return source->hasFocus(); }));
        QTest::keyClick(source, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(source, " and more");
        QTest::keyClick(source, Qt::Key_Return);
        QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(source->toPlainText(), "# loaded");
        EXPECT_TRUE(panel->tabBar()->tabIcon(0).isNull()) << "no edited mark";
        QTest::keyClick(source, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(source->textCursor().selectedText(), "# loaded") << "still selectable";

        testing_support::ToastRecorder toasts;
        panel->_copyContent(entry.path);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "# loaded");
        EXPECT_EQ(toasts.toasts, QStringList{"已复制：" + c.name});
    }
}

TEST_F(MurnFileDetailPanelStateTest, TheMarkdownToggleOffersItsSourceAndThePreviewBack) {
    auto panel = makePanel();
    const MurnFileEntry md = file("notes.md", "# loaded");
    openAndWait(*panel, md);
    auto toggle = [&] {
        for (auto* b : panel->currentView()->findChildren<QToolButton*>())
            if (b->toolTip() == "查看代码" || b->toolTip() == "切换到预览") return b;
        return static_cast<QToolButton*>(nullptr);
    };
    ASSERT_TRUE(toggle());
    EXPECT_EQ(toggle()->toolTip(), "查看代码");
    QTest::mouseClick(toggle(), Qt::LeftButton);
    EXPECT_EQ(toggle()->toolTip(), "切换到预览");
    QTest::mouseClick(toggle(), Qt::LeftButton);
    auto* preview = panel->currentView()->findChild<widgets::DriskMarkdown*>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->content(), "# loaded");
}

TEST_F(MurnFileDetailPanelStateTest, ScriptsAreNeverLaunchedAndClosingDisposesTheEditors) {
    auto panel = makePanel();
    const MurnFileEntry script = file("run.sh", "rm -rf /");
    const MurnFileEntry md = file("n.md", "x");
    openAndWait(*panel, script);
    openAndWait(*panel, md);
    testing_support::ToastRecorder toasts;
    panel->_openExternal(script.path);
    EXPECT_EQ(toasts.toasts, QStringList{"无法打开文件"});

    panel->toggleViewMode(md.path);
    QPointer<QPlainTextEdit> mdEditor = panel->tab(md.path)->mdEditController;
    QPointer<QPlainTextEdit> codeEditor = panel->tab(script.path)->codeController;
    ASSERT_TRUE(mdEditor && codeEditor);
    panel.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(mdEditor);
    EXPECT_FALSE(codeEditor);
}

// A large code file shows its first lines at once and the rest a slice a turn; a selection
// made meanwhile stays, and a copy takes the whole file.
TEST_F(MurnFileDetailPanelStateTest, ALargeCodeFileShowsItsTopAtOnceAndTheRestFollows) {
    QByteArray body;
    for (int i = 0; body.size() < 1024 * 1024; ++i)
        body += "def f" + QByteArray::number(i) + "(x):  # note\n    return \"text\" + 42\n";
    body += "last = \"end\"";
    auto panel = makePanel();
    const MurnFileEntry entry = file("big.py", body);
    openAndWait(*panel, entry);
    QPlainTextEdit* editor = panel->tab(entry.path)->codeController;
    ASSERT_TRUE(editor);
    QTextDocument* doc = editor->document();
    EXPECT_LT(doc->characterCount(), body.size()) << "the rest comes on later turns";
    EXPECT_EQ(doc->firstBlock().text(), QStringLiteral("def f0(x):  # note"));
    QTextCursor selection(doc);
    selection.setPosition(4);
    selection.setPosition(6, QTextCursor::KeepAnchor);
    editor->setTextCursor(selection);

    testing_support::ToastRecorder toasts;
    panel->_copyContent(entry.path);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(body));

    ASSERT_TRUE(waitUntil([&] { return doc->characterCount() == body.size() + 1; }));
    EXPECT_EQ(editor->toPlainText(), QString::fromUtf8(body));
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("f0"));
    EXPECT_FALSE(doc->isUndoAvailable());
    // Only the lines shown, and those scrolled to, are coloured: the last one once it is shown.
    auto* highlighter = doc->findChild<framework::CodeHighlighter*>();
    ASSERT_TRUE(highlighter);
    ASSERT_TRUE(waitUntil([&] { return !highlighter->hasPendingBlocks(); }));
    EXPECT_FALSE(doc->firstBlock().layout()->formats().isEmpty());
    EXPECT_TRUE(doc->findBlockByNumber(doc->blockCount() / 2).layout()->formats().isEmpty())
        << "far from the view";
    EXPECT_TRUE(doc->lastBlock().layout()->formats().isEmpty());
    editor->resize(700, 600);
    editor->show();
    editor->moveCursor(QTextCursor::End);
    ASSERT_TRUE(waitUntil([&] { return !doc->lastBlock().layout()->formats().isEmpty(); }));
}

// Closed while its text still comes, a large file's view goes with nothing left running.
TEST_F(MurnFileDetailPanelStateTest, ALargeCodeFileClosedWhileItsTextComesLeavesNothingRunning) {
    QByteArray body;
    while (body.size() < 1024 * 1024) body += "x = 1\n";
    auto panel = makePanel();
    const MurnFileEntry entry = file("big.py", body);
    openAndWait(*panel, entry);
    QPointer<QPlainTextEdit> editor = panel->tab(entry.path)->codeController;
    ASSERT_TRUE(editor);
    panel->_closeTab(entry.path);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
    QTest::qWait(50);
}

TEST(MurnFileDetailViewModesTest, TextForms) {
    EXPECT_EQ(mdViewModeText(MdViewMode::edit), "_MdViewMode.edit");
    EXPECT_EQ(mdViewModeText(MdViewMode::preview), "_MdViewMode.preview");
    EXPECT_EQ(htmlViewModeText(HtmlViewMode::code), "_HtmlViewMode.code");
    EXPECT_EQ(htmlViewModeText(HtmlViewMode::preview), "_HtmlViewMode.preview");
}

}  // namespace
}  // namespace quintarel

namespace quintarel {
namespace {

class MurnFileHtmlTabTest : public testing_support::TempDirTest {};

TEST_F(MurnFileHtmlTabTest, PicturesComeOnlyFromDataUrlsAndThePagesOwnFolder) {
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QDir().mkpath(path("site/img"));
    ASSERT_TRUE(red.save(path("site/img/in.png")));
    ASSERT_TRUE(red.save(path("out.png")));
    ASSERT_TRUE(QFile::link(path("out.png"), path("site/img/link.png")));
    QFile page(path("site/page.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>hi</p><script>alert(1)</script>");
    page.close();
    QByteArray png;
    QBuffer buffer(&png);
    red.save(&buffer, "PNG");

    MurnFileDetailPanelState panel(MurnFileDetailOptions{.maxTabs = 8});
    panel._openEntry(MurnFileEntry::fromEntity(path("site/page.html")));
    ASSERT_TRUE(waitUntil([&] {
        const MurnOpenTab* t = panel.tab(path("site/page.html"));
        return t && t->webViewController;
    }));
    QTextBrowser* view = panel.tab(path("site/page.html"))->webViewController;
    EXPECT_FALSE(view->openLinks());
    EXPECT_FALSE(view->toPlainText().contains("alert"));
    const auto image = [&](const QString& url) {
        return view->loadResource(QTextDocument::ImageResource, QUrl(url)).value<QImage>();
    };
    EXPECT_FALSE(image("img/in.png").isNull());
    EXPECT_FALSE(image("data:image/png;base64," + QString::fromLatin1(png.toBase64())).isNull());
    EXPECT_TRUE(image("../out.png").isNull());
    EXPECT_TRUE(image("img/link.png").isNull());
    EXPECT_TRUE(image(QUrl::fromLocalFile(path("out.png")).toString()).isNull());
    EXPECT_TRUE(image("http://127.0.0.1:9/x.png").isNull());
    EXPECT_FALSE(
        view->loadResource(QTextDocument::StyleSheetResource, QUrl("img/in.png")).isValid());
}

}  // namespace
}  // namespace quintarel

namespace quintarel {
namespace {

TEST(MurnCodeEditorTest, TheGutterWidensWithTheNumberOfLines) {
    MurnCodeEditor editor;
    editor.setPlainText("a\nb");
    const int narrow = editor.gutterWidth();
    QStringList lines;
    for (int i = 0; i < 1200; ++i) lines << "x";
    editor.setPlainText(lines.join('\n'));
    EXPECT_GT(editor.gutterWidth(), narrow);
    EXPECT_EQ(editor.lineWrapMode(), QPlainTextEdit::NoWrap);
}

}  // namespace
}  // namespace quintarel
