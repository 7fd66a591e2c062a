#pragma once
// Reading the program's own pictures with the reader of their format alone: a reader left to
// find the format itself (as QIcon and QPixmap do from a file name) asks every image format
// plugin first, which loads them all, Qt Svg's among them, into a window that needs none.

#include <QString>

#include <memory>

class QIcon;
class QImageReader;

// A reader of the file that takes it to be in the format named ("png", "ico").
std::unique_ptr<QImageReader> FormatReader(const QString &file, const char *format);

// An icon of every image the file holds (an .ico file holds several sizes).
QIcon IconFrom(const QString &file, const char *format);
