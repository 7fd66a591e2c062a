#pragma once
// A picture box: paints its SVG picture scaled to its size, so it stays crisp at any screen scale,
// and reports a click on it.

#include <QWidget>

class QSvgRenderer;

class PictureBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
public:
    explicit PictureBox(QWidget *parent = nullptr);

    QString picture() const { return m_picture; }
    // The resource path of an SVG picture; empty for none.
    void setPicture(const QString &picture);

    // The form's 80 by 64 pixels, grown with the font.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The height the picture takes when drawn at the box's width; the box's height without one.
    int pictureHeight() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_picture;
    QSvgRenderer *m_renderer = nullptr;
};
