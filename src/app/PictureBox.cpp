#include "app/PictureBox.h"

#include "app/ImageReading.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The scales the pictures are rendered at (src/CMakeLists.txt).
constexpr int LargestScale = 3;

// The picture rendered at the scale: the file itself at 1, NAME@Nx.png beside it above.
QString renderingFile(const QString &picture, int scale)
{
    if (scale == 1)
        return picture;
    QString file = picture;
    return file.insert(file.lastIndexOf(u'.'), u"@%1x"_s.arg(scale));
}

} // namespace

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void PictureBox::setPicture(const QString &picture)
{
    m_picture = picture;
    m_pictureSize = picture.isEmpty() ? QSize() : FormatReader(picture, "png")->size();
    m_rendering = QPixmap();
    update();
}

QSize PictureBox::sizeHint() const
{
    // The pictures were drawn for text 12 pixels high.
    const double scale = std::max(1.0, fontMetrics().height() / 15.0);
    return (QSizeF(80, 64) * scale).toSize();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_pictureSize.isEmpty())
        return;
    // The smallest rendering with at least as many pixels across as the picture covers on the
    // screen: drawn smaller, never larger, so that its lines stay sharp.
    const QSizeF target = QSizeF(m_pictureSize).scaled(size(), Qt::KeepAspectRatio);
    const double pixelsPerPicturePixel = target.width() * devicePixelRatioF() / m_pictureSize.width();
    const int scale = std::clamp(int(std::ceil(pixelsPerPicturePixel - 0.01)), 1, LargestScale);
    if (m_rendering.isNull() || int(m_rendering.devicePixelRatio()) != scale) {
        m_rendering = QPixmap::fromImageReader(FormatReader(renderingFile(m_picture, scale), "png").get());
        m_rendering.setDevicePixelRatio(scale);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(QPointF(0, 0), target), m_rendering, QRectF(m_rendering.rect()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
