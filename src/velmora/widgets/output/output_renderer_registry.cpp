#include "velmora/widgets/output/output_renderer_registry.h"

#include "velmora/core/provider/providers/provider_errors.h"
#include "velmora/widgets/output/output_block_texts.h"
#include "velmora/widgets/output/output_block_widgets.h"

namespace velmora {

QHash<QString, OutputBlockBuilder>& OutputRendererRegistry::_builders() {
    static QHash<QString, OutputBlockBuilder> builders;
    return builders;
}

void OutputRendererRegistry::initialize() {
    if (!_builders().isEmpty()) return;
    const auto simple = [](auto tag) -> OutputBlockBuilder {
        using Widget = typename decltype(tag)::type;
        return [](const OutputBuildContext&, const OutputBlock& block) -> QWidget* {
            return new Widget(block);
        };
    };
    const auto withContext = [](auto tag) -> OutputBlockBuilder {
        using Widget = typename decltype(tag)::type;
        return [](const OutputBuildContext& context, const OutputBlock& block) -> QWidget* {
            return new Widget(block, context);
        };
    };
    registerBuilder(QStringLiteral("markdown"),
                    simple(std::type_identity<MarkdownOutputBlockWidget>{}));
    registerBuilder(QStringLiteral("text"), simple(std::type_identity<TextOutputBlockWidget>{}));
    registerBuilder(QStringLiteral("tag"), simple(std::type_identity<TagOutputBlockWidget>{}));
    registerBuilder(QStringLiteral("table"),
                    withContext(std::type_identity<TableOutputBlockWidget>{}));
    registerBuilder(QStringLiteral("mermaid"),
                    simple(std::type_identity<MermaidOutputBlockWidget>{}));
    registerBuilder(QStringLiteral("field"),
                    withContext(std::type_identity<FieldOutputBlockWidget>{}));
    registerBuilder(QStringLiteral("citation"),
                    simple(std::type_identity<CitationOutputBlockWidget>{}));
}

void OutputRendererRegistry::registerBuilder(const QString& type, OutputBlockBuilder builder) {
    const QString key = type.trimmed().toLower();
    if (key.isEmpty())
        throw InvalidArgumentError(QStringLiteral("type"),
                                   QStringLiteral("\"%1\" must not be empty").arg(type));
    _builders().insert(key, std::move(builder));
}

OutputBlockBuilder OutputRendererRegistry::getBuilder(const QString& type) {
    if (_builders().isEmpty()) initialize();
    return _builders().value(type.toLower());
}

QWidget* OutputRendererRegistry::build(const OutputBuildContext& context,
                                       const OutputBlock& block) {
    const OutputBlockBuilder builder = getBuilder(outputBlockTypeNameOf(block));
    if (builder) return builder(context, block);
    return new UnknownOutputBlockWidget(block);
}

}  // namespace velmora
