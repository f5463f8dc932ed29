#include "devserver/endpoints/site_endpoints.h"

#include <SQLiteCpp/Statement.h>

#include <QByteArray>

#include "devserver/dev_server.h"
#include "devserver/endpoints/account_json.h"

namespace devserver {

namespace {

const QString kPicturesPrefix = QStringLiteral("/pictures/subject-");
const QByteArray kHtml = "text/html; charset=utf-8";
const QByteArray kSvg = "image/svg+xml";

QByteArray page(const QString& title, const QStringList& paragraphs) {
    QString body;
    for (const QString& p : paragraphs) body += QStringLiteral("<p>") + p + QStringLiteral("</p>");
    return (QStringLiteral("<!DOCTYPE html><html lang=\"zh\"><head><meta charset=\"utf-8\">"
                           "<title>%1</title></head><body><h1>%1</h1>%2</body></html>")
                .arg(title, body))
        .toUtf8();
}

QByteArray userAgreement() {
    return page(QStringLiteral("用户协议"),
                {QStringLiteral("本页面由开发用的替身后端提供，正式部署时由机构网站提供。"),
                 QStringLiteral("一、使用本工作站即表示你同意按研究方案采集、管理和分析研究数据。"),
                 QStringLiteral("二、账号仅限本人使用，请妥善保管密码与验证码。"),
                 QStringLiteral("三、研究数据的使用须遵守所在机构的伦理审查要求。")});
}

QByteArray privacyPolicy() {
    return page(QStringLiteral("隐私政策"),
                {QStringLiteral("本页面由开发用的替身后端提供，正式部署时由机构网站提供。"),
                 QStringLiteral("一、我们只收集完成研究任务所需的信息。"),
                 QStringLiteral("二、研究对象的数据仅在授权的研究团队内使用，不向第三方提供。"),
                 QStringLiteral("三、你可以随时申请查阅、更正或删除你的个人信息。")});
}

// A smiling face in the brand colour.
QByteArray defaultAvatar() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\" "
           "viewBox=\"0 0 96 96\">"
           "<circle cx=\"48\" cy=\"48\" r=\"48\" fill=\"#438AFF\"/>"
           "<circle cx=\"34\" cy=\"40\" r=\"6\" fill=\"#FFFFFF\"/>"
           "<circle cx=\"62\" cy=\"40\" r=\"6\" fill=\"#FFFFFF\"/>"
           "<path d=\"M28 58 Q48 78 68 58\" stroke=\"#FFFFFF\" stroke-width=\"6\" "
           "fill=\"none\" stroke-linecap=\"round\"/></svg>";
}

// The first character of the subject's name on a circle of one of the theme's tints.
QByteArray subjectPicture(qint64 id, const QString& name) {
    static const char* const tints[] = {"#438AFF", "#2BB673", "#F5A623", "#8E6CEF"};
    const char* tint = tints[id % 4];
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\" "
               "viewBox=\"0 0 96 96\"><circle cx=\"48\" cy=\"48\" r=\"48\" "
               "fill=\"%1\"/><text x=\"48\" y=\"62\" font-size=\"40\" "
               "text-anchor=\"middle\" fill=\"#FFFFFF\">%2</text></svg>")
        .arg(QLatin1String(tint), name.left(1).toHtmlEscaped())
        .toUtf8();
}

std::optional<RawReply> picture(DevDatabase& database, const QString& path) {
    if (!path.endsWith(QLatin1String(".svg"))) return std::nullopt;
    bool isNumber = false;
    const qint64 id = path.mid(kPicturesPrefix.size()).chopped(4).toLongLong(&isNumber);
    if (!isNumber || id < 0) return std::nullopt;
    SQLite::Statement q(database.db(), "SELECT name FROM research_subjects WHERE id = ?");
    q.bind(1, static_cast<int64_t>(id));
    if (!q.executeStep()) return std::nullopt;
    return RawReply{subjectPicture(id, QString::fromStdString(q.getColumn(0).getString())), kSvg};
}

void addPage(DevServer& server, const QString& path, RawReply reply) {
    server.http().addRawRoute(path, [path, reply](const DevRequest& r) -> std::optional<RawReply> {
        if (r.path != path) return std::nullopt;
        return reply;
    });
}

}  // namespace

void registerSiteEndpoints(DevServer& server) {
    for (const QString& folder : {QString(), QStringLiteral("/assist")}) {
        addPage(server, folder + QStringLiteral("/user.html"), {userAgreement(), kHtml});
        addPage(server, folder + QStringLiteral("/private.html"), {privacyPolicy(), kHtml});
    }
    addPage(server, kAvatarPath, {defaultAvatar(), kSvg});
    server.http().addRawRoute(kPicturesPrefix, [&server](const DevRequest& r) {
        return picture(server.database(), r.path);
    });
}

QString subjectPictureUrl(const DevServer& server, qint64 subjectId) {
    return server.siteUrl() + kPicturesPrefix + QString::number(subjectId) + QStringLiteral(".svg");
}

}  // namespace devserver
