#pragma once
// The template files in a folder and the folders below it, for "vellumark check FOLDER".

#include <QByteArray>
#include <QList>
#include <QString>

struct WalkedFile {
    QByteArray path;  // the folder's name as given, then the names below it joined with "/"
    QString problem;  // why a folder could not be listed; empty for a template file
};

// Every *.htm and *.html file (in any case) under the folder, each folder's entries in byte
// order of their names and a folder's files where its name sorts. Names beginning with "." are
// skipped, files and folders alike. A symbolic link is followed, but a folder is listed once
// however many links lead to it, so that a link to a folder above ends the walk rather than
// repeating it; with `followFolderLinks` false (check --fix, which must not be led to write
// elsewhere) a link to a folder is not followed but listed with that as its problem. A link to
// nothing with a template's name is listed: reading it will say why it cannot be read. What
// cannot be looked at is listed with its problem, never passed over: a folder that cannot be
// listed or searched, an entry whose path is longer than the system takes.
QList<WalkedFile> TemplateFilesUnder(const QByteArray &folder, bool followFolderLinks = true);

// Whether the name, given as on the command line, is a folder (following links).
bool IsFolder(const QByteArray &name);
