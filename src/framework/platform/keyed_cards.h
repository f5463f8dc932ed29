#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "framework/platform/virtual_list_delegate.h"

namespace framework {

// A flat list of cards for VirtualMasonryGrid and VirtualListView, model and delegate in one:
// each entry answers the views' key, revision and kind, and `source` indexes the caller's own
// records. A card widget is reused for other entries of its kind, so `bind` sets everything the
// card shows. Filtering is setEntries() with the entries that stay; touch() marks one changed.
// UI thread.
class KeyedCards : public QAbstractListModel, public VirtualListDelegate {
public:
    struct Entry {
        QString key;
        quint64 revision = 0;
        int kind = 0;
        qsizetype source = -1;
    };
    struct Functions {
        std::function<QWidget*(int kind, QWidget* parent)> create;
        std::function<void(QWidget* card, const Entry& entry)> bind;
        // Optional: what the card must drop before it shows another entry.
        std::function<void(QWidget* card)> release;
        std::function<int(const Entry& entry, int width)> estimate;
    };

    explicit KeyedCards(Functions functions, QObject* parent = nullptr);

    // For cards built from their record: each entry's card is made by `make` when it comes into
    // the live window, inside a pooled CardSlot, and dropped when it leaves; `estimate` is the
    // height guessed before it is measured.
    static Functions madePerEntry(std::function<QWidget*(const Entry& entry)> make, int estimate);

    void setEntries(QList<Entry> entries);
    const QList<Entry>& entries() const { return _entries; }
    // A new revision for the row: its card is bound and measured again.
    void touch(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    QWidget* createWidget(int kind, QWidget* parent) override;
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash& state) override;
    void releaseWidget(QWidget* widget, QVariantHash& state) override;
    int estimateHeight(const QModelIndex& index, int width) const override;

private:
    Functions _functions;
    QList<Entry> _entries;
};

// A recycled place for a card that is built anew from its record for each entry it shows: the
// holder is pooled, the card inside it is not.
class CardSlot : public QWidget {
public:
    explicit CardSlot(QWidget* parent = nullptr);
    // Takes the card, deleting the one before.
    void setCard(QWidget* card);
    QWidget* card() const { return _card; }

private:
    QWidget* _card = nullptr;
};

}  // namespace framework
