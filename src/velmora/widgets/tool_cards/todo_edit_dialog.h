#pragma once

#include "framework/platform/modal_layer_dialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

struct TodoItem;

// "编辑待办": the title (focused), description, time (ISO-8601 text) and priority of one todo,
// 420 wide. "保存" accepts, "取消" and any other close reject; as a layer of a shown window a
// press beside it leaves it open with its input. Opened with open(), awaited through finished();
// never exec(). UI thread.
class TodoEditDialog : public framework::ModalLayerDialog {
    Q_OBJECT
public:
    TodoEditDialog(const TodoItem& item, QWidget* parent);

    QLineEdit* titleField() const { return _title; }
    QPlainTextEdit* descriptionField() const { return _description; }
    QLineEdit* timeField() const { return _time; }
    QLineEdit* priorityField() const { return _priority; }
    QPushButton* saveButton() const { return _save; }
    QPushButton* cancelButton() const { return _cancel; }

protected:
    void pressedOutside() override {}

private:
    QLineEdit* _title;
    QPlainTextEdit* _description;
    QLineEdit* _time;
    QLineEdit* _priority;
    QPushButton* _save;
    QPushButton* _cancel;
};

}  // namespace velmora
