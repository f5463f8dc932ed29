#include "widgets/visual/htp_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "framework/data/network/http/app_api.h"
#include "models/api/user_api.h"
#include "support/log_capture.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/toast_recorder.h"
#include "widgets/visual/htp_entries.h"

namespace {

using framework::Json;

constexpr qint64 kStoredReportId = 9101;

QString shotPath(const QString& name) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

QByteArray smallPng() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

models::HtpReport drawingReport() {
    models::HtpReport report;
    report.insight = QStringLiteral("初步：房屋较小");
    report.feature = QStringLiteral("房屋门窗紧闭");
    report.report = QStringLiteral("最终：建议随访");
    return report;
}

QPushButton* buttonNamed(QWidget* root, const QString& text) {
    for (auto* b : root->findChildren<QPushButton*>()) {
        if (b->text() == text && b->isVisibleTo(root)) return b;
    }
    return nullptr;
}

QPlainTextEdit* openEditField() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (auto* field = top->findChild<QPlainTextEdit*>(QStringLiteral("htpEditField")))
            return field;
    }
    return nullptr;
}

QString sectionText(QWidget* root, const QString& objectName) {
    auto* label = root->findChild<QLabel*>(objectName);
    return label ? label->text() : QStringLiteral("<none>");
}

class HtpEditorTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        appApi = std::make_shared<framework::AppApi>(dioClient);
        userApi = std::make_shared<models::UserApi>(dioClient);
    }

    // The host of the subject records: saves through the stand-in.
    widgets::HtpEditorInputs savingInputs(qint64 reportId) {
        widgets::HtpEditorInputs in;
        in.reportId = reportId;
        in.report = drawingReport();
        in.createTime = -1;
        in.appApi = appApi;
        in.onEdited = [this](widgets::HtpSimpleReport edit) -> QCoro::Task<> {
            edits.append(edit);
            co_await userApi->updateHtpReport(QString::fromStdString(edit.toJson().dump()));
        };
        return in;
    }

    widgets::HtpEditor* show(widgets::HtpEditorInputs in, QSize size) {
        auto* editor = new widgets::HtpEditor(std::move(in));
        owned.reset(editor);
        editor->resize(size);
        editor->show();
        QApplication::processEvents();
        QApplication::processEvents();
        return editor;
    }

    // Opens the dialog of a section, types `text` and confirms.
    void editAndConfirm(widgets::HtpEditor* editor, widgets::HtpEditor::Section section,
                        const QString& text) {
        editor->showEditDialog(section);
        QPlainTextEdit* field = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (field = openEditField()) != nullptr; }));
        field->setPlainText(text);
        QWidget* dialog = field->window();
        buttonNamed(dialog, QStringLiteral("确定"))->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return openEditField() == nullptr; }));
    }

    std::shared_ptr<framework::AppApi> appApi;
    std::shared_ptr<models::UserApi> userApi;
    QList<widgets::HtpSimpleReport> edits;
    std::unique_ptr<widgets::HtpEditor> owned;
};

TEST_F(HtpEditorTest, DesktopFromSixHundredWideMobileBelow) {
    struct Case {
        int width;
        bool mobile;
        int editButtons;
        bool regenerate;
    };
    for (const Case c : {Case{600, false, 2, true}, Case{599, true, 0, false}}) {
        auto in = savingInputs(kStoredReportId);
        in.onRegenerate = [](QString) {};
        in.onNext = [] {};
        auto* editor = show(std::move(in), QSize(c.width, 700));
        EXPECT_EQ(editor->isMobile(), c.mobile) << c.width;
        int edits = 0;
        for (auto* b : editor->findChildren<QPushButton*>()) edits += b->text() == "编辑";
        EXPECT_EQ(edits, c.editButtons) << c.width;
        EXPECT_EQ(buttonNamed(editor, "重新生成") != nullptr, c.regenerate) << c.width;
        EXPECT_NE(buttonNamed(editor, "下一步"), nullptr) << c.width;
        EXPECT_EQ(sectionText(editor, "htpText_最终报告"), "最终：建议随访");
        EXPECT_EQ(editor->findChild<QWidget*>("htpMobileBar") != nullptr, c.mobile);
        EXPECT_TRUE(
            editor->grab().save(shotPath(QStringLiteral("htp_editor_%1.png").arg(c.width))));
    }

    // Without the regenerate offer only the final report is editable.
    auto* editor = show(savingInputs(kStoredReportId), QSize(900, 700));
    EXPECT_EQ(editor->findChild<QPushButton*>("htpEdit_特征信息"), nullptr);
    EXPECT_NE(editor->findChild<QPushButton*>("htpEdit_最终报告"), nullptr);
    EXPECT_EQ(buttonNamed(editor, "下一步"), nullptr) << "no action row without the callbacks";
}

TEST_F(HtpEditorTest, WithoutAReportOnlyTheEmptyTip) {
    widgets::HtpEditorInputs in;
    in.onEdited = [](widgets::HtpSimpleReport) -> QCoro::Task<> { co_return; };
    auto* editor = show(std::move(in), QSize(900, 700));
    QStringList texts;
    for (auto* l : editor->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("暂无数据"));
    EXPECT_FALSE(texts.contains("房树人报告"));
}

TEST_F(HtpEditorTest, EntriesGridShowsOnlyCompleteEntries) {
    testing_support::LogCapture log;
    auto in = savingInputs(kStoredReportId);
    in.kvs = QString::fromStdString(
        Json::array(
            {
                {{"nodeId", 1}, {"icon", ""}, {"key", "name"}, {"text", "姓名"}, {"value", "张三"}},
                {{"nodeId", 2}, {"icon", ""}, {"key", "none"}, {"text", "隐藏"}, {"value", "x"}},
                {{"nodeId", 3}, {"icon", ""}, {"key", "age"}, {"text", ""}, {"value", "9"}},
                {{"nodeId", 4}, {"icon", ""}, {"key", "nation"}, {"text", "民族"}},
                {{"nodeId", 5},
                 {"icon", ""},
                 {"key", "score"},
                 {"text", "得分"},
                 {"value", {1, 2}}},
            })
            .dump());
    auto* editor = show(std::move(in), QSize(1000, 700));
    QStringList values;
    for (auto* l : editor->findChildren<QLabel*>("htpEntryValue")) values << l->text();
    EXPECT_EQ(values, (QStringList{"张三", "[1,2]"}));

    for (const QString& bad : {QStringLiteral("{not json"), QStringLiteral("{\"a\":1}")}) {
        auto broken = savingInputs(kStoredReportId);
        broken.kvs = bad;
        auto* e = show(std::move(broken), QSize(1000, 700));
        EXPECT_TRUE(e->entries().isEmpty()) << bad.toStdString();
        EXPECT_EQ(e->findChild<QWidget*>("htpEntries"), nullptr) << bad.toStdString();
    }
    EXPECT_TRUE(log.contains("发生错误 "));
    QStringList texts;
    for (auto* l : owned->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("记录时间：/")) << "createTime -1";
}

// Each value stands beside its label, never over it.
TEST_F(HtpEditorTest, EntryValuesStandRightOfTheirLabels) {
    auto in = savingInputs(kStoredReportId);
    in.kvs = QString::fromStdString(Json::array({
                                                    {{"nodeId", -1},
                                                     {"icon", ""},
                                                     {"key", "htpUserName"},
                                                     {"text", "姓名"},
                                                     {"value", "张晓明"}},
                                                    {{"nodeId", -1},
                                                     {"icon", ""},
                                                     {"key", "htpUserAge"},
                                                     {"text", "年龄"},
                                                     {"value", "34"}},
                                                    {{"nodeId", -1},
                                                     {"icon", ""},
                                                     {"key", "htpUserGender"},
                                                     {"text", "性别"},
                                                     {"value", "男"}},
                                                })
                                        .dump());
    auto* editor = show(std::move(in), QSize(1280, 760));
    const auto values = editor->findChildren<QLabel*>("htpEntryValue");
    ASSERT_EQ(values.size(), 3);
    for (QLabel* value : values) {
        const auto labels = value->parentWidget()->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 2);
        QLabel* label = labels[0] == value ? labels[1] : labels[0];
        EXPECT_GE(value->geometry().left(), label->geometry().right())
            << value->text().toStdString();
        EXPECT_GT(value->width(), 0) << value->text().toStdString();
    }
}

TEST_F(HtpEditorTest, ConfirmedEditSavesThroughTheHostThenSaysSaved) {
    testing_support::ToastRecorder toasts;
    auto* editor = show(savingInputs(kStoredReportId), QSize(900, 700));

    // Unchanged and emptied texts save nothing.
    editAndConfirm(editor, widgets::HtpEditor::Section::report, "最终：建议随访");
    editAndConfirm(editor, widgets::HtpEditor::Section::feature, "");
    QApplication::processEvents();
    EXPECT_TRUE(edits.isEmpty());
    EXPECT_TRUE(server->requestsTo("/user/updateHtpReport").isEmpty());
    EXPECT_EQ(editor->report()->feature, "房屋门窗紧闭") << "an empty text is not written";

    editAndConfirm(editor, widgets::HtpEditor::Section::report, "最终：转介专科");
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.toasts.contains("已保存"); }, 10000));
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0].id, kStoredReportId);
    EXPECT_EQ(edits[0].report.report, "最终：转介专科");
    EXPECT_EQ(edits[0].extend, models::ReportExtend{}) << "no header given: four empty texts";
    const Json recorded = server->requestsTo("/user/updateHtpReport").last().body;
    const Json sent = recorded.is_string() ? Json::parse(recorded.get<std::string>()) : recorded;
    std::vector<std::string> keys;
    for (auto it = sent.begin(); it != sent.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "report", "extend", "createTime"}));
    EXPECT_EQ(sectionText(editor, "htpText_最终报告"), "最终：转介专科");
}

TEST_F(HtpEditorTest, FailedSaveKeepsTheEditedTextAndSaysNothing) {
    testing_support::ToastRecorder toasts;
    testing_support::LogCapture log;
    auto* editor = show(savingInputs(1), QSize(900, 700));  // the stand-in knows no report 1
    editAndConfirm(editor, widgets::HtpEditor::Section::report, "改过的报告");
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("保存信息发生错误 "); }, 10000));
    QApplication::processEvents();
    EXPECT_FALSE(toasts.toasts.contains("已保存"));
    EXPECT_EQ(editor->reportText(), "改过的报告");
    EXPECT_EQ(editor->report()->report, "最终：建议随访") << "the report keeps what is stored";
}

TEST_F(HtpEditorTest, RegenerateSendsTheFeaturesOnlyWhenThereAreSome) {
    QStringList asked;
    for (const QString& feature : {QString(), QStringLiteral("树干有疤痕")}) {
        auto in = savingInputs(kStoredReportId);
        in.report->feature = feature;
        in.onRegenerate = [&](QString text) { asked << text; };
        auto* editor = show(std::move(in), QSize(900, 700));
        EXPECT_EQ(sectionText(editor, "htpText_特征信息"),
                  feature.isEmpty() ? QStringLiteral("无特征信息") : feature);
        buttonNamed(editor, "重新生成")->click();
    }
    EXPECT_EQ(asked, (QStringList{"树干有疤痕"}));
}

TEST_F(HtpEditorTest, InsightCopiesOnDoubleClickAndTheToTopArrowScrolls) {
    auto in = savingInputs(kStoredReportId);
    in.report->insight.reset();
    auto* editor = show(std::move(in), QSize(900, 700));
    auto* insight = editor->findChild<QLabel*>("htpInsightText");
    ASSERT_NE(insight, nullptr);
    EXPECT_EQ(insight->text(), "无初步报告");
    QTest::mouseDClick(insight, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "无初步报告");
    EXPECT_NE(editor->findChild<QWidget*>("htpToTop"), nullptr);
}

TEST_F(HtpEditorTest, PictureFromDataWinsAndTheAddressIsStillLookedUp) {
    struct Case {
        QString base64;
        QString url;
        bool picture;
    };
    const QString png = QString::fromLatin1(smallPng().toBase64());
    for (const Case& c : {Case{png, "htp/missing.png", true}, Case{"", "htp/drawing.png", true},
                          Case{"", "", false}}) {
        auto in = savingInputs(kStoredReportId);
        in.report->data.base64 = c.base64;
        in.report->data.url = c.url;
        auto* editor = show(std::move(in), QSize(900, 700));
        if (!c.url.isEmpty()) {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !editor->pictureAddress().isEmpty(); }, 10000));
            EXPECT_TRUE(editor->pictureAddress().endsWith(c.url));
        }
        if (c.picture) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasPicture(); }, 10000))
                << c.url.toStdString();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return editor->findChild<QWidget*>("htpPicture") != nullptr; }, 10000));
        } else {
            EXPECT_NE(editor->findChild<QLabel*>("htpNoPicture"), nullptr);
        }
    }
    EXPECT_EQ(server->requestsTo("/user/getOssFilePath").size(), 2);
}

TEST_F(HtpEditorTest, MissingDrawingShowsTheFallback) {
    auto in = savingInputs(kStoredReportId);
    in.report->data.url = "htp/missing.png";
    auto* editor = show(std::move(in), QSize(900, 700));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return editor->findChild<QWidget*>("htpPicture") != nullptr; }, 10000));
    EXPECT_FALSE(editor->hasPicture());
}

TEST(HtpEditorLinesTest, EditFieldLines) {
    struct Case {
        QString text;
        int lines;
    };
    for (const Case& c : {Case{"", 5}, Case{"a\nb\nc\nd\ne\nf\ng", 7},
                          Case{QString(28 * 9, u'字'), 9}, Case{QString(27, u'字'), 5}}) {
        EXPECT_EQ(widgets::HtpEditor::editLines(c.text), c.lines) << c.text.size();
    }
}

TEST(HtpDecodeTest, PictureBeyondTheAllocationLimitIsRefused) {
    // A bitmap header announcing 20000 × 20000 pixels (1.2 GB decoded) and no pixels.
    QByteArray bmp(54, '\0');
    auto put = [&](int at, quint32 v, int size) {
        for (int i = 0; i < size; ++i) bmp[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, 54, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, 20000, 4);
    put(22, 20000, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    EXPECT_TRUE(widgets::decodeHtpPicture(bmp).isNull());
    EXPECT_FALSE(widgets::decodeHtpPicture(smallPng()).isNull());
}

}  // namespace
