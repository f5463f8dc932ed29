#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "velmora/widgets/resource/csv_preview_data.h"

class QVBoxLayout;

namespace velmora {

// A CSV text shown as a table: a summary line with the number of data rows, then the header row
// and at most `maxRows` data rows, every row filled up with empty cells to the widest row.
// An empty text shows "(空文件)"; a text that cannot be read shows "无法解析 CSV：" and the
// reason in the error colour. A text above kAsyncChars is parsed on the thread pool and shown
// when it is done; a result for content that has since been replaced is dropped. UI thread.
class CsvPreviewTable : public QWidget {
    Q_OBJECT
public:
    static constexpr qsizetype kAsyncChars = 256 * 1024;

    explicit CsvPreviewTable(QString content, int maxRows = CsvPreviewData::kMaxRows,
                             QWidget* parent = nullptr);

    // Parses again when the content differs from the shown one.
    void setContent(const QString& content);
    const QString& content() const { return _content; }

    // After a parse exactly one of the two is set; before an asynchronous parse ends, neither.
    const std::optional<CsvPreviewData>& data() const { return _data; }
    const std::optional<QString>& error() const { return _error; }

Q_SIGNALS:
    // A parse's result is shown.
    void parsed();

private:
    struct Outcome {
        std::optional<CsvPreviewData> data;
        std::optional<QString> error;
    };
    static Outcome parseOutcome(const QString& content, int maxRows);

    void parse();
    void apply(Outcome outcome);
    QWidget* buildBody();

    QString _content;
    int _maxRows;
    quint64 _generation = 0;
    std::optional<CsvPreviewData> _data;
    std::optional<QString> _error;
    QVBoxLayout* _layout = nullptr;
    QWidget* _body = nullptr;
};

}  // namespace velmora
