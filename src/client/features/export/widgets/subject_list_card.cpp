#include "client/features/export/widgets/subject_list_card.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "client/data/stores/export_store.h"
#include "client/features/export/controllers/export_controller.h"
#include "client/features/export/widgets/subject_card_delegate.h"
#include "client/features/export/widgets/turning_arrow.h"
#include "framework/platform/picker_keys.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/theme_tokens.h"

namespace client {

namespace {

constexpr int kSubjectIdRole = SubjectCardDelegate::kIdRole;
constexpr int kBodyAnimationMs = 300;

}  // namespace

SubjectListCard::SubjectListCard(QWidget* parent)
    : QWidget(parent),
      _badge(new QLabel(this)),
      _toggle(new QPushButton(this)),
      _arrow(new TurningArrow(_toggle)),
      _body(new QWidget(this)),
      _filters(new QHBoxLayout),
      _search(new QLineEdit(_body)),
      _selectAll(new QPushButton(QStringLiteral("全选"), _body)),
      _notice(new QLabel(_body)),
      _moreSpinner(new QProgressBar(_body)),
      _list(new QListView(_body)),
      _retry(new QPushButton(QStringLiteral("重试"), _body)),
      _model(new QStandardItemModel(this)) {
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("👥 被试列表"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
    header->addWidget(heading);
    _badge->setStyleSheet(
        QStringLiteral("background: #E8EAF6; color: #303F9F;"
                       " border-radius: 10px; padding: 2px 8px;"));
    header->addWidget(_badge);
    header->addStretch(1);
    _toggle->setFlat(true);
    // The arrow sits inside the button, right of its text.
    auto* inside = new QHBoxLayout(_toggle);
    inside->setContentsMargins(0, 0, 6, 0);
    inside->addStretch(1);
    inside->addWidget(_arrow, 0, Qt::AlignVCenter);
    _toggle->setMinimumWidth(64);
    _toggle->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 4px 24px 4px 8px; }"));
    header->addWidget(_toggle);
    layout->addLayout(header);
    layout->addWidget(_body);
    auto* body = new QVBoxLayout(_body);
    body->setContentsMargins(0, 0, 0, 0);
    _filters->setSpacing(12);
    _filters->addWidget(_search, 1);
    _filters->addWidget(_selectAll);
    body->addLayout(_filters);
    body->addSpacing(16);
    body->addWidget(_notice);
    body->addWidget(_list);
    auto* spinner = static_cast<QProgressBar*>(_moreSpinner);
    spinner->setRange(0, 0);  // busy
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 4);
    body->addWidget(_moreSpinner, 0, Qt::AlignHCenter);
    body->addWidget(_retry, 0, Qt::AlignHCenter);
    // Cards in a wrapping flow, 12 pixels apart (their cells' margins), painted by one delegate.
    _list->setModel(_model);
    _list->setItemDelegate(new SubjectCardDelegate(_list));
    _list->setViewMode(QListView::IconMode);
    _list->setFlow(QListView::LeftToRight);
    _list->setWrapping(true);
    _list->setResizeMode(QListView::Adjust);
    _list->setMovement(QListView::Static);
    _list->setSpacing(0);
    _list->setUniformItemSizes(true);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setFixedHeight(400);
    _search->setPlaceholderText(QStringLiteral("搜索被试姓名或编号..."));
    // Its own clear mark: clearing searches again, while typing to empty does not.
    QAction* clear = _search->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                        QLineEdit::TrailingPosition);
    clear->setVisible(false);
    connect(clear, &QAction::triggered, this, [this] {
        _search->clear();
        Q_EMIT searchRequested(QString());
    });
    connect(_search, &QLineEdit::textChanged, this, [this, clear](const QString& text) {
        clear->setVisible(!text.isEmpty());
        _search->setStyleSheet(text.isEmpty()
                                   ? QString()
                                   : QStringLiteral("QLineEdit { border: 2px solid %1;"
                                                    " border-radius: 6px; }")
                                         .arg(framework::AppTheme::tokens().primaryColor.name()));
    });
    connect(_search, &QLineEdit::returnPressed, this,
            [this] { Q_EMIT searchRequested(_search->text()); });
    connect(_toggle, &QPushButton::clicked, this, [this] { setExpanded(!_expanded); });
    connect(_selectAll, &QPushButton::clicked, this, [this] {
        if (_selectAllEnabled) Q_EMIT selectAllRequested();
    });
    connect(_retry, &QPushButton::clicked, this, &SubjectListCard::retryRequested);
    // A tap on an enabled card, or Space or Enter on the keyboard's card, reports the toggle.
    connect(_list, &QListView::clicked, this, &SubjectListCard::flip);
    _list->installEventFilter(this);
    connect(_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (_hasMore && value >= _list->verticalScrollBar()->maximum()) Q_EMIT moreRequested();
    });
    _toggle->setText(QStringLiteral("收起"));  // expanded when created, without animating
}

void SubjectListCard::flip(const QModelIndex& index) {
    const QStandardItem* item = _model->itemFromIndex(index);
    if (!item || !item->isEnabled()) return;
    // Reported, not set here: the page refreshes the cards at once, and a rebuild inside the
    // item's own change would free the item under it.
    Q_EMIT subjectToggled(item->data(kSubjectIdRole).toLongLong(),
                          item->checkState() != Qt::Checked);
}

bool SubjectListCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _list || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    if (!framework::isActivationKey(*key)) return false;
    flip(_list->currentIndex());
    return true;
}

void SubjectListCard::setFilterBar(QWidget* bar) {
    _filterBar = bar;
    bar->setParent(_body);
    _filters->insertWidget(0, bar);
    // Tab reads it where it stands: after the header, before the search. Its controls come last
    // in the chain, being added last; they move behind the header's toggle in their own order.
    QList<QWidget*> controls;
    for (QWidget* w = bar->nextInFocusChain(); w != bar && bar->isAncestorOf(w);
         w = w->nextInFocusChain())
        controls.append(w);
    QWidget* before = _toggle;
    for (QWidget* control : controls) {
        QWidget::setTabOrder(before, control);
        before = control;
    }
}

void SubjectListCard::setExpanded(bool expanded) {
    _expanded = expanded;
    _toggle->setText(expanded ? QStringLiteral("收起") : QStringLiteral("展开"));
    _arrow->setUp(expanded);
    auto* grow = new QPropertyAnimation(_body, "maximumHeight", _body);
    grow->setDuration(kBodyAnimationMs);
    grow->setEasingCurve(QEasingCurve::InOutQuad);
    grow->setStartValue(_body->isVisible() ? _body->height() : 0);
    grow->setEndValue(expanded ? _body->sizeHint().height() : 0);
    if (expanded) _body->show();
    connect(grow, &QPropertyAnimation::finished, _body, [this, expanded] {
        if (expanded) {
            _body->setMaximumHeight(QWIDGETSIZE_MAX);
        } else {
            _body->hide();
        }
    });
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

void SubjectListCard::askForMore() {
    if (_hasMore && !_refreshing && _model->rowCount() > 0) Q_EMIT moreRequested();
}

void SubjectListCard::refresh(const ExportController& controller, bool enabled) {
    _refreshing = true;
    if (_filterBar) _filterBar->setVisible(controller.selectedProject.has_value());
    _badge->setText(QStringLiteral("已选 %1 人").arg(controller.selectedSubjectIds.size()));
    const QList<models::UserSubject> shown = controller.filteredSubjects();
    const bool allSelected =
        !shown.isEmpty() && std::all_of(shown.begin(), shown.end(), [&](const auto& s) {
            return controller.selectedSubjectIds.contains(s.id);
        });
    _selectAll->setText(allSelected ? QStringLiteral("取消全选") : QStringLiteral("全选"));
    _selectAll->setStyleSheet(
        allSelected
            ? QStringLiteral("QPushButton { color: white; border: none; border-radius: 8px;"
                             " padding: 6px 12px; background: qlineargradient(x1:0, y1:0, x2:1,"
                             " y2:0, stop:0 %1, stop:1 %2); }")
                  .arg(framework::AppTheme::tokens().primaryColor.name(),
                       framework::AppTheme::tokens().primaryColor.lighter(125).name())
            : QStringLiteral(
                  "QPushButton { color: #424242; background: #F5F5F5;"
                  " border: 1px solid #E0E0E0; border-radius: 8px; padding: 6px 12px; }"));
    _selectAll->setVisible(!shown.isEmpty());
    _selectAllEnabled = enabled;

    _notice->setVisible(true);
    if (!controller.selectedProject) {
        _notice->setText(QStringLiteral("请先选择科研项目和小组"));
    } else if (shown.isEmpty() && controller.isLoadingSubjects) {
        _notice->setVisible(false);  // the spinner below stands alone
    } else if (shown.isEmpty()) {
        _notice->setText(QStringLiteral("暂无被试数据"));
    } else {
        _notice->setVisible(false);
    }
    const int scroll = _list->verticalScrollBar()->value();
    // The keyboard's card stays its card through the rebuild.
    const QVariant current = _list->currentIndex().data(kSubjectIdRole);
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
    _list->setVisible(!shown.isEmpty());
    for (int row = 0; current.isValid() && row < _model->rowCount(); ++row) {
        const QModelIndex index = _model->index(row, 0);
        if (index.data(kSubjectIdRole) != current) continue;
        _list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        break;
    }
    _list->verticalScrollBar()->setValue(scroll);
    _hasMore = controller.hasMoreSubjects && controller.selectedProject.has_value();
    // Under the cards while more pages come, or alone while the first of them loads.
    const bool firstLoading =
        controller.selectedProject && shown.isEmpty() && controller.isLoadingSubjects;
    _moreSpinner->setVisible(firstLoading ||
                             (_hasMore && !shown.isEmpty() && !controller.subjectPagingStopped()));
    _retry->setVisible(_hasMore && controller.subjectPagingStopped());
    _refreshing = false;
    // Pages keep coming until the last one, scrolled to or not; the page ignores the ask while
    // a page loads or its back-off waits.
    QTimer::singleShot(0, this, &SubjectListCard::askForMore);
}

}  // namespace client
