/*
 * Paints and clicks a panel. paintEvent fills the whole rectangle, draws the optional border and
 * the bevel, and centres the caption in what remains. The three mouse handlers share
 * pressedInside_, so only a left press followed by a left release inside the panel emits Clicked.
 * Each setter stores its value and schedules a repaint.
 */
#include "window/PanelWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace window {
namespace {

const QColor kBorderLine = Qt::black;
const QColor kBevelLight = Qt::white;
const QColor kBevelShadow = QColor(160, 160, 160);

// Draws a one-pixel raised edge just inside `area` and returns what lies within it.
QRect DrawRaisedBevel(QPainter& painter, const QRect& area) {
    painter.setPen(kBevelLight);
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(kBevelShadow);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
    return area.adjusted(1, 1, -1, -1);
}

} // namespace

PanelWidget::PanelWidget(const QString& objectName, Border border, QWidget* parent)
    : QWidget(parent)
    , border_(border) {
    setObjectName(objectName);
    setFocusPolicy(Qt::NoFocus);
    // paintEvent fills every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PanelWidget::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void PanelWidget::SetFontColor(const QColor& color) {
    fontColor_ = color;
    update();
}

void PanelWidget::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void PanelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect area = rect();
    painter.fillRect(area, color_);
    if (border_ == Border::SingleLine) {
        painter.setPen(kBorderLine);
        // Shrinking by one keeps the one-pixel outline inside the widget; a 137 by 89 panel keeps
        // 133 by 85 for its caption after border and bevel.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        area.adjust(1, 1, -1, -1);
    }
    area = DrawRaisedBevel(painter, area);
    painter.setPen(fontColor_);
    painter.setFont(font());
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

void PanelWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressedInside_ = true;
    }
}

// The second press of a double click makes no click of its own.
void PanelWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressedInside_ = false;
    }
}

void PanelWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedInside_) {
        return;
    }
    // A release outside the panel still ends the press, so a later release cannot make a click
    // from it.
    pressedInside_ = false;
    if (rect().contains(event->position().toPoint())) {
        emit Clicked(this);
    }
}

} // namespace window
