#include "client/screen/export/widgets/subject_list_card.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "client/screen/export/controllers/export_controller.h"
#include "client/screen/export/widgets/subject_card_delegate.h"
#include "client/stores/export_store.h"

namespace client {

namespace {

constexpr int kSubjectIdRole = Qt::UserRole + 1;

QString chipText(const QString& side, qint64 epochMs) {
    return side + QStringLiteral(" ") +
           (epochMs > 0
                ? QDateTime::fromMSecsSinceEpoch(epochMs).toString(QStringLiteral("yyyy-MM-dd"))
                : QStringLiteral("不限"));
}

}  // namespace

SubjectListCard::SubjectListCard(QWidget* parent)
    : QWidget(parent),
      _search(new QLineEdit(this)),
      _selectAll(new QPushButton(QStringLiteral("全选"), this)),
      _start(new QPushButton(this)),
      _end(new QPushButton(this)),
      _clear(new QPushButton(QStringLiteral("×"), this)),
      _notice(new QLabel(this)),
      _list(new QListView(this)),
      _retry(new QPushButton(QStringLiteral("重试"), this)),
      _model(new QStandardItemModel(this)) {
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("选择被试"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
    layout->addWidget(heading);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("入组"), this));
    filters->addWidget(_start);
    filters->addWidget(_end);
    filters->addWidget(_clear);
    filters->addWidget(_search, 1);
    filters->addWidget(_selectAll);
    layout->addLayout(filters);
    layout->addWidget(_notice);
    layout->addWidget(_list);
    layout->addWidget(_retry, 0, Qt::AlignHCenter);
    // Cards in a wrapping flow, 12 pixels apart, painted by one delegate.
    _list->setModel(_model);
    _list->setItemDelegate(new SubjectCardDelegate(_list));
    _list->setViewMode(QListView::IconMode);
    _list->setFlow(QListView::LeftToRight);
    _list->setWrapping(true);
    _list->setResizeMode(QListView::Adjust);
    _list->setMovement(QListView::Static);
    _list->setSpacing(12);
    _list->setUniformItemSizes(true);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setFixedHeight(400);
    _search->setPlaceholderText(QStringLiteral("搜索被试姓名或编号..."));
    _search->setClearButtonEnabled(true);
    _clear->setToolTip(QStringLiteral("清除入组时间筛选"));

    connect(_search, &QLineEdit::returnPressed, this,
            [this] { Q_EMIT searchRequested(_search->text()); });
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty() && !_refreshing) Q_EMIT searchRequested(QString());
    });
    connect(_selectAll, &QPushButton::clicked, this, &SubjectListCard::selectAllRequested);
    connect(_retry, &QPushButton::clicked, this, &SubjectListCard::retryRequested);
    connect(_start, &QPushButton::clicked, this, &SubjectListCard::startChipClicked);
    connect(_end, &QPushButton::clicked, this, &SubjectListCard::endChipClicked);
    connect(_clear, &QPushButton::clicked, this, &SubjectListCard::enrolmentCleared);
    // A tap on an enabled card flips its check state, which reports the toggle below.
    connect(_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        QStandardItem* item = _model->itemFromIndex(index);
        if (!item || !item->isEnabled()) return;
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (_refreshing) return;
        Q_EMIT subjectToggled(item->data(kSubjectIdRole).toLongLong(),
                              item->checkState() == Qt::Checked);
    });
    connect(_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (_hasMore && value >= _list->verticalScrollBar()->maximum()) Q_EMIT moreRequested();
    });
}

void SubjectListCard::refresh(const ExportController& controller, bool enabled) {
    _refreshing = true;
    const ExportStore& store = controller.store();
    _start->setText(chipText(QStringLiteral("起"), store.baseStartTime()));
    _end->setText(chipText(QStringLiteral("止"), store.baseEndTime()));
    _clear->setVisible(store.baseStartTime() > 0 || store.baseEndTime() > 0);
    for (QWidget* w : {static_cast<QWidget*>(_start), static_cast<QWidget*>(_end),
                       static_cast<QWidget*>(_clear)}) {
        w->setEnabled(enabled);
    }
    const QList<models::UserSubject> shown = controller.filteredSubjects();
    const bool allSelected =
        !shown.isEmpty() && std::all_of(shown.begin(), shown.end(), [&](const auto& s) {
            return controller.selectedSubjectIds.contains(s.id);
        });
    _selectAll->setText(allSelected ? QStringLiteral("取消全选") : QStringLiteral("全选"));
    _selectAll->setVisible(!shown.isEmpty());
    _selectAll->setEnabled(enabled);

    if (!controller.selectedProject) {
        _notice->setText(QStringLiteral("请先选择科研项目和小组"));
    } else if (shown.isEmpty() && controller.isLoadingSubjects) {
        _notice->setText(QStringLiteral("加载中..."));
    } else if (shown.isEmpty()) {
        _notice->setText(QStringLiteral("暂无被试数据"));
    } else {
        _notice->setText(QStringLiteral("已选 %1 人").arg(controller.selectedSubjectIds.size()));
    }
    const int scroll = _list->verticalScrollBar()->value();
    _model->clear();
    for (const auto& subject : shown) {
        auto* item = new QStandardItem(subject.name);
        item->setData(subject.id, kSubjectIdRole);
        item->setData(subject.subjectNum.value_or(QString()), SubjectCardDelegate::kNumberRole);
        item->setData(int(subject.age), SubjectCardDelegate::kAgeRole);
        item->setData(subject.gender == 1, SubjectCardDelegate::kMaleRole);
        item->setToolTip(subject.name);
        item->setEditable(false);
        item->setEnabled(enabled);
        item->setCheckState(controller.selectedSubjectIds.contains(subject.id) ? Qt::Checked
                                                                               : Qt::Unchecked);
        _model->appendRow(item);
    }
    _list->verticalScrollBar()->setValue(scroll);
    _hasMore = controller.hasMoreSubjects && controller.selectedProject.has_value();
    _retry->setVisible(_hasMore && controller.subjectPagingStopped());
    _refreshing = false;
}

}  // namespace client
