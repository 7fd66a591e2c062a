// Qt's own widget classes under the names the window's forms use, for bench/forms_floor.cpp: each
// takes the forms' settings and does nothing with them, so that the floor draws the forms' widgets
// and captions without any sizing, painting or colouring of the program's own.
#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

class FormRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;
    void setIndicatorOnly(bool) {}
};

class FormPushButton : public QPushButton {
public:
    using QPushButton::QPushButton;
};

class FormTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
};

class FormLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    void setCharacters(int) {}
};

class AccentLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setAccent(const QColor &) {}
};
