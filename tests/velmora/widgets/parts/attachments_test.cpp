#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>

#include "framework/config/application.h"
#include "velmora/core/task/models/workspace_file.h"
#include "velmora/widgets/file_preview/read_only_file_preview_page.h"
#include "velmora/widgets/file_preview/read_only_file_viewer.h"
#include "velmora/widgets/part_widgets/attachment_image_page.h"
#include "velmora/widgets/part_widgets/file_part_widget.h"
#include "velmora/widgets/part_widgets/part_widget_registry.h"
#include "velmora/widgets/parts/attachment_view_model.h"
#include "velmora/widgets/parts/file_preview_opener.h"
#include "velmora/widgets/parts/message_part.h"

namespace {

using framework::Json;
using velmora::AttachmentRoots;
using velmora::AttachmentViewModel;
using velmora::FilePart;
using velmora::FilePartWidget;

// An account folder with real files, and one file outside it.
class AttachmentsTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QTemporaryDir outside;
    AttachmentRoots roots;

    void SetUp() override { roots.folders = {root.path()}; }

    QString file(const QString& name, const QByteArray& bytes = "x") {
        const QString path = root.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString picture(const QString& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = root.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    AttachmentViewModel model(const Json& map) {
        return AttachmentViewModel::fromMetadata(map, std::nullopt, std::nullopt, std::nullopt,
                                                 roots);
    }
    FilePart part(const Json& map) {
        return model(map).toFilePart(QDateTime(QDate(2026, 1, 1), QTime(8, 0)), "fallback", "m1",
                                     std::nullopt);
    }
};

TEST_F(AttachmentsTest, PathsPreferTheThumbnailForShowingAndTheSourceForOpening) {
    const AttachmentViewModel m =
        model(Json{{"localPath", " "}, {"thumbnailPath", "t.png"}, {"sourcePath", "s.png"}});
    EXPECT_EQ(m.resolvedPath(), QStringLiteral("t.png"));
    EXPECT_EQ(m.openPath(), QStringLiteral("s.png"));
    EXPECT_EQ(m.title(), QStringLiteral("附件"));

    const AttachmentViewModel remote = AttachmentViewModel::fromMetadata(
        Json::object(), std::nullopt, QStringLiteral("https://cdn.example/a.png"), std::nullopt,
        roots);
    EXPECT_EQ(FilePartWidget::chooseCard(remote), FilePartWidget::Card::remoteImage);
    const AttachmentViewModel windows = AttachmentViewModel::fromMetadata(
        Json::object(), std::nullopt, QStringLiteral("C:/x.pdf"), std::nullopt, roots);
    EXPECT_FALSE(windows.isRemote());
    EXPECT_EQ(FilePartWidget::chooseCard(windows), FilePartWidget::Card::missing);
}

TEST_F(AttachmentsTest, OnlyRegularFilesUnderTheRootsExist) {
    const QString inside = file("a.pdf");
    QFile outer(outside.filePath("secret.pdf"));
    ASSERT_TRUE(outer.open(QIODevice::WriteOnly));
    outer.write("s");
    outer.close();
    ASSERT_TRUE(QFile::link(outer.fileName(), root.filePath("link.pdf")));
    QDir(root.path()).mkdir("folder.pdf");
    struct Case {
        QString path;
        bool exists;
    };
    const Case cases[] = {
        {inside, true},
        {outer.fileName(), false},
        {root.filePath("link.pdf"), false},  // a link leading out of the roots
        {root.filePath("folder.pdf"), false},
        {root.filePath("gone.pdf"), false},
        {root.path() + QStringLiteral("-sibling/a.pdf"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model(Json{{"localPath", c.path}}).exists(), c.exists) << c.path.toStdString();
}

TEST_F(AttachmentsTest, StatusesLabelAndDescribeMissingAttachments) {
    const QString present = file("r.pdf");
    struct Case {
        Json map;
        std::optional<QString> label;
        bool missing;
        std::optional<QString> description;
        FilePartWidget::Card card;
    };
    const QString lost = QStringLiteral("附件已丢失、过期或尚未落盘，无法打开。");
    const Case cases[] = {
        {Json{{"localPath", present}, {"status", "expired"}}, QStringLiteral("已过期"), true,
         QStringLiteral("附件已过期，无法打开。"), FilePartWidget::Card::localFile},
        {Json{{"localPath", root.filePath("no.pdf")}, {"status", "expired"}},
         QStringLiteral("已过期"), true, QStringLiteral("附件已过期，无法打开。"),
         FilePartWidget::Card::missing},
        {Json{{"status", "missing"}}, QStringLiteral("状态：missing"), true, lost,
         FilePartWidget::Card::missing},
        {Json{{"localPath", present}, {"status", "available"}, {"missing", true}},
         QStringLiteral("已落盘"), true, lost, FilePartWidget::Card::localFile},
        {Json{{"localPath", present}, {"status", "missing_source"}}, QStringLiteral("源文件缺失"),
         true, QStringLiteral("附件源文件缺失，无法打开。"), FilePartWidget::Card::localFile},
        {Json{{"localPath", present}, {"status", "odd"}}, QStringLiteral("状态：odd"), false,
         std::nullopt, FilePartWidget::Card::localFile},
        {Json{{"localPath", present}}, std::nullopt, false, std::nullopt,
         FilePartWidget::Card::localFile},
    };
    for (const Case& c : cases) {
        const AttachmentViewModel m = model(c.map);
        EXPECT_EQ(m.statusLabel(), c.label) << c.map.dump();
        EXPECT_EQ(m.isMissing(), c.missing) << c.map.dump();
        EXPECT_EQ(m.missingDescription(), c.description) << c.map.dump();
        EXPECT_EQ(FilePartWidget::chooseCard(m), c.card) << c.map.dump();
    }
}

TEST_F(AttachmentsTest, SizeCompressionAndTypeLabels) {
    struct Size {
        qint64 bytes;
        const char* text;
    };
    for (const Size& s : {Size{1023, "1023B"}, Size{1024, "1.0KB"}, Size{1572864, "1.5MB"},
                          Size{1073741824, "1.0GB"}})
        EXPECT_EQ(AttachmentViewModel::_formatFileSize(s.bytes), s.text);
    struct Compression {
        Json map;
        QString label;
    };
    const Compression compressions[] = {
        {Json{{"compressed", true}, {"originalSize", 200}, {"compressedSize", 75}}, "已压缩至 38%"},
        {Json{{"compressed", true}, {"originalSize", 0}, {"compressedSize", 75}}, "已压缩"},
        {Json{{"compressed", true}}, "已压缩"},
        {Json{{"compressed", true}, {"originalSize", 10}, {"compressedSize", 30}}, "已压缩至 100%"},
    };
    for (const Compression& c : compressions)
        EXPECT_EQ(model(c.map).compressionLabel(), c.label) << c.map.dump();
    EXPECT_EQ(model(Json{{"compressed", false}}).compressionLabel(), std::nullopt);
    struct Label {
        QString mime;
        QString path;
        QString label;
    };
    const Label labels[] = {
        {"application/octet-stream", "a.tar.gz", "GZ"},
        {"application/octet-stream", "README", "未知类型"},
        {"image/svg+xml", "", "SVG+XML"},
        {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "", "DOCX"},
        {"text/plain", "", "PLAIN"},
    };
    for (const Label& l : labels)
        EXPECT_EQ(AttachmentViewModel::_mimeLabel(l.mime, l.path), l.label) << l.path.toStdString();
    EXPECT_EQ(model(Json{{"mimeType", "image/png"}}).typeLabel(), QStringLiteral("PNG"));
    EXPECT_EQ(AttachmentViewModel::_iconFor("application/octet-stream", QStringLiteral("x.HEIC")),
              AttachmentViewModel::Icon::image);
}

TEST_F(AttachmentsTest, FilePartsTakeTheirIdAndWriteTheirJson) {
    EXPECT_EQ(part(Json{{"localPath", "p"}}).id, QStringLiteral("fallback"));
    EXPECT_EQ(part(Json{{"id", "a1"}, {"localPath", "p"}}).id, QStringLiteral("a1"));
    const FilePart bare = part(Json::object());
    const Json json = bare.toJson();
    EXPECT_FALSE(json.contains("metadata"));
    EXPECT_TRUE(json["updatedAt"].is_null());
    EXPECT_EQ(json["isSynthetic"], false);
    EXPECT_EQ(json["type"], "file");
    EXPECT_EQ(json["messageId"], "m1");
    EXPECT_EQ(json["filename"], "附件");
    const Json keys = part(Json{{"name", "n"}, {"size", 5}}).toJson();
    QStringList order;
    for (auto it = keys.begin(); it != keys.end(); ++it) order << QString::fromStdString(it.key());
    EXPECT_EQ(order, (QStringList{"id", "type", "messageId", "createdAt", "updatedAt",
                                  "isSynthetic", "filename", "url", "mime", "size", "metadata"}));
}

TEST_F(AttachmentsTest, ALocalPictureIsDecodedSmallAndAVanishedFileIsToasted) {
    const QString path = picture("big.png", {1600, 1200});
    FilePartWidget image(part(Json{{"localPath", path}, {"name", "big.png"}}), roots, nullptr);
    ASSERT_EQ(image.card(), FilePartWidget::Card::localImage);
    // A decode that ends before the widget is built settles at once, without a signal to wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !image.image().isNull(); }, 5000));
    EXPECT_EQ(image.image().height(), 220);
    EXPECT_FALSE(image.imageFailed());

    const QString broken = file("broken.png", "not a picture");
    FilePartWidget bad(part(Json{{"localPath", broken}}), roots, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bad.imageFailed(); }, 5000));

    const QString doc = file("notes.txt", "hello");
    FilePartWidget card(part(Json{{"localPath", doc}, {"status", "expired"}}), roots, nullptr);
    ASSERT_EQ(card.card(), FilePartWidget::Card::localFile);
    QStringList toasts;
    const auto handle = framework::Application::on(
        "toast", [&](const QVariant& text) { toasts << text.toString(); }, true);
    QFile::remove(doc);
    card._openFile();
    framework::Application::off("toast", handle);
    EXPECT_EQ(toasts, QStringList{QStringLiteral("附件已过期，无法打开。")});
}

// A local file opens in the preview it was given, else in the read-only page; never elsewhere.
class RecordingPreview final : public velmora::FilePreviewOpener {
public:
    QList<QString> paths;
    void openPreview(const velmora::WorkspaceFile& file, const velmora::AttachmentRoots&,
                     QWidget*) override {
        paths << file.path;
    }
};

TEST_F(AttachmentsTest, ALocalFileOpensInTheGivenPreviewElseTheReadOnlyPage) {
    QWidget window;
    window.resize(800, 600);
    const QString doc = file("report.txt", "findings");
    const FilePart report = part(Json{{"localPath", doc}, {"name", "report.txt"}});
    auto* card = new FilePartWidget(report, roots, nullptr, &window);
    ASSERT_EQ(card->card(), FilePartWidget::Card::localFile);

    card->_openFile();
    auto* page = window.findChild<velmora::ReadOnlyFilePreviewPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->viewer()->openPaths(), QList<QString>{QFileInfo(doc).canonicalFilePath()});
    page->close();

    // The file part the registry builds for a bubble opens in the context's preview.
    RecordingPreview preview;
    std::unique_ptr<QWidget> built(velmora::PartWidgetRegistry::build({roots, &preview}, report));
    auto* previewed = qobject_cast<FilePartWidget*>(built.get());
    ASSERT_NE(previewed, nullptr);
    previewed->_openFile();
    EXPECT_EQ(preview.paths, QList<QString>{QFileInfo(doc).canonicalFilePath()});
}

}  // namespace

// Over a page that binds Esc to going back, Esc closes only the picture.
TEST_F(AttachmentsTest, EscClosesThePictureBeforeThePageBelowSeesIt) {
    const QString path = picture("shown.png", {64, 48});
    QWidget window;
    window.resize(800, 600);
    int wentBack = 0;
    auto* back = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    QObject::connect(back, &QShortcut::activated, &window, [&] { ++wentBack; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPointer<velmora::AttachmentImagePage> page =
        velmora::AttachmentImagePage::open(&window, path, false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page->state() == velmora::AttachmentImagePage::State::Ready; }, 5000));
    QTest::keyClick(page.data(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }, 2000));
    EXPECT_EQ(wentBack, 0);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(wentBack, 1);
}
