#pragma once
// What DedeCMS would make of an output box's text, shown in the main window's status bar after
// every generate and every pick: one line with the first error or warning and their count, the
// full list as its tooltip, nothing when the text is clean. It never changes the text and never
// shows a box.

#include "core/TemplateChecker.h"

#include <QLabel>

// The status bar's line of findings.
class FindingsLine : public QLabel {
    Q_OBJECT
public:
    explicit FindingsLine(QWidget *parent);

    void show(const QList<Finding> &findings);
};
