/*
 * Builds the custom-fields page: the addfields builder's nine inputs are bound to their controls,
 * and the generate button composes the block through the core. A field picker fills the five
 * field-name boxes from the site's fields. siteChanged keeps the picker's button hidden until a
 * site with models is set. The picker dialog deletes itself when closed and writes into the boxes
 * only when accepted, through setInputs.
 */
#include "app/pages/CustomFieldsPage.h"

#include "core/site/SiteChoices.h"
#include "ui_CustomFieldsPage.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CustomFieldsPage::CustomFieldsPage(QWidget *parent)
    : Page(parent)
    , m_ui(std::make_unique<Ui::CustomFieldsPage>())
{
    m_ui->setupUi(this);
    setOutput(*m_ui->addfieldsOutput, MessageIcon::Information);
    setAppendToggle(*m_ui->addfieldsAppendCheck);
    // The channel-type box is the first input. Its group box decides which boxes' Return presses
    // this generate button, and focusFirstInput puts the focus into it.
    addBuilder(u"addfields"_s, *m_ui->addfieldsChannelTypeEdit, *m_ui->generateAddfieldsButton);
    const QString addfields = u"addfields"_s;
    bind(addfields, u"channel-type-id"_s, *m_ui->addfieldsChannelTypeEdit);
    bind(addfields, u"column-id"_s, *m_ui->addfieldsColumnIdEdit);
    bind(addfields, u"field1"_s, *m_ui->fieldName1Edit);
    bind(addfields, u"field2"_s, *m_ui->fieldName2Edit);
    bind(addfields, u"field3"_s, *m_ui->fieldName3Edit);
    bind(addfields, u"field4"_s, *m_ui->fieldName4Edit);
    bind(addfields, u"field5"_s, *m_ui->fieldName5Edit);
    bind(addfields, u"sort"_s, *m_ui->addfieldsSortCombo);
    bind(addfields, u"rows"_s, *m_ui->addfieldsRowsEdit);
    connect(m_ui->generateAddfieldsButton, &QPushButton::clicked, this, &CustomFieldsPage::buildBlock);
    connect(m_ui->pickFieldsButton, &QPushButton::clicked, this, &CustomFieldsPage::pickFields);
    m_ui->pickFieldsButton->hide(); // until a site is known
}

void CustomFieldsPage::siteChanged()
{
    // setSite calls this after each change, including a change to no site, so the button also
    // hides again when the site goes away.
    m_ui->pickFieldsButton->setVisible(site() && !site()->models.isEmpty());
}

void CustomFieldsPage::pickFields()
{
    if (!site())
        return;
    const QList<FormLineEdit *> boxes = {m_ui->fieldName1Edit, m_ui->fieldName2Edit, m_ui->fieldName3Edit,
                                         m_ui->fieldName4Edit, m_ui->fieldName5Edit};
    // The boxes' current names, trimmed, so that the list opens with those fields already ticked.
    // Empty boxes add nothing.
    QStringList chosen;
    for (const FormLineEdit *box : boxes) {
        if (!box->text().trimmed().isEmpty())
            chosen.append(box->text().trimmed());
    }
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"fieldPickerDialog"_s);
    dialog->setWindowTitle(u"选择字段"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    const QString model = m_ui->addfieldsChannelTypeEdit->text().trimmed();
    // The limit is the number of field-name boxes, five here, and it also serves as the lambda's
    // room below.
    const QString limit = u"勾选要调用的字段，最多 %1 个"_s.arg(boxes.size());
    auto *said = new QLabel(limit, dialog);
    said->setWordWrap(true);
    layout->addWidget(said);
    auto *list = new QListWidget(dialog);
    list->setObjectName(u"fieldPickerList"_s);
    for (const SiteChoice &field : SiteChoicesFor(*site(), SiteLookup::Field, model)) {
        auto *item = new QListWidgetItem(field.shown, list);
        // The field's id, not its shown caption, is what goes back into the boxes.
        item->setData(Qt::UserRole, field.id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(chosen.contains(field.id) ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(list);
    // No more than the boxes can hold: a sixth tick is taken back, and the label says why.
    connect(list, &QListWidget::itemChanged, dialog, [list, said, limit, room = boxes.size()](QListWidgetItem *item) {
        // The ticks are counted over the whole list on each change. With five already ticked,
        // ticking a sixth makes six, which is more than room, so that item is unticked again.
        int ticked = 0;
        for (int row = 0; row < list->count(); ++row)
            ticked += list->item(row)->checkState() == Qt::Checked ? 1 : 0;
        if (ticked > room) {
            item->setCheckState(Qt::Unchecked);
            said->setText(limit + u"：字段名只有 %1 个框"_s.arg(room));
        } else {
            said->setText(limit);
        }
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // This runs only on OK. The ticked ids, in list order, fill field1 to field5. ticked.value
    // gives an empty string past the end, so with two ticked, field3 to field5 are emptied.
    connect(dialog, &QDialog::accepted, this, [this, list, boxes] {
        QStringList ticked;
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->checkState() == Qt::Checked)
                ticked.append(list->item(row)->data(Qt::UserRole).toString());
        }
        QHash<QString, QString> values;
        for (qsizetype index = 0; index < boxes.size(); ++index)
            values.insert(u"field"_s + QString::number(index + 1), ticked.value(index));
        // All five keys are always present, so every field-name box is rewritten. No other input
        // of the builder is touched.
        setInputs(u"addfields"_s, values);
    });
    list->setFocus();
    // open() shows the dialog window-modal and returns at once; the accepted connection above does
    // the rest.
    dialog->open();
}

CustomFieldsPage::~CustomFieldsPage() = default;

void CustomFieldsPage::buildBlock()
{
    // The core's messages are emitted before the output is written. With no text composed, an
    // empty string goes through writeOutput.
    const ComposedText result = compose(u"addfields"_s);
    for (const Message &message : result.messages)
        emit messageRequested(message);
    writeOutput(*m_ui->addfieldsOutput, result.text.value_or(QString()));
}
