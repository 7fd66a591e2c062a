#pragma once
// What DedeCMS would make of an output box's text, shown in the main window's status bar after
// every generate and every pick: one line with the first error or warning and their count, the
// full list as its tooltip, nothing when the text is clean. An input box's value that would cut
// its tag is said there too, in the error colour, before any finding while the value is there. It
// never changes the text and never shows a box.

#include "core/TemplateChecker.h"

#include <QLabel>

// The status bar's line of findings. However long a finding's message (it may quote what the user
// typed), the line takes the width the status bar gives it and ends in "…" where the text does not
// fit; empty or not, it is as tall as a line of Chinese text. It never widens the window nor makes
// it lay out again.
class FindingsLine : public QLabel {
    Q_OBJECT
public:
    explicit FindingsLine(QWidget *parent);

    void show(const QList<Finding> &findings);
    // The message about an input's value, shown instead of the findings until it is empty again.
    void showInputProblem(const QString &message);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Shows the input's message when there is one, else the findings' line.
    void showCurrent();
    // The text in the error colour, made readable on the status bar's background, or in the
    // theme's own colour.
    void applyColour();
    void fitText();

    QString m_findingsLine; // the whole line of findings, before it is fitted to the width
    QString m_findingsTip;
    QString m_inputProblem;
    QString m_line; // the whole line shown, before it is fitted to the width
    bool m_applyingColour = false;
    mutable int m_lineHeight = 0; // the line's height for the current font, 0 until measured
};
