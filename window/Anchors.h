#pragma once
// Keeps child widgets in place while their parent is resized. Every held child keeps its distance to
// the parent's left and top edges; a child anchored to the right or bottom edge also keeps its
// distance to that edge, so it grows and shrinks with the parent. An aligned child fills the parent's
// inner width along its top or bottom edge.

#include <vector>

#include <QFlags>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace window {

class Anchors : public QObject {
public:
    enum class Edge { Right = 1, Bottom = 2 };
    Q_DECLARE_FLAGS(Edges, Edge)

    // Watches `parent`, whose content starts `inset` pixels inside each of its edges (its bevel).
    Anchors(QWidget* parent, int inset);

    // Holds `child` at its present distances to the parent's edges.
    void Hold(QWidget* child, Edges stretch);
    void AlignTop(QWidget* child);
    void AlignBottom(QWidget* child);

    // Takes the child's present place as the one to keep (after it changed its own size).
    void Rebase(QWidget* child);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Rule { Hold, AlignTop, AlignBottom };
    struct Entry {
        QWidget* child;
        Rule rule;
        Edges stretch;
        QRect place;
        QSize parentSize;
    };

    void Add(QWidget* child, Rule rule, Edges stretch);
    void Place(const Entry& entry) const;

    QWidget* parent_;
    int inset_;
    std::vector<Entry> entries_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors::Edges)

} // namespace window
