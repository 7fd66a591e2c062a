#pragma once
// An input of a builder on a page: the control that holds its value and the description that
// gives its caption, its items and its initial value. Its value is a text: a box's text, a
// choice's item caption. A page binds each described input to its control by hand, in its
// constructor.

#include "core/BuilderDescriptions.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

class BuilderInput {
public:
    // The described input bound to its control: a box, a box of several lines, a combo box, a
    // check box, or a choice's radio buttons for its items 1 and on (item 0 standing for none
    // checked, as the arclist's styles have it).
    BuilderInput(const QString &builder, const InputDescription &description, QLineEdit &box);
    BuilderInput(const QString &builder, const InputDescription &description, QPlainTextEdit &lines);
    BuilderInput(const QString &builder, const InputDescription &description, QComboBox &combo);
    BuilderInput(const QString &builder, const InputDescription &description, QCheckBox &check);
    BuilderInput(const QString &builder, const InputDescription &description, const QList<QRadioButton *> &radios);

    // "builder/option", unique among the window's inputs.
    const QString &key() const { return m_key; }
    const QString &builder() const { return m_builder; }
    const InputDescription &description() const { return m_description; }
    // The single-line box that holds the value; null for any other control.
    QLineEdit *box() const { return m_box; }
    // The control that holds the value (a choice's first radio button).
    const QWidget *control() const;
    // Whether the control is the input's box or combo box.
    bool holds(const QWidget &control) const;
    // The option's name, as the builder descriptions and the command line name it.
    const QString &option() const { return m_description.option; }

    QString value() const;
    QString initialValue() const;
    // Sets the value as the user could: a box takes it as it takes a paste into it (cut to its
    // length limit, then checked as typing is), a choice only one of its item captions.
    void setValue(const QString &value);
    // Empties a box; a choice takes its item 0.
    void clear();

private:
    BuilderInput(const QString &builder, const InputDescription &description);
    void choose(qsizetype item);

    QString m_builder;
    QString m_key;
    InputDescription m_description;
    QLineEdit *m_box = nullptr;
    QPlainTextEdit *m_lines = nullptr; // a template written over several lines
    QComboBox *m_combo = nullptr;
    QCheckBox *m_check = nullptr;
    QList<QRadioButton *> m_radios; // items 1 and on
};
