#include "app/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void PictureBox::setPicture(const QString &picture)
{
    m_picture = picture;
    delete m_renderer;
    m_renderer = picture.isEmpty() ? nullptr : new QSvgRenderer(picture, this);
    update();
}

QSize PictureBox::sizeHint() const
{
    // The pictures were drawn for text 12 pixels high.
    const double scale = std::max(1.0, fontMetrics().height() / 15.0);
    return (QSizeF(80, 64) * scale).toSize();
}

int PictureBox::pictureHeight() const
{
    if (!m_renderer)
        return height();
    return m_renderer->defaultSize().scaled(size(), Qt::KeepAspectRatio).height();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (!m_renderer)
        return;
    QPainter painter(this);
    QRectF target(QPointF(0, 0), m_renderer->defaultSize().scaled(size(), Qt::KeepAspectRatio));
    m_renderer->render(&painter, target);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
