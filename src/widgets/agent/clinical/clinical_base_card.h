#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "models/agent/clinical/order_detection.h"
#include "widgets/agent/common/agent_card.h"

class QLabel;

namespace widgets {

class AgentCardTitle;
class DriskMarkdown;
class TapLabel;

// One section of a clinical record: a copyable title row, the text as markdown and, when there
// are suggestions, selectable chips with a quote button that emits "recordAdviceSelected" with
// the selected texts in the order they were selected. The selection survives a rebuild with the
// same suggestion list (the same shared list, not an equal one) and is cleared by any other.
// UI thread.
class ClinicalBaseCard : public QWidget {
    Q_OBJECT
public:
    ClinicalBaseCard(QString title, QString icon, QString content,
                     std::optional<QList<QString>> advices, double width,
                     QWidget* parent = nullptr);
    // A rebuild with new values.
    void setCard(QString title, QString icon, QString content,
                 std::optional<QList<QString>> advices);

    const QStringList& selected() const { return _selected; }
    AgentCardTitle* titleRow() const { return _titleRow; }
    DriskMarkdown* contentView() const { return _content; }
    // Null without suggestions.
    TapLabel* quoteButton() const { return _quote; }
    QList<TapLabel*> chips() const { return _chips; }

    void _toggleSelection(const QString& advice);
    void _submitSelection();

private:
    void rebuild();
    void refreshSelection();

    QString _titleText;
    QString _icon;
    QString _contentText;
    std::optional<QList<QString>> _advices;
    double _width;
    QStringList _selected;
    QWidget* _body = nullptr;
    AgentCardTitle* _titleRow = nullptr;
    DriskMarkdown* _content = nullptr;
    TapLabel* _quote = nullptr;
    QList<TapLabel*> _chips;
};

// The order-check output: "医嘱", the order in its level's colour and the detection as markdown.
class OrderDetectionCard : public AgentCard<models::OrderDetection> {
public:
    explicit OrderDetectionCard(models::OrderDetection record, QWidget* parent = nullptr)
        : AgentCard(std::move(record), 0, parent) {
        refresh();
    }
    // Level 1 green, 2 orange, 3 red, any other grey.
    QColor color() const { return levelColor(_record.level); }
    static QColor levelColor(qint64 level);

protected:
    QWidget* build() override;
};

}  // namespace widgets
