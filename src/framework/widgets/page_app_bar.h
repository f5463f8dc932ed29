#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace framework {

// The title bar of a page: a bold title on the left and the given actions on the right. A page
// opened on top of another (a detail page without the sidebar) asks for a back arrow before the
// title; it shows while the page's router can pop and pops it, and Tab reaches it before the
// actions. UI thread.
class PageAppBar : public QWidget {
    Q_OBJECT
public:
    explicit PageAppBar(QString title, QList<QWidget*> actions = {}, QWidget* parent = nullptr);
    QLabel* title() const { return _title; }

    void showBackWhenPoppable();
    // An arrow before the title, always shown, that runs `onBack`.
    void showBackAction(std::function<void()> onBack);
    QToolButton* backButton() const { return _back; }

private:
    void addBack(QToolButton* back);

    QLabel* _title;
    QList<QPointer<QWidget>> _actions;
    QToolButton* _back = nullptr;
};

}  // namespace framework
