#pragma once

#include <QWidget>

#include "models/nodes/category_item_data.h"
#include "models/nodes/input_node_data.h"

class QLineEdit;
class QPlainTextEdit;

namespace chat {

// A free-text matrix question: every non-empty text goes into the answer record's `value`; an
// emptied field leaves the record's last text. `inputType` 7 is masked, as it holds a password.
class MatrixInputWidget : public QWidget {
    Q_OBJECT
public:
    MatrixInputWidget(const QString& title, models::InputNodeData node,
                      models::CategoryItemData* record, QWidget* parent = nullptr);

    // A rebuild of the card with `record`: its value differs from the text, the text follows it.
    void rebuild(models::CategoryItemData* record);

    QString text() const;
    void setText(const QString& text);
    QWidget* field() const;
    // The least number of lines the field shows, and at most; 0 for no limit.
    int minLines() const { return _minLines; }
    int maxLines() const { return _maxLines; }

private:
    void writeThrough(const QString& text);

    models::InputNodeData _node;
    models::CategoryItemData* _record;
    QLineEdit* _line = nullptr;
    QPlainTextEdit* _lines = nullptr;
    int _minLines = 2;
    int _maxLines = 0;
};

}  // namespace chat
