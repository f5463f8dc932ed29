#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "velmora/core/office/office_exception.h"
#include "velmora/core/worker_thread.h"

namespace velmora {

// What the three Office readers share: reading a file's bytes and running a parse on a worker
// thread, with the failures the readers report.
class OfficeReader {
protected:
    // The file's bytes; OfficeFileException "File not found" (with the path) when no file is
    // there.
    static QByteArray readFileBytes(const QString& path);

    // Runs `parse` on a worker thread. An OfficeFileException passes through; any other
    // failure becomes OfficeFileException `failureMessage` with the path and the cause.
    template <class Content>
    static QCoro::Task<Content> parseOnWorker(std::function<Content()> parse,
                                              QString failureMessage, QString path) {
        struct Outcome {
            std::optional<Content> content;
            std::exception_ptr error;
        };
        auto work = [parse = std::move(parse), failureMessage, path]() {
            Outcome outcome;
            try {
                outcome.content = parse();
            } catch (const OfficeFileException&) {
                outcome.error = std::current_exception();
            } catch (const std::exception& e) {
                outcome.error = std::make_exception_ptr(
                    OfficeFileException(failureMessage, path, QString::fromUtf8(e.what())));
            }
            return outcome;
        };
        Outcome outcome = co_await runOnWorker(std::move(work));
        if (outcome.error) std::rethrow_exception(outcome.error);
        co_return std::move(*outcome.content);
    }
};

}  // namespace velmora
