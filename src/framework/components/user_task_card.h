#pragma once

#include <QString>
#include <functional>

#include "framework/models/user/user_task.h"
#include "framework/widgets/containers.h"

class QAbstractButton;
class QLabel;

namespace framework {

class ElidedLabel;

// The card of a task issued to a subject: picture, title, tags, the time it applies to, its
// status label and the action that discards (0) or enables (2) it again.
class UserTaskCard : public CommonContainer {
    Q_OBJECT
public:
    UserTaskCard(UserTask task, std::function<void()> onTap, std::function<void(int)> onAction,
                 QString label, bool labelAsTag, QWidget* parent = nullptr);

    QList<QLabel*> tags() const { return _tags; }
    ElidedLabel* title() const { return _title; }
    ElidedLabel* timeText() const { return _time; }
    // The label as a button (null when shown as a tag).
    QAbstractButton* labelButton() const { return _labelButton; }
    QLabel* labelTag() const { return _labelTag; }
    // Null for a finished task.
    QAbstractButton* actionButton() const { return _actionButton; }
    QString actionIcon() const { return _actionIcon; }
    bool showsPlaceholder() const { return _placeholder; }

private:
    ElidedLabel* _title;
    ElidedLabel* _time;
    QList<QLabel*> _tags;
    QAbstractButton* _labelButton = nullptr;
    QLabel* _labelTag = nullptr;
    QAbstractButton* _actionButton = nullptr;
    QString _actionIcon;
    bool _placeholder = false;
};

}  // namespace framework
