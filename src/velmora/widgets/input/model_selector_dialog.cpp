#include "velmora/widgets/input/model_selector_dialog.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/platform/elided_label.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/dialogs.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/input/model_selector_rules.h"
#include "velmora/widgets/input/widgets/picker_row.h"

namespace velmora {

namespace {

// The theme has no secondary role: the selection accent is the primary colour.
QColor modelAccent() { return chatScheme().primary; }

QColor modelTint(const ModelIconSpec& spec, const QColor& fallback) {
    return spec.color.isValid() ? spec.color : fallback;
}

QLabel* modelIconTile(const QString& icon, const QColor& color, int tile, int glyph, bool filled,
                      QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(tile, tile);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;")
                             .arg(cssColor(filled ? color : withAlpha(color, 0.12)))
                             .arg(tile / 4));
    const QColor ink = filled ? chatScheme().onPrimary : color;
    label->setPixmap(framework::kitIconPixmap(icon, ink, glyph, label->devicePixelRatioF()));
    return label;
}

QWidget* capabilityBadge(const QString& icon, const QString& text, bool on, QWidget* parent) {
    const framework::ColorScheme& scheme = chatScheme();
    const QColor ink = on ? scheme.primary : framework::AppTheme::tokens().kit.grey;
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("modelBadge"));
    box->setProperty("enabledCapability", on);
    box->setStyleSheet(
        QStringLiteral("#modelBadge{background:%1;border-radius:4px;}")
            .arg(cssColor(on ? withAlpha(scheme.primary, 0.1) : withAlpha(ink, 0.1))));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(5, 1, 6, 1);
    row->setSpacing(3);
    auto* glyph = new QLabel(box);
    glyph->setPixmap(framework::kitIconPixmap(icon, ink, 11, box->devicePixelRatioF()));
    row->addWidget(glyph);
    auto* label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("modelBadgeText"));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color:%1;font-size:11px;").arg(cssColor(ink)));
    row->addWidget(label);
    return box;
}

// One model row: hovered rows get a stronger background and a soft shadow, the focused row the
// focus ring.
class ModelListItem : public PickerRow {
public:
    ModelListItem(const Model& model, bool selected, std::function<void()> onTap, QWidget* parent)
        : PickerRow(std::move(onTap), parent), _selected(selected) {
        const framework::ColorScheme& scheme = chatScheme();
        setObjectName(QStringLiteral("modelItem"));
        setProperty("modelId", model.id);
        setProperty("selected", selected);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        const ModelIconSpec icon = modelIcon(model.family);
        row->addWidget(
            modelIconTile(icon.icon, selected ? modelAccent() : modelTint(icon, modelAccent()), 36,
                          20, selected, this),
            0, Qt::AlignTop);

        auto* texts = new QVBoxLayout();
        texts->setSpacing(4);
        auto* name = new framework::ElidedLabel(model.name, 1, this);
        name->setObjectName(QStringLiteral("modelName"));
        QFont font = name->font();
        font.setWeight(QFont::DemiBold);
        name->setFont(font);
        if (selected) name->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(modelAccent())));
        texts->addWidget(name);
        auto* badges = new QHBoxLayout();
        badges->setSpacing(4);
        badges->addWidget(capabilityBadge("build", "Tool", model.capabilities.toolcall, this));
        badges->addWidget(
            capabilityBadge("lightbulb_outline", "推理", model.capabilities.reasoning, this));
        badges->addWidget(
            capabilityBadge("attach_file", "附件", model.capabilities.attachment, this));
        QWidget* context =
            capabilityBadge("memory", contextBadgeText(model.limit.context), true, this);
        context->setObjectName(QStringLiteral("modelContextBadge"));
        badges->addWidget(context);
        badges->addStretch(1);
        texts->addLayout(badges);
        row->addLayout(texts, 1);
        if (selected) {
            auto* check = new QLabel(this);
            check->setObjectName(QStringLiteral("modelSelectedCheck"));
            check->setPixmap(
                framework::kitIconPixmap("check_circle", modelAccent(), 22, devicePixelRatioF()));
            row->addWidget(check);
        }
        _shadow = new QGraphicsDropShadowEffect(this);
        _shadow->setBlurRadius(12);
        _shadow->setOffset(0, 2);
        _shadow->setColor(withAlpha(scheme.shadow, 0.15));
        setGraphicsEffect(_shadow);
        restyle(false);
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::HoverEnter) _hovered = true;
        if (e->type() == QEvent::HoverLeave) _hovered = false;
        const bool restyled = e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave ||
                              e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut;
        const bool handled = PickerRow::event(e);
        if (restyled) restyle(_hovered);
        return handled;
    }

private:
    void restyle(bool hovered) {
        const framework::ColorScheme& scheme = chatScheme();
        QColor background = _selected ? withAlpha(modelAccent(), 0.08) : scheme.surfaceContainerLow;
        if (hovered)
            background = _selected ? withAlpha(modelAccent(), 0.14) : scheme.surfaceContainerHigh;
        const QString border =
            hasFocus()
                ? QStringLiteral("3px solid ") + cssColor(framework::AppTheme::tokens().focusRing)
            : _selected ? QStringLiteral("2px solid ") + cssColor(modelAccent())
                        : QStringLiteral("1px solid ") +
                              cssColor(hovered ? scheme.outline : scheme.outlineVariant);
        setStyleSheet(QStringLiteral("#modelItem{background:%1;border:%2;border-radius:10px;}")
                          .arg(cssColor(background), border));
        _shadow->setEnabled(hovered || _selected);
    }

    bool _selected;
    bool _hovered = false;
    QGraphicsDropShadowEffect* _shadow;
};

}  // namespace

ModelSelectorDialog::ModelSelectorDialog(QWidget* window, const QList<Model>& models,
                                         const std::optional<QString>& selectedId)
    : QWidget(window) {
    const framework::ColorScheme& scheme = chatScheme();
    setObjectName(QStringLiteral("modelSelectorDialog"));
    setFocusPolicy(Qt::StrongFocus);
    _card = new QFrame(this);
    _card->setObjectName(QStringLiteral("modelSelectorCard"));
    // A press on the card is not a tap outside.
    _card->setAttribute(Qt::WA_NoMousePropagation);
    _card->setStyleSheet(QStringLiteral("#modelSelectorCard{background:%1;border-radius:16px;}")
                             .arg(cssColor(scheme.surface)));
    auto* column = new QVBoxLayout(_card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(12);

    auto* title = new QHBoxLayout();
    title->setSpacing(10);
    title->addWidget(modelIconTile("model_training", modelAccent(), 32, 18, false, _card));
    auto* heading = new QLabel(QStringLiteral("选择模型"), _card);
    heading->setProperty("kitRole", "dialogTitle");
    QFont font = heading->font();
    font.setPixelSize(17);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    title->addWidget(heading);
    auto* count = new QLabel(QString::number(models.size()) + QStringLiteral(" 个模型"), _card);
    count->setObjectName(QStringLiteral("modelCountBadge"));
    count->setStyleSheet(
        QStringLiteral("background:%1;color:%2;border-radius:8px;"
                       "padding:1px 8px;font-size:11px;")
            .arg(cssColor(withAlpha(modelAccent(), 0.12)), cssColor(modelAccent())));
    title->addWidget(count);
    title->addStretch(1);
    column->addLayout(title);

    QScrollArea* scroll = pickerScrollArea(_card);
    auto* body = new QWidget();
    body->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 4, 0);
    list->setSpacing(6);
    for (const auto& [providerId, group] : groupByProvider(models)) {
        auto* header = new QHBoxLayout();
        header->setSpacing(8);
        const ModelIconSpec icon = providerIcon(providerId);
        header->addWidget(
            modelIconTile(icon.icon, modelTint(icon, scheme.primary), 22, 14, false, body));
        auto* name = new QLabel(providerDisplayName(providerId), body);
        name->setObjectName(QStringLiteral("providerHeader"));
        name->setTextFormat(Qt::PlainText);
        name->setStyleSheet(
            QStringLiteral("font-weight:600;color:%1;").arg(cssColor(scheme.onSurfaceVariant)));
        header->addWidget(name, 1);
        list->addLayout(header);
        for (const Model& model : group) {
            const QString id = model.id;
            auto* item = new ModelListItem(
                model, selectedId && *selectedId == id, [this, id] { finish(id); }, body);
            _items.append(item);
            list->addWidget(item);
        }
        list->addSpacing(8);
    }
    list->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    _scroll = scroll;
    window->installEventFilter(this);
    place();
    QWidget::show();
    raise();
    // The keyboard starts on the selected model, else on the first.
    QWidget* first = _items.isEmpty() ? nullptr : _items.first();
    for (QWidget* item : _items)
        if (item->property("selected").toBool()) first = item;
    if (first) {
        first->setFocus(Qt::OtherFocusReason);
        scroll->ensureWidgetVisible(first);
    } else {
        setFocus();
    }
}

bool ModelSelectorDialog::focusNextPrevChild(bool next) {
    // Tab and the arrows stay among the rows: the window behind the scrim takes no focus.
    if (_items.isEmpty()) return true;
    const qsizetype at = _items.indexOf(focusWidget());
    const qsizetype count = _items.size();
    const qsizetype target = at < 0 ? 0 : ((at + (next ? 1 : -1)) % count + count) % count;
    _items[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    _scroll->ensureWidgetVisible(_items[target]);
    return true;
}

QCoro::Task<std::optional<QString>> ModelSelectorDialog::show(QWidget* context, QList<Model> models,
                                                              std::optional<QString> selectedId) {
    if (models.isEmpty() || !context) co_return std::nullopt;
    QPointer<ModelSelectorDialog> dialog =
        new ModelSelectorDialog(context->window(), models, selectedId);
    framework::endWith(context, dialog, [dialog] { dialog->finish(std::nullopt); });
    if (!co_await framework::signalOrGone(dialog.data(), &ModelSelectorDialog::finished))
        co_return std::nullopt;
    std::optional<QString> result = dialog->result();
    co_return result;
}

void ModelSelectorDialog::finish(std::optional<QString> id) {
    if (_done) return;
    _done = true;
    _result = std::move(id);
    hide();
    Q_EMIT finished();
    deleteLater();
}

void ModelSelectorDialog::place() {
    QWidget* window = parentWidget();
    setGeometry(window->rect());
    const int width = std::min(600 + 40, window->width() - 32);
    const int height = std::min(500 + 70, window->height() - 32);
    _card->setGeometry((window->width() - width) / 2, (window->height() - height) / 2, width,
                       height);
}

bool ModelSelectorDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void ModelSelectorDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), framework::AppTheme::tokens().kit.overlay);
}

void ModelSelectorDialog::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    finish(std::nullopt);
}

void ModelSelectorDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return finish(std::nullopt);
    QWidget::keyPressEvent(event);
}

QCoro::Task<> showNoAPIKeyDialog(QWidget* context) {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    auto* titleRow = new QWidget();
    auto* title = new QHBoxLayout(titleRow);
    title->setContentsMargins(0, 0, 0, 0);
    auto* warning = new QLabel(titleRow);
    warning->setPixmap(framework::kitIconPixmap("warning_rounded", tokens.kit.orange, 24, 2.0));
    title->addWidget(warning);
    auto* heading = new QLabel(QStringLiteral("未配置 API Key"), titleRow);
    heading->setProperty("kitRole", "dialogTitle");
    title->addWidget(heading);
    title->addStretch(1);
    auto* text =
        new QLabel(QStringLiteral("请先在 service_locator 中配置至少一个 LLM 提供商的 API Key。"));
    text->setObjectName(QStringLiteral("noApiKeyText"));
    text->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("noApiKeyOk"));
    QPointer<framework::CommonAlertDialog> dialog = new framework::CommonAlertDialog(
        text, {ok}, titleRow, context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("noApiKeyDialog"));
    dialog->setModal(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    framework::endWith(context, dialog, [dialog] { dialog->reject(); });
    dialog->open();
    if (co_await framework::signalOrGone(dialog.data(), &QDialog::finished)) dialog->deleteLater();
}

}  // namespace velmora
