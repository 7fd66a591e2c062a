// vellumark's own comments: a rule named in a vellumark-disable comment that no catalogue
// entry has; FindingFilter finds it.
// Each rule's catalogue entry, then the code that finds it.
#include "core/rules/CheckerParts.h"

using namespace Qt::StringLiterals;

namespace checker {

QList<CheckRule> CommentRules()
{
    return {
        {.id = QString::fromUtf16(kUnknownRuleInComment),
         .severity = Severity::Warning,
         .title = u"vellumark 注释里的规则名不存在"_s,
         .behaviour = u"DedeCMS 把 HTML 注释原样输出，不理会它；vellumark-disable 等注释只对 vellumark 有用，"
                      u"写错的规则名不关掉任何检查。"_s,
         .example = u"<!-- vellumark-disable-next-line unknown-functoin -->"_s,
         .right = u"<!-- vellumark-disable-next-line unknown-function -->"_s,
         .fix = u"改成 vellumark rules 列出的规则名。"_s,
         .fromChecker = false},
    };
}

} // namespace checker
