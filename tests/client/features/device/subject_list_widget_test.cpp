#include "client/features/device/subject_list_widget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "client/data/stores/research_store.h"
#include "client/features/common/subject_simply.h"
#include "devserver/http_types.h"
#include "framework/platform/paginator.h"
#include "framework/widgets/list_placeholder.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/subject_api.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class SubjectListWidgetTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        api = std::make_shared<models::SubjectApi>(dio);
        demo = server->database().demoAccountId();
    }
    void TearDown() override {
        waitUntil([this] { return dio->dio().requestsInFlight() == 0; });
        AuthStoreTest::TearDown();
    }
    QList<framework::Json> bodies() const {
        QList<framework::Json> out;
        for (const auto& r : server->requestsTo(QStringLiteral("/workbench/querySubjectPage"))) {
            out.append(r.body);
        }
        return out;
    }
    // A page answer of one real subject with the given total.
    QByteArray pageReply(qint64 total, qint64 current) {
        const auto page = runTask(api->querySubjectPage(1, 0));
        framework::Json data{{"result", framework::Json::array({page.result->first().toJson()})},
                             {"page", {{"size", 18}, {"total", total}, {"current", current}}}};
        return QByteArray(R"({"code":200,"errorMsg":null,"data":)") + data.dump().c_str() + "}";
    }
    QStringList toasts() const {
        QStringList out;
        for (const auto& e : events) {
            if (e.name == QLatin1String("toast")) out.append(e.argument);
        }
        return out;
    }

    std::shared_ptr<models::SubjectApi> api;
    qint64 demo = -1;
};

TEST_F(SubjectListWidgetTest, HighlightsTheChosenAccountUntilATapAndPicksOnlySubjectsWithOne) {
    QList<QStringList> picked;
    client::SubjectListWidget picker(
        api,
        [&](const QString& u, const QString& s, const QString& n) {
            picked.append({u, s, n});
        },
        demo);
    // A full first page of the demo account's subjects.
    ASSERT_TRUE(waitUntil([&] { return picker.tiles().size() == 18; }));
    EXPECT_EQ(picker.width(), 768);
    const framework::Json body = bodies().first();
    EXPECT_EQ(body, framework::Json::parse(R"({"projectId":-1,"groupId":0,"current":1,)"
                                           R"("size":18,"keyword":"","researchId":-1,)"
                                           R"("quality":false})"));
    const auto& subjects = *picker.page()->result;
    int withAccount = -1, without = -1;
    for (int i = 0; i < subjects.size(); ++i) {
        (subjects[i].userId > 0 ? withAccount : without) = i;
        EXPECT_EQ(picker.isHighlighted(i), subjects[i].userId == demo) << i;
    }
    ASSERT_GE(withAccount, 0);
    ASSERT_GE(without, 0);

    picker.tap(without);
    EXPECT_EQ(toasts(), QStringList({"该被试暂未绑定账号"}));
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_TRUE(picker.isHighlighted(withAccount)) << "the highlight stays";

    QTest::mouseClick(picker.tiles().at(withAccount), Qt::LeftButton);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0],
              QStringList({QString::number(demo), QString::number(subjects[withAccount].id),
                           subjects[withAccount].name}));
    EXPECT_TRUE(picker.tiles().at(withAccount)->property("highlighted").toBool());
    EXPECT_FALSE(picker.isHighlighted(without));
}

TEST_F(SubjectListWidgetTest, PagesByTheTotalAndShowsTheEmptyViewForNoSubjects) {
    server->injectFault(QStringLiteral("/workbench/querySubjectPage"), {.body = pageReply(37, 1)});
    client::SubjectListWidget picker(api, {}, 0);
    ASSERT_TRUE(waitUntil([&] { return picker.page().has_value(); }));
    EXPECT_EQ(picker.paginator()->pageCount(), 3);
    EXPECT_FALSE(picker.isHighlighted(0)) << "no account chosen before";
    QToolButton* third = nullptr;
    for (auto* b : picker.paginator()->findChildren<QToolButton*>()) {
        if (b->text() == QLatin1String("3")) third = b;
    }
    ASSERT_NE(third, nullptr);
    third->click();
    ASSERT_TRUE(waitUntil([&] { return bodies().size() == 3; }));
    EXPECT_EQ(bodies().last()["current"], 3);

    server->injectFault(QStringLiteral("/workbench/querySubjectPage"),
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{"result":[],)"
                                            R"("page":{"size":18,"total":0,"current":1}}})")});
    client::SubjectListWidget empty(api, {}, 0);
    ASSERT_TRUE(waitUntil([&] { return empty.page().has_value(); }));
    auto* view = empty.findChild<framework::Empty*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->message()->text(), QStringLiteral("暂无被试"));
    EXPECT_FALSE(empty.paginator()->isVisibleTo(&empty));
}

// Before its first page the list says it is loading; a load that failed says so with 重试, which
// loads again; "暂无被试" only when the answer holds no subject.
TEST_F(SubjectListWidgetTest, ShowsLoadingThenTheFailureWithRetryAndEmptyOnlyWhenSo) {
    using State = framework::ListPlaceholder::State;
    const QString path = QStringLiteral("/workbench/querySubjectPage");
    struct Case {
        const char* what;
        devserver::Fault fault;
        std::optional<State> settles;  // none: the subjects arrive
    };
    const Case cases[] = {
        {"a slow answer", {.delayMs = 1500}, std::nullopt},
        {"a failed load", {.httpStatus = 503, .delayMs = 300}, State::failed},
        {"an error answer",
         {.envelopeCode = 500, .errorMsg = "服务异常", .delayMs = 300},
         State::failed},
        {"an empty answer",
         {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{"result":[],)"
                             R"("page":{"size":18,"total":0,"current":1}}})"),
          .delayMs = 300},
         State::empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->injectFault(path, c.fault);
        const qsizetype asked = bodies().size();
        client::SubjectListWidget picker(api, {}, 0);
        picker.show();
        const auto placeholder = [&] {
            return picker.findChild<framework::ListPlaceholder*>(
                QStringLiteral("subjectsPlaceholder"));
        };
        ASSERT_TRUE(waitUntil([&] { return bodies().size() > asked; }));
        ASSERT_NE(placeholder(), nullptr);
        EXPECT_TRUE(placeholder()->isVisible());
        EXPECT_EQ(placeholder()->message()->text(), "加载中...");
        if (!c.settles) {
            ASSERT_TRUE(waitUntil([&] { return !picker.tiles().isEmpty(); }));
            EXPECT_FALSE(placeholder()->isVisible());
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return placeholder()->state() == *c.settles; }));
        EXPECT_TRUE(placeholder()->isVisible());
        EXPECT_FALSE(picker.paginator()->isVisibleTo(&picker));
        if (*c.settles == State::empty) {
            EXPECT_EQ(placeholder()->message()->text(), "暂无被试");
            EXPECT_FALSE(placeholder()->retryButton()->isVisibleTo(&picker));
            continue;
        }
        EXPECT_EQ(placeholder()->message()->text(), "加载失败，请检查网络后重试");
        ASSERT_TRUE(placeholder()->retryButton()->isVisibleTo(&picker));
        // The backend answers again: 重试 loads the first page.
        QTest::mouseClick(placeholder()->retryButton(), Qt::LeftButton);
        EXPECT_EQ(placeholder()->message()->text(), "加载中...");
        ASSERT_TRUE(waitUntil([&] { return !picker.tiles().isEmpty(); }));
        EXPECT_EQ(bodies().last()["current"], 1);
        EXPECT_FALSE(placeholder()->isVisible());
    }
}

TEST(SubjectSimplyTest, ShowsTheGenderBadgeAndTheNumberOrItsAbsence) {
    const struct {
        qint64 gender;
        std::optional<QString> number;
        const char* badge;
        const char* tag;
    } cases[] = {{2, QStringLiteral("S9"), "♀", "S9"},
                 {1, QString(), "♂", "无编号"},
                 {0, std::nullopt, "♂", "无编号"},
                 {3, QStringLiteral("S3"), "♂", "S3"}};
    for (const auto& c : cases) {
        auto store = std::make_shared<client::ResearchStore>();
        models::UserSubject subject;
        subject.name = QStringLiteral("李思雨");
        subject.age = 28;
        subject.userId = 12;
        subject.gender = c.gender;
        subject.subjectNum = c.number;
        store->setUserSubject(subject);
        client::SubjectSimply simply(store);
        EXPECT_EQ(simply.findChild<QLabel*>(QStringLiteral("name"))->text(),
                  QStringLiteral("李思雨 28岁"));
        EXPECT_EQ(simply.findChild<QLabel*>(QStringLiteral("gender"))->text(),
                  QString::fromUtf8(c.badge))
            << c.gender;
        QStringList texts;
        for (auto* l : simply.findChildren<QLabel*>()) texts.append(l->text());
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.tag))) << c.gender;
        EXPECT_TRUE(texts.contains(QStringLiteral("12")));
    }
}

}  // namespace
