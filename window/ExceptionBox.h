#pragma once
// The application's standard error box for an exception that nothing else handled.

#include <exception>
#include <string>

namespace window {

// The box's text for an exception's message: a full stop follows a message whose last character
// sorts after "." (its first byte, for a double-byte character); an empty message stays empty.
std::string ExceptionBoxText(const std::string& message);

// Shows the exception modally: its message (an exception of unknown kind shows none), the
// application's title as the caption, an error icon and an OK button.
void ShowException(const std::exception_ptr& exception);

// Runs `handler`; an exception escaping it is shown and goes no further. True when none escaped.
template <typename Handler> bool ShowingExceptions(Handler&& handler) {
    try {
        handler();
        return true;
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

} // namespace window
