#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "chat/widgets/card/card_registry.h"
#include "models/messages/question_messages.h"

namespace chat {

// The answer slots of a matrix card and the first slot of each node id.
class MatrixAnswerLookup {
public:
    explicit MatrixAnswerLookup(QList<MatrixSlot>* answers) : _answers(answers) {}
    models::CategoryItemData* category(qint64 nodeId) const;
    models::NextQuizData* quiz(qint64 nodeId) const;

private:
    MatrixSlot* find(qint64 nodeId) const;
    QList<MatrixSlot>* _answers;
};

// The positions of the items whose question record decodes (node types 140, 200, 201, 204,
// 206–209), in list order; an item that fails to decode is logged and left out.
QList<int> matrixValidItems(const models::MatrixNodeData& matrix);

// The control of one matrix item, chosen by its record's type and handed its answer slot;
// nullptr for an item no control knows.
QWidget* buildMatrixItemControl(const models::MatrixItemData& item,
                                const MatrixAnswerLookup& answers);

// The questions of a matrix page in a column 4 apart, each at full width followed by a thin
// divider and a 5-high gap, and `bottomGap` at the end. All controls are built at once: they
// hold their own input state. UI thread.
class MatrixQuestionList : public QWidget {
    Q_OBJECT
public:
    MatrixQuestionList(const models::MatrixMessage& message, const MatrixAnswerLookup& answers,
                       int bottomGap = 24, QWidget* parent = nullptr);

    // The row of item position `item`; nullptr for an item with no control.
    QWidget* rowOf(int item) const { return _rows.value(item, nullptr); }

private:
    QList<QWidget*> _rows;  // one per item, nullptr where an item has no control
};

}  // namespace chat
