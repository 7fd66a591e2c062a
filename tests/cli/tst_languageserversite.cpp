// The language server on a template that lies in a DedeCMS site: the site's folder and its
// SQLite database (made by the test) decide the diagnostics, the charset and the field
// completion, and a document is checked again once the database has been read.
#include "lsp/SiteCache.h"
#include "support/LanguageServerClient.h"
#include "support/SiteFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace sitefixture;

namespace {

// The codes of the diagnostics last published.
QStringList LastCodes(const Client &client)
{
    QStringList codes;
    for (const QJsonObject &message : client.received) {
        if (message.value(u"method"_s).toString() != u"textDocument/publishDiagnostics")
            continue;
        codes.clear();
        for (const QJsonValue diagnostic : message[u"params"_s][u"diagnostics"_s].toArray())
            codes.append(diagnostic[u"code"_s].toString());
    }
    return codes;
}

} // namespace

class LanguageServerSiteTest : public QObject {
    Q_OBJECT
private slots:
    void siteKnown()
    {
        QTemporaryDir dir;
        MakeSiteFolder(dir.path(), SqliteCommon("site"));
        MakeSqliteDatabase(dir.filePath(u"data/site.db"_s), Rows::Small);
        const QString path = dir.filePath(u"templets/default/list.htm"_s);
        // A column the site lacks; a function and a tag of the site's own; a model field.
        const QString text = u"{dede:arclist typeid='99'}[field:title function='MyCut(@me,10)'/]{/dede:arclist}\n"
                             u"{dede:mytypes/}{dede:field.author/}\n"
                             u"{dede:arclist typeid='2,99' channelid='2'}[field:title/]{/dede:arclist}\n"_s;
        writeAll(path, text.toUtf8());

        LanguageServer server;
        server.setDiagnosticsDelay(0);
        SiteCache sites;
        server.setSites(sites);
        Client client(server);
        client.initialize();
        const QString uri = QUrl::fromLocalFile(path).toString();
        client.open(uri, text);
        // The folder is known at once; the columns once the database has been read, which
        // checks the document again.
        QTRY_COMPARE_WITH_TIMEOUT(LastCodes(client), (QStringList{u"unknown-column"_s, u"unknown-column"_s}), 15000);
        QString message;
        for (const QJsonObject &each : std::as_const(client.received)) {
            if (each.value(u"method"_s).toString() == u"textDocument/publishDiagnostics")
                message = each[u"params"_s][u"diagnostics"_s][0][u"message"_s].toString();
        }
        QCOMPARE(message, u"{dede:arclist} 的 typeid 指的栏目 99 在网站里没有，这部分查不到东西；最近的栏目：产品展示 (5)、友情链接 (4)、内部通知 (3)"_s);

        // The site's charset, and its models' fields after {dede:field.
        const QJsonObject hover = client.request(u"textDocument/hover"_s,
                                                 {{u"textDocument"_s, QJsonObject{{u"uri"_s, uri}}},
                                                  {u"position"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, 8}}}})
                                      .toObject();
        QVERIFY2(hover[u"contents"_s][u"value"_s].toString().contains(u"$cfg_soft_lang"_s),
                 qPrintable(hover[u"contents"_s][u"value"_s].toString()));
        const QJsonValue items = client.request(
            u"textDocument/completion"_s, {{u"textDocument"_s, QJsonObject{{u"uri"_s, uri}}},
                                           {u"position"_s, QJsonObject{{u"line"_s, 1}, {u"character"_s, 27}}}});
        QStringList labels;
        for (const QJsonValue item : (items.isArray() ? items.toArray() : items[u"items"_s].toArray()))
            labels.append(item[u"label"_s].toString());
        QVERIFY2(labels.contains(u"author"_s) && labels.contains(u"imgurls"_s), qPrintable(labels.join(u' ')));

        // Hovering over an id says which column (its path and model) or model it names.
        const auto hoverAt = [&](int line, int character) {
            return client.request(u"textDocument/hover"_s, {{u"textDocument"_s, QJsonObject{{u"uri"_s, uri}}},
                                                            {u"position"_s, QJsonObject{{u"line"_s, line}, {u"character"_s, character}}}})
                [u"contents"_s][u"value"_s].toString();
        };
        QCOMPARE(hoverAt(2, 23), u"栏目 2：新闻中心 / 公司动态（普通文章）  \n栏目 99：网站里没有"_s);
        QCOMPARE(hoverAt(2, 38), u"模型 2：图片集（image）"_s);

        // typeid='…' offers the site's columns: the id written, the name beside it.
        const QJsonArray columns = client.request(
            u"textDocument/completion"_s, {{u"textDocument"_s, QJsonObject{{u"uri"_s, uri}}},
                                           {u"position"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, 22}}}}).toArray();
        QStringList offered;
        for (const QJsonValue item : columns)
            offered.append(item[u"label"_s].toString() + u'|' + item[u"detail"_s].toString() + u'|'
                           + item[u"textEdit"_s][u"newText"_s].toString());
        QCOMPARE(offered, (QStringList{u"1 新闻中心|新闻中心 · 普通文章|1"_s, u"3 内部通知|内部通知 · 普通文章 · 隐藏|3"_s,
                                       u"2 公司动态|公司动态 · 普通文章|2"_s, u"5 产品展示|产品展示 · 图片集|5"_s,
                                       u"4 友情链接|友情链接 · 普通文章|4"_s}));
        QCOMPARE(columns.first()[u"textEdit"_s][u"range"_s].toObject(),
                 (QJsonObject{{u"start"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, 22}}},
                              {u"end"_s, QJsonObject{{u"line"_s, 0}, {u"character"_s, 22}}}}));
    }
};

QTEST_GUILESS_MAIN(LanguageServerSiteTest)
#include "tst_languageserversite.moc"
