#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace velmora {

struct OutputBlock;
struct OutputBuildContext;

using OutputBlockBuilder =
    std::function<QWidget*(const OutputBuildContext& context, const OutputBlock& block)>;

// The process-wide table from a block type name (lower case) to the builder of its card. The
// seven built-in builders (markdown, text, tag, table, mermaid, field, citation) are registered
// by the first lookup that finds the table empty; the table is never cleared, so a builder
// registered before that lookup keeps the built-ins out. UI thread only.
class OutputRendererRegistry {
public:
    OutputRendererRegistry() = delete;

    // The builder under `type` in lower case (not trimmed), or an empty function.
    static OutputBlockBuilder getBuilder(const QString& type);
    // Registers the built-ins when the table is empty; otherwise does nothing.
    static void initialize();
    // Stores `builder` under `type` trimmed and in lower case, replacing an earlier one. Throws
    // InvalidArgumentError on "type" when that key is empty.
    static void registerBuilder(const QString& type, OutputBlockBuilder builder);

    // The card of one block: its type name's builder, else UnknownOutputBlockWidget.
    static QWidget* build(const OutputBuildContext& context, const OutputBlock& block);

    static QHash<QString, OutputBlockBuilder>& _builders();
};

}  // namespace velmora
