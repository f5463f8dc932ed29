#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace chat {

// The value line of a date question: "您的选择: " and the shown text, centred, above one picker
// button (the clock icon and `buttonLabel`) that calls `onPick`. UI thread only.
class CardDateInput : public QWidget {
    Q_OBJECT
public:
    CardDateInput(QString shownText, QString buttonLabel, std::function<void()> onPick,
                  QWidget* parent = nullptr);

    void setShownText(const QString& shownText);
    QString choiceText() const;
    QPushButton* pickButton() const { return _pick; }

private:
    QLabel* _choice = nullptr;
    QPushButton* _pick = nullptr;
};

}  // namespace chat
