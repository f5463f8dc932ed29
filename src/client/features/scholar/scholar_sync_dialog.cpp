#include "client/features/scholar/scholar_sync_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "client/features/scholar/scholar_sync_row_status.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/dialogs.h"

namespace client {

namespace {

constexpr QRgb kBlue = 0xFF1976D2u;
constexpr QRgb kRedAccent = 0xFFFF5252u;
constexpr QRgb kDarkGrey = 0xFF424242u;

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Style sheets take rgba() with an alpha from 0 to 255.
QString rgba(const QColor& color) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// A centred spinner, for the body and the list while they load.
QWidget* spinnerPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(new framework::CircularSpinner(32, QColor(kBlue), page), 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}

}  // namespace

// One subject: its two lines, the status chip and the row's action.
class ScholarSyncRow : public QWidget {
public:
    explicit ScholarSyncRow(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("scholarSyncRow"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 12, 6);
        auto* lines = new QVBoxLayout();
        lines->setSpacing(2);
        name = new framework::ElidedLabel(QString(), 1, this);
        name->setObjectName(QStringLiteral("scholarSyncName"));
        name->setMinimumWidth(60);
        secondary = new framework::ElidedLabel(QString(), 1, this);
        secondary->setStyleSheet(QStringLiteral("color: #757575;"));
        lines->addWidget(name);
        lines->addWidget(secondary);
        row->addLayout(lines, 1);
        chip = plainLabel(QString(), this);
        chip->setObjectName(QStringLiteral("scholarSyncChip"));
        row->addWidget(chip);
        action = new QPushButton(this);
        action->setObjectName(QStringLiteral("scholarSyncRowAction"));
        row->addWidget(action);
    }

    framework::ElidedLabel* name;
    framework::ElidedLabel* secondary;
    QLabel* chip;
    QPushButton* action;
    qint64 subjectId = 0;
};

class ScholarSyncRowDelegate : public framework::VirtualListDelegate {
public:
    explicit ScholarSyncRowDelegate(ScholarSyncStore* store) : _store(store) {}

    QWidget* createWidget(int, QWidget* parent) override {
        auto* row = new ScholarSyncRow(parent);
        QObject::connect(row->action, &QPushButton::clicked, row, [store = _store, row] {
            if (store->canCancel(row->subjectId)) {
                store->cancelForSubject(row->subjectId);
                return;
            }
            for (const models::UserSubject& subject : store->subjects()) {
                if (subject.id == row->subjectId) {
                    store->syncSubject(subject);
                    return;
                }
            }
        });
        return row;
    }

    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        auto* row = static_cast<ScholarSyncRow*>(widget);
        const auto subject =
            index.data(ScholarSyncSubjectModel::SubjectRole).value<models::UserSubject>();
        row->subjectId = subject.id;
        const QString name = scholarSubjectDisplayName(subject);
        row->name->setFullText(name);
        row->name->setToolTip(name);
        const QString secondary = scholarSubjectSecondary(subject);
        row->secondary->setFullText(secondary);
        row->secondary->setToolTip(secondary);
        row->secondary->setVisible(!secondary.isEmpty());
        const auto persisted = _store->persisted().constFind(subject.id);
        const ScholarSyncRowStatus status = scholarSyncRowStatus(
            persisted == _store->persisted().constEnd()
                ? std::nullopt
                : std::optional<agent_benches::ScholarSubjectSyncRecord>(*persisted),
            _store->runningItem(subject.id));
        const ScholarSyncRowColors colors = scholarSyncRowColors(status.state);
        row->chip->setText(status.text());
        row->chip->setStyleSheet(
            QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 2px 10px;")
                .arg(colors.text.name(), rgba(colors.background)));
        const bool cancellable = _store->canCancel(subject.id);
        row->action->setText(cancellable ? QStringLiteral("取消") : QStringLiteral("同步"));
        row->action->setEnabled(cancellable || _store->canSync(subject.id));
    }

    void releaseWidget(QWidget* widget, QVariantHash&) override {
        static_cast<ScholarSyncRow*>(widget)->subjectId = 0;
    }

    int estimateHeight(const QModelIndex&, int) const override { return 56; }

private:
    ScholarSyncStore* _store;
};

ScholarSyncDialog::ScholarSyncDialog(ScholarSyncStore::Services services,
                                     ScholarSyncStore::BindingResolver resolveBinding,
                                     QWidget* parent)
    : QWidget(parent),
      _store(new ScholarSyncStore(std::move(services), std::move(resolveBinding), this)) {
    setObjectName(QStringLiteral("scholarSyncDialog"));
    setFixedSize(760, 560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);

    auto* header = new QHBoxLayout();
    auto* icon = new QLabel(this);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("refresh"), QColor(kBlue), 22));
    header->addWidget(icon);
    auto* title = plainLabel(QStringLiteral("数据同步"), this);
    title->setProperty("kitRole", "dialogTitle");
    header->addWidget(title);
    header->addStretch(1);
    _close = new QToolButton(this);
    QToolButton* close = _close;
    close->setObjectName(QStringLiteral("scholarSyncClose"));
    close->setIcon(framework::kitIcon(QStringLiteral("close"), QColor(kDarkGrey), 20));
    close->setToolTip(QStringLiteral("关闭"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &ScholarSyncDialog::closeRequested);
    header->addWidget(close);
    column->addLayout(header);

    _error = plainLabel(QString(), this);
    _error->setObjectName(QStringLiteral("scholarSyncError"));
    _error->setWordWrap(true);
    _error->setMaximumHeight(2 * _error->fontMetrics().lineSpacing() + 12);
    _error->setStyleSheet(
        QStringLiteral("color: %1; background: %2; padding: 4px 8px;")
            .arg(QColor(kRedAccent).name(), rgba(QColor::fromRgbF(1.0f, 0.32f, 0.32f, 0.08f))));
    _error->hide();
    column->addWidget(_error);

    _body = new QStackedWidget(this);
    _body->addWidget(spinnerPage(_body));
    auto* panes = new QWidget(_body);
    auto* row = new QHBoxLayout(panes);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(buildGroupPane());
    row->addWidget(buildSubjectPane(), 1);
    _body->addWidget(panes);
    _body->setCurrentIndex(1);
    column->addWidget(_body, 1);

    connect(_store, &ScholarSyncStore::loadingChanged, this, &ScholarSyncDialog::showLoading);
    connect(_store, &ScholarSyncStore::errorChanged, this, &ScholarSyncDialog::showError);
    connect(_store, &ScholarSyncStore::groupsChanged, this, &ScholarSyncDialog::showGroups);
    connect(_store, &ScholarSyncStore::selectedGroupIdChanged, this,
            &ScholarSyncDialog::showGroups);
    connect(_store, &ScholarSyncStore::subjectsLoadingChanged, this,
            &ScholarSyncDialog::showSubjects);
    connect(_store->subjectModel(), &QAbstractItemModel::modelReset, this,
            &ScholarSyncDialog::showSubjects);
    connect(_store, &ScholarSyncStore::snapshotChanged, this, &ScholarSyncDialog::showProgress);
    showGroups();
    showSubjects();
    // After the constructor, so that whoever opens the dialog sees the start-up from its begin.
    QTimer::singleShot(0, this, [this] {
        framework::bindTo(
            this, _store->initialize(), [] {}, QStringLiteral("opening the data sync dialog"));
    });
}

ScholarSyncDialog::~ScholarSyncDialog() {
    // The list reads the delegate while it goes.
    _list->setDelegate(nullptr);
    delete _delegate;
}

QWidget* ScholarSyncDialog::buildGroupPane() {
    auto* pane = new QFrame(this);
    pane->setObjectName(QStringLiteral("scholarSyncGroups"));
    pane->setFrameShape(QFrame::StyledPanel);
    pane->setFixedWidth(200);
    auto* column = new QVBoxLayout(pane);
    column->addWidget(plainLabel(QStringLiteral("研究分组"), pane));
    _groupTiles = new QVBoxLayout();
    _groupTiles->setSpacing(2);
    column->addLayout(_groupTiles);
    column->addStretch(1);
    return pane;
}

QWidget* ScholarSyncDialog::buildSubjectPane() {
    auto* pane = new QFrame(this);
    pane->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(pane);
    auto* toolbar = new QHBoxLayout();
    _count = plainLabel(QString(), pane);
    toolbar->addWidget(_count);
    toolbar->addStretch(1);
    _progress = plainLabel(QString(), pane);
    _progress->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(kBlue).name()));
    toolbar->addWidget(_progress);
    _syncList = new QPushButton(pane);
    _syncList->setObjectName(QStringLiteral("scholarSyncList"));
    _syncList->setIcon(framework::kitIcon(QStringLiteral("download"), QColor(kBlue), 18));
    connect(_syncList, &QPushButton::clicked, _store, &ScholarSyncStore::syncCurrentList);
    toolbar->addWidget(_syncList);
    column->addLayout(toolbar);
    auto* divider = new QFrame(pane);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    _listStack = new QStackedWidget(pane);
    _listStack->addWidget(spinnerPage(_listStack));
    auto* empty = plainLabel(QStringLiteral("暂无被试"), _listStack);
    empty->setAlignment(Qt::AlignCenter);
    _listStack->addWidget(empty);
    _list = new framework::VirtualListView(_listStack);
    // A list read from its top, not a conversation that follows its end.
    _list->follower().setFollowing(false);
    _delegate = new ScholarSyncRowDelegate(_store);
    _list->setDelegate(_delegate);
    _list->setModel(_store->subjectModel());
    _listStack->addWidget(_list);
    column->addWidget(_listStack, 1);
    return pane;
}

QList<QPushButton*> ScholarSyncDialog::groupTiles() const {
    QList<QPushButton*> tiles;
    for (int i = 0; i < _groupTiles->count(); ++i) {
        if (auto* tile = qobject_cast<QPushButton*>(_groupTiles->itemAt(i)->widget())) {
            tiles.append(tile);
        }
    }
    return tiles;
}

void ScholarSyncDialog::showLoading() { _body->setCurrentIndex(_store->loading() ? 0 : 1); }

void ScholarSyncDialog::showError() {
    _error->setText(_store->error());
    _error->setVisible(!_store->error().isEmpty());
}

void ScholarSyncDialog::showGroups() {
    QList<QPair<qint64, QString>> entries{{0, QStringLiteral("全部被试")}};
    for (const models::ResearchGroup& group : _store->groups()) {
        entries.append({group.id, group.name});
    }
    // A new choice only marks the tiles: the chosen tile keeps the keyboard.
    QList<QPushButton*> tiles = groupTiles();
    QList<QPair<qint64, QString>> shown;
    for (const QPushButton* tile : tiles) {
        shown.append({tile->property("groupId").toLongLong(), tile->toolTip()});
    }
    if (shown != entries) {
        for (QPushButton* tile : tiles) {
            _groupTiles->removeWidget(tile);
            tile->hide();
            tile->deleteLater();
        }
        tiles.clear();
        for (const auto& [id, name] : entries) {
            auto* tile = new QPushButton(this);
            tile->setFlat(true);
            tile->setText(fontMetrics().elidedText(name, Qt::ElideRight, 168));
            tile->setToolTip(name);
            tile->setProperty("groupId", id);
            connect(tile, &QPushButton::clicked, this, [this, id = id] {
                framework::bindTo(
                    this, _store->selectGroup(id), [] {},
                    QStringLiteral("listing a group's subjects"));
            });
            _groupTiles->addWidget(tile);
            tiles.append(tile);
        }
        // Tab reads the dialog left to right: the groups before the subject pane.
        QWidget* previous = _close;
        for (QPushButton* tile : tiles) {
            QWidget::setTabOrder(previous, tile);
            previous = tile;
        }
        QWidget::setTabOrder(previous, _syncList);
    }
    for (QPushButton* tile : tiles) {
        const bool selected = tile->property("groupId").toLongLong() == _store->selectedGroupId();
        tile->setStyleSheet(selected
                                ? QStringLiteral("text-align: left; padding: 6px 8px; color: %1; "
                                                 "background: rgba(33,150,243,20);")
                                      .arg(QColor(kBlue).name())
                                : QStringLiteral("text-align: left; padding: 6px 8px; color: %1;")
                                      .arg(QColor(kDarkGrey).name()));
        tile->setProperty("selected", selected);
    }
    _syncList->setText(_store->selectedGroupId() != 0 ? QStringLiteral("同步本组")
                                                      : QStringLiteral("全部同步"));
}

void ScholarSyncDialog::showSubjects() {
    const qsizetype count = _store->subjects().size();
    _count->setText(QStringLiteral("被试（%1）").arg(count));
    _syncList->setEnabled(count > 0);
    _listStack->setCurrentIndex(_store->subjectsLoading() ? 0 : count == 0 ? 1 : 2);
    showProgress();
}

void ScholarSyncDialog::showProgress() {
    const auto& snapshot = _store->snapshot();
    const bool running = snapshot && !std::isnan(snapshot->progress) && snapshot->progress < 1.0;
    _progress->setVisible(running);
    if (!running) return;
    _progress->setText(QStringLiteral("同步中 %1 个 · 完成 %2%")
                           .arg(snapshot->activeKeys.size())
                           .arg(std::lround(snapshot->progress * 100)));
}

QCoro::Task<> showScholarSyncDialog(QWidget* context, ScholarSyncStore::Services services,
                                    ScholarSyncStore::BindingResolver resolveBinding) {
    auto* content = new ScholarSyncDialog(std::move(services), std::move(resolveBinding));
    QPointer<framework::CommonAlertDialog> dialog = new framework::CommonAlertDialog(
        content, {}, nullptr, context ? context->window() : nullptr);
    dialog->setModal(true);
    dialog->setDismissible(true);
    QObject::connect(content, &ScholarSyncDialog::closeRequested, dialog,
                     [dialog] { framework::CommonAlertDialog::popDialog(dialog); });
    auto finished = framework::signalOrGone(dialog.data(), &QDialog::finished);
    dialog->open();
    if (co_await std::move(finished) && dialog) dialog->deleteLater();
}

}  // namespace client
