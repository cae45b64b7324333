/*
 * Installs itself as an event filter on the widget and tallies paint events on their way to it.
 */
#pragma once
// Counts the paint events one widget receives, from construction to
// destruction.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace test_support {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override
    {
        if (widget_)
            widget_->removeEventFilter(this);
    }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    long count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count_;
        // False passes the event on, so the widget still paints.
        return false;
    }

private:
    // Turns null if the widget dies first, which the destructor checks.
    QPointer<QWidget> widget_;
    long count_ = 0;
};

}  // namespace test_support
