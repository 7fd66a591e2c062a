#pragma once
// A tab page of the main window. A page reads its inputs, has the core compose its texts and
// writes them into its output boxes; what it does not do itself it asks of the window through
// its signals: putting a text on the clipboard, showing a message, reporting what the checker
// finds in a text just written.

#include "app/pages/BuilderInput.h"
#include "core/Message.h"
#include "core/TemplateChecker.h"
#include "core/UserTags.h"
#include "core/site/SiteStructure.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QRadioButton;
class SiteIdCompleter;

class Page : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Ctrl+Return: presses the generate button of the builder that holds the focus, or of the page's
    // main builder when the focus is in none; false when the page has no builder.
    bool generate();
    // The box that Ctrl+Shift+C copies: the output box last written into or focused, at first the
    // page's main one; null when the page has none.
    QWidget *output() const { return m_lastOutput ? m_lastOutput.data() : m_output; }
    // Ctrl+Shift+C: copies output() as a copy button does.
    void copyOutput();
    // The main output box's copy button: copies that box.
    void copyMainOutput();
    // Puts the focus into the first input box of the named builder (its command-line name), its
    // text selected; false when the builder is not on this page.
    bool focusFirstInput(QStringView builder);

    // Performs a pick as a click on its radio button would: the button that writes the entry and
    // has this caption, in the group box of that title (the same pick may sit in two groups, each
    // writing into its own box). False when the page has no such button.
    bool pick(QStringView entryId, QStringView caption, QStringView group);

    // The inputs of the page's builders that hold other than their initial value, by their key
    // ("builder/option").
    QHash<QString, QString> changedInputs() const;
    // Gives each input of the page's builders its value among the values, as the user could set
    // it, and takes those values out. Nothing is generated and no output box changes.
    void restoreInputs(QHash<QString, QString> &values);
    // Puts every input of the page's builders back to its initial value.
    void resetInputs();

    // "追加": whether each generate or pick appends its text to the main output box instead of
    // replacing the box's text. Always off on a page without the toggle.
    bool appends() const;
    void setAppends(bool appends);

    // "保存为我的标签": the builder whose group holds the focus (the page's main one outside every
    // group) with the values of its inputs that differ from the form's; none on a page without
    // builders.
    std::optional<UserTag> tagInFocus(const QString &name) const;
    // Sets a kept tag's values into its builder's inputs (the others back to the form's) and
    // presses its generate button. False when the page has no such builder.
    bool perform(const UserTag &tag);

    // The site's character set: the builders write title and summary lengths in its bytes, and
    // the checker measures the outputs' tag headers in them. GBK until told.
    HeaderBytes siteCharset() const { return m_charset; }
    void setSiteCharset(HeaderBytes charset);

    // The site the builders' id boxes offer the columns and models of, by name; none: the boxes
    // are plain boxes.
    void setSite(std::shared_ptr<const SiteStructure> site);

    // The described inputs of the page's builders ("builder/option") that no control is bound
    // to; the window asserts that there are none.
    QStringList unboundInputs() const;

signals:
    // An output box has a new text; the findings are what the checker finds in it.
    void outputChanged(const QList<Finding> &findings);
    // The text is to go onto the clipboard, then the confirmation to be shown.
    void copyRequested(const QString &text, const Message &confirmation);
    // A message for the user, shown before the page goes on.
    void messageRequested(const Message &message);
    // What an input box's value would do to its builder's tag, said with the box's caption: the
    // first such box of the page; empty when no box holds such a value (any more).
    void inputProblemChanged(const QString &message);
    // What the site says of the id typed into a box that takes a column's or model's id, with the
    // box's caption ("栏目ID 12：公司动态（文章）").
    void siteNoteChanged(const QString &note);

protected:
    // The box that Ctrl+Shift+C copies, and how its copy is confirmed.
    void setOutput(QWidget &box, MessageIcon copyIcon, const QString &copyTitle = QString());
    // The toggle beside the main output box that makes writeOutput append there.
    void setAppendToggle(QAbstractButton &toggle) { m_appendToggle = &toggle; }
    // A builder of the page by its command-line name, its first input box and the button that
    // generates its text; the first one added is the page's main builder. A builder's boxes are
    // those of the group box that holds its first input (the page's, outside any group box). Two
    // builders of one group share its boxes: Return presses the button of the one used last.
    void addBuilder(const QString &name, QWidget &firstInput, QAbstractButton &generate);
    // Binds the builder's described input of this option to the control that holds its value. A
    // control bound for two builders (the slideshows' shared boxes) is remembered under the key
    // of the first.
    template <typename Control>
    void bind(const QString &builder, const QString &option, Control &control)
    {
        addInput(BuilderInput(builder, described(builder, option), control));
    }
    // A choice made with radio buttons, one for each item after item 0 (none checked).
    void bind(const QString &builder, const QString &option, const QList<QRadioButton *> &radios)
    {
        addInput(BuilderInput(builder, described(builder, option), radios));
    }

    // The builder's text for the values of its inputs and the site's charset, composed by the
    // core as "vellumark tag" composes it (the HTML5 slideshow's block numbered `serial`). It sets
    // the inputs the builder sets after its messages.
    ComposedText compose(const QString &builder, int serial = 1);
    // The site set with setSite, or null.
    const SiteStructure *site() const { return m_site.get(); }
    // The site has changed (setSite): for a page to show what only a site makes possible.
    virtual void siteChanged() {}
    // Empties the builder's boxes and gives its choices their item 0, but for the options named.
    void clearInputs(const QString &builder, const QStringList &except = {});
    // Sets these inputs of the builder, by option, as restoreInputs does.
    void setInputs(const QString &builder, const QHash<QString, QString> &values);

    // Writes the text into the output box and reports the findings in the box's text. It replaces
    // the box's text; in the main output box while "追加" is on, it follows the box's text, on a
    // line of its own.
    void writeOutput(QWidget &box, const QString &text);
    // Shows a text in the box while messages are up, where writeOutput would write it, without
    // reporting findings; the writeOutput that follows writes in its place.
    void showWhileMessages(QWidget &box, const QString &text);
    // Asks for the box's text to be copied, confirmed with "复制成功！".
    void requestCopy(const QWidget &box, MessageIcon icon, const QString &title = QString());
    // Connects every pick under the container (a radio button with a "snippet" property): each
    // click replaces the whole content of the output box with the entry's text.
    void connectPicks(const QWidget &container, QWidget &output);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Return in an input box presses the generate button of the box's builder.
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Builder {
        QString name;
        QWidget *firstInput;
        QAbstractButton *generate;
    };

    struct BoundInput {
        BuilderInput input;
        bool remembered; // the first binding of its control
    };

    static InputDescription described(const QString &builder, const QString &option);
    // The builder's box whose value names what the lookup names, or null.
    QLineEdit *lookupBox(const QString &builder, SiteLookup lookup) const;
    void addInput(const BuilderInput &input);

    // The group box that holds the widget, or the page when none does.
    const QWidget *groupOf(const QWidget &widget) const;
    // The generate button of the builder whose group holds the widget: the one used last in that
    // group, else the group's first; null when the group has no builder.
    QAbstractButton *generateButtonFor(const QWidget &widget) const;
    // Says the first problem among the values of the boxes, in the order bound.
    void checkInputs();
    QList<QRadioButton *> picks() const;
    // Follows the box's focus, so that Ctrl+Shift+C copies the box the user is in.
    void watchOutput(QWidget &box);
    // Whether writeOutput appends to the box's text: the main output box while "追加" is on.
    bool appendsTo(const QWidget &box) const;

    HeaderBytes m_charset = HeaderBytes::Gbk;

    QWidget *m_output = nullptr;
    QAbstractButton *m_appendToggle = nullptr;
    // The box's text before showWhileMessages, for the writeOutput that follows.
    std::optional<QString> m_textBeforeMessages;
    QPointer<QWidget> m_lastOutput;
    MessageIcon m_copyIcon = MessageIcon::Information;
    QString m_copyTitle;
    QList<Builder> m_builders;
    QHash<const QWidget *, QAbstractButton *> m_lastGenerated; // by group
    QList<BoundInput> m_builderInputs; // in the order bound
    QString m_inputProblem;
    std::shared_ptr<const SiteStructure> m_site;
    QHash<QLineEdit *, SiteIdCompleter *> m_siteCompleters;
};

// The catalogue entry a pick's radio button writes; empty for any other button.
QString PickEntry(const QRadioButton &radio);

// The title of the group box around a pick's radio button; empty outside one.
QString PickGroup(const QRadioButton &radio);
