#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "client/features/device/subject_list_widget.h"

class QPushButton;
class QToolButton;

namespace client {

// "选择被试": an overlay over its parent window holding the subject list (over `subjects`), a red
// close icon and "确定". A subject tapped in the list is handed to `onSelected`; "确定" runs
// `onConfirm` and closes the overlay, the close icon and Esc close it and run nothing. Once
// closed it deletes itself. UI thread.
class DeviceBindDialog : public QWidget {
    Q_OBJECT
public:
    DeviceBindDialog(std::shared_ptr<models::SubjectApi> subjects,
                     SubjectListWidget::OnSelected onSelected, qint64 selectedUserId,
                     std::function<void()> onConfirm, QWidget* window);

    SubjectListWidget* subjectList() const { return _list; }
    QPushButton* confirmButton() const { return _confirm; }
    QToolButton* closeButton() const { return _close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SubjectListWidget* _list;
    QPushButton* _confirm;
    QToolButton* _close;
};

}  // namespace client
