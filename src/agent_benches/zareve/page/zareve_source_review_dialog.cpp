#include "agent_benches/zareve/page/zareve_source_review_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/platform/owner_bound.h"
#include "velmora/widgets/common/dialog_answer.h"

namespace agent_benches {

namespace {

QString hitField(const std::optional<Json>& hit, const char* key, const QString& fallback) {
    if (!hit || !hit->is_object()) return fallback;
    const auto value = hit->find(key);
    if (value == hit->end() || !value->is_string() || value->get<std::string>().empty())
        return fallback;
    return framework::json::utf8Text(value->get<std::string>());
}

}  // namespace

ZareveSourceReviewDialog::ZareveSourceReviewDialog(const ZareveSourceReviewItem& item,
                                                   const std::optional<Json>& hit, QWidget* parent)
    : ModalLayerDialog(parent) {
    const QString heading = QStringLiteral("来源详情与审核");
    setWindowTitle(heading);
    setModal(true);
    if (QWidget* window = parent ? parent->window() : nullptr)
        resize(int(window->width() * 0.9), int(window->height() * 0.7));
    auto* column = new QVBoxLayout(panel());
    auto* title = new QLabel(heading, this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    column->addWidget(title);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* bodyColumn = new QVBoxLayout(body);
    const QString identifier =
        hitField(hit, "pmid", hitField(hit, "doi", QStringLiteral("未登记")));
    QStringList lines{
        QStringLiteral("来源 ID：") + item.source.id,
        QStringLiteral("题名：") + hitField(hit, "title", QStringLiteral("本地 metadata 未提供")),
        QStringLiteral("类型：") + hitField(hit, "sourceType", QStringLiteral("未登记")),
        QStringLiteral("定位：") + hitField(hit, "locator", QStringLiteral("未提供")),
        QStringLiteral("PMID/DOI：") + identifier,
        QStringLiteral("可用性：") + hitField(hit, "availability", QStringLiteral("未知")),
        QStringLiteral("许可：") + hitField(hit, "licenseStatus", QStringLiteral("未知")),
        QStringLiteral("摘要：") + hitField(hit, "summary", QStringLiteral("本地未保存摘要")),
        QStringLiteral("内容摘要 SHA-256：") + item.source.digest,
    };
    const QString landing = hitField(hit, "landingUrl", QString());
    if (!landing.isEmpty()) lines.append(QStringLiteral("来源页面：") + landing);
    _details = new QLabel(lines.join(QLatin1Char('\n')), body);
    _details->setTextFormat(Qt::PlainText);
    _details->setWordWrap(true);
    _details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bodyColumn->addWidget(_details);
    bodyColumn->addWidget(new QLabel(QStringLiteral("审核备注"), body));
    _note = new QPlainTextEdit(body);
    _note->setTabChangesFocus(true);
    // The theme draws a plain multi-line field without any edge; the kit's underline shows it.
    _note->setProperty("kitInput", "underline");
    _note->setPlainText(item.note.value_or(QString()));
    const int line = _note->fontMetrics().lineSpacing();
    _note->setMinimumHeight(line * 2 + 12);
    _note->setMaximumHeight(line * 4 + 12);
    bodyColumn->addWidget(_note);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("取消"), this);
    _duplicate = new QPushButton(QStringLiteral("重复"), this);
    _reject = new QPushButton(QStringLiteral("拒绝"), this);
    _approve = new QPushButton(QStringLiteral("通过"), this);
    for (QPushButton* button : {_cancel, _duplicate, _reject, _approve}) {
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    _approve->setDefault(true);
    column->addLayout(actions);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_duplicate, &QPushButton::clicked, this,
            [this] { close(ZareveSourceReviewDecision::duplicate); });
    connect(_reject, &QPushButton::clicked, this,
            [this] { close(ZareveSourceReviewDecision::rejected); });
    connect(_approve, &QPushButton::clicked, this,
            [this] { close(ZareveSourceReviewDecision::approved); });
}

void ZareveSourceReviewDialog::close(ZareveSourceReviewDecision decision) {
    _answer = ZareveSourceReviewAnswer{decision, _note->toPlainText()};
    accept();
}

QCoro::Task<std::optional<ZareveSourceReviewAnswer>> ZareveSourceReviewDialog::ask(
    QWidget* parent, ZareveSourceReviewItem item, std::optional<Json> hit) {
    auto* dialog = new ZareveSourceReviewDialog(item, hit, parent);
    dialog->setLayerIfWindowShownKeepingSize();
    // A layer belongs to the window: it closes with the page that asked.
    framework::endWith(parent, dialog, [dialog] { dialog->reject(); });
    std::optional<ZareveSourceReviewAnswer> answer;
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [dialog, &answer] { answer = dialog->answer(); });
    auto asking = velmora::openAndAwait(dialog);
    co_await std::move(asking);
    co_return answer;
}

}  // namespace agent_benches
