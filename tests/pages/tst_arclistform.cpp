// The arclist group of the home page as the window opens: its initial inputs, the items of its
// date combo box and its preview pictures. The style templates it fills in are catalogue entries,
// checked with the arclist composer.
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTest>

using namespace Qt::StringLiterals;

class ArclistFormTest : public QObject {
    Q_OBJECT

private slots:
    void initialInputs()
    {
        MainWindowFixture f;
        QCOMPARE(f.content(u"arclistColumnIdEdit"), u"1");
        QCOMPARE(f.content(u"arclistRowsEdit"), u"5");
        QCOMPARE(f.content(u"arclistTitleLengthEdit"), u"10");
        for (QStringView box : {u"arclistSummaryLengthEdit", u"arclistImageHeightEdit", u"arclistImageWidthEdit", u"arclistColumnsEdit", u"arclistDaysEdit",
                                u"arclistKeywordEdit", u"arclistOutput"})
            QVERIFY2(f.content(box).isEmpty(), qPrintable(box.toString()));
        for (int style = 1; style <= 5; ++style)
            QCOMPARE(f.widget<QRadioButton>(u"arclistStyle%1Radio"_s.arg(style))->isChecked(), style == 2);
    }

    void dateStyleItems()
    {
        MainWindowFixture f;
        auto *combo = f.widget<QComboBox>(u"arclistDateStyleCombo");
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
