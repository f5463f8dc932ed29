#include "hardware/screen/oss_file_browser.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "framework/core/errors.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/virtual_list_view.h"
#include "models/api/device_api.h"
#include "support/auth_store_fixture.h"

namespace {

using framework::Json;
using hardware::OSSItem;
using hardware::OSSItemType;
using testing_support::waitUntil;

TEST(OssListingTest, FoldersThenFilesOneElementOrManyAndThePlaceholderLeftOut) {
    const Json one = Json::parse(R"({"ListBucketResult":{
        "CommonPrefixes":{"Prefix":"demo/a/"},
        "Contents":{"Key":"demo/r.csv","LastModified":"2026-12-01T08:00:00.000Z","Size":"12"}}})");
    EXPECT_EQ(hardware::readOssItems(one, "demo/"),
              (QList<OSSItem>{{"demo/a/", "a/", OSSItemType::folder, {}, {}},
                              {"demo/r.csv", "r.csv", OSSItemType::file,
                               QString("2026-12-01T08:00:00.000Z"), 12}}));

    const Json many = Json::parse(R"({"ListBucketResult":{
        "Contents":[{"Key":"demo/a/"},{"Key":"demo/a/x.bin","Size":"big"},{"Key":"demo/a/y"}],
        "CommonPrefixes":[{"Prefix":"demo/a/b/"},{"Prefix":"demo/a/c/"}]}})");
    const QList<OSSItem> items = hardware::readOssItems(many, "demo/a/");
    ASSERT_EQ(items.size(), 4) << "the folder's own placeholder is no row";
    EXPECT_EQ(items[0].name, "b/");
    EXPECT_EQ(items[1].name, "c/");
    EXPECT_EQ(items[2].name, "x.bin");
    EXPECT_FALSE(items[2].size) << "a size that is no number shows none";

    const Json brokenFolders = Json::parse(
        R"({"ListBucketResult":{"CommonPrefixes":"oops","Contents":{"Key":"demo/z"}}})");
    EXPECT_EQ(hardware::readOssItems(brokenFolders, "demo/"),
              (QList<OSSItem>{{"demo/z", "z", OSSItemType::file, {}, {}}}))
        << "a malformed folder part leaves the files";
    EXPECT_TRUE(hardware::readOssItems(Json::parse("[1]"), "demo/").isEmpty());

    EXPECT_EQ(hardware::readOssObjectKeys(many, "demo/a/"),
              (QStringList{"demo/a/x.bin", "demo/a/y"}));
    EXPECT_THROW(hardware::readOssObjectKeys(Json::parse("{}"), "demo/"), framework::JsonTypeError);
}

TEST(OssListingTest, ParentPrefixes) {
    const QList<QPair<QString, QString>> parents{
        {"a/b/c/", "a/b/"}, {"a/b/", "a/"}, {"a/", "/"}, {"/", "/"}, {"", "/"}};
    for (const auto& [prefix, parent] : parents) {
        EXPECT_EQ(hardware::parentOssPrefix(prefix), parent) << prefix.toStdString();
    }
}

TEST(OssObjectPathTest, KeysBecomePathsBelowTheChosenFolderOrAreRefused) {
    QTemporaryDir dir;
    const QString c = QDir(dir.path()).filePath("c");
    QDir().mkpath(c);
    EXPECT_EQ(hardware::ossObjectPath(c, "demo/sub/deep/x.csv", "demo/"), c + "/sub/deep/x.csv");
    EXPECT_EQ(hardware::ossObjectPath(c, "demo/sub/", "demo/"), c + "/sub") << "a folder";
    EXPECT_EQ(hardware::ossObjectPath(c, "demo/a\\b.csv", "demo/"), c + "/a/b.csv");
    const QString longest(hardware::kMaxObjectStepBytes, 'n');
    EXPECT_EQ(hardware::ossObjectPath(c, "demo/" + longest, "demo/"), c + "/" + longest);
    for (const QString& hostile :
         {QString("demo/"), QString("other/x"), QString("x/demo/y"), QString("demo//etc/passwd"),
          QString("demo/\\x"), QString("demo/../x"), QString("demo/a/../../x"),
          QString("demo/a/..\\..\\x"), QString("demo/a/./x"), QString("demo/a//x"),
          QString("demo/C:/x"), QString("demo/c:x"), QString("demo/a\nb"),
          QString("demo/a") + QChar(0) + "b", QString::fromUtf8("demo/a\u202Eb"),
          "demo/" + QString(hardware::kMaxObjectStepBytes + 1, 'n') + "/x",
          "demo/" + QString(86, QChar(u'名'))}) {
        EXPECT_THROW(hardware::ossObjectPath(c, hostile, "demo/"), hardware::RefusedObjectKey)
            << hostile.toStdString();
    }
    const QString outside = QDir(dir.path()).filePath("outside");
    QDir().mkpath(outside);
    ASSERT_TRUE(QFile::link(outside, c + "/link"));
    EXPECT_THROW(hardware::ossObjectPath(c, "demo/link/x.csv", "demo/"), hardware::RefusedObjectKey)
        << "no step through a link";
}

class FakeFolderPicker : public framework::FilePicker {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString title, QString) override {
        titles.append(title);
        co_return folder;
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override {
        co_return QStringList();
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString, QString) override {
        co_return std::nullopt;
    }
    std::optional<QString> folder;
    QStringList titles;
};

class OssFileBrowserTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        picker = std::make_shared<FakeFolderPicker>();
        for (const auto& [key, body] :
             QList<QPair<QString, QByteArray>>{{"demo/", ""},
                                               {"demo/readme.txt", "hello"},
                                               {"demo/reports/a.csv", "a,b\n1,2\n"},
                                               {"demo/reports/deep/b.csv", "x\n"},
                                               {"demo/empty/", ""},
                                               {"other/secret.txt", "not ours"}}) {
            server->objectStore().putObject("band", key, body);
        }
    }
    void TearDown() override {
        browser.reset();
        AuthStoreTest::TearDown();
    }

    // A browser over the stand-in's store, its first listing arrived.
    void open() {
        browser = std::make_unique<hardware::OssFileBrowser>(
            *store, std::make_shared<models::DeviceApi>(dio), picker,
            [this](framework::ObjectStorageClient::CredentialGetter getter) {
                return framework::ObjectStorageClient(server->objectStoreUrl(), "band",
                                                      std::move(getter));
            });
        browser->resize(1000, 700);
        browser->show();
        QSignalSpy listed(browser.get(), &hardware::OssFileBrowser::listed);
        ASSERT_TRUE(waitUntil([&] { return !listed.isEmpty(); }));
    }
    void list(const std::function<void()>& action) {
        QSignalSpy listed(browser.get(), &hardware::OssFileBrowser::listed);
        action();
        ASSERT_TRUE(waitUntil([&] { return !listed.isEmpty(); }));
    }
    QWidget* row(const QString& key) {
        browser->list()->relayout();
        return browser->rowWidget(key);
    }
    void check(const QString& key) {
        QWidget* r = row(key);
        ASSERT_TRUE(r) << key.toStdString();
        r->findChild<QCheckBox*>()->click();
    }
    QStringList toasts() const {
        QStringList out;
        for (const auto& e : events) {
            if (e.name == "toast") out << e.argument;
        }
        return out;
    }
    QString title() const { return browser->titleLabel()->text(); }

    std::shared_ptr<FakeFolderPicker> picker;
    std::unique_ptr<hardware::OssFileBrowser> browser;
    QTemporaryDir target;
};

TEST_F(OssFileBrowserTest, WalksTheTenantsFoldersDownAndUp) {
    open();
    EXPECT_EQ(browser->rootPrefix(), "demo/");
    EXPECT_EQ(title(), "文件浏览 demo/");
    QStringList names;
    for (const OSSItem& item : browser->items()) names << item.name;
    EXPECT_EQ(names, (QStringList{"empty/", "reports/", "readme.txt"})) << "folders first";
    EXPECT_FALSE(browser->homeButton()->isVisible()) << "no way up from the root";

    list([&] { QTest::mouseClick(row("demo/reports/"), Qt::LeftButton); });
    EXPECT_EQ(title(), "文件浏览 demo/reports/");
    const QString pictures = QCoreApplication::applicationDirPath() + "/test-output";
    QDir().mkpath(pictures);
    browser->grab().save(pictures + "/oss_file_browser.png");
    ASSERT_EQ(browser->items().size(), 2);
    EXPECT_EQ(browser->items()[0].name, "deep/");
    EXPECT_EQ(browser->items()[1].size, 8);
    EXPECT_TRUE(browser->backButton()->isVisible());
    EXPECT_TRUE(browser->homeButton()->isVisible());

    list([&] { browser->backButton()->click(); });
    EXPECT_EQ(browser->currentPrefix(), "demo/");

    list([&] { QTest::mouseClick(row("demo/empty/"), Qt::LeftButton); });
    EXPECT_TRUE(browser->items().isEmpty()) << "the placeholder alone is an empty folder";
    list([&] { browser->homeButton()->click(); });
    EXPECT_EQ(browser->items().size(), 3);
}

TEST_F(OssFileBrowserTest, SelectingEveryRowAndClearingItAgain) {
    open();
    QTest::mouseClick(row("demo/readme.txt"), Qt::LeftButton);
    EXPECT_EQ(browser->selection(), QStringList{"demo/readme.txt"}) << "a file row selects";
    EXPECT_EQ(title(), "已选择 1 项");
    EXPECT_EQ(browser->selectAllButton()->text(), "全选");
    EXPECT_TRUE(browser->downloadButton()->isVisible());

    browser->selectAllButton()->click();
    EXPECT_EQ(browser->selection().size(), 3) << "folders too";
    EXPECT_EQ(browser->selectAllButton()->text(), "取消全选");
    EXPECT_TRUE(row("demo/empty/")->findChild<QCheckBox*>()->isChecked());

    browser->selectAllButton()->click();
    EXPECT_TRUE(browser->selection().isEmpty());
    EXPECT_EQ(title(), "文件浏览 demo/");
    EXPECT_FALSE(row("demo/empty/")->findChild<QCheckBox*>()->isChecked());
}

TEST_F(OssFileBrowserTest, DownloadsAFolderWithEverythingBelowItAndAFile) {
    open();
    check("demo/reports/");
    check("demo/readme.txt");
    picker->folder = target.path();
    QSignalSpy ended(browser.get(), &hardware::OssFileBrowser::downloadEnded);
    browser->downloadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }));

    EXPECT_EQ(picker->titles, QStringList{"选择保存目录"});
    const auto bytes = [&](const QString& relative) {
        QFile f(QDir(target.path()).filePath(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(bytes("reports/a.csv"), "a,b\n1,2\n");
    EXPECT_EQ(bytes("reports/deep/b.csv"), "x\n");
    EXPECT_EQ(bytes("readme.txt"), "hello");
    EXPECT_TRUE(toasts().contains("下载完成: 2 个项目")) << toasts().join('|').toStdString();
    EXPECT_TRUE(browser->selection().isEmpty());
    EXPECT_FALSE(browser->isDownloading());
}

TEST_F(OssFileBrowserTest, ACancelledPickerWritesNothingAndKeysLeavingTheFolderAreSkipped) {
    server->objectStore().putObject("band", "demo/bad/../../escape.txt", "outside");
    server->objectStore().putObject("band", "demo/bad/kept.txt", "inside");
    // Listed before the kept object; a name no file system takes must not end the batch.
    const QString tooLong = "demo/bad/" + QString(300, 'a') + ".txt";
    server->objectStore().putObject("band", tooLong, "long");
    open();
    check("demo/bad/");
    picker->folder = std::nullopt;
    browser->downloadButton()->click();
    QTest::qWait(50);
    EXPECT_FALSE(browser->isDownloading());
    EXPECT_EQ(browser->selection(), QStringList{"demo/bad/"}) << "nothing happened";

    const QString chosen = QDir(target.path()).filePath("in/chosen");
    QDir().mkpath(chosen);
    picker->folder = chosen;
    QSignalSpy ended(browser.get(), &hardware::OssFileBrowser::downloadEnded);
    browser->downloadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }));
    EXPECT_FALSE(QFile::exists(QDir(target.path()).filePath("escape.txt")));
    EXPECT_FALSE(QFile::exists(QDir(target.path()).filePath("in/escape.txt")));
    EXPECT_TRUE(QFile::exists(chosen + "/bad/kept.txt"));
    ASSERT_FALSE(toasts().isEmpty());
    EXPECT_EQ(toasts().last(),
              "下载完成: 1 个项目，跳过 2 个不能保存到所选目录的对象: demo/bad/../../escape.txt、" +
                  tooLong);
}

TEST_F(OssFileBrowserTest, AFolderOfMoreThanOneListingPageDownloadsWhole) {
    server->objectStore().seedBrowsableObjects("band", "demo");
    open();
    ASSERT_TRUE(row("demo/band_rows/"));
    check("demo/band_rows/");
    picker->folder = target.path();
    QSignalSpy ended(browser.get(), &hardware::OssFileBrowser::downloadEnded);
    browser->downloadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }, std::chrono::seconds(60)));
    const QStringList files = QDir(target.path() + "/band_rows").entryList(QDir::Files);
    EXPECT_EQ(files.size(), 1001);
    EXPECT_TRUE(files.contains("row_1001.csv"));
    EXPECT_EQ(toasts().last(), "下载完成: 1 个项目");
    for (const OSSItem& item : browser->items()) {
        EXPECT_FALSE(item.key.contains('\\')) << "band keys are no rows of a \"/\" listing";
    }
}

TEST_F(OssFileBrowserTest, WithoutCredentialsTheScreenStaysEmpty) {
    server->injectFault("/item/oss/getOssToken", {.nullData = true});
    browser = std::make_unique<hardware::OssFileBrowser>(
        *store, std::make_shared<models::DeviceApi>(dio), picker);
    ASSERT_TRUE(waitUntil([&] { return server->requestsTo("/item/oss/getOssToken").size() == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(title(), "文件浏览 /");
    EXPECT_TRUE(browser->items().isEmpty());
    EXPECT_FALSE(browser->homeButton()->isEnabled()) << "nothing to list without a client";
}

}  // namespace
