// function= expressions: PHP run on a value: unpaired brackets and quotes, functions
// neither PHP nor DedeCMS has.
// Each rule's catalogue entry, then the code that finds it.
#include "core/rules/CheckerParts.h"

#include <QFile>

// Q_INIT_RESOURCE declares the resource's init function, so it has to be used at global scope.
// The resource lives in a static library: registering it here makes sure it is there whichever
// way the library ends up linked. Registering twice is harmless.
static void initCheckerResources()
{
    Q_INIT_RESOURCE(vellumark_checker);
}

using namespace Qt::StringLiterals;

namespace checker {

QList<CheckRule> FunctionRules()
{
    return {
        {.id = QString::fromUtf16(kFunctionUnbalanced),
         .severity = Severity::Error,
         .title = u"function 的括号或引号不配对"_s,
         .behaviour = u"function 的值会被当作 PHP 代码执行；括号或引号不配对时 PHP 报语法错误，页面生成失败。"_s,
         .example = u"{dede:field.pubdate function=\"MyDate('Y-m-d',@me\"/}"_s,
         .right = u"{dede:field.pubdate function=\"MyDate('Y-m-d',@me)\"/}"_s,
         .fix = u"补齐括号和引号：function=\"MyDate('Y-m-d',@me)\"。"_s},
        {.id = QString::fromUtf16(kUnknownFunction),
         .severity = Severity::Warning,
         .title = u"function 调用了不认得的函数"_s,
         .behaviour = u"function 的值作为 PHP 执行；调用的函数既不是 PHP 的也不是 DedeCMS 的时，页面生成时报错"
                      u"（站点自己在 extend.func.php 里定义的函数除外）。"_s,
         .example = u"{dede:field.title function='nosuch(@me)'/}"_s,
         .right = u"{dede:field.title function='htmlspecialchars(@me)'/}"_s,
         .fix = u"改正函数名；站点自定义的函数写进 .vellumark.ini 的 [names] functions=。"_s},
    };
}

QSet<QString> checkerNameList(const QString &path)
{
    initCheckerResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Checker resource %s cannot be read", qUtf8Printable(path));
    QSet<QString> names;
    const QString content = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(content).tokenize(u'\n')) {
        line = line.trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            names.insert(line.toString().toLower());
    }
    return names;
}

// PHP's own functions and DedeCMS's, in lower case: PHP does not tell function names apart by case.
const QSet<QString> &knownFunctions()
{
    static const QSet<QString> names = [] {
        QSet<QString> all = checkerNameList(u":/checker/php-functions.txt"_s);
        all.unite(checkerNameList(u":/checker/dedecms-functions.txt"_s));
        return all;
    }();
    return names;
}

// Words PHP reads as language constructs, not functions, though they may be followed by "(".
bool isLanguageConstruct(const QString &lowerName)
{
    static const QSet<QString> words = {
        u"array"_s, u"list"_s, u"isset"_s, u"empty"_s, u"unset"_s, u"eval"_s, u"exit"_s, u"die"_s,
        u"print"_s, u"echo"_s, u"include"_s, u"include_once"_s, u"require"_s, u"require_once"_s,
        u"function"_s, u"fn"_s, u"new"_s, u"return"_s, u"if"_s, u"elseif"_s, u"while"_s, u"for"_s,
        u"foreach"_s, u"switch"_s, u"match"_s, u"and"_s, u"or"_s, u"xor"_s, u"clone"_s, u"declare"_s,
        u"static"_s, u"self"_s, u"parent"_s};
    return words.contains(lowerName);
}

// function="...": a PHP expression with @me for the value. Its quotes and parentheses must pair
// up, and every name it calls must be a PHP function or one of DedeCMS's.
void Checker::checkFunction(const Header &header, const Attribute &attribute)
{
    const QStringView value = content(attribute);
    int depth = 0;
    bool closedTooSoon = false;
    QChar quote;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'(')
            ++depth;
        else if (c == u')' && --depth < 0)
            closedTooSoon = true;
    }
    if (!quote.isNull() || depth != 0 || closedTooSoon) {
        const QString what = !quote.isNull() ? u"引号"_s : u"括号"_s;
        add(attribute.valueStart, Severity::Error, kFunctionUnbalanced,
            u"%1 的 function 值 %2 的%3不配对"_s.arg(header.label, quoted(value), what));
        return;
    }
    // Names followed by "(", outside strings; not methods, variables or language constructs.
    quote = QChar();
    QString previousWord;
    for (qsizetype i = 0; i < value.size();) {
        const QChar c = value[i];
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
            ++i;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            ++i;
            continue;
        }
        if (!isIdentifierStart(c) || (i > 0 && isIdentifierPart(value[i - 1]))) {
            if (!IsTemplateSpace(c))
                previousWord.clear();
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < value.size() && isIdentifierPart(value[i]))
            ++i;
        const QString name = value.sliced(start, i - start).toString();
        const QString lowerName = name.toLower();
        qsizetype after = i;
        while (after < value.size() && IsTemplateSpace(value[after]))
            ++after;
        const bool called = after < value.size() && value[after] == u'(';
        qsizetype before = start;
        while (before > 0 && IsTemplateSpace(value[before - 1]))
            --before;
        const QChar previous = before > 0 ? value[before - 1] : QChar();
        const bool member = previous == u'$' || previous == u'>' || previous == u':' || previous == u'\\';
        const bool constructed = previousWord == u"new" || previousWord == u"function";
        if (called && !member && !constructed && !isLanguageConstruct(lowerName)
            && !knownFunctions().contains(lowerName) && !m_names.functions.contains(lowerName))
            add(attribute.contentStart + start, Severity::Warning, kUnknownFunction,
                u"%1 的 function 调用的 %2 既不是 PHP 的函数，也不是 DedeCMS 的函数；若是网站在 include/extend.func.php "
                  u"里定义的，写进 .vellumark.ini 的 [names] functions="_s.arg(header.label, name));
        previousWord = lowerName;
    }
}

} // namespace checker
