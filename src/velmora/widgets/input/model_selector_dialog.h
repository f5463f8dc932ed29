#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "velmora/core/provider/models/model.h"

class QScrollArea;

namespace velmora {

// The model picker: a modal card over the window (an in-window overlay with a scrim, so the
// focus stays in the window) titled "选择模型" with the count of models, listing them grouped
// by provider (ids ascending), each row with its capability badges and context window, the
// selected one marked. A tap on a row, or Enter or Space on the focused row, closes it with that
// model's id; a tap on the scrim or Escape closes it without one. The focus starts on the
// selected row (else the first) and Tab, Up and Down move it among the rows only. It deletes
// itself once closed. UI thread.
class ModelSelectorDialog : public QWidget {
    Q_OBJECT
public:
    // Completes with the chosen id, or none when the dialog was dismissed, `models` is empty or
    // `context` went away.
    static QCoro::Task<std::optional<QString>> show(QWidget* context, QList<Model> models,
                                                    std::optional<QString> selectedId);

    const std::optional<QString>& result() const { return _result; }
    // Closes it with `id` (none: dismissed).
    void finish(std::optional<QString> id);

Q_SIGNALS:
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ModelSelectorDialog(QWidget* window, const QList<Model>& models,
                        const std::optional<QString>& selectedId);
    void place();

    QWidget* _card = nullptr;
    QScrollArea* _scroll = nullptr;
    QList<QWidget*> _items;
    std::optional<QString> _result;
    bool _done = false;
};

// The alert shown when no provider holds an API key: "未配置 API Key" with one "确定" button.
// Completes when it is closed.
QCoro::Task<> showNoAPIKeyDialog(QWidget* context);

}  // namespace velmora
