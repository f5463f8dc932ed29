#pragma once

#include <QList>
#include <QString>

#include "models/dataset/dataset_message.h"

namespace agent {

// One field the rewrite panel sets in many rows: overwritten everywhere when `all` is on, else
// only filled where it is empty.
struct RewriteInfo {
    QString label;
    QString key;
    QString value;
    bool all = false;
};

// The entries the panel offers for a format: "来源" (`source`, all on) for retrieval chunks, none
// for any other format.
QList<RewriteInfo> rewriteEntriesFor(qint64 dataType);
// Writes the entries into the retrieval chunks among the rows, in place; an empty value
// changes nothing.
void applyRewrite(const QList<RewriteInfo>& entries, const models::DatasetRows& rows);

}  // namespace agent
