#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "chat/widgets/card/matrix/matrix_question_list.h"

class QScrollArea;

namespace chat {

class MatrixSideNav;

// The title row of a matrix page, with "OCR识别" and a scanner button when OCR is offered.
class MatrixHeader : public QWidget {
    Q_OBJECT
public:
    MatrixHeader(const QString& title, bool isShowOcr, std::function<void()> onOcr,
                 QWidget* parent = nullptr);
};

// The body of a matrix card: layout mode 1 lays the questions out in a masonry grid, any other
// mode as a question list, beside a numbered side navigation when there are at least 4 questions
// on a desktop window. Bounded, the list or grid scrolls inside the viewport; unbounded, it is as
// tall as its content. The navigation follows the list's scrolling (the row closest to the top),
// and a tap on it scrolls the row to the top, during which scrolling does not move the mark.
// Answers are written into the card's slots, which must outlive the viewport. UI thread.
class MatrixViewport : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool bounded = true;
        bool isDesktop = true;
        std::function<void()> onOcr;  // absent when the page offers no OCR
    };

    MatrixViewport(models::MatrixMessage message, QList<MatrixSlot>* answers, Options options,
                   QWidget* parent = nullptr);

    // A new message: the same number of items keeps the navigation where it is. The same
    // questions keep their controls and what they show; the input and quiz radio controls take
    // the answers' changed values.
    void setMessage(models::MatrixMessage message);

    int currentIndex() const { return _currentIndex; }
    bool showsSideNav() const;
    const QList<int>& validItems() const { return _valid; }
    MatrixSideNav* sideNav() const { return _nav; }
    QScrollArea* bodyScroll() const { return _scroll; }
    MatrixQuestionList* questionList() const { return _list; }

    void onNavItemTap(int index);
    // The valid item whose row's top is closest to the top of the body's scroll view.
    std::optional<int> findClosestItemIndex() const;

private:
    void rebuild();
    void refreshControls();
    void scrollBodyTo(int index);
    void onBodyScroll();
    bool isBodyLocked() const { return QDateTime::currentDateTime() < _bodyLockedUntil; }

    models::MatrixMessage _message;
    QList<MatrixSlot>* _answers;
    Options _options;
    QList<int> _valid;
    int _currentIndex = 0;
    QDateTime _bodyLockedUntil;
    QWidget* _body = nullptr;
    MatrixSideNav* _nav = nullptr;
    QScrollArea* _scroll = nullptr;
    MatrixQuestionList* _list = nullptr;
    QList<QWidget*> _controls;  // one per item, nullptr where an item has no control
};

}  // namespace chat
