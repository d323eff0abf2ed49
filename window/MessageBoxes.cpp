/*
 * The caption comes from the executable's name decoded as a file name, and each box runs modally
 * on the stack with its text forced to plain text.
 */
#include "window/MessageBoxes.h"

#include "window/AppPaths.h"

#include <QFile>

namespace window {

QString ApplicationTitleText() {
    return QFile::decodeName(QByteArray::fromStdString(ApplicationTitle(ExecutablePath())));
}

QMessageBox::StandardButton ShowPlainMessageBox(QMessageBox::Icon icon, const QString& caption,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QWidget* parent) {
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace window
