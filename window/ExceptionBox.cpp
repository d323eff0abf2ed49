/*
 * Builds and shows the error box for an exception: its standard message, closed with a full stop
 * where the last Shift-JIS character calls for one, converted to Unicode and shown over the active
 * window.
 */
#include "window/ExceptionBox.h"

#include "window/MessageBoxes.h"
#include "window/ShiftJis.h"

#include <QApplication>

namespace window {
namespace {

std::string MessageOf(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return {};
    }
}

// Steps character by character so that a trail byte is never taken for the last character; for
// "ab" followed by one double-byte pair it returns 2.
std::size_t LastCharacterStart(const std::string& text) {
    std::size_t last = 0;
    for (std::size_t position = 0; position < text.size(); position += ShiftJisCharLength(text, position)) {
        last = position;
    }
    return last;
}

} // namespace

std::string ExceptionBoxText(const std::string& message) {
    if (message.empty()) {
        return message;
    }
    const auto lastLead = static_cast<unsigned char>(message[LastCharacterStart(message)]);
    // A message ending in "." or "!" stays as it is, since both bytes sort at or below "."; one
    // ending in a letter gets the full stop.
    return lastLead > static_cast<unsigned char>('.') ? message + '.' : message;
}

void ShowException(const std::exception_ptr& exception) {
    if (!exception) {
        return;
    }
    ShowPlainMessageBox(QMessageBox::Critical, ApplicationTitleText(),
                        FromShiftJis(ExceptionBoxText(MessageOf(exception))), QMessageBox::Ok,
                        QApplication::activeWindow());
}

} // namespace window
