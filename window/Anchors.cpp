/*
 * Keeps registered child widgets placed as their parent resizes: each registration records the
 * child's geometry and the parent's size at that moment and places the child at once, and an event
 * filter on the parent replays every record on each resize. Held children keep their rectangle,
 * growing by the parent's growth on stretched edges; aligned children span the width inside the
 * inset at the top or bottom.
 */
#include "window/Anchors.h"

#include <algorithm>

#include <QEvent>
#include <QWidget>

namespace window {

Anchors::Anchors(QWidget* parent, int inset) : QObject(parent), parent_(parent), inset_(inset) {
    parent->installEventFilter(this);
}

void Anchors::Hold(QWidget* child, Edges stretch) {
    Add(child, Rule::Hold, stretch);
}

void Anchors::AlignTop(QWidget* child) {
    Add(child, Rule::AlignTop, {});
}

void Anchors::AlignBottom(QWidget* child) {
    Add(child, Rule::AlignBottom, {});
}

void Anchors::Rebase(QWidget* child) {
    for (Entry& entry : entries_) {
        if (entry.child == child) {
            entry.place = child->geometry();
            entry.parentSize = parent_->size();
        }
    }
}

void Anchors::Add(QWidget* child, Rule rule, Edges stretch) {
    entries_.push_back({child, rule, stretch, child->geometry(), parent_->size()});
    Place(entries_.back());
}

void Anchors::Place(const Entry& entry) const {
    const QSize size = parent_->size();
    const int innerWidth = std::max(0, size.width() - 2 * inset_);
    const int height = entry.place.height();
    switch (entry.rule) {
    case Rule::AlignTop:
        entry.child->setGeometry(inset_, inset_, innerWidth, height);
        return;
    case Rule::AlignBottom:
        entry.child->setGeometry(inset_, size.height() - inset_ - height, innerWidth, height);
        return;
    case Rule::Hold:
        break;
    }
    QRect place = entry.place;
    if (entry.stretch.testFlag(Edge::Right)) {
        // A child 100 wide recorded with the parent 400 wide becomes 200 wide when the parent
        // reaches 500, and never goes below 0.
        place.setWidth(std::max(0, entry.place.width() + size.width() - entry.parentSize.width()));
    }
    if (entry.stretch.testFlag(Edge::Bottom)) {
        place.setHeight(std::max(0, entry.place.height() + size.height() - entry.parentSize.height()));
    }
    entry.child->setGeometry(place);
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent_ && event->type() == QEvent::Resize) {
        for (const Entry& entry : entries_) {
            Place(entry);
        }
    }
    // Passing the event on lets the parent still handle its own resize.
    return QObject::eventFilter(watched, event);
}

} // namespace window
