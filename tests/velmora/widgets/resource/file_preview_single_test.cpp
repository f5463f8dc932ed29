#include "velmora/widgets/resource/file_preview_single.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/url_launcher.h"
#include "framework/widgets/code_editor.h"
#include "support/app_look.h"
#include "tests/support/run_task.h"

namespace {

using testing_support::waitUntil;
using velmora::FilePreviewSingle;
using velmora::WorkspaceFile;

class FilePreviewSingleTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QTemporaryDir outside;
    QWidget window;
    QStringList toasts;
    int toastHandle = 0;

    void SetUp() override {
        window.resize(1280, 800);
        toastHandle = framework::Application::on(
            framework::EventType::toast, [this](const QVariant& v) { toasts << v.toString(); },
            true);
    }
    void TearDown() override {
        framework::Application::off(framework::EventType::toast, toastHandle);
    }

    WorkspaceFile file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        WorkspaceFile made;
        made.name = name;
        made.path = path;
        return made;
    }
    FilePreviewSingle* open(const WorkspaceFile& f) {
        FilePreviewSingle* page = FilePreviewSingle::open(&window, f, {{root.path()}});
        QSignalSpy loaded(page, &FilePreviewSingle::loaded);
        EXPECT_TRUE(waitUntil([&] { return !page->tab().isLoading && loaded.size() > 0; }));
        return page;
    }
    framework::ConfirmDialog* shownConfirm() {
        for (auto* dialog : window.findChildren<framework::ConfirmDialog*>())
            if (dialog->isVisible()) return dialog;
        return nullptr;
    }
    static QString readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Text outside the code list reads as proportional text, code in monospace; the title shows
// the path.
TEST_F(FilePreviewSingleTest, ShowsTextAndCodeByTheExtensionOfThePath) {
    struct Case {
        const char* name;
        bool code;
    };
    for (const Case& c : {Case{"notes.txt", false}, Case{"main.py", true}, Case{"t.csv", false}}) {
        FilePreviewSingle* page = open(file(root, QString::fromLatin1(c.name), "a,b"));
        auto* view = page->findChild<framework::CodeEditor*>(QStringLiteral("textPreview"));
        ASSERT_NE(view, nullptr) << c.name;
        EXPECT_EQ(view->font().fixedPitch() || view->font().styleHint() == QFont::Monospace, c.code)
            << c.name;
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("filePath"))->text(),
                  root.filePath(QString::fromLatin1(c.name)));
        EXPECT_NE(page->actionButton(QStringLiteral("复制")), nullptr);
        page->close();
    }
}

// Under the application's style sheet, which names a family for every widget, the code view and
// the markdown editor still set their text in the monospace family.
TEST_F(FilePreviewSingleTest, CodeAndTheMarkdownEditorStayMonospaceUnderTheAppStyleSheet) {
    testing_support::AppThemeInstalled theme;
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    FilePreviewSingle* page = open(file(root, "main.py", "print(1)"));
    auto* view = page->findChild<framework::CodeEditor*>(QStringLiteral("textPreview"));
    ASSERT_NE(view, nullptr);
    view->ensurePolished();
    EXPECT_EQ(view->font().family(), fixed);
    page->close();

    page = open(file(root, "notes.md", "# a"));
    page->actionButton(QStringLiteral("编辑"))->click();
    ASSERT_NE(page->editor(), nullptr);
    page->editor()->ensurePolished();
    EXPECT_EQ(page->editor()->font().family(), fixed);
}

// A long line without a break is broken anywhere, in the text view and in the markdown
// editor: breaking a mebibyte one at word boundaries held the UI thread for minutes.
TEST_F(FilePreviewSingleTest, ALineWithoutBreaksIsWrappedAnywhere) {
    const QByteArray line(16 * 1024, 'x');
    FilePreviewSingle* page = open(file(root, "oneline.txt", line));
    auto* view = page->findChild<framework::CodeEditor*>(QStringLiteral("textPreview"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->wordWrapMode(), QTextOption::WrapAnywhere);
    page->close();

    page = open(file(root, "oneline.md", "# title\n\n" + line));
    page->actionButton(QStringLiteral("编辑"))->click();
    ASSERT_NE(page->editor(), nullptr);
    EXPECT_EQ(page->editor()->wordWrapMode(), QTextOption::WrapAnywhere);
}

// Markdown: "编辑" opens the editor; an edit shows "保存", which stays after going back to
// "预览"; saving from preview writes the editor's text in place.
TEST_F(FilePreviewSingleTest, SavesEditedMarkdownInPlaceFromEitherView) {
    const WorkspaceFile notes = file(root, "notes.md", "# a");
    FilePreviewSingle* page = open(notes);
    EXPECT_EQ(page->actionButton(QStringLiteral("保存")), nullptr);
    page->actionButton(QStringLiteral("编辑"))->click();
    ASSERT_NE(page->editor(), nullptr);
    page->editor()->setPlainText(QStringLiteral("# b"));
    ASSERT_NE(page->actionButton(QStringLiteral("保存")), nullptr);
    page->actionButton(QStringLiteral("预览"))->click();
    ASSERT_NE(page->actionButton(QStringLiteral("保存")), nullptr);
    QSignalSpy saved(page, &FilePreviewSingle::saveFinished);
    page->actionButton(QStringLiteral("保存"))->click();
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 1; }));
    EXPECT_TRUE(saved.at(0).at(0).toBool());
    EXPECT_EQ(readFile(notes.path), QStringLiteral("# b"));
    EXPECT_FALSE(page->tab().hasEdited);
    EXPECT_EQ(toasts.last(), QStringLiteral("已保存"));
}

// HTML: "在浏览器中打开" always, "刷新" only in preview; the code view's edits are written.
TEST_F(FilePreviewSingleTest, OffersTheHtmlActionsAndWritesTheCodeView) {
    QList<QUrl> launched;
    auto previous = framework::UrlLauncher::setHandler([&](const QUrl& url) {
        launched << url;
        return true;
    });
    const WorkspaceFile page = file(root, "page.htm", "<b>x</b>");
    FilePreviewSingle* view = open(page);
    EXPECT_NE(view->actionButton(QStringLiteral("刷新")), nullptr);
    view->actionButton(QStringLiteral("在浏览器中打开"))->click();
    EXPECT_EQ(launched, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(page.path).canonicalFilePath())});
    view->actionButton(QStringLiteral("代码"))->click();
    EXPECT_EQ(view->actionButton(QStringLiteral("刷新")), nullptr);
    EXPECT_NE(view->actionButton(QStringLiteral("在浏览器中打开")), nullptr);
    view->editor()->setPlainText(QStringLiteral("<i>y</i>"));
    QSignalSpy saved(view, &FilePreviewSingle::saveFinished);
    view->actionButton(QStringLiteral("保存"))->click();
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 1; }));
    EXPECT_EQ(readFile(page.path), QStringLiteral("<i>y</i>"));
    framework::UrlLauncher::setHandler(previous);
}

// A desktop that refuses the file is told in words, not by an internal code.
TEST_F(FilePreviewSingleTest, ARefusedOpenInTheBrowserSaysWhyInWords) {
    auto previous = framework::UrlLauncher::setHandler([](const QUrl&) { return false; });
    FilePreviewSingle* view = open(file(root, "page.html", "<b>x</b>"));
    view->actionButton(QStringLiteral("在浏览器中打开"))->click();
    EXPECT_EQ(toasts.last(), QStringLiteral("打开失败: 系统没有能打开此文件的程序"));
    framework::UrlLauncher::setHandler(previous);
}

// A link leaving the roots and a file gone before loading both read as missing; the copy
// follows the loaded text.
TEST_F(FilePreviewSingleTest, RefusesFilesOutsideTheRootsAndMissingFiles) {
    const WorkspaceFile secret = file(outside, "s.md", "secret");
    WorkspaceFile linked = secret;
    linked.path = root.filePath("s.md");
    ASSERT_TRUE(QFile::link(secret.path, linked.path));
    FilePreviewSingle* page = open(linked);
    EXPECT_EQ(page->tab().errorMessage, QStringLiteral("文件不存在: ") + linked.path);
    EXPECT_EQ(page->actionButton(QStringLiteral("复制")), nullptr);

    WorkspaceFile gone;
    gone.name = QStringLiteral("gone.txt");
    gone.path = root.filePath("gone.txt");
    EXPECT_EQ(open(gone)->tab().errorMessage, QStringLiteral("文件不存在: ") + gone.path);
}

// Leaving with unsaved edits asks first, by Esc as by the back button; an unedited page closes
// at once.
TEST_F(FilePreviewSingleTest, LeavingWithUnsavedEditsAsksFirst) {
    window.show();
    QPointer<FilePreviewSingle> page = open(file(root, "notes.md", "# a"));
    page->actionButton(QStringLiteral("编辑"))->click();
    ASSERT_NE(page->editor(), nullptr);
    page->editor()->setFocus();
    page->editor()->setPlainText(QStringLiteral("# b"));
    QTest::keyClick(page->editor(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shownConfirm() != nullptr; }));
    EXPECT_FALSE(page.isNull());
    shownConfirm()->cancelButton()->click();
    QCoreApplication::processEvents();
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->editor()->toPlainText(), QStringLiteral("# b"));

    page->findChild<QToolButton*>(QStringLiteral("previewBack"))->click();
    ASSERT_TRUE(waitUntil([&] { return shownConfirm() != nullptr; }));
    shownConfirm()->confirmButton()->click();
    EXPECT_TRUE(waitUntil([&] { return page.isNull(); }));

    QPointer<FilePreviewSingle> plain = open(file(root, "plain.md", "# c"));
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return plain.isNull(); }));
    EXPECT_EQ(shownConfirm(), nullptr);
}

}  // namespace
