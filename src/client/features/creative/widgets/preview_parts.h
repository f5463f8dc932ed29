#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace client {

// One numbered step of the empty preview: a round badge, a title and a description under it.
class PreviewStep : public QWidget {
    Q_OBJECT
public:
    PreviewStep(int number, const QString& title, const QString& description,
                QWidget* parent = nullptr);
};

// What the preview shows before its first run: a card at most 440 wide with the three steps.
class PreviewEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit PreviewEmptyState(QWidget* parent = nullptr);
};

// A line of text in the error-container colour, inset 20 left, 16 top and 20 right.
class PreviewNotice : public QFrame {
    Q_OBJECT
public:
    explicit PreviewNotice(const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QLabel* _label;
};

}  // namespace client
