#include "agent_benches/zareve/page/zareve_import_dialog.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "agent_benches/zareve/page/zareve_import_list.h"
#include "agent_benches/zareve/zareve_bench_host.h"
#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"

namespace agent_benches {

namespace {

constexpr int kImportIdRole = Qt::UserRole + 1;

QLabel* importLabel(QWidget* parent, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QStringList approvedIds(const QList<ZareveImportedDocumentSummary>& imports) {
    QStringList ids;
    for (const ZareveImportedDocumentSummary& summary : imports)
        if (summary.status == ZareveImportStatus::approved) ids.append(summary.importId);
    return ids;
}

// The failure's text, none on success.
QCoro::Task<std::optional<QString>> importFailureOf(QCoro::Task<> work) {
    try {
        co_await std::move(work);
    } catch (...) {
        co_return framework::errorText(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<> importFilesVoid(std::shared_ptr<ZareveBenchHost> host,
                              ZareveBenchWorkspaceBinding binding) {
    // Named: g++ 12 destroys a temporary of a co_await expression twice when it throws.
    ZareveUserImportRequest request{std::move(binding)};
    auto importing = host->importFiles(std::move(request));
    co_await std::move(importing);
}

QCoro::Task<> setStatusVoid(std::shared_ptr<ZareveBenchHost> host,
                            ZareveBenchWorkspaceBinding binding, QString id,
                            ZareveImportStatus status) {
    auto setting = host->setStatus(std::move(binding), std::move(id), status);
    co_await std::move(setting);
}

QCoro::Task<> buildApprovedImports(std::shared_ptr<ZareveBenchHost> host,
                                   ZareveBenchWorkspaceBinding binding, QStringList ids) {
    auto building = host->buildApproved(std::move(binding), std::move(ids));
    co_await std::move(building);
}

}  // namespace

ZareveImportDialog::ZareveImportDialog(ZareveImportList* imports, BuildApproved buildApproved,
                                       QWidget* parent)
    : ModalLayerDialog(parent), _imports(imports), _buildApproved(std::move(buildApproved)) {
    setWindowTitle(QStringLiteral("导入数据"));
    setModal(true);
    if (QWidget* window = parent ? parent->window() : nullptr)
        resize(int(window->width() * 0.9), int(window->height() * 0.68));
    auto* column = new QVBoxLayout(panel());

    auto* titleRow = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("导入数据"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    titleRow->addWidget(title, 1);
    _close = new QToolButton(this);
    _close->setAutoRaise(true);
    _close->setToolTip(QStringLiteral("关闭"));
    _close->setAccessibleName(QStringLiteral("关闭"));
    _close->setIcon(framework::kitIcon(QStringLiteral("close"),
                                       framework::AppTheme::tokens().scheme.onSurfaceVariant, 20));
    titleRow->addWidget(_close);
    column->addLayout(titleRow);

    auto* body = new QHBoxLayout();
    auto* left = new QWidget(this);
    left->setFixedWidth(300);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    _listStack = new QStackedWidget(left);
    _listMessage = importLabel(_listStack);
    _listMessage->setAlignment(Qt::AlignCenter);
    _listStack->addWidget(_listMessage);
    _listView = new QListView(_listStack);
    _listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _listView->setSelectionMode(QAbstractItemView::SingleSelection);
    _listView->setUniformItemSizes(true);
    _listView->setStyleSheet(
        QStringLiteral("QListView::item { border-bottom: 1px solid palette(midlight); padding: "
                       "6px; }"
                       // A styled item draws no selection of its own: without this the selected
                       // row is its highlighted text on the plain background.
                       "QListView::item:selected { background: palette(highlight); "
                       "color: palette(highlighted-text); }"));
    _model = new QStandardItemModel(_listView);
    _listView->setModel(_model);
    _listStack->addWidget(_listView);
    leftColumn->addWidget(_listStack, 1);
    _import = new QPushButton(QStringLiteral("开始导入"), left);
    _import->setIcon(framework::kitIcon(QStringLiteral("add"),
                                        framework::AppTheme::tokens().scheme.primary, 18));
    _import->setAutoDefault(false);
    leftColumn->addWidget(_import);
    body->addWidget(left);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    body->addWidget(divider);

    _detailStack = new QStackedWidget(this);
    _detailMessage = importLabel(_detailStack);
    _detailMessage->setAlignment(Qt::AlignCenter);
    _detailStack->addWidget(_detailMessage);
    auto* detail = new QWidget(_detailStack);
    auto* detailColumn = new QVBoxLayout(detail);
    detailColumn->setContentsMargins(8, 0, 0, 0);
    _detailTitle = importLabel(detail);
    QFont medium = _detailTitle->font();
    medium.setBold(true);
    _detailTitle->setFont(medium);
    detailColumn->addWidget(_detailTitle);
    _detailStatus = importLabel(detail);
    detailColumn->addWidget(_detailStatus);
    _detailSource = importLabel(detail);
    detailColumn->addWidget(_detailSource);
    _detailContentPath = importLabel(detail);
    detailColumn->addWidget(_detailContentPath);
    _detailText = new QPlainTextEdit(detail);
    _detailText->setReadOnly(true);
    detailColumn->addWidget(_detailText, 1);
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    _reject = new QPushButton(QStringLiteral("拒绝"), detail);
    _approve = new QPushButton(QStringLiteral("审核通过"), detail);
    _build = new QPushButton(QStringLiteral("构建本地候选"), detail);
    for (QPushButton* button : {_reject, _approve, _build}) {
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    _approve->setDefault(true);
    detailColumn->addLayout(actions);
    _detailStack->addWidget(detail);
    body->addWidget(_detailStack, 1);
    column->addLayout(body, 1);

    connect(_close, &QToolButton::clicked, this, &QDialog::reject);
    connect(_listView, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (_imports) _imports->select(index.data(kImportIdRole).toString());
    });
    connect(_listView, &QListView::activated, this, [this](const QModelIndex& index) {
        if (_imports) _imports->select(index.data(kImportIdRole).toString());
    });
    connect(_import, &QPushButton::clicked, this, &ZareveImportDialog::startImport);
    connect(_reject, &QPushButton::clicked, this,
            [this] { setStatus(ZareveImportStatus::rejected); });
    connect(_approve, &QPushButton::clicked, this,
            [this] { setStatus(ZareveImportStatus::approved); });
    connect(_build, &QPushButton::clicked, this, &ZareveImportDialog::buildCandidate);
    if (_imports) {
        connect(_imports, &ZareveImportList::changed, this, &ZareveImportDialog::rebuildList);
        if (!_imports->isLoading() && !_imports->imports()) _imports->refresh();
    }
    rebuildList();
}

void ZareveImportDialog::rebuildList() {
    _model->clear();
    if (!_imports || _imports->isLoading()) {
        _listMessage->setText(QStringLiteral("正在加载…"));
        _listStack->setCurrentWidget(_listMessage);
    } else if (!_imports->imports()) {
        _listMessage->setText(QStringLiteral("无法读取导入资料：") +
                              _imports->error().value_or(QStringLiteral("unknown")));
        _listStack->setCurrentWidget(_listMessage);
    } else if (_imports->imports()->isEmpty()) {
        _listMessage->setText(QStringLiteral("尚未导入资料"));
        _listStack->setCurrentWidget(_listMessage);
    } else {
        const std::optional<ZareveImportedDocumentSummary> shown = _imports->shown();
        for (const ZareveImportedDocumentSummary& summary : *_imports->imports()) {
            auto* item = new QStandardItem(summary.fileName + QLatin1Char('\n') +
                                           zareveImportRowSubtitle(summary));
            item->setData(summary.importId, kImportIdRole);
            _model->appendRow(item);
            if (shown && shown->importId == summary.importId)
                _listView->setCurrentIndex(item->index());
        }
        _listStack->setCurrentWidget(_listView);
    }
    showDetail();
}

void ZareveImportDialog::showDetail() {
    // A review button pressed from the keyboard hides with the detail while it reloads: the
    // keyboard comes back to the detail's first button still enabled, not the dialog's first.
    QWidget* focused = QApplication::focusWidget();
    _focusInDetail = _focusInDetail || (_detailStack->currentIndex() == 1 && focused &&
                                        _detailStack->currentWidget()->isAncestorOf(focused));
    const std::optional<ZareveImportedDocumentSummary> shown =
        _imports ? _imports->shown() : std::nullopt;
    if (!shown) {
        _detailId.reset();
        _detail.reset();
        _detailMessage->setText(QStringLiteral("选择左侧资料查看详情"));
        _detailStack->setCurrentWidget(_detailMessage);
        return;
    }
    const quint64 generation = ++_detailGeneration;
    _detailId = shown->importId;
    _detail.reset();
    _detailMessage->setText(QStringLiteral("正在加载…"));
    _detailStack->setCurrentWidget(_detailMessage);
    auto reading = [](std::shared_ptr<ZareveBenchHost> host, ZareveBenchWorkspaceBinding binding,
                      QString id) -> QCoro::Task<std::optional<ZareveImportDetail>> {
        auto reading = host->readImport(std::move(binding), std::move(id));
        std::optional<ZareveImportDetail> detail = co_await std::move(reading);
        co_return detail;
    };
    framework::bindTo(
        this, reading(_imports->host(), _imports->binding(), shown->importId),
        [this, generation](std::optional<ZareveImportDetail> detail) {
            // A missing detail keeps the progress text, as an unfinished read would.
            if (generation != _detailGeneration || !detail) return;
            _detail = detail;
            const ZareveImportedDocumentSummary& summary = detail->summary;
            _detailTitle->setText(summary.fileName);
            _detailStatus->setText(
                QStringLiteral("状态：") + zareveImportStatusLabel(summary.status) +
                QStringLiteral(" · 字符数：") + QString::number(summary.characterCount));
            _detailSource->setText(QStringLiteral("原件：") + summary.sourcePath);
            _detailContentPath->setText(QStringLiteral("标准 Markdown：") + summary.contentPath);
            _detailText->setPlainText(detail->content);
            const bool pending = summary.status == ZareveImportStatus::pending;
            _reject->setEnabled(pending);
            _approve->setEnabled(pending);
            _detailStack->setCurrentIndex(1);
            if (std::exchange(_focusInDetail, false)) {
                for (QPushButton* button : {_reject, _approve, _build}) {
                    if (!button->isEnabled()) continue;
                    button->setFocus(Qt::OtherFocusReason);
                    break;
                }
            }
        },
        QStringLiteral("Import detail"));
}

void ZareveImportDialog::setStatus(ZareveImportStatus status) {
    if (!_imports || !_detail) return;
    QPointer<ZareveImportList> imports = _imports;
    framework::bindTo(
        this,
        importFailureOf(setStatusVoid(_imports->host(), _imports->binding(),
                                      _detail->summary.importId, status)),
        [imports](std::optional<QString> failure) {
            // A failed status change shows nothing and leaves the list as it was.
            if (!failure && imports) imports->refresh();
        },
        QStringLiteral("Import status"));
}

void ZareveImportDialog::startImport() {
    if (!_imports) return;
    QPointer<ZareveImportList> imports = _imports;
    framework::bindTo(
        this, importFailureOf(importFilesVoid(_imports->host(), _imports->binding())),
        [imports](std::optional<QString> failure) {
            if (failure) {
                framework::Application::toast(QStringLiteral("导入失败：") + *failure);
                return;
            }
            if (imports) imports->refresh();
        },
        QStringLiteral("Import files"));
}

void ZareveImportDialog::buildCandidate() {
    if (!_imports) return;
    const QStringList ids = _imports->imports() ? approvedIds(*_imports->imports()) : QStringList();
    QPointer<ZareveImportList> imports = _imports;
    framework::bindTo(
        this,
        importFailureOf(_buildApproved
                            ? _buildApproved(ids)
                            : buildApprovedImports(_imports->host(), _imports->binding(), ids)),
        [imports](std::optional<QString> failure) {
            if (failure) {
                framework::Application::toast(QStringLiteral("构建失败：") + *failure);
                return;
            }
            if (imports) imports->refresh();
        },
        QStringLiteral("Import build"));
}

}  // namespace agent_benches
