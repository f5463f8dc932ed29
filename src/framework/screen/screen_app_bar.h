#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QToolButton;

namespace framework {

// The bar on top of a full-window screen: a back button when the screen lies over another page
// of its router, the title, and actions at the right end.
class ScreenAppBar : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool back = false;
        bool boldBlueTitle = false;
        QList<QWidget*> actions{};
    };

    ScreenAppBar(QString title, Options options, QWidget* parent = nullptr);

    QLabel* title() const { return _title; }
    QToolButton* backButton() const { return _back; }

private:
    QLabel* _title;
    QToolButton* _back = nullptr;
};

}  // namespace framework
