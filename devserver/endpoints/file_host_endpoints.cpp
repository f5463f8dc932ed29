#include "devserver/endpoints/file_host_endpoints.h"

#include <QByteArray>
#include <QList>

#include "devserver/dev_server.h"

namespace devserver {

namespace {

const QString kPublicPrefix = QStringLiteral("/public/");

// A one-page PDF written by hand (the stand-in runs without a GUI, so no painter): the page
// carries one line of text in a base font.
QByteArray manualPdf() {
    const QByteArray content = "BT /F1 24 Tf 72 720 Td (Research workstation user manual) Tj ET";
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
            "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets) {
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The tenant's logo that subject pickers and headers show as a subject's picture: a white "M"
// on a disc of the brand colour.
QByteArray tenantLogo() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\" "
           "viewBox=\"0 0 96 96\"><circle cx=\"48\" cy=\"48\" r=\"48\" fill=\"#438AFF\"/>"
           "<path d=\"M28 66 V32 L48 52 L68 32 V66\" fill=\"none\" stroke=\"#FFFFFF\" "
           "stroke-width=\"8\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/></svg>";
}

}  // namespace

void registerFileHostEndpoints(DevServer& server) {
    server.http().addRawRoute(kPublicPrefix, [](const DevRequest& r) -> std::optional<RawReply> {
        if (r.path == kPublicPrefix + QStringLiteral("logo.svg")) {
            return RawReply{tenantLogo(), "image/svg+xml"};
        }
        if (r.path != kPublicPrefix + QStringLiteral("user_manual_research_v0829.pdf")) {
            return std::nullopt;
        }
        static const QByteArray pdf = manualPdf();
        return RawReply{pdf, "application/pdf"};
    });
}

}  // namespace devserver
