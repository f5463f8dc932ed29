#include "devserver/endpoints/app_endpoints.h"

#include <SQLiteCpp/Statement.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QUrl>
#include <QtEndian>
#include <cmath>

#include "devserver/dev_server.h"
#include "devserver/dev_settings.h"
#include "devserver/endpoints/account_json.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/multipart_form.h"

namespace devserver {

namespace {

const QString kFilesPrefix = QStringLiteral("/files/");
const QString kUploadPaths[] = {QStringLiteral("/workbench/uploadSubjectAudio"),
                                QStringLiteral("/workbench/uploadSubjectPicture")};

const FormPart* findFormPart(const QList<FormPart>& parts, const QString& name) {
    for (const FormPart& part : parts) {
        if (part.name == name) return &part;
    }
    return nullptr;
}

QString requireFormText(const QList<FormPart>& parts, const QString& name) {
    const FormPart* part = findFormPart(parts, name);
    if (!part || part->fileName) throw EnvelopeError(400, QStringLiteral("参数错误: ") + name);
    return QString::fromUtf8(part->body);
}

// The upload form: "file" (the file), "fileName", "path" and "Content-Type" as text fields.
Json storeUpload(DevServer& server, const DevRequest& r) {
    const std::optional<QList<FormPart>> parts =
        parseMultipartForm(r.header("Content-Type"), r.rawBody);
    if (!parts) throw EnvelopeError(400, QStringLiteral("参数错误: 不是表单"));
    const FormPart* file = findFormPart(*parts, QStringLiteral("file"));
    if (!file || !file->fileName) throw EnvelopeError(400, QStringLiteral("参数错误: file"));
    const QString fileName = requireFormText(*parts, QStringLiteral("fileName"));
    requireFormText(*parts, QStringLiteral("path"));
    if (requireFormText(*parts, QStringLiteral("Content-Type")) !=
        QLatin1String("multipart/form-data")) {
        throw EnvelopeError(400, QStringLiteral("参数错误: Content-Type"));
    }
    // An empty recording has no speech to transcribe: the reply names no record.
    if (r.path.contains(kUploadPaths[0]) && file->body.isEmpty()) {
        Json data;
        data["url"] = "";
        data["text"] = "未识别到语音内容";
        data["jobId"] = "";
        data["recordId"] = 0;
        data["resId"] = 0;
        data["resName"] = fileName;
        data["status"] = 0;
        return ok(data);
    }
    SQLite::Statement insert(server.database().db(),
                             "INSERT INTO uploads (account_id, name, content) VALUES (?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(*r.accountId));
    insert.bind(2, fileName.toStdString());
    insert.bind(3, file->body.constData(), static_cast<int>(file->body.size()));
    insert.exec();
    const qint64 id = server.database().db().getLastInsertRowid();
    Json data;
    data["url"] = QStringLiteral("http://127.0.0.1:%1%2%3/%4")
                      .arg(server.httpPort())
                      .arg(kFilesPrefix)
                      .arg(id)
                      .arg(QString::fromLatin1(QUrl::toPercentEncoding(fileName)));
    data["text"] = "";
    data["jobId"] = "";
    data["recordId"] = id;
    data["resId"] = id;
    data["resName"] = fileName;
    data["status"] = 1;
    return ok(data);
}

// Object keys of subjects' drawings: "htp/drawing.png" is served, every other "htp/" key is
// missing (404).
const QString kDrawingKeyPrefix = QStringLiteral("htp/");
const QString kDemoDrawingKey = QStringLiteral("htp/drawing.png");

QByteArray demoDrawingPng() {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 3));
    p.drawRect(40, 150, 120, 100);
    p.drawPolyline(QPolygon({{30, 150}, {100, 80}, {170, 150}}));
    p.drawLine(250, 250, 250, 170);
    p.drawEllipse(QPoint(250, 140), 40, 40);
    p.drawEllipse(QPoint(340, 170), 12, 12);
    p.drawLine(340, 182, 340, 230);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray toneWav() {
    constexpr int kRate = 16000;
    QByteArray samples(kRate * 2, Qt::Uninitialized);
    for (int i = 0; i < kRate; ++i) {
        const auto v = qint16(8000 * std::sin(2 * M_PI * 440.0 * i / kRate));
        qToLittleEndian(v, samples.data() + 2 * i);
    }
    QByteArray wav("RIFF");
    const auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    const auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    u32(quint32(36 + samples.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(samples.size()));
    return wav + samples;
}

// One page with one line of text; the cross-reference offsets are computed as it is written.
QByteArray consentPdf() {
    const QByteArray stream = "BT /F1 24 Tf 72 720 Td (Consent form - demo) Tj ET";
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream +
            "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray pdf("%PDF-1.4\n");
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) {
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Two 2 × 2 frames, red then blue, a tenth of a second each, looping.
QByteArray loopGif() {
    return QByteArray::fromHex(
        "47494638396102000200810000ff00000000ffffffff00000021ff0b4e45545343415045322e3003010000"
        "0021f904000a0000002c00000000020002000002040441102c0021f904000a0000002c0000000002000200"
        "0002040cc3302c003b");
}

// The demo media below "/files/demo/": "tone.wav" (one second of 440 Hz, 16 kHz mono),
// "consent.pdf" (one page), "loop.gif" (two frames, looping) and, when the demo media folder
// holds it, "relax.webm"; none for any other name.
std::optional<RawReply> demoMedia(const DevSettings& settings, const QString& name) {
    if (name == QLatin1String("relax.webm")) {
        if (settings.demoMediaDir.isEmpty()) return std::nullopt;
        QFile video(settings.demoMediaDir + QStringLiteral("/relax.webm"));
        if (!video.open(QIODevice::ReadOnly)) return std::nullopt;
        return RawReply{video.readAll(), "video/webm"};
    }
    if (name == QLatin1String("tone.wav")) return RawReply{toneWav(), "audio/wav"};
    if (name == QLatin1String("consent.pdf")) return RawReply{consentPdf(), "application/pdf"};
    if (name == QLatin1String("loop.gif")) return RawReply{loopGif(), "image/gif"};
    return std::nullopt;
}

// "/files/<id>/<name>": the bytes of an earlier upload; "/files/htp/…": a seeded drawing.
std::optional<RawReply> readUpload(DevDatabase& database, const QString& path) {
    if (path.mid(kFilesPrefix.size()) == kDemoDrawingKey)
        return RawReply{demoDrawingPng(), "image/png"};
    bool isNumber = false;
    const qint64 id =
        path.mid(kFilesPrefix.size()).section(QLatin1Char('/'), 0, 0).toLongLong(&isNumber);
    if (!isNumber) return std::nullopt;
    SQLite::Statement q(database.db(), "SELECT content FROM uploads WHERE id = ?");
    q.bind(1, static_cast<int64_t>(id));
    if (!q.executeStep()) return std::nullopt;
    const SQLite::Column content = q.getColumn(0);
    return RawReply{QByteArray(static_cast<const char*>(content.getBlob()), content.getBytes())};
}

}  // namespace

void registerAppEndpoints(DevServer& server) {
    server.database().db().exec(
        "CREATE TABLE IF NOT EXISTS uploads (id INTEGER PRIMARY KEY, account_id INTEGER, "
        "  name TEXT, content BLOB)");

    server.addEndpoint("/item/checkUpgrade", [](const DevRequest& r) {
        bodyInt(r, "versionCode");
        if (!isAccountAppCode(bodyString(r, "appCode"))) {
            throw EnvelopeError(406, QStringLiteral("应用不存在"));
        }
        bodyInt(r, "platform");
        Json data;
        data["code"] = 200;
        data["msg"] = "已是最新版本";
        data["updateStatus"] = 0;
        data["versionCode"] = 51;
        data["versionName"] = "1.0.51";
        data["modifyContent"] = "";
        data["uploadTime"] = "";
        data["size"] = 0;
        data["md5"] = "";
        data["downloadUrl"] = "";
        return ok(data);
    });

    // The body is the caller's own encoded text; the path is derived from it. A drawing key
    // answers the address of its file.
    server.addEndpoint("/user/getOssFilePath", [&server](const DevRequest& r) {
        const QString key = QString::fromUtf8(r.rawBody);
        if (key.startsWith(kDrawingKeyPrefix) && !key.contains(QStringLiteral(".."))) {
            return ok(QStringLiteral("http://127.0.0.1:%1%2%3")
                          .arg(server.httpPort())
                          .arg(kFilesPrefix, key));
        }
        const QByteArray digest =
            QCryptographicHash::hash(r.rawBody, QCryptographicHash::Sha1).toHex().left(16);
        return ok(QStringLiteral("oss/%1/%2").arg(*r.accountId).arg(QString::fromLatin1(digest)));
    });

    for (const QString& path : kUploadPaths) {
        server.addEndpoint(path, [&server](const DevRequest& r) { return storeUpload(server, r); });
        // The subject uploads name the environment and the record below the path.
        server.addUploadEndpoint(path + QStringLiteral("/{path}"), [&server](const DevRequest& r) {
            if (r.pathSegments.size() != 2)
                throw EnvelopeError(400, QStringLiteral("参数错误: 路径"));
            bool isNumber = false;
            const qint64 record = r.pathSegments[1].toLongLong(&isNumber);
            if (!isNumber) throw EnvelopeError(400, QStringLiteral("参数错误: 路径"));
            // The reply names the file record the upload belongs to; parsing has started (2).
            // An empty recording's answer names no record and stays as it is.
            Json reply = storeUpload(server, r);
            if (reply["data"]["recordId"] == 0) return reply;
            reply["data"]["recordId"] = record;
            reply["data"]["resId"] = record;
            reply["data"]["status"] = 2;
            return reply;
        });
    }
    server.http().addRawRoute(kFilesPrefix, [&server](const DevRequest& r) {
        const QString demo = kFilesPrefix + QStringLiteral("demo/");
        if (r.path.startsWith(demo)) return demoMedia(server.settings(), r.path.mid(demo.size()));
        return readUpload(server.database(), r.path);
    });
}

}  // namespace devserver
