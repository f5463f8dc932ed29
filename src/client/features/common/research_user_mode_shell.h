#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QPushButton;

namespace client {

// The frame of a page shown while the workstation is in user mode: a dark bar with the
// "用户模式" badge, the title over the subtitle, the page's extra actions and "退出", over a light
// backdrop with a hero card and the page in a white panel.
class ResearchUserModeShell : public QWidget {
    Q_OBJECT
public:
    ResearchUserModeShell(QString title, QString subtitle, QWidget* child, QList<QWidget*> actions,
                          std::function<void()> onExit, QWidget* parent = nullptr);

    QPushButton* exitButton() const { return _exit; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* _exit;
};

}  // namespace client
