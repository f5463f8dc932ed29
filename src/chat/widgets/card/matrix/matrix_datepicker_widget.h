#pragma once

#include <QDateTime>
#include <QWidget>
#include <optional>

#include "models/nodes/category_item_data.h"
#include "models/nodes/input_node_data.h"

class QLabel;

namespace chat {

// A date matrix question. It answers with the moment of its creation at once, so an untouched
// date counts as answered; a picker result replaces it.
class MatrixDatepickerWidget : public QWidget {
    Q_OBJECT
public:
    MatrixDatepickerWidget(const QString& title, models::DatepickerNodeData node,
                           models::CategoryItemData* record, QWidget* parent = nullptr);

    QString shownText() const { return _shown; }
    QString format() const { return _format; }
    QWidget* pickButton() const { return _button; }
    // Takes a picker's result into the moment as the date type says; none changes nothing.
    void applyPicked(const std::optional<QDateTime>& picked);

private:
    void pick();
    void show(const QString& text);

    models::DatepickerNodeData _node;
    models::CategoryItemData* _record;
    QString _format = QStringLiteral("yyyy-MM-dd HH:mm");
    QString _shown;
    qint64 _moment;
    QLabel* _label;
    QWidget* _button;
};

}  // namespace chat
