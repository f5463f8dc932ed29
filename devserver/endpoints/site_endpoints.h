#pragma once

#include <QString>
#include <QtGlobal>

namespace devserver {

class DevServer;

// The product's web site as the client reaches it: the user agreement and privacy policy pages
// (the in-hospital paths "/user.html", "/private.html" and the cloud paths below "/assist/"),
// the avatar every account points at (kAvatarPath) and one picture per seeded subject below
// "/pictures/". Pictures are small SVGs drawn here.
void registerSiteEndpoints(DevServer& server);

// The address of a subject's picture on this server.
QString subjectPictureUrl(const DevServer& server, qint64 subjectId);

}  // namespace devserver
