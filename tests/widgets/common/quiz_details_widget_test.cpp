#include "widgets/common/quiz_details_widget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include "framework/config/application.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "models/api/user_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "widgets/common/quiz_answers.h"

namespace {

using framework::Json;
using widgets::QuizAnswers;
using widgets::QuizDetailsWidget;

models::QuizQuestionData question(qint64 type, QString info) {
    models::QuizQuestionData q;
    q.nodeId = 1;
    q.nodeType = type;
    q.infoJson = std::move(info);
    return q;
}

TEST(QuizDetailsRulesTest, OptionsAndChosenLetters) {
    const QString twoOptions = QString::fromStdString(
        Json{{"options", Json::array({{{"nodeId", 1}, {"text", "是"}, {"score", 1}},
                                      {{"nodeId", 2}, {"text", "否"}, {"score", 0}}})}}
            .dump());
    struct OptionCase {
        qint64 type;
        QString info;
        int count;
    };
    for (const OptionCase& c : {OptionCase{209, twoOptions, 2}, OptionCase{213, twoOptions, 0},
                                OptionCase{209, "null", 0}, OptionCase{209, "[]", 0},
                                OptionCase{209, "{broken", 0}, OptionCase{999, twoOptions, 2}}) {
        EXPECT_EQ(QuizAnswers::optionsOf(question(c.type, c.info)).size(), c.count)
            << c.type << " " << c.info.toStdString();
    }

    models::NextQuizData multiple;
    models::NextQuizData a;
    a.index = 0;
    models::NextQuizData b;
    models::NextQuizData c;
    c.index = 2;
    multiple.items = QList<models::NextQuizData>{a, b, c};
    models::NextQuizData single;
    single.index = 1;
    models::NextQuizData noIndex;
    struct ChoiceCase {
        qint64 type;
        std::optional<models::NextQuizData> answer;
        QStringList letters;
    };
    for (const ChoiceCase& k :
         {ChoiceCase{208, multiple, {"A", "C"}}, ChoiceCase{209, single, {"B"}},
          ChoiceCase{209, noIndex, {}}, ChoiceCase{208, std::nullopt, {}},
          ChoiceCase{213, single, {}}, ChoiceCase{999, single, {}}}) {
        EXPECT_EQ(QuizAnswers::chosenLetters(question(k.type, "null"), k.answer), k.letters)
            << k.type;
    }
    EXPECT_EQ(QuizAnswers::letterOf(25), "Z");
    EXPECT_TRUE(QuizAnswers::answersOf("").isEmpty());
    EXPECT_TRUE(QuizAnswers::answersOf("[1]").isEmpty());
    const auto later = QuizAnswers::answersOf(QString::fromStdString(Json{
        {"a", {{"nodeId", 4}, {"dimId", ""}, {"score", 1}, {"text", "一"}}},
        {"b",
         {{"nodeId", 4}, {"dimId", ""}, {"score", 1}, {"text", "二"}}}}.dump()));
    ASSERT_EQ(later.size(), 1);
    EXPECT_EQ(later.value(4).text, "二");
}

class QuizDetailsWidgetTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        api = std::make_shared<models::UserApi>(dioClient);
    }
    std::shared_ptr<models::UserApi> api;
};

TEST_F(QuizDetailsWidgetTest, ShowsTheAnswersAndAsksTaskListsToReloadWhenClosed) {
    int refreshes = 0;
    const auto handle = framework::Application::eventBus().on(
        framework::EventType::needRefreshTask, [&](const QVariant&) { ++refreshes; }, true);
    {
        QuizDetailsWidget view(api, 9001, 301);
        view.resize(800, 900);
        view.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.details().has_value(); }, 10000));
        const auto body = server->requestsTo("/user/queryUserQuizDataDetails").last().body;
        EXPECT_EQ(body["quizId"], 9001);
        EXPECT_EQ(body["jsonId"], 301);
        EXPECT_NE(view.findChild<QLabel*>("quizSubmitTime")->text(), "提交时间：");

        auto chosen = [&](qint64 node) {
            QStringList out;
            for (auto* row : view.findChild<QWidget*>(QStringLiteral("quizQuestion_%1").arg(node))
                                 ->findChildren<QWidget*>("optionChosen")) {
                out << row->findChildren<QLabel*>().last()->text();
            }
            return out;
        };
        EXPECT_EQ(chosen(21), (QStringList{"A. 失眠", "C. 食欲差"}));
        EXPECT_EQ(chosen(22), (QStringList{"B. 一般"}));
        auto* freeText = view.findChild<QWidget*>("quizQuestion_23");
        EXPECT_TRUE(freeText->findChildren<QWidget*>("option").isEmpty())
            << "free text: no options";
        EXPECT_EQ(freeText->findChild<QLabel*>("quizTypedAnswer")->text(), "有些焦虑");
        auto* noOptions = view.findChild<QWidget*>("quizQuestion_24");
        EXPECT_TRUE(noOptions->findChildren<QWidget*>("option").isEmpty());
        EXPECT_EQ(noOptions->findChildren<QLabel*>().first()->text(), "4. 说明页");
        EXPECT_EQ(refreshes, 0);
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
        QDir().mkpath(dir);
        EXPECT_TRUE(view.grab().save(dir + QStringLiteral("/quiz_details.png")));
    }
    EXPECT_EQ(refreshes, 1);
    framework::Application::eventBus().off(framework::EventType::needRefreshTask, handle);
}

TEST_F(QuizDetailsWidgetTest, AFailedLoadKeepsOnlyTheSubmitLine) {
    QuizDetailsWidget view(api, 1, 301);  // the stand-in knows no result 1
    view.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !server->requestsTo("/user/queryUserQuizDataDetails").isEmpty(); }, 10000));
    QTest::qWait(200);
    EXPECT_FALSE(view.details());
    EXPECT_EQ(view.findChild<QLabel*>("quizSubmitTime")->text(), "提交时间：");
}

}  // namespace
