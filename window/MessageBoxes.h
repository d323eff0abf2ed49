#pragma once
// Modal message boxes whose text is always shown as plain text: a message that happens to look like
// markup ("<b>") shows as typed.

#include <QMessageBox>
#include <QString>

namespace window {

// The application's title, the caption of its message boxes. It comes from the executable's file name,
// whose bytes are the file system's (UTF-8 on a usual Linux system), not the program's Shift-JIS.
QString ApplicationTitleText();

QMessageBox::StandardButton ShowPlainMessageBox(QMessageBox::Icon icon, const QString& caption,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QWidget* parent);

} // namespace window
