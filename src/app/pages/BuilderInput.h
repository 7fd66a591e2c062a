#pragma once
// An input of a builder on a page: the control that holds its value and the description that
// gives its caption, its items and its initial value. Its value is a text: a box's text, a
// choice's item caption.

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
    // The inputs of the named builder among the controls of the group that holds its boxes: each
    // box and combo box by the caption it has for assistive technology, a choice without one (the
    // arclist's styles) as the group's radio buttons that are no picks, each an item after the
    // item for none checked.
    static QList<BuilderInput> find(const QString &builder, const QWidget &group);

    // "builder/option", unique among the window's inputs.
    const QString &key() const { return m_key; }
    // Whether the control is the input's box or combo box.
    bool holds(const QWidget &control) const;
    // The option's name, as the builder descriptions and the command line name it.
    const QString &option() const { return m_description.option; }
    // Whether the input's control lies inside the widget.
    bool lies(const QWidget &within) const;

    QString value() const;
    QString initialValue() const;
    // Sets the value as the user could: a box takes it as it takes a paste into it (cut to its
    // length limit, then checked as typing is), a choice only one of its item captions.
    void setValue(const QString &value);

private:
    BuilderInput(const QString &builder, const InputDescription &description);
    void choose(qsizetype item);

    QString m_key;
    InputDescription m_description;
    QLineEdit *m_box = nullptr;
    QPlainTextEdit *m_lines = nullptr; // a template written over several lines
    QComboBox *m_combo = nullptr;
    QCheckBox *m_check = nullptr;
    QList<QRadioButton *> m_radios; // items 1 and on
};
