#pragma once

#include <QWidget>
#include <optional>

#include "framework/models/page_result.h"
#include "framework/models/user/user_task.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace client {

// The tasks issued to a subject above its navigation entries: "已下发任务（total个）", "任务日历",
// "废弃所有" and one card per task of the first page, each with its status label and, unless
// `kiosk`, its abandon or enable button. Without a page or tasks it shows the empty text, or is
// hidden when that is empty. It only reports what was asked; its host confirms and sends.
// UI thread.
class IssuedTasksBlock : public QWidget {
    Q_OBJECT
public:
    explicit IssuedTasksBlock(bool kiosk, QWidget* parent = nullptr);

    void setTaskPage(const std::optional<framework::PageResult<framework::UserTask>>& page);
    // Takes effect with the next page.
    void setEmptyText(const QString& text);
    // Null until an empty text is set.
    QLabel* emptyLabel() const { return _empty; }
    QLabel* heading() const { return _heading; }
    QPushButton* calendarButton() const { return _calendar; }
    // Null in the kiosk.
    QPushButton* abandonAllButton() const { return _abandonAll; }
    QList<QWidget*> cards() const { return _cards; }

Q_SIGNALS:
    // 0 abandons the task, 2 enables it again.
    void statusRequested(const framework::UserTask& task, int status);
    void abandonAllRequested();
    void calendarRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The row scrolls sideways only, so its area takes the cards' height (a scroll area keeps the
    // height it first measured its row at, the empty row's, which cut the cards off).
    void fitRowHeight();

    bool _kiosk;
    bool _hasTasks = false;
    QWidget* _full;
    QLabel* _empty = nullptr;
    QLabel* _heading;
    QPushButton* _calendar;
    QPushButton* _abandonAll = nullptr;
    QScrollArea* _scroll;
    QWidget* _row;
    QList<QWidget*> _cards;
};

}  // namespace client
