#include "velmora/widgets/harness/suite/suite_import_state.h"

namespace velmora::suite_import {

SuiteImportDialogState::SuiteImportDialogState(qint64 product, QString layer,
                                               models::HarnessApi& harnessApi)
    : _product(product), _layer(std::move(layer)), _harnessApi(harnessApi) {}

void SuiteImportDialogState::update(const std::function<void(SuiteImportFields&)>& change) {
    change(_fields);
    Q_EMIT changed();
}

}  // namespace velmora::suite_import
