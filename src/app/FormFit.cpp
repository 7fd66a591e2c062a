#include "app/FormFit.h"

#include "app/FormWidgets.h"
#include "app/PictureBox.h"

#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <cmath>

namespace {

// Room kept between two controls that had to move apart, and inside a group's frame.
constexpr int kGap = 2;

QSize shortfallOf(QSize needed, QSize available)
{
    return {std::max(0, needed.width() - available.width()), std::max(0, needed.height() - available.height())};
}

QSize buttonShortfall(const QAbstractButton &button, QStyle::SubElement contents)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    const QFontMetrics metrics = button.fontMetrics();
    return shortfallOf({metrics.horizontalAdvance(button.text()), metrics.height()}, room.size());
}

// The closed box shows the item the form opens on, item 0; the list that drops down is made wide
// enough for every item when the form is built.
QSize comboShortfall(const QComboBox &combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    const QFontMetrics metrics = combo.fontMetrics();
    return shortfallOf({metrics.horizontalAdvance(combo.itemText(0)), metrics.height()}, field.size());
}

QSize groupTitleShortfall(const QGroupBox &group)
{
    if (group.title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
    const QFontMetrics metrics = group.fontMetrics();
    // The label must lie inside the box, and be as wide and tall as the title.
    const int right = std::max(label.left(), 0) + metrics.horizontalAdvance(group.title()) + 2 * kGap;
    return shortfallOf({right, label.top() + metrics.height()}, group.size());
}

// How much of its width a control needs for its text: a label or a radio button with a short
// caption has room to spare at its right. Other controls need all they have.
int neededWidth(const QWidget &control)
{
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        return label->fontMetrics().horizontalAdvance(label->text()) + 2 * (label->frameWidth() + label->margin());
    if (const auto *radio = qobject_cast<const FormRadioButton *>(&control); radio && !radio->indicatorOnly()) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        const QRect room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        return room.left() + radio->fontMetrics().horizontalAdvance(radio->text()) + kGap;
    }
    return control.width();
}

// How much of its height a label or radio button needs for its text, and a picture for its
// picture at its width; other controls need all they have.
int neededHeight(const QWidget &control)
{
    if (const auto *picture = qobject_cast<const PictureBox *>(&control))
        return picture->pictureHeight();
    if (qobject_cast<const QLabel *>(&control))
        return control.fontMetrics().height() + kGap;
    if (const auto *radio = qobject_cast<const FormRadioButton *>(&control); radio && !radio->indicatorOnly())
        return std::max(control.fontMetrics().height(), radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight))
            + kGap;
    return control.height();
}

bool hasLeftAlignedText(const QWidget &control)
{
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        return !(label->alignment() & (Qt::AlignRight | Qt::AlignHCenter));
    if (const auto *radio = qobject_cast<const FormRadioButton *>(&control))
        return !radio->indicatorOnly();
    return false;
}

// Moves b, which lies to the right of a or below it, until the two no longer overlap. Where a
// label or radio button has room to spare, it gives up that room first.
void separate(QWidget &a, QWidget &b)
{
    QRect first = a.geometry();
    QRect second = b.geometry();
    const QRect shared = first.intersected(second);
    if (shared.width() <= shared.height()) { // side by side: make way to the right
        const int overlap = first.right() + 1 + kGap - second.left();
        const int spareInFirst = first.width() - neededWidth(a);
        const int spareInSecond = hasLeftAlignedText(b) ? second.width() - neededWidth(b) : 0;
        if (spareInFirst >= overlap) {
            first.setRight(first.right() - overlap);
            a.setGeometry(first);
        } else if (spareInSecond >= overlap) {
            second.setLeft(second.left() + overlap);
            b.setGeometry(second);
        } else {
            b.move(second.left() + overlap, second.top());
        }
    } else { // one above the other: make way downwards
        const int overlap = first.bottom() + 1 - second.top();
        if (first.height() - neededHeight(a) >= overlap) {
            first.setBottom(first.bottom() - overlap);
            a.setGeometry(first);
        } else if (second.height() - neededHeight(b) >= overlap) {
            second.setTop(second.top() + overlap);
            b.setGeometry(second);
        } else {
            b.move(second.left(), first.bottom() + 1 + kGap);
        }
    }
}

// The part of a group box inside its frame and below its title, where its controls belong.
QRect groupContents(const QGroupBox &group)
{
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    return group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, &group);
}

} // namespace

double FormScale(const QFont &font)
{
    return std::max(1.0, QFontInfo(font).pixelSize() / 12.0);
}

QRect Scaled(const QRect &rect, double scale)
{
    const auto scaled = [scale](int value) { return int(std::lround(value * scale)); };
    return QRect(QPoint(scaled(rect.left()), scaled(rect.top())),
                 QPoint(scaled(rect.left() + rect.width()) - 1, scaled(rect.top() + rect.height()) - 1));
}

QSize TextShortfall(const QWidget &control)
{
    if (const auto *radio = qobject_cast<const FormRadioButton *>(&control))
        return radio->indicatorOnly() ? QSize() : buttonShortfall(*radio, QStyle::SE_RadioButtonContents);
    if (const auto *button = qobject_cast<const QPushButton *>(&control))
        return buttonShortfall(*button, QStyle::SE_PushButtonContents);
    if (const auto *label = qobject_cast<const QLabel *>(&control)) {
        const QFontMetrics metrics = label->fontMetrics();
        return shortfallOf({metrics.horizontalAdvance(label->text()), metrics.height()}, label->contentsRect().size());
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(&control))
        return comboShortfall(*combo);
    if (const auto *group = qobject_cast<const QGroupBox *>(&control))
        return groupTitleShortfall(*group);
    return {};
}

void FitToText(QWidget &container)
{
    QList<QWidget *> children;
    for (QObject *object : container.children()) {
        if (auto *child = qobject_cast<QWidget *>(object); child && !child->isWindow())
            children.append(child);
    }
    for (QWidget *child : children) {
        if (qobject_cast<QGroupBox *>(child))
            FitToText(*child);
    }

    // Grow each control where its text falls short: to the right, and evenly up and down so
    // that it stays on its row.
    for (QWidget *child : children) {
        const QSize shortfall = TextShortfall(*child);
        if (shortfall.width() > 0 || shortfall.height() > 0) {
            const QRect box = child->geometry();
            child->setGeometry(box.adjusted(0, -shortfall.height() / 2, shortfall.width(),
                                            shortfall.height() - shortfall.height() / 2));
        }
    }

    // Keep every control below its group's frame and title: one with height to spare gives it
    // up, any other moves down. A group inside a group only keeps clear of the outer title.
    if (const auto *group = qobject_cast<QGroupBox *>(&container)) {
        const int top = groupContents(*group).top();
        for (QWidget *child : children) {
            QRect box = child->geometry();
            if (box.top() >= top || (qobject_cast<QGroupBox *>(child) && box.left() > group->fontMetrics().horizontalAdvance(group->title()) + 8 * kGap))
                continue;
            if (box.height() - neededHeight(*child) >= top - box.top())
                box.setTop(top);
            else
                box.moveTop(top);
            child->setGeometry(box);
        }
    }

    // Make way: left to right along a row, top to bottom between rows. Each pass moves controls
    // only rightwards or downwards, so it settles.
    std::sort(children.begin(), children.end(), [](const QWidget *a, const QWidget *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (int pass = 0; pass < 2 * int(children.size()); ++pass) {
        bool moved = false;
        for (QWidget *a : children) {
            for (QWidget *b : children) {
                if (a == b || !a->geometry().intersects(b->geometry()))
                    continue;
                const QRect shared = a->geometry().intersected(b->geometry());
                const bool aFirst = shared.width() <= shared.height() ? a->x() < b->x() || (a->x() == b->x() && a->y() < b->y())
                                                                      : a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
                if (!aFirst)
                    continue;
                separate(*a, *b);
                moved = true;
            }
        }
        if (!moved)
            break;
    }

    // Grow the container to hold its children, inside a group's frame. A group inside a group
    // may touch the outer frame, as the form draws it.
    const int margin = qobject_cast<QGroupBox *>(&container) ? kGap : 0;
    int right = container.width() - 1;
    int bottom = container.height() - 1;
    for (const QWidget *child : std::as_const(children)) {
        const int childMargin = qobject_cast<const QGroupBox *>(child) ? 0 : margin;
        right = std::max(right, child->geometry().right() + childMargin);
        bottom = std::max(bottom, child->geometry().bottom() + childMargin);
    }
    container.resize(right + 1, bottom + 1);
}
