// Files for DedeCMS's other template engine: DedeTemplate's tags, PHP pages and the folders
// whose templates DedeTemplate compiles.
// Each rule's catalogue entry, then the code that finds it.
#include "core/rules/CheckerParts.h"

using namespace Qt::StringLiterals;

namespace checker {

QList<CheckRule> EngineRules()
{
    return {
        {.id = QString::fromUtf16(kOtherEngine),
         .severity = Severity::Note,
         .title = u"写给另一个模板引擎的文件"_s,
         .behaviour = u"会员中心、后台和 plus 下购物车、留言等页面的模板由 DedeCMS 的另一个模板引擎（DedeTemplate）编译，"
                      u"它认得 {dede:if}、{dede:datalist}、{dede:array.x} 等，规则和前台模板不同；有 <?php 的文件是 PHP 页面。"
                      u"这样的文件不按前台模板检查。"_s,
         .example = u"{dede:datalist}<li>{dede:field.title/}</li>{/dede:datalist}"_s,
         .right = u"{dede:arclist}<li>[field:title/]</li>{/dede:arclist}"_s,
         .fix = u"无需改动。"_s},
    };
}

// Where the text shows it is written for DedeCMS's other template engine (DedeTemplate: the
// member centre, the admin panel, the cart and feedback pages) or is a PHP page, or -1. Its
// strongest signs, in the order they are looked for.
qsizetype otherEngineSign(QStringView text, QString *sign)
{
    static const QStringList signs = {u"{dede:if "_s, u"{/dede:if}"_s, u"{dede:datalist"_s, u"{dede:array."_s,
                                      u"{dede:config."_s, u"{dede:object."_s, u"{dede:echo"_s, u"{dede:label"_s,
                                      u"<?php"_s};
    // One pass over the places where a sign can start, keeping where each is first seen.
    QList<qsizetype> firstSeen(signs.size(), -1);
    for (const QChar opening : {u'{', u'<'}) {
        for (qsizetype at = text.indexOf(opening); at >= 0; at = text.indexOf(opening, at + 1)) {
            const QStringView rest = text.sliced(at);
            // Nearly every brace and angle bracket starts none of the signs.
            if (rest.size() < 2
                || (opening == u'<' ? rest[1] != u'?' : rest[1] != u'/' && rest[1].toLower() != u'd'))
                continue;
            for (qsizetype index = 0; index < signs.size(); ++index) {
                const QString &candidate = signs[index];
                // Two characters first, to spare the whole comparison at nearly every tag.
                if (firstSeen[index] >= 0 || candidate.front() != opening || rest.size() < candidate.size()
                    || rest[1].toLower() != candidate[1] || rest[candidate.size() - 1].toLower() != candidate.back())
                    continue;
                if (rest.startsWith(candidate, Qt::CaseInsensitive))
                    firstSeen[index] = at;
            }
        }
    }
    for (qsizetype index = 0; index < signs.size(); ++index) {
        if (firstSeen[index] >= 0) {
            *sign = signs[index].trimmed();
            return firstSeen[index];
        }
    }
    return -1;
}

bool Checker::noteOtherEngineSign(QStringView text)
{
    QString sign;
    const qsizetype at = otherEngineSign(text, &sign);
    if (at < 0)
        return false;
    add(at, Severity::Note, kOtherEngine,
        sign == u"<?php"
            ? u"文件里有 <?php，是 PHP 页面而不是 DedeCMS 的前台模板，不按前台模板检查"_s
            : u"%1 是 DedeCMS 另一个模板引擎（DedeTemplate：会员中心、后台、购物车等页面）的标签，"
              u"这个文件不按前台模板检查"_s.arg(sign));
    return true;
}

bool Checker::noteOtherEngineFolder(QStringView path)
{
    // The folders whose templates DedeTemplate compiles: the member centre and members' spaces,
    // the admin panel, and the cart, feedback and similar pages under templets/plus.
    static const QStringList folders = {u"/member/"_s, u"/dede/templets/"_s, u"/templets/plus/"_s};
    QString normalized = u'/' + path.toString();
    normalized.replace(u'\\', u'/');
    for (const QString &folder : folders) {
        if (normalized.contains(folder, Qt::CaseInsensitive)) {
            add(0, Severity::Note, kOtherEngine,
                u"%1 下的模板由 DedeCMS 另一个模板引擎（DedeTemplate）读，这个文件不按前台模板检查"_s.arg(folder.mid(1)));
            return true;
        }
    }
    return false;
}

} // namespace checker
