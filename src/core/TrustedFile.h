#pragma once
// Whether a file found by looking around the user's files may tell the program what to do: a
// site's settings file, looked for in the template's folder and every folder above it, could
// otherwise be put there by anyone who can write to one of those folders, and switch the
// user's checks off or change them.
//
// A file is trusted when the user running the program (its effective user) or root owns it,
// and neither its folder nor any folder above it lets every user write to it (o+w, with the
// sticky bit or without: /tmp and the like). A folder the user's group may write to, such as a
// web server's site folder, is fine. On Windows every file is trusted.

#include <QString>

// Empty when the file is trusted, otherwise why not, in English, to follow the file's name:
// "is owned by another user (uid 65534)", "lies in /tmp, a folder every user may write to".
QString WhyNotTrusted(const QString &path);
