#pragma once
// What becomes of the checker's findings on one template before they are reported: rules a
// comment in the template switches off where it says, the levels a settings file gives rules,
// and functions and flag letters the site defines itself.
//
// The comments, written anywhere in the template (DedeCMS leaves HTML comments as they are):
//
//   <!-- vellumark-disable-next-line RULE, RULE -->   the line after the comment's last line
//   <!-- vellumark-disable RULE RULE -->              from here on ...
//   <!-- vellumark-enable RULE -->                    ... up to here
//
// Rules are separated by commas or spaces; a comment that names none means every rule. Text
// after " -- " in the comment is a reason, not a rule. A name that is no rule is itself reported
// (unknown-rule-in-comment).

#include "core/CheckSettings.h"
#include "core/TemplateChecker.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

class FindingFilter {
public:
    // The text must outlive the filter.
    FindingFilter(QStringView text, const CheckSettings &settings);

    // The finding as it is to be reported, or nothing when it is dropped. Findings are taken in
    // text order.
    std::optional<Finding> apply(const Finding &finding);

    // The findings on the comments themselves, in text order, not yet filtered.
    const QList<Finding> &commentFindings() const { return m_commentFindings; }

private:
    // Which rules are off at a place in the text: every rule but the exceptions, or the rules
    // listed.
    struct State {
        bool all = false;
        QSet<QString> rules;
        bool suppresses(const QString &rule) const { return all != rules.contains(rule); }
    };
    struct Change {
        int line = 1;
        int column = 1;
        State state; // from this place on
    };
    struct Skip {
        int line = 1;
        QSet<QString> rules; // empty: every rule
    };

    void readComments();
    bool suppressedInline(const Finding &finding) const;
    bool definedBySite(const Finding &finding);
    bool flagsDefinedBySite(const Finding &finding);
    qsizetype offsetAt(int line, int column);

    QStringView m_text;
    CheckSettings m_settings;
    QList<Change> m_changes;
    QList<Skip> m_skips;
    QList<Finding> m_commentFindings;
    // A place in the text and its line and column, moved forward as findings come.
    qsizetype m_offset = 0;
    int m_line = 1;
    int m_column = 1;
};
