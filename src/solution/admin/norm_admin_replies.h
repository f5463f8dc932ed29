#pragma once

#include <QList>

#include "solution/admin/norm_admin_records.h"

namespace solution {

// The readers of the administration replies; they throw what SolutionAdminRepository names.
namespace admin_replies {
SolutionPage<NormAdminRecord> normPage(const Json& reply);
NormAdminRecord norm(const Json& reply);
QList<ConfigurationCapability> capabilities(const Json& reply);
}  // namespace admin_replies

}  // namespace solution
