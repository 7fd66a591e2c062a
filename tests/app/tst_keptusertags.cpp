// "保存为我的标签": the values of the builder in focus kept under a name, found again in the
// finder of another window, which sets them and generates with the charset kept; "管理我的标签"
// renames and deletes them; a file that cannot be read is never written over.
#include "app/Finder.h"
#include "core/UserTags.h"
#include "support/MainWindowFixture.h"
#include "support/PrivateSettings.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class KeptUserTagsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UsePrivateSettingsFolder(); }
    void cleanup()
    {
        const QDir folder = QFileInfo(UserTagsPath()).absoluteDir();
        for (const QString &name : folder.entryList({u"my-tags.ini*"_s}, QDir::Files))
            QVERIFY(QFile::remove(folder.filePath(name)));
    }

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
        const QList<UserTag> kept = ReadUserTags(UserTagsPath()).tags;
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().name, u"我的块");
        QCOMPARE(kept.first().builder, builder);
        QCOMPARE(kept.first().inputs, (QHash<QString, QString>{{option, value}}));
        QVERIFY(f.window().statusBar()->currentMessage().startsWith(u"已保存为我的标签“我的块”"));
    }

    // A tag kept from a group holds that group's builder's inputs only, and performing it sets
    // those alone: the other group's boxes, some of the same option name, keep what they hold.
    void aTagTakesItsGroupsInputsOnly()
    {
        MainWindowFixture f;
        f.type(u"arclistColumnIdEdit", u"37"_s);
        f.type(u"arclistRowsEdit", u"8"_s);
        f.type(u"channelColumnIdEdit", u"5"_s);
        f.widget<QLineEdit>(u"channelCountEdit")->setFocus();
        QVERIFY(f.window().keepTagInFocus(u"导航"_s));
        const QList<UserTag> kept = ReadUserTags(UserTagsPath()).tags;
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().builder, u"channel");
        QCOMPARE(kept.first().inputs, (QHash<QString, QString>{{u"column-id"_s, u"5"_s}}));
        f.type(u"arclistColumnIdEdit", u"99"_s);
        f.type(u"channelColumnIdEdit", u"8"_s);
        f.type(u"channelCountEdit", u"3"_s);
        QVERIFY(f.window().performUserTag(kept.first()));
        QCOMPARE(f.content(u"channelColumnIdEdit"), u"5");
        QCOMPARE(f.content(u"channelCountEdit"), QString());
        QCOMPARE(f.content(u"arclistColumnIdEdit"), u"99");
        QCOMPARE(f.content(u"arclistRowsEdit"), u"8");
        const QString output = f.content(u"arclistOutput");
        QVERIFY2(output.startsWith(u"{dede:channel"_s) && output.contains(u" typeid ='5'"_s), qPrintable(output));
    }

    // The two slideshows share their size and count boxes: a tag of each keeps the shared boxes'
    // values and the HTML5 slideshow's its column box too; the Flash slideshow's has no column.
    void slideshowTagsKeepTheirOwnInputs_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("builder");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("HTML5") << u"generateHtml5Button"_s << u"html5-slideshow"_s
                               << QStringList{u"column-id"_s, u"width"_s};
        QTest::newRow("Flash") << u"generateFlashButton"_s << u"slideshow"_s << QStringList{u"width"_s};
    }

    void slideshowTagsKeepTheirOwnInputs()
    {
        QFETCH(QString, button);
        QFETCH(QString, builder);
        QFETCH(QStringList, options);
        QString written;
        {
            MainWindowFixture f;
            f.type(u"slideshowWidthEdit", u"640"_s);
            f.type(u"slideshowColumnIdEdit", u"9"_s);
            f.click(button);
            written = f.content(u"slideshowOutput");
            f.widget<QLineEdit>(u"slideshowColumnIdEdit")->setFocus();
            QVERIFY(f.window().keepTagInFocus(u"幻灯"_s));
        }
        const QList<UserTag> kept = ReadUserTags(UserTagsPath()).tags;
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().builder, builder);
        const QHash<QString, QString> values = {{u"column-id"_s, u"9"_s}, {u"width"_s, u"640"_s}};
        QHash<QString, QString> expected;
        for (const QString &option : options)
            expected.insert(option, values.value(option));
        QCOMPARE(kept.first().inputs, expected);
        MainWindowFixture f;
        QVERIFY(f.window().performUserTag(kept.first()));
        QCOMPARE(f.content(u"slideshowWidthEdit"), u"640");
        QCOMPARE(f.content(u"slideshowColumnIdEdit"), options.contains(u"column-id"_s) ? u"9"_s : QString());
        if (builder == u"slideshow")
            QCOMPARE(f.content(u"slideshowOutput"), written);
        else // the block's number differs from run to run
            QVERIFY2(f.content(u"slideshowOutput").contains(u"typeid='9'"_s), qPrintable(f.content(u"slideshowOutput")));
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
        QCOMPARE(ReadUserTags(UserTagsPath()).tags, QList<UserTag>());
        QCOMPARE(f.window().statusBar()->currentMessage(), u"没有保存：这一页没有生成器");
    }

    // A tag written by a window of a UTF-8 site is restored in a window of a GBK site as it was
    // written: for its own charset, as "vellumark snippet" writes it; the window's stays GBK.
    void aTagKeepsItsCharset()
    {
        QString written;
        QString gbkText;
        {
            MainWindowFixture f;
            f.window().setSiteCharset(HeaderBytes::Utf8);
            f.type(u"arclistTitleLengthEdit", u"20"_s);
            f.click(u"generateArclistButton");
            written = f.content(u"arclistOutput");
            f.widget<QLineEdit>(u"arclistTitleLengthEdit")->setFocus();
            QVERIFY(f.window().keepTagInFocus(u"长标题"_s));
            f.window().setSiteCharset(HeaderBytes::Gbk);
            f.click(u"generateArclistButton");
            gbkText = f.content(u"arclistOutput");
        }
        // 20 characters: 57 bytes where DedeCMS cuts UTF-8, 40 in GBK.
        QVERIFY2(written.contains(u"titlelen=57 "_s), qPrintable(written));
        QCOMPARE(QString(gbkText).replace(u"titlelen=40 "_s, u"titlelen=57 "_s), written);
        QCOMPARE(ReadUserTags(UserTagsPath()).tags.first().charset, HeaderBytes::Utf8);
        MainWindowFixture f;
        QCOMPARE(f.window().siteCharset(), HeaderBytes::Gbk);
        f.window().openFinder();
        Finder *finder = f.window().findChild<Finder *>();
        finder->queryBox()->setText(u"长标题"_s);
        QTest::keyClick(finder->queryBox(), Qt::Key_Return);
        QCOMPARE(f.content(u"arclistOutput"), written);
        QCOMPARE(f.window().siteCharset(), HeaderBytes::Gbk);
        // The page's next generate is the site's again.
        f.click(u"generateArclistButton");
        QCOMPARE(f.content(u"arclistOutput"), gbkText);
    }

    // "管理我的标签…" lists the tags; the keyboard reaches it, and its buttons rename and delete.
    void renameAndDeleteInTheWindow()
    {
        MainWindowFixture f;
        for (const QString &name : {u"甲"_s, u"乙"_s}) {
            f.widget<QLineEdit>(u"arclistRowsEdit")->setFocus();
            QVERIFY(f.window().keepTagInFocus(name));
        }
        QAction *manage = MenuAction(*f.widget<QMenu>(u"programMenu"), u"管理我的标签…(&M)"_s);
        QVERIFY(manage);
        manage->trigger();
        auto *dialog = f.window().findChild<QDialog *>(u"管理我的标签"_s);
        QVERIFY(dialog && dialog->isVisible());
        auto *list = dialog->findChild<QListWidget *>(u"我的标签列表"_s);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), u"甲");
        QCOMPARE(list->item(1)->text(), u"乙");
        QTest::keyClick(list, Qt::Key_Down);
        auto *newName = dialog->findChild<QLineEdit *>(u"新名称"_s);
        QCOMPARE(newName->text(), u"乙");
        newName->setText(u"丙"_s);
        dialog->findChild<QPushButton *>(u"重命名"_s)->click();
        QCOMPARE(f.window().statusBar()->currentMessage(), u"已把我的标签“乙”改名为“丙”");
        QCOMPARE(list->item(1)->text(), u"丙");
        newName->setText(u"甲"_s);
        dialog->findChild<QPushButton *>(u"重命名"_s)->click();
        QCOMPARE(f.window().statusBar()->currentMessage(),
                 u"没有改名“丙”：%1 has a tag named \"甲\" already"_s.arg(UserTagsPath()));
        list->setCurrentRow(0);
        dialog->findChild<QPushButton *>(u"删除"_s)->click();
        QCOMPARE(f.window().statusBar()->currentMessage(), u"已删除我的标签“甲”");
        QCOMPARE(list->count(), 1);
        QStringList names;
        for (const UserTag &tag : ReadUserTags(UserTagsPath()).tags)
            names.append(tag.name);
        QCOMPARE(names, QStringList{u"丙"_s});
        QVERIFY(dialog->findChild<QPushButton *>(u"删除"_s)->text().contains(u"(&D)"_s));
        QVERIFY(dialog->findChild<QPushButton *>(u"重命名"_s)->text().contains(u"(&R)"_s));
    }

    // A file too large to read: the finder says so and keeps it; keeping a tag sets it aside
    // first and the status line says where.
    void anUnreadableFileIsSetAside()
    {
        QVERIFY(QDir().mkpath(QFileInfo(UserTagsPath()).absolutePath()));
        const QByteArray large = "[tags]\n" + QByteArray(kLargestUserTagsFile, ';');
        {
            QFile file(UserTagsPath());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(large) == large.size());
        }
        MainWindowFixture f;
        f.window().openFinder();
        QCOMPARE(f.window().statusBar()->currentMessage(),
                 u"我的标签读不了：%1 is larger than 16777216 bytes（文件没有改动）"_s.arg(UserTagsPath()));
        f.window().findChild<Finder *>()->dismiss();
        f.widget<QLineEdit>(u"arclistRowsEdit")->setFocus();
        QVERIFY(f.window().keepTagInFocus(u"新"_s));
        QCOMPARE(f.window().statusBar()->currentMessage(),
                 u"已保存为我的标签“新”：Ctrl+K 查找，或 vellumark snippet my/新（原来的 %1 读不了，已原样改名为 %1.broken）"_s.arg(UserTagsPath()));
        QFile aside(UserTagsPath() + u".broken"_s);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), large);
        QCOMPARE(ReadUserTags(UserTagsPath()).tags.size(), 1);
    }
};

QTEST_MAIN(KeptUserTagsTest)
#include "tst_keptusertags.moc"
