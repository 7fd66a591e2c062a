#pragma once
// What DedeCMS would make of an output box's text, shown in the main window's status bar after
// every generate and every pick: one line with the first error or warning and their count, the
// full list as its tooltip, nothing when the text is clean. It never changes the text and never
// shows a box.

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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitText();

    QString m_line; // the whole line, before it is fitted to the width
};
