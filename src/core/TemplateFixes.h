#pragma once
// Applies the checker's mechanical fixes (Finding::fix) to the text they were found in.

#include "core/TemplateChecker.h"

#include <QList>
#include <QString>
#include <QStringView>

struct FixedText {
    QString text;
    qsizetype fixed = 0; // the findings whose edits were made
};

// The text with the findings' fixes made, each finding's edits all or none. The findings are
// taken from the end of the text backwards; one whose edits overlap an edit already taken, or
// start where one starts, is left for another pass (checking the new text finds it again if it
// is still there). One whose edits leave the text or overlap one another is left out.
FixedText ApplyFixes(QStringView text, const QList<Finding> &findings);
