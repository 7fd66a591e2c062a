#pragma once
// Applies the checker's mechanical fixes (Finding::fix) to the text they were found in, and says
// where an edit lies in lines and columns.

#include "core/CheckSettings.h"
#include "core/TemplateChecker.h"

#include <QList>
#include <QString>
#include <QStringView>

struct FixedText {
    QString text;
    qsizetype fixed = 0; // the findings whose edits were made
    // The edits each pass made, in the order of the text that pass was given.
    QList<QList<TextEdit>> passes = {};
};

// The text with the findings' fixes made, each finding's edits all or none. The findings are
// taken from the end of the text backwards; one whose edits overlap an edit already taken, or
// start where one starts, is left for another pass (checking the new text finds it again if it
// is still there). One whose edits leave the text or overlap one another is left out.
FixedText ApplyFixes(QStringView text, const QList<Finding> &findings);

// The most passes FixTemplate makes: a fix that makes way for another needs a second one.
constexpr int kMaxFixPasses = 10;

// The text of the template file at `path` (as CheckTemplateFile takes it) with the fixes of the
// findings that the settings and the template's comments leave (FindingFilter): a rule switched
// off is not fixed, and suggestions (Finding::suggestion) never are. Checks and fixes again until
// a pass fixes nothing, at most kMaxFixPasses times; `fixed` counts the findings fixed in all
// passes. No pass leaves an error or warning the text it was given lacked (a finding being its
// rule and the tag it is on, counted): a fix that would is left out.
FixedText FixTemplate(QStringView text, HeaderBytes bytes, QStringView path, const CheckSettings &settings,
                      const KnownNames &names = {});

struct TextPlace {
    int line = 1;   // 1-based
    int column = 1; // 1-based, in characters: a surrogate pair counts as one
};

// The line and column of an offset into the text, counted as the finding's are, from the
// finding's own place: near it, that is quick.
TextPlace PlaceOf(QStringView text, const Finding &finding, qsizetype offset);
