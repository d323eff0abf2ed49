#pragma once
// Modal message boxes whose text is always shown as plain text: a message that happens to look like
// markup ("<b>") shows as typed.

#include <QMessageBox>
#include <QString>

namespace window {

QMessageBox::StandardButton ShowPlainMessageBox(QMessageBox::Icon icon, const QString& caption,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QWidget* parent);

} // namespace window
