#include "agent_benches/zareve/page/zareve_artifact_workspace_view.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "agent_benches/zareve/authoring/zareve_authoring_persistence.h"
#include "agent_benches/zareve/authoring/zareve_authoring_sync.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/theme/app_theme.h"
#include "widgets/markdown/drisk_markdown.h"

namespace agent_benches {

namespace {

QString indented(const Json& json) { return QString::fromStdString(json.dump(2)); }

QLabel* viewLine(const QString& text, QWidget* parent, bool selectable = false) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* viewButton(const QString& text, bool filled, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    if (filled) button->setDefault(true);
    return button;
}

// Persistence failures stay with the controller (its error code); nothing reaches the view.
QCoro::Task<> swallowing(QCoro::Task<> work) {
    try {
        co_await std::move(work);
    } catch (const std::exception&) {
    }
}

// The availability's value name, not its wire value.
QString availabilityName(ZareveEvidenceAvailability availability) {
    return availability == ZareveEvidenceAvailability::metadataOnly
               ? QStringLiteral("metadataOnly")
               : QStringLiteral("extractedText");
}

QString inlineCode(const QString& text) { return QStringLiteral("`") + text + QStringLiteral("`"); }

}  // namespace

QString zareveMarkdownPreview(const ZareveArtifactWorkspaceSnapshot& snapshot) {
    const ZareveAuthoringDelivery& d = snapshot.delivery;
    QStringList lines{
        QStringLiteral("# Zareve 本地草稿"),
        QString(),
        QStringLiteral("**草稿**：") + inlineCode(d.draftId) + QStringLiteral("  "),
        QStringLiteral("**专科**：") + inlineCode(d.specialtyProfile) + QStringLiteral("  "),
        QStringLiteral("**revision**：") + inlineCode(QString::number(snapshot.revision)) +
            QStringLiteral("  "),
        QStringLiteral("**digest**：") + inlineCode(snapshot.digest),
    };
    for (const ZareveDraftResource& r : d.resources) {
        lines << QString() << QStringLiteral("## ") + r.name
              << QStringLiteral("- 类型：") + inlineCode(r.resourceType)
              << QStringLiteral("- 来源：") + r.sourceRefs.join(QStringLiteral(", "));
        if (!r.uncertainties.isEmpty())
            lines << QStringLiteral("- 待确认：") + r.uncertainties.join(QStringLiteral("；"));
        lines << QString() << QStringLiteral("```json") << indented(r.payload)
              << QStringLiteral("```");
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

ZareveArtifactWorkspaceView::ZareveArtifactWorkspaceView(Inputs inputs, QWidget* parent)
    : QWidget(parent), _inputs(std::move(inputs)), _persistence(_inputs.persistence) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    _banner = viewLine(QString(), this);
    _banner->setObjectName(QStringLiteral("zareveArtifactBanner"));
    _banner->setContentsMargins(10, 8, 10, 8);
    column->addWidget(_banner);
    _tabs = new QTabWidget(this);
    _tabs->setDocumentMode(true);
    _tabs->tabBar()->setUsesScrollButtons(true);
    const QStringList labels = {QStringLiteral("概览"), QStringLiteral("内容"),
                                QStringLiteral("结构"), QStringLiteral("来源"),
                                QStringLiteral("构建"), QStringLiteral("云端")};
    for (int i = 0; i < labels.size(); ++i) {
        if (i == 1) {
            auto* card = new QScrollArea(_tabs);
            card->setWidgetResizable(true);
            _markdown = new widgets::DriskMarkdown(card);
            card->setWidget(_markdown);
            _tabs->addTab(card, labels[i]);
            _panes.append(nullptr);
            continue;
        }
        auto* scroll = new QScrollArea(_tabs);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* pane = new QWidget(scroll);
        auto* paneColumn = new QVBoxLayout(pane);
        paneColumn->setContentsMargins(8, 8, 8, 8);
        scroll->setWidget(pane);
        _tabs->addTab(scroll, labels[i]);
        _panes.append(pane);
    }
    column->addWidget(_tabs, 1);
}

void ZareveArtifactWorkspaceView::setPersistence(
    ZareveAuthoringPersistenceController* persistence) {
    _persistence = persistence;
}

QVBoxLayout* ZareveArtifactWorkspaceView::clearPane(int index) {
    auto* column = static_cast<QVBoxLayout*>(_panes.at(index)->layout());
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    return column;
}

QStringList ZareveArtifactWorkspaceView::paneTexts(int index) const {
    QStringList texts;
    QWidget* pane = index == 1 ? nullptr : _panes.at(index);
    if (!pane) return {_markdown->content()};
    QLayout* column = pane->layout();
    for (int i = 0; i < column->count(); ++i) {
        QWidget* widget = column->itemAt(i)->widget();
        if (auto* label = qobject_cast<QLabel*>(widget)) texts.append(label->text());
        if (auto* button = qobject_cast<QPushButton*>(widget)) texts.append(button->text());
        if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) texts.append(text->toPlainText());
    }
    return texts;
}

void ZareveArtifactWorkspaceView::refresh(const ZareveArtifactWorkspaceSnapshot& snapshot,
                                          bool canSaveLocal) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    const bool current = snapshot.previewCurrent;
    _banner->setText(current ? QStringLiteral("revision ") + QString::number(snapshot.revision) +
                                   QStringLiteral(" 已校验；所有预览均绑定当前 digest。")
                             : QStringLiteral("当前 revision 尚未重新校验；旧预览和差异已过期。"));
    _banner->setStyleSheet(
        QStringLiteral("#zareveArtifactBanner { background: %1; border-radius: "
                       "8px; }")
            .arg((current ? scheme.secondaryContainer : scheme.errorContainer).name()));
    const std::optional<int> focusedPane = paneWithFocus();
    fillOverview(snapshot, canSaveLocal);
    _markdown->setContent(zareveMarkdownPreview(snapshot));
    fillStructure(snapshot);
    fillEvidence(snapshot);
    fillBuild();
    fillCloud();
    if (focusedPane) keepFocusIn(*focusedPane);
}

std::optional<int> ZareveArtifactWorkspaceView::paneWithFocus() {
    QWidget* focused = QApplication::focusWidget();
    for (int i = 0; i < _panes.size(); ++i) {
        QWidget* page = _tabs->widget(i);
        if (!_panes.at(i) || (page != focused && !page->isAncestorOf(focused))) continue;
        if (auto* button = qobject_cast<QPushButton*>(focused)) _focusedAction = button->text();
        return i;
    }
    _focusedAction.reset();
    return std::nullopt;
}

void ZareveArtifactWorkspaceView::keepFocusIn(int index) {
    // The pressed button is made again, or gone (the saved draft's "保存本地草稿"), or disabled
    // while the controller is busy: the keyboard goes to its namesake, else the pane's first
    // enabled button, else the pane itself until one is enabled again.
    QPushButton* heir = nullptr;
    QLayout* column = _panes.at(index)->layout();
    for (int i = 0; i < column->count(); ++i) {
        auto* button = qobject_cast<QPushButton*>(column->itemAt(i)->widget());
        if (!button || !button->isEnabled()) continue;
        if (!heir || button->text() == _focusedAction) heir = button;
        if (button->text() == _focusedAction) break;
    }
    if (heir) {
        _focusedAction = heir->text();
        heir->setFocus(Qt::OtherFocusReason);
    } else {
        _tabs->widget(index)->setFocus(Qt::OtherFocusReason);
    }
}

void ZareveArtifactWorkspaceView::fillOverview(const ZareveArtifactWorkspaceSnapshot& s,
                                               bool canSaveLocal) {
    QVBoxLayout* column = clearPane(0);
    QWidget* pane = _panes.at(0);
    const ZareveAuthoringDelivery& d = s.delivery;
    column->addWidget(viewLine(QStringLiteral("草稿 ") + d.draftId, pane));
    column->addSpacing(6);
    column->addWidget(viewLine(QStringLiteral("专科：") + d.specialtyProfile, pane));
    column->addWidget(viewLine(QStringLiteral("revision：") + QString::number(s.revision), pane));
    column->addWidget(viewLine(QStringLiteral("digest：") + s.digest, pane, true));
    column->addWidget(
        viewLine(QString::number(d.resources.size()) + QStringLiteral(" 项资源 · ") +
                     QString::number(d.relations.size()) + QStringLiteral(" 条关系 · ") +
                     QString::number(d.evidenceRefs.size()) + QStringLiteral(" 条来源"),
                 pane));
    column->addSpacing(12);
    column->addWidget(viewLine(s.saved ? QStringLiteral("草稿已保存到当前知识库的本地工作区。")
                                       : QStringLiteral("草稿尚未保存、审核、发布或下发。"),
                               pane));
    if (s.hasMetadataOnlyEvidence()) {
        column->addSpacing(8);
        column->addWidget(
            viewLine(QStringLiteral("存在 metadata_only 来源，不能作为已验证医学事实。"), pane));
    }
    column->addSpacing(12);
    if (canSaveLocal && _inputs.saveLocal) {
        QPushButton* save = viewButton(QStringLiteral("保存本地草稿"), true, pane);
        connect(save, &QPushButton::clicked, this, [this] {
            framework::fireAndForget(_inputs.saveLocal(), QStringLiteral("Draft save"));
        });
        column->addWidget(save, 0, Qt::AlignLeft);
    }
    QPushButton* revalidate = viewButton(QStringLiteral("重新校验当前 revision"), false, pane);
    connect(revalidate, &QPushButton::clicked, this, [this] {
        if (_inputs.controller) _inputs.controller->revalidate();
    });
    column->addWidget(revalidate, 0, Qt::AlignLeft);
    if (!s.validationErrors.isEmpty()) {
        column->addSpacing(8);
        for (const QString& message : s.validationErrors)
            column->addWidget(viewLine(QStringLiteral("校验失败：") + message, pane));
    }
    if (!s.changedPaths.isEmpty()) {
        column->addSpacing(8);
        column->addWidget(viewLine(QStringLiteral("与已校验 revision 的字段差异：") +
                                       s.changedPaths.join(QStringLiteral("、")),
                                   pane));
    }
    column->addStretch(1);
}

void ZareveArtifactWorkspaceView::fillStructure(const ZareveArtifactWorkspaceSnapshot& s) {
    QVBoxLayout* column = clearPane(2);
    QWidget* pane = _panes.at(2);
    const ZareveAuthoringDelivery& d = s.delivery;
    column->addWidget(viewLine(QStringLiteral("资源图"), pane));
    column->addSpacing(8);
    // One text block for all resources: a library's hundreds of resources stay one widget.
    QStringList cards;
    for (const ZareveDraftResource& r : d.resources) {
        QStringList card{r.name + QStringLiteral(" · ") + r.resourceType,
                         QStringLiteral("ID：") + r.resourceId + QStringLiteral(" · origin：") +
                             zareveWireName(r.origin),
                         QStringLiteral("来源：") + r.sourceRefs.join(QStringLiteral(", "))};
        if (!r.uncertainties.isEmpty())
            card.append(QStringLiteral("待确认：") + r.uncertainties.join(QStringLiteral("；")));
        card.append(indented(r.payload));
        cards.append(card.join(QLatin1Char('\n')));
    }
    if (!cards.isEmpty()) {
        auto* resources = new QPlainTextEdit(pane);
        resources->setReadOnly(true);
        resources->setPlainText(cards.join(QStringLiteral("\n\n")));
        resources->setMinimumHeight(240);
        column->addWidget(resources);
    }
    column->addSpacing(8);
    column->addWidget(viewLine(d.relations.isEmpty()
                                   ? QStringLiteral("当前 revision 没有资源关系。")
                                   : QStringLiteral("关系"),
                               pane));
    for (const ZareveDraftRelation& relation : d.relations)
        column->addWidget(viewLine(relation.relationType + QLatin1Char('\n') +
                                       relation.sourceResourceId + QStringLiteral(" → ") +
                                       relation.targetResourceId,
                                   pane));
    column->addSpacing(8);
    column->addWidget(viewLine(QStringLiteral("严格 delivery JSON"), pane));
    column->addSpacing(8);
    auto* json = new QPlainTextEdit(pane);
    json->setReadOnly(true);
    json->setPlainText(s.structuredJson());
    json->setMinimumHeight(240);
    column->addWidget(json);
}

void ZareveArtifactWorkspaceView::fillEvidence(const ZareveArtifactWorkspaceSnapshot& s) {
    QVBoxLayout* column = clearPane(3);
    QWidget* pane = _panes.at(3);
    QStringList cards;
    for (const ZareveSourceRef& ref : s.delivery.evidenceRefs) {
        QStringList card{ref.sourceId + QStringLiteral(" · ") + availabilityName(ref.availability),
                         QStringLiteral("批次：") + ref.batchId,
                         QStringLiteral("定位：") + ref.locator,
                         QStringLiteral("校验和：") + ref.checksum};
        if (ref.availability == ZareveEvidenceAvailability::metadataOnly)
            card.append(QStringLiteral("仅元数据；未取得或验证全文。"));
        cards.append(card.join(QLatin1Char('\n')));
    }
    if (!cards.isEmpty()) {
        auto* sources = new QPlainTextEdit(pane);
        sources->setReadOnly(true);
        sources->setPlainText(cards.join(QStringLiteral("\n\n")));
        sources->setMinimumHeight(240);
        column->addWidget(sources);
    }
    if (!s.delivery.diagnostics.isEmpty()) {
        column->addSpacing(8);
        column->addWidget(viewLine(QStringLiteral("诊断与待补事项"), pane));
        for (const QString& diagnostic : s.delivery.diagnostics)
            column->addWidget(viewLine(QStringLiteral("• ") + diagnostic, pane));
    }
    column->addStretch(1);
}

void ZareveArtifactWorkspaceView::fillBuild() {
    QVBoxLayout* column = clearPane(4);
    QWidget* pane = _panes.at(4);
    column->addWidget(viewLine(QStringLiteral("候选构建制品"), pane));
    column->addSpacing(8);
    const QString closing =
        QStringLiteral("候选构建制品未审核、未签名、未发布，不能作为正式临床资料库。");
    if (!_persistence) {
        column->addWidget(viewLine(QStringLiteral("当前宿主尚未提供候选构建端口。"), pane));
        column->addSpacing(8);
        column->addWidget(viewLine(closing, pane));
        column->addStretch(1);
        return;
    }
    const bool busy = _persistence->busy();
    auto build = [this] {
        if (_persistence)
            framework::fireAndForget(swallowing(_persistence->buildCandidate()),
                                     QStringLiteral("Candidate build"));
    };
    if (_persistence->hasCurrentCandidate()) {
        const ZareveAuthoringCandidateBuildArtifact& c = *_persistence->candidate();
        column->addWidget(viewLine(QStringLiteral("Source Bundle：") + c.sourceBundle.id, pane));
        column->addWidget(viewLine(QStringLiteral("摘要：") + c.sourceBundle.digest, pane, true));
        column->addSpacing(6);
        column->addWidget(viewLine(QStringLiteral("zareve.sqlite：") + c.sqlite.id, pane));
        column->addWidget(viewLine(QStringLiteral("SHA-256：") + c.databaseSha256, pane, true));
        column->addWidget(
            viewLine(QString::number(c.resourceCount) + QStringLiteral(" 项资源"), pane));
        for (const QString& diagnostic : c.diagnostics)
            column->addWidget(viewLine(QStringLiteral("构建诊断：") + diagnostic, pane));
        column->addSpacing(8);
        QPushButton* rebuild = viewButton(QStringLiteral("重新构建当前 revision"), false, pane);
        rebuild->setEnabled(!busy);
        connect(rebuild, &QPushButton::clicked, this, build);
        column->addWidget(rebuild, 0, Qt::AlignLeft);
        column->addSpacing(8);
        const bool activated = _persistence->isCurrentCandidateActivated();
        QPushButton* activate = viewButton(activated ? QStringLiteral("已激活到本地知识库")
                                                     : QStringLiteral("激活为本地可浏览知识库"),
                                           true, pane);
        activate->setEnabled(!busy && !activated);
        connect(activate, &QPushButton::clicked, this, [this] {
            if (_persistence)
                framework::fireAndForget(swallowing(_persistence->activateCandidate()),
                                         QStringLiteral("Candidate activation"));
        });
        column->addWidget(activate, 0, Qt::AlignLeft);
        column->addWidget(viewLine(
            QStringLiteral("激活只更新当前设备的 build/zareve.db；不会上传、审核或发布。"), pane));
    } else {
        column->addWidget(viewLine(
            QStringLiteral("尚未创建与当前 revision 对应的 Source Bundle 或 zareve.sqlite。"),
            pane));
        column->addSpacing(8);
        QPushButton* start = viewButton(QStringLiteral("构建本地候选制品"), true, pane);
        start->setEnabled(!busy);
        connect(start, &QPushButton::clicked, this, build);
        column->addWidget(start, 0, Qt::AlignLeft);
    }
    column->addSpacing(8);
    column->addWidget(viewLine(closing, pane));
    column->addStretch(1);
}

void ZareveArtifactWorkspaceView::fillCloud() {
    QVBoxLayout* column = clearPane(5);
    QWidget* pane = _panes.at(5);
    column->addWidget(viewLine(QStringLiteral("云端草稿与同步"), pane));
    column->addSpacing(8);
    const QString closing = QStringLiteral(
        "本地草稿、云端草稿、审核、候选 Release 和已发布可消费 Release 是不同状态。");
    if (!_persistence) {
        column->addWidget(viewLine(QStringLiteral("当前宿主尚未提供云端草稿同步端口。"), pane));
        column->addSpacing(8);
        column->addWidget(viewLine(closing, pane));
        column->addStretch(1);
        return;
    }
    const bool busy = _persistence->busy();
    if (_persistence->hasCurrentPlan()) {
        const ZareveAuthoringSyncLedger& ledger = *_persistence->ledger();
        column->addWidget(viewLine(QStringLiteral("冻结 revision ") +
                                       QString::number(ledger.plan.localRevision) +
                                       QStringLiteral(" · ") + ledger.plan.localDigest,
                                   pane, true));
        column->addSpacing(8);
        if (!ledger.confirmed) {
            QPushButton* confirm = viewButton(QStringLiteral("确认并开始同步"), true, pane);
            confirm->setEnabled(!busy);
            connect(confirm, &QPushButton::clicked, this, [this] {
                if (_inputs.confirmSync)
                    framework::fireAndForget(_inputs.confirmSync(), QStringLiteral("Sync confirm"));
            });
            column->addWidget(confirm, 0, Qt::AlignLeft);
        }
        for (const ZareveAuthoringSyncLedgerEntry& entry : ledger.entries) {
            const ZareveAuthoringSyncCommand& command = entry.command;
            QStringList card{
                command.resourceId() + QStringLiteral(" · ") + zareveWireName(entry.status),
                zareveWireName(command.operation()) + QStringLiteral(" · expectedVersion: ") +
                    (command.expectedVersion() ? QString::number(*command.expectedVersion())
                                               : QStringLiteral("new"))};
            if (entry.receipt && entry.receipt->resourceVersion)
                card.append(QStringLiteral("云端草稿版本：") +
                            QString::number(*entry.receipt->resourceVersion));
            if (entry.errorCode) card.append(QStringLiteral("状态说明：") + *entry.errorCode);
            if (entry.status == ZareveAuthoringSyncStatus::conflict && entry.receipt &&
                entry.receipt->remoteResource)
                card.append(QStringLiteral("远端冲突对象：") +
                            indented(*entry.receipt->remoteResource));
            column->addWidget(viewLine(card.join(QLatin1Char('\n')), pane, true));
            const bool settled = entry.status == ZareveAuthoringSyncStatus::succeeded ||
                                 entry.status == ZareveAuthoringSyncStatus::conflict;
            if (ledger.confirmed && !settled) {
                QPushButton* resume = viewButton(entry.status == ZareveAuthoringSyncStatus::unknown
                                                     ? QStringLiteral("查询回执并恢复")
                                                     : QStringLiteral("继续此项同步"),
                                                 false, pane);
                resume->setEnabled(!busy);
                const QString id = command.clientRequestId();
                connect(resume, &QPushButton::clicked, this, [this, id] {
                    if (!_persistence) return;
                    auto step = [](QPointer<ZareveAuthoringPersistenceController> persistence,
                                   QString requestId) -> QCoro::Task<> {
                        auto continuing = persistence->continueSyncEntry(std::move(requestId));
                        co_await std::move(continuing);
                    };
                    framework::fireAndForget(swallowing(step(_persistence, id)),
                                             QStringLiteral("Sync continue"));
                });
                column->addWidget(resume, 0, Qt::AlignLeft);
            }
        }
    } else {
        column->addWidget(viewLine(
            QStringLiteral("尚未为当前 revision 创建云端草稿同步计划。创建计划不会写入云端。"),
            pane));
        column->addSpacing(8);
        QPushButton* create = viewButton(QStringLiteral("创建冻结同步计划"), true, pane);
        create->setEnabled(!busy);
        connect(create, &QPushButton::clicked, this, [this] {
            if (_persistence)
                framework::fireAndForget(swallowing(_persistence->createFrozenSyncPlan()),
                                         QStringLiteral("Sync plan"));
        });
        column->addWidget(create, 0, Qt::AlignLeft);
    }
    if (!_persistence->errorCode().isEmpty())
        column->addWidget(viewLine(QStringLiteral("操作失败：") + _persistence->errorCode(), pane));
    column->addSpacing(8);
    column->addWidget(viewLine(closing, pane));
    column->addStretch(1);
}

}  // namespace agent_benches
