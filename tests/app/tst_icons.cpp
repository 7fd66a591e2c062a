// The tray icon file: 20 uncompressed images of the listed sizes and depths; and the program icon.
#include <QFile>
#include <QImage>
#include <QTest>
#include <QtEndian>

namespace {

// One directory entry of the icon file as readEntries decodes it: width in pixels, bits per pixel,
// image length in bytes and the image's offset from the start of the file.
struct IconEntry {
    int size;
    int bits;
    quint32 bytes;
    quint32 offset;
};

// Walks the directory that follows the 6-byte ICO header. The image count is the 16-bit field at
// byte 4, and entry i starts at 6 + 16 * i, so entry 2 is at byte 38. Within an entry, the width
// is its first byte, the bit count is at +6, the length at +8 and the offset at +12, all
// little-endian.
QList<IconEntry> readEntries(const QByteArray &ico)
{
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(ico.constData() + at); };
    QList<IconEntry> entries;
    for (int i = 0; i < u16(4); ++i) {
        const int at = 6 + 16 * i;
        entries.append({quint8(ico[at]), u16(at + 6), u32(at + 8), u32(at + 12)});
    }
    return entries;
}

} // namespace

class IconsTest : public QObject {
    Q_OBJECT

private slots:
    void trayIconFile()
    {
        QFile file(QStringLiteral(":/icons/vellumark-tray.ico"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ico = file.readAll();
        QCOMPARE(ico.size(), 202206);
        QCOMPARE(qFromLittleEndian<quint16>(ico.constData() + 2), quint16(1)); // an icon, not a cursor

        const QList<QPair<int, int>> expected{{48, 1}, {32, 1}, {16, 1}, {48, 4}, {32, 4}, {24, 4}, {16, 4},
                                              {48, 8}, {32, 8}, {24, 8}, {16, 8}, {128, 32}, {96, 32},
                                              {80, 32}, {72, 32}, {64, 32}, {48, 32}, {32, 32}, {24, 32},
                                              {16, 32}};
        const QList<IconEntry> entries = readEntries(ico);
        QCOMPARE(entries.size(), 20);
        // The first image starts right after the header and the 20 entries: 6 + 320 = 326.
        quint32 next = 6 + 16 * 20;
        for (int i = 0; i < entries.size(); ++i) {
            const IconEntry &entry = entries[i];
            QCOMPARE(qMakePair(entry.size, entry.bits), expected[i]);
            QCOMPARE(entry.offset, next); // images follow each other with no gap
            next += entry.bytes;
            // Each image is an uncompressed bitmap: header, palette, colour bits, AND mask.
            const char *dib = ico.constData() + entry.offset;
            QCOMPARE(qFromLittleEndian<qint32>(dib + 4), entry.size);
            // The height is twice the width because it counts the colour rows and the AND mask
            // rows together.
            QCOMPARE(qFromLittleEndian<qint32>(dib + 8), entry.size * 2);
            QCOMPARE(int(qFromLittleEndian<quint16>(dib + 14)), entry.bits);
            QCOMPARE(qFromLittleEndian<quint32>(dib + 16), quint32(0)); // BI_RGB: no compression
            const auto stride = [](int bits) { return (bits + 31) / 32 * 4; };
            // Images of up to 8 bits carry 2^bits colours of four bytes each, so 4 bits gives 64
            // bytes; 32-bit images have no palette.
            const quint32 palette = entry.bits <= 8 ? 4u << entry.bits : 0;
            // Every row is padded to 4 bytes. For 16 pixels at 4 bits, the colour row is
            // (64+31)/32*4 = 8 bytes and the mask row is 4, so (8+4)*16 = 192, and the image takes
            // 40 + 64 + 192 = 296 bytes.
            const quint32 pixels = (stride(entry.size * entry.bits) + stride(entry.size)) * entry.size;
            QCOMPARE(entry.bytes, 40 + palette + pixels);
        }
        QCOMPARE(next, quint32(ico.size()));
    }

    void trayIconDecodes()
    {
        QImage image(QStringLiteral(":/icons/vellumark-tray.ico"));
        QVERIFY(!image.isNull());
    }

    void programIcon()
    {
        QImage image(QStringLiteral(":/icons/vellumark-128.png"));
        QCOMPARE(image.size(), QSize(128, 128));
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(image.depth(), 32);
    }
};

QTEST_MAIN(IconsTest)
#include "tst_icons.moc"
