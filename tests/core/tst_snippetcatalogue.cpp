// The snippet catalogue: every ready-made text compiled in byte for byte, and the index that
// says which radio button picks which text into which output box.

#include "core/SnippetCatalogue.h"

#include <QCryptographicHash>
#include <QSet>
#include <QStringEncoder>
#include <QTest>

#ifdef VELLUMARK_SOURCE_DIR
#include <QDirIterator>
#endif

using namespace Qt::StringLiterals;

namespace {

struct ExpectedEntry {
    QString id;
    int gbkBytes;            // length in the GBK code page, as the program counts texts
    const char *utf8Sha256;  // of the UTF-8 bytes, lowercase hex
};

// Taken from the texts as the window's pickers and holders gave them out before they moved into
// data files, so that a file changed by an editor or a checkout fails here.
const QList<ExpectedEntry> kExpectedEntries = {
    {u"arclist/date-3"_s, 62, "d4d888a4d518d5fcdefb45af9117e7f7ddfc080a0115c50eca87a3cb11a65300"},
    {u"arclist/date-4"_s, 58, "aa20692bb8d8f19bbabe11eb9b2d975c257288599253fed8a31ffd78ed87b251"},
    {u"arclist/date-5"_s, 56, "918a2d1d830d247f62ff4ac79dafe926880477856c3085e04e234e4b7b4a9701"},
    {u"arclist/date-6"_s, 57, "47d77d060563660399fd08bb2812336c53ca0a7a076659a3626efe3d45c17473"},
    {u"arclist/date-7"_s, 70, "5d719fceeef4fe27ddec77b73847a6b8535a4b63bf68d6eca67096b41180197f"},
    {u"arclist/date-8"_s, 53, "45b9625272b3943a61b2729de7e72a10421f036c06591604a4be5dc1cfe15ecc"},
    {u"arclist/style-3"_s, 184, "134dc0d45aac64cc7d596cfd4a36903408204e829468fcf2b5529a856f47e03d"},
    {u"arclist/style-4"_s, 261, "60f76345658a1df22e7e63957ce3f3abf7273f936eac628a961ab6ee6530ef92"},
    {u"arclist/style-5"_s, 197, "198f73496c677ac06f4f799b4eb0dfce845c90eb7d2c43409f570eea5b85e1f3"},
    {u"content/accredit"_s, 22, "8c2ee94f6cf5cce4ed1708919d68007691186b698d7c7966253e80ea911f1db5"},
    {u"content/address"_s, 22, "d2fa9ef10124d13eb04a2310c3cbcc6a7bc77b366b8da992cc6c77794e9e090e"},
    {u"content/body"_s, 18, "814675748c9fa75f664870245588d4246e46f086631eb70de4fd0416004f057a"},
    {u"content/brand"_s, 19, "cedf4cf94b81800cb197bc8e3bc382ad4235c09d257d107608ac9f279d7b7e15"},
    {u"content/cart-form"_s, 701, "360ededb130fc89cfe089c1113d16b7c29df00e2f7dab05c89fcb68ec9c09f56"},
    {u"content/click-counter"_s, 172, "234979a6cb48e2bb1c45bb9800241bd77c2ccc9974c6b2726fce57f98c295b17"},
    {u"content/description"_s, 25, "a7d7affee610fa133502510ddff022d21e2fd6c1b4e8008794f99df6b72910d0"},
    {u"content/digg"_s, 1187, "3ec89d58ad6ef91e6cfb3b19c0ac093e028f373b09437ff0fd6f2aeddfa0bdaf"},
    {u"content/download-count"_s, 98, "5f0e157172a89c6bb3cd9c3cec2d73b8f858553aaf04f56097b7f6716d511f34"},
    {u"content/email"_s, 19, "2e524a05c6c00cde32d28413f6b3328c71cc5d10104c5abd1f19b795a71ab515"},
    {u"content/endtime"_s, 57, "1977b84f30e23023c0c5fc176f64a74f168d2b1e58c182a8c9a1114586cad347"},
    {u"content/error-report"_s, 124, "bde0008d55585638d5de62bedb11b570ca56ff30df41a94e8b2d039ef53ef10b"},
    {u"content/feedback-link"_s, 88, "7c4fb2956aea1739ae8ec2ee88f54a8af9b0694aed21bf591a2676641ed12560"},
    {u"content/filetype"_s, 22, "859a488a3e0f0ffe2730969eabd4f99ce2f57d6d10cd04046b9abc86b424bc85"},
    {u"content/goodpost"_s, 22, "d9ccb42747da54576a145a1284df627df8f7959e7486877e9e98c0bdb9291081"},
    {u"content/image"_s, 26, "9e393ac5d94deed1a505a3634e33313d9a55db4e9b4b23c0250c078c9d5575d8"},
    {u"content/info-body"_s, 19, "8cc9fc769cc65d1a56957713f87bf315fdb99796415c80e085fa3396b44e6c91"},
    {u"content/infotype"_s, 23, "fd5a377a8db80c0fd4a310be6f08835096f7736e4eaaa765f423cae2a127ae49"},
    {u"content/introduce"_s, 23, "ec5879a0abaae553dc39442c4373e9d7ab8f0d9f086d3281b219e43bf4937882"},
    {u"content/nativeplace"_s, 26, "cf47c70fe7f7b0d09ac18bc2dd8fbc185a1c56a9027ed6268f917114b90b9c55"},
    {u"content/next"_s, 26, "037a05c79e7dfe72fc35f977fc44f223c7c1110fad9e5cf4b047b3760ff642aa"},
    {u"content/officialdemo"_s, 26, "8a4a8b33b837a383634e5d7ec3256c1fe90c1dd1075207c562ba7579316fce18"},
    {u"content/officialurl"_s, 25, "5575e5c153a792aa7f77723a3bbcd1f74f6af3dede8202c0290a1602b6eeb85a"},
    {u"content/os"_s, 16, "ff8eae795b34331f1f01f36523517fcf90286d6f3477f97b33fbf5545a190c1f"},
    {u"content/pagebreak"_s, 17, "5df92c12bbae744bd29bd6fadf19c3e805b85ca1780a1415f0174be49eec989a"},
    {u"content/prev"_s, 25, "808c388da97c5ca0e47d75e135fb4e23aec925c4f291183b75c22a823a96ffd7"},
    {u"content/price"_s, 19, "d04775b445edfac590828a3d25da8bd9b41d45510dfc6fb77edd1da6059d264a"},
    {u"content/print"_s, 62, "36b6ca4e9350123f56b5d5a70a03987128d7e6bd219abf332a4af99f2efba036"},
    {u"content/pubdate"_s, 56, "0e1383a7888d0a1313b025232122157fc0b2098b302a798a1f6e2c20423aa64b"},
    {u"content/recommend"_s, 97, "08c6df8759660a732eb5a94491a30453049a612e30598b6fcb3b751ee8aa7864"},
    {u"content/softlinks"_s, 30, "a335dc4fc9905bc1d6ead89cd2b7c38c953d1c35f6bb770a35029a7f381c4ceb"},
    {u"content/softmsg"_s, 15, "c9cbb1bb23cf0246092edc73156ff794e4948029897c52c37027c2ada901ccef"},
    {u"content/softrank"_s, 50, "37cd1bcabe9170223d9c90df28c2c93b86eab96409e70d01ab73dc06599cbbf2"},
    {u"content/softsize"_s, 22, "3ca8695b0b618aceaddb69113bb536812c6a1166401912ca5c49996293968782"},
    {u"content/softtype"_s, 22, "b4e15a914077b3ac115cf569fd3ca0f83858ff968dfaf86e54427f3c5fdf1c2c"},
    {u"content/source"_s, 20, "7844fc4deb4c6623b34b86365f0b4f64bffdc589f4841b78ed3320d4f20355e7"},
    {u"content/stow"_s, 92, "d12ef39887adb81b71fccd22cc8f3fd72e39284ff8881a753052578ba27f5b4a"},
    {u"content/tel"_s, 18, "29bceaa5248ba6992db0e9be983f2787464be01bf7fb8b834fbb9ca0a5fa1c73"},
    {u"content/title"_s, 19, "e8f4c3f904328c7642416fda7ad4c14dae3e299071b4e52a557fa3037765042f"},
    {u"content/trueprice"_s, 23, "ce6d727256dd8afefbce1de5dc31801a118a0a0f77377d9e98d79589c14087c3"},
    {u"content/units"_s, 19, "f341e1416656c28e6fddb896033e2c04fe27448060b8f362f7da3a47cddd118c"},
    {u"content/writer"_s, 20, "76216eb8e6281686722a76305b0f1d21d8b4894cba230a10924b856e0ba7540d"},
    {u"header/beian"_s, 24, "277b9efe701f1bd055652e6a04fee1c9fa9c2d96060c7d8cd1f4f12c4ccd40ab"},
    {u"header/cmsurl"_s, 25, "18b7e5b44246a06c0b9181b40d46f123513ec371a365692583e77036dffc68e8"},
    {u"header/description"_s, 30, "52d7dbccf4c4541ec9857758d65cf580ab0bf765d420076eae42498196249b19"},
    {u"header/friend-links"_s, 22, "c3dd7654c85e946d6761d3879bc5f91eb493fc4da826ed97173aa0b0b45b2058"},
    {u"header/keywords"_s, 27, "b443c140e40be0940a2b351e3be6dda6aa0894f34e21e71f8e0b4aacbb1a00e0"},
    {u"header/powerby"_s, 26, "a0978314c6d4c1e7c5db37c6ff204a0ad7292faed645f1b3c3cec3cf8d7c2cc9"},
    {u"header/webname"_s, 26, "10ea04b20430d4b133d498aab13d597a56bdc697f89cf8c288e67c2674f76b26"},
    {u"list/brand"_s, 14, "3ce794926032fe22093ed4fd5691146a2303d54c6173d900f0e897bd89bc600a"},
    {u"list/channel-link"_s, 72, "52e5a06ec6009a60445c9507fd2fd74072b9082d41a5ac6dd8ead3dc60bddba6"},
    {u"list/classified-filters"_s, 590, "145f730864d238d2e59efce772baf8469c8e704bf78024104bd34570c7b0c31a"},
    {u"list/click"_s, 14, "512c2052add71825254c177070a1442f5e3ca071adbef4bdc28cab3d5114a6b6"},
    {u"list/description"_s, 23, "8e85b746e496705a8d530110ac2ad834fac776126fd00bc9b0953ee6288b3c27"},
    {u"list/language"_s, 17, "d12aa380b988910878580fff25e882208a3617eea382ab0ce20074da60919178"},
    {u"list/pager"_s, 173, "841363db630e95dee0d159c0e07551f8a18feb4dbb37dedb277271a5422e4522"},
    {u"list/pager-css"_s, 764, "117bfa47ce4686a90d5838069a330c2f995ea0fe559665cbd85334b7fbb36b72"},
    {u"list/position"_s, 29, "14c7f30eb5d224600accce8314938633b18f0f14913ea89090396c588df02038"},
    {u"list/pubdate"_s, 46, "9883835fbe6ffa636aeb26554e7b6f6e25c1682a6663e7da49e1bca5241e9642"},
    {u"list/softrank"_s, 45, "9b0760cb8b09d9a524d8993e328514c97aa650f7efba002cdffa564b4fd15580"},
    {u"list/thumbnail"_s, 75, "45f7a12dca6aff5ae105342d25ac76a113a0d4c51951a60a6a4380981146b725"},
    {u"list/trueprice"_s, 18, "e90736d2977d1beffe57bd4c4ee09cd512665a50f02b637728faa681c1254460"},
    {u"slideshow/attributes-lead"_s, 88, "0cce18293d132b4b2c0bba85fdce0daec55f67bf3264d8e73c6a335f286f8acb"},
    {u"slideshow/end"_s, 1487, "621b3cdee1a521b6747a7ffb522b32391ad75f0d4ae79cdacbd3bc6a1427c599"},
    {u"slideshow/height-lead"_s, 18, "5d90e19cd2f3cd735685e10299b1c1c324f550e35660ae073ec1c7b768947c45"},
    {u"slideshow/width-lead"_s, 117, "2834bac4f8b81eaa37ef9a0808e667446fa94318b3055f4ed9c60fa180ff34a6"},
    {u"sql/clear-keywords"_s, 36, "833fa3f589df25038ba46fb956875a7ad6f5ac96a72f27b004379431ab512cfc"},
    {u"sql/companies-trades"_s, 345, "a07aca0601bf8f2bb202416c85741e7860ecf5dac8b60dded0badf7a79fe62c7"},
    {u"sql/company-products"_s, 379, "9587d5d2070aafd630ad0ed3c8abf095636b181c9ccd66a1763ab83cd39561b2"},
    {u"sql/content-statistics"_s, 992, "e4d0241cfdf164f7cefdcceddaef27f43c15a66bcde0e4be7749d947ca5e933b"},
    {u"sql/discuz-attachments"_s, 592, "1246844899d91bdb96e2608fddbef3800d5e3825ce1870c90b31847ef3a9395c"},
    {u"sql/discuz-latest-threads"_s, 232, "6ea5aede11f6cc6c8577d989cbb84e941738f867ce732f0a7f685b47a99d33b0"},
    {u"sql/member-latest-documents"_s, 406, "cf465f598e39cb27db551c087e3aa0c343533560f95db972399451d6cc5a8e2c"},
    {u"sql/member-score-ranking"_s, 286, "33b67e86fd68aa7cea1f49695b70c5ffd1ba51c7645e37772a111799418fb1dd"},
    {u"sql/recommended-companies"_s, 355, "8ecb3a349b67f7c28bc1414f489c9a5c421b417959e457f19e7b8482180fce18"},
    {u"sql/recommended-members"_s, 635, "f981be10795e35e22a726745843bfe047e563d22c3c4d8a5c6be7b3e0bf9a6ef"},
    {u"sql/replace-body-text"_s, 162, "3fdca7605823fe54e3ec90638758dd48306f593e5471457e630fbfc18fc58999"},
    {u"sql/ucenter-home-members"_s, 306, "382ba8a78922d54b603343d243c26aceb94c90f062faa4eb49aa16e8eaf1592b"},
    {u"sql/uchome-latest-blogs"_s, 264, "94ca20327d98ca9af3c0a59b868b8ce4537e1e7c1e5df8f538bf94d207f3fd41"},
};

QSet<QString> setOf(const QStringList &list)
{
    return {list.cbegin(), list.cend()};
}

} // namespace

class TestSnippetCatalogue : public QObject {
    Q_OBJECT

private slots:
    void entryBytes_data();
    void entryBytes();
    void tableCoversEveryEntry();
    void indexAndEntriesAgree();
    void filesOnDiskAreCompiledIn();
    void everyRadioButtonPicksOnce();
    void picks_data();
    void picks();
    void builderPieces_data();
    void builderPieces();
    void lineBreaksAreCrLf();
    void knownTexts();
};

void TestSnippetCatalogue::entryBytes_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("gbkBytes");
    QTest::addColumn<QByteArray>("sha256");
    for (const ExpectedEntry &entry : kExpectedEntries)
        QTest::newRow(qPrintable(entry.id)) << entry.id << entry.gbkBytes << QByteArray(entry.utf8Sha256);
}

void TestSnippetCatalogue::entryBytes()
{
    QFETCH(QString, id);
    QFETCH(int, gbkBytes);
    QFETCH(QByteArray, sha256);
    const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
    QVERIFY2(catalogue.contains(id), qPrintable(id));
    const QString text = catalogue.text(id);

    QStringEncoder gbk("GBK");
    QVERIFY(gbk.isValid());
    const QByteArray encoded = gbk.encode(text);
    QVERIFY(!gbk.hasError());
    QCOMPARE(encoded.size(), qsizetype(gbkBytes));
    QCOMPARE(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex(), sha256);
}

void TestSnippetCatalogue::tableCoversEveryEntry()
{
    QStringList expected;
    for (const ExpectedEntry &entry : kExpectedEntries)
        expected.append(entry.id);
    expected.sort();
    QCOMPARE(SnippetCatalogue::instance().ids(), expected);
}

void TestSnippetCatalogue::indexAndEntriesAgree()
{
    const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
    QVERIFY(!catalogue.ids().isEmpty());
    QStringList sorted = catalogue.ids();
    sorted.sort();
    QCOMPARE(catalogue.ids(), sorted);
    QCOMPARE(catalogue.ids().size(), setOf(catalogue.ids()).size());

    // Every row names an entry that has a file, and every file is picked by some row.
    QSet<QString> picked;
    for (const SnippetPick &pick : catalogue.picks()) {
        QVERIFY2(catalogue.contains(pick.entryId), qPrintable(pick.entryId));
        picked.insert(pick.entryId);
    }
    QCOMPARE(picked, setOf(catalogue.ids()));
}

void TestSnippetCatalogue::filesOnDiskAreCompiledIn()
{
#ifdef VELLUMARK_SOURCE_DIR
    // A file added to resources/snippets but not to src/core/snippets.cmake would be missing here.
    const QString root = QStringLiteral(VELLUMARK_SOURCE_DIR "/resources/snippets/");
    QStringList onDisk;
    QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next().mid(root.size());
        if (path == u"index.tsv" || path == u".gitattributes")
            continue;
        QVERIFY2(path.endsWith(u".txt"), qPrintable(path));
        onDisk.append(path.chopped(4));
    }
    onDisk.sort();
    QCOMPARE(onDisk, SnippetCatalogue::instance().ids());
#else
    QSKIP("The source folder is not known to this build");
#endif
}

void TestSnippetCatalogue::everyRadioButtonPicksOnce()
{
    QHash<QString, QString> controls; // entry by page and caption
    int pickCount = 0;
    for (const SnippetPick &pick : SnippetCatalogue::instance().picks()) {
        QVERIFY(!pick.page.isEmpty());
        QVERIFY(!pick.caption.isEmpty());
        const bool builderPiece = pick.entryId.startsWith(u"arclist/") || pick.entryId.startsWith(u"slideshow/");
        QCOMPARE(pick.isPick, !builderPiece);
        if (builderPiece)
            continue;
        // Radio buttons with the same page and caption write the same entry (the software and
        // the product lists' "浏览次数", "上传日期").
        const QString control = pick.page + u'|' + pick.caption;
        QVERIFY2(!controls.contains(control) || controls.value(control) == pick.entryId, qPrintable(control));
        controls.insert(control, pick.entryId);
        ++pickCount;
    }
    QCOMPARE(pickCount, 82);
}

void TestSnippetCatalogue::picks_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("caption");

    QTest::newRow("site name") << u"siteNamePick"_s << u"header/webname"_s << u"首页标签"_s << u"headerFooterOutput"_s
                               << u"网站名称"_s;
    QTest::newRow("friend links") << u"friendLinksPick"_s << u"header/friend-links"_s << u"首页标签"_s << u"headerFooterOutput"_s
                                  << u"友情链接"_s;
    QTest::newRow("list pager") << u"listPagerPick"_s << u"list/pager"_s << u"列表标签"_s << u"listOutput"_s
                                << u"分页标签"_s;
    // One entry serves the shop group and the software group.
    QTest::newRow("shop date") << u"productPubdatePick"_s << u"list/pubdate"_s << u"列表标签"_s << u"productListOutput"_s
                               << u"上架日期"_s;
    QTest::newRow("software date") << u"softwarePubdatePick"_s << u"list/pubdate"_s << u"列表标签"_s
                                   << u"softwareListOutput"_s << u"上传日期"_s;
    QTest::newRow("software views") << u"softwareClickPick"_s << u"list/click"_s << u"列表标签"_s
                                    << u"softwareListOutput"_s << u"浏览次数"_s;
    QTest::newRow("summary") << u"descriptionPick"_s << u"content/description"_s << u"内容标签"_s << u"contentOutput"_s
                             << u"文章摘要"_s;
    // content/pubdate is picked from three groups.
    QTest::newRow("article date") << u"pubdatePick"_s << u"content/pubdate"_s << u"内容标签"_s << u"contentOutput"_s
                                  << u"发布时间"_s;
    QTest::newRow("software update") << u"softwareUpdatedPick"_s << u"content/pubdate"_s << u"内容标签"_s
                                     << u"contentOutput"_s << u"更新时间"_s;
    QTest::newRow("classified date") << u"infoPubdatePick"_s << u"content/pubdate"_s << u"内容标签"_s
                                     << u"contentOutput"_s << u"发布时间"_s;
    QTest::newRow("buy") << u"shopBuyPick"_s << u"content/cart-form"_s << u"内容标签"_s << u"contentOutput"_s
                         << u"购买"_s;
    QTest::newRow("popularity") << u"shopPopularityPick"_s << u"content/click-counter"_s << u"内容标签"_s
                                << u"contentOutput"_s << u"人气"_s;
    QTest::newRow("classified picture") << u"infoPicturePick"_s << u"content/image"_s << u"内容标签"_s
                                        << u"contentOutput"_s << u"图片"_s;
    QTest::newRow("classified body") << u"infoDescriptionPick"_s << u"content/info-body"_s << u"内容标签"_s
                                     << u"contentOutput"_s << u"描述"_s;
    QTest::newRow("print") << u"printPick"_s << u"content/print"_s << u"内容标签"_s << u"contentOutput"_s
                           << u"打印"_s;
    QTest::newRow("statistics") << u"contentStatisticsPick"_s << u"sql/content-statistics"_s << u"SQL调用整理"_s
                                << u"sqlOutput"_s << u"常用内容统计"_s;
    QTest::newRow("discuz attachments") << u"discuzAttachmentsPick"_s << u"sql/discuz-attachments"_s << u"SQL调用整理"_s
                                        << u"sqlOutput"_s << u"调用Discuz论坛附件带图片的贴子"_s;
    QTest::newRow("ucenter home") << u"ucenterHomeMembersPick"_s << u"sql/ucenter-home-members"_s
                                  << u"SQL调用整理"_s << u"sqlOutput"_s << u"UCenter Home会员调用（带头像）"_s;
}

void TestSnippetCatalogue::picks()
{
    QFETCH(QString, id);
    QFETCH(QString, page);
    QFETCH(QString, caption);
    QList<SnippetPick> found;
    for (const SnippetPick &pick : SnippetCatalogue::instance().picks()) {
        if (pick.isPick && pick.page == page && pick.caption == caption)
            found.append(pick);
    }
    QVERIFY(!found.isEmpty());
    for (const SnippetPick &pick : std::as_const(found))
        QCOMPARE(pick.entryId, id);
}

void TestSnippetCatalogue::builderPieces_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("caption");

    // The date pieces carry the text of their item of arclistDateStyleCombo, trailing space included.
    QTest::newRow("date 3") << u"arclist/date-3"_s << u"首页标签"_s << u"09-03-30 18:21:30 "_s;
    QTest::newRow("date 4") << u"arclist/date-4"_s << u"首页标签"_s << u"03-30 18:30:12 "_s;
    QTest::newRow("date 5") << u"arclist/date-5"_s << u"首页标签"_s << u"03-30 18:34 "_s;
    QTest::newRow("date 6") << u"arclist/date-6"_s << u"首页标签"_s << u"09年03月30日"_s;
    QTest::newRow("date 7") << u"arclist/date-7"_s << u"首页标签"_s << u"2009年03月30日 11点17分36秒 "_s;
    QTest::newRow("date 8") << u"arclist/date-8"_s << u"首页标签"_s << u"Mar 30, 2009"_s;
    QTest::newRow("style 3") << u"arclist/style-3"_s << u"首页标签"_s << u"样式3 模板"_s;
    QTest::newRow("style 4") << u"arclist/style-4"_s << u"首页标签"_s << u"样式4 模板"_s;
    QTest::newRow("style 5") << u"arclist/style-5"_s << u"首页标签"_s << u"样式5 模板"_s;
    // The slideshow page's caption begins with a space.
    QTest::newRow("width") << u"slideshow/width-lead"_s << u" 幻灯片"_s << u"幻灯片脚本 宽度前段"_s;
    QTest::newRow("height") << u"slideshow/height-lead"_s << u" 幻灯片"_s << u"幻灯片脚本 高度前段"_s;
    QTest::newRow("attributes") << u"slideshow/attributes-lead"_s << u" 幻灯片"_s << u"幻灯片脚本 属性前段"_s;
    QTest::newRow("end") << u"slideshow/end"_s << u" 幻灯片"_s << u"幻灯片脚本 结束段"_s;
}

void TestSnippetCatalogue::builderPieces()
{
    QFETCH(QString, id);
    QFETCH(QString, page);
    QFETCH(QString, caption);
    QList<SnippetPick> found;
    for (const SnippetPick &pick : SnippetCatalogue::instance().picks()) {
        if (pick.entryId == id)
            found.append(pick);
    }
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].page, page);
    QCOMPARE(found[0].caption, caption);
    QVERIFY(!found[0].isPick);
}

void TestSnippetCatalogue::lineBreaksAreCrLf()
{
    const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
    int withLineBreaks = 0;
    for (const QString &id : catalogue.ids()) {
        const QString text = catalogue.text(id);
        QVERIFY2(!text.isEmpty(), qPrintable(id));
        QVERIFY2(!text.contains(QChar::ReplacementCharacter), qPrintable(id));
        QVERIFY2(!text.contains(QChar::ByteOrderMark), qPrintable(id));
        for (qsizetype at = 0; at < text.size(); ++at) {
            if (text[at] == u'\r')
                QVERIFY2(at + 1 < text.size() && text[at + 1] == u'\n', qPrintable(id));
            if (text[at] == u'\n')
                QVERIFY2(at > 0 && text[at - 1] == u'\r', qPrintable(id));
        }
        if (text.contains(u"\r\n"))
            ++withLineBreaks;
    }
    QVERIFY(withLineBreaks > 0);
}

void TestSnippetCatalogue::knownTexts()
{
    const SnippetCatalogue &catalogue = SnippetCatalogue::instance();
    QCOMPARE(catalogue.text(u"header/webname"), u"{dede:global.cfg_webname/}"_s);
    QCOMPARE(catalogue.text(u"content/description"), u"{dede:field.description/}"_s);
    QCOMPARE(catalogue.text(u"content/pubdate"), u"{dede:field.pubdate function=\"MyDate('Y-m-d H:i',@me)\"/}"_s);
    // The two field-body picks differ by a space.
    QCOMPARE(catalogue.text(u"content/body"), u"{dede:field.body/}"_s);
    QCOMPARE(catalogue.text(u"content/info-body"), u"{dede:field.body /}"_s);
    // Trailing spaces and line breaks survive.
    QVERIFY(catalogue.text(u"arclist/date-3").endsWith(u"@me)'/] "));
    QVERIFY(catalogue.text(u"arclist/style-4").endsWith(u"</table>\r\n"));
    QVERIFY(catalogue.text(u"list/pager").startsWith(u" <div"));
    QVERIFY(catalogue.text(u"list/pager").endsWith(u"--> "));
    QVERIFY(catalogue.text(u"slideshow/width-lead").endsWith(u"var swf_width="));
    QVERIFY(catalogue.text(u"slideshow/attributes-lead").endsWith(u"{dede:arclist "));
    QVERIFY(!catalogue.contains(u"content/missing"));
    QVERIFY(!catalogue.contains(u"content/pubdate.txt"));
    QVERIFY(!catalogue.contains(u"index"));
}

QTEST_APPLESS_MAIN(TestSnippetCatalogue)

#include "tst_snippetcatalogue.moc"
