#include "app/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

PictureBox::PictureBox(const QString &picture, QWidget *parent)
    : QWidget(parent)
{
    if (!picture.isEmpty())
        m_renderer = new QSvgRenderer(picture, this);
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
