// What a box that takes a column's or model's id offers and says, from a site read from an
// SQLite database the test makes.
#include "core/site/SiteChoices.h"
#include "core/site/SiteDatabase.h"
#include "support/SiteFixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds the fixture's rows into a SQLite file inside the caller's temporary directory, reads it
// back as a UTF-8 site and returns only its structure, so the directory must stay alive while the
// file is read.
SiteStructure ReadFixture(const QTemporaryDir &dir, sitefixture::Rows rows)
{
    const QString file = dir.filePath(u"site.db"_s);
    sitefixture::MakeSqliteDatabase(file, rows);
    DatabaseAddress address;
    address.kind = DatabaseAddress::Kind::Sqlite;
    address.name = file;
    const SiteDatabaseContent content = ReadSiteDatabase(address, u"utf-8"_s);
    // An unreached database leaves no structure to test, so qFatal stops the whole run instead of
    // failing one test.
    if (!content.reached)
        qFatal("%s", qUtf8Printable(content.problem));
    return content.structure;
}

} // namespace

class SiteChoicesTest : public QObject {
    Q_OBJECT
private slots:
    // The columns in the tree's order, children indented, cover pages, links and hidden columns
    // marked; the models by id.
    void choices()
    {
        QTemporaryDir dir;
        const SiteStructure site = ReadFixture(dir, sitefixture::Rows::Small);
        QStringList columns;
        for (const SiteChoice &choice : SiteChoicesFor(site, SiteLookup::Column))
            columns << choice.id + u'|' + choice.shown;
        // Column 3 comes before column 2 under column 1, so the list keeps the order the site's
        // tree gives rather than sorting by id; children are indented by two spaces.
        QCOMPARE(columns, (QStringList{u"1|新闻中心 · 1 · 普通文章（封面）"_s, u"3|  内部通知 · 3 · 普通文章（隐藏）"_s,
                                       u"2|  公司动态 · 2 · 普通文章"_s, u"5|产品展示 · 5 · 图片集"_s,
                                       u"4|友情链接 · 4 · 普通文章（外部链接）"_s}));
        QStringList models;
        for (const SiteChoice &choice : SiteChoicesFor(site, SiteLookup::Model))
            models << choice.id + u'|' + choice.shown;
        QCOMPARE(models, (QStringList{u"1|普通文章 · 1 · article"_s, u"2|图片集 · 2 · image"_s}));
        // A box that names nothing is offered no choices at all.
        QVERIFY(SiteChoicesFor(site, SiteLookup::None).isEmpty());
    }

    void described_data()
    {
        QTest::addColumn<SiteLookup>("lookup");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("said");
        QTest::newRow("a column") << SiteLookup::Column << u"2"_s << u"公司动态（普通文章）"_s;
        // Ids separated by a comma and a space are each described, and the descriptions are joined
        // with a full-width comma.
        QTest::newRow("a list of columns, spaced") << SiteLookup::Column << u"2, 5"_s << u"公司动态（普通文章），产品展示（图片集）"_s;
        QTest::newRow("a hidden column") << SiteLookup::Column << u"3"_s << u"内部通知（普通文章）（隐藏）"_s;
        QTest::newRow("a cover page") << SiteLookup::Column << u"1"_s << u"新闻中心（普通文章）（封面）"_s;
        // An unknown id is said in its place among the known ones rather than dropping the whole
        // description.
        QTest::newRow("no such column") << SiteLookup::Column << u"2,99"_s << u"公司动态（普通文章），没有栏目 99"_s;
        // Text that is not an id, like a name being typed, gives a null string, as whitespace
        // alone does.
        QTest::newRow("a name typed to look for") << SiteLookup::Column << u"公司"_s << QString();
        QTest::newRow("empty") << SiteLookup::Column << u" "_s << QString();
        QTest::newRow("a model") << SiteLookup::Model << u"2"_s << u"图片集"_s;
        QTest::newRow("no such model") << SiteLookup::Model << u"9"_s << u"没有模型 9"_s;
        QTest::newRow("a box that names nothing") << SiteLookup::None << u"2"_s << QString();
    }

    void described()
    {
        QFETCH(SiteLookup, lookup);
        QFETCH(QString, value);
        QFETCH(QString, said);
        QTemporaryDir dir;
        // Each row reads a fresh fixture in its own temporary directory.
        QCOMPARE(DescribeSiteIds(ReadFixture(dir, sitefixture::Rows::Small), lookup, value), said);
    }

    // 5,000 columns: the list is made once when the site is read; the figure is for reading.
    void manyColumns()
    {
        QTemporaryDir dir;
        const SiteStructure site = ReadFixture(dir, sitefixture::Rows::Big);
        QElapsedTimer timer;
        timer.start();
        const QList<SiteChoice> choices = SiteChoicesFor(site, SiteLookup::Column);
        // restart() returns the time since start(), so only the call to SiteChoicesFor is counted.
        const qint64 listed = timer.restart();
        QCOMPARE(choices.size(), 5000);
        QCOMPARE(DescribeSiteIds(site, SiteLookup::Column, u"4999"_s), u"栏目4999（模型49）"_s);
        // The time is printed for reading, not checked against any limit.
        qInfo("5,000 columns listed in %lld ms", listed);
    }
};

QTEST_GUILESS_MAIN(SiteChoicesTest)
#include "tst_sitechoices.moc"
