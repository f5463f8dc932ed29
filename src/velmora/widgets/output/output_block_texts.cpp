#include "velmora/widgets/output/output_block_texts.h"

#include <QStringList>

#include "framework/core/json/value_text.h"
#include "velmora/core/output/output_envelope.h"

namespace velmora {

namespace {

QString jsonCellText(const framework::Json* value) {
    if (!value || value->is_null()) return {};
    return framework::json::valueText(*value);
}

}  // namespace

QString outputBlockTypeNameOf(const OutputBlock& block) {
    return block.rawType ? *block.rawType : outputBlockTypeName(block.type);
}

QString outputCellText(const OutputBlock& block, const QString& column, qsizetype row) {
    if (row < 0 || row >= block.rows.size()) return {};
    const framework::Json& map = block.rows[row];
    if (!map.is_object()) return {};
    const auto found = map.find(column.toStdString());
    return found == map.end() ? QString() : jsonCellText(&*found);
}

QString outputFieldValueText(const OutputBlock& block) {
    return jsonCellText(block.value ? &*block.value : nullptr);
}

QString outputTableCopyText(const OutputBlock& block) {
    QStringList lines{QStringList(block.columns).join(u'\t')};
    for (qsizetype r = 0; r < block.rows.size(); ++r) {
        QStringList cells;
        for (const QString& column : block.columns) cells.append(outputCellText(block, column, r));
        lines.append(cells.join(u'\t'));
    }
    return lines.join(u'\n');
}

QString outputCitationCopyText(const OutputBlock& block) {
    const QString content = block.content.value_or(QString());
    if (block.sourceRefs.isEmpty()) return content;
    return content + QStringLiteral("\n\n来源：") + QStringList(block.sourceRefs).join(u", ");
}

QString outputUnknownJsonText(const OutputBlock& block) {
    const framework::Json json = block.extra ? *block.extra : block.toJson();
    return QString::fromStdString(json.dump(2));
}

QString outputTagTitle(const OutputBlock& block) {
    return block.label && !block.label->isEmpty() ? *block.label : QStringLiteral("追问方向");
}

QString outputFieldTitle(const OutputBlock& block) {
    if (block.label) return *block.label;
    if (block.key) return *block.key;
    return QStringLiteral("字段");
}

}  // namespace velmora
