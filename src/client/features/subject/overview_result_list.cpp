#include "client/features/subject/overview_result_list.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "client/features/subject/profile/user_data_header.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/utils/date_utils.h"
#include "framework/widgets/containers.h"

namespace client {

class OverviewResultList::Model : public QAbstractListModel {
public:
    void setEntries(models::UserDataList entries) {
        beginResetModel();
        _entries = std::move(entries);
        endResetModel();
    }
    const models::UserDataList& entries() const { return _entries; }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : int(_entries.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= _entries.size()) return {};
        const auto& entry = _entries[index.row()];
        switch (role) {
            case VirtualListView::KeyRole:
                return entry->tableName + u'_' + QString::number(entry->id) + u'_' +
                       QString::number(index.row());
            case VirtualListView::RevisionRole:
                return quint64(0);
            case VirtualListView::KindRole:
                return 0;
            default:
                return {};
        }
    }

private:
    models::UserDataList _entries;
};

namespace {

// One line of the list; rebound to another entry when recycled.
class ResultRow : public QWidget {
public:
    explicit ResultRow(QWidget* parent) : QWidget(parent) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addSpacing(20);
        text = new framework::ElidedLabel(QString());
        text->setStyleSheet(QStringLiteral("color: #4CAF50; font-size: 16px;"));
        row->addWidget(text, 1);
        const auto fixed = [row](QWidget* w, int width) {
            w->setFixedWidth(width);
            row->addWidget(w);
        };
        type = new QLabel;
        type->setAlignment(Qt::AlignCenter);
        fixed(type, HUserDataHeader::kTypeWidth);
        time = new QLabel;
        time->setAlignment(Qt::AlignCenter);
        fixed(time, HUserDataHeader::kTimeWidth);
        auto* cell = new QWidget;
        auto* centre = new QHBoxLayout(cell);
        centre->setContentsMargins(0, 0, 0, 0);
        view = new QPushButton(QStringLiteral("查看"));
        view->setFlat(true);
        centre->addWidget(view, 0, Qt::AlignCenter);
        fixed(cell, HUserDataHeader::kActionWidth);
        auto* outer = new QHBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(new framework::CommonContainer(line, 0, {.margin = 4, .padding = 5}));
        setFixedHeight(OverviewResultList::kRowHeight);
    }
    framework::ElidedLabel* text;
    QLabel* type;
    QLabel* time;
    QPushButton* view;
};

}  // namespace

class OverviewResultList::Delegate : public framework::VirtualListDelegate {
public:
    Delegate(const Model& model, OnView onView) : _model(model), _onView(std::move(onView)) {}

    QWidget* createWidget(int, QWidget* parent) override { return new ResultRow(parent); }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        auto* row = static_cast<ResultRow*>(widget);
        const auto entry = _model.entries().value(index.row());
        if (!entry) return;
        row->text->setFullText(entry->text);
        row->type->setText(entry->typeName());
        row->time->setText(framework::formatTime(entry->createTime));
        QObject::disconnect(row->view, nullptr, nullptr, nullptr);
        QObject::connect(row->view, &QPushButton::clicked, row->view, [this, entry] {
            if (_onView) _onView(*entry);
        });
    }
    void releaseWidget(QWidget* widget, QVariantHash&) override {
        auto* row = static_cast<ResultRow*>(widget);
        QObject::disconnect(row->view, nullptr, nullptr, nullptr);
        row->text->setFullText(QString());
    }
    int estimateHeight(const QModelIndex&, int) const override { return kRowHeight; }

private:
    const Model& _model;
    OnView _onView;
};

OverviewResultList::OverviewResultList(OnView onView, int maxHeight, QWidget* parent)
    : VirtualListView(parent),
      _model(std::make_unique<Model>()),
      _delegate(std::make_unique<Delegate>(*_model, std::move(onView))),
      _maxHeight(maxHeight) {
    setFrameShape(QFrame::NoFrame);
    setDelegate(_delegate.get());
    setModel(_model.get());
    setFixedHeight(0);
}

OverviewResultList::~OverviewResultList() {
    setModel(nullptr);
    setDelegate(nullptr);
}

void OverviewResultList::setEntries(models::UserDataList entries) {
    const int rows = int(entries.size());
    _model->setEntries(std::move(entries));
    setFixedHeight(std::min(_maxHeight, rows * kRowHeight));
    relayout();
}

const models::UserDataList& OverviewResultList::entries() const { return _model->entries(); }

}  // namespace client
