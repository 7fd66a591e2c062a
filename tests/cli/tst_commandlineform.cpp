// Each builder's description against the window's form, so that the two cannot drift apart: each
// input's caption is the label beside its box, a choice's items are the combo box's items, each
// initial value is the form's, and every input box and combo box of a builder is described. The
// command line's options are the descriptions' inputs.
#include "cli/TagCommand.h"
#include "core/BuilderDescriptions.h"
#include "forms/Pages.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Where an option's input sits on the form: the label beside it and the box or combo box.
struct Place {
    QString option = {};
    QString label = {};
    QString control = {}; // empty for the style buttons
};

// A builder's part of the form: its controls, the group box that holds its inputs (empty: the
// page itself), and where each option's input sits.
struct FormPart {
    QString kind = {};
    QList<ControlDefinition> controls = {};
    QString group = {};
    QList<Place> places = {};
};

QList<FormPart> FormParts()
{
    return {
        {.kind = u"arclist"_s,
         .controls = ArclistControls(),
         .group = u"分组框2"_s,
         .places = {{u"style"_s, u"标签19"_s, {}},
                    {u"column-id"_s, u"标签2"_s, u"编辑框_栏目ID"_s},
                    {u"flag"_s, u"标签4"_s, u"组合框_文章属性"_s},
                    {u"channel"_s, u"标签3"_s, u"组合框_内容频道"_s},
                    {u"order"_s, u"标签5"_s, u"组合框_排列方式"_s},
                    {u"title-length"_s, u"标签9"_s, u"编辑框_标题字数"_s},
                    {u"rows"_s, u"标签13"_s, u"编辑框_调用条数"_s},
                    {u"summary-length"_s, u"标签10"_s, u"编辑框_摘要字数"_s},
                    {u"image-height"_s, u"标签14"_s, u"编辑框_图片高"_s},
                    {u"image-width"_s, u"标签15"_s, u"编辑框_图片宽"_s},
                    {u"date-style"_s, u"标签8"_s, u"组合框_时间样式"_s},
                    {u"columns"_s, u"标签16"_s, u"编辑框_列数"_s},
                    {u"days"_s, u"标签7"_s, u"编辑框_天数"_s},
                    {u"keyword"_s, u"标签6"_s, u"编辑框_关键词"_s}}},
        {.kind = u"list"_s,
         .controls = ListPageControls(),
         .group = u"分组框4"_s,
         .places = {{u"rows"_s, u"标签26"_s, u"编辑框_列表条数"_s},
                    {u"title-length"_s, u"标签41"_s, u"编辑框_列表标题字数"_s},
                    {u"page-size"_s, u"标签32"_s, u"编辑框_分页大小"_s}}},
        {.kind = u"channel"_s,
         .controls = ChannelNavigationControls(),
         .group = u"分组框16"_s,
         .places = {{u"column-id"_s, u"标签38"_s, u"编辑框_导航栏目ID"_s},
                    {u"parent-id"_s, u"标签40"_s, u"编辑框_导航上级栏目"_s},
                    {u"count"_s, u"标签42"_s, u"编辑框_导航栏目数"_s},
                    {u"type"_s, u"标签45"_s, u"组合框_导航属性"_s}}},
        {.kind = u"addfields"_s,
         .controls = CustomFieldsPageControls(),
         .group = u"分组框9"_s,
         .places = {{u"channel-type-id"_s, u"标签43"_s, u"编辑框_频道类型ID"_s},
                    {u"column-id"_s, u"标签44"_s, u"编辑框_自定义栏目"_s},
                    {u"field1"_s, u"标签27"_s, u"编辑框_字段名1"_s},
                    {u"field2"_s, u"标签34"_s, u"编辑框_字段名2"_s},
                    {u"field3"_s, u"标签35"_s, u"编辑框_字段名3"_s},
                    {u"field4"_s, u"标签36"_s, u"编辑框_字段名4"_s},
                    {u"field5"_s, u"标签37"_s, u"编辑框_字段名5"_s},
                    {u"sort"_s, u"标签33"_s, u"组合框_自定义字段排序"_s},
                    {u"rows"_s, u"标签31"_s, u"编辑框_自定义条数"_s}}},
        {.kind = u"slideshow"_s,
         .controls = SlideshowPageControls(),
         .group = {},
         .places = {{u"width"_s, u"标签18"_s, u"编辑框_宽"_s},
                    {u"height"_s, u"标签17"_s, u"编辑框_高"_s},
                    {u"pictures"_s, u"标签30"_s, u"编辑框_flash数目"_s}}},
    };
}

const ControlDefinition *Control(const QList<ControlDefinition> &controls, const QString &name)
{
    for (const ControlDefinition &control : controls) {
        if (control.name == name)
            return &control;
    }
    return nullptr;
}

template <typename Kind>
const Kind *FindKind(const QList<Kind> &kinds, const QString &name)
{
    for (const Kind &kind : kinds) {
        if (kind.name == name)
            return &kind;
    }
    return nullptr;
}

} // namespace

class CommandLineFormTest : public QObject {
    Q_OBJECT

private slots:
    void descriptionsMatchTheForm_data()
    {
        QTest::addColumn<QString>("kind");
        for (const FormPart &part : FormParts())
            QTest::newRow(qPrintable(part.kind)) << part.kind;
    }

    void descriptionsMatchTheForm()
    {
        QFETCH(QString, kind);
        const QList<BuilderDescription> descriptions = BuilderDescriptions();
        QCOMPARE(descriptions.size(), FormParts().size());
        const BuilderDescription *description = FindKind(descriptions, kind);
        QVERIFY(description);
        FormPart part;
        for (const FormPart &candidate : FormParts()) {
            if (candidate.kind == kind)
                part = candidate;
        }

        // One input per place, in the same order.
        QCOMPARE(description->inputs.size(), part.places.size());
        for (qsizetype index = 0; index < part.places.size(); ++index) {
            const Place &place = part.places[index];
            const InputDescription &input = description->inputs[index];
            QCOMPARE(input.option, place.option);

            const ControlDefinition *label = Control(part.controls, place.label);
            QVERIFY(label);
            QCOMPARE(label->kind, ControlKind::Label);
            QCOMPARE(input.caption, label->text);

            if (place.control.isEmpty()) {
                // The style buttons 单选框_1 to 单选框_5; item 0 is none checked.
                QCOMPARE(input.kind, InputKind::Choice);
                QCOMPARE(input.items.size(), 6);
                int checked = 0;
                for (int style = 1; style <= 5; ++style) {
                    const ControlDefinition *radio = Control(part.controls, u"单选框_"_s + QString::number(style));
                    QVERIFY(radio);
                    QCOMPARE(radio->kind, ControlKind::RadioButton);
                    if (radio->checked)
                        checked = style;
                }
                QCOMPARE(input.initialItem, checked);
                continue;
            }
            const ControlDefinition *control = Control(part.controls, place.control);
            QVERIFY(control);
            QCOMPARE(control->parent, part.group);
            if (control->kind == ControlKind::ComboBox) {
                QCOMPARE(input.kind, InputKind::Choice);
                QCOMPARE(input.items, control->items);
                QCOMPARE(input.initialItem, 0); // a combo box opens on item 0
            } else {
                QCOMPARE(control->kind, ControlKind::EditBox);
                QVERIFY(input.kind != InputKind::Choice);
                QVERIFY(input.items.isEmpty());
                QCOMPARE(input.initialText, control->text);
            }
        }

        // Every input box and combo box of the builder is described; output boxes are sunken.
        for (const ControlDefinition &control : part.controls) {
            const bool input = control.kind == ControlKind::ComboBox
                || (control.kind == ControlKind::EditBox && control.border != Border::Sunken);
            if (!input || control.parent != part.group)
                continue;
            const bool placed = std::any_of(part.places.cbegin(), part.places.cend(),
                                            [&control](const Place &place) { return place.control == control.name; });
            QVERIFY2(placed, qPrintable(control.name));
        }
    }

    // The command line's options are the description's inputs: the same names, captions, items
    // and initial values (a choice's as its item's index).
    void optionsAreTheDescriptions()
    {
        const QList<TagKind> kinds = TagKinds();
        const QList<BuilderDescription> descriptions = BuilderDescriptions();
        QCOMPARE(kinds.size(), descriptions.size());
        for (qsizetype builder = 0; builder < kinds.size(); ++builder) {
            const TagKind &kind = kinds[builder];
            const BuilderDescription &description = descriptions[builder];
            QCOMPARE(kind.name, description.name);
            QCOMPARE(kind.place, description.place);
            QCOMPARE(kind.button, description.button);
            QCOMPARE(kind.inputs.size(), description.inputs.size());
            for (qsizetype index = 0; index < kind.inputs.size(); ++index) {
                const TagInput &option = kind.inputs[index];
                const InputDescription &input = description.inputs[index];
                QCOMPARE(option.option, input.option);
                QCOMPARE(option.caption, input.caption);
                QCOMPARE(option.items, input.items);
                QCOMPARE(option.initial, input.kind == InputKind::Choice ? QString::number(input.initialItem)
                                                                         : input.initialText);
            }
        }
    }
};

QTEST_APPLESS_MAIN(CommandLineFormTest)
#include "tst_commandlineform.moc"
