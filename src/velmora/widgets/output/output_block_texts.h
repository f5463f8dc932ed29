#pragma once

#include <QString>

namespace velmora {

struct OutputBlock;

// The texts the output block cards show and copy. Pure functions of the block; none fails.

// The raw type text when the block has one, else the name of its kind ("table", "unknown").
QString outputBlockTypeNameOf(const OutputBlock& block);
// A value as a table cell or field shows it: the empty text for none or null, a text as
// itself, anything else its text form.
QString outputCellText(const OutputBlock& block, const QString& column, qsizetype row);
QString outputFieldValueText(const OutputBlock& block);
// The column names joined by tabs, then one line per row of its cells by those columns.
QString outputTableCopyText(const OutputBlock& block);
// The content, and with references two line feeds, "来源：" and the references by ", ".
QString outputCitationCopyText(const OutputBlock& block);
// The block's own JSON (its whole object for an unknown block), indented by two spaces.
QString outputUnknownJsonText(const OutputBlock& block);
// The label when it has a character, else "追问方向".
QString outputTagTitle(const OutputBlock& block);
// The label, else the key, else "字段".
QString outputFieldTitle(const OutputBlock& block);

}  // namespace velmora
