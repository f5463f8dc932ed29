#include "solution/admin/solution_admin_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "solution/admin/norm_admin_dialogs.h"
#include "solution/admin/norm_admin_formats.h"
#include "solution/admin/norm_admin_table.h"
#include "solution/admin/norm_admin_workbench.h"
#include "solution/admin/norm_detail_panel.h"
#include "solution/admin/norm_editor_panel.h"
#include "solution/ui/solution_controls.h"
#include "solution/ui/solution_input_style.h"
#include "solution/ui/solution_load_state_view.h"

namespace solution {

namespace {

constexpr int kFilterWidth = 168;

QColor badgeColor(const QString& status, const SolutionPalette& palette) {
    if (status == QStringLiteral("可查看")) return palette.success;
    if (status == QStringLiteral("服务端错误")) return palette.danger;
    if (status == QStringLiteral("无权限")) return palette.warning;
    return palette.neutral;
}

QString identityOf(const NormAdminRecord& record) { return record.normId + '\n' + record.version; }

}  // namespace

SolutionAdminScreen::SolutionAdminScreen(std::shared_ptr<SolutionAdminRepository> repository,
                                         std::optional<qint64> projectId,
                                         std::optional<qint64> groupId, QWidget* parent)
    : SolutionPaletteScope({}, parent),
      _workbench(new NormAdminWorkbench(std::move(repository), projectId, groupId, this)) {
    setObjectName(QStringLiteral("solution-admin-screen"));
    setAutoFillBackground(true);
    QPalette background = QWidget::palette();
    background.setColor(QPalette::Window, framework::AppTheme::tokens().scaffoldBackground);
    setPalette(background);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(14);
    column->addWidget(buildHeader());
    column->addWidget(buildFilters());

    auto* area = new QWidget(this);
    auto* stack = new QStackedLayout(area);
    _listArea = new SolutionLoadStateView(area);
    stack->addWidget(_listArea);
    _tableHolder = new QWidget(area);
    auto* tableColumn = new QVBoxLayout(_tableHolder);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(6);
    _loadingLine = new InlineLoading(_tableHolder);
    tableColumn->addWidget(_loadingLine);
    _keptCaption = solutionText(QStringLiteral("刷新中，保留当前列表"), _tableHolder, 12, 400,
                                framework::AppTheme::tokens().scheme.onSurfaceVariant);
    _keptCaption->setObjectName(QStringLiteral("solution-norm-kept"));
    tableColumn->addWidget(_keptCaption);
    _model = new NormAdminTableModel(this);
    _table = new NormAdminTable(
        _model,
        [this](int row) {
            if (row >= 0 && row < _workbench->records().size())
                _workbench->openDetail(_workbench->records().at(row));
        },
        _tableHolder);
    tableColumn->addWidget(_table, 1);
    _pagination = new QWidget(_tableHolder);
    auto* paginationRow = new QHBoxLayout(_pagination);
    paginationRow->setContentsMargins(0, 0, 0, 0);
    tableColumn->addWidget(_pagination);
    stack->addWidget(_tableHolder);
    column->addWidget(area, 1);

    connect(_workbench, &NormAdminWorkbench::changed, this, &SolutionAdminScreen::redraw);
    connect(_workbench, &NormAdminWorkbench::notice, this,
            [](const QString& text) { framework::Application::toast(text); });
    redraw();
}

QWidget* SolutionAdminScreen::buildHeader() {
    const SolutionPalette& palette = SolutionPaletteScope::palette();
    const auto& tokens = framework::AppTheme::tokens();
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QWidget* tile = solutionBox(QStringLiteral("solution-norm-icon"),
                                solutionTint(palette.primary, 0.12), {}, 10, header);
    tile->setFixedSize(40, 40);
    auto* tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(tile);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("table_chart"), palette.primary, 22,
                                             devicePixelRatioF()));
    tileLayout->addWidget(icon, 0, Qt::AlignCenter);
    row->addWidget(tile);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    QLabel* title = solutionText(QStringLiteral("常模管理"), header, 20, 700);
    title->setWordWrap(false);
    titleRow->addWidget(title);
    _badgeHolder = new QWidget(header);
    auto* badgeLayout = new QHBoxLayout(_badgeHolder);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(_badgeHolder);
    titleRow->addStretch(1);
    titles->addLayout(titleRow);
    _disabledLine = solutionText(QString(), header, 12, 400, palette.neutral);
    _disabledLine->setObjectName(QStringLiteral("solution-norm-write-disabled"));
    titles->addWidget(_disabledLine);
    row->addLayout(titles, 1);

    _refresh = new QToolButton(header);
    _refresh->setObjectName(QStringLiteral("solution-norm-refresh"));
    _refresh->setIcon(framework::kitIcon(QStringLiteral("refresh"), tokens.scheme.onSurface, 20));
    _refresh->setToolTip(QStringLiteral("刷新常模列表"));
    _refresh->setAccessibleName(QStringLiteral("刷新常模列表"));
    _refresh->setAutoRaise(true);
    connect(_refresh, &QToolButton::clicked, this, [this] { _workbench->refresh(); });
    row->addWidget(_refresh);
    _create = new QToolButton(header);
    _create->setObjectName(QStringLiteral("solution-norm-create"));
    _create->setToolTip(QStringLiteral("新建草稿"));
    _create->setAccessibleName(QStringLiteral("新建草稿"));
    _create->setAutoRaise(true);
    connect(_create, &QToolButton::clicked, this, [this] { _workbench->openNewEditor(); });
    row->addWidget(_create);
    return header;
}

QWidget* SolutionAdminScreen::buildFilters() {
    const auto& tokens = framework::AppTheme::tokens();
    QWidget* box = solutionBox(QStringLiteral("solution-norm-filters"),
                               tokens.scheme.surfaceContainerLow, {}, 12, this);
    box->setStyleSheet(solutionInputStyle(SolutionPaletteScope::palette().primary));
    auto* flow = new framework::FlowLayout(10, 10, box);
    flow->setRunAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    flow->setContentsMargins(12, 12, 12, 12);
    const std::pair<const char*, const char*> fields[] = {{"toolId", "工具 ID"},
                                                          {"metricId", "指标 ID"},
                                                          {"version", "版本"},
                                                          {"scene", "场景"},
                                                          {"keyword", "关键词"}};
    for (const auto& [key, label] : fields) {
        auto* field = new QLineEdit(box);
        field->setObjectName(QStringLiteral("solution-norm-filter-") + QLatin1String(key));
        field->setPlaceholderText(QString::fromUtf8(label));
        field->setAccessibleName(QString::fromUtf8(label));
        field->setFixedWidth(kFilterWidth);
        field->addAction(framework::kitIcon(QLatin1String(key) == QLatin1String("keyword")
                                                ? QStringLiteral("search")
                                                : QStringLiteral("tune"),
                                            tokens.scheme.onSurfaceVariant, 16),
                         QLineEdit::LeadingPosition);
        connect(field, &QLineEdit::returnPressed, this, &SolutionAdminScreen::applyFilters);
        flow->addWidget(field);
        _filterFields << field;
    }
    _lifecycle = new QComboBox(box);
    _lifecycle->setObjectName(QStringLiteral("solution-norm-filter-lifecycle"));
    _lifecycle->setAccessibleName(QStringLiteral("生命周期"));
    _lifecycle->setToolTip(QStringLiteral("生命周期"));
    _lifecycle->setFixedWidth(kFilterWidth);
    _lifecycle->addItem(QStringLiteral("全部"), -1);
    for (NormLifecycleStatus status :
         {NormLifecycleStatus::draft, NormLifecycleStatus::published, NormLifecycleStatus::disabled,
          NormLifecycleStatus::expired}) {
        _lifecycle->addItem(normformat::lifecycle(status).label, int(status));
    }
    connect(_lifecycle, &QComboBox::activated, this, [this] { applyFilters(); });
    auto* lifecycleField = new QWidget(box);
    auto* lifecycleRow = new QHBoxLayout(lifecycleField);
    lifecycleRow->setContentsMargins(0, 0, 0, 0);
    lifecycleRow->setSpacing(6);
    QLabel* lifecycleLabel = solutionText(QStringLiteral("生命周期"), lifecycleField, 13, 400,
                                          tokens.scheme.onSurfaceVariant);
    lifecycleLabel->setWordWrap(false);
    lifecycleLabel->setBuddy(_lifecycle);
    lifecycleRow->addWidget(lifecycleLabel);
    _lifecycle->setParent(lifecycleField);
    lifecycleRow->addWidget(_lifecycle);
    flow->addWidget(lifecycleField);
    _apply = new QPushButton(QStringLiteral("应用筛选"), box);
    _apply->setObjectName(QStringLiteral("solution-norm-apply"));
    _apply->setProperty("kitButton", "elevated");
    connect(_apply, &QPushButton::clicked, this, &SolutionAdminScreen::applyFilters);
    flow->addWidget(_apply);
    _reset = new QPushButton(QStringLiteral("重置"), box);
    _reset->setObjectName(QStringLiteral("solution-norm-reset"));
    _reset->setProperty("kitButton", "outlined");
    connect(_reset, &QPushButton::clicked, this, [this] {
        resetFilterFields();
        _workbench->resetFilters();
    });
    flow->addWidget(_reset);
    return box;
}

void SolutionAdminScreen::applyFilters() {
    NormAdminFilters filters;
    filters.toolId = _filterFields[0]->text();
    filters.metricId = _filterFields[1]->text();
    filters.version = _filterFields[2]->text();
    filters.scene = _filterFields[3]->text();
    filters.keyword = _filterFields[4]->text();
    const int status = _lifecycle->currentData().toInt();
    if (status >= 0) filters.lifecycle = NormLifecycleStatus(status);
    _workbench->setFilters(std::move(filters));
    _workbench->applyFilters();
}

void SolutionAdminScreen::resetFilterFields() {
    for (QLineEdit* field : std::as_const(_filterFields)) field->clear();
    _lifecycle->setCurrentIndex(0);
}

bool SolutionAdminScreen::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        (_workbench->editorOpen() || _workbench->detailOpen())) {
        event->accept();
        return true;
    }
    return SolutionPaletteScope::event(event);
}

void SolutionAdminScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (_workbench->editorOpen()) {
            if (!_editor || !_editor->saving()) _workbench->closeEditor();
            return;
        }
        if (_workbench->detailOpen()) {
            _workbench->closeDetail();
            return;
        }
    }
    SolutionPaletteScope::keyPressEvent(event);
}

void SolutionAdminScreen::showEvent(QShowEvent* event) {
    SolutionPaletteScope::showEvent(event);
    if (std::exchange(_started, true)) return;
    // After the first frame, as the page is already drawn when the request leaves.
    QTimer::singleShot(0, _workbench, [workbench = _workbench] { workbench->start(); });
}

void SolutionAdminScreen::resizeEvent(QResizeEvent* event) {
    SolutionPaletteScope::resizeEvent(event);
    placeDrawers();
}

void SolutionAdminScreen::redraw() {
    const SolutionPalette& palette = SolutionPaletteScope::palette();
    const QString status = _workbench->capabilityStatus();
    if (!_badge || _badge->label() != status) {
        if (_badge) {
            _badge->setObjectName(QString());
            _badge->hide();
            _badge->deleteLater();
        }
        _badge = new StatusPill(status, badgeColor(status, palette), false, _badgeHolder);
        _badge->setObjectName(QStringLiteral("solution-norm-capability"));
        _badgeHolder->layout()->addWidget(_badge);
    }
    const bool canRead = _workbench->canRead();
    const bool canEdit = _workbench->canEdit();
    _disabledLine->setText(QStringLiteral("操作禁用：") + _workbench->writeDisabledReason());
    _disabledLine->setVisible(!canEdit);
    _refresh->setEnabled(canRead);
    _create->setEnabled(canEdit);
    _create->setIcon(
        framework::kitIcon(QStringLiteral("add"), canEdit ? palette.primary : palette.neutral, 22));
    for (QLineEdit* field : std::as_const(_filterFields)) field->setEnabled(canRead);
    _lifecycle->setEnabled(canRead);
    _apply->setEnabled(canRead);
    _reset->setEnabled(canRead);
    redrawList();
    redrawDrawers();
}

void SolutionAdminScreen::redrawList() {
    auto* stack = static_cast<QStackedLayout*>(_listArea->parentWidget()->layout());
    const auto& records = _workbench->records();
    QString state;
    if (const auto message = _workbench->capabilityMessage()) {
        state = QStringLiteral("message:") + *message;
        if (_listArea->objectName() != state)
            _listArea->showEmpty(*message, QStringLiteral("lock"));
    } else if (records.isEmpty() && _workbench->listError()) {
        state = QStringLiteral("error");
        if (_listArea->objectName() != state)
            _listArea->showError(*_workbench->listError(), [this] { _workbench->refresh(); });
    } else if (records.isEmpty() && _workbench->listLoading()) {
        state = QStringLiteral("loading");
        if (_listArea->objectName() != state) {
            auto* blank = new QWidget;
            auto* column = new QVBoxLayout(blank);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(new InlineLoading(blank));
            column->addStretch(1);
            _listArea->showContent(blank);
        }
    } else if (records.isEmpty()) {
        state = QStringLiteral("empty");
        if (_listArea->objectName() != state)
            _listArea->showEmpty(QStringLiteral("暂无常模记录"), QStringLiteral("inbox"));
    }
    _listArea->setObjectName(state);
    if (!state.isEmpty()) {
        stack->setCurrentWidget(_listArea);
        _model->setRows({}, std::nullopt);
        return;
    }
    std::optional<int> selected;
    for (int i = 0; i < records.size(); ++i) {
        if (_workbench->isRowSelected(records.at(i))) selected = i;
    }
    _model->setRows(records, selected);
    _loadingLine->setVisible(_workbench->listLoading());
    _keptCaption->setVisible(_workbench->listLoading());
    stack->setCurrentWidget(_tableHolder);

    // The bar is rebuilt only when its page or page count changed.
    const qint64 pages = _workbench->pageCount();
    const bool showBar = _workbench->total() != 0 && pages > 1;
    const QString barKey =
        showBar ? QStringLiteral("%1/%2").arg(_workbench->page()).arg(pages) : QString();
    if (_pagination->property("key").toString() != barKey) {
        _pagination->setProperty("key", barKey);
        QLayout* row = _pagination->layout();
        while (QLayoutItem* item = row->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
        if (showBar) {
            const qint64 page = _workbench->page();
            SolutionAction previous;
            SolutionAction next;
            if (page > 1) previous = [this] { _workbench->previousPage(); };
            if (page < pages) next = [this] { _workbench->nextPage(); };
            row->addWidget(new SolutionPaginationBar(
                int(page), int(pages), NormAdminWorkbench::kPageSize, previous, next, _pagination));
        }
    }
    _pagination->setVisible(showBar);
}

void SolutionAdminScreen::redrawDrawers() {
    // The detail drawer follows everything it shows, so it is rebuilt when any of it changed.
    QString detailKey;
    const std::optional<NormAdminRecord> record = _workbench->detailRecord();
    if (_workbench->detailOpen() && record) {
        detailKey = identityOf(*record) + QStringLiteral("|%1|%2|%3|%4|%5|%6|%7")
                                              .arg(_workbench->detailLoading())
                                              .arg(_workbench->detailError().value_or(QString()))
                                              .arg(_workbench->mutationError().value_or(QString()))
                                              .arg(_workbench->canEdit())
                                              .arg(_workbench->canPublish())
                                              .arg(_workbench->mutating())
                                              .arg(int(record->lifecycleStatus));
        // A loaded detail with other values than the row replaces the row's view.
        if (record != _workbench->selected()) detailKey += QStringLiteral("|loaded");
    }
    // A drawer built anew or closed while it holds the focus hands it on, not to the shell.
    QWidget* const focused = QApplication::focusWidget();
    const auto holdsFocus = [focused](QWidget* drawer) {
        return drawer && focused && drawer->isAncestorOf(focused);
    };
    if (detailKey != _detailKey) {
        _detailKey = detailKey;
        const bool detailHadFocus = holdsFocus(_detail);
        const QString focusedName = detailHadFocus ? focused->objectName() : QString();
        if (_detail) {
            _detail->hide();
            _detail->deleteLater();
        }
        _detail = nullptr;
        if (!detailKey.isEmpty()) {
            NormDetailInputs inputs;
            inputs.record = *record;
            inputs.loading = _workbench->detailLoading();
            inputs.error = _workbench->detailError();
            inputs.mutationError = _workbench->mutationError();
            inputs.canEdit = _workbench->canEdit();
            inputs.canPublish = _workbench->canPublish();
            inputs.onClose = [this] { _workbench->closeDetail(); };
            inputs.onRetry = [this] { _workbench->retryDetail(); };
            if (!_workbench->mutating()) {
                inputs.onEdit = [this, r = *record] { _workbench->openEditorFor(r); };
                inputs.onPublish = [this] { confirmPublish(); };
                inputs.onDisable = [this] { confirmDisable(); };
            }
            _detail = new NormDetailPanel(std::move(inputs), this);
            _detail->show();
        }
        if (detailHadFocus) {
            QWidget* again = _detail && !focusedName.isEmpty()
                                 ? _detail->findChild<QWidget*>(focusedName)
                                 : nullptr;
            if (again && again->isEnabled())
                again->setFocus(Qt::OtherFocusReason);
            else
                focusPage();
        }
    }
    // The editor keeps its typed texts while it stays open.
    const bool editorShown = _workbench->editorOpen();
    if (editorShown != _editorShown) {
        _editorShown = editorShown;
        const bool editorHadFocus = holdsFocus(_editor);
        if (_editor) {
            _editor->hide();
            _editor->deleteLater();
        }
        _editor = nullptr;
        if (editorShown) {
            NormEditorCallbacks callbacks;
            callbacks.onSubmit = [this](NormAdminDraftFields fields) {
                return _workbench->submitDraft(std::move(fields));
            };
            callbacks.onCancel = [this] { _workbench->closeEditor(); };
            callbacks.onSaved = [this] { _workbench->onEditorSaved(); };
            _editor = new NormEditorPanel(_workbench->editorRecord(), std::move(callbacks), this);
            _editor->show();
            // The editor covers what opened it: typing starts at its first input.
            _focusBeforeEditor = focused;
            _editor->input("toolId")->setFocus(Qt::OtherFocusReason);
        } else if (editorHadFocus) {
            if (_focusBeforeEditor && _focusBeforeEditor->isVisibleTo(this) &&
                _focusBeforeEditor->isEnabled())
                _focusBeforeEditor->setFocus(Qt::OtherFocusReason);
            else
                focusPage();
        }
    }
    placeDrawers();
    if (_editor) _editor->raise();
}

void SolutionAdminScreen::focusPage() {
    if (_table->isVisibleTo(this))
        _table->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void SolutionAdminScreen::placeDrawers() {
    for (QWidget* drawer :
         {static_cast<QWidget*>(_detail.data()), static_cast<QWidget*>(_editor.data())}) {
        if (!drawer) continue;
        drawer->setGeometry(width() - drawer->width(), 0, drawer->width(), height());
    }
}

void SolutionAdminScreen::confirmPublish() {
    const std::optional<NormAdminRecord> record = _workbench->detailRecord();
    if (!record || !_workbench->mayPublish(*record)) return;
    framework::bindTo(
        this, askPublishNote(this),
        [this, record = *record](std::optional<QString> note) {
            if (note) _workbench->publish(record, *note);
        },
        QStringLiteral("Asking for a norm's change note"));
}

void SolutionAdminScreen::confirmDisable() {
    const std::optional<NormAdminRecord> record = _workbench->detailRecord();
    if (!record || !_workbench->mayDisable(*record)) return;
    framework::bindTo(
        this, askDisableReason(this),
        [this, record = *record](std::optional<QString> reason) {
            if (reason && !reason->isEmpty()) _workbench->disable(record, *reason);
        },
        QStringLiteral("Asking for a norm's disable reason"));
}

QWidget* SolutionAdminFeature::build(QWidget* parent) const {
    if (isAvailable && !isAvailable()) return new QWidget(parent);
    return builder(parent);
}

}  // namespace solution
