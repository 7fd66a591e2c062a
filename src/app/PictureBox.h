#pragma once
// A picture box: paints its SVG picture scaled to its size, so it stays crisp at any screen scale,
// and reports a click on it.

#include <QWidget>

class QSvgRenderer;

class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(const QString &picture, QWidget *parent);

    // The height the picture takes when drawn at the box's width; the box's height without one.
    int pictureHeight() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QSvgRenderer *m_renderer = nullptr;
};
