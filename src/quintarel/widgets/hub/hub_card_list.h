#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace framework {
class VirtualListView;
}

namespace quintarel {

class HubCardRows;

// A hub list: a progress indicator, an error with "重试", an empty notice, or the cards in a
// virtual list whose rows hold as many cards of `cardWidth` as the width takes (one full-width
// card per row when it is 0), recycled per row, with a spinner row at the end while more pages
// may come. The owner tells it how its items changed (reset, appended, one changed), so an
// install mark rebinds one row. Scrolling to within 200 px of the end emits nearEnd. UI thread.
class HubCardList : public QWidget {
    Q_OBJECT
public:
    struct Cards {
        std::function<int()> count;
        std::function<QString(int index)> key;
        std::function<QWidget*(QWidget* parent)> create;
        std::function<void(QWidget* card, int index)> bind;
        int cardWidth = 0;
        int cardHeight = 140;
        int gap = 10;
        bool dividers = false;
    };

    explicit HubCardList(Cards cards, QWidget* parent = nullptr);
    ~HubCardList() override;

    void showLoading();
    void showError(const QString& text);
    void showEmpty(const QString& title, const QString& subtitle = {});
    void showItems();

    void reset();
    void appended(int first, int count);
    void changed(int index);
    void setHasMore(bool hasMore);

    framework::VirtualListView* list() const { return _list; }
    int columns() const;
    // The live card widget of an item, or null when its row is outside the live window.
    QWidget* cardAt(int index) const;
    QLabel* emptyTitle() const { return _emptyTitle; }
    QLabel* errorText() const { return _errorText; }
    QPushButton* retryButton() const { return _retry; }
    // Which page shows: 0 loading, 1 error, 2 empty, 3 items.
    int page() const;

Q_SIGNALS:
    void nearEnd();
    void retryRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Cards _cards;
    std::unique_ptr<HubCardRows> _rows;
    framework::VirtualListView* _list;
    QStackedLayout* _stack;
    QLabel* _errorText;
    QPushButton* _retry;
    QLabel* _emptyTitle;
    QLabel* _emptySubtitle;
};

}  // namespace quintarel
