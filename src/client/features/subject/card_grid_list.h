#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace framework {
class VirtualListView;
}

namespace client {

// A long grid of cards at most `cardWidth` wide, 10 apart: a virtualised list whose rows hold
// the grid's width ÷ (cardWidth + 10) cards, rounded up (fixed until the width next changes),
// so only the rows near the viewport have widgets. Cards are made by `makeCard` once per place
// in a row widget and kept with it; `bindCard` fills a card with the card of an index each time
// its row is shown, so it must set everything the card shows. UI thread.
class CardGridList : public QWidget {
    Q_OBJECT
public:
    using CardFactory = std::function<QWidget*()>;
    using CardBinder = std::function<void(QWidget* card, int index)>;

    CardGridList(int cardWidth, int estimatedHeight, CardFactory makeCard, CardBinder bindCard,
                 QWidget* parent = nullptr);
    ~CardGridList() override;

    // The number of cards; the rows are made again.
    void setCount(int count);
    int count() const { return _count; }
    int cardsPerRow() const { return _perRow; }
    framework::VirtualListView* view() const { return _view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Rows;
    class Cards;
    int perRowFor(int width) const;

    int _cardWidth;
    int _estimatedHeight;
    CardFactory _makeCard;
    CardBinder _bindCard;
    int _count = 0;
    int _perRow = 1;
    std::unique_ptr<Rows> _rows;
    std::unique_ptr<Cards> _cards;
    framework::VirtualListView* _view = nullptr;
};

}  // namespace client
