// The arclist group of the home page as the window opens: its initial inputs, the items of its
// date combo box and its preview pictures. The style templates it fills in are catalogue entries,
// checked with the arclist composer.
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTest>

using namespace Qt::StringLiterals;

// The widgets are found by the object names shown, so renaming a widget breaks these lookups.
class ArclistFormTest : public QObject {
    Q_OBJECT

private slots:
    void initialInputs()
    {
        MainWindowFixture f;
        QCOMPARE(f.content(u"编辑框_栏目ID"), u"1");
        QCOMPARE(f.content(u"编辑框_调用条数"), u"5");
        QCOMPARE(f.content(u"编辑框_标题字数"), u"10");
        // Every box other than the three above must open empty; the box's name is printed when one
        // is not.
        for (QStringView box : {u"编辑框_摘要字数", u"编辑框_图片高", u"编辑框_图片宽", u"编辑框_列数", u"编辑框_天数",
                                u"编辑框_关键词", u"编辑框_标签输出1"})
            QVERIFY2(f.content(box).isEmpty(), qPrintable(box.toString()));
        // Only style 2 starts checked; each of the other four must not be.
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
        // The whole list is compared in order, so adding, removing or reordering an item fails
        // this test.
        QCOMPARE(items, (QStringList{u"时间无显示"_s, u"03-17"_s, u"09-03-17"_s, u"09-03-30 18:21:30 "_s,
                                     u"03-30 18:30:12 "_s, u"03-30 18:34 "_s, u"09年03月30日"_s,
                                     u"2009年03月30日 11点17分36秒 "_s, u"Mar 30, 2009"_s}));
    }

    void previewPictures_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("size");
        // Styles 1 to 4 share an 80×58 picture, while style 5 is two pixels shorter.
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
        // isValid is false if the resource is missing or cannot be parsed as SVG.
        QVERIFY(renderer.isValid());
        // defaultSize is the size declared in the SVG, not the size of any widget.
        QCOMPARE(renderer.defaultSize(), size);
    }
};

// This file needs a full application object because the fixture builds the main window.
QTEST_MAIN(ArclistFormTest)
#include "tst_arclistform.moc"
