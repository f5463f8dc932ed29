// The quiz evaluator and its subject selection against the stand-in: the catalogue's
// questionnaires and tools, "立即开始" opening "选择被试", a chosen subject getting the entry on
// the task card route, enrolment on the second tab, and a project without groups.
#include "client/features/quiz/evaluator_screen.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/resource_catalogue.h"
#include "client/features/subject/internal_subject_fixture.h"
#include "client/features/subject/select_subject_screen.h"
#include "client/features/subject/subject_enrolment_form.h"
#include "framework/components/nav_content_item_card.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/text_input_box.h"
#include "framework/platform/vibration.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/form_text_field.h"
#include "models/api/item_config_api.h"
#include "models/api/subject_api.h"
#include "models/stores/item_store.h"
#include "support/log_capture.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class CountingVibration : public framework::Vibration {
public:
    bool hasVibrator() const override { return true; }
    void vibrate() override { ++count; }
    int count = 0;
};

class EvaluatorScreenTest : public testing_support::InternalSubjectTest {
protected:
    void SetUp() override {
        InternalSubjectTest::SetUp();
        auto& locator = framework::getIt();
        locator.registerSingleton<models::ItemStore>(std::make_shared<models::ItemStore>());
        locator.registerSingleton<models::ItemConfigApi>(
            std::make_shared<models::ItemConfigApi>(dio));
        locator.registerSingleton<framework::Vibration>(vibration);
    }
    void TearDown() override {
        waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
        evaluator.reset();
        auto& locator = framework::getIt();
        locator.unregister<framework::Vibration>();
        locator.unregister<models::ItemConfigApi>();
        locator.unregister<models::ItemStore>();
        InternalSubjectTest::TearDown();
    }

    client::EvaluatorScreen* openEvaluator() {
        router->go(QStringLiteral("/start"));
        evaluator = std::make_unique<client::EvaluatorScreen>(
            client::SubjectPicker([this](client::SubjectPicker::OnSelected onSelected) -> QWidget* {
                return new client::SelectSubjectScreen(
                    std::move(onSelected),
                    {.subjects = framework::getIt().get<models::SubjectApi>(),
                     .projects = framework::getIt().get<client::ProjectStore>(),
                     .research = research,
                     .prefs = prefs,
                     .languages = languages,
                     .vibration = vibration});
            }),
            client::ResourceCatalogue::Services{.items = getIt<models::ItemStore>(),
                                                .api = getIt<models::ItemConfigApi>()});
        evaluator->resize(1280, 800);
        evaluator->show();
        EXPECT_TRUE(waitUntil([&] { return !titles(0).isEmpty(); }));
        return evaluator.get();
    }
    QStringList titles(int tab) const {
        QStringList out;
        for (const auto& entry : evaluator->catalogue()->contents().value(tab)) out << entry.text;
        return out;
    }
    // "立即开始" of the first questionnaire, then the selection with its first page loaded.
    client::SelectSubjectScreen* openSelection() {
        openEvaluator();
        evaluator->start(evaluator->catalogue()->contents()[0][0]);
        if (!evaluator->selectDialog()) return nullptr;
        auto* select = evaluator->selectDialog()->findChild<client::SelectSubjectScreen*>();
        if (select) {
            EXPECT_TRUE(waitUntil([&] { return !select->cards().isEmpty(); }));
        }
        return select;
    }
    QList<framework::Json> pageBodies() const {
        QList<framework::Json> out;
        for (const auto& r : server->requestsTo(QStringLiteral("/workbench/querySubjectPage"))) {
            out.append(r.body);
        }
        return out;
    }
    static QAbstractButton* startButton(QWidget* card) {
        for (auto* button : card->findChildren<QAbstractButton*>()) {
            if (button->text() == QStringLiteral("立即开始")) return button;
        }
        return nullptr;
    }

    std::shared_ptr<CountingVibration> vibration = std::make_shared<CountingVibration>();
    std::unique_ptr<client::EvaluatorScreen> evaluator;
};

TEST_F(EvaluatorScreenTest, AChosenSubjectGetsTheQuestionnaireOnTheTaskCardRoute) {
    openEvaluator();
    EXPECT_EQ(titles(0),
              (QStringList{"演示问卷", "本地演示问卷", "媒体演示问卷", "交互卡片演示问卷"}));
    EXPECT_EQ(evaluator->catalogue()->contentTabs()->count(), 2) << "问卷 and 工具 only";
    evaluator->catalogue()->setCategoryTab(2);  // "咨询": filtered locally
    EXPECT_TRUE(titles(0).isEmpty());
    evaluator->catalogue()->setCategoryTab(0);
    EXPECT_EQ(server->requestsTo(QStringLiteral("/item/queryConfigResources/1/0")).size(), 1);
    const framework::NavContentNodeData entry = evaluator->catalogue()->contents()[0][0];

    evaluator->start(entry);
    QPointer<framework::CommonAlertDialog> dialog = evaluator->selectDialog();
    ASSERT_NE(dialog.data(), nullptr);
    EXPECT_TRUE(dialog->isDismissible());
    auto* select = dialog->findChild<client::SelectSubjectScreen*>();
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(waitUntil([&] { return select->cards().size() == 3; }));
    EXPECT_EQ(select->tabBar()->tabText(0), QStringLiteral("被试"));
    EXPECT_EQ(select->tabBar()->tabText(1), QStringLiteral("新增被试"));
    EXPECT_EQ(select->groupMenu()->currentData().toLongLong(), 7);
    const framework::Json expected = framework::Json::parse(
        R"({"current":1,"groupId":7,"projectId":-1,"size":36,"keyword":"","researchId":-1,)"
        R"("quality":false})");
    for (const auto& [key, value] : expected.items()) {
        EXPECT_EQ(pageBodies().last().value(key, framework::Json()), value) << key;
    }
    ASSERT_TRUE(waitUntil([&] { return runTask(prefs->defGroup()) == 7; }));

    QAbstractButton* start = startButton(select->cards().first());
    ASSERT_NE(start, nullptr);
    start->click();
    EXPECT_EQ(vibration->count, 1);
    ASSERT_TRUE(research->userSubject());
    const models::UserSubject chosen = *research->userSubject();
    EXPECT_TRUE(!dialog || !dialog->isVisible()) << "choosing closes the dialog";
    ASSERT_TRUE(waitUntil(
        [&] { return router->location().startsWith(QStringLiteral("/subject/detail/card/")); }));
    EXPECT_EQ(router->location(), QStringLiteral("/subject/detail/card/15/%1").arg(*entry.jsonId));
    EXPECT_EQ(chosen.groupId, 7);
}

TEST_F(EvaluatorScreenTest, TheCataloguesCardsAreAVirtualisedGridWhoseStartOpensTheSelection) {
    openEvaluator();
    auto* grid =
        evaluator->catalogue()->contentTabs()->widget(0)->findChild<framework::VirtualMasonryGrid*>(
            QStringLiteral("resourceGrid"));
    ASSERT_NE(grid, nullptr);
    grid->relayout();
    ASSERT_EQ(grid->itemCount(), titles(0).size()) << "one entry per resource";
    QWidget* live = grid->liveWidget(QStringLiteral("0"));
    ASSERT_NE(live, nullptr);
    auto* card = live->findChild<framework::NavContentItemCard*>(QStringLiteral("resourceCard"));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->startButton(), nullptr);
    EXPECT_EQ(card->startButton()->text(), QStringLiteral("立即开始"));
    QTest::mouseClick(card->startButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return evaluator->selectDialog() != nullptr; }));
}

// A clicked category segment keeps the keyboard, so Right reaches the next one as after Tab and
// Space chooses it.
TEST_F(EvaluatorScreenTest, AClickedCategorySegmentKeepsTheKeyboardForTheArrows) {
    openEvaluator();
    evaluator->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(evaluator.get()));
    client::ResourceCatalogue* catalogue = evaluator->catalogue();
    const auto segment = [&](int i) {
        return catalogue->categoryTabs()->findChildren<framework::TabItem*>().value(i);
    };
    ASSERT_NE(segment(3), nullptr);
    QTest::mouseClick(segment(1), Qt::LeftButton);
    EXPECT_EQ(catalogue->categoryTab(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), segment(1));
    EXPECT_TRUE(segment(1)->isSelected());
    EXPECT_FALSE(segment(0)->isSelected());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), segment(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(catalogue->categoryTab(), 2);
    EXPECT_TRUE(segment(2)->isSelected());
    EXPECT_FALSE(segment(1)->isSelected());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), segment(2));
}

// The selection is a layer of the evaluator's window, its box the size the dialog window had and
// in the middle; a press beside the box leaves it open, as beside that window.
TEST_F(EvaluatorScreenTest, TheSelectionIsALayerWhoseBoxKeepsTheDialogsSize) {
    openEvaluator();
    evaluator->start(evaluator->catalogue()->contents()[0][0]);
    QPointer<framework::CommonAlertDialog> dialog = evaluator->selectDialog();
    ASSERT_NE(dialog.data(), nullptr);
    EXPECT_TRUE(dialog->isLayer());
    EXPECT_EQ(dialog->geometry(), evaluator->rect());
    ASSERT_EQ(evaluator->size(), QSize(1280, 800));
    EXPECT_EQ(dialog->panel()->geometry(), QRect(120, 40, 1040, 720));
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(dialog && dialog->isVisible());
}

TEST_F(EvaluatorScreenTest, ADrawingEntryOnlyMakesTheChosenSubjectCurrent) {
    openEvaluator();
    framework::NavContentNodeData drawing = evaluator->catalogue()->contents()[0][0];
    drawing.tableType = 25;
    evaluator->start(drawing);
    QPointer<framework::CommonAlertDialog> dialog = evaluator->selectDialog();
    ASSERT_NE(dialog.data(), nullptr);
    auto* select = dialog->findChild<client::SelectSubjectScreen*>();
    ASSERT_TRUE(waitUntil([&] { return !select->cards().isEmpty(); }));
    const QString before = router->location();
    startButton(select->cards().first())->click();
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    EXPECT_TRUE(research->userSubject().has_value());
    EXPECT_EQ(router->location(), before);
}

TEST_F(EvaluatorScreenTest, EnrolmentSendsTheListsGroupAndStartsAFreshForm) {
    client::SelectSubjectScreen* select = openSelection();
    ASSERT_NE(select, nullptr);
    testing_support::LogCapture log;
    select->tabBar()->setCurrentIndex(1);
    client::SubjectEnrolmentForm* form = select->enrolmentForm();
    framework::FormBuilder* fields = form->form();
    EXPECT_EQ(fields->field(QStringLiteral("groupId"))->value().toLongLong(), 7);
    struct Case {
        QString key;
        QString value;
        QString error;
    };
    const QList<Case> refused = {{"subjectNum", "", "编号不能为空"},
                                 {"name", "赵", "请输入正确的昵称"},
                                 {"remark", "", "备注不能为空"}};
    for (const Case& c : refused) {
        fields->field(QStringLiteral("subjectNum"))->setValue(QStringLiteral("S200"));
        fields->field(QStringLiteral("name"))->setValue(QStringLiteral("钱小南"));
        fields->field(QStringLiteral("age"))->setValue(QStringLiteral("41"));
        fields->field(QStringLiteral("remark"))->setValue(QStringLiteral("评估"));
        fields->field(c.key)->setValue(c.value);
        select->submitButton()->click();
        EXPECT_EQ(fields->field(c.key)->errorText().value_or(QString()), c.error)
            << c.key.toStdString();
    }
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/createUserSubject")).isEmpty());

    // Another group on the list tab is the one shown and sent.
    select->groupMenu()->setCurrentIndex(select->groupMenu()->findData(qint64(8)));
    Q_EMIT select->groupMenu()->activated(select->groupMenu()->currentIndex());
    EXPECT_EQ(fields->field(QStringLiteral("groupId"))->value().toLongLong(), 8);
    fields->field(QStringLiteral("phoneNumber"))->setValue(QStringLiteral("13700002222"));
    fields->field(QStringLiteral("remark"))->setValue(QStringLiteral("评估"));
    const qsizetype pagesBefore = pageBodies().size();
    select->submitButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return server->requestsTo(QStringLiteral("/workbench/createUserSubject")).size(); }));
    ASSERT_TRUE(waitUntil([&] { return select->enrolmentForm() != form; }))
        << "a fresh form after the enrolment";
    const framework::Json body =
        server->requestsTo(QStringLiteral("/workbench/createUserSubject")).first().body;
    EXPECT_EQ(body["groupId"], 8);
    EXPECT_EQ(body["name"], "钱小南");
    EXPECT_EQ(body["remark"], "评估");
    EXPECT_EQ(body["autoCreateAccount"], false) << "the fixture runs in the internal environment";
    EXPECT_TRUE(select->enrolmentForm()
                    ->form()
                    ->field(QStringLiteral("subjectNum"))
                    ->value()
                    .toString()
                    .isEmpty());
    ASSERT_TRUE(waitUntil([&] { return pageBodies().size() > pagesBefore; }));
    EXPECT_EQ(pageBodies().last()["current"], 1);
    EXPECT_EQ(pageBodies().last()["groupId"], 8);
    for (const QString& secret : {QStringLiteral("钱小南"), QStringLiteral("13700002222")}) {
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
    }
}

TEST_F(EvaluatorScreenTest, AProjectWithoutGroupsListsAndEnrolsNothing) {
    client::SelectSubjectScreen* select = openSelection();
    ASSERT_NE(select, nullptr);
    const int other = select->projectMenu()->findData(qint64(2));
    ASSERT_GE(other, 0);
    const qsizetype pagesBefore = pageBodies().size();
    select->projectMenu()->setCurrentIndex(other);
    Q_EMIT select->projectMenu()->activated(other);
    EXPECT_EQ(select->selectedGroupId(), -1);
    EXPECT_EQ(select->groupMenu()->count(), 0);
    EXPECT_TRUE(select->cards().isEmpty());
    EXPECT_FALSE(select->submitButton()->isEnabled());
    select->refreshButton()->click();
    EXPECT_EQ(pageBodies().size(), pagesBefore) << "no old group's page is asked for";

    // A subject edit elsewhere reloads every open selection, the first project again.
    framework::Application::emit(framework::EventType::needUpdateSubjectPage, QVariant());
    ASSERT_TRUE(waitUntil([&] { return select->selectedGroupId() == 7; }));
    ASSERT_TRUE(waitUntil([&] { return select->cards().size() == 3; }));
}

// Tab walks the enrolment tab as it reads: the fields, "选择日期", then "提交", also in the fresh
// form that replaces the first one once the groups arrive.
TEST_F(EvaluatorScreenTest, TabWalksTheEnrolmentFormAsItReads) {
    client::SelectSubjectScreen* select = openSelection();
    ASSERT_NE(select, nullptr);
    evaluator->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(evaluator.get()));
    select->tabBar()->setCurrentIndex(1);
    client::SubjectEnrolmentForm* form = select->enrolmentForm();
    QList<QWidget*> expected;
    for (auto* field : form->findChildren<framework::FormTextField*>()) {
        expected << field->input()->editor();
    }
    ASSERT_EQ(expected.size(), 5) << "编号, 昵称, 年龄, 手机号码, 备注";
    expected << form->dateButton() << select->submitButton();
    expected.first()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> reached{QApplication::focusWidget()};
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    QList<QWidget*> order;
    for (QWidget* w : reached) {
        if (expected.contains(w) && !order.contains(w)) order << w;
    }
    EXPECT_EQ(order, expected);
    const qsizetype remark = reached.indexOf(expected[4]);
    ASSERT_GE(remark, 0);
    EXPECT_EQ(reached.value(remark + 1), form->dateButton()) << "备注, then 选择日期";
    EXPECT_EQ(reached.value(remark + 2), select->submitButton()) << "then 提交";
}

}  // namespace
