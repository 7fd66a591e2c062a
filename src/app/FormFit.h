#pragma once
// Fitting the form to its text. The form's geometry was drawn in pixels for 12-pixel text: it
// grows with the font the way dialog units do, and where a caption still needs more room its
// control grows, its neighbours make way and its group grows to hold it.

#include <QRect>
#include <QSize>

class QFont;
class QWidget;

// The factor for the form's geometry: the font's pixel size against the 12 pixels the form was
// drawn for, never below 1.
double FormScale(const QFont &font);
QRect Scaled(const QRect &rect, double scale);

// How much wider and taller the control must be for its caption, group title or longest combo
// item to show whole in its font; an empty size when it fits. Controls without such text, and
// radio buttons that show only their button, never fall short.
QSize TextShortfall(const QWidget &control);

// Grows every control under the container whose text falls short, group boxes first, moves its
// later neighbours on the same row (or the rows below) out of the way so that no two controls
// overlap, and grows the container to hold them all.
void FitToText(QWidget &container);
