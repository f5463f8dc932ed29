#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "models/dataset/studio_dataset.h"

namespace models {
class DatasetApi;
}

namespace agent {

// A picker of studio datasets by code: every dataset as a studio dataset card, 300 wide in a
// wrapping flow, whose button reads "移除" for a chosen code and "添加" otherwise. A press
// removes the code's first occurrence or appends it, and reports the codes joined by ",".
// The initial codes are the given text split at ","; the datasets load after the first frame
// (a failed load leaves no cards and the selection as it was). UI thread only.
class DatasetEditWidget : public QWidget {
    Q_OBJECT

public:
    DatasetEditWidget(std::shared_ptr<models::DatasetApi> api, const QString& initialCodes,
                      std::function<void(const QString&)> onChanged, QWidget* parent = nullptr);

    const QStringList& selectedCodes() const { return _selected; }
    const QList<models::StudioDataset>& datasets() const { return _datasets; }
    void toggle(const QString& code);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    std::shared_ptr<models::DatasetApi> _api;
    std::function<void(const QString&)> _onChanged;
    QList<models::StudioDataset> _datasets;
    QStringList _selected;
    bool _loaded = false;
    QWidget* _flowBox = nullptr;
};

}  // namespace agent
