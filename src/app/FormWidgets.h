#pragma once
// The form's own kinds of button.

#include "core/TemplateChecker.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

class TemplateHighlighter;

// A radio button that responds to a click anywhere in its rectangle, not only on its dot and
// caption. One that shows only its button (indicatorOnly) leaves its caption to assistive
// technology and takes the room of its button alone.
class FormRadioButton : public QRadioButton {
    Q_OBJECT
    Q_PROPERTY(bool indicatorOnly READ indicatorOnly WRITE setIndicatorOnly)
public:
    explicit FormRadioButton(QWidget *parent = nullptr);

    bool indicatorOnly() const { return m_indicatorOnly; }
    void setIndicatorOnly(bool indicatorOnly);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_indicatorOnly = false;
};

// A push button that Return and keypad Enter press as well as Space, as in any form window.
class FormPushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A multi-line box of template text: coloured, with what the checker finds underlined. Its copies
// (Ctrl+C, Ctrl+X, the context menu, a drag) carry CR LF line breaks, as the copy buttons do: the
// box keeps LF inside.
class FormTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit FormTextEdit(QWidget *parent = nullptr);

    // What the checker finds in the text, as the colours last read it.
    QList<Finding> findings() const;
    // The site's character set, in whose bytes the checker measures tag headers.
    void setSiteCharset(HeaderBytes charset);

protected:
    QMimeData *createMimeDataFromSelection() const override;

private:
    TemplateHighlighter *m_highlighter;
};

// A single-line box that never holds a line break. From text pasted or dropped into it, it keeps
// the first line, as a native single-line box does; and where its length limit cuts the text,
// it cuts between characters, never inside one, and says so in a tooltip at the box (an input's
// limit is 1,024 characters: DedeCMS drops a whole tag whose header passes 1,024 bytes). Its
// preferred width is room for `characters` digits in its font, so that it grows with the font.
class FormLineEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int characters READ characters WRITE setCharacters)
public:
    explicit FormLineEdit(QWidget *parent = nullptr);

    int characters() const { return m_characters; }
    void setCharacters(int characters);

    QSize sizeHint() const override;

private:
    int m_characters = 0; // 0: QLineEdit's own preferred width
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
    Q_PROPERTY(QColor accent READ accent WRITE setAccent)
public:
    explicit AccentLabel(QWidget *parent = nullptr);

    QColor accent() const { return m_accent; }
    void setAccent(const QColor &accent);

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyAccent();

    QColor m_accent;
    bool m_applying = false;
};
