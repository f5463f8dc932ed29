// The report cards: the test report's chart and rows, the psychological report's step, and the
// drawing-test card from its report texts to a saved edit against the stand-in.
#include "chat/widgets/card/report_cards.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>

#include "chat/widgets/card/card_registry.h"
#include "chat/widgets/card/htp_card.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "devserver/endpoints/json_record_store.h"
#include "framework/config/application.h"
#include "models/api/user_api.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "widgets/charts/radar/radar_chart_widget.h"
#include "widgets/visual/htp_editor.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;

Json reportHeader(int type) {
    return {{"author", {{"id", -1}}},
            {"id", "r"},
            {"type", type},
            {"nodeId", 31},
            {"returnable", false}};
}

TEST(ReportCardsTest, TheTestReportShowsItsChartRowsAndPlan) {
    Json frame = reportHeader(213);
    frame.update({{"jsonId", 1},
                  {"average", 60},
                  {"img", ""},
                  {"dims",
                   {{{"result", ""},
                     {"explain", "睡眠良好"},
                     {"text", "睡眠"},
                     {"dimId", "S"},
                     {"score", 85},
                     {"value", 0}},
                    {{"result", ""},
                     {"explain", "轻度"},
                     {"text", "焦虑"},
                     {"dimId", "A"},
                     {"score", 30},
                     {"value", 0}}}}});
    int continued = 0;
    chat::TestReportCard card(models::TestReportMessage::fromJson(frame), [&] { ++continued; });
    EXPECT_EQ(card.chart(), nullptr);  // the chart comes after the first frame
    QCoreApplication::processEvents();
    ASSERT_NE(card.chart(), nullptr);
    EXPECT_EQ(card.rowTexts(), QStringList({"睡眠|85 分", "焦虑|30 分"}));
    ASSERT_EQ(card.actionBar()->buttons().size(), 1);
    EXPECT_EQ(card.actionBar()->buttons()[0]->spec().label, "生成方案");
    card.actionBar()->buttons()[0]->click();
    EXPECT_EQ(continued, 1);

    Json empty = reportHeader(213);
    empty.update({{"jsonId", 1}, {"average", 0}, {"img", ""}, {"dims", Json::array()}});
    chat::TestReportCard none(models::TestReportMessage::fromJson(empty), {});
    QCoreApplication::processEvents();
    EXPECT_NE(none.chart(), nullptr);
    EXPECT_TRUE(none.rowTexts().isEmpty());
}

Json drawingReport(qint64 id, const Json& contents) {
    return {{"id", id},        {"userId", 3}, {"text", "房树人"},
            {"createTime", 1}, {"jsonId", 1}, {"flowType", 1},
            {"type", 101},     {"kvs", "[]"}, {"contents", contents.dump()}};
}

Json htpContents() {
    return {{"data", {{"type", 9}, {"text", ""}, {"url", ""}, {"base64", ""}, {"mediaType", ""}}},
            {"feature", "房子很大"},
            {"insight", "安全感较强"},
            {"report", "整体积极"}};
}

Json dataVisual(int visualType, const std::string& content) {
    Json frame = reportHeader(530);
    frame.update({{"content", content},
                  {"info",
                   {{"visualType", visualType},
                    {"img", ""},
                    {"text", "绘画报告"},
                    {"nodeId", 31},
                    {"nodeType", 530}}}});
    return frame;
}

class HtpCardTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        api = std::make_shared<models::UserApi>(dio);
    }
    std::shared_ptr<models::UserApi> api;
};

TEST_F(HtpCardTest, ShowsTheReportAndSavesEditsOfItOnly) {
    widgets::HtpEditorInputs given;
    const auto fakeEditor = [&](widgets::HtpEditorInputs args) -> QWidget* {
        given = args;
        return new QWidget;
    };
    QStringList regenerated;
    chat::HtpCard card(
        models::DataVisualMessage::fromJson(
            dataVisual(101, drawingReport(9101, htpContents()).dump())),
        [] {}, [&](const QString& feature) { regenerated << feature; }, fakeEditor, api);
    EXPECT_TRUE(card.isPreparing());
    QCoreApplication::processEvents();
    ASSERT_FALSE(card.isPreparing());
    EXPECT_EQ(given.reportId, 9101);
    ASSERT_TRUE(given.report);
    EXPECT_EQ(given.report->feature, "房子很大");
    EXPECT_EQ(given.kvs, "[]");
    ASSERT_TRUE(given.onEdited);

    widgets::HtpSimpleReport edit{9101, *given.report, {}, 5};
    edit.report.report = QStringLiteral("修改后的报告");
    runTask(given.onEdited(edit));  // the stand-in accepts the demo report

    edit.id = 4;  // another report: dropped, nothing sent
    runTask(given.onEdited(edit));
    const QList<Json> stored =
        devserver::JsonRecordStore(server->database(), QStringLiteral("htp_report_edit")).all();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0]["ownerId"], server->database().demoAccountId());
    EXPECT_EQ(stored[0]["report"]["message"], "修改后的报告");
    EXPECT_EQ(stored[0]["report"]["type"], 101);
    EXPECT_EQ(Json::parse(stored[0]["report"]["contents"].get<std::string>())["feature"],
              "房子很大");

    // A report the server does not know: the API error reaches the editor.
    chat::HtpCard unknown(models::DataVisualMessage::fromJson(
                              dataVisual(103, drawingReport(77, htpContents()).dump())),
                          {}, {}, fakeEditor, api);
    QCoreApplication::processEvents();
    edit.id = 77;
    EXPECT_ANY_THROW(runTask(given.onEdited(edit)));
}

TEST_F(HtpCardTest, BadTextsStayPreparingAndOtherVisualsAreEmpty) {
    for (const std::string& content :
         {std::string("not json"), std::string("[1]"), drawingReport(1, Json::array()).dump(),
          Json(drawingReport(1, {})).dump()}) {
        SCOPED_TRACE(content);
        chat::HtpCard card(models::DataVisualMessage::fromJson(dataVisual(101, content)), {}, {},
                           {}, api);
        QCoreApplication::processEvents();
        EXPECT_TRUE(card.isPreparing());
    }

    chat::CardBuildContext context;
    context.payload = dataVisual(7, "{}");
    context.message = models::MessageBody::fromJson(context.payload);
    const chat::CardRenderResult other = chat::CardRegistry::instance().build(530, context);
    std::unique_ptr<QWidget> owned(other.card);
    EXPECT_TRUE(other.placeholder);
    EXPECT_EQ(other.card->size(), QSize(0, 0));
}

// Without a host's own editor the card shows the drawing-report editor.
TEST_F(HtpCardTest, TheCardsOwnEditorIsTheDrawingReportEditor) {
    QStringList regenerated;
    chat::HtpCard card(
        models::DataVisualMessage::fromJson(
            dataVisual(101, drawingReport(9101, htpContents()).dump())),
        [] {}, [&](const QString& feature) { regenerated << feature; }, {}, api);
    QCoreApplication::processEvents();
    auto* editor = qobject_cast<widgets::HtpEditor*>(card.editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(waitUntil([editor] { return editor->featureText() == "房子很大"; }));
}

}  // namespace
