// The question matrix card: the completeness rules, the answer list's JSON, one send per card,
// and the answers a recognised form fills.
#include "chat/widgets/card/matrix_card.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chat/widgets/card/matrix/matrix_viewport.h"
#include "framework/config/application.h"
#include "models/nodes/input_node_data.h"
#include "models/nodes/quiz_node_data.h"
#include "support/print_to.h"
#include "support/toast_recorder.h"

namespace {

using chat::MatrixCard;
using chat::MatrixSlot;
using framework::Json;

Json itemOf(const QString& title, const models::BaseNodeData& node) {
    return {
        {"text", title.toStdString()}, {"nodeType", node.nodeType}, {"nodeData", node.toJson()}};
}

template <class Node>
Node nodeOf(qint64 id, qint64 type, const QString& key = {}) {
    Node node;
    node.nodeId = id;
    node.nodeType = type;
    node.text = QStringLiteral("题%1").arg(id);
    if constexpr (requires { node.key; }) node.key = key;
    return node;
}

// An input (required unless said), a select and a quiz radio, a quiz select and a quiz slider.
models::MatrixMessage matrix(bool inputRequired = true) {
    auto input = nodeOf<models::InputNodeData>(1, 201, QStringLiteral("htpUserName"));
    input.required = inputRequired;
    auto select = nodeOf<models::SelectNodeData>(2, 200, QStringLiteral("htpUserAge"));
    auto radio = nodeOf<models::QuizRadioNodeData>(3, 209);
    auto quizSelect = nodeOf<models::QuizSelectNodeData>(4, 208);
    auto slider = nodeOf<models::QuizSliderNodeData>(5, 207);
    Json items = Json::array();
    items.push_back(itemOf(QStringLiteral("姓名"), input));
    items.push_back(itemOf(QStringLiteral("年龄"), select));
    items.push_back(itemOf(QStringLiteral("  情绪  "), radio));
    items.push_back(itemOf(QString(), quizSelect));
    items.push_back(itemOf(QStringLiteral("程度"), slider));
    models::MatrixMessage message;
    message.info = models::MatrixNodeData::fromJson(
        {{"text", "矩阵"}, {"nodeId", 90}, {"nodeType", 223}, {"items", items}});
    return message;
}

class MatrixCardTest : public testing::Test {
protected:
    void make(bool inputRequired = true) {
        message = matrix(inputRequired);
        categories =
            std::make_shared<QList<MatrixSlot>>(chat::CardRegistry::buildMatrixCategories(message));
        card = std::make_unique<MatrixCard>(
            message, categories,
            [this](const QString& type, const QString& data) {
                sent.append({type, data});
            },
            nullptr, nullptr, MatrixCard::Deps{});
    }
    models::CategoryItemData& plain(int i) {
        return std::get<models::CategoryItemData>((*categories)[i]);
    }
    models::NextQuizData& quiz(int i) { return std::get<models::NextQuizData>((*categories)[i]); }
    void answerAll() {
        plain(0).value = "张三";
        plain(1).value = "A";
        quiz(2).index = 1;
        quiz(2).score = 2;
        quiz(3).items = QList<models::NextQuizData>{models::NextQuizData{4, "D", 1}};
        quiz(3).score = 1;
        quiz(4).score = 0;
    }

    models::MatrixMessage message;
    std::shared_ptr<QList<MatrixSlot>> categories;
    std::unique_ptr<MatrixCard> card;
    QList<QPair<QString, QString>> sent;
    testing_support::ToastRecorder toasts;
};

TEST_F(MatrixCardTest, TheFirstUnansweredQuestionIsNamedAndNothingIsSent) {
    make();
    card->submit();
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("姓名 未填写,请填写后继续")});
    EXPECT_TRUE(sent.isEmpty());

    // A quiz question is named by its trimmed item title, else its node's text.
    answerAll();
    quiz(2).index.reset();
    toasts.toasts.clear();
    card->submit();
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("情绪 未填写,请填写后继续")});
    quiz(2).index = 1;
    quiz(3).items = QList<models::NextQuizData>{};
    toasts.toasts.clear();
    card->submit();
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("题4 未填写,请填写后继续")});
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(MatrixCardTest, AnsweredQuestionsFollowTheirKindsRules) {
    make(false);
    struct Case {
        const char* name;
        MatrixSlot entry;
        bool answered;
    };
    auto text = [](qint64 node, Json value) {
        models::CategoryItemData d;
        d.nodeId = node;
        d.value = std::move(value);
        return MatrixSlot(d);
    };
    auto scored = [](qint64 node, double score, std::optional<qint64> index = std::nullopt,
                     std::optional<QList<models::NextQuizData>> items = std::nullopt) {
        models::NextQuizData d{node, "", score};
        d.index = index;
        d.items = items;
        return MatrixSlot(d);
    };
    const QList<models::NextQuizData> one{models::NextQuizData{4, "", 1}};
    const Case cases[] = {
        {"empty optional input", text(1, ""), true},
        {"empty select", text(2, ""), false},
        {"null value", text(2, nullptr), false},
        {"negative choice", text(2, -1), false},
        {"zero", text(2, 0), true},
        {"seconds breathed", text(2, 12.5), true},
        {"a list", text(2, Json::array()), true},
        {"radio without index", scored(3, 2), false},
        {"radio", scored(3, 2, 0), true},
        {"radio unscored", scored(3, -1, 0), false},
        {"select without items", scored(4, 1), false},
        {"select", scored(4, 1, std::nullopt, one), true},
        {"slider at start", scored(5, -1), false},
        {"slider moved", scored(5, 0), true},
        {"slider NaN", scored(5, std::nan("")), false},
        {"unknown node", scored(77, -1), true},
    };
    for (const Case& c : cases) EXPECT_EQ(card->isCategoryAnswered(c.entry), c.answered) << c.name;
}

TEST_F(MatrixCardTest, AFullFormIsSentOnceAsTheAnswerListsJson) {
    make(false);
    answerAll();
    plain(0).value = "";  // optional input left empty
    card->submit();
    card->submit();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(card->hasSent());
    EXPECT_EQ(sent[0].first, QStringLiteral("trigger_next"));
    const Json list = framework::json::parse(sent[0].second);
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], Json({{"nodeId", 1},
                             {"icon", ""},
                             {"text", "姓名"},
                             {"key", "htpUserName"},
                             {"label", nullptr},
                             {"value", ""}}));
    EXPECT_EQ(list[2]["nodeId"], 3);
    EXPECT_EQ(list[2]["index"], 1);
    EXPECT_EQ(list[2]["items"], nullptr);
    EXPECT_EQ(list[3]["items"].size(), 1u);
    EXPECT_EQ(list[4]["score"], 0);
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(MatrixCardTest, ARecognisedFormFillsTheAnswersWithItsKeys) {
    make();
    framework::Application::emit(
        QStringLiteral("ocrResult"),
        QStringLiteral(R"({"htpUserName":"李四","htpUserAge":null,"htpUserPhone":"13800000000"})"));
    EXPECT_EQ(plain(0).value, Json("李四"));
    EXPECT_EQ(plain(1).value, Json(""));
    EXPECT_EQ(card->lastOcrResult().size(), 3u);

    // A payload that is no object changes nothing.
    framework::Application::emit(QStringLiteral("ocrResult"), QStringLiteral("[1,2]"));
    EXPECT_EQ(plain(0).value, Json("李四"));
    EXPECT_TRUE(card->lastOcrResult().empty());

    // A gone card hears nothing.
    card.reset();
    framework::Application::emit(QStringLiteral("ocrResult"),
                                 QStringLiteral(R"({"htpUserName":"王五"})"));
    EXPECT_EQ(plain(0).value, Json("李四"));
}

}  // namespace
