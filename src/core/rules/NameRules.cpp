// Names of tags, fields and globals: names DedeCMS has nothing for, {dede:php}, a "$" in a
// global's name.
// Each rule's catalogue entry, then the code that finds it.
#include "core/rules/CheckerParts.h"
#include "core/ClosestName.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace checker {

QList<CheckRule> NameRules()
{
    return {
        {.id = QString::fromUtf16(kUnknownTag),
         .severity = Severity::Warning,
         .title = u"标签名像是拼错了"_s,
         .behaviour = u"DedeCMS 不认得的标签名（既不是自带的标签库，也不是页面自己处理的标签）不报错，"
                      u"标签连同它的内容在页面上什么也不显示；和某个自带标签只差一两个字母时多半是拼错了。"_s,
         .example = u"{dede:arclsit row='5'}<li>[field:title/]</li>{/dede:arclsit}"_s,
         .right = u"{dede:arclist row='5'}<li>[field:title/]</li>{/dede:arclist}"_s,
         .fix = u"改正标签名（arclist）；若真是网站自己的标签库加的标签（如 include/taglib/types.lib.php 的 types），"
                u"写进 .vellumark.ini 的 [names] tags=。改名只是建议：编辑器把它作为“建议”列出，--fix 和“修复全部”不改标签名。"_s},
        {.id = QString::fromUtf16(kUnknownField),
         .severity = Severity::Warning,
         .title = u"[field:] 的名字像是拼错了"_s,
         .behaviour = u"行里没有这个字段时 [field:名字/] 输出空白，不报错。名字和常见字段只差一两个字母时多半是拼错了"
                      u"（内容模型自己加的字段除外）。"_s,
         .example = u"<a href='[field:arcurl/]'>[field:titel/]</a>"_s,
         .right = u"<a href='[field:arcurl/]'>[field:title/]</a>"_s,
         .fix = u"改正字段名：[field:title/]。块标签 addfields 里列出的字段不算拼错。改名只是建议：编辑器把它作为“建议”列出，"
                u"--fix 和“修复全部”不改字段名。"_s},
        {.id = QString::fromUtf16(kPhpTag),
         .severity = Severity::Warning,
         .title = u"{dede:php} 在默认安装里被禁用"_s,
         .behaviour = u"5.7 SP2 及以后的默认安装里，系统设置 cfg_disable_tags=php 禁用了 php 标签：{dede:php}…{/dede:php} "
                      u"在页面上什么也不显示，也不报错。"_s,
         .example = u"{dede:php}echo date('Y');{/dede:php}"_s,
         .right = u"{dede:field.pubdate function=\"MyDate('Y',@me)\"/}"_s,
         .fix = u"在 include/extend.func.php 里写函数，用 function='函数名(@me)' 调用；或在后台放开 php 标签（有安全风险）。"_s},
        {.id = QString::fromUtf16(kGlobalDollar),
         .severity = Severity::Warning,
         .title = u"全局变量名带了 $"_s,
         .behaviour = u"global 标签按名字取 PHP 全局变量，名字里不带 $；带了 $ 就取不到，输出为空。"_s,
         .example = u"{dede:global.$cfg_webname/}"_s,
         .right = u"{dede:global.cfg_webname/}"_s,
         .fix = u"去掉 $：{dede:global.cfg_webname/}。"_s},
        {.id = QString::fromUtf16(kUnknownGlobal),
         .severity = Severity::Warning,
         .title = u"全局变量名像是拼错了"_s,
         .behaviour = u"{dede:global.名字/} 取同名的 PHP 全局变量；没有这个变量时输出空白，不报错。名字和默认安装的某个 cfg_ 变量只差一个字母时多半是拼错了"
                      u"（网站在后台系统设置里自己加的 cfg_ 变量除外）。"_s,
         .example = u"<title>{dede:global.cfg_webnmae/}</title>"_s,
         .right = u"<title>{dede:global.cfg_webname/}</title>"_s,
         .fix = u"改正变量名：{dede:global.cfg_webname/}。改名只是建议：编辑器把它作为“建议”列出，--fix 和“修复全部”不改变量名。"_s},
        {.id = QString::fromUtf16(kIncludeMissing),
         .severity = Severity::Warning,
         .title = u"include 的文件不在"_s,
         .behaviour = u"{dede:include filename='…'/} 在 templets/ 和 templets/默认风格/ 下找这个文件；找不到时不报错，"
                      u"页面上写出“无法在这个位置找到： 文件名”。"_s,
         .example = u"{dede:include filename='no-such-head.htm'/}"_s,
         .right = u"{dede:include filename='head.htm'/}"_s,
         .fix = u"改正文件名（相对于 templets/默认风格/，如 head.htm），或把文件放到那里。"_s},
        {.id = QString::fromUtf16(kCustomTag),
         .severity = Severity::Note,
         .title = u"不是 DedeCMS 自带的标签"_s,
         .behaviour = u"DedeCMS 只渲染自带标签库、页面自己处理的标签和网站在 include/taglib/ 下加的标签；"
                      u"别的名字不报错，标签连同内容在页面上什么也不显示。"_s,
         .example = u"{dede:mywidget row='5'/}"_s,
         .right = u"{dede:field.title/}"_s,
         .fix = u"网站自己的标签写进 .vellumark.ini 的 [names] tags=；否则改成 DedeCMS 的标签。"_s},
    };
}

// A global's name loses every "$" in it.
QList<TextEdit> dollarFix(qsizetype at, QStringView name)
{
    QList<TextEdit> edits;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'$')
            edits.append(TextEdit{at + i, 1, QString()});
    }
    return edits;
}

// A global's name is a PHP variable's name without its "$".
void Checker::checkGlobalName(const Header &header, qsizetype at, QStringView name)
{
    const qsizetype dollar = name.indexOf(u'$');
    if (dollar < 0)
        return;
    QString bare = name.toString();
    bare.remove(u'$');
    add(at + dollar, Severity::Warning, kGlobalDollar,
        u"%1 的全局变量名 %2 不该带 $，应写 %3"_s.arg(header.label, quoted(name), quoted(bare)), dollarFix(at, name));
}

// A name DedeCMS has no tag for renders as nothing; so does {dede:php} in a default install. A
// full-width space in the name is the end of the name that was meant.
void Checker::checkTagName(const Header &header, const TagRule *rule, QStringView base, bool opensBody)
{
    if (checkNameWidth(header))
        return;
    if (base == u"php") {
        add(header.start, Severity::Warning, kPhpTag,
            u"默认安装禁用了 php 标签（系统设置 cfg_disable_tags），%1 在页面上什么也不显示；"
            u"请把代码写成 include/extend.func.php 里的函数，用 function= 调用"_s.arg(header.shortLabel));
        return;
    }
    if (rule || IsKnownTagName(base) || m_names.tags.contains(base.toString()))
        return;
    const QString closest = ClosestName(base, KnownTagNames(), TypoEdits(base));
    if (closest.isEmpty() && m_names.allTags) {
        // The site's tag libraries are known: a name in none of them is no tag at all.
        add(header.nameStart, Severity::Warning, kUnknownTag,
            u"DedeCMS 自带的标签和网站的 include/taglib/ 里都没有 %1，它连同内容在页面上什么也不显示"_s.arg(base));
        return;
    }
    if (closest.isEmpty()) {
        // Far from every name DedeCMS has: most likely a tag of the site's own tag library.
        add(header.nameStart, Severity::Note, kCustomTag,
            u"DedeCMS 自带的标签里没有 %1：若是网站自己的标签库（include/taglib/%1.lib.php）加的，写进 .vellumark.ini 的 "
            u"[names] tags=；否则它连同内容在页面上什么也不显示"_s.arg(base));
        return;
    }
    // A site's own tag library may add a tag a letter off one of DedeCMS's ({dede:types} beside
    // type): the other name is a suggestion, never a fix.
    QList<TextEdit> suggestion = {{header.nameStart, base.size(), closest}};
    if (opensBody) {
        const qsizetype end = m_text.indexOf(u"{/dede:"_s + header.name + u'}', header.close + 1);
        if (end >= 0)
            suggestion.append({end + 7, base.size(), closest});
    }
    add(header.nameStart, Severity::Warning, kUnknownTag,
        u"DedeCMS 没有 %1 标签，它连同内容在页面上什么也不显示；是不是 %2？"_s.arg(base, closest), {}, suggestion);
}

void Checker::checkFieldName(const Header &header)
{
    // A channel's row is a column (arctype), not an article: an article's fields read as empty.
    if (!m_blocks.isEmpty() && m_blocks.last().lowerBase == u"channel") {
        static const QHash<QString, QString> articleOnly = {
            {u"arcurl"_s, u"typeurl"_s}, {u"title"_s, u"typename"_s}, {u"fulltitle"_s, u"typename"_s},
            {u"shorttitle"_s, QString()}, {u"litpic"_s, QString()}, {u"picname"_s, QString()},
            {u"pubdate"_s, QString()}, {u"senddate"_s, QString()}, {u"click"_s, QString()},
            {u"writer"_s, QString()}, {u"source"_s, QString()}, {u"info"_s, QString()}, {u"infos"_s, QString()},
            {u"textlink"_s, u"typelink"_s}, {u"imglink"_s, QString()}, {u"image"_s, QString()}};
        const auto found = articleOnly.constFind(header.lowerName);
        if (found != articleOnly.cend() && !m_names.fields.contains(header.lowerName)) {
            QString message = u"{dede:channel} 的每一行是一个栏目，没有文章的 %1 字段，%2 输出空白"_s.arg(header.name, header.label);
            QList<TextEdit> suggestion;
            if (!found->isEmpty()) {
                message += u"；栏目的是 %1"_s.arg(*found);
                suggestion.append({header.nameStart, header.nameEnd - header.nameStart, *found});
            }
            add(header.nameStart, Severity::Warning, kUnknownField, message, {}, suggestion);
            return;
        }
    }
    // A misspelt field reads as an empty value: a name one letter off a common field's, in the
    // rows of the tags whose rows hold articles or channels (an sql or loop row holds whatever
    // columns its query gives).
    const QString &name = header.lowerName;
    static const QStringList articleRows = {u"arclist"_s, u"list"_s, u"channel"_s};
    // Fields the block's addfields names, and the site's own, are in the row. Another name is a
    // guess at what was meant: a suggestion, never a fix.
    const bool articleRow = !m_blocks.isEmpty() && articleRows.contains(m_blocks.last().lowerBase);
    if (articleRow && !name.contains(u'.') && name.size() >= 4 && !CommonFieldNames().contains(name)
        && !m_blocks.last().addfields.contains(name) && !m_names.fields.contains(name)) {
        if (const QString closest = ClosestName(name, CommonFieldNames(), 1); !closest.isEmpty())
            add(header.nameStart, Severity::Warning, kUnknownField,
                u"%1 的 %2 不是常见的字段名，行里没有这个字段时输出空白；是不是 %3？"_s.arg(header.label, header.name, closest),
                {}, {{header.nameStart, header.nameEnd - header.nameStart, closest}});
    }
}

// A global one letter off a cfg_ variable of a stock install reads as empty. A site adds cfg_
// variables of its own in the admin panel (cfg_tel, cfg_qq): only a name one edit from a stock
// one, and not too short to tell, is taken for a misspelling, and only offered as a suggestion.
void Checker::checkGlobalSpelling(const Header &header, qsizetype at, QStringView name)
{
    static const QSet<QString> stock = checkerNameList(u":/checker/dedecms-globals.txt"_s);
    static const QStringList stockList = [] {
        QStringList names = stock.values();
        names.sort();
        return names;
    }();
    const QString lower = name.toString().toLower();
    if (!lower.startsWith(u"cfg_") || lower.size() < 8 || stock.contains(lower) || m_names.globals.contains(lower))
        return;
    const QString closest = ClosestName(lower, stockList, 1);
    if (closest.isEmpty())
        return;
    add(at, Severity::Warning, kUnknownGlobal,
        u"%1 的 %2 不是默认安装的全局变量，没有这个变量时输出空白；是不是 %3？"_s.arg(header.label, name, closest), {},
        {{at, name.size(), closest}});
}

// {dede:field.NAME/} on a page reads the page's field; a name one letter off a common one reads
// as empty. A content model adds fields of its own: those the site names are not misspellings.
void Checker::checkPageFieldName(const Header &header, qsizetype at, QStringView name)
{
    const QString lower = name.toString().toLower();
    if (lower.size() < 4 || CommonFieldNames().contains(lower) || m_names.fields.contains(lower))
        return;
    const QString closest = ClosestName(lower, CommonFieldNames(), 1);
    if (closest.isEmpty())
        return;
    add(at, Severity::Warning, kUnknownField,
        u"%1 的 %2 不是常见的字段名，页面没有这个字段时输出空白；是不是 %3？"_s.arg(header.label, name, closest), {},
        {{at, name.size(), closest}});
}

// {dede:include filename='…'/} looks for the file under templets/ and under the site's style
// folder, templets/<style>/; when neither has it, the page says it cannot be found. Looked for
// beside the template and in the templets/ folder above it and its style folder, when the
// template is a file.
void Checker::checkIncludedFile(const Header &header, const QList<Attribute> &attributes)
{
    if (m_path.isEmpty())
        return;
    QString name;
    qsizetype at = header.start;
    for (const QString &wanted : {u"filename"_s, u"file"_s}) {
        for (const Attribute &attribute : attributes) {
            if (!attribute.broken && attribute.effective && attribute.name == wanted && !content(attribute).trimmed().isEmpty()) {
                name = content(attribute).trimmed().toString();
                at = attribute.valueStart;
            }
        }
    }
    if (name.isEmpty() || name.contains(u'$') || name.contains(u'{'))
        return;
    // The places are worked out from the path's text: only the files looked for are asked of the
    // system, which matters on a run over a whole site.
    // A relative path is followed up as written while it reaches far enough, which spares asking
    // for the working folder once a tag.
    QStringList places;
    for (const bool absolute : {false, true}) {
        const QFileInfo file(m_path);
        if (absolute && file.isAbsolute())
            break;
        const QString folder = QDir::cleanPath(absolute ? file.absolutePath() : file.path());
        if (folder.startsWith(u".."))
            continue; // above the working folder: only the absolute path says where
        places = {folder};
        QString above = folder == u"."_s ? QString() : folder;
        QString style;
        bool ranOut = true;
        for (int depth = 0; depth < 8; ++depth) {
            const qsizetype slash = above.lastIndexOf(u'/');
            const QString last = above.sliced(slash + 1);
            if (last == u"templets") {
                places << above;
                if (!style.isEmpty())
                    places << above + u'/' + style;
                ranOut = false;
                break;
            }
            if (slash <= 0) {
                ranOut = slash < 0; // a relative path's first folder, or the root
                break;
            }
            style = last;
            above.truncate(slash);
        }
        if (!ranOut || file.isAbsolute())
            break;
    }
    // The site's own templets/ and style folder, wherever the template lies.
    if (!m_names.templateFolder.isEmpty())
        places << QFileInfo(m_names.templateFolder).absolutePath() << m_names.templateFolder;
    places.removeDuplicates();
    for (const QString &place : std::as_const(places)) {
        if (QFileInfo(QDir::isAbsolutePath(name) ? name : place + u'/' + name).isFile())
            return;
    }
    add(at, Severity::Warning, kIncludeMissing,
        u"%1 的 %2 在模板旁边和 templets/、templets/风格/ 下都找不到：DedeCMS 会在页面上写出“无法在这个位置找到： %2”"_s.arg(
            header.label, name));
}

} // namespace checker

const QStringList &StockGlobalNames()
{
    static const QStringList names = [] {
        QStringList sorted = checker::checkerNameList(u":/checker/dedecms-globals.txt"_s).values();
        sorted.sort();
        return sorted;
    }();
    return names;
}
