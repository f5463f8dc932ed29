#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace client {

// A centred notice at most 440 wide: an outline-coloured icon of 44, a title, a centred message
// and, when `buttonText` is given, one button under them that runs `onButton` (filled when
// `filled`). All texts are plain. UI thread.
class ResourceUnavailable : public QWidget {
    Q_OBJECT
public:
    struct Action {
        QString text;
        QString icon;
        bool filled = false;
        std::function<void()> run;
    };

    ResourceUnavailable(const QString& icon, const QString& title, const QString& message,
                        std::optional<Action> action = std::nullopt, QWidget* parent = nullptr);

    QString title() const;
    QString message() const;
    // Null without an action.
    QPushButton* button() const { return _button; }

private:
    QLabel* _title;
    QLabel* _message;
    QPushButton* _button = nullptr;
};

}  // namespace client
