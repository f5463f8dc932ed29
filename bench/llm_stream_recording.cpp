#include "llm_stream_recording.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "devserver/dev_server.h"

namespace bench_support {

QList<QByteArray> answerPayloads(qsizetype targetBytes) {
    const QByteArray content =
        R"({"id":"c1","object":"chat.completion.chunk","choices":[{"index":0,"delta":{"content":"根据受试者的睡眠与心率变异性数据，建议)";
    const QByteArray reasoning =
        R"({"id":"c1","object":"chat.completion.chunk","choices":[{"index":0,"delta":{"reasoning_content":"先比较两组的基线差异，再看干预后的变化"}}]})";
    const QList<QByteArray> toolCall = {
        R"({"id":"c1","choices":[{"index":0,"delta":{"tool_calls":[{"index":0,"id":"call_1","function":{"name":"read_file","arguments":""}}]}}]})",
        R"({"id":"c1","choices":[{"index":0,"delta":{"tool_calls":[{"index":0,"function":{"arguments":"{\"path\":\"workspace://数据/"}}]}}]})",
        R"({"id":"c1","choices":[{"index":0,"delta":{"tool_calls":[{"index":0,"function":{"arguments":"睡眠.csv\"}"}}]}}]})",
    };
    QList<QByteArray> payloads;
    qsizetype size = 0;
    for (int turn = 0; size < targetBytes; ++turn) {
        QList<QByteArray> step;
        if (turn % 10 == 9) {
            step = toolCall;
        } else if (turn % 3 == 0) {
            step = {reasoning};
        } else {
            step = {content + QByteArray::number(turn) + R"(。"}}]})"};
        }
        for (const QByteArray& payload : step) {
            payloads.append(payload);
            size += payload.size() + 8;
        }
    }
    return payloads;
}

QByteArray recordStream(devserver::DevServer& server, const QList<QByteArray>& payloads) {
    server.llm().script(QStringLiteral("/llm/record"), devserver::LlmReply::events(payloads));
    QNetworkAccessManager network;
    QNetworkRequest request(
        QUrl(server.siteUrl() + QStringLiteral("/llm/record/v1/chat/completions")));
    request.setRawHeader("Authorization", "Bearer " + server.llm().apiKey().toUtf8());
    request.setRawHeader("Content-Type", "application/json");
    QNetworkReply* reply = network.post(request, QByteArray(R"({"stream":true})"));
    QByteArray body;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] { body += reply->readAll(); });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    body += reply->readAll();
    reply->deleteLater();
    return body;
}

}  // namespace bench_support
