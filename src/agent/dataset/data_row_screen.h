#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "framework/models/page_result.h"
#include "models/dataset/dwd_chunk_jsonl.h"
#include "models/dataset/studio_dataset.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace framework {
class Paginator;
}
namespace models {
class DatasetApi;
class RagApi;
}  // namespace models

namespace agent {

// The rows the server stores for one dataset, 20 a page, each a question bubble (input) and an
// answer bubble (output; only the input, left, when the output is empty); a stored row that is
// no retrieval chunk shows "未知数据结构". "添加数据" opens the data console of the dataset and
// "刷新" loads page 1 again. The search row is shown but not wired: what it would match is not
// settled. A failed page load keeps the page shown before. UI thread only.
class DataRowScreen : public QWidget {
    Q_OBJECT

public:
    DataRowScreen(qint64 datasetId, std::shared_ptr<models::DatasetApi> datasetApi,
                  std::shared_ptr<models::RagApi> ragApi, QWidget* parent = nullptr);

    const std::optional<models::StudioDataset>& dataset() const { return _dataset; }
    const std::optional<framework::PageResult<models::DwdChunkJsonl>>& page() const {
        return _page;
    }
    // Loads page `page` (from 1); nothing before the dataset has loaded.
    void loadPage(qint64 page);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    qint64 _datasetId;
    std::shared_ptr<models::DatasetApi> _datasetApi;
    std::shared_ptr<models::RagApi> _ragApi;
    std::optional<models::StudioDataset> _dataset;
    std::optional<framework::PageResult<models::DwdChunkJsonl>> _page;
    bool _loaded = false;

    QLabel* _title = nullptr;
    QLabel* _empty = nullptr;
    QWidget* _content = nullptr;
    QVBoxLayout* _rows = nullptr;
    QLineEdit* _search = nullptr;
    framework::Paginator* _paginator = nullptr;
};

}  // namespace agent
