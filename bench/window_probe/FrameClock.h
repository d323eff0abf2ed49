#pragma once
// Times the finished frames of one top-level window. A frame is finished when the window's backing
// store has been painted and flushed and the display server has taken the picture (one round trip):
// the moment a player could see it. Frames start from the window's update requests, whether posted
// (update()) or sent at once (repaint()), and from its exposures.

#include <cstdint>
#include <functional>
#include <vector>

#include <QObject>

class QWidget;

namespace bench {

class FrameClock : public QObject {
public:
    struct Frame {
        std::int64_t startNs = 0;   // the window began to handle the event that paints it
        std::int64_t flushedNs = 0; // painted and handed to the display server
        std::int64_t doneNs = 0;    // taken by the display server
        std::vector<QWidget*> painted;
    };
    using FrameHandler = std::function<void(const Frame& frame)>;

    FrameClock(QWidget* window, FrameHandler onFrame);
    ~FrameClock() override;
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // Paints that came outside a timed frame: non-zero means frames were missed.
    int UntimedPaints() const { return untimedPaints_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool StartsFrame(QObject* watched, const QEvent* event) const;
    bool PaintsInWindow(QObject* watched, const QEvent* event) const;
    void DeliverFrame(QObject* watched, QEvent* event);

    QWidget* window_;
    FrameHandler onFrame_;
    std::vector<QWidget*> painted_;
    int depth_ = 0;
    int untimedPaints_ = 0;
};

} // namespace bench
