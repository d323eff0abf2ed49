#pragma once
// A panel: a filled rectangle with a raised bevel, optionally inside a flat single-line border, and a
// one-line caption centred in it. A left click (press and release inside, not the second press of a
// double click) reports the panel as the sender.

#include <QColor>
#include <QString>
#include <QWidget>

namespace window {

class PanelWidget : public QWidget {
    Q_OBJECT

public:
    enum class Border { None, SingleLine };

    PanelWidget(const QString& objectName, Border border, QWidget* parent);

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& color);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    Border BorderStyle() const { return border_; }

signals:
    void Clicked(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Border border_;
    QColor color_ = Qt::white;
    QColor fontColor_ = Qt::black;
    QString caption_;
    bool pressedInside_ = false;
};

} // namespace window
