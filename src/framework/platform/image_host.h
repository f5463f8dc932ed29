#pragma once

#include <QString>

namespace framework {

// Rewrites an image address that still points at a retired image host: when it contains the
// first retired host name, every occurrence of it becomes the current host name; otherwise the
// same for the second. The three host names are the deployment settings "image_host_retired_1",
// "image_host_retired_2" and "image_host"; an unset host name changes nothing.
QString replaceRetiredImageHost(const QString& url);

}  // namespace framework
