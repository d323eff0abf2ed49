#pragma once
// Answers the next modal message box with its default button and keeps what it showed, so that a test
// can let the window open a box without a person at the screen.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

struct ShownBox {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

class MessageBoxCatcher : public QObject {
public:
    MessageBoxCatcher() {
        connect(&poll_, &QTimer::timeout, this, &MessageBoxCatcher::Look);
        poll_.start(5);
    }

    const ShownBox& Box() const { return box_; }

private:
    void Look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        box_ = {true, box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        poll_.stop();
        box->done(QMessageBox::Ok);
    }

    QTimer poll_;
    ShownBox box_;
};
