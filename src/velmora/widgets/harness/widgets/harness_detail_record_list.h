#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QWidget>
#include <functional>

#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"

namespace velmora {

// Loaded registry records of the detail page as virtual rows, keyed by their id (or position).
template <class Record>
class HarnessDetailRecordModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRecords(QList<Record> records) {
        beginResetModel();
        _records = std::move(records);
        ++_revision;
        endResetModel();
    }
    const Record& record(int row) const { return _records[row]; }
    // Every row shows again (a state its cards read changed).
    void touchAll() {
        ++_revision;
        if (!_records.isEmpty()) Q_EMIT dataChanged(index(0), index(int(_records.size()) - 1));
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(_records.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= _records.size()) return {};
        const Record& r = _records[index.row()];
        switch (role) {
            case framework::VirtualListView::KeyRole:
                return r.id ? QString::number(*r.id)
                            : QStringLiteral("row-") + QString::number(index.row());
            case framework::VirtualListView::RevisionRole:
                return _revision;
            case framework::VirtualListView::KindRole:
                return 0;
            default:
                return {};
        }
    }

private:
    QList<Record> _records;
    int _revision = 0;
};

// A card per record: `create` makes an empty card, `bind` shows a record on it.
template <class Record, class Card>
class HarnessDetailRecordDelegate : public framework::VirtualListDelegate {
public:
    HarnessDetailRecordDelegate(const HarnessDetailRecordModel<Record>* model,
                                std::function<void(Card*, const Record&)> bind, int estimate)
        : _model(model), _bind(std::move(bind)), _estimate(estimate) {}

    QWidget* createWidget(int, QWidget* parent) override { return new Card(parent); }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        _bind(static_cast<Card*>(widget), _model->record(index.row()));
    }
    void releaseWidget(QWidget*, QVariantHash&) override {}
    int estimateHeight(const QModelIndex&, int) const override { return _estimate; }

private:
    const HarnessDetailRecordModel<Record>* _model;
    std::function<void(Card*, const Record&)> _bind;
    int _estimate;
};

}  // namespace velmora
