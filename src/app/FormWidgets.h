#pragma once
// The form's own kinds of button.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// A radio button that responds to a click anywhere in its rectangle, as the form's radio buttons
// do, not only on its dot and caption. One that shows only its button keeps its small size
// whatever its caption.
class FormRadioButton : public QRadioButton {
    Q_OBJECT
public:
    FormRadioButton(const QString &caption, bool indicatorOnly, QWidget *parent);

    bool indicatorOnly() const { return m_indicatorOnly; }

protected:
    bool hitButton(const QPoint &pos) const override;

private:
    bool m_indicatorOnly;
};

// A push button that Return and keypad Enter press as well as Space, as in any form window.
class FormPushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A multi-line box whose copies (Ctrl+C, Ctrl+X, the context menu, a drag) carry CR LF line
// breaks, as the copy buttons do: the box keeps LF inside.
class FormTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData *createMimeDataFromSelection() const override;
};

// A single-line box that never holds a line break. From text pasted or dropped into it, it keeps
// the first line, as a native single-line box does; and where its length limit cuts the text,
// it cuts between characters, never inside one.
class FormLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FormLineEdit(QWidget *parent);
};

// The contrast ratio of two colours (1 to 21), from their relative luminance in sRGB.
double ContrastRatio(const QColor &a, const QColor &b);

// The accent's hue and saturation at the lightness nearest its own that reads on the background
// with a contrast of at least 4.5:1: darker on a light background, lighter on a dark one.
QColor ReadableOn(const QColor &accent, const QColor &background);

// A label in a colour of its own (the red rules of the channel group, the pink "输 出"): the
// colour's hue, made readable on the label's background, light or dark theme alike, and again
// whenever the palette changes.
class AccentLabel : public QLabel {
    Q_OBJECT
public:
    AccentLabel(const QString &text, const QColor &accent, QWidget *parent);

    QColor accent() const { return m_accent; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyAccent();

    QColor m_accent;
    bool m_applying = false;
};
