#include "velmora/widgets/resource/file_preview_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/widgets/code_editor.h"
#include "framework/widgets/html_preview.h"
#include "tests/support/run_task.h"
#include "velmora/core/eventbus/velmic_bus.h"
#include "velmora/core/eventbus/velmic_events.h"
#include "velmora/widgets/resource/csv_preview_table.h"
#include "velmora/widgets/resource/file_view_parts.h"

namespace {

using testing_support::waitUntil;
using velmora::FilePreviewPanel;
using velmora::WorkspaceFile;

class FilePreviewPanelTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QTemporaryDir outside;
    QStringList toasts;
    int toastHandle = 0;

    void SetUp() override {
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
        made.id = name;
        made.name = name;
        made.path = path;
        return made;
    }
    velmora::AttachmentRoots roots() const { return {{root.path()}}; }
    static bool loaded(FilePreviewPanel& panel, const QString& path) {
        return waitUntil([&] {
            const velmora::OpenFileTab* tab = panel.tabFor(path);
            return tab && !tab->isLoading;
        });
    }
    static QString shownNotice(FilePreviewPanel& panel) {
        for (QLabel* label : panel.findChildren<QLabel*>(QStringLiteral("fileViewNotice")))
            if (label->isVisibleTo(&panel)) return label->text();
        return {};
    }
    template <class T>
    static T* shown(FilePreviewPanel& panel) {
        for (T* widget : panel.findChildren<T*>())
            if (widget->isVisibleTo(&panel)) return widget;
        return nullptr;
    }
    static void edit(FilePreviewPanel& panel, const QString& path, const QString& text) {
        QPlainTextEdit* editor = panel.editorFor(path);
        ASSERT_NE(editor, nullptr);
        editor->setPlainText(text);
    }
    static void answerConfirm(QWidget& owner, bool confirm) {
        framework::ConfirmDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (auto* shown : owner.findChildren<framework::ConfirmDialog*>())
                if (shown->isVisible()) dialog = shown;
            return dialog != nullptr;
        }));
        (confirm ? dialog->confirmButton() : dialog->cancelButton())->click();
    }
};

// Ten tabs at most: the eleventh closes the oldest unedited tab; an open path is only selected;
// with every tab edited nothing opens.
TEST_F(FilePreviewPanelTest, EvictsTheOldestUneditedTabAndRefusesWhenAllAreEdited) {
    FilePreviewPanel panel(roots());
    panel.resize(900, 600);
    panel.show();
    QList<WorkspaceFile> files;
    for (int i = 0; i < 12; ++i) files.append(file(root, QStringLiteral("f%1.md").arg(i), "x"));
    for (int i = 0; i < 10; ++i) {
        panel._openFile(files[i]);
        ASSERT_TRUE(loaded(panel, files[i].path));
        QTest::qWait(2);
    }
    panel._openFile(files[0]);
    EXPECT_EQ(panel.openPaths().size(), 10);
    EXPECT_EQ(panel.activePath(), files[0].path);
    // The first is edited, then every other tab is selected after it: the first is the oldest,
    // but edited, so the second goes.
    panel._toggleMdViewMode(files[0].path);
    edit(panel, files[0].path, QStringLiteral("changed"));
    EXPECT_TRUE(panel.tabFor(files[0].path)->hasEdited);
    for (int i = 1; i < 10; ++i) {
        panel._selectTab(files[i].path);
        QTest::qWait(2);
    }
    panel._openFile(files[10]);
    ASSERT_EQ(panel.openPaths().size(), 10);
    EXPECT_TRUE(panel.openPaths().contains(files[0].path));
    EXPECT_FALSE(panel.openPaths().contains(files[1].path));
    EXPECT_EQ(panel.openPaths().last(), files[10].path);

    for (const QString& path : panel.openPaths()) {
        ASSERT_TRUE(loaded(panel, path));
        if (panel.tabFor(path)->hasEdited) continue;
        panel._selectTab(path);
        panel._toggleMdViewMode(path);
        edit(panel, path, QStringLiteral("changed"));
    }
    const QList<QString> before = panel.openPaths();
    panel._openFile(files[11]);
    EXPECT_EQ(panel.openPaths(), before);
    EXPECT_EQ(toasts.last(), QStringLiteral("请先保存或关闭已编辑的文件"));
}

// Closing the active tab activates its right neighbour, or the new last tab; the last close and
// close-all call the host; an edited tab asks first.
TEST_F(FilePreviewPanelTest, ClosingMovesTheActiveTabAndAsksForEditedTabs) {
    FilePreviewPanel panel(roots());
    QStringList calls;
    panel.setOnClose([&] { calls << QStringLiteral("close"); });
    panel.setOnAllTabsClosed([&] { calls << QStringLiteral("all"); });
    const WorkspaceFile a = file(root, "a.txt", "a");
    const WorkspaceFile b = file(root, "b.txt", "b");
    const WorkspaceFile c = file(root, "c.md", "c");
    for (const WorkspaceFile& f : {a, b, c}) panel._openFile(f);
    panel._selectTab(b.path);
    panel._closeTab(b.path);
    EXPECT_EQ(panel.activePath(), c.path);
    panel._closeTab(c.path);
    EXPECT_EQ(panel.activePath(), a.path);
    panel._closeTab(a.path);
    EXPECT_FALSE(panel.activePath());
    EXPECT_EQ(calls, QStringList{QStringLiteral("all")});

    panel._openFile(c);
    ASSERT_TRUE(loaded(panel, c.path));
    panel._toggleMdViewMode(c.path);
    edit(panel, c.path, QStringLiteral("edited"));
    panel._closeTab(c.path);
    answerConfirm(panel, false);
    EXPECT_EQ(panel.openPaths(), QList<QString>{c.path});
    panel._closeAllTabs();
    answerConfirm(panel, true);
    ASSERT_TRUE(waitUntil([&] { return panel.openPaths().isEmpty(); }));
    EXPECT_EQ(calls, (QStringList{"all", "close", "all"}));
}

// A closed tab's view and its document go with the tab, closed alone or with all the others.
TEST_F(FilePreviewPanelTest, ClosingATabReleasesItsView) {
    const std::vector<std::pair<const char*, std::function<void(FilePreviewPanel&, QString)>>>
        closers = {
            {"one", [](FilePreviewPanel& panel, QString path) { panel._closeTab(path); }},
            {"all", [](FilePreviewPanel& panel, QString) { panel._closeAllTabs(); }},
        };
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        FilePreviewPanel panel(roots());
        panel.resize(900, 600);
        panel.show();
        const WorkspaceFile json = file(root, "data.json", "{\n  \"a\": 1\n}\n");
        panel._openFile(json);
        ASSERT_TRUE(loaded(panel, json.path));
        QPointer<framework::CodeEditor> view = shown<framework::CodeEditor>(panel);
        ASSERT_FALSE(view.isNull());
        QPointer<QTextDocument> doc = view->document();
        close(panel, json.path);
        EXPECT_TRUE(panel.openPaths().isEmpty());
        EXPECT_TRUE(waitUntil([&] { return view.isNull() && doc.isNull(); }));
    }
}

// Markdown: preview first, the editor on the first switch, the edited badge and "保存"; a save
// writes the file, then awaits the host; only success clears the edited state.
TEST_F(FilePreviewPanelTest, SavesEditedMarkdownToTheFileAndThroughTheHost) {
    FilePreviewPanel panel(roots());
    panel.resize(900, 600);
    panel.show();
    QList<QString> handed;
    bool failHost = true;
    panel.setSaveHandler([&](WorkspaceFile f, QString content) -> QCoro::Task<> {
        handed << f.name + u':' + content;
        if (failHost) throw std::runtime_error("host refused");
        co_return;
    });
    const WorkspaceFile notes = file(root, "notes.md", "# 标题");
    panel._openFile(notes);
    ASSERT_TRUE(loaded(panel, notes.path));
    EXPECT_NE(panel.findChild<QWidget*>(QStringLiteral("markdownPreview")), nullptr);
    EXPECT_EQ(panel.editorFor(notes.path), nullptr);
    EXPECT_EQ(panel.saveButtonFor(notes.path), nullptr);
    panel._toggleMdViewMode(notes.path);
    ASSERT_NE(panel.editorFor(notes.path), nullptr);
    EXPECT_EQ(panel.editorFor(notes.path)->toPlainText(), QStringLiteral("# 标题"));
    edit(panel, notes.path, QStringLiteral("# 新"));
    ASSERT_NE(panel.saveButtonFor(notes.path), nullptr);
    EXPECT_NE(panel.findChild<QLabel*>(QStringLiteral("editedBadge")), nullptr);

    QSignalSpy saves(&panel, &FilePreviewPanel::saveFinished);
    panel.saveButtonFor(notes.path)->click();
    ASSERT_TRUE(waitUntil([&] { return saves.size() == 1; }));
    EXPECT_FALSE(saves.at(0).at(1).toBool());
    EXPECT_TRUE(panel.tabFor(notes.path)->hasEdited);
    EXPECT_EQ(toasts.last(), QStringLiteral("保存失败: host refused"));

    failHost = false;
    panel._saveContent(notes.path);
    ASSERT_TRUE(waitUntil([&] { return saves.size() == 2; }));
    EXPECT_TRUE(saves.at(1).at(1).toBool());
    EXPECT_FALSE(panel.tabFor(notes.path)->hasEdited);
    EXPECT_EQ(toasts.last(), QStringLiteral("已保存"));
    EXPECT_EQ(handed.last(), QStringLiteral("notes.md:# 新"));
    QFile written(notes.path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), QStringLiteral("# 新"));

    // Back in preview the editor's text is shown and "保存" is gone while the badge stays.
    edit(panel, notes.path, QStringLiteral("again"));
    panel._toggleMdViewMode(notes.path);
    EXPECT_EQ(panel.tabFor(notes.path)->content, QStringLiteral("again"));
    EXPECT_TRUE(panel.tabFor(notes.path)->hasEdited);
    EXPECT_EQ(panel.saveButtonFor(notes.path), nullptr);
}

// Only files inside the roots open: a link leaving the root is missing; the name and the view
// come from the path; a file swapped for an outside link after opening is not written.
TEST_F(FilePreviewPanelTest, ConfinesOpeningAndSavingToTheRoots) {
    FilePreviewPanel panel(roots());
    const WorkspaceFile secret = file(outside, "secret.md", "outside");
    const QString link = root.filePath("link.md");
    ASSERT_TRUE(QFile::link(secret.path, link));
    WorkspaceFile linked = secret;
    linked.path = link;
    panel._openFile(linked);
    ASSERT_TRUE(loaded(panel, link));
    EXPECT_EQ(panel.tabFor(link)->errorMessage, QStringLiteral("文件不存在: ") + link);

    WorkspaceFile misnamed = file(root, "data.txt", "plain");
    misnamed.name = QStringLiteral("page.html");
    panel._openFile(misnamed);
    ASSERT_TRUE(loaded(panel, misnamed.path));
    EXPECT_EQ(panel.tabFor(misnamed.path)->name(), QStringLiteral("data.txt"));
    EXPECT_FALSE(panel.tabFor(misnamed.path)->isHtmlFile());

    const WorkspaceFile notes = file(root, "notes.md", "inside");
    panel._openFile(notes);
    ASSERT_TRUE(loaded(panel, notes.path));
    panel._toggleMdViewMode(notes.path);
    edit(panel, notes.path, QStringLiteral("overwrite"));
    ASSERT_TRUE(QFile::remove(notes.path));
    ASSERT_TRUE(QFile::link(secret.path, notes.path));
    QSignalSpy saves(&panel, &FilePreviewPanel::saveFinished);
    panel._saveContent(notes.path);
    ASSERT_EQ(saves.size(), 1);
    EXPECT_FALSE(saves.at(0).at(1).toBool());
    QFile kept(secret.path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("outside"));
}

// Each kind of file gets its view; unreadable files say why.
TEST_F(FilePreviewPanelTest, ShowsEachKindInItsViewAndReportsUnreadableFiles) {
    FilePreviewPanel panel(roots());
    panel.resize(900, 600);
    panel.show();
    const WorkspaceFile log = file(root, "run.log", "line");
    panel._openFile(log);
    ASSERT_TRUE(loaded(panel, log.path));
    auto* text = shown<framework::CodeEditor>(panel);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->text(), QStringLiteral("line"));

    const WorkspaceFile table = file(root, "t.csv", "a,b\n1,2\n");
    panel._openFile(table);
    ASSERT_TRUE(loaded(panel, table.path));
    ASSERT_NE(shown<velmora::CsvPreviewTable>(panel), nullptr);

    const WorkspaceFile page = file(root, "Report.HTML", "<p>hi</p>");
    panel._openFile(page);
    ASSERT_TRUE(loaded(panel, page.path));
    ASSERT_NE(shown<framework::HtmlPreview>(panel), nullptr);
    EXPECT_NE(panel.headerButton(QStringLiteral("刷新预览")), nullptr);
    EXPECT_NE(panel.headerButton(QStringLiteral("在浏览器中打开")), nullptr);
    panel._toggleHtmlViewMode(page.path);
    EXPECT_EQ(panel.headerButton(QStringLiteral("刷新预览")), nullptr);
    edit(panel, page.path, QStringLiteral("<p>changed</p>"));
    // Without a host save the edited HTML cannot be saved.
    ASSERT_NE(panel.saveButtonFor(page.path), nullptr);
    EXPECT_FALSE(panel.saveButtonFor(page.path)->isEnabled());

    const WorkspaceFile picture = file(root, "p.png", "not really");
    ASSERT_TRUE(QFile::remove(picture.path));
    panel._openFile(picture);
    EXPECT_EQ(panel.tabFor(picture.path)->errorMessage,
              QStringLiteral("文件不存在: ") + picture.path);

    // A file is read whole, without a size limit; a PDF is no UTF-8 text and says so.
    const WorkspaceFile big = file(root, "big.txt", QByteArray(6 * 1024 * 1024, 'x'));
    panel._openFile(big);
    ASSERT_TRUE(loaded(panel, big.path));
    EXPECT_EQ(panel.tabFor(big.path)->errorMessage, std::nullopt);
    ASSERT_TRUE(panel.tabFor(big.path)->content);
    EXPECT_EQ(panel.tabFor(big.path)->content->size(), 6 * 1024 * 1024);
    const WorkspaceFile pdf = file(root, "paper.pdf", QByteArray("%PDF-1.7\n\xe2\x28\xa1 stream"));
    panel._openFile(pdf);
    ASSERT_TRUE(loaded(panel, pdf.path));
    EXPECT_EQ(shownNotice(panel), QStringLiteral("加载文件失败: 不是有效的 UTF-8 文本"));

    const WorkspaceFile broken = file(root, "bad.txt", QByteArray("\xff\xfe\xfa"));
    panel._openFile(broken);
    ASSERT_TRUE(loaded(panel, broken.path));
    EXPECT_TRUE(
        panel.tabFor(broken.path)->errorMessage->startsWith(QStringLiteral("加载文件失败: ")));
}

// A large code file shows its first lines at once and the rest follows a slice a turn, all of it
// highlighted in the end; a copy meanwhile takes the whole file.
TEST_F(FilePreviewPanelTest, ALargeCodeFileShowsItsTopAtOnceAndTheRestFollows) {
    QByteArray body;
    for (int i = 0; body.size() < 1024 * 1024; ++i)
        body += "def f" + QByteArray::number(i) + "(x):  # note\n    return \"text\" + 42\n";
    body += "last = \"end\"";
    FilePreviewPanel panel(roots());
    panel.resize(900, 600);
    panel.show();
    const WorkspaceFile code = file(root, "big.py", body);
    panel._openFile(code);
    ASSERT_TRUE(loaded(panel, code.path));
    auto* view = shown<framework::CodeEditor>(panel);
    ASSERT_NE(view, nullptr);
    QTextDocument* doc = view->document();
    EXPECT_LT(doc->characterCount(), body.size()) << "the rest comes on later turns";
    EXPECT_EQ(doc->firstBlock().text(), QStringLiteral("def f0(x):  # note"));

    panel._copyContent(code.path);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(body));

    ASSERT_TRUE(waitUntil([&] { return doc->characterCount() == body.size() + 1; }));
    EXPECT_EQ(view->text(), QString::fromUtf8(body));
    EXPECT_FALSE(doc->isUndoAvailable());
    // Only the lines shown and near them are painted; the end is once scrolled to.
    auto* highlighter = doc->findChild<framework::CodeHighlighter*>();
    ASSERT_NE(highlighter, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !highlighter->hasPendingBlocks(); }));
    EXPECT_TRUE(doc->findBlockByNumber(doc->blockCount() / 2).layout()->formats().isEmpty());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    ASSERT_TRUE(waitUntil([&] { return !doc->lastBlock().layout()->formats().isEmpty(); }));
}

// The empty CSV's notice keeps its inset of 16 inside the panel, whose style sheet restyles its
// descendants.
TEST_F(FilePreviewPanelTest, AnEmptyCsvFileSaysSoInsetFromThePanelEdges) {
    FilePreviewPanel panel(roots());
    panel.resize(900, 600);
    panel.show();
    const WorkspaceFile table = file(root, "empty.csv", "");
    panel._openFile(table);
    ASSERT_TRUE(loaded(panel, table.path));
    auto* csv = shown<velmora::CsvPreviewTable>(panel);
    ASSERT_NE(csv, nullptr);
    auto* empty = csv->findChild<QLabel*>(QStringLiteral("csvPreviewEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("(空文件)"));
    // QLabel draws its text inside the contents rectangle less its own margin.
    const int margin = empty->margin();
    const QRect text = empty->contentsRect().adjusted(margin, margin, -margin, -margin);
    EXPECT_EQ(empty->mapTo(csv, text.topLeft()), QPoint(16, 16));
}

// A picture deleted after opening says so when its tab is shown again; an OpenFileEvent opens
// its file; the same host file passed twice opens one tab.
TEST_F(FilePreviewPanelTest, ReTestsPicturesAndOpensFilesFromTheBusAndTheHost) {
    FilePreviewPanel panel(roots());
    panel.resize(900, 600);
    panel.show();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString picturePath = root.filePath("pic.png");
    ASSERT_TRUE(image.save(picturePath));
    WorkspaceFile picture;
    picture.name = QStringLiteral("pic.png");
    picture.path = picturePath;
    panel.setFile(picture);
    ASSERT_TRUE(waitUntil([&] {
        auto* view = shown<velmora::FileImageView>(panel);
        return view && !view->image().isNull();
    }));
    const WorkspaceFile other = file(root, "o.txt", "o");
    panel._openFile(other);
    ASSERT_TRUE(QFile::remove(picturePath));
    panel._selectTab(picturePath);
    auto* view = shown<velmora::FileImageView>(panel);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->message(), QStringLiteral("图片不存在: ") + picturePath);

    panel.setFile(picture);
    EXPECT_EQ(panel.openPaths().size(), 2);
    const WorkspaceFile fromBus = file(root, "bus.json", "{}");
    velmora::OpenFileEvent event;
    event.path = fromBus.path;
    velmora::VelmicBus::instance().emit(event);
    EXPECT_EQ(panel.activePath(), fromBus.path);
}

// A long markdown or HTML file opens its editor at the first line.
TEST_F(FilePreviewPanelTest, ALongFileOpensItsEditorAtTheFirstLine) {
    FilePreviewPanel panel(roots());
    panel.resize(590, 660);
    panel.show();
    QByteArray lines;
    for (int i = 0; i < 5000; ++i) lines += "<p>line " + QByteArray::number(i) + "</p>\n\n";
    struct Case {
        const char* name;
        void (FilePreviewPanel::*toggle)(const QString&);
    };
    for (const Case& c : {Case{"doc.md", &FilePreviewPanel::_toggleMdViewMode},
                          Case{"page.html", &FilePreviewPanel::_toggleHtmlViewMode}}) {
        const WorkspaceFile doc = file(root, QString::fromLatin1(c.name), lines);
        panel._openFile(doc);
        ASSERT_TRUE(loaded(panel, doc.path));
        (panel.*c.toggle)(doc.path);
        QPlainTextEdit* editor = panel.editorFor(doc.path);
        ASSERT_NE(editor, nullptr) << c.name;
        QCoreApplication::processEvents();
        EXPECT_EQ(editor->verticalScrollBar()->value(), 0) << c.name;
    }
}

}  // namespace
