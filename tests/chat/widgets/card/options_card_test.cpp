// The option card driven like a user: taps, confirm, back against the stand-in's chat node.
#include "chat/widgets/card/options_card.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "chat/widgets/card/sub_widgets/card_stage.h"
#include "chat/widgets/card/sub_widgets/multi_options_widget.h"
#include "framework/data/network/wss/gateway_fixture.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/group_button/group_button_controller.h"
#include "support/toast_recorder.h"

namespace {

using chat::OptionsCard;
using framework::Json;
using framework::OptionItem;

OptionItem option(const char* text, const char* value, const char* type = "a") {
    OptionItem o(QString::fromUtf8(text));
    o.value = value;
    o.type = QString::fromUtf8(type);
    return o;
}

QList<OptionItem> abc() { return {option("A", "a"), option("B", "b"), option("C", "c")}; }

struct Reported {
    QStringList singles;
    QString label;
    QList<OptionItem> chosen;
    int confirms = 0;
};

OptionsCard::Config config(Reported& out, bool multiple, Json message = Json::object()) {
    OptionsCard::Config c;
    c.message = std::move(message);
    c.multiple = multiple;
    c.options = abc();
    c.nodeId = 12;
    c.onSelected = [&out](const QString& value, int index, bool selected) {
        out.singles << QStringLiteral("%1:%2:%3").arg(value).arg(index).arg(selected);
    };
    c.onMultiConfirm = [&out](const QString& label, const QList<OptionItem>& chosen) {
        out.label = label;
        out.chosen = chosen;
        ++out.confirms;
    };
    return c;
}

TEST(OptionsCardTest, ASingleChoiceStartsAtItsValueAndReportsEveryTap) {
    for (const auto& [value, highlighted] :
         std::vector<std::pair<QString, int>>{{"c", 2}, {"z", -1}, {"", -1}}) {
        Reported out;
        OptionsCard::Config c = config(out, false);
        c.value = value;
        OptionsCard card(c);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(card.singleButtons()[i]->isSelected(), i == highlighted)
                << value.toStdString();
        }
    }
    Reported out;
    OptionsCard::Config c = config(out, false, {{"text", "今天心情如何？"}});
    c.value = "b";
    c.options.append(OptionItem());
    OptionsCard card(c);
    card.resize(400, 600);
    card.show();
    EXPECT_EQ(card.question(), "今天心情如何？");
    EXPECT_EQ(card.singleButtons()[3]->text(), "继续");
    QTest::mouseClick(card.singleButtons()[1], Qt::LeftButton);
    QTest::mouseClick(card.singleButtons()[2], Qt::LeftButton);
    EXPECT_EQ(out.singles, QStringList({"B:1:1", "C:2:1"}));
    EXPECT_TRUE(card.singleButtons()[2]->isSelected());
    EXPECT_FALSE(card.singleButtons()[1]->isSelected());
    // By keyboard: the focused option takes Enter.
    card.singleButtons()[0]->setFocus();
    QTest::keyClick(card.singleButtons()[0], Qt::Key_Return);
    EXPECT_EQ(out.singles.last(), "A:0:1");
    EXPECT_TRUE(card.actionBars().isEmpty());
}

TEST(OptionsCardTest, AMultipleChoiceReportsInTheOrderChosenAndRefusesNone) {
    testing_support::ToastRecorder toasts;
    Reported out;
    OptionsCard card(config(out, true));
    card.resize(400, 600);
    card.show();
    const auto confirm = [&] { return card.actionBars().first()->buttons().last(); };
    const auto tap = [&](int i) {
        QTest::mouseClick(qobject_cast<QAbstractButton*>(card.multiOptions()->button(i)),
                          Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    EXPECT_EQ(confirm()->text(), "确认 ( 0 )");
    confirm()->click();
    EXPECT_EQ(toasts.toasts, QStringList{"请选择"});
    EXPECT_EQ(out.confirms, 0);

    tap(0);
    EXPECT_EQ(confirm()->text(), "确认 ( 1 )");
    tap(0);
    EXPECT_EQ(confirm()->text(), "确认 ( 0 )");
    tap(2);
    tap(0);
    EXPECT_EQ(confirm()->text(), "确认 ( 2 )");
    confirm()->click();
    EXPECT_EQ(out.label, "C A ");
    ASSERT_EQ(out.chosen.size(), 2);
    EXPECT_EQ(out.chosen[0].text, "C");
    EXPECT_EQ(out.chosen[1].text, "A");
    // The selection stays after confirming.
    EXPECT_EQ(card.multiController()->selectedIndexes().size(), 2);
    // An option without a text shows "无" in the list.
    Reported other;
    OptionsCard::Config blank = config(other, true);
    blank.options = {OptionItem()};
    OptionsCard blankCard(blank);
    EXPECT_EQ(qobject_cast<QAbstractButton*>(blankCard.multiOptions()->button(0))->text(), "无");
}

TEST(OptionsCardTest, PicturesFollowTheMessageKeys) {
    Reported out;
    const struct {
        const char* name;
        Json message;
        bool bye;
        bool picture, celebration;
        QSize fixed;
    } cases[] = {
        {"empty address", {{"showImg", true}, {"img", ""}}, false, false, false, {}},
        {"not shown", {{"showImg", false}, {"img", "https://x/a.png"}}, false, false, false, {}},
        {"sized",
         {{"showImg", true}, {"img", "https://x/a.png"}, {"imgWidth", 300}, {"imgHeight", 200}},
         false,
         true,
         false,
         {300, 200}},
        {"height alone",
         {{"showImg", true}, {"img", "https://x/a.png"}, {"imgHeight", 200}},
         false,
         true,
         false,
         {}},
        {"farewell", {{"showImg", true}, {"img", "https://x/a.png"}}, true, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsCard::Config cfg = config(out, false, c.message);
        if (c.bye) cfg.options.append(option("再见", "bye", "bye"));
        OptionsCard card(cfg);
        EXPECT_EQ(card.showsPicture(), c.picture);
        EXPECT_EQ(card.showsCelebration(), c.celebration);
        if (c.picture && !c.celebration) {
            const QWidget* picture = card.picture();
            const QSize fixed =
                picture->minimumSize() == picture->maximumSize() ? picture->minimumSize() : QSize();
            EXPECT_EQ(fixed, c.fixed);
        }
    }
    OptionsCard bottom(config(out, false, {{"style", "bottom"}}));
    EXPECT_TRUE(bottom.isBottomStyle());
    EXPECT_TRUE(bottom.body()->widget()->isAncestorOf(bottom.singleButtons().first()));
}

class OptionsCardBackTest : public gateway_testing::GatewayTest {
protected:
    void SetUp() override {
        GatewayTest::SetUp();
        mgr = std::make_shared<chat::ChatMgr>(
            chat, std::make_shared<framework::ChatPreferenceHelper>(store), nullptr,
            [] { return qint64(3); });
    }
    void TearDown() override {
        mgr.reset();
        GatewayTest::TearDown();
    }
    std::shared_ptr<chat::ChatMgr> mgr;
};

TEST_F(OptionsCardBackTest, ReturnableCardsOfferBackAndSendTheirNode) {
    connectVerified();
    Reported out;
    OptionsCard::Config multi = config(out, true);
    multi.returnable = true;
    multi.chatMgr = mgr;
    OptionsCard multiCard(multi);
    ASSERT_EQ(multiCard.actionBars().size(), 1);
    EXPECT_EQ(multiCard.actionBars().first()->buttons().first()->text(), "上一步");
    EXPECT_EQ(multiCard.actionBars().first()->buttons().size(), 2);

    OptionsCard::Config single = config(out, false);
    single.returnable = true;
    single.chatMgr = mgr;
    OptionsCard singleCard(single);
    ASSERT_EQ(singleCard.actionBars().size(), 1);
    ASSERT_EQ(singleCard.actionBars().first()->buttons().size(), 1);
    singleCard.actionBars().first()->buttons().first()->click();
    ASSERT_TRUE(waitForFrame(11121));
    const Json back = body(framesWithCmd(11121).first());
    EXPECT_EQ(back["type"], "trigger_back");
    EXPECT_EQ(back["data"], "12");
}

// Tab from the control before the card: an empty content area (a streamed summary's "继续" has no
// question or picture) takes no height and is no stop, one that shows a question is.
TEST(OptionsCardTest, TabPassesAnEmptyContentAreaByToTheFirstOption) {
    const struct {
        const char* name;
        Json message;
        bool areaIsAStop;
    } cases[] = {{"no question", Json::object(), false},
                 {"a question", {{"text", "今天心情如何？"}}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reported out;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("前"));
        OptionsCard::Config one = config(out, false, c.message);
        one.options = {option("继续", "next")};
        auto* card = new OptionsCard(one);
        column->addWidget(before);
        // At its own height below the conversation, as the card view's stage lays it out.
        column->addWidget(new chat::CardStageContainer(chat::CardStage::timeline, new QWidget, card,
                                                       {.bodyScrollsItself = true}),
                          1);
        window.resize(400, 600);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QApplication::processEvents();
        EXPECT_EQ(card->body()->height() > 0, c.areaIsAStop);
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(),
                  c.areaIsAStop ? static_cast<QWidget*>(card->body()) : card->singleButtons()[0]);
    }
}

TEST(CardOptionSelectorTest, TogglesAskTheOwner) {
    QList<std::pair<QString, bool>> toggles;
    chat::CardOptionSelector selector({{"甲", "a"}, {"乙", "b"}}, {"b"},
                                      [&](const QString& v, bool s) {
                                          toggles.append({v, s});
                                      });
    EXPECT_FALSE(selector.buttons()[0]->isSelected());
    EXPECT_TRUE(selector.buttons()[1]->isSelected());
    selector.buttons()[0]->click();
    selector.buttons()[1]->click();
    EXPECT_EQ(toggles, (QList<std::pair<QString, bool>>{{"a", true}, {"b", false}}));
}

}  // namespace
