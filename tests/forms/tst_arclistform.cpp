// The arclist group of the home page as the window opens: its snippet holders byte for byte, its
// initial inputs and its preview pictures.
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTest>

using namespace Qt::StringLiterals;

class ArclistFormTest : public QObject {
    Q_OBJECT

private slots:
    void templateHolders_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("style 3") << u"编辑框_带图片"_s
            << u"<table cellspacing=2 cellpadding=0 width=\"98%\" border=0>\r\n"
               u"<tbody>\r\n"
               u"<tr>\r\n"
               u"<td align=middle>[field:imglink/]</td></tr>\r\n"
               u"<tr>\r\n"
               u"<td align=middle>[field:textlink/]</td></tr></tbody></table>"_s
            << 184;
        QTest::newRow("style 4") << u"编辑框_图片摘要"_s
            << u"<table cellspacing=2 cellpadding=2 width=\"100%\" border=0>\r\n"
               u"<tbody>\r\n"
               u"<tr>\r\n"
               u"<td align=middle width=\"30%\" rowspan=2>[field:imglink/]</td>\r\n"
               u"<td width=\"70%\"><a href=\"[field:filename/]\">[field:title/]</a></td></tr>\r\n"
               u"<tr>\r\n"
               u"<td>[field:info/]</td></tr></tbody></table>\r\n"_s
            << 261;
        QTest::newRow("style 5") << u"编辑框_带摘要"_s
            << u"<table cellspacing=2 cellpadding=2 width=\"100%\" border=0>\r\n"
               u"<tbody>\r\n"
               u"<tr>\r\n"
               u"<td width=\"70%\"><a href=\"[field:filename/]\">[field:title/]</a></td></tr>\r\n"
               u"<tr>\r\n"
               u"<td>[field:info/]</td></tr></tbody></table>"_s
            << 197;
    }

    void templateHolders()
    {
        QFETCH(QString, holder);
        QFETCH(QString, text);
        QFETCH(int, bytes);
        MainWindowFixture f;
        QCOMPARE(f.content(holder), text);
        QCOMPARE(GbkSize(f.content(holder)), bytes);
        QVERIFY(!f.widget(holder)->isVisible());
    }

    void dateHoldersAreHidden_data()
    {
        QTest::addColumn<QString>("holder");
        for (int number = 3; number <= 8; ++number) {
            const QString holder = u"编辑框_时间"_s + QString::number(number);
            QTest::newRow(qPrintable(holder)) << holder;
        }
    }

    void dateHoldersAreHidden()
    {
        QFETCH(QString, holder);
        MainWindowFixture f;
        QVERIFY(!f.widget(holder)->isVisible());
    }

    void initialInputs()
    {
        MainWindowFixture f;
        QCOMPARE(f.content(u"编辑框_栏目ID"), u"1");
        QCOMPARE(f.content(u"编辑框_调用条数"), u"5");
        QCOMPARE(f.content(u"编辑框_标题字数"), u"10");
        for (QStringView box : {u"编辑框_摘要字数", u"编辑框_图片高", u"编辑框_图片宽", u"编辑框_列数", u"编辑框_天数",
                                u"编辑框_关键词", u"编辑框_标签输出1"})
            QVERIFY2(f.content(box).isEmpty(), qPrintable(box.toString()));
        for (int style = 1; style <= 5; ++style)
            QCOMPARE(f.widget<QRadioButton>(u"单选框_"_s + QString::number(style))->isChecked(), style == 2);
    }

    void dateStyleItems()
    {
        MainWindowFixture f;
        auto *combo = f.widget<QComboBox>(u"组合框_时间样式");
        QStringList items;
        for (int index = 0; index < combo->count(); ++index)
            items << combo->itemText(index);
        QCOMPARE(items, (QStringList{u"时间无显示"_s, u"03-17"_s, u"09-03-17"_s, u"09-03-30 18:21:30 "_s,
                                     u"03-30 18:30:12 "_s, u"03-30 18:34 "_s, u"09年03月30日"_s,
                                     u"2009年03月30日 11点17分36秒 "_s, u"Mar 30, 2009"_s}));
    }

    void previewPictures_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("size");
        for (int style = 1; style <= 4; ++style)
            QTest::newRow(qPrintable(u"style %1"_s.arg(style)))
                << u":/pictures/arclist-style%1.svg"_s.arg(style) << QSize(80, 58);
        QTest::newRow("style 5") << u":/pictures/arclist-style5.svg"_s << QSize(80, 56);
    }

    void previewPictures()
    {
        QFETCH(QString, picture);
        QFETCH(QSize, size);
        QSvgRenderer renderer(picture);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.defaultSize(), size);
    }
};

QTEST_MAIN(ArclistFormTest)
#include "tst_arclistform.moc"
