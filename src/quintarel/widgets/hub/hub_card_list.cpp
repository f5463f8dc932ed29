#include "quintarel/widgets/hub/hub_card_list.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "framework/platform/circular_spinner.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "quintarel/widgets/hub/hub_card_parts.h"

namespace quintarel {

namespace {

constexpr int kSideInset = 12;
constexpr int kMoreRowHeight = 48;
constexpr int kPagingDistance = 200;
enum RowKind { cardsRow = 0, moreRow = 1 };

// One row of cards; its height is fixed, so the list never measures it twice.
class CardRow : public QWidget {
public:
    // Fixed-width cards stand at the start; a full-width card takes the row.
    CardRow(int height, bool divider, bool fullWidth, QWidget* parent)
        : QWidget(parent), _line(new QHBoxLayout(this)), _divider(divider) {
        setFixedHeight(height);
        _line->setSpacing(0);
        _line->addStretch(fullWidth ? 0 : 1);
    }
    QList<QWidget*> cards;
    QHBoxLayout* line() const { return _line; }
    QList<int> indexes;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!_divider) return;
        QPainter painter(this);
        painter.setPen(QColor::fromRgba(0xFFEEEEEE));
        painter.drawLine(kSideInset, height() - 1, width() - kSideInset, height() - 1);
    }

private:
    QHBoxLayout* _line;
    bool _divider;
};

}  // namespace

// The rows over the owner's items: ceil(count / columns) card rows and the spinner row.
class HubCardRows : public QAbstractListModel, public framework::VirtualListDelegate {
public:
    explicit HubCardRows(HubCardList::Cards& cards) : _cards(cards) {}

    int columns = 1;
    bool hasMore = false;

    int itemRows() const { return (_cards.count() + columns - 1) / columns; }
    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid()) return 0;
        const int rows = itemRows();
        return rows + (hasMore && rows > 0 ? 1 : 0);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const bool more = index.row() >= itemRows();
        switch (role) {
            case framework::VirtualListView::KeyRole:
                return more ? QStringLiteral("more")
                            : QStringLiteral("row:") + _cards.key(index.row() * columns);
            case framework::VirtualListView::RevisionRole:
                return more ? 0 : _revisions.value(index.row());
            case framework::VirtualListView::KindRole:
                return more ? moreRow : cardsRow;
            default:
                return {};
        }
    }
    void resetRows() {
        beginResetModel();
        _revisions = QList<quint64>(itemRows(), ++_generation);
        endResetModel();
    }
    // Rows before `first` stay; a partly filled last row gets its new cards.
    void appendItems(int first, int count) {
        const int oldRows = (first + columns - 1) / columns;
        const int newRows = (first + count + columns - 1) / columns;
        if (first % columns != 0) touch(first / columns);
        if (newRows > oldRows) {
            beginInsertRows({}, oldRows, newRows - 1);
            while (_revisions.size() < newRows) _revisions.append(++_generation);
            endInsertRows();
        }
    }
    void touch(int row) {
        if (row < 0 || row >= _revisions.size()) return;
        _revisions[row] = ++_generation;
        Q_EMIT dataChanged(index(row), index(row));
    }
    void setHasMore(bool more) {
        if (more == hasMore) return;
        const int rows = itemRows();
        if (rows == 0) {
            hasMore = more;
            return;
        }
        if (more) {
            beginInsertRows({}, rows, rows);
            hasMore = true;
            endInsertRows();
        } else {
            beginRemoveRows({}, rows, rows);
            hasMore = false;
            endRemoveRows();
        }
    }

    QWidget* createWidget(int kind, QWidget* parent) override {
        if (kind == moreRow) {
            auto* row = new QWidget(parent);
            row->setFixedHeight(kMoreRowHeight);
            auto* line = new QHBoxLayout(row);
            line->addWidget(new framework::CircularSpinner(20, {}, row), 0, Qt::AlignCenter);
            return row;
        }
        auto* row = new CardRow(_cards.cardHeight + _cards.gap, _cards.dividers,
                                _cards.cardWidth <= 0, parent);
        row->line()->setContentsMargins(kSideInset, 0, kSideInset, _cards.gap);
        return row;
    }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        if (index.row() >= itemRows()) return;
        auto* row = static_cast<CardRow*>(widget);
        row->indexes.clear();
        const int count = _cards.count();
        for (int column = 0; column < columns; ++column) {
            const int item = index.row() * columns + column;
            if (column >= row->cards.size()) {
                QWidget* card = _cards.create(row);
                if (column > 0) row->line()->insertSpacing(row->line()->count() - 1, _cards.gap);
                row->line()->insertWidget(row->line()->count() - 1, card,
                                          _cards.cardWidth == 0 ? 1 : 0);
                row->cards.append(card);
            }
            QWidget* card = row->cards[column];
            if (item < count) {
                _cards.bind(card, item);
                card->setVisible(true);
                row->indexes.append(item);
            } else {
                // An empty place keeps the row's cards where the full rows have theirs.
                card->setVisible(false);
            }
        }
        for (int extra = columns; extra < row->cards.size(); ++extra)
            row->cards[extra]->setVisible(false);
    }
    void releaseWidget(QWidget* widget, QVariantHash&) override {
        if (auto* row = dynamic_cast<CardRow*>(widget)) row->indexes.clear();
    }
    int estimateHeight(const QModelIndex& index, int) const override {
        return index.row() >= itemRows() ? kMoreRowHeight : _cards.cardHeight + _cards.gap;
    }
    int measureHeight(QWidget* widget, int) const override { return widget->height(); }

private:
    HubCardList::Cards& _cards;
    QList<quint64> _revisions;
    quint64 _generation = 0;
};

HubCardList::HubCardList(Cards cards, QWidget* parent)
    : QWidget(parent),
      _cards(std::move(cards)),
      _rows(std::make_unique<HubCardRows>(_cards)),
      _list(new framework::VirtualListView(this)),
      _stack(new QStackedLayout(this)) {
    QWidget* loading = hubLoadingPage(this);
    const HubStatePage error = hubErrorPage(this);
    _errorText = error.title;
    _retry = error.retry;
    connect(_retry, &QPushButton::clicked, this, &HubCardList::retryRequested);
    const HubStatePage empty = hubEmptyPage(QStringLiteral("extension"), {}, {}, this);
    _emptyTitle = empty.title;
    _emptySubtitle = empty.subtitle;

    _list->setDelegate(_rows.get());
    _list->setModel(_rows.get());
    _list->setFrameShape(QFrame::NoFrame);
    _stack->addWidget(loading);
    _stack->addWidget(error.page);
    _stack->addWidget(empty.page);
    _stack->addWidget(_list);
    _list->viewport()->installEventFilter(this);
    connect(_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value >= _list->verticalScrollBar()->maximum() - kPagingDistance) Q_EMIT nearEnd();
    });
}

HubCardList::~HubCardList() {
    // The view lets go of the rows before they go.
    _list->setModel(nullptr);
    _list->setDelegate(nullptr);
}

void HubCardList::showLoading() { _stack->setCurrentIndex(0); }

void HubCardList::showError(const QString& text) {
    _errorText->setText(text);
    _stack->setCurrentIndex(1);
}

void HubCardList::showEmpty(const QString& title, const QString& subtitle) {
    _emptyTitle->setText(title);
    _emptySubtitle->setText(subtitle);
    _emptySubtitle->setVisible(!subtitle.isEmpty());
    _stack->setCurrentIndex(2);
}

void HubCardList::showItems() { _stack->setCurrentIndex(3); }

int HubCardList::page() const { return _stack->currentIndex(); }

void HubCardList::reset() {
    _rows->columns = columns();
    _rows->resetRows();
}

void HubCardList::appended(int first, int count) { _rows->appendItems(first, count); }

void HubCardList::changed(int index) { _rows->touch(index / _rows->columns); }

void HubCardList::setHasMore(bool hasMore) { _rows->setHasMore(hasMore); }

int HubCardList::columns() const {
    if (_cards.cardWidth <= 0) return 1;
    const int room = qMax(0, _list->viewport()->width() - 2 * kSideInset + _cards.gap);
    return qMax(1, room / (_cards.cardWidth + _cards.gap));
}

QWidget* HubCardList::cardAt(int index) const {
    if (index < 0 || index >= _cards.count()) return nullptr;
    QWidget* live =
        _list->liveWidget(QStringLiteral("row:") + _cards.key(index - index % _rows->columns));
    auto* row = dynamic_cast<CardRow*>(live);
    if (!row) return nullptr;
    const int column = index % _rows->columns;
    return column < row->cards.size() ? row->cards[column] : nullptr;
}

bool HubCardList::eventFilter(QObject* watched, QEvent* event) {
    // The viewport's width decides how many cards a row holds.
    if (watched == _list->viewport() && event->type() == QEvent::Resize &&
        columns() != _rows->columns)
        reset();
    return QWidget::eventFilter(watched, event);
}

}  // namespace quintarel
