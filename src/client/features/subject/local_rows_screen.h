#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "client/features/subject/card_grid_list.h"

namespace client {

class PullToRefresh;

// What the lists of rows kept on this machine share: the app bar (when shown) with its title,
// a grid of cards at most 420 wide, "暂无数据" when there are no rows, and a pull at the top that
// reads the rows again. UI thread.
class LocalRowsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 420;

    CardGridList* grid() const { return _grid; }
    PullToRefresh* pullToRefresh() const { return _pull; }

    // Reads the rows again and shows them.
    virtual void refreshList() = 0;

Q_SIGNALS:
    // An upload ended, after its dialog was opened: true when it was answered, false when it
    // failed.
    void uploadFinished(bool answered);

protected:
    LocalRowsScreen(bool showAppBar, const QString& title, int estimatedCardHeight,
                    CardGridList::CardFactory makeCard, CardGridList::CardBinder bindCard,
                    QWidget* parent);

    // Shows `count` cards, or "暂无数据" for none.
    void showRows(int count);
    // Asks "重新上传？"; `reUpload` runs after a yes. `what` names the question in the log.
    void askReUpload(std::function<void()> reUpload, const QString& what);

private:
    CardGridList* _grid;
    QWidget* _empty;
    PullToRefresh* _pull;
};

}  // namespace client
