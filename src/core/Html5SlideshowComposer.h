#pragma once
// The slideshow page's second script: the same arclist loop over slideshow documents as the Flash
// player's, shown by plain HTML with a short style sheet and a short script of its own (no
// library, no outside address).
//
// The block sizes itself to the width and height typed, moves to the next picture every four
// seconds, shows the current title in a strip along the bottom, and has previous and next
// buttons, one dot per picture and the Left and Right arrow keys. It stops moving while the
// pointer is over it or the focus is in it. Without scripts it shows the first picture and its
// title, with no controls.

#include "core/SlideshowComposer.h"

#include <QString>

// The name that every id and class of the block starts with: "vm" WIDTH "x" HEIGHT "n" NUMBER "-"
// SERIAL, each typed value cut down to its first eight ASCII letters and digits, in lower case;
// "vm280x192n5-1" for the initial inputs. It holds only a-z, 0-9 and "-".
QString Html5SlideshowPrefix(const SlideshowRequest &request, int serial = 1);

// A typed size as CSS pixels: the digits it starts with once white space is trimmed, without
// leading zeros ("280", " 300 ", "300px" and "300.5" give "280", "300", "300" and "300"). Empty
// when the text does not start with a digit or the number is zero; the block then falls back as
// ComposeHtml5Slideshow describes. Only these digits of a size reach the style sheet.
QString Html5SlideshowPixels(const QString &typed);

// The block for the inputs as typed, CR LF line breaks, no line break after the last line. The
// number of pictures goes into the arclist tag as typed, as in the Flash script, and so does the
// column, when one is given (typeid). A width with no
// pixels makes the block as wide as the place it is put in; a height with no pixels gives it the
// proportions of 280 by 192. The serial tells this block apart from the others made in the same
// run: the window passes 1, 2, 3... so that several blocks can share a page.
QString ComposeHtml5Slideshow(const SlideshowRequest &request, int serial = 1);
