#pragma once

#include <QList>
#include <QString>

#include "framework/models/lobby/option_item.h"
#include "models/messages/message_body.h"
#include "models/nodes/quiz_explain_item_data.h"
#include "models/nodes/quiz_node_data.h"

namespace models {

// A scored single-choice question (type 211), published under command 11163. `cur` of `total`
// is the progress; `index` the option indices chosen earlier.
class QuizRadioMessage final : public MessageBody {
public:
    QuizRadioMessage() : MessageBody(211) {}
    int cmd() const override { return framework::gateway::kQuizRadioCmd; }

    QuizRadioNodeData info;
    qint64 cur = 0;
    qint64 total = 0;
    QList<qint64> index;
    QString label;
    QString value;
    qint64 nextAction = 0;

    static QuizRadioMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A scored multiple-choice question (type 212); the keys of the single choice, written in
// another order.
class QuizSelectMessage final : public MessageBody {
public:
    QuizSelectMessage() : MessageBody(212) {}

    QuizSelectNodeData info;
    qint64 cur = 0;
    QString value;
    QString label;
    QList<qint64> index;
    qint64 total = 0;
    qint64 nextAction = 0;

    static QuizSelectMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A scored slider question (type 210); it needs neither "returnable" nor "nodeId".
class QuizSliderMessage final : public MessageBody {
public:
    QuizSliderMessage() : MessageBody(210) {}

    QuizSliderNodeData info;
    qint64 cur = 0;
    QString label;
    qint64 total = 0;
    qint64 nextAction = 0;

    static QuizSliderMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A scored fill-in question (type 222); a non-empty `value` is the answer given earlier.
class QuizFillMessage final : public MessageBody {
public:
    QuizFillMessage() : MessageBody(222) {}

    QuizFillNodeData info;
    qint64 cur = 0;
    qint64 total = 0;
    QString label;
    QString value;
    qint64 nextAction = 0;

    static QuizFillMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The scored explanation of the dimensions (type 202).
class QuizExplainMessage final : public MessageBody {
public:
    QuizExplainMessage() : MessageBody(202) {}

    QString img;
    QList<QuizExplainItemData> dims;
    qint64 jsonId = 0;
    qint64 mode = 0;
    QList<framework::OptionItem> options;
    bool showScoreBar = false;

    static QuizExplainMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
