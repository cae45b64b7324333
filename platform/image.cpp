// The image control. Drawing a bitmap on its canvas may happen thousands of
// times a second, so it costs almost nothing: Draw only records the
// bitmap and its position as pending and asks for a repaint. The copy through
// the bitmap's palette (a 256-entry colour table, one lookup per pixel, into
// a picture allocated once) is made when the control is painted, when its
// canvas is next used, or just before the pending bitmap changes size or
// palette or is destroyed. Repaints asked for by drawing are paced at about
// one per screen frame, in step with the draws when they come at a steady
// pace; Update() paints at once. The widget follows the pointer (mouse
// tracking) and reports it to the control's handlers.

#include <QElapsedTimer>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "platform/detail/control_widget.h"
#include "platform/controls.h"
#include "platform/detail/bitmap_watch.h"
#include "platform/detail/canvas_surface.h"
#include "platform/detail/frame_pace.h"
#include "platform/detail/palette_copy_keeper.h"
#include "platform/application.h"

namespace {
using std::chrono::nanoseconds;

// What the widget hands on to its control.
struct ImageEvents {
    std::function<void(QPainter&, const QRect&)> paint;
    std::function<void(int x, int y)> moved;
    std::function<void()> left;
    std::function<void()> resized;
};

class ImageWidget final : public QWidget {
public:
    explicit ImageWidget(ImageEvents events) : events_(std::move(events))
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        setMouseTracking(true);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        events_.resized();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        events_.paint(painter, event->rect());
    }

    void enterEvent(QEnterEvent* event) override
    {
        Moved(event->position());
        QWidget::enterEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        Moved(event->position());
        QWidget::mouseMoveEvent(event);
    }

    void leaveEvent(QEvent* event) override
    {
        events_.left();
        QWidget::leaveEvent(event);
    }

private:
    // The logical pixel that holds the point (a scaled screen gives fractions),
    // kept inside the widget: a pressed button lets the pointer go beyond it.
    void Moved(QPointF at)
    {
        const int x = std::clamp(static_cast<int>(std::floor(at.x())), 0, std::max(0, width() - 1));
        const int y = std::clamp(static_cast<int>(std::floor(at.y())), 0, std::max(0, height() - 1));
        events_.moved(x, y);
    }

    ImageEvents events_;
};
}  // namespace

class TImage::Surface final : public vcl_detail::CanvasSurface, public vcl_detail::BitmapObserver {
public:
    explicit Surface(TImage& image) : image_(image)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { PaintFrame(); });
        clock_.start();
    }

    ~Surface()
    {
        if (pending_)
            vcl_detail::BitmapWatch::Unwatch(*pending_, this);
    }

    // The picture for a canvas to write: the copies that follow are whole.
    QImage& Target() override
    {
        Realise();
        keeper_.Forget();
        return Picture();
    }

    // A canvas wrote the picture, anywhere.
    void Changed() override
    {
        dirtyAll_ = true;
        ScheduleRepaint();
    }

    void DrawBitmap(int x, int y, const TBitmap& bitmap) override
    {
        // The same bitmap drawn again at the same place stays pending: one copy
        // through the palette at the next paint serves every draw before it.
        Picture();
        if (pending_ && (pending_ != &bitmap || x != x_ || y != y_))
            Realise();
        if (!pending_) {
            pending_ = &bitmap;
            vcl_detail::BitmapWatch::Watch(bitmap, this);
        }
        x_ = x;
        y_ = y;
        if (!vcl_detail::DrawCanMovePaint(timer_.isActive(), due_, lastPaint_))
            return;
        const nanoseconds now = Now();
        const nanoseconds interval = lastDraw_ ? now - *lastDraw_ : nanoseconds::zero();
        lastDraw_ = now;
        ScheduleRepaint(now, interval);
    }

    void BitmapChanging(const TBitmap&) override { Realise(); }

    // Paint handler: the widget copies the picture, nothing more; OnPaint
    // runs outside the paint (posted, or after a frame's paint). What changed
    // outside the painted part (a bitmap realised during a partial expose)
    // gets a paint of its own.
    void Paint(QPainter& painter, const QRect& painted)
    {
        lastPaint_ = Now();
        timer_.stop();
        painted_ = true;
        Realise();
        if (!picture_.isNull())
            painter.drawImage(QRect(0, 0, picture_.width(), picture_.height()), picture_);
        if (dirtyAll_ ? painted.contains(vcl_detail::WidgetOf(image_)->rect()) : painted.contains(dirty_)) {
            dirty_ = QRect();
            dirtyAll_ = false;
        } else if (!dirty_.isEmpty() || dirtyAll_) {
            ScheduleRepaint();
        }
        if (!inFrame_)
            PostPaintNotice();
    }

    void PaintNow()
    {
        timer_.stop();
        vcl_detail::WidgetOf(image_)->repaint();
    }

    void ScheduleRepaint() { ScheduleRepaint(Now()); }

    // The frame's paint, at the time FrameWait gives (a draw due then paints
    // in its own pass); an earlier paint already due stays.
    void ScheduleRepaint(nanoseconds now, nanoseconds drawInterval = nanoseconds::zero())
    {
        const nanoseconds wait = vcl_detail::FrameWait(now - lastPaint_, drawInterval);
        if (timer_.isActive() && now + wait >= due_)
            return;
        due_ = now + wait;
        timer_.start(std::chrono::ceil<std::chrono::milliseconds>(wait));
    }

    // While the picture covers the whole widget, the toolkit need not paint
    // the form's background under it before every paint; else it must, for
    // the part that the picture leaves.
    void Cover()
    {
        QWidget* widget = vcl_detail::WidgetOf(image_);
        widget->setAttribute(Qt::WA_OpaquePaintEvent, !picture_.isNull() &&
                                                          picture_.width() >= widget->width() &&
                                                          picture_.height() >= widget->height());
    }

private:
    nanoseconds Now() const { return nanoseconds(clock_.nsecsElapsed()); }

    // The frame's paint, at once: the part of the picture that changed since
    // the last one, or all of it when that is not known (or nothing changed,
    // so that a draw always paints). Then OnPaint, unless a notice is already
    // on its way.
    void PaintFrame()
    {
        Realise();
        QWidget* widget = vcl_detail::WidgetOf(image_);
        painted_ = false;
        inFrame_ = true;
        if (dirtyAll_ || dirty_.isEmpty())
            widget->repaint();
        else
            widget->repaint(dirty_);
        inFrame_ = false;
        if (painted_ && !noticePosted_ && image_.OnPaint && Application)
            Application->Invoke([&] { image_.OnPaint(&image_); });
    }

    QImage& Picture()
    {
        if (picture_.isNull()) {
            const int width = std::max(1, image_.Width());
            const int height = std::max(1, image_.Height());
            picture_ = QImage(width, height, QImage::Format_RGB32);
            picture_.fill(Qt::white);
            keeper_.Forget();
            Cover();
        }
        return picture_;
    }

    void Realise()
    {
        if (!pending_)
            return;
        const TBitmap* bitmap = pending_;
        pending_ = nullptr;
        vcl_detail::BitmapWatch::Unwatch(*bitmap, this);
        dirty_ |= keeper_.Copy(*bitmap, picture_, x_, y_);
    }

    // Posted with the widget as context: dropped if the widget goes first.
    void PostPaintNotice()
    {
        if (!image_.OnPaint || noticePosted_)
            return;
        noticePosted_ = true;
        QMetaObject::invokeMethod(
            vcl_detail::WidgetOf(image_),
            [this] {
                noticePosted_ = false;
                if (image_.OnPaint && Application)
                    Application->Invoke([&] { image_.OnPaint(&image_); });
            },
            Qt::QueuedConnection);
    }

    TImage& image_;
    QImage picture_;
    vcl_detail::PaletteCopyKeeper keeper_;
    // What changed in the picture since it was last painted.
    QRect dirty_;
    bool dirtyAll_ = false;
    const TBitmap* pending_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    QTimer timer_;
    nanoseconds due_{};  // of the timer's paint, while it is active
    QElapsedTimer clock_;
    nanoseconds lastPaint_{};
    std::optional<nanoseconds> lastDraw_;
    bool inFrame_ = false;  // PaintFrame() is painting
    bool painted_ = false;  // the widget painted since PaintFrame() began
    bool noticePosted_ = false;
};

TImage::TImage(TComponent* owner)
    : TControl(
          owner,
          vcl_detail::NativeWidget{new ImageWidget(ImageEvents{
              .paint = [this](QPainter& painter, const QRect& painted) { surface_->Paint(painter, painted); },
              .moved =
                  [this](int x, int y) {
                      if (OnMouseMove && Application)
                          Application->Invoke([&] { OnMouseMove(this, x, y); });
                  },
              .left =
                  [this] {
                      if (OnMouseLeave && Application)
                          Application->Invoke([&] { OnMouseLeave(this); });
                  },
              .resized =
                  [this] {
                      if (surface_)
                          surface_->Cover();
                  },
          })}),
      surface_(std::make_unique<Surface>(*this))
{}

TImage::~TImage()
{
    // The widget calls back into the surface while it paints: end it first.
    delete vcl_detail::WidgetOf(*this);
}

TCanvas* TImage::Canvas()
{
    if (!canvas_) {
        surface_->Target();
        canvas_ = std::make_unique<TCanvas>(*surface_);
    }
    return canvas_.get();
}

void TImage::Update()
{
    surface_->PaintNow();
}

void TImage::RequestRepaint()
{
    surface_->ScheduleRepaint();
}
