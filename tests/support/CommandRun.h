#pragma once
// A command of the command line run in the test's own process, as the program runs it: its exit
// code and what it wrote to stdout and stderr.

#include "cli/CommandLine.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct Run {
    int exitCode = 0;
    QString out;
    QString err;
};

inline Run run(const QStringList &arguments)
{
    Run result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.exitCode = RunCommand(arguments, out, err);
    out.flush();
    err.flush();
    return result;
}
