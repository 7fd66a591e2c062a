// "保存为我的标签": the values of the builder in focus kept under a name, found again in the
// finder of another window, which sets them and generates.
#include "app/Finder.h"
#include "core/UserTags.h"
#include "support/MainWindowFixture.h"
#include "support/PrivateSettings.h"

#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class KeptUserTagsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UsePrivateSettingsFolder(); }
    void cleanup() { QFile::remove(UserTagsPath()); }

    // The builder whose group holds the focus is kept, with the values that differ from the form's.
    void keepsTheBuilderInFocus_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("builder");
        QTest::addColumn<QString>("option");
        QTest::newRow("arclist") << u"arclistRowsEdit"_s << u"8"_s << u"arclist"_s << u"rows"_s;
        QTest::newRow("channel") << u"channelCountEdit"_s << u"3"_s << u"channel"_s << u"count"_s;
    }

    void keepsTheBuilderInFocus()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QString, builder);
        QFETCH(QString, option);
        MainWindowFixture f;
        f.type(box, value);
        f.widget<QLineEdit>(box)->setFocus();
        QVERIFY(f.window().keepTagInFocus(u" 我的块 "_s));
        const QList<UserTag> kept = ReadUserTags(UserTagsPath());
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().name, u"我的块");
        QCOMPARE(kept.first().builder, builder);
        QCOMPARE(kept.first().inputs, (QHash<QString, QString>{{option, value}}));
        QVERIFY(f.window().statusBar()->currentMessage().startsWith(u"已保存为我的标签“我的块”"));
    }

    // Another window finds the tag (Ctrl+K), sets its values into the builder and generates: the
    // same text as the first window's generate button wrote.
    void theFinderPerformsIt()
    {
        QString written;
        {
            MainWindowFixture f;
            f.type(u"arclistRowsEdit", u"8"_s);
            f.type(u"arclistKeywordEdit", u"新闻"_s);
            f.click(u"generateArclistButton");
            written = f.content(u"arclistOutput");
            f.widget<QLineEdit>(u"arclistRowsEdit")->setFocus();
            QVERIFY(f.window().keepTagInFocus(u"新闻块"_s));
        }
        MainWindowFixture f;
        f.widget<QTabWidget>(u"pageTabs")->setCurrentIndex(2);
        f.window().openFinder();
        Finder *finder = f.window().findChild<Finder *>();
        QVERIFY(finder && finder->isVisible());
        finder->queryBox()->setText(u"新闻块"_s);
        const QList<FinderEntry> listed = finder->listed();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(int(listed.first().kind), int(FinderEntry::Kind::UserTag));
        QCOMPARE(listed.first().place, u"我的标签 › 文章列表（首页内容区）");
        QTest::keyClick(finder->queryBox(), Qt::Key_Return);
        QCOMPARE(f.widget<QTabWidget>(u"pageTabs")->currentIndex(), 0);
        QCOMPARE(f.content(u"arclistRowsEdit"), u"8");
        QCOMPARE(f.content(u"arclistKeywordEdit"), u"新闻");
        QCOMPARE(f.content(u"arclistOutput"), written);
    }

    // A page without builders keeps nothing, and says so.
    void nothingToKeepWithoutABuilder()
    {
        MainWindowFixture f;
        f.widget<QTabWidget>(u"pageTabs")->setCurrentIndex(5);
        QVERIFY(!f.window().keepTagInFocus(u"sql"_s));
        QCOMPARE(ReadUserTags(UserTagsPath()), QList<UserTag>());
        QCOMPARE(f.window().statusBar()->currentMessage(), u"没有保存：这一页没有生成器");
    }
};

QTEST_MAIN(KeptUserTagsTest)
#include "tst_keptusertags.moc"
