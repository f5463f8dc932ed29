#include "velmora/widgets/file_preview/read_only_file_viewer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "framework/config/application.h"
#include "velmora/core/task/models/workspace_file.h"
#include "velmora/widgets/file_preview/read_only_file_preview_page.h"

namespace {

using velmora::ReadOnlyFileViewer;

class ReadOnlyFileViewerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // What the tab of `path` shows once loaded: its text, "[image]" or its message.
    static QString shown(ReadOnlyFileViewer& viewer, const QString& path) {
        for (int i = 0; i < viewer.tabs()->count(); ++i) {
            QWidget* tab = viewer.tabs()->widget(i);
            if (tab->property("filePath").toString() != path) continue;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return tab->findChildren<QLabel*>().size() != 1 ||
                           tab->findChild<QLabel*>()->text() != QStringLiteral("正在加载…");
                },
                5000));
            if (auto* text = tab->findChild<QPlainTextEdit*>()) return text->toPlainText();
            if (tab->findChild<QScrollArea*>()) return QStringLiteral("[image]");
            return tab->findChild<QLabel*>()->text();
        }
        return QStringLiteral("[no tab]");
    }
};

TEST_F(ReadOnlyFileViewerTest, ShowsTextPlainlyPicturesAndWhyOthersCannotBeShown) {
    ReadOnlyFileViewer viewer;
    const QString text = file("notes.md", "<b>not bold</b> 中文");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString picture = dir.filePath("p.png");
    ASSERT_TRUE(image.save(picture));
    const QString big = file("big.log", QByteArray(ReadOnlyFileViewer::maxTextBytes + 10, 'a'));

    struct Case {
        QString path;
        QString expected;
    };
    const QList<Case> cases = {
        {text, QStringLiteral("<b>not bold</b> 中文")},
        {picture, QStringLiteral("[image]")},
        {dir.path(), QStringLiteral("不是普通文件")},
        {dir.filePath("gone.txt"), QStringLiteral("文件不存在")},
    };
    for (const Case& c : cases) {
        viewer.openFile(c.path);
        EXPECT_EQ(shown(viewer, c.path), c.expected) << c.path.toStdString();
    }
    viewer.openFile(big);
    const QString cut = shown(viewer, big);
    EXPECT_TRUE(cut.startsWith(QString(100, u'a')));
    EXPECT_TRUE(cut.endsWith(QStringLiteral("… 文件过大，仅显示前 512 KB")));
    EXPECT_EQ(cut.count(u'a'), ReadOnlyFileViewer::maxTextBytes);
}

TEST_F(ReadOnlyFileViewerTest, ReselectsAnOpenFileAndClosesTheOldestBeyondTheLimit) {
    ReadOnlyFileViewer viewer(8);
    QList<QString> paths;
    for (int i = 0; i < 9; ++i) paths << file(QStringLiteral("f%1.txt").arg(i), "x");
    for (int i = 0; i < 8; ++i) viewer.openFile(paths[i]);
    viewer.openFile(paths[0]);
    EXPECT_EQ(viewer.tabs()->count(), 8);
    EXPECT_EQ(viewer.currentPath(), paths[0]);

    viewer.openFile(paths[8]);
    EXPECT_EQ(viewer.tabs()->count(), 8);
    EXPECT_FALSE(viewer.openPaths().contains(paths[0]));
    EXPECT_EQ(viewer.openPaths().last(), paths[8]);
    EXPECT_EQ(viewer.currentPath(), paths[8]);

    // A tab the user closed is no longer the oldest.
    viewer.tabs()->tabCloseRequested(0);  // paths[1]
    viewer.openFile(paths[0]);
    viewer.openFile(paths[1]);
    EXPECT_EQ(viewer.tabs()->count(), 8);
    EXPECT_FALSE(viewer.openPaths().contains(paths[2]));
}

TEST_F(ReadOnlyFileViewerTest, TheFallbackPageShowsOneFileAndClosesOnBack) {
    QWidget window;
    window.resize(800, 600);
    velmora::WorkspaceFile workspaceFile;
    workspaceFile.name = QStringLiteral("<i>a</i>.txt");
    workspaceFile.path = file("a.txt", "hello");
    auto* page = velmora::ReadOnlyFilePreviewPage::open(&window, workspaceFile);
    EXPECT_EQ(page->geometry(), window.rect());
    EXPECT_EQ(shown(*page->viewer(), workspaceFile.path), QStringLiteral("hello"));
    auto* title = page->findChildren<QLabel*>().first();
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    QPointer<QWidget> alive(page);
    page->findChild<QToolButton*>(QStringLiteral("previewBack"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 2000));
}

}  // namespace
