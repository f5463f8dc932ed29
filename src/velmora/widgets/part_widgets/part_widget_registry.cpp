#include "velmora/widgets/part_widgets/part_widget_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/core/json/json_text_form.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/part_widgets/file_part_widget.h"
#include "velmora/widgets/parts/message_part.h"

namespace velmora {

QHash<QString, PartWidgetBuilder>& PartWidgetRegistry::_builders() {
    static QHash<QString, PartWidgetBuilder> builders;
    return builders;
}

void PartWidgetRegistry::initialize() {
    if (!_builders().isEmpty()) return;
    const PartWidgetBuilder noView = [](const PartBuildContext&, const MessagePart&) -> QWidget* {
        return nullptr;
    };
    registerBuilder(QStringLiteral("text"), noView);
    registerBuilder(QStringLiteral("reasoning"), noView);
    registerBuilder(QStringLiteral("tool"), noView);
    registerBuilder(QStringLiteral("skill"),
                    [](const PartBuildContext&, const MessagePart& part) -> QWidget* {
                        const auto* skill = dynamic_cast<const SkillPart*>(&part);
                        return skill ? new SkillPartWidget(*skill) : nullptr;
                    });
    registerBuilder(
        QStringLiteral("file"),
        [](const PartBuildContext& context, const MessagePart& part) -> QWidget* {
            const auto* file = dynamic_cast<const FilePart*>(&part);
            return file ? new FilePartWidget(*file, context.roots, context.previewOpener) : nullptr;
        });
    registerBuilder(QStringLiteral("diff"), noView);
    registerBuilder(QStringLiteral("snapshot"), noView);
    registerBuilder(QStringLiteral("agent"), noView);
    registerBuilder(QStringLiteral("subtask"), noView);
    registerBuilder(QStringLiteral("retry"), noView);
    registerBuilder(QStringLiteral("question"), noView);
    qCDebug(lcVelmoraWidgets).noquote()
        << QStringLiteral("✅ PartWidgetRegistry initialized with %1 types").arg(_builders().size());
}

void PartWidgetRegistry::registerBuilder(const QString& type, PartWidgetBuilder builder) {
    _builders().insert(type, std::move(builder));
    qCDebug(lcVelmoraWidgets).noquote()
        << QStringLiteral("✅ Registered Part widget for type: ") + type;
}

PartWidgetBuilder PartWidgetRegistry::getBuilder(const QString& type) {
    return _builders().value(type);
}

QWidget* PartWidgetRegistry::build(const PartBuildContext& context, const MessagePart& part) {
    if (_builders().isEmpty()) initialize();
    const PartWidgetBuilder builder = getBuilder(part.type);
    QWidget* view = builder ? builder(context, part) : nullptr;
    return view ? view : _buildUnknownPart(part);
}

QWidget* PartWidgetRegistry::_buildUnknownPart(const MessagePart& part) {
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("unknownPart"));
    card->setStyleSheet(
        QStringLiteral("#unknownPart { border: 1px solid %1; border-radius: 12px; }")
            .arg(scheme.outlineVariant.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(card);
    auto* icon = new QLabel(card);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("help_outline"), scheme.error, 20,
                                             card->devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(card);
    title->setTextFormat(Qt::PlainText);
    title->setText(QStringLiteral("Unknown Part Type: ") + part.type);
    texts->addWidget(title);
    if (part.metadata && !part.metadata->is_null()) {
        auto* metadata = new QLabel(card);
        metadata->setTextFormat(Qt::PlainText);
        metadata->setWordWrap(true);
        metadata->setText(QStringLiteral("Metadata: ") + framework::json::textForm(*part.metadata));
        QFont f = metadata->font();
        f.setItalic(true);
        f.setPixelSize(11);
        metadata->setFont(f);
        texts->addWidget(metadata);
    }
    row->addLayout(texts, 1);
    return card;
}

}  // namespace velmora
