#include "client/features/subject/htp_view.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "client/data/project_api.h"
#include "client/data/research_api.h"
#include "client/data/stores/research_store.h"
#include "devserver/dev_database.h"
#include "framework/data/network/http/app_api.h"
#include "models/api/user_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "widgets/visual/htp_editor.h"
#include "widgets/visual/htp_printing.h"

namespace {

using framework::Json;
using testing_support::runTask;

models::UserSubject htpSubject(qint64 userId, qint64 gender) {
    models::UserSubject s;
    s.id = 5;
    s.userId = userId;
    s.name = QStringLiteral("张晓明");
    s.age = 34;
    s.gender = gender;
    return s;
}

QStringList htpKeysAndValues(const std::optional<QString>& kvs) {
    QStringList out;
    for (const Json& e : Json::parse(kvs->toStdString())) {
        out.append(QString::fromStdString(e["key"].get<std::string>()) + "=" +
                   QString::fromStdString(e.value("value", Json("")).get<std::string>()));
    }
    return out;
}

TEST(HtpBasicInfo, EntriesFollowTheSubject) {
    EXPECT_EQ(htpKeysAndValues(client::refreshHtpBasicInfo(QStringLiteral("[]"), htpSubject(1, 1))),
              (QStringList{"htpUserName=张晓明", "htpUserAge=34", "htpUserGender=男"}));
    const QString ageOnly =
        R"([{"nodeId":1,"icon":"","text":"x","key":"other","value":"v"},)"
        R"({"nodeId":2,"icon":"","text":"年龄","key":"htpUserAge","value":"1"}])";
    EXPECT_EQ(htpKeysAndValues(client::refreshHtpBasicInfo(ageOnly, htpSubject(1, 0))),
              (QStringList{"htpUserName=张晓明", "htpUserGender=", "other=v", "htpUserAge=34"}))
        << "gender 0 is neither; a present entry keeps its place";
    EXPECT_EQ(client::refreshHtpBasicInfo(std::nullopt, htpSubject(1, 1)), std::nullopt);
    EXPECT_EQ(client::refreshHtpBasicInfo(QString(), htpSubject(1, 1)), QString());
    EXPECT_EQ(client::refreshHtpBasicInfo(QStringLiteral("{\"a\":1}"), htpSubject(1, 1)),
              QStringLiteral("{\"a\":1}"));
}

class HtpViewTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        demo = server->database().demoAccountId();
        researchStore = std::make_shared<client::ResearchStore>();
    }
    std::unique_ptr<client::HtpView> open(qint64 id) {
        auto view = std::make_unique<client::HtpView>(
            id, std::make_shared<models::UserApi>(dioClient),
            std::make_shared<framework::AppApi>(dioClient), researchStore,
            std::make_shared<client::ResearchApi>(dioClient));
        view->resize(1000, 800);
        view->show();
        return view;
    }
    qint64 demo = -1;
    std::shared_ptr<client::ResearchStore> researchStore;
};

TEST_F(HtpViewTest, ShowsTheReportOfTheCurrentSubjectAndSavesCorrections) {
    researchStore->setUserSubject(htpSubject(demo, 2));
    auto view = open(9103);
    EXPECT_FALSE(view->pdfButton()->isEnabled()) << "nothing to print before the load";
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->report().has_value(); }, 10000));
    EXPECT_TRUE(view->pdfButton()->isEnabled());
    EXPECT_EQ(htpKeysAndValues(view->report()->kvs),
              (QStringList{"htpUserName=张晓明", "htpUserGender=女", "htpUserAge=34"}));
    auto* editor = view->findChild<widgets::HtpEditor*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->report());
    EXPECT_EQ(editor->report()->report, "最终：建议随访");

    widgets::HtpSimpleReport edited;
    edited.id = 1;
    runTask(view->onEdited(edited));
    EXPECT_TRUE(server->requestsTo("/user/updateHtpReport").isEmpty()) << "another report's id";
    edited.id = 9103;
    edited.report.report = QStringLiteral("新的报告");
    edited.extend.name = QStringLiteral("张晓明");
    runTask(view->onEdited(edited));
    const auto saved = server->requestsTo("/user/updateHtpReport");
    ASSERT_EQ(saved.size(), 1);
    const Json& body = saved.last().body;
    EXPECT_EQ(body["message"], "新的报告");
    EXPECT_EQ(body["type"], 103);
    EXPECT_EQ(body["extend"]["name"], "张晓明");
    EXPECT_FALSE(server->requestsTo("/workbench/refreshSubjectActivity").isEmpty());

    server->injectFault("/user/updateHtpReport", {.envelopeCode = 500});
    EXPECT_ANY_THROW(runTask(view->onEdited(edited))) << "the editor shows 已保存 only on success";
}

// A correction made in the editor is what "下载pdf" prints next, once it is saved.
TEST_F(HtpViewTest, ThePrintoutShowsTheSavedCorrections) {
    researchStore->setUserSubject(htpSubject(demo, 1));
    auto view = open(9102);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->report().has_value(); }, 10000));
    auto* editor = view->findChild<widgets::HtpEditor*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->report());
    widgets::HtpSimpleReport edited{9102, *editor->report(), {}, view->report()->createTime};
    edited.report.report = QStringLiteral("新的报告");
    edited.extend.name = QStringLiteral("张晓明");
    runTask(view->onEdited(edited));
    ASSERT_TRUE(view->printedReport());
    EXPECT_EQ(view->printedReport()->report, "新的报告");

    server->injectFault("/user/updateHtpReport", {.envelopeCode = 500});
    edited.report.report = QStringLiteral("未保存的报告");
    EXPECT_ANY_THROW(runTask(view->onEdited(edited)));
    EXPECT_EQ(view->printedReport()->report, "新的报告") << "what was saved before";
}

// A page closed while a correction is being saved takes nothing from the reply.
TEST_F(HtpViewTest, APageClosedDuringASaveTakesNothing) {
    researchStore->setUserSubject(htpSubject(demo, 1));
    auto view = open(9102);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->report().has_value(); }, 10000));
    widgets::HtpSimpleReport edited;
    edited.id = 9102;
    edited.report.report = QStringLiteral("关闭前的修改");
    auto saving = view->onEdited(edited);
    view.reset();
    runTask(std::move(saving));
    EXPECT_EQ(server->requestsTo("/user/updateHtpReport").size(), 1);
}

// The printout's dialog fits a window of 800 pixels, its "打印" button within reach.
TEST_F(HtpViewTest, ThePrintoutFitsTheWindow) {
    researchStore->setUserSubject(htpSubject(demo, 1));
    auto view = open(9102);
    view->resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->pdfButton()->isEnabled(); }, 10000));
    view->pdfButton()->click();
    widgets::HtpPrinting* printing = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (printing = view->findChild<widgets::HtpPrinting*>()) != nullptr; }));
    QTest::qWait(50);
    QPushButton* print = nullptr;
    for (auto* b : printing->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("打印")) print = b;
    }
    ASSERT_NE(print, nullptr);
    const QRect shown(print->mapTo(view.get(), QPoint()), print->size());
    EXPECT_TRUE(view->rect().contains(shown)) << shown.y() << " of " << view->height();
    EXPECT_EQ(printing->width(), 600);
    EXPECT_GT(printing->height(), 400) << "the preview keeps most of the window";
}

TEST_F(HtpViewTest, AnotherSubjectsReportKeepsItsStoredBasicInformation) {
    researchStore->setUserSubject(htpSubject(demo + 1000, 1));
    auto view = open(9102);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->report().has_value(); }, 10000));
    EXPECT_EQ(view->report()->kvs, "[]");
}

// What a subject's data list offers as drawing-test reports opens in the view.
TEST_F(HtpViewTest, TheDrawingTestReportsOfASubjectsDataListOpen) {
    researchStore->setUserSubject(htpSubject(demo, 1));
    const auto details = runTask(client::ProjectApi(dioClient).querySubjectDataDetail(demo, 5, 7));
    QList<qint64> drawings;
    for (const models::UserReport& r : details.reportList) {
        if (r.type == 101 || r.type == 103) drawings.append(r.id);
    }
    ASSERT_EQ(drawings.size(), 2);
    for (const qint64 id : drawings) {
        auto view = open(id);
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->report().has_value(); }, 10000)) << id;
        EXPECT_NE(view->findChild<widgets::HtpEditor*>(), nullptr) << id;
        widgets::HtpSimpleReport edited;
        edited.id = id;
        runTask(view->onEdited(edited));
    }
    EXPECT_EQ(server->requestsTo("/user/updateHtpReport").size(), 2) << "both corrections saved";
}

TEST_F(HtpViewTest, WithoutACurrentSubjectOrReportItShowsNothing) {
    auto view = open(9102);
    QTest::qWait(200);
    EXPECT_FALSE(view->report());
    EXPECT_TRUE(server->requestsTo("/user/report_detail").isEmpty());
    researchStore->setUserSubject(htpSubject(demo, 1));
    auto missing = open(4040);
    QTest::qWait(300);
    EXPECT_FALSE(missing->report());
    EXPECT_FALSE(missing->pdfButton()->isEnabled());
}

}  // namespace
