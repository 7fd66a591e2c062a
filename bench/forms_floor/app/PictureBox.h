// The forms' picture box as an empty widget, for bench/forms_floor.cpp: the floor draws no
// pictures.
#pragma once

#include <QString>
#include <QWidget>

class PictureBox : public QWidget {
public:
    using QWidget::QWidget;
    void setPicture(const QString &) {}
};
