// Reading typed numbers and writing numbers into tags, one table each: they decide the numbers in
// every generated tag.
#include "core/Numbers.h"

#include <QElapsedTimer>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

class NumbersTest : public QObject {
    Q_OBJECT

private slots:
    // The rows accept an optional sign, ASCII digits with at most one point, and surrounding
    // whitespace; exponents, hexadecimal, "inf", inner spaces and trailing characters read as 0,
    // as does a value past the double range.
    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole") << "15" << 15.0;
        QTest::newRow("fraction") << "7.5" << 7.5;
        // Digits may be missing before the point or after it.
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("plus sign") << "+4" << 4.0;
        QTest::newRow("surrounding spaces") << " 8 " << 8.0;
        QTest::newRow("tab") << "\t8" << 8.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("absent") << QString() << 0.0;
        QTest::newRow("one space") << " " << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        // The whole text must be a number: the valid prefix "5" before the quote is not taken.
        QTest::newRow("trailing quote") << "5'" << 0.0;
        QTest::newRow("exponent") << "1e3" << 0.0;
        QTest::newRow("hexadecimal") << "0x10" << 0.0;
        QTest::newRow("infinity") << "inf" << 0.0;
        QTest::newRow("inner space") << "1 2" << 0.0;
        // Full-width digits are not taken as digits.
        QTest::newRow("full-width digits") << "１２" << 0.0;
        // 16777217 is 2^24 + 1, which a float cannot hold; it comes back exact, so reading works
        // in double.
        QTest::newRow("beyond int32") << "16777217" << 16777217.0;
        // Four hundred nines pass the largest double, about 1.8e308, and give 0 rather than
        // infinity.
        QTest::newRow("beyond double") << QString(400, u'9') << 0.0;
    }

    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(ReadNumber(text), expected);
    }

    // The integer reader drops a fraction towards zero and clamps to the int32 range instead of
    // wrapping.
    void readInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("whole") << "5" << 5;
        QTest::newRow("surrounding spaces") << " 12 " << 12;
        QTest::newRow("fraction drops towards zero") << "3.7" << 3;
        QTest::newRow("negative fraction") << "-3.7" << -3;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("absent") << QString() << 0;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("int32 maximum") << "2147483647" << std::numeric_limits<int>::max();
        QTest::newRow("above int32 clamps") << "2147483648" << std::numeric_limits<int>::max();
        QTest::newRow("far above int32 clamps") << "99999999999999999999" << std::numeric_limits<int>::max();
        QTest::newRow("int32 minimum") << "-2147483648" << std::numeric_limits<int>::min();
        QTest::newRow("below int32 clamps") << "-2147483649" << std::numeric_limits<int>::min();
    }

    void readInteger()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(ReadInteger(text), expected);
    }

    // Numbers are written without an exponent, with just enough digits to read back as the same
    // double, which the slot checks.
    void numberTextOfDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 20.0 << "20";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("negative") << -6.0 << "-6";
        QTest::newRow("half") << 4.5 << "4.5";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("doubled 0.1") << 0.1 * 2 << "0.2";
        // 0.1 + 0.2 is not the double nearest 0.3, so seventeen significant digits are needed to
        // read it back.
        QTest::newRow("not exact in binary") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("past single precision") << 33554432.0 << "33554432";
        QTest::newRow("1e15") << 1e15 << "1000000000000000";
        QTest::newRow("1e20 without exponent") << 1e20 << "100000000000000000000";
        QTest::newRow("small") << 0.000001 << "0.000001";
        // The smallest subnormal, about 4.9e-324, is written with 323 zeros after the point and
        // the single digit 5, the shortest text that reads back to it.
        QTest::newRow("smallest") << std::numeric_limits<double>::denorm_min()
                                  << u"0."_s + QString(323, u'0') + u"5"_s;
    }

    void numberTextOfDouble()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(NumberText(value), expected);
        QCOMPARE(ReadNumber(NumberText(value)), value);
    }

    // Values no tag can hold are written as 0, never as "inf" or "nan".
    void numberTextOfNonFinite()
    {
        QCOMPARE(NumberText(std::numeric_limits<double>::infinity()), u"0");
        QCOMPARE(NumberText(-std::numeric_limits<double>::infinity()), u"0");
        QCOMPARE(NumberText(std::numeric_limits<double>::quiet_NaN()), u"0");
        QCOMPARE(NumberText(-std::numeric_limits<double>::quiet_NaN()), u"0");
        QCOMPARE(NumberText(std::numeric_limits<float>::infinity()), u"0");
        QCOMPARE(NumberText(std::numeric_limits<float>::quiet_NaN()), u"0");
    }

    void numberTextOfSingle_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 240.0f << "240";
        QTest::newRow("fraction") << 4.5f << "4.5";
        // 0.1f is written with a float's shortest digits, not the longer ones it would need as a
        // double.
        QTest::newRow("shortest of a single") << 0.1f << "0.1";
        // 33554434 lies halfway between the floats 33554432 and 33554436 and rounds to the even
        // one, 33554432.
        QTest::newRow("rounded to single") << float(33554434.0) << "33554432";
        // Here the float's exact value, 100000002004087734272, is written, not the shortest digits
        // padded with zeros as the double 1e20 is.
        QTest::newRow("1e20 without exponent") << 1e20f << "100000002004087734272";
    }

    void numberTextOfSingle()
    {
        QFETCH(float, value);
        QFETCH(QString, expected);
        QCOMPARE(NumberText(value), expected);
    }

    void numberTextOfInteger()
    {
        QCOMPARE(NumberText(std::int32_t(1)), u"1");
        // The minimum is spelled -2147483647 - 1 because 2147483648 alone does not fit in an int.
        QCOMPARE(NumberText(std::int32_t(-2147483647 - 1)), u"-2147483648");
    }

    // ToSingle rounds to a float and gives 0 past the float range; Twice doubles in double
    // precision and gives 0 past the double range.
    void singleAndTwice_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<float>("single");
        QTest::addColumn<double>("twice");
        QTest::newRow("ordinary") << 10.0 << 10.0f << 20.0;
        // 16777217 rounds to the float 16777216, but Twice doubles the double itself: 33554434.
        QTest::newRow("rounded to single") << 16777217.0 << 16777216.0f << 33554434.0;
        QTest::newRow("largest single") << double(std::numeric_limits<float>::max())
                                        << std::numeric_limits<float>::max()
                                        << 2.0 * double(std::numeric_limits<float>::max());
        // 1e39 is past the largest float, about 3.4e38, so ToSingle gives 0 while Twice gives
        // 2e39.
        QTest::newRow("beyond single") << 1e39 << 0.0f << 2e39;
        QTest::newRow("beyond single, negative") << -1e39 << 0.0f << -2e39;
        // Doubling 1e308 passes the largest double, so Twice gives 0.
        QTest::newRow("twice beyond double") << 1e308 << 0.0f << 0.0;
        QTest::newRow("twice beyond double, negative") << -1e308 << 0.0f << 0.0;
    }

    // A number the tag cannot hold reads as 0, so no tag ever says "inf".
    void singleAndTwice()
    {
        QFETCH(double, value);
        QFETCH(float, single);
        QFETCH(double, twice);
        QCOMPARE(ToSingle(value), single);
        QCOMPARE(Twice(value), twice);
        QVERIFY(!NumberText(ToSingle(value)).contains(u"inf"));
        QVERIFY(!NumberText(Twice(value)).contains(u"inf"));
    }

    // The reader looks at each character once: a long run of digits that turns out not to be a
    // number is refused without backtracking, and the verdict is the same as for a short one.
    void readsLongTextsInLinearTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        const QString megabyteOfDigits(1 << 20, u'7');
        QTest::newRow("digits then a letter") << megabyteOfDigits + u'x' << 0.0;
        // A second point after a megabyte of digits makes the text no number.
        QTest::newRow("digits then a second point") << u"1."_s + megabyteOfDigits + u".5"_s << 0.0;
        QTest::newRow("spaces then a letter") << QString(1 << 20, u' ') + u'x' << 0.0;
        // Valid in form, a megabyte of sevens is far past the double range, so it reads as 0 as in
        // the beyond double row.
        QTest::newRow("digits too large for a double") << megabyteOfDigits << 0.0;
    }

    void readsLongTextsInLinearTime()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // Only ReadNumber is timed; the time is printed with qInfo and not checked, so only a
        // wrong value fails the slot.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(ReadNumber(text), expected);
        qInfo("%s: %.3f ms", QTest::currentDataTag(), double(timer.nsecsElapsed()) / 1e6);
    }
};

QTEST_APPLESS_MAIN(NumbersTest)
#include "tst_numbers.moc"
