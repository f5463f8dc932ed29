#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace devserver {

// One part of a multipart/form-data body.
struct FormPart {
    QString name;
    std::optional<QString> fileName;  // set for a file part
    QByteArray contentType;
    QByteArray body;
};

// Splits a multipart/form-data body by the boundary named in its Content-Type header; nullopt
// when the header names no boundary or the body is not framed by it.
std::optional<QList<FormPart>> parseMultipartForm(const QByteArray& contentType,
                                                  const QByteArray& body);

}  // namespace devserver
