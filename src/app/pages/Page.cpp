/*
 * Holds the mechanics shared by every tab page. addBuilder ties each builder to the group box of
 * its first input and to a generate button. bind keeps the inputs in bind order, which compose,
 * the save and restore methods and the checker all walk. Return, generate() and tagInFocus find a
 * builder through the focus widget's group, preferring the button last clicked there. Output boxes
 * are watched, so the one focused or written last is the one copied. setSite gives id boxes
 * completers and tooltips. writeOutput applies the append rule and emits the checker's findings.
 * Subclass constructors call setOutput, addBuilder and bind after setupUi.
 */
#include "app/pages/Page.h"

#include "app/SiteIdCompleter.h"
#include "core/site/SiteChoices.h"

#include "app/EditBoxes.h"
#include "app/FormWidgets.h"
#include "core/SnippetCatalogue.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The text after the box's text, on a line of its own.
QString Appended(const QString &before, const QString &text)
{
    // Examples: "a" and "b" give "a\r\nb"; "a\r\n" and "b" give "a\r\nb"; an empty box gives "b".
    // A text ending in a bare "\n" still gets "\r\n" added.
    if (before.isEmpty() || before.endsWith(u"\r\n"_s))
        return before + text;
    return before + u"\r\n"_s + text;
}

} // namespace

bool Page::generate()
{
    if (m_builders.isEmpty())
        return false;
    const QWidget *focus = window()->focusWidget();
    // The focus widget is used only when it lies inside this page. Otherwise, or when its group
    // has no builder, the main builder's button is clicked.
    QAbstractButton *button = focus && isAncestorOf(focus) ? generateButtonFor(*focus) : nullptr;
    (button ? button : m_builders.first().generate)->click();
    return true;
}

void Page::keyPressEvent(QKeyEvent *event)
{
    // Return counts only with no modifier. The keypad flag is masked out for Enter, so any other
    // modifier lets either key pass on.
    const bool returnKey = event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier;
    const bool enterKey = event->key() == Qt::Key_Enter && (event->modifiers() & ~Qt::KeypadModifier) == 0;
    // An input box lets Return go on to its parents; a box for output only is no builder's input.
    const QWidget *focus = window()->focusWidget();
    const auto *line = qobject_cast<const QLineEdit *>(focus);
    // Read-only line edits are output boxes. Combo boxes count as input boxes. Any other focused
    // widget passes the key on.
    const bool inputBox = (line && !line->isReadOnly()) || qobject_cast<const QComboBox *>(focus);
    QAbstractButton *button = nullptr;
    if ((returnKey || enterKey) && inputBox && isAncestorOf(focus))
        button = generateButtonFor(*focus);
    if (button)
        button->click();
    else
        QWidget::keyPressEvent(event);
}

const QWidget *Page::groupOf(const QWidget &widget) const
{
    // Only ancestors between the widget and the page are tested, never the widget itself, so a
    // group box outside the page is never returned.
    for (const QWidget *ancestor = widget.parentWidget(); ancestor && ancestor != this;
         ancestor = ancestor->parentWidget()) {
        if (qobject_cast<const QGroupBox *>(ancestor))
            return ancestor;
    }
    return this;
}

QAbstractButton *Page::generateButtonFor(const QWidget &widget) const
{
    const QWidget *group = groupOf(widget);
    // Before any click in the group, the first builder added for that group wins, in addBuilder
    // order.
    if (QAbstractButton *last = m_lastGenerated.value(group))
        return last;
    for (const Builder &builder : m_builders) {
        if (groupOf(*builder.firstInput) == group)
            return builder.generate;
    }
    return nullptr;
}

void Page::copyOutput()
{
    // This uses the main box's icon and title even when output() is another box.
    if (QWidget *box = output())
        requestCopy(*box, m_copyIcon, m_copyTitle);
}

void Page::copyMainOutput()
{
    if (m_output)
        requestCopy(*m_output, m_copyIcon, m_copyTitle);
}

bool Page::focusFirstInput(QStringView builder)
{
    // The first builder of that name is matched. selectAll applies only to a line edit; a combo
    // box just gets the focus.
    for (const Builder &declared : std::as_const(m_builders)) {
        if (declared.name == builder) {
            declared.firstInput->setFocus(Qt::ShortcutFocusReason);
            if (auto *box = qobject_cast<QLineEdit *>(declared.firstInput))
                box->selectAll();
            return true;
        }
    }
    return false;
}

void Page::setOutput(QWidget &box, MessageIcon copyIcon, const QString &copyTitle)
{
    // A later call replaces the main box but leaves the earlier box's event filter installed.
    m_output = &box;
    m_copyIcon = copyIcon;
    m_copyTitle = copyTitle;
    watchOutput(box);
}

void Page::watchOutput(QWidget &box)
{
    box.installEventFilter(this);
}

bool Page::eventFilter(QObject *watched, QEvent *event)
{
    // Any watched box that gains focus becomes the copy target. The event is never consumed.
    // m_lastOutput is a QPointer, so a deleted box makes output() fall back to m_output.
    if (event->type() == QEvent::FocusIn)
        m_lastOutput = qobject_cast<QWidget *>(watched);
    return QWidget::eventFilter(watched, event);
}

void Page::addBuilder(const QString &name, QWidget &firstInput, QAbstractButton &generate)
{
    // The click records this button as its group's last used, and generateButtonFor prefers it for
    // Return in any box of that group.
    m_builders.append({name, &firstInput, &generate});
    connect(&generate, &QAbstractButton::clicked, this,
            [this, &generate, group = groupOf(firstInput)] { m_lastGenerated.insert(group, &generate); });
}

InputDescription Page::described(const QString &builder, const QString &option)
{
    for (const BuilderDescription &description : WindowBuilderDescriptions()) {
        if (description.name != builder)
            continue;
        for (const InputDescription &input : description.inputs) {
            if (input.option == option)
                return input;
        }
    }
    // qFatal ends the program, so a bind naming an option the core does not describe fails as soon
    // as the page is built.
    qFatal("No input %s of builder %s is described", qUtf8Printable(option), qUtf8Printable(builder));
}

void Page::addInput(const BuilderInput &input)
{
    const QWidget *control = input.control();
    Q_ASSERT(control);
    // A control already bound for an earlier builder is not remembered. It is saved, restored,
    // checked and given a completer only under its first binding, and its textChanged connection
    // is made only once.
    const bool shared = std::any_of(m_builderInputs.cbegin(), m_builderInputs.cend(),
                                    [control](const BoundInput &known) { return known.input.holds(*control); });
    m_builderInputs.append({input, !shared});
    // The values of the boxes are checked as they change.
    if (QLineEdit *box = input.box(); box && !shared)
        connect(box, &QLineEdit::textChanged, this, &Page::checkInputs);
}

void Page::setSite(std::shared_ptr<const SiteStructure> site)
{
    m_site = std::move(site);
    // Only remembered line-edit inputs with a lookup are handled. With no site, the completer is
    // detached but kept in m_siteCompleters for reuse, and the tooltip is emptied.
    for (const BoundInput &bound : std::as_const(m_builderInputs)) {
        QLineEdit *box = bound.input.box();
        const SiteLookup lookup = bound.input.description().lookup;
        if (!box || lookup == SiteLookup::None || !bound.remembered)
            continue;
        if (!m_site) {
            box->setCompleter(nullptr); // deletes nothing: the completer is the page's
            box->setToolTip(QString());
            continue;
        }
        // This is a reference into the hash: the first visit inserts null, so each box gets one
        // completer and one set of connections across repeated setSite calls.
        SiteIdCompleter *&completer = m_siteCompleters[box];
        if (!completer) {
            completer = new SiteIdCompleter(this);
            // What the site says of the id follows the box's text.
            connect(box, &QLineEdit::textChanged, this, [this, box, lookup, caption = bound.input.description().caption] {
                if (!m_site)
                    return;
                const QString said = DescribeSiteIds(*m_site, lookup, box->text());
                box->setToolTip(said);
                if (box->hasFocus() && !said.isEmpty())
                    emit siteNoteChanged(QString(caption).remove(u'：') + u' ' + box->text().trimmed() + u"："_s + said);
            });
            // A field box offers the fields of the model its builder's model box names.
            if (lookup == SiteLookup::Field) {
                // The model box is looked up once, when the completer is made. A builder without a
                // model box keeps the choices set below.
                if (const QLineEdit *models = lookupBox(bound.input.builder(), SiteLookup::Model)) {
                    connect(models, &QLineEdit::textChanged, completer, [this, completer](const QString &model) {
                        if (m_site)
                            completer->setChoices(SiteChoicesFor(*m_site, SiteLookup::Field, model));
                    });
                }
            }
        }
        const QLineEdit *models = lookupBox(bound.input.builder(), SiteLookup::Model);
        // Field choices start from the model box's current text; other lookups get an empty model.
        completer->setChoices(SiteChoicesFor(*m_site, lookup, lookup == SiteLookup::Field && models ? models->text() : QString()));
        box->setCompleter(completer);
        box->setToolTip(DescribeSiteIds(*m_site, lookup, box->text()));
    }
    // This runs after every box is updated, and also when the site is null.
    siteChanged();
}

QLineEdit *Page::lookupBox(const QString &builder, SiteLookup lookup) const
{
    for (const BoundInput &bound : m_builderInputs) {
        // The first match in bind order wins.
        if (bound.input.builder() == builder && bound.input.description().lookup == lookup && bound.input.box())
            return bound.input.box();
    }
    return nullptr;
}

QStringList Page::unboundInputs() const
{
    QStringList unbound;
    for (const BuilderDescription &description : WindowBuilderDescriptions()) {
        const bool onThisPage = std::any_of(m_builders.cbegin(), m_builders.cend(),
                                            [&](const Builder &builder) { return builder.name == description.name; });
        if (!onThisPage)
            continue;
        for (const InputDescription &input : description.inputs) {
            // Keys are built as name/option and compared with each bound input's key().
            const QString key = description.name + u'/' + input.option;
            const bool bound = std::any_of(m_builderInputs.cbegin(), m_builderInputs.cend(),
                                           [&key](const BoundInput &known) { return known.input.key() == key; });
            if (!bound)
                unbound.append(key);
        }
    }
    return unbound;
}

QHash<QString, QString> Page::changedInputs() const
{
    QHash<QString, QString> values;
    for (const BoundInput &bound : m_builderInputs) {
        const BuilderInput &input = bound.input;
        // Shared controls count once, under their first binding. Values equal to the initial one
        // are left out, so an untouched form yields an empty hash.
        if (bound.remembered && input.value() != input.initialValue())
            values.insert(input.key(), input.value());
    }
    return values;
}

void Page::restoreInputs(QHash<QString, QString> &values)
{
    for (BoundInput &bound : m_builderInputs) {
        // Each value used is erased, so what remains in values afterwards matched no remembered
        // input of this page.
        const auto value = values.constFind(bound.input.key());
        if (!bound.remembered || value == values.cend())
            continue;
        bound.input.setValue(*value);
        values.erase(value);
    }
}

std::optional<UserTag> Page::tagInFocus(const QString &name) const
{
    if (m_builders.isEmpty())
        return std::nullopt;
    const QWidget *focus = window()->focusWidget();
    const QAbstractButton *button = focus && isAncestorOf(focus) ? generateButtonFor(*focus) : nullptr;
    const auto builder = std::find_if(m_builders.cbegin(), m_builders.cend(),
                                      [button](const Builder &known) { return known.generate == button; });
    // With the focus outside the page or outside every builder's group, the main builder is taken.
    const Builder &chosen = builder != m_builders.cend() ? *builder : m_builders.first();
    UserTag tag{.name = name, .builder = chosen.name, .inputs = {}, .charset = m_charset};
    for (const BoundInput &bound : m_builderInputs) {
        const BuilderInput &input = bound.input;
        // Unlike changedInputs, shared controls count for each builder they are bound to, keyed by
        // bare option.
        if (input.builder() == chosen.name && input.value() != input.initialValue())
            tag.inputs.insert(input.option(), input.value());
    }
    return tag;
}

bool Page::perform(const UserTag &tag)
{
    const auto builder = std::find_if(m_builders.cbegin(), m_builders.cend(),
                                      [&tag](const Builder &known) { return known.name == tag.builder; });
    if (builder == m_builders.cend())
        return false;
    for (BoundInput &bound : m_builderInputs) {
        BuilderInput &input = bound.input;
        if (input.builder() == tag.builder)
            input.setValue(tag.inputs.value(input.option(), input.initialValue()));
    }
    builder->generate->click();
    return true;
}

ComposedText Page::compose(const QString &builder, int serial)
{
    BuilderValues values{.texts = {}, .choices = {}, .charset = m_charset, .serial = serial};
    for (const BoundInput &bound : std::as_const(m_builderInputs)) {
        const BuilderInput &input = bound.input;
        if (input.builder() != builder)
            continue;
        if (TakesAnItem(input.description().kind))
            values.choices.insert(input.option(), int(input.description().items.indexOf(input.value())));
        else
            values.texts.insert(input.option(), input.value());
    }
    const std::optional<ComposedText> composed = ComposeBuilder(builder, values);
    Q_ASSERT(composed);
    // In builds without asserts, a builder the core does not know yields a default ComposedText.
    return composed ? *composed : ComposedText();
}

void Page::setInputs(const QString &builder, const QHash<QString, QString> &values)
{
    for (BoundInput &bound : m_builderInputs) {
        // Keys here are bare options, unlike restoreInputs's builder/option keys. Shared controls
        // bound under this builder are set too.
        const auto value = values.constFind(bound.input.option());
        if (bound.input.builder() == builder && value != values.cend())
            bound.input.setValue(*value);
    }
}

void Page::clearInputs(const QString &builder, const QStringList &except)
{
    for (BoundInput &bound : m_builderInputs) {
        if (bound.input.builder() == builder && !except.contains(bound.input.option()))
            bound.input.clear();
    }
}

void Page::resetInputs()
{
    // Every input is reset, including the shared bindings.
    for (BoundInput &bound : m_builderInputs)
        bound.input.setValue(bound.input.initialValue());
}

void Page::checkInputs()
{
    QString problem;
    for (const BoundInput &bound : std::as_const(m_builderInputs)) {
        if (bound.remembered && bound.input.box()) {
            problem = InputValueProblem(bound.input.description(), bound.input.value());
            if (!problem.isEmpty())
                break;
        }
    }
    // problem is the first non-empty result in bind order. An unchanged result emits nothing, so
    // the signal fires only on a change, such as back to empty once the value is corrected.
    if (problem == m_inputProblem)
        return;
    m_inputProblem = problem;
    emit inputProblemChanged(problem);
}

bool Page::pick(QStringView entryId, QStringView caption, QStringView group)
{
    for (QRadioButton *radio : picks()) {
        // All three must match, since one entry can sit in two groups. The focus moves to the
        // radio button as a mouse click would move it, and click() runs the connectPicks handler.
        if (PickEntry(*radio) == entryId && radio->text() == caption && PickGroup(*radio) == group) {
            radio->setFocus(Qt::MouseFocusReason);
            radio->click();
            return true;
        }
    }
    return false;
}

bool Page::appends() const
{
    // A page without the toggle never appends.
    return m_appendToggle && m_appendToggle->isChecked();
}

void Page::setAppends(bool appends)
{
    if (m_appendToggle)
        m_appendToggle->setChecked(appends);
}

bool Page::appendsTo(const QWidget &box) const
{
    // Only the main output box appends; pick boxes of their own always replace.
    return &box == m_output && appends();
}

void Page::showWhileMessages(QWidget &box, const QString &text)
{
    if (!appendsTo(box)) {
        SetBoxText(box, text);
        return;
    }
    // The text before the temporary one is saved, so the following writeOutput appends to it
    // rather than to the temporary text.
    m_textBeforeMessages = BoxText(box);
    SetBoxText(box, Appended(*m_textBeforeMessages, text));
}

void Page::writeOutput(QWidget &box, const QString &text)
{
    m_lastOutput = &box;
    // std::exchange takes the saved text and clears it, so it serves only this write. For example,
    // with box text "A", showWhileMessages("B") shows "A\r\nB", then writeOutput("C") gives
    // "A\r\nC".
    const std::optional<QString> before = std::exchange(m_textBeforeMessages, std::nullopt);
    const QString written = appendsTo(box) ? Appended(before ? *before : BoxText(box), text) : text;
    SetBoxText(box, written);
    // A multi-line box's colours have read its text with the checker already.
    if (const auto *edit = qobject_cast<const FormTextEdit *>(&box))
        emit outputChanged(edit->findings());
    else
        emit outputChanged(CheckTemplate(written, m_charset));
}

void Page::setSiteCharset(HeaderBytes charset)
{
    m_charset = charset;
    // Every FormTextEdit child follows the charset, not only the output boxes set with setOutput.
    for (FormTextEdit *box : findChildren<FormTextEdit *>())
        box->setSiteCharset(charset);
}

void Page::requestCopy(const QWidget &box, MessageIcon icon, const QString &title)
{
    // BoxText reads the box's text at the moment of the request.
    emit copyRequested(BoxText(box), Message{u"复制成功！"_s, icon, title});
}

void Page::connectPicks(const QWidget &container, QWidget &output)
{
    // The output box is watched even when the container holds no pick.
    watchOutput(output);
    for (QRadioButton *radio : container.findChildren<QRadioButton *>()) {
        const QString entry = PickEntry(*radio);
        if (entry.isEmpty())
            continue;
        // The output box is captured by address, so it must live as long as these radio buttons.
        connect(radio, &QRadioButton::clicked, this, [this, &output, entry] {
            // The text goes through writeOutput, so the pick follows the same append rule as a
            // generate and reports findings.
            writeOutput(output, SnippetCatalogue::instance().text(entry));
        });
    }
}

QList<QRadioButton *> Page::picks() const
{
    QList<QRadioButton *> radios = findChildren<QRadioButton *>();
    // Only buttons with a non-empty "snippet" property count as picks.
    radios.removeIf([](const QRadioButton *radio) { return PickEntry(*radio).isEmpty(); });
    return radios;
}

QString PickEntry(const QRadioButton &radio)
{
    return radio.property("snippet").toString();
}

QString PickGroup(const QRadioButton &radio)
{
    // The search takes the nearest group box up the parent chain and does not stop at the page.
    for (const QWidget *widget = radio.parentWidget(); widget; widget = widget->parentWidget()) {
        if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            return group->title();
    }
    return {};
}
