// The arclist group of the home page as the window opens: its initial inputs, the items of its
// date combo box and its preview pictures. The style templates it fills in are catalogue entries,
// checked with the arclist composer.
#include "app/PictureBox.h"
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QSet>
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
        QVERIFY(!f.widget<QRadioButton>(u"arclistStyleCustomRadio")->isChecked());
        QVERIFY(f.content(u"arclistCustomTemplateEdit").isEmpty());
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
                                     u"2009年03月30日 11点17分36秒 "_s, u"Mar 30, 2009"_s, u"2009-03-17"_s}));
    }

    void previewBoxesHoldTheStylesPictures()
    {
        MainWindowFixture f;
        for (int style = 1; style <= 5; ++style)
            QCOMPARE(f.widget<PictureBox>(u"arclistStyle%1Preview"_s.arg(style))->picture(), u":/pictures/arclist-style%1.png"_s.arg(style));
    }

    // A style's preview box, made as large as its picture at each scale it is rendered at, shows
    // that rendering pixel for pixel over the box's background.
    void previewPictures_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QSize>("pictureSize");
        for (int style = 1; style <= 5; ++style) {
            for (int scale = 1; scale <= 3; ++scale)
                QTest::addRow("style %d at %dx", style, scale) << style << scale << (style == 5 ? QSize(80, 56) : QSize(80, 58));
        }
    }

    void previewPictures()
    {
        QFETCH(int, style);
        QFETCH(int, scale);
        QFETCH(QSize, pictureSize);
        const QString picture = u":/pictures/arclist-style%1.png"_s.arg(style);
        const QString rendering = scale == 1 ? picture : u":/pictures/arclist-style%1@%2x.png"_s.arg(style).arg(scale);
        QImage expectedPicture(rendering);
        // The box has one pixel per pixel of the screen: the rendering is drawn pixel for pixel.
        expectedPicture.setDevicePixelRatio(1);
        QCOMPARE(expectedPicture.size(), pictureSize * scale);
        // A picture, not a blank: the frame, the text lines and the page's white at least.
        QSet<QRgb> colours;
        for (int y = 0; y < expectedPicture.height(); ++y) {
            for (int x = 0; x < expectedPicture.width(); ++x)
                colours.insert(expectedPicture.pixel(x, y));
        }
        QVERIFY2(colours.size() >= 3, qPrintable(QString::number(colours.size())));

        PictureBox box;
        box.setPicture(picture);
        box.resize(pictureSize * scale);
        QImage expected(box.size(), QImage::Format_RGB32);
        expected.fill(box.palette().window().color());
        QPainter(&expected).drawImage(0, 0, expectedPicture);
        QCOMPARE(box.grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
    }
};

QTEST_MAIN(ArclistFormTest)
#include "tst_arclistform.moc"
