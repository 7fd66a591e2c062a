#pragma once
// The radio buttons that drop a ready-made text from the snippet catalogue into an output box.

#include <QStringView>

class QWidget;

// Connects every pick the catalogue lists for the page: each click on the radio button replaces
// the whole content of its output box with the entry's text.
void ConnectSnippetPicks(QWidget *page, QStringView pageCaption);
