// The builders' descriptions: the initial values build the same requests as the requests' own
// defaults, choices give their items' values by position and "none" outside them, and every input
// has an option of its own and the right shape for its kind.
#include "core/BuilderDescriptions.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks the builder descriptions against the request types and the form's item lists.
// InitialRequest over each builder's inputs must equal a default-constructed request. Each choice
// list must hold its values in a fixed order, and positions outside a list must fall back to the
// "none" passed in. The list builder's check boxes must map item 0 and item 1 to off and on. Every
// description must use each option once and carry items only where TakesAnItem says its kind takes
// one. Values strips a ChoiceItem list down to its values, so each order can be compared as a
// plain QList.
template <typename Value>
QList<Value> Values(const QList<ChoiceItem<Value>> &items)
{
    QList<Value> values;
    for (const ChoiceItem<Value> &item : items)
        values.append(item.value);
    return values;
}

} // namespace

class BuilderDescriptionsTest : public QObject {
    Q_OBJECT

private slots:
    // Applying every input's initial value must rebuild exactly the request a default constructor
    // gives, so a form opened fresh and built at once matches the request's own defaults.
    void initialValuesAreTheRequestsDefaults()
    {
        QVERIFY(InitialRequest(ArclistInputs()) == ArclistRequest());
        QVERIFY(InitialRequest(ListInputs()) == ListRequest());
        // Equality alone would pass whatever the default date were; this also pins the list
        // builder's date option to start off.
        QVERIFY(!InitialRequest(ListInputs()).date);
        QVERIFY(InitialRequest(ChannelInputs()) == ChannelRequest());
        QVERIFY(InitialRequest(AddfieldsInputs()) == AddfieldsRequest());
        QVERIFY(InitialRequest(SlideshowInputs()) == SlideshowRequest());
        // The HTML5 slideshow builder has no request type of its own, so its initial values must
        // give the same SlideshowRequest defaults as the plain slideshow.
        QVERIFY(InitialRequest(Html5SlideshowInputs()) == SlideshowRequest());
    }

    // A value's position in each list is the combo box index that maps back to it, so reordering
    // any list changes which value every index yields.
    void itemValuesInTheFormsOrder()
    {
        QCOMPARE(Values(ArclistStyleItems()),
                 (QList<ArclistStyle>{ArclistStyle::None, ArclistStyle::TitlesWithColumn, ArclistStyle::TitlesWithDate,
                                      ArclistStyle::PicturesWithTitles, ArclistStyle::PicturesTitlesSummaries,
                                      ArclistStyle::TitlesWithSummaries, ArclistStyle::Custom}));
        QCOMPARE(Values(ArclistFlagItems()),
                 (QList<ArclistFlag>{ArclistFlag::None, ArclistFlag::Headline, ArclistFlag::Recommended,
                                     ArclistFlag::Slide, ArclistFlag::Picture}));
        QCOMPARE(Values(ArclistChannelItems()),
                 (QList<ArclistChannel>{ArclistChannel::All, ArclistChannel::Articles, ArclistChannel::Pictures,
                                        ArclistChannel::Software}));
        QCOMPARE(Values(ArclistOrderItems()),
                 (QList<ArclistOrder>{ArclistOrder::PublicationDate, ArclistOrder::EntryDate, ArclistOrder::Clicks,
                                      ArclistOrder::LastComment, ArclistOrder::Random}));
        QCOMPARE(Values(ArclistDateStyleItems()),
                 (QList<ArclistDateStyle>{ArclistDateStyle::None, ArclistDateStyle::MonthDay,
                                          ArclistDateStyle::YearMonthDay, ArclistDateStyle::YearMonthDayTime,
                                          ArclistDateStyle::MonthDayTime, ArclistDateStyle::MonthDayHourMinute,
                                          ArclistDateStyle::ChineseDate, ArclistDateStyle::ChineseDateTime,
                                          ArclistDateStyle::EnglishDate, ArclistDateStyle::FullYearMonthDay}));
        // Descending comes first, so index 0 of the order-way box gives descending order.
        QCOMPARE(Values(ArclistOrderWayItems()),
                 (QList<ArclistOrderWay>{ArclistOrderWay::Descending, ArclistOrderWay::Ascending}));
        QCOMPARE(Values(ChannelTypeItems()),
                 (QList<ChannelType>{ChannelType::Top, ChannelType::SameLevel, ChannelType::Children}));
        QCOMPARE(Values(AddfieldsSortItems()),
                 (QList<AddfieldsSort>{AddfieldsSort::ByDate, AddfieldsSort::InOrder, AddfieldsSort::Reversed}));
    }

    // A combo box with no item selected reports -1; that and any position past the items give
    // the choice's "none".
    void positionsOutsideTheItemsGiveNone()
    {
        // -1 lies below the list, and 5 is one past the last of the five order items; both must
        // give the "none" passed in.
        QCOMPARE(ItemValue(ArclistOrderItems(), -1, ArclistOrder::None), ArclistOrder::None);
        QCOMPARE(ItemValue(ArclistOrderItems(), 5, ArclistOrder::None), ArclistOrder::None);
        // 4, the last valid index, still yields an item: Random, the fifth in the list above.
        QCOMPARE(ItemValue(ArclistOrderItems(), 4, ArclistOrder::None), ArclistOrder::Random);
        QCOMPARE(ItemValue(ChannelTypeItems(), -1, ChannelType::None), ChannelType::None);
        QCOMPARE(ItemValue(AddfieldsSortItems(), -1, AddfieldsSort::None), AddfieldsSort::None);
        QCOMPARE(ItemValue(ArclistDateStyleItems(), -1, ArclistDateStyle::None), ArclistDateStyle::None);

        // Every choice input of a default arclist request is chosen at -1, so each field reads
        // back the value choose stores for a position outside its items.
        ArclistRequest arclist;
        for (const RequestInput<ArclistRequest> &input : ArclistInputs()) {
            if (input.description.kind == InputKind::Choice)
                input.choose(arclist, -1);
        }
        QCOMPARE(arclist.style, ArclistStyle::None);
        QCOMPARE(arclist.flag, ArclistFlag::None);
        // Channel and order-way have no None among their items; the test expects All and
        // Descending for them, which are also their first items in the lists above.
        QCOMPARE(arclist.channel, ArclistChannel::All);
        QCOMPARE(arclist.order, ArclistOrder::None);
        QCOMPARE(arclist.dateStyle, ArclistDateStyle::None);
        QCOMPARE(arclist.orderWay, ArclistOrderWay::Descending);
    }

    // A check box's items: 否 leaves it unchecked, 是 checks it.
    void checkBoxItems()
    {
        // Every check box of the list builder is set to item 1, which must turn both date and
        // summary on; the second loop sets item 0, which must turn both off again.
        ListRequest request;
        for (const RequestInput<ListRequest> &input : ListInputs()) {
            if (input.description.kind != InputKind::CheckBox)
                continue;
            QCOMPARE(input.description.items, (QStringList{u"否"_s, u"是"_s}));
            input.choose(request, 1);
        }
        QVERIFY(request.date);
        QVERIFY(request.summary);
        for (const RequestInput<ListRequest> &input : ListInputs()) {
            if (input.description.kind == InputKind::CheckBox)
                input.choose(request, 0);
        }
        QVERIFY(!request.date);
        QVERIFY(!request.summary);
    }

    // Walks every builder description. Within one builder no two inputs may share an option, and
    // every input needs a caption. Kinds that take an item need a non-empty list, an initial item
    // inside it and no initial text. Other kinds must have no items.
    void everyInputHasItsOwnOptionAndShape()
    {
        const QList<BuilderDescription> descriptions = BuilderDescriptions();
        QStringList names;
        for (const BuilderDescription &description : descriptions) {
            names.append(description.name);
            QSet<QString> options;
            for (const InputDescription &input : description.inputs) {
                // The option is printed on failure, which names the duplicate.
                QVERIFY2(!options.contains(input.option), qPrintable(input.option));
                options.insert(input.option);
                QVERIFY(!input.caption.isEmpty());
                if (TakesAnItem(input.kind)) {
                    QVERIFY(!input.items.isEmpty());
                    // initialItem must index into the items: for a two-item check box only 0 or 1
                    // pass.
                    QVERIFY(input.initialItem >= 0 && input.initialItem < input.items.size());
                    QVERIFY(input.initialText.isEmpty());
                } else {
                    QVERIFY(input.items.isEmpty());
                }
            }
        }
        // Names are gathered in iteration order, so this also fixes the order in which
        // BuilderDescriptions lists the six builders.
        QCOMPARE(names, (QStringList{u"arclist"_s, u"list"_s, u"channel"_s, u"addfields"_s, u"slideshow"_s,
                                     u"html5-slideshow"_s}));
    }
};

// QTEST_APPLESS_MAIN builds main without creating an application object before running the slots.
QTEST_APPLESS_MAIN(BuilderDescriptionsTest)
#include "tst_builderdescriptions.moc"
