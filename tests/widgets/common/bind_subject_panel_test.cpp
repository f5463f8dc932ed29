#include "widgets/common/bind_subject_panel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <tuple>

#include "framework/platform/paginator.h"
#include "framework/widgets/list_placeholder.h"
#include "models/api/subject_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "widgets/common/bind_subject_controller.h"

namespace {

using Selection = std::tuple<qint64, qint64, QString, qint64, QString>;

constexpr qint64 kClinicalId = 101;  // the stand-in binds subject 5 to it

void tap(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

QStringList labelTexts(QWidget* root) {
    QStringList out;
    for (auto* l : root->findChildren<QLabel*>()) out << l->text();
    return out;
}

class BindSubjectPanelTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        api = std::make_shared<models::SubjectApi>(dioClient);
    }
    void TearDown() override {
        panel.reset();
        // A page request outlives the panel until its answer comes.
        testing_support::waitUntil([this] { return dioClient->dio().requestsInFlight() == 0; });
        NetworkTest::TearDown();
    }

    widgets::BindSubjectPanel* open(double itemWidth = 280) {
        panel = std::make_unique<widgets::BindSubjectPanel>(
            api, kClinicalId, itemWidth,
            [this](qint64 p, qint64 g, QString gn, qint64 s, QString sn) -> QCoro::Task<> {
                selections.append({p, g, gn, s, sn});
                co_return;
            },
            &controller);
        panel->resize(1200, 700);
        panel->show();
        return panel.get();
    }
    template <class T = QWidget>
    T* find(const QString& name) {
        return panel->findChild<T*>(name);
    }
    bool waitForPage(qint64 groupId) {
        return QTest::qWaitFor(
            [&] {
                return panel->subjectPage() &&
                       server->requestsTo("/workbench/querySubjectPage").size() > 0 &&
                       server->requestsTo("/workbench/querySubjectPage").last().body["groupId"] ==
                           groupId;
            },
            10000);
    }

    widgets::BindSubjectController controller;
    std::shared_ptr<models::SubjectApi> api;
    std::unique_ptr<widgets::BindSubjectPanel> panel;
    QList<Selection> selections;
};

TEST_F(BindSubjectPanelTest, OpeningSelectsTheFirstGroupAndShowsTheBoundSubjects) {
    login();
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !selections.isEmpty(); }, 10000));
    EXPECT_EQ(selections, (QList<Selection>{{1, 7, "干预组", -1, ""}}));
    EXPECT_TRUE(panel->isExpanded(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->subjectPage().has_value(); }, 10000));
    const auto body = server->requestsTo("/workbench/querySubjectPage").last().body;
    EXPECT_EQ(body["current"], 1);
    EXPECT_EQ(body["size"], 21);
    EXPECT_EQ(body["groupId"], 7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->boundSubjects().isEmpty(); }, 10000));
    QApplication::processEvents();

    EXPECT_NE(find("boundTile_5"), nullptr);
    EXPECT_NE(find("subjectTile_5")->findChild<QLabel*>("boundMark"), nullptr)
        << "the subject bound to this record carries the check mark";
    EXPECT_EQ(find("subjectTile_6")->findChild<QLabel*>("boundMark"), nullptr);
    const QStringList tile6 = labelTexts(find("subjectTile_6"));
    EXPECT_TRUE(tile6.contains("♀"));
    EXPECT_TRUE(tile6.contains("S002"));
    EXPECT_TRUE(tile6.contains("28岁"));
    EXPECT_TRUE(tile6.contains("6")) << "the subject index";
    EXPECT_EQ(panel->findChild<framework::Paginator*>()->pageCount(), 1);
    EXPECT_TRUE(labelTexts(panel.get()).contains("项目与课题组"));
    EXPECT_TRUE(labelTexts(panel.get()).contains("已入组"));

    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    EXPECT_TRUE(panel->grab().save(dir + QStringLiteral("/bind_subject_panel.png")));
}

// A bound tile's project and group, longer than the tile, end in an ellipsis inside it.
TEST_F(BindSubjectPanelTest, ABoundTilesProjectAndGroupAreCutWithAnEllipsis) {
    login();
    open(200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->boundSubjects().isEmpty(); }, 10000));
    QApplication::processEvents();
    auto* where = find("boundTile_5")->findChild<QLabel*>("boundWhere");
    ASSERT_NE(where, nullptr);
    EXPECT_TRUE(where->text().endsWith(QChar(0x2026))) << where->text().toStdString();
    EXPECT_TRUE(where->text().startsWith("睡眠"));
    EXPECT_LE(where->fontMetrics().horizontalAdvance(where->text()), where->width());
    EXPECT_LE(where->mapTo(find("boundTile_5"), QPoint(where->width(), 0)).x(),
              find("boundTile_5")->width());
}

TEST_F(BindSubjectPanelTest, TapsSelectGroupsAndToggleSubjectsAndAReloadKeepsTheGroup) {
    login();
    open();
    ASSERT_TRUE(waitForPage(7));
    QApplication::processEvents();

    tap(find("subjectTile_6"));
    tap(find("subjectTile_6"));
    EXPECT_EQ(selections.mid(1),
              (QList<Selection>{{1, 7, "干预组", 6, "李思雨"}, {1, 7, "干预组", -1, "李思雨"}}));

    tap(find("groupRow_8"));
    ASSERT_TRUE(waitForPage(8));
    EXPECT_EQ(selections.last(), Selection(1, 8, "对照组", -1, ""));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->subjectPage()->isEmpty(); }, 10000));
    QApplication::processEvents();
    EXPECT_TRUE(labelTexts(panel.get()).contains("暂无被试")) << "the control group is empty";

    // A project tap loads and expands it without reporting.
    const qsizetype before = selections.size();
    tap(find("projectTile_41"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("groupRow_43") != nullptr; }, 10000));
    EXPECT_EQ(selections.size(), before);
    EXPECT_EQ(panel->selectedGroupId(), 8);

    controller.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selections.size() == before + 1; }, 10000));
    EXPECT_EQ(selections.last(), Selection(1, 8, "对照组", -1, ""));
}

TEST_F(BindSubjectPanelTest, AnOlderSubjectPageIsDropped) {
    login();
    server->injectFault("/workbench/querySubjectPage", {.delayMs = 1500});
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("groupRow_8") != nullptr; }, 10000));
    tap(find("groupRow_8"));  // while the page of group 7 is still on its way
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->subjectPage().has_value(); }, 10000));
    QTest::qWait(1800);
    EXPECT_TRUE(panel->subjectPage()->isEmpty()) << "group 8's empty page stays";
}

// Each list of the panel that loads: "加载中..." while its answer is on its way, the failure with
// 重试 (which loads again) when it could not, its empty text only for an answer that holds none.
TEST_F(BindSubjectPanelTest, EachListShowsLoadingThenTheFailureWithRetryAndEmptyOnlyWhenSo) {
    using State = framework::ListPlaceholder::State;
    struct List {
        const char* what;
        QString path;
        QString placeholder;
        QString arrived;  // the object that shows once the list came
        QString emptyText;
        QByteArray emptyAnswer;
    };
    const List lists[] = {
        {"the projects", "/workbench/queryResearchProjectList", "projectsPlaceholder", "groupRow_7",
         "暂无项目", R"({"code": 200, "errorMsg": null, "data": []})"},
        // The subject list of the chosen group.
        {"the subjects", "/workbench/querySubjectPage", "subjectsPlaceholder", "subjectTile_6",
         "暂无被试",
         R"({"code": 200, "errorMsg": null,
             "data": {"result": [], "page": {"size": 21, "total": 0, "current": 1}}})"},
    };
    login();
    for (const List& list : lists) {
        SCOPED_TRACE(list.what);
        struct Case {
            const char* what;
            devserver::Fault fault;
            std::optional<State> settles;  // none: the list arrives
        };
        const Case cases[] = {
            {"a slow answer", {.delayMs = 1500}, std::nullopt},
            {"a failed load", {.httpStatus = 503, .delayMs = 300}, State::failed},
            {"an error answer",
             {.envelopeCode = 500, .errorMsg = "服务异常", .delayMs = 300},
             State::failed},
            {"an empty answer", {.body = list.emptyAnswer, .delayMs = 300}, State::empty},
        };
        const auto placeholder = [&] {
            return panel->findChild<framework::ListPlaceholder*>(list.placeholder);
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            server->injectFault(list.path, c.fault);
            const qsizetype asked = server->requestsTo(list.path).size();
            open();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return server->requestsTo(list.path).size() > asked; }));
            QApplication::processEvents();
            ASSERT_NE(placeholder(), nullptr);
            EXPECT_EQ(placeholder()->message()->text(), "加载中...");
            EXPECT_FALSE(labelTexts(panel.get()).contains(list.emptyText));
            if (!c.settles) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return find(list.arrived) != nullptr; }, 10000));
                EXPECT_EQ(placeholder(), nullptr);
                continue;
            }
            // A rebuilt body shows from the next turn of the event loop.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return placeholder() && placeholder()->state() == *c.settles &&
                           placeholder()->isVisible();
                },
                10000));
            if (*c.settles == State::failed) {
                EXPECT_EQ(placeholder()->message()->text(), "加载失败，请检查网络后重试");
                EXPECT_FALSE(labelTexts(panel.get()).contains(list.emptyText));
                ASSERT_TRUE(placeholder()->retryButton()->isVisibleTo(panel.get()));
                // The backend answers again: 重试 loads the list (the subjects of the same group).
                QTest::mouseClick(placeholder()->retryButton(), Qt::LeftButton);
                ASSERT_TRUE(QTest::qWaitFor([&] { return find(list.arrived) != nullptr; }, 10000));
                if (list.path == u"/workbench/querySubjectPage") {
                    EXPECT_EQ(server->requestsTo(list.path).last().body["groupId"], 7);
                }
                EXPECT_EQ(placeholder(), nullptr);
            } else {
                EXPECT_TRUE(labelTexts(panel.get()).contains(list.emptyText));
                EXPECT_FALSE(placeholder()->retryButton()->isVisibleTo(panel.get()));
            }
        }
    }
}

TEST_F(BindSubjectPanelTest, NoProjectsOrNoGroupsReportNothing) {
    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    open();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !server->requestsTo("/workbench/queryResearchProjectList").isEmpty(); },
        10000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return labelTexts(panel.get()).contains("暂无项目"); }, 10000));
    EXPECT_TRUE(selections.isEmpty());

    login();
    server->injectFault("/workbench/queryResearchGroups/1",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":[]})")});
    open();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !server->requestsTo("/workbench/queryResearchGroups/1").isEmpty(); }, 10000));
    QTest::qWait(100);
    EXPECT_EQ(panel->selectedProjectId(), 1);
    EXPECT_EQ(panel->selectedGroupId(), -1);
    EXPECT_FALSE(panel->isExpanded(1));
    EXPECT_TRUE(selections.isEmpty());
}

}  // namespace
