// The image control. Drawing a bitmap on its canvas may happen thousands of
// times a second, so it costs almost nothing: Draw only records the
// bitmap and its position as pending and asks for a repaint. The copy through
// the bitmap's palette (a 256-entry colour table, one lookup per pixel, into
// a picture allocated once) is made when the control is painted, when its
// canvas is next used, or just before the pending bitmap changes size or
// palette or is destroyed. Repaints asked for by drawing are paced at about
// one per screen frame; Update() paints at once.

#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "platform/detail/control_widget.h"
#include "platform/controls.h"
#include "platform/detail/bitmap_watch.h"
#include "platform/detail/canvas_surface.h"
#include "platform/detail/palette_copy.h"

namespace {
constexpr int kFrameMilliseconds = 16;

class ImageWidget final : public QWidget {
public:
    explicit ImageWidget(std::function<void(QPainter&)> paint) : paint_(std::move(paint))
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};
}  // namespace

class TImage::Surface final : public vcl_detail::CanvasSurface, public vcl_detail::BitmapObserver {
public:
    explicit Surface(TImage& image) : image_(image)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { vcl_detail::WidgetOf(image_)->update(); });
        sinceLastPaint_.start();
    }

    ~Surface()
    {
        if (pending_)
            vcl_detail::BitmapWatch::Unwatch(*pending_, this);
    }

    QImage& Target() override
    {
        Realise();
        return Picture();
    }

    void Changed() override { ScheduleRepaint(); }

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
        ScheduleRepaint();
    }

    void BitmapChanging(const TBitmap&) override { Realise(); }

    // Paint handler: the widget copies the picture, nothing more.
    void Paint(QPainter& painter)
    {
        sinceLastPaint_.restart();
        timer_.stop();
        Realise();
        if (!picture_.isNull())
            painter.drawImage(QRect(0, 0, picture_.width(), picture_.height()), picture_);
    }

    void PaintNow()
    {
        timer_.stop();
        vcl_detail::WidgetOf(image_)->repaint();
    }

private:
    QImage& Picture()
    {
        if (picture_.isNull()) {
            const int width = std::max(1, image_.Width());
            const int height = std::max(1, image_.Height());
            picture_ = QImage(width, height, QImage::Format_RGB32);
            picture_.fill(Qt::white);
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
        vcl_detail::CopyThroughPalette(*bitmap, picture_, x_, y_);
    }

    void ScheduleRepaint()
    {
        if (timer_.isActive())
            return;
        const qint64 wait = kFrameMilliseconds - sinceLastPaint_.elapsed();
        timer_.start(static_cast<int>(std::max<qint64>(0, wait)));
    }

    TImage& image_;
    QImage picture_;
    const TBitmap* pending_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    QTimer timer_;
    QElapsedTimer sinceLastPaint_;
};

TImage::TImage(TComponent* owner)
    : TControl(owner, vcl_detail::NativeWidget{new ImageWidget(
                          [this](QPainter& painter) { surface_->Paint(painter); })}),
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
