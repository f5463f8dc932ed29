#pragma once

#include <QWidget>
#include <functional>

#include "models/dataset/dataset_message.h"

namespace agent {

// The console's three sheets (in-window bottom sheets). Each returns at once and reports
// through its callback; the close icon closes a sheet without a result. Input checks answer
// with a toast and leave the sheet open. UI thread.

// "文本分片": separator, minimum and maximum length; "转换" hands over the file texts cut into
// pre-training rows (see chunkFileTexts).
void convertText(QWidget* context, models::DatasetRows rows,
                 std::function<void(models::DatasetRows)> onDone);
// "导出数据集": the row count (-1 or 0 for all) and the file form (1 JSON, 2 JSONL).
void randomExport(QWidget* context, std::function<void(qint64 count, int form)> onDone);
// "重写数据集": the rewrite panel over the rows of the given format.
void dataRewrite(QWidget* context, qint64 dataType, models::DatasetRows rows,
                 std::function<void(models::DatasetRows)> onDone);

// The rewrite panel: one entry card per field the format offers (label, text field, "全部"),
// then "写入", which writes the entries into the rows in place and calls onWrite, then
// onClose; "暂不支持的数据类型" for a format without entries.
class SimpleRewritePanel : public QWidget {
    Q_OBJECT

public:
    SimpleRewritePanel(qint64 dataType, models::DatasetRows rows,
                       std::function<void(models::DatasetRows)> onWrite,
                       std::function<void()> onClose, QWidget* parent = nullptr);
};

}  // namespace agent
