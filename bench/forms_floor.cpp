// The window program's content floor: the main window's form with its first page's form in the
// first tab, as Designer drew them and uic builds them, at the window's size, and nothing else.
// Qt's own classes stand in for the program's six widget classes (bench/forms_floor/app), so the
// same widgets and captions are drawn without any of the program's work: no builder
// descriptions, preferences, single-instance socket, highlighter, findings line, pictures, or
// sizing and painting of its own. Started and timed as the window program is (see
// startup_bench); it runs until it is killed.
//
//   forms_floor WIDTHxHEIGHT

#include "ui_HomePage.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QScrollArea>

#include <cstdio>

int main(int argc, char **argv)
{
    int width = 0;
    int height = 0;
    if (argc != 2 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fputs("usage: forms_floor WIDTHxHEIGHT\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QMainWindow window;
    Ui::MainWindow windowForm;
    windowForm.setupUi(&window);
    // The first page, in a scroll area in its tab as the window program puts it.
    auto *page = new QWidget;
    Ui::HomePage pageForm;
    pageForm.setupUi(page);
    auto *scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(page);
    windowForm.pageTabs->widget(0)->layout()->addWidget(scroller);
    window.resize(width, height);
    window.show();
    return QApplication::exec();
}
