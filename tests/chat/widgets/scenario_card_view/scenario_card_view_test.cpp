// The socket-free preview over a scripted session: the automatic start, the answers each kind
// hands to the sink, the controls taken from stored values, refused actions and a whole run to
// "重新开始".
#include "chat/widgets/scenario_card_view/scenario_card_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/card_date_input.h"
#include "chat/widgets/card/sub_widgets/card_option_button.h"
#include "framework/platform/text_editing_controller.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models::LocalCardKind;
using models::LocalCardMessage;

LocalCardMessage card(LocalCardKind kind, QString text = {}) {
    LocalCardMessage m;
    m.kind = kind;
    m.text = std::move(text);
    return m;
}

// A session over a fixed list of cards: submit records the answer and moves on, back moves
// back, reset returns to the start; each successful action adds the new card.
class ScriptedSession : public models::LocalCardMessageSource, public models::LocalCardActionSink {
public:
    explicit ScriptedSession(QList<LocalCardMessage> cards) : _cards(std::move(cards)) {}

    LocalCardMessage currentMessage() const override { return withAnswers(_cards[_at]); }
    QCoro::Task<> submit(models::LocalCardAction action) override {
        submitted.append(action.answer);
        if (refuse) throw std::runtime_error("answer_required");
        const LocalCardMessage& now = _cards[_at];
        if (now.key && action.answer) _answers.insert(*now.key, *action.answer);
        _at = std::min<int>(_at + 1, int(_cards.size()) - 1);
        Q_EMIT messageAdded(currentMessage());
        co_return;
    }
    QCoro::Task<> back() override {
        _at = std::max(1, _at - 1);
        Q_EMIT messageAdded(currentMessage());
        co_return;
    }
    QCoro::Task<> reset() override {
        ++resets;
        _at = 0;
        _answers.clear();
        Q_EMIT messageAdded(currentMessage());
        co_return;
    }

    QList<std::optional<Json>> submitted;
    bool refuse = false;
    int resets = 0;

private:
    LocalCardMessage withAnswers(LocalCardMessage m) const {
        m.answers = _answers;
        return m;
    }
    QList<LocalCardMessage> _cards;
    QMap<QString, Json> _answers;
    int _at = 0;
};

std::shared_ptr<ScriptedSession> session(QList<LocalCardMessage> cards) {
    return std::make_shared<ScriptedSession>(std::move(cards));
}

chat::ScenarioCardView view(const std::shared_ptr<ScriptedSession>& s,
                            chat::ScenarioCardView::DatePicker picker = {}) {
    return chat::ScenarioCardView(s, s, chat::ShowType::doctor, 1, true, std::move(picker));
}

void pressLabel(chat::ScenarioCardView& v, const QString& label) {
    for (auto* button : v.actionBar()->buttons()) {
        if (button->spec().label == label) {
            button->click();
            QCoreApplication::processEvents();
            return;
        }
    }
    ADD_FAILURE() << "no action " << label.toStdString();
}

TEST(ScenarioCardViewTest, RunsAWholePreviewToRestart) {
    LocalCardMessage select = card(LocalCardKind::select, "你常去哪里？");
    select.key = "place";
    select.options = {{"公园", "park"}, {"书店", "books"}};
    LocalCardMessage input = card(LocalCardKind::input, "说说原因");
    input.key = "why";
    input.placeholder = "请输入";
    LocalCardMessage slider = card(LocalCardKind::slider, "心情");
    slider.key = "mood";
    slider.min = 1;
    slider.max = 10;
    LocalCardMessage date = card(LocalCardKind::date, "日期");
    date.key = "day";
    LocalCardMessage image = card(LocalCardKind::image, "看图");
    image.asset = QUrl("https://127.0.0.1:9/p.png");
    image.altText = "示意图";
    auto s = session({card(LocalCardKind::start, "开始"), select, input, slider, date, image,
                      card(LocalCardKind::summary, "汇总"), card(LocalCardKind::end, "结束"),
                      card(LocalCardKind::completed, "已完成")});
    auto v = view(s, [](QWidget*, QDate) -> QCoro::Task<std::optional<QDate>> {
        co_return QDate(2024, 5, 1);
    });
    // The start card was submitted at once.
    ASSERT_EQ(v.message().kind, LocalCardKind::select);
    ASSERT_EQ(s->submitted.size(), 1);
    EXPECT_FALSE(s->submitted[0].has_value());

    v.toggleOption("books", true);
    pressLabel(v, "继续");
    ASSERT_EQ(v.message().kind, LocalCardKind::input);
    v.findChild<framework::TextEditingController*>()->setText("安静");
    pressLabel(v, "继续");
    ASSERT_EQ(v.message().kind, LocalCardKind::slider);
    v.setSliderValue(7);
    pressLabel(v, "继续");
    ASSERT_EQ(v.message().kind, LocalCardKind::date);
    v.pickDate();
    EXPECT_EQ(qobject_cast<chat::CardDateInput*>(v.content())->choiceText(),
              "您的选择: 2024-05-01");
    pressLabel(v, "继续");
    ASSERT_EQ(v.message().kind, LocalCardKind::image);
    pressLabel(v, "继续");
    ASSERT_EQ(v.message().kind, LocalCardKind::summary);
    QStringList lines;
    for (auto* label : v.content()->findChildren<QLabel*>()) lines << label->text();
    EXPECT_EQ(lines, QStringList({"day: 2024-05-01", "mood: 7", "place: books", "why: 安静"}));
    pressLabel(v, "继续");
    ASSERT_EQ(v.message().kind, LocalCardKind::end);
    pressLabel(v, "完成");
    ASSERT_EQ(v.message().kind, LocalCardKind::completed);
    EXPECT_EQ(qobject_cast<QLabel*>(v.content())->text(), "本地预览已完成。");
    ASSERT_EQ(v.actionBar()->buttons().size(), 1);
    pressLabel(v, "重新开始");
    EXPECT_EQ(s->resets, 1);
    EXPECT_EQ(v.message().kind, LocalCardKind::start);  // not started again by itself
}

// Enter on "继续" moves to the next card with the keyboard still there, on its "继续", and an
// option chosen with the keyboard keeps it: a card going never hands it to what follows the view.
TEST(ScenarioCardViewTest, TheKeyboardStaysInTheCardWhenTheCardChanges) {
    LocalCardMessage select = card(LocalCardKind::select, "你常去哪里？");
    select.key = "place";
    select.options = {{"公园", "park"}, {"书店", "books"}};
    auto s = session({card(LocalCardKind::start, "开始"), card(LocalCardKind::text, "说明"), select,
                      card(LocalCardKind::end, "结束")});
    QWidget window;
    auto* v = new chat::ScenarioCardView(s, s, chat::ShowType::doctor, 1, true, {}, &window);
    auto* after = new QPushButton(QStringLiteral("新建表单"), &window);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(v);
    column->addWidget(after);
    window.resize(400, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(v->message().kind, LocalCardKind::text);

    v->actionBar()->buttons().last()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(v->message().kind, LocalCardKind::select);
    EXPECT_EQ(QApplication::focusWidget(), v->actionBar()->buttons().last());

    auto* books = v->content()->findChildren<chat::CardOptionButton*>().last();
    books->setFocus(Qt::TabFocusReason);
    QTest::keyClick(books, Qt::Key_Space);
    QCoreApplication::processEvents();
    auto* shown = v->content()->findChildren<chat::CardOptionButton*>().last();
    EXPECT_TRUE(shown->isSelected());
    EXPECT_EQ(QApplication::focusWidget(), shown);
}

// What holds the keyboard: a button by its label, "" for anything else.
QString focusedLabel() {
    QWidget* focused = QApplication::focusWidget();
    if (auto* action = qobject_cast<chat::CardActionButton*>(focused)) return action->spec().label;
    if (auto* button = qobject_cast<QAbstractButton*>(focused)) return button->text();
    return {};
}

// The arrows walk the card's own buttons, options, the date button and the actions, and stop
// at its ends; only Tab leaves the card, for the window's buttons around the view.
TEST(ScenarioCardViewTest, ArrowsWalkTheCardsButtonsAndStopAtItsEnds) {
    LocalCardMessage select = card(LocalCardKind::select, "你常去哪里？");
    select.key = "place";
    select.options = {{"公园", "park"}, {"书店", "books"}};
    LocalCardMessage date = card(LocalCardKind::date, "日期");
    date.key = "day";
    struct Case {
        LocalCardKind kind;
        QString from;
        Qt::Key key;
        QString to;
    };
    for (const Case& c : {Case{LocalCardKind::select, "公园", Qt::Key_Up, "公园"},
                          Case{LocalCardKind::select, "公园", Qt::Key_Left, "公园"},
                          Case{LocalCardKind::select, "公园", Qt::Key_Down, "书店"},
                          Case{LocalCardKind::select, "书店", Qt::Key_Down, "上一步"},
                          Case{LocalCardKind::select, "上一步", Qt::Key_Right, "继续"},
                          Case{LocalCardKind::select, "继续", Qt::Key_Left, "上一步"},
                          Case{LocalCardKind::select, "继续", Qt::Key_Right, "继续"},
                          Case{LocalCardKind::select, "继续", Qt::Key_Down, "继续"},
                          Case{LocalCardKind::select, "继续", Qt::Key_Tab, "历史表单"},
                          Case{LocalCardKind::date, "选择日期", Qt::Key_Up, "选择日期"},
                          Case{LocalCardKind::date, "选择日期", Qt::Key_Right, "上一步"}}) {
        auto s = session({card(LocalCardKind::start, "开始"), select, date});
        QWidget window;
        auto* before = new QPushButton(QStringLiteral("新建表单"), &window);
        auto* v = new chat::ScenarioCardView(s, s, chat::ShowType::doctor, 1, true, {}, &window);
        auto* after = new QPushButton(QStringLiteral("历史表单"), &window);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(v);
        column->addWidget(after);
        window.resize(400, 760);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        if (c.kind == LocalCardKind::date) pressLabel(*v, "继续");
        ASSERT_EQ(v->message().kind, c.kind);

        for (auto* button : v->findChildren<QAbstractButton*>()) {
            auto* action = qobject_cast<chat::CardActionButton*>(button);
            if ((action ? action->spec().label : button->text()) == c.from)
                button->setFocus(Qt::TabFocusReason);
        }
        ASSERT_EQ(focusedLabel(), c.from);
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(focusedLabel(), c.to) << c.from.toStdString() << " " << int(c.key);
    }
}

TEST(ScenarioCardViewTest, StoredValuesSetTheControlsAndTheAnswers) {
    LocalCardMessage single = card(LocalCardKind::select);
    single.options = {{"甲", "a"}, {"乙", "b"}, {"丙", "c"}};
    single.value = Json::array({"a", "b", 3});
    auto s = session({single});
    auto v = view(s);
    EXPECT_EQ(v.selected(), QStringList({"a", "b"}));
    v.toggleOption("c", true);
    EXPECT_EQ(v.selected(), QStringList({"c"}));
    v.toggleOption("c", false);
    EXPECT_TRUE(v.selected().isEmpty());
    EXPECT_EQ(v.action().answer, Json(""));

    const struct {
        const char* what;
        LocalCardMessage message;
        std::optional<Json> answer;
    } cases[] = {
        {"multiple, nothing chosen",
         [] {
             auto m = card(LocalCardKind::select);
             m.multiple = true;
             return m;
         }(),
         Json::array()},
        {"slider without a number",
         [] {
             auto m = card(LocalCardKind::slider);
             m.min = 2;
             m.value = Json("x");
             return m;
         }(),
         Json(2.0)},
        {"slider without a minimum", card(LocalCardKind::slider), std::nullopt},
        {"a date that does not parse",
         [] {
             auto m = card(LocalCardKind::date);
             m.value = Json("someday");
             return m;
         }(),
         Json("")},
        {"a stored date",
         [] {
             auto m = card(LocalCardKind::date);
             m.value = Json("2023-02-03");
             return m;
         }(),
         Json("2023-02-03")},
        {"text", card(LocalCardKind::text), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto one = session({c.message});
        auto shown = view(one);
        EXPECT_EQ(shown.action().answer, c.answer);
    }
    auto undated = session({[] {
        auto m = card(LocalCardKind::date);
        m.value = Json("someday");
        return m;
    }()});
    auto dateView = view(undated);
    EXPECT_EQ(qobject_cast<chat::CardDateInput*>(dateView.content())->choiceText(),
              "您的选择: 未选择");
}

TEST(ScenarioCardViewTest, RefusedActionsKeepTheCardAndLateCardsAreIgnored) {
    LocalCardMessage select = card(LocalCardKind::select, "问");
    select.options = {{"甲", "a"}};
    auto s = session({select, card(LocalCardKind::text, "下一张")});
    {
        auto v = view(s);
        s->refuse = true;
        pressLabel(v, "继续");
        EXPECT_EQ(v.message().text, "问");
        EXPECT_EQ(s->submitted.size(), 1);
    }
    // The view is gone: the next card reaches nobody.
    s->refuse = false;
    auto next = s->submit({});
    QCoreApplication::processEvents();
    EXPECT_EQ(s->currentMessage().text, "下一张");
}

}  // namespace
