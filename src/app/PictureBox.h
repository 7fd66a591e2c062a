#pragma once
// A picture box: paints its picture scaled to its size, from the PNG rendering of it that suits
// the box's size on its screen, and reports a click on it.

#include <QPixmap>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
public:
    explicit PictureBox(QWidget *parent = nullptr);

    QString picture() const { return m_picture; }
    // The resource path of a PNG picture at its own size, NAME.png, beside which NAME@2x.png and
    // NAME@3x.png hold it at two and three times that size; empty for none.
    void setPicture(const QString &picture);

    // The form's 80 by 64 pixels, grown with the font.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_picture;
    // The picture's own size, from the header of its file.
    QSize m_pictureSize;
    // The rendering last painted, its device pixel ratio its scale.
    QPixmap m_rendering;
};
