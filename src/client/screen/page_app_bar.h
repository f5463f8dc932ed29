#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace client {

// The title bar of a page: a bold title on the left and the given actions on the right.
class PageAppBar : public QWidget {
    Q_OBJECT
public:
    explicit PageAppBar(QString title, QList<QWidget*> actions = {}, QWidget* parent = nullptr);
    QLabel* title() const { return _title; }

private:
    QLabel* _title;
};

}  // namespace client
