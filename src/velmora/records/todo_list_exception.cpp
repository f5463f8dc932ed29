#include "velmora/records/todo_list_exception.h"

namespace velmora {

QString todoFailureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TodoListException& e) {
        return e.textForm();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace velmora
