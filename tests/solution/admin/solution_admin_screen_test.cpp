#include "solution/admin/solution_admin_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include "framework/theme/app_theme.h"
#include "solution/admin/norm_admin_formats.h"
#include "solution/admin/norm_admin_table.h"
#include "solution/admin/norm_admin_workbench.h"
#include "solution/admin/solution_admin_repository.h"
#include "solution/host/http_solution_transport.h"
#include "solution/ui/solution_controls.h"
#include "support/network_fixture.h"
#include "support/toast_recorder.h"

namespace {

using solution::Json;
using solution::NormAdminRecord;
using solution::NormAdminWorkbench;
using solution::NormEditorPanel;
using solution::NormLifecycleStatus;
using solution::SolutionAdminScreen;

constexpr const char* kNormAdminCapabilities = "/workbench/queryDigitalSolutionAdminCapabilities";
constexpr const char* kNormAdminList = "/workbench/queryDigitalSolutionAdminNorms";
constexpr const char* kNormAdminDetail = "/workbench/queryDigitalSolutionAdminNormDetail";
constexpr const char* kNormAdminCreate = "/workbench/createDigitalSolutionAdminNorm";
constexpr const char* kNormAdminPublish = "/workbench/publishDigitalSolutionAdminNorm";
constexpr const char* kNormAdminDisable = "/workbench/disableDigitalSolutionAdminNorm";

TEST(NormAdminFormats, DatesValidityRealsAndCutoffs) {
    const auto lateUtc = QDateTime(QDate(2024, 12, 31), QTime(20, 0), Qt::UTC);
    // The UTC calendar date, whatever zone the time is written in.
    EXPECT_EQ(solution::normformat::date(lateUtc.toTimeZone(QTimeZone("Asia/Shanghai"))),
              QStringLiteral("2024-12-31"));
    EXPECT_EQ(solution::normformat::validity(std::nullopt, lateUtc),
              QStringLiteral("— ~ 2024-12-31"));
    EXPECT_EQ(solution::normformat::validity(std::nullopt, std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(solution::normformat::date(QDateTime(QDate(812, 3, 4), QTime(0, 0), Qt::UTC)),
              QStringLiteral("0812-03-04"));
    const struct {
        double value;
        const char* text;
    } reals[] = {{20, "20.0"}, {12.5, "12.5"}, {-3, "-3.0"}, {0.1, "0.1"}, {1e21, "1e+21"}};
    for (const auto& r : reals) EXPECT_EQ(solution::normformat::real(r.value), r.text);
    EXPECT_EQ(solution::normformat::cutoffsJson(
                  {{QStringLiteral("5"), 12.5}, {QStringLiteral("5\"0"), 20}}),
              QStringLiteral(R"({"5":12.5,"5\"0":20.0})"));
    EXPECT_EQ(solution::normformat::cutoffsJson({}), QString());
    EXPECT_EQ(solution::normformat::display(std::optional<QString>(QStringLiteral("  "))),
              QStringLiteral("—"));
}

TEST(NormAdminTable, FiveFixedColumnsAndTheRestInParts) {
    const QList<int> atMinimum = solution::NormAdminTable::columnWidths(900);
    int sum = 0;
    for (int w : atMinimum) sum += w;
    EXPECT_EQ(sum, solution::NormAdminTable::kMinimumWidth) << "narrower pages scroll sideways";
    const QList<int> wide = solution::NormAdminTable::columnWidths(1526);
    EXPECT_EQ(wide[0], 150);
    EXPECT_EQ(wide[3], 88);
    EXPECT_EQ(wide[6], 84);
    EXPECT_EQ(wide[7], 100);
    EXPECT_EQ(wide[9], 104);
    EXPECT_EQ(wide[1], 185);  // 1000 / 5.4
    EXPECT_EQ(wide[2], wide[1]);
    EXPECT_EQ(wide[4], wide[1]);
    EXPECT_EQ(wide[5], wide[1]);
    EXPECT_EQ(wide[8], 1000 - 4 * 185);
}

// Both drawers lay out from the left edge of their body (the shadow strip left of it is the
// frame's only inset), so the editor's 248-wide cells sit two to a row.
TEST(NormDrawers, ContentStartsAtTheBodyAndEditorCellsPair) {
    NormEditorPanel editor(std::nullopt, {});
    solution::NormDetailPanel detail({.record = NormAdminRecord{}});
    for (QWidget* drawer : {static_cast<QWidget*>(&editor), static_cast<QWidget*>(&detail)}) {
        drawer->resize(drawer->width(), 800);
        drawer->show();
    }
    QApplication::processEvents();
    for (QWidget* drawer : {static_cast<QWidget*>(&editor), static_cast<QWidget*>(&detail)}) {
        QLayoutItem* header = drawer->layout()->itemAt(0);
        EXPECT_EQ(header->geometry().left(), solution::NormDrawerFrame::kShadowMargin)
            << drawer->objectName().toStdString();
    }
    const QPoint tool = editor.input("toolId")->mapTo(&editor, QPoint());
    const QPoint metric = editor.input("metricId")->mapTo(&editor, QPoint());
    EXPECT_EQ(tool.y(), metric.y());
    EXPECT_GT(metric.x(), tool.x());
}

TEST(NormEditorValidation, MessagesOfEachKindOfInput) {
    const struct {
        const char* key;
        const char* label;
        bool required;
        const char* text;
        const char* message;
    } cases[] = {
        {"version", "版本", true, "  ", "请输入版本"},
        {"version", "版本", true, "v1", ""},
        {"ageBand", "年龄段", false, "", ""},
        {"sampleSize", "样本量", false, "12.5", "请输入有效数字"},
        {"sampleSize", "样本量", false, "-120", ""},
        {"mean", "均值", false, "1e3", ""},
        {"mean", "均值", false, "abc", "请输入有效数字"},
        {"percentileCutoffs", "百分位 JSON", false, "[1,2]", "必须是 string-number map"},
        {"percentileCutoffs", "百分位 JSON", false, R"({"5":"12"})", "必须是 string-number map"},
        {"percentileCutoffs", "百分位 JSON", false, "{5:", "必须是有效 JSON"},
        {"percentileCutoffs", "百分位 JSON", false, "{}", ""},
        {"validFrom", "生效时间（ISO）", false, "2025-01-01", ""},
        {"validFrom", "生效时间（ISO）", false, "next monday", "请输入 ISO 日期"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(solution::normFieldMessage(QString::fromUtf8(c.key), QString::fromUtf8(c.label),
                                             c.required, QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.message))
            << c.key << " " << c.text;
    }
}

class SolutionAdminScreenTest : public testing_support::NetworkTest {
protected:
    void loginAdmin() { loginAs(server->settings().adminPhone, server->settings().adminPassword); }
    std::unique_ptr<SolutionAdminScreen> open() {
        auto repository = std::make_shared<solution::SolutionAdminRepository>(
            std::make_shared<solution::HttpSolutionTransport>(dioClient));
        auto screen = std::make_unique<SolutionAdminScreen>(repository, 1, 7);
        screen->resize(1280, 800);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return screen;
    }
    static bool listed(const SolutionAdminScreen& screen) {
        return QTest::qWaitFor(
            [&] {
                return !screen.workbench()->capabilityLoading() &&
                       !screen.workbench()->listLoading();
            },
            10000);
    }
    // EmptyState has no meta-object of its own, so findChild cannot cast to it.
    static bool shownEmptyState(const QWidget& root) {
        for (QWidget* w : root.findChildren<QWidget*>()) {
            if (dynamic_cast<solution::EmptyState*>(w) && w->isVisibleTo(&root)) return true;
        }
        return false;
    }
    template <class T>
    static T* child(const QWidget& root, const QString& name) {
        return root.findChild<T*>(name);
    }
    static QString text(const QWidget& root, const QString& name) {
        const auto* label = child<QLabel>(root, name);
        return label && label->isVisibleTo(&root) ? label->text() : QString();
    }
    QDialog* waitForDialog(const QString& name) {
        QDialog* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                // The dialogs are layers of the window they open over.
                for (QWidget* w : QApplication::allWidgets()) {
                    if (w->objectName() == name && w->isVisible())
                        found = qobject_cast<QDialog*>(w);
                }
                return found != nullptr;
            },
            5000);
        return found;
    }
    // Opens the row of `normId` on the page shown and waits for its detail.
    static void openRow(SolutionAdminScreen& screen, const QString& normId) {
        const auto& rows = screen.workbench()->records();
        for (const NormAdminRecord& row : rows) {
            if (row.normId == normId) screen.workbench()->openDetail(row);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.workbench()->detailLoading(); }, 10000));
        ASSERT_TRUE(screen.detailPanel());
    }
};

TEST_F(SolutionAdminScreenTest, BeforeTheCapabilityEverythingWaitsDisabled) {
    login();
    server->injectFault(kNormAdminCapabilities, {.delayMs = 400});
    auto screen = open();
    QTest::qWait(50);
    EXPECT_EQ(child<solution::StatusPill>(*screen, "solution-norm-capability")->label(),
              QStringLiteral("加载中"));
    EXPECT_EQ(text(*screen, "solution-norm-write-disabled"),
              QStringLiteral("操作禁用：管理写接口尚未接入"));
    EXPECT_TRUE(shownEmptyState(*screen));
    EXPECT_FALSE(child<QLineEdit>(*screen, "solution-norm-filter-toolId")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(*screen, "solution-norm-filter-lifecycle")->isEnabled());
    EXPECT_FALSE(child<QToolButton>(*screen, "solution-norm-refresh")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*screen, "solution-norm-apply")->isEnabled());
    ASSERT_TRUE(listed(*screen));
    // The demo account reads only: the list shows, writing stays off with the server's reason.
    EXPECT_EQ(child<solution::StatusPill>(*screen, "solution-norm-capability")->label(),
              QStringLiteral("可查看"));
    EXPECT_EQ(text(*screen, "solution-norm-write-disabled"),
              QStringLiteral("操作禁用：需要管理员权限"));
    EXPECT_FALSE(child<QToolButton>(*screen, "solution-norm-create")->isEnabled());
    EXPECT_TRUE(child<QToolButton>(*screen, "solution-norm-refresh")->isEnabled());
    EXPECT_EQ(screen->table()->model()->rowCount(), 20);
    const auto capability = server->requestsTo(kNormAdminCapabilities);
    ASSERT_EQ(capability.size(), 1);
    EXPECT_EQ(capability.first().body.dump(), R"({"projectId":1,"groupId":7})");
}

TEST_F(SolutionAdminScreenTest, DeniedOrFailedCapabilitiesAskForNoList) {
    const struct {
        const char* name;
        std::optional<QByteArray> body;
        std::optional<int> status;
        const char* badge;
        const char* message;
    } cases[] = {
        {"expert: no norms entry", std::nullopt, std::nullopt, "无权限",
         "当前账号无权限访问常模管理"},
        {"edit without read",
         QByteArray(
             R"({"code":200,"data":[{"module":"norms","canRead":false,"canEdit":true,"canPublish":true}]})"),
         std::nullopt, "无权限", "当前账号无权限访问常模管理"},
        {"server error", std::nullopt, 500, "服务端错误", "配置能力加载失败"},
    };
    loginAs(server->settings().expertPhone, server->settings().expertPassword);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.body || c.status)
            server->injectFault(kNormAdminCapabilities, {.httpStatus = c.status, .body = c.body});
        const auto before = server->requestsTo(kNormAdminList).size();
        auto screen = open();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !screen->workbench()->capabilityLoading(); }, 10000));
        EXPECT_EQ(child<solution::StatusPill>(*screen, "solution-norm-capability")->label(),
                  QString::fromUtf8(c.badge));
        EXPECT_EQ(screen->workbench()->capabilityMessage(), QString::fromUtf8(c.message));
        EXPECT_FALSE(child<QToolButton>(*screen, "solution-norm-create")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(*screen, "solution-norm-reset")->isEnabled());
        screen->workbench()->refresh();
        QTest::qWait(100);
        EXPECT_EQ(server->requestsTo(kNormAdminList).size(), before);
    }
}

TEST_F(SolutionAdminScreenTest, PagesFiltersAndTheLifecycleDropDown) {
    loginAdmin();
    auto screen = open();
    ASSERT_TRUE(listed(*screen));
    EXPECT_EQ(screen->workbench()->total(), 45);
    EXPECT_EQ(screen->workbench()->pageCount(), 3);
    auto* next = screen->findChild<QToolButton*>("solution-page-next");
    ASSERT_TRUE(next);
    next->click();
    ASSERT_TRUE(listed(*screen));
    EXPECT_EQ(screen->workbench()->page(), 2);
    EXPECT_EQ(server->requestsTo(kNormAdminList).last().body["current"], 2);

    openRow(*screen, screen->workbench()->records().first().normId);
    auto* lifecycle = child<QComboBox>(*screen, "solution-norm-filter-lifecycle");
    const int published = lifecycle->findText(QStringLiteral("已发布"));
    ASSERT_GE(published, 0);
    EXPECT_EQ(lifecycle->findText(QStringLiteral("未知")), -1);
    lifecycle->setCurrentIndex(published);
    Q_EMIT lifecycle->activated(published);
    EXPECT_FALSE(screen->workbench()->detailOpen()) << "a filter closes the drawer";
    ASSERT_TRUE(listed(*screen));
    EXPECT_EQ(server->requestsTo(kNormAdminList).last().body.dump(),
              R"({"current":1,"size":20,"lifecycleStatus":"published"})");

    auto* tool = child<QLineEdit>(*screen, "solution-norm-filter-toolId");
    tool->setText(QStringLiteral("  tool-gng "));
    QTest::keyClick(tool, Qt::Key_Return);
    ASSERT_TRUE(listed(*screen));
    EXPECT_EQ(server->requestsTo(kNormAdminList).last().body["toolId"], "tool-gng");
    for (const NormAdminRecord& row : screen->workbench()->records())
        EXPECT_EQ(row.lifecycleStatus, NormLifecycleStatus::published);

    child<QPushButton>(*screen, "solution-norm-reset")->click();
    ASSERT_TRUE(listed(*screen));
    EXPECT_TRUE(tool->text().isEmpty());
    EXPECT_EQ(lifecycle->currentIndex(), 0);
    EXPECT_EQ(server->requestsTo(kNormAdminList).last().body.dump(), R"({"current":1,"size":20})");
    EXPECT_EQ(screen->workbench()->total(), 45);
}

TEST_F(SolutionAdminScreenTest, AFailedReloadKeepsTheRowsAnEmptyOneOffersARetry) {
    loginAdmin();
    auto screen = open();
    ASSERT_TRUE(listed(*screen));
    server->injectFault(kNormAdminList, {.httpStatus = 500});
    screen->workbench()->refresh();
    ASSERT_TRUE(listed(*screen));
    EXPECT_EQ(screen->table()->model()->rowCount(), 20);
    EXPECT_TRUE(screen->table()->isVisibleTo(screen.get()));

    server->injectFault(kNormAdminList,
                        {.body = QByteArray(R"({"code":200,"data":{"result":[],"total":0}})")});
    screen->workbench()->refresh();
    ASSERT_TRUE(listed(*screen));
    EXPECT_TRUE(shownEmptyState(*screen));
    EXPECT_EQ(screen->workbench()->page(), 1);

    server->injectFault(kNormAdminList, {.httpStatus = 500});
    screen->workbench()->refresh();
    ASSERT_TRUE(listed(*screen));
    auto* retry = screen->findChild<QPushButton*>("solution-retry");
    ASSERT_TRUE(retry);
    retry->click();
    ASSERT_TRUE(listed(*screen));
    EXPECT_EQ(screen->table()->model()->rowCount(), 20);
}

TEST_F(SolutionAdminScreenTest, PublishAndDisableThroughTheirDialogs) {
    loginAdmin();
    testing_support::ToastRecorder toasts;
    auto screen = open();
    ASSERT_TRUE(listed(*screen));
    // norm-002 is a draft, norm-001 published (the stand-in's seed).
    openRow(*screen, QStringLiteral("norm-002"));
    ASSERT_TRUE(child<QPushButton>(*screen->detailPanel(), "solution-norm-edit"));
    child<QPushButton>(*screen->detailPanel(), "solution-norm-publish")->click();
    QDialog* dialog = waitForDialog("solution-norm-publish-dialog");
    ASSERT_TRUE(dialog);
    dialog->findChild<QLineEdit*>("solution-norm-publish-dialog-text")
        ->setText(QStringLiteral("   "));
    dialog->findChild<QPushButton*>("solution-norm-publish-dialog-confirm")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return toasts.toasts.contains(QStringLiteral("常模已发布")); }, 10000));
    EXPECT_FALSE(server->requestsTo(kNormAdminPublish).last().body.contains("changeNote"));
    EXPECT_FALSE(screen->workbench()->detailOpen());
    ASSERT_TRUE(listed(*screen));

    openRow(*screen, QStringLiteral("norm-001"));
    EXPECT_FALSE(child<QPushButton>(*screen->detailPanel(), "solution-norm-publish"));
    child<QPushButton>(*screen->detailPanel(), "solution-norm-disable")->click();
    dialog = waitForDialog("solution-norm-disable-dialog");
    ASSERT_TRUE(dialog);
    dialog->findChild<QPushButton*>("solution-norm-disable-dialog-confirm")->click();
    QTest::qWait(200);
    EXPECT_TRUE(server->requestsTo(kNormAdminDisable).isEmpty()) << "an empty reason does nothing";
    EXPECT_TRUE(screen->workbench()->detailOpen());

    server->injectFault(kNormAdminDisable, {.httpStatus = 500});
    child<QPushButton>(*screen->detailPanel(), "solution-norm-disable")->click();
    dialog = waitForDialog("solution-norm-disable-dialog");
    ASSERT_TRUE(dialog);
    dialog->findChild<QLineEdit*>("solution-norm-disable-dialog-text")
        ->setText(QStringLiteral(" 过期 "));
    dialog->findChild<QPushButton*>("solution-norm-disable-dialog-confirm")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !screen->workbench()->mutationError().value_or(QString()).isEmpty(); },
        10000));
    EXPECT_EQ(server->requestsTo(kNormAdminDisable).last().body.dump(),
              R"({"normId":"norm-001","version":"v1","reason":"过期"})");
    EXPECT_EQ(text(*screen->detailPanel(), "solution-norm-mutation-error"),
              QStringLiteral("停用失败，请重试"));
    // The failure stays over another row until the drawer is closed.
    openRow(*screen, QStringLiteral("norm-007"));
    EXPECT_EQ(text(*screen->detailPanel(), "solution-norm-mutation-error"),
              QStringLiteral("停用失败，请重试"));
    child<QToolButton>(*screen->detailPanel(), "solution-norm-detail-close")->click();
    EXPECT_FALSE(screen->workbench()->mutationError());
    // Esc from the table closes an open drawer.
    openRow(*screen, QStringLiteral("norm-007"));
    screen->table()->setFocus();
    QTest::keyClick(screen->table(), Qt::Key_Escape);
    EXPECT_FALSE(screen->workbench()->detailOpen());
}

// From the keyboard: the arrows move a ringed current row, Enter opens it, Tab leaves the table,
// and the drawers take and give back the focus instead of leaving it under them or to the shell.
TEST_F(SolutionAdminScreenTest, TheKeyboardWalksTheTableAndTheDrawers) {
    loginAdmin();
    auto screen = open();
    ASSERT_TRUE(listed(*screen));
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    const auto focusName = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    };
    solution::NormAdminTable* table = screen->table();
    table->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table, Qt::Key_Down);
    ASSERT_EQ(table->currentIndex().row(), 1);
    QApplication::processEvents();
    const QRect row = table->visualRect(table->model()->index(1, 0));
    const QImage shot = table->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(row.left() + 1, row.center().y()).rgb(),
              framework::AppTheme::tokens().focusRing.rgb())
        << "the current row is ringed";

    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->workbench()->detailLoading(); }, 10000));
    ASSERT_TRUE(screen->detailPanel());
    EXPECT_EQ(screen->workbench()->selected()->normId, QStringLiteral("norm-002"));
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_NE(focusName(), table->objectName()) << "Tab leaves the table";

    // norm-002 is a draft: its editor takes the focus and gives it back to the edit button.
    auto* edit = child<QPushButton>(*screen->detailPanel(), "solution-norm-edit");
    ASSERT_TRUE(edit);
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_Space);
    ASSERT_TRUE(screen->editorPanel());
    EXPECT_EQ(focusName(), QStringLiteral("solution-norm-field-toolId"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(screen->editorPanel());
    EXPECT_EQ(focusName(), QStringLiteral("solution-norm-edit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(screen->workbench()->detailOpen());
    EXPECT_EQ(focusName(), table->objectName());

    auto* create = child<QToolButton>(*screen, "solution-norm-create");
    create->setFocus(Qt::TabFocusReason);
    QTest::keyClick(create, Qt::Key_Space);
    ASSERT_TRUE(screen->editorPanel());
    EXPECT_EQ(focusName(), QStringLiteral("solution-norm-field-toolId"));
    child<QPushButton>(*screen->editorPanel(), "solution-norm-editor-cancel")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(screen->editorPanel());
    EXPECT_EQ(focusName(), create->objectName());
}

// Sex, scene and risk direction travel as codes and read as words, in the table and the drawer.
TEST_F(SolutionAdminScreenTest, CodedValuesReadAsWords) {
    loginAdmin();
    auto screen = open();
    ASSERT_TRUE(listed(*screen));
    // The stand-in's seed: norm-001 has no sex and the clinical scene, norm-002 is male and
    // norm-003 female, both research; all are higher_is_worse.
    const struct {
        const char* normId;
        const char* sexColumn;
        QStringList shown;
    } cases[] = {{"norm-001", "—", {"医院", "越高越差"}},
                 {"norm-002", "男", {"男", "科研", "越高越差"}},
                 {"norm-003", "女", {"女", "科研", "越高越差"}}};
    QAbstractItemModel* rows = screen->table()->model();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.normId);
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->index(row, 0).data().toString() == QString::fromUtf8(c.normId)) {
                EXPECT_EQ(rows->index(row, 6).data().toString(), QString::fromUtf8(c.sexColumn));
            }
        }
        openRow(*screen, QString::fromUtf8(c.normId));
        QStringList texts;
        for (QLabel* label : screen->detailPanel()->findChildren<QLabel*>()) texts << label->text();
        for (const QString& word : c.shown) EXPECT_TRUE(texts.contains(word)) << word.toStdString();
        for (const char* code : {"male", "female", "research", "clinical", "higher_is_worse"})
            EXPECT_FALSE(texts.contains(QString::fromUtf8(code))) << code;
    }
}

TEST_F(SolutionAdminScreenTest, TheEditorChecksSavesAndKeepsTextsAfterAFailure) {
    loginAdmin();
    testing_support::ToastRecorder toasts;
    auto screen = open();
    ASSERT_TRUE(listed(*screen));
    child<QToolButton>(*screen, "solution-norm-create")->click();
    NormEditorPanel* editor = screen->editorPanel();
    ASSERT_TRUE(editor);
    editor->setText("toolId", QStringLiteral("tool-cpt"));
    editor->setText("metricId", QStringLiteral("rt-mean"));
    editor->setText("sampleSize", QStringLiteral("12.5"));
    editor->save();
    EXPECT_EQ(editor->message("version"), QStringLiteral("请输入版本"));
    EXPECT_EQ(editor->message("sampleSize"), QStringLiteral("请输入有效数字"));
    EXPECT_TRUE(server->requestsTo(kNormAdminCreate).isEmpty());

    editor->setText("version", QStringLiteral("v9"));
    editor->setText("sampleSize", QStringLiteral("120"));
    editor->setText("mean", QStringLiteral("1e3"));
    editor->setText("percentileCutoffs", QStringLiteral("{}"));
    editor->setText("scene", QStringLiteral("   "));
    server->injectFault(kNormAdminCreate, {.httpStatus = 500});
    editor->save();
    EXPECT_TRUE(editor->saving());
    EXPECT_FALSE(editor->input("toolId")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->saving(); }, 10000));
    ASSERT_TRUE(editor->error());
    EXPECT_TRUE(editor->error()->startsWith(QStringLiteral("保存失败：")))
        << editor->error()->toStdString();
    EXPECT_TRUE(editor->input("toolId")->isEnabled());
    EXPECT_EQ(editor->text("version"), QStringLiteral("v9"));
    EXPECT_EQ(
        server->requestsTo(kNormAdminCreate).last().body.dump(),
        R"({"toolId":"tool-cpt","metricId":"rt-mean","version":"v9","sampleSize":120,"mean":1000.0,"percentileCutoffs":{}})");

    editor->setText("validFrom", QStringLiteral("2025-01-01"));
    editor->setText("percentileCutoffs", QStringLiteral(R"({"50": 410})"));
    // Enter in an input saves, as the button does.
    QTest::keyClick(editor->input("validFrom"), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return toasts.toasts.contains(QStringLiteral("常模草稿已保存")); }, 10000));
    EXPECT_FALSE(screen->editorPanel());
    EXPECT_EQ(screen->workbench()->total(), 46);
}

TEST_F(SolutionAdminScreenTest, EditingADraftStartsFromItsValues) {
    loginAdmin();
    server->injectFault(
        kNormAdminDetail,
        {.body = QByteArray(
             R"({"code":200,"data":{"normId":"norm-002","toolId":"tool-cpt","metricId":"rt-mean","version":"v2","lifecycleStatus":"draft","percentileCutoffs":{"5":12.5,"50":20},"validFrom":"2024-12-31T20:00:00.000Z"}})")});
    auto screen = open();
    ASSERT_TRUE(listed(*screen));
    openRow(*screen, QStringLiteral("norm-002"));
    EXPECT_EQ(screen->workbench()->detailRecord()->percentileCutoffs.size(), 2);
    child<QPushButton>(*screen->detailPanel(), "solution-norm-edit")->click();
    NormEditorPanel* editor = screen->editorPanel();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text("percentileCutoffs"), QStringLiteral(R"({"5":12.5,"50":20.0})"));
    EXPECT_EQ(editor->text("validFrom"), QStringLiteral("2024-12-31T20:00:00.000Z"));
    EXPECT_EQ(editor->text("ageBand"), QString());
    EXPECT_TRUE(screen->detailPanel()) << "the editor opens over the detail";
}

}  // namespace
