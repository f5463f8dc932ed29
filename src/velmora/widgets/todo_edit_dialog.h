#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

struct TodoItem;

// "编辑待办": the title (focused), description, time (ISO-8601 text) and priority of one todo,
// 420 wide. "保存" accepts, "取消" and any other close reject. Opened with open(), awaited
// through finished(); never exec(). UI thread.
class TodoEditDialog : public QDialog {
    Q_OBJECT
public:
    TodoEditDialog(const TodoItem& item, QWidget* parent);

    QLineEdit* titleField() const { return _title; }
    QPlainTextEdit* descriptionField() const { return _description; }
    QLineEdit* timeField() const { return _time; }
    QLineEdit* priorityField() const { return _priority; }
    QPushButton* saveButton() const { return _save; }
    QPushButton* cancelButton() const { return _cancel; }

private:
    QLineEdit* _title;
    QPlainTextEdit* _description;
    QLineEdit* _time;
    QLineEdit* _priority;
    QPushButton* _save;
    QPushButton* _cancel;
};

}  // namespace velmora
