#include "agent/dataset/dataset_screen.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "agent/dataset/scripts/dataset_sheets.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/file_picker.h"
#include "models/api/dataset_api.h"
#include "models/api/rag_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

// Answers every dialog with the path it was given.
class AnsweringFilePicker : public framework::FilePicker {
public:
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        std::optional<QString> path = openPath;
        co_return path;
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override {
        co_return QStringList();
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString suggested,
                                                     QString) override {
        suggestedNames << suggested;
        std::optional<QString> path = savePath;
        co_return path;
    }
    std::optional<QString> openPath;
    std::optional<QString> savePath;
    QStringList suggestedNames;
};

const char kMixed[] =
    R"({"instruction": "头痛怎么办", "output": "多休息"})"
    "\n"
    R"({"conversations": [{"from": "human", "value": "你好"}, {"from": "gpt", "value": "您好"}]})"
    "\n"
    R"({"messages": [{"role": "user", "content": "失眠"}, {"role": "assistant", "content": "放松"}]})"
    "\n"
    R"({"text": "预训练语料"})"
    "\n"
    R"({"conversations": [], "chosen": {"from": "gpt", "value": "y"}, "rejected": {"from": "gpt", "value": "n"}})"
    "\n\n";

class DatasetScreenTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        datasetApi = std::make_shared<models::DatasetApi>(dioClient);
        const QList<models::StudioDataset> all = runTask(datasetApi->queryStudioDatasets());
        ASSERT_FALSE(all.isEmpty());
        dataset = all.front();
        picker = std::make_shared<AnsweringFilePicker>();
        agent::DatasetScreen::Services services{datasetApi,
                                                std::make_shared<models::RagApi>(dioClient), picker,
                                                QStringLiteral("demo"), 1};
        screen = std::make_unique<agent::DatasetScreen>(dataset.id, services);
        screen->resize(1280, 800);
        screen->show();
        ASSERT_TRUE(waitUntil([&] { return screen->dataset().has_value(); }));
    }
    void TearDown() override {
        screen.reset();
        NetworkTest::TearDown();
    }
    QString file(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    template <typename T>
    T* child(const char* name) const {
        return screen->findChild<T*>(QString::fromLatin1(name));
    }
    void importFile(const QString& path) {
        picker->openPath = path;
        const int before = int(toasts.toasts.size());
        child<QPushButton>("datasetImport")->click();
        ASSERT_TRUE(waitUntil([&] { return toasts.toasts.size() > before; }));
        ASSERT_EQ(toasts.toasts.back(), QStringLiteral("导入成功"));
        ASSERT_TRUE(waitUntil([&] { return !screen->importing(); }));
    }
    // Presses the button of the open confirmation.
    bool answer(const QString& text) {
        if (!waitUntil([&] { return screen->findChild<framework::ConfirmDialog*>(); })) {
            return false;
        }
        auto* dialog = screen->findChild<framework::ConfirmDialog*>();
        for (auto* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == text) {
                button->click();
                waitUntil([&] { return !screen->findChild<framework::ConfirmDialog*>(); });
                return true;
            }
        }
        return false;
    }
    QStringList labelsNamed(const QString& text) const {
        QStringList out;
        for (QLabel* label : screen->findChildren<QLabel*>()) {
            if (label->isVisibleTo(screen.get()) && label->text().contains(text)) {
                out.append(label->text());
            }
        }
        return out;
    }

    QTemporaryDir dir;
    testing_support::ToastRecorder toasts;
    std::shared_ptr<models::DatasetApi> datasetApi;
    std::shared_ptr<AnsweringFilePicker> picker;
    models::StudioDataset dataset;
    std::unique_ptr<agent::DatasetScreen> screen;
};

TEST_F(DatasetScreenTest, AConsoleKeepsItsTitleUntilItsDatasetArrivesAndStartsEmptyOnFormatTen) {
    const QString path =
        QStringLiteral("/workbench/queryStudioDataset/") + QString::number(dataset.id);
    struct Case {
        const char* name;
        devserver::Fault fault;
        bool arrives;
    };
    const Case cases[] = {{"late", {.delayMs = 300}, true},
                          {"failed", {.envelopeCode = 500}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->injectFault(path, c.fault);
        const qsizetype asked = server->requestsTo(path).size();
        agent::DatasetScreen other(dataset.id, {datasetApi, nullptr, picker, QString(), 1});
        other.resize(1280, 800);
        other.show();
        auto* title = other.findChild<QLabel*>(QStringLiteral("datasetTitle"));
        EXPECT_EQ(title->text(), QStringLiteral("数据操控台"));
        EXPECT_TRUE(other.console().rows().empty());
        EXPECT_EQ(other.console().format(), 10);
        EXPECT_EQ(
            other.findChild<QComboBox*>(QStringLiteral("datasetTarget"))->currentData().toInt(),
            10);
        ASSERT_TRUE(waitUntil([&] { return server->requestsTo(path).size() > asked; }));
        if (c.arrives) {
            ASSERT_TRUE(waitUntil([&] { return other.dataset().has_value(); }));
            EXPECT_EQ(title->text(), dataset.name);
        } else {
            QTest::qWait(100);
            EXPECT_FALSE(other.dataset().has_value());
            EXPECT_EQ(title->text(), QStringLiteral("数据操控台"));
        }
        EXPECT_TRUE(other.console().rows().empty()) << "nothing but an import fills the list";
    }
}

TEST(SimpleRewritePanelTest, OnlyChunksHaveEntriesAndTypedValuesAreWrittenAsTyped) {
    auto chunk = std::make_shared<models::EmbeddingChunk>();
    const models::DatasetRows rows{chunk};
    models::DatasetRows written;
    bool closed = false;
    agent::SimpleRewritePanel other(
        10, rows, [&](models::DatasetRows r) { written = std::move(r); }, [&] { closed = true; });
    EXPECT_TRUE(other.findChildren<QLineEdit*>().isEmpty());
    EXPECT_NE(other.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(other.findChild<QLabel*>()->text(), QStringLiteral("暂不支持的数据类型"));

    agent::SimpleRewritePanel panel(
        30, rows, [&](models::DatasetRows r) { written = std::move(r); }, [&] { closed = true; });
    auto* value = panel.findChild<QLineEdit*>(QStringLiteral("rewriteValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->text().isEmpty());
    EXPECT_TRUE(panel.findChild<QCheckBox*>(QStringLiteral("rewriteAll"))->isChecked());
    QTest::keyClicks(value, QStringLiteral("manual"));
    panel.findChild<QPushButton*>(QStringLiteral("rewriteWrite"))->click();
    EXPECT_EQ(chunk->source, QStringLiteral("manual")) << "no save step between typing and writing";
    EXPECT_EQ(written.size(), 1);
    EXPECT_TRUE(closed);
}

TEST_F(DatasetScreenTest, AMixedImportFillsCardsOfEveryKindAndFiltersThem) {
    EXPECT_EQ(child<QLabel>("datasetTitle")->text(), dataset.name);
    EXPECT_EQ(child<QLabel>("datasetBodyText")->text(), QStringLiteral("暂无数据"));
    importFile(file("mixed.jsonl", kMixed));
    EXPECT_EQ(screen->console().rows().size(), 5);
    EXPECT_EQ(screen->console().format(), 11) << "the first row gives the format";
    EXPECT_EQ(child<QLabel>("datasetCount")->text(), QStringLiteral("5条"));
    EXPECT_FALSE(child<QPushButton>("datasetUpload")->isVisible());
    // The cards may appear after the import returns, on a later turn of the event loop.
    EXPECT_TRUE(
        waitUntil([this] { return !labelsNamed(QStringLiteral("[text] 预训练语料")).isEmpty(); }));
    EXPECT_EQ(labelsNamed(QStringLiteral("未知数据结构")).size(), 1);
    EXPECT_FALSE(labelsNamed(QStringLiteral("[instruction] 头痛怎么办")).isEmpty());

    child<QLineEdit>("datasetKeywords")->setText(QStringLiteral("你好 多休息"));
    child<QPushButton>("datasetSearch")->click();
    EXPECT_EQ(screen->console().shown().total, 2);

    child<QLineEdit>("datasetAttribute")->setText(QStringLiteral("text"));
    child<QLineEdit>("datasetMinLength")->setText(QStringLiteral("1"));
    child<QLineEdit>("datasetMaxLength")->setText(QStringLiteral("x"));
    child<QPushButton>("datasetSearch")->click();
    EXPECT_EQ(toasts.toasts.back(), QStringLiteral("请输入数字"));
    EXPECT_EQ(screen->console().shown().total, 2);
}

TEST_F(DatasetScreenTest, AnExportOfRandomRowsWritesTheChosenForm) {
    importFile(file("mixed.jsonl", kMixed));
    picker->savePath = dir.filePath(QStringLiteral("out.jsonl"));
    child<QPushButton>("datasetExport")->click();
    auto* count = screen->window()->findChild<QLineEdit*>(QStringLiteral("exportCount"));
    ASSERT_NE(count, nullptr);
    count->setText(QStringLiteral("2"));
    screen->window()->findChild<QPushButton*>(QStringLiteral("sheetAction"))->click();
    ASSERT_TRUE(waitUntil([&] { return toasts.toasts.contains(QStringLiteral("导出成功")); }));
    ASSERT_EQ(picker->suggestedNames.size(), 1);
    EXPECT_TRUE(picker->suggestedNames.front().startsWith(QStringLiteral("data-")));
    EXPECT_TRUE(picker->suggestedNames.front().endsWith(QStringLiteral(".jsonl")));
    QFile written(*picker->savePath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().count('\n'), 2);
    EXPECT_EQ(agent::DatasetScreen::exportFileName(QDateTime(QDate(2024, 3, 9), QTime(14, 5)), 1),
              QStringLiteral("data-202403091405.json"));
}

TEST_F(DatasetScreenTest, ChunksUploadWithProgressAndAFailedBatchGivesUploadBack) {
    QByteArray lines;
    for (int i = 0; i < 25; ++i) {
        lines +=
            QStringLiteral(R"({"id": 0, "twinId": 0, "product": 0, "merchant": "", "code": "",)"
                           R"( "status": 1, "tableId": 0, "source": "s", "input": "块%1",)"
                           R"( "output": "", "vector": ""})")
                .arg(i)
                .toUtf8() +
            "\n";
    }
    importFile(file("chunks.jsonl", lines));
    EXPECT_EQ(screen->console().format(), 30);
    auto* upload = child<QPushButton>("datasetUpload");
    ASSERT_TRUE(upload->isVisible());

    upload->click();
    ASSERT_TRUE(answer(QStringLiteral("确定")));
    ASSERT_TRUE(waitUntil([&] { return toasts.toasts.contains(QStringLiteral("同步完成")); }));
    EXPECT_EQ(screen->uploadProgress(), -1);
    ASSERT_EQ(screen->console().rows().size(), 25);
    EXPECT_GT(static_cast<const models::EmbeddingChunk&>(*screen->console().rows()[0]).id, 0)
        << "the stored chunks replace the list";
    EXPECT_TRUE(upload->isVisible());

    server->injectFault("/workbench/uploadChunkJsonl",
                        {.envelopeCode = 500, .errorMsg = "忙", .after = 2});
    upload->click();
    ASSERT_TRUE(answer(QStringLiteral("确定")));
    ASSERT_TRUE(waitUntil([&] { return screen->uploadProgress() < 0; }));
    EXPECT_TRUE(upload->isVisible()) << "a failure gives the upload back";
    EXPECT_TRUE(child<QPushButton>("datasetImport")->isEnabled());
}

}  // namespace
