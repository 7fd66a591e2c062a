// The floor for the command line's figures: a Qt Core program that makes its application object
// and prints one line, as little as a command of the vellumark program can do.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream(stdout) << "{dede:arclist/}\n";
    return 0;
}
