#include "agent_benches/zareve/page/zareve_landed_data_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace agent_benches {

QString zareveHitText(const QMap<QString, Json>& details, const QString& id, const char* key,
                      const QString& fallback) {
    const auto found = details.constFind(id);
    if (found == details.constEnd() || !found->is_object()) return fallback;
    const auto value = found->find(key);
    if (value == found->end() || !value->is_string()) return fallback;
    return framework::json::utf8Text(value->get<std::string>());
}

qint64 zareveBuildableCount(const ZareveLandedData& data) {
    qint64 count = 0;
    for (const ZareveSourceReviewBatch& batch : data.reviews) count += batch.approvedCount();
    for (const ZareveImportedDocumentSummary& summary : data.imports)
        if (summary.status == ZareveImportStatus::approved) ++count;
    return count;
}

ZareveLandedDataPane::ZareveLandedDataPane(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), _callbacks(std::move(callbacks)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _stack = new QStackedWidget(this);
    _message = new QLabel(_stack);
    _message->setAlignment(Qt::AlignCenter);
    _message->setWordWrap(true);
    _stack->addWidget(_message);
    auto* body = new QWidget(_stack);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(8, 8, 8, 8);
    auto* card = new QHBoxLayout();
    auto* icon = new QLabel(body);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("folder"),
                                             framework::AppTheme::tokens().scheme.primary, 20));
    card->addWidget(icon);
    auto* label = new QLabel(QStringLiteral("本地 zareve.db"), body);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    card->addWidget(label);
    _status = new QLabel(body);
    _status->setTextFormat(Qt::PlainText);
    _status->setMinimumWidth(0);
    card->addWidget(_status, 1);
    _build = new QPushButton(framework::kitIcon(QStringLiteral("build"),
                                                framework::AppTheme::tokens().scheme.primary, 18),
                             QStringLiteral("构建 zareve.db"), body);
    _build->setAutoDefault(false);
    card->addWidget(_build);
    bodyColumn->addLayout(card);
    _list = new QListView(body);
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setUniformItemSizes(true);
    _model = new QStandardItemModel(_list);
    _list->setModel(_model);
    bodyColumn->addWidget(_list, 1);
    _stack->addWidget(body);
    column->addWidget(_stack);

    connect(_build, &QPushButton::clicked, this, [this] {
        if (_callbacks.onBuild) _callbacks.onBuild();
    });
    auto open = [this](const QModelIndex& index) {
        if (index.row() < 0 || index.row() >= _rowImports.size()) return;
        if (const auto& summary = _rowImports.at(index.row()); summary && _callbacks.onOpenImport)
            _callbacks.onOpenImport(*summary);
        if (const auto& source = _rowSources.at(index.row()); source && _callbacks.onOpenSource)
            _callbacks.onOpenSource(source->first, source->second);
    };
    connect(_list, &QListView::clicked, this, open);
    connect(_list, &QListView::activated, this, open);
}

void ZareveLandedDataPane::setData(const ZareveLandedData& data) {
    auto say = [this](const QString& text) {
        _message->setText(text);
        _stack->setCurrentWidget(_message);
    };
    if (!data.hasReviewStore && !data.hasImports)
        return say(QStringLiteral("当前知识库尚未初始化落盘资料索引。"));
    if (data.loading) return say(QStringLiteral("正在加载…"));
    qint64 pairs = 0;
    for (const ZareveSourceReviewBatch& batch : data.reviews) pairs += batch.items.size();
    if (pairs == 0 && data.imports.isEmpty())
        return say(QStringLiteral("当前知识库还没有已落盘资料。"));

    const qint64 count = zareveBuildableCount(data);
    _status->setText(data.databaseStatus ? *data.databaseStatus
                     : count > 0         ? QStringLiteral("可构建 ") + QString::number(count) +
                                       QStringLiteral(" 项已审核资料")
                                 : QStringLiteral("暂无待构建的已审核资料"));
    _build->setEnabled(data.hasRuntime && count > 0 && !data.building);

    _model->clear();
    _rowImports.clear();
    _rowSources.clear();
    auto section = [this](const QString& title, qint64 n) {
        auto* item = new QStandardItem(title + QStringLiteral("（") + QString::number(n) +
                                       QStringLiteral("）"));
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setSelectable(false);
        _model->appendRow(item);
        _rowImports.append(std::nullopt);
        _rowSources.append(std::nullopt);
    };
    const QColor color = framework::AppTheme::tokens().scheme.onSurfaceVariant;
    if (pairs > 0) {
        section(QStringLiteral("来源检索落盘"), pairs);
        for (const ZareveSourceReviewBatch& batch : data.reviews) {
            for (const ZareveSourceReviewItem& item : batch.items) {
                const QString id = item.source.id;
                const bool known = data.details.contains(id) && data.details.value(id).is_object();
                auto* row = new QStandardItem(
                    framework::kitIcon(
                        known ? QStringLiteral("description") : QStringLiteral("cloud_off"), color,
                        18),
                    zareveHitText(data.details, id, "title", id) + QLatin1Char('\n') +
                        zareveWireName(item.decision) + QStringLiteral(" · ") +
                        zareveHitText(data.details, id, "sourceType", QStringLiteral("unknown")) +
                        QStringLiteral(" · ") +
                        zareveHitText(data.details, id, "availability",
                                      QStringLiteral("metadata unavailable")) +
                        QStringLiteral(" · 批次 ") + batch.batchId + QStringLiteral("    ") +
                        (known ? QStringLiteral("已落盘") : QStringLiteral("未找到本地详情")));
                _model->appendRow(row);
                _rowImports.append(std::nullopt);
                _rowSources.append(std::pair(batch, item));
            }
        }
    }
    if (!data.imports.isEmpty()) {
        section(QStringLiteral("用户导入资料"), data.imports.size());
        for (const ZareveImportedDocumentSummary& summary : data.imports) {
            auto* row = new QStandardItem(
                framework::kitIcon(summary.fileType == ZareveImportFileType::pdf
                                       ? QStringLiteral("pdf")
                                       : QStringLiteral("article"),
                                   color, 18),
                summary.fileName + QLatin1Char('\n') + zareveWireName(summary.status) +
                    QStringLiteral(" · ") + QString::number(summary.characterCount) +
                    QStringLiteral(" 字符 · ") + summary.contentPath +
                    QStringLiteral("    已落盘"));
            _model->appendRow(row);
            _rowImports.append(summary);
            _rowSources.append(std::nullopt);
        }
    }
    _stack->setCurrentIndex(1);
}

}  // namespace agent_benches
