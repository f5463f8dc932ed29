// The data entry page against the stand-in's chat node: its join data as plain map text, the
// titles of its room's table-info frames, the room's cards from the join on, fresh ids of its
// cards, a new join when the session ends, and the leave.
#include "client/features/subject/subject_data_entry.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QUuid>

#include "chat/support/chat_gateway_test.h"
#include "chat/widgets/card/card_view.h"
#include "chat/widgets/card/options_card.h"
#include "chat/widgets/card/quiz_cards.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "client/features/subject/plain_map_text.h"
#include "devserver/gateway/data_entry_script.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/route.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::waitUntil;

framework::RouteState entryState(const QString& phase) {
    framework::RouteState state;
    const char* names[] = {"tableType", "jsonId",   "targetId",   "parentId",     "groupId",
                           "nodeId",    "revertId", "revertType", "revertNodeId", "twinId"};
    const qint64 values[] = {10, 301, 1, 102, 7, 311, -1, -1, -1, 5};
    for (int i = 0; i < 10; ++i) {
        state.pathParameters.insert(QLatin1String(names[i]), QString::number(values[i]));
    }
    if (!phase.isNull()) state.extra = QVariantMap{{QStringLiteral("phase"), phase}};
    return state;
}

TEST(PlainMapTextTest, WritesMapsInTheirKeyOrderWithBareTextsNullsAndIntegers) {
    const struct {
        const char* json;
        const char* text;
    } cases[] = {{R"({})", "{}"},
                 {R"({"b":1,"a":-2})", "{b: 1, a: -2}"},
                 {R"({"x":null,"y":"4W","z":{"p":{"q":0}}})", "{x: null, y: 4W, z: {p: {q: 0}}}"},
                 {R"({"l":[1,"a",null]})", "{l: [1, a, null]}"},
                 {R"({"n":9007199254740993})", "{n: 9007199254740993}"}};
    for (const auto& c : cases) {
        EXPECT_EQ(client::encodePlainMapText(framework::json::parse(QString::fromUtf8(c.json))),
                  QString::fromUtf8(c.text))
            << c.json;
    }
}

// Random nested maps of integers, nulls and plain words: the text has every key once in order
// and reads back by splitting, whatever the nesting.
TEST(PlainMapTextTest, RandomNestedMapsKeepEveryKeyAndValueInOrder) {
    QRandomGenerator random(46);
    for (int round = 0; round < 200; ++round) {
        Json map = Json::object();
        QStringList expected;
        const int count = random.bounded(1, 6);
        for (int i = 0; i < count; ++i) {
            const std::string key = "k" + std::to_string(i);
            switch (random.bounded(3)) {
                case 0: {
                    const qint64 v =
                        qint64(random.generate64() >> 1) * (random.bounded(2) ? 1 : -1);
                    map[key] = v;
                    expected << QString::fromStdString(key) + ": " + QString::number(v);
                    break;
                }
                case 1:
                    map[key] = nullptr;
                    expected << QString::fromStdString(key) + ": null";
                    break;
                default:
                    map[key] = Json{{"phase", "12W"}, {"n", i}};
                    expected << QString::fromStdString(key) +
                                    QStringLiteral(": {phase: 12W, n: %1}").arg(i);
            }
        }
        EXPECT_EQ(client::encodePlainMapText(map), u'{' + expected.join(", ") + u'}');
    }
}

TEST(SubjectDataEntryParamsTest, TheRouteGivesTheJoinDataAndABadPhaseJoinsWith0W) {
    const auto params = client::SubjectDataEntryParams::from(entryState(QStringLiteral("4W")));
    ASSERT_TRUE(params);
    EXPECT_EQ(client::encodePlainMapText(params->joinData()),
              QStringLiteral("{nodeId: 311, contentType: null, productLine: 1, groupId: 7, "
                             "taskId: -1, parentId: 102, targetId: 1, twinId: 5, revertId: -1, "
                             "revertType: -1, revertNodeId: -1, journeyId: -1, dataId: -1, "
                             "widgetId: -1, language: 1, params: {phase: 4W}}"));
    for (const QString& phase : {QString(), QStringLiteral("4W}, x: {"), QStringLiteral("")}) {
        const auto other = client::SubjectDataEntryParams::from(entryState(phase));
        ASSERT_TRUE(other);
        EXPECT_EQ(other->phase, QStringLiteral("0W")) << phase.toStdString();
    }
    framework::RouteState broken = entryState(QStringLiteral("4W"));
    broken.pathParameters[QStringLiteral("jsonId")] = QStringLiteral("x");
    EXPECT_FALSE(client::SubjectDataEntryParams::from(broken));
}

class SubjectDataEntryTest : public chat_testing::ChatGatewayTest {
protected:
    static void frame(const QString& topic, int cmd, const Json& payload) {
        framework::Application::emit(topic,
                                     QVariant::fromValue(framework::SocketData{cmd, 1, payload}));
    }
    // An option card of room `chatId` as the card view meets it.
    static Json optionCard(qint64 chatId) {
        return {{"author", {{"id", -1}, {"nickName", ""}}},
                {"type", 200},
                {"chatId", chatId},
                {"nodeId", 12},
                {"returnable", false},
                {"multiple", false},
                {"options", Json::array({{{"text", "甲"}, {"type", "a"}}})}};
    }
    static bool isFreshId(const QString& id) {
        return QUuid::fromString(id).version() == QUuid::Random;
    }
    std::unique_ptr<client::SubjectDataEntry> openPage() {
        auto params = client::SubjectDataEntryParams::from(entryState(QStringLiteral("4W")));
        auto screen =
            std::make_unique<client::SubjectDataEntry>(*params, chat::CardServices{.chatMgr = mgr});
        screen->resize(1280, 800);
        screen->show();
        return screen;
    }
    // The page's bottom card once it is a Card; null when none comes.
    template <class Card>
    static Card* waitForCard(client::SubjectDataEntry& page) {
        waitUntil([&] { return qobject_cast<Card*>(page.cardView()->model().bottomWidget); });
        return qobject_cast<Card*>(page.cardView()->model().bottomWidget);
    }
};

// The join alone brings the room's title and its first card, whole on the page, and the card's
// answer brings the next one: the page is not left empty.
TEST_F(SubjectDataEntryTest, OpeningTheRoomShowsItsFirstCardAndItsAnswerTheNext) {
    connectVerified();
    auto screen = openPage();
    ASSERT_TRUE(waitUntil([&] { return screen->title() == devserver::DataEntryScript::kTitle; }));
    auto* first = waitForCard<chat::OptionsCard>(*screen);
    ASSERT_TRUE(first) << "the room's first card";
    ASSERT_TRUE(screen->cardView()->model().cardTextMessage);
    EXPECT_FALSE(screen->cardView()->model().cardTextMessage->content.isEmpty());
    ASSERT_EQ(first->singleButtons().size(), 1);
    // The whole button is on the page once the card is laid out.
    const QWidget* start = first->singleButtons()[0];
    EXPECT_TRUE(waitUntil([&] {
        return !start->visibleRegion().isEmpty() &&
               start->visibleRegion().boundingRect().size() == start->size();
    })) << start->visibleRegion().boundingRect().width()
        << " of " << start->width();

    framework::KeyedThrottle::reset();
    first->singleButtons()[0]->click();
    auto* question = waitForCard<chat::QuizRadioCard>(*screen);
    ASSERT_TRUE(question) << "the room's next card";
    EXPECT_FALSE(question->choices().isEmpty());
    EXPECT_EQ(screen->title(), devserver::DataEntryScript::kTitle);
}

TEST_F(SubjectDataEntryTest, JoinsWithThePlainMapTextFollowsItsRoomAndLeavesOnClose) {
    connectVerified();
    client::SubjectDataEntry* page = nullptr;
    // Registered before the page, so it hears each frame after the page has.
    QList<framework::SocketData> heard;
    QString titleAtSessionEnd;
    const auto heardHandle = framework::Application::on(
        QStringLiteral("onSocketMsg_11"),
        [&](const QVariant& argument) {
            heard.append(argument.value<framework::SocketData>());
            if (heard.last().cmd == 11129) titleAtSessionEnd = page->title();
        },
        true);
    int refreshes = 0;
    QStringList toasts;
    const auto refreshHandle = framework::Application::on(
        framework::EventType::needRefreshTask, [&](const QVariant&) { ++refreshes; }, true);
    const auto toastHandle = framework::Application::on(
        framework::EventType::toast, [&](const QVariant& text) { toasts << text.toString(); },
        true);
    auto screen = openPage();
    page = screen.get();
    EXPECT_EQ(screen->title(), QStringLiteral("模块载入中"));
    ASSERT_TRUE(waitForFrame(11110));
    const Json join = body(framesWithCmd(11110).first());
    EXPECT_EQ(join["tplId"], 301);
    EXPECT_EQ(join["modeType"], 2);
    EXPECT_EQ(QString::fromStdString(join["data"].get<std::string>()), screen->joinText())
        << "byte for byte as the room receives it";
    EXPECT_EQ(screen->cardView()->width(), 600);

    ASSERT_TRUE(waitUntil([&] { return screen->title() == devserver::DataEntryScript::kTitle; }));
    ASSERT_TRUE(waitForCard<chat::OptionsCard>(*screen)) << "the room's first card";
    const qint64 room = screen->cardView()->model().chatId;
    ASSERT_GT(room, 0);
    frame(QStringLiteral("onSocketMsg_11"), 11152,
          {{"type", 11}, {"chatId", room}, {"title", "第二页"}});
    EXPECT_EQ(screen->title(), QStringLiteral("第二页")) << "a later table-info of the room";
    frame(QStringLiteral("onSocketMsg_11"), 11152, Json::object());
    EXPECT_EQ(screen->title(), QStringLiteral("第二页"));

    // The card view gives a card without a usable id a fresh one and keeps a usable one.
    const struct {
        Json id;
        const char* kept;
    } ids[] = {{Json(), nullptr}, {"  ", nullptr}, {42, nullptr}, {"m-7", "m-7"}};
    for (const auto& c : ids) {
        Json card = optionCard(room);
        if (!c.id.is_null()) card["id"] = c.id;
        frame(framework::EventType::buildSubMsg(room), 11133, card);
        const auto& shown = screen->cardView()->model().optionsMessage;
        ASSERT_TRUE(shown) << c.id.dump();
        if (c.kept) {
            EXPECT_EQ(shown->id, QString::fromUtf8(c.kept));
        } else {
            EXPECT_TRUE(isFreshId(shown->id)) << c.id.dump() << " gave " << shown->id.toStdString();
        }
    }

    // The stand-in's room checks: another room's table-info, cards whose id is absent, blank or
    // a number, then the end of the session, after which the page joins again.
    heard.clear();
    const qsizetype joins = framesWithCmd(11110).size();
    framework::fireAndForget(mgr->userAction(devserver::DataEntryScript::kChecksAction, QString(),
                                             QString(), 0, int(room)),
                             QStringLiteral("room checks"));
    ASSERT_TRUE(waitUntil([&] { return framesWithCmd(11110).size() == joins + 1; }));
    EXPECT_EQ(titleAtSessionEnd, QStringLiteral("第二页")) << "another room's title stays out";
    EXPECT_TRUE(toasts.contains(QStringLiteral("连接服务中...")));
    EXPECT_EQ(body(framesWithCmd(11110).last())["data"], join["data"]);
    // The new session's room sends cards of its own.
    QList<Json> sentIds;
    for (const auto& f : heard) {
        if (f.cmd == 11133 && f.data.value("chatId", Json()) == room)
            sentIds << f.data.value("id", Json("absent"));
    }
    EXPECT_EQ(sentIds, (QList<Json>{"absent", "  ", 42})) << "what the other listeners hear";
    const auto& shown = screen->cardView()->model().optionsMessage;
    ASSERT_TRUE(shown);
    EXPECT_TRUE(isFreshId(shown->id)) << shown->id.toStdString();
    ASSERT_TRUE(waitUntil([&] { return screen->title() == devserver::DataEntryScript::kTitle; }))
        << "the new session's room names itself";

    screen.reset();
    EXPECT_EQ(refreshes, 1);
    ASSERT_TRUE(waitForFrame(11190));
    framework::Application::off(framework::EventType::needRefreshTask, refreshHandle);
    framework::Application::off(framework::EventType::toast, toastHandle);
    framework::Application::off(QStringLiteral("onSocketMsg_11"), heardHandle);
}

}  // namespace
