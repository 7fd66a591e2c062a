// No caption clips and no two controls overlap, at the desktop font sizes people use and at
// every screen scale (the scale comes from QT_SCALE_FACTOR: ctest runs this test once per
// scale), and the window fits the screen. Text is measured here with QFontMetrics against each
// control's own rectangle, apart from the layouts that place them. With VELLUMARK_SCREENSHOTS set to a folder, every page is
// saved there as a picture to look at.
#include "app/FormWidgets.h"
#include "app/pages/Page.h"
#include "support/MainWindowFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString describe(const QWidget *control)
{
    const QString caption = control->property("text").toString();
    return control->objectName() + (caption.isEmpty() ? QString() : u" \""_s + caption + u'"');
}

// Why the control's text does not fit, or an empty text when it does.
QString clipping(const QWidget *control)
{
    const QFontMetrics metrics = control->fontMetrics();
    const QStyle *style = control->style();
    const auto tooSmall = [&](int textWidth, int width, int height) {
        return textWidth > width || metrics.height() > height;
    };
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        const QRect room = label->contentsRect();
        if (tooSmall(metrics.horizontalAdvance(label->text()), room.width(), room.height()))
            return u"label text %1 x %2 in %3 x %4"_s.arg(metrics.horizontalAdvance(label->text()))
                .arg(metrics.height()).arg(room.width()).arg(room.height());
    } else if (const auto *radio = qobject_cast<const FormRadioButton *>(control)) {
        if (radio->indicatorOnly())
            return {};
        const int indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio)
            + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio);
        if (tooSmall(indicator + metrics.horizontalAdvance(radio->text()), radio->width(), radio->height()))
            return u"radio caption needs %1 x %2, has %3 x %4"_s
                .arg(indicator + metrics.horizontalAdvance(radio->text())).arg(metrics.height())
                .arg(radio->width()).arg(radio->height());
    } else if (const auto *check = qobject_cast<const QCheckBox *>(control)) {
        const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check)
            + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check);
        if (tooSmall(indicator + metrics.horizontalAdvance(check->text()), check->width(), check->height()))
            return u"check box caption needs %1 x %2, has %3 x %4"_s
                .arg(indicator + metrics.horizontalAdvance(check->text())).arg(metrics.height())
                .arg(check->width()).arg(check->height());
    } else if (const auto *button = qobject_cast<const QPushButton *>(control)) {
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        if (tooSmall(metrics.horizontalAdvance(button->text()) + 2 * frame, button->width(), button->height() - 2 * frame))
            return u"button caption does not fit %1 x %2"_s.arg(button->width()).arg(button->height());
    } else if (const auto *group = qobject_cast<const QGroupBox *>(control)) {
        if (metrics.horizontalAdvance(group->title()) > group->width() - 8)
            return u"group title wider than the group"_s;
    } else if (const auto *combo = qobject_cast<const QComboBox *>(control)) {
        const int arrow = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
        if (tooSmall(metrics.horizontalAdvance(combo->currentText()) + arrow, combo->width(), combo->height()))
            return u"combo text \"%1\" does not fit %2 x %3"_s.arg(combo->currentText()).arg(combo->width()).arg(combo->height());
        int widest = 0;
        for (int item = 0; item < combo->count(); ++item)
            widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(item)));
        if (combo->width() < widest + arrow)
            return u"the box is narrower than its widest item"_s;
    }
    return {};
}

QList<QWidget *> visibleChildren(const QWidget *parent)
{
    QList<QWidget *> children;
    for (QObject *object : parent->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (child && child->isVisible() && !child->isWindow())
            children.append(child);
    }
    return children;
}

// Every clipped control, overlapping pair, and control that sticks out of its parent or lies on
// its group's title, under the container.
void collectFaults(const QWidget *container, QStringList &faults)
{
    const QList<QWidget *> children = visibleChildren(container);
    // A group's title, and the frame line beside it: no control may lie on them.
    int frameTop = -1;
    QRect title;
    if (const auto *group = qobject_cast<const QGroupBox *>(container)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        frameTop = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group).top();
        if (!group->title().isEmpty())
            title = QRect(0, 0, group->fontMetrics().horizontalAdvance(group->title()) + 8, group->fontMetrics().height());
    }
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QWidget *child = children[i];
        if (const QString why = clipping(child); !why.isEmpty())
            faults << describe(child) + u": "_s + why;
        if (!container->rect().contains(child->geometry()))
            faults << describe(child) + u" sticks out of "_s + container->objectName();
        if (child->geometry().intersects(title))
            faults << describe(child) + u" lies on the title of "_s + container->objectName();
        else if (frameTop >= 0 && !qobject_cast<const QGroupBox *>(child) && child->y() < frameTop)
            faults << describe(child) + u" lies on the frame of "_s + container->objectName();
        for (qsizetype j = i + 1; j < children.size(); ++j) {
            if (child->geometry().intersects(children[j]->geometry()))
                faults << describe(child) + u" overlaps "_s + describe(children[j]);
        }
        if (qobject_cast<const QGroupBox *>(child))
            collectFaults(child, faults);
    }
}

} // namespace

class TextFitTest : public QObject {
    Q_OBJECT

private slots:
    void nothingClipsOrOverlaps_data()
    {
        QTest::addColumn<int>("points");
        for (int points : {9, 10, 11, 12, 14, 16})
            QTest::addRow("%d pt", points) << points;
    }

    void nothingClipsOrOverlaps()
    {
        QFETCH(int, points);
        QFont font = QApplication::font();
        font.setPointSize(points);
        QApplication::setFont(font);
        MainWindowFixture f;
        auto *tabs = f.widget<QTabWidget>(u"pageTabs");
        auto *hideButton = f.widget(u"hideButton");
        QStringList faults;
        if (const QString why = clipping(hideButton); !why.isEmpty())
            faults << describe(hideButton) + u": "_s + why;
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            QStringList pageFaults;
            collectFaults(&f.window().page(page), pageFaults);
            for (const QString &fault : std::as_const(pageFaults))
                faults << tabs->tabText(page) + u": "_s + fault;
            if (const QString folder = qEnvironmentVariable("VELLUMARK_SCREENSHOTS"); !folder.isEmpty()) {
                QDir().mkpath(folder);
                f.window().grab().save(u"%1/%2pt-scale%3-page%4.png"_s.arg(folder).arg(points)
                                           .arg(qEnvironmentVariable("QT_SCALE_FACTOR", u"1"_s)).arg(page + 1));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(u"\n"_s + faults.join(u'\n')));
    }

    // The window fits the screen's available area, at every font and scale: a page that needs
    // more room scrolls, its controls all reachable.
    void windowFitsTheScreen_data()
    {
        nothingClipsOrOverlaps_data();
    }

    void windowFitsTheScreen()
    {
        QFETCH(int, points);
        QFont font = QApplication::font();
        font.setPointSize(points);
        QApplication::setFont(font);
        MainWindowFixture f;
        const QRect available = f.window().screen()->availableGeometry();
        QVERIFY2(f.window().frameGeometry().width() <= available.width()
                     && f.window().frameGeometry().height() <= available.height(),
                 qPrintable(u"%1 x %2 on %3 x %4"_s.arg(f.window().frameGeometry().width())
                                .arg(f.window().frameGeometry().height()).arg(available.width()).arg(available.height())));
    }

    // At the font the form was drawn for, on a screen with room for it, the window opens at about
    // the form's size, and grows with its output boxes when it is made larger.
    void opensAtTheFormsSizeAndResizes()
    {
        if (QGuiApplication::primaryScreen()->availableSize().width() < 800)
            QSKIP("The screen is too small at this scale");
        QFont font = QApplication::font();
        font.setPixelSize(12);
        QApplication::setFont(font);
        MainWindowFixture f;
        QVERIFY2(f.window().width() >= 600 && f.window().width() <= 760, qPrintable(QString::number(f.window().width())));
        QVERIFY2(f.window().height() >= 560 && f.window().height() <= 680, qPrintable(QString::number(f.window().height())));
        auto *output = f.widget(u"arclistOutput");
        const QSize before = output->size();
        f.window().resize(f.window().size() + QSize(100, 100));
        QApplication::processEvents();
        QVERIFY(output->width() > before.width());
        QVERIFY(output->height() > before.height());
    }
};

QTEST_MAIN(TextFitTest)
#include "tst_textfit.moc"
