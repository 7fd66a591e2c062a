#pragma once
// The form definition: every control of a window as data, created by the form builder
// (app/FormBuilder.h). Nothing here touches widgets.
//
// Rows use designated initializers, so their fields must follow the order declared below.
// Geometry is left, top, width, height in pixels relative to the parent: a group box's children
// relative to the group box, page-level controls relative to the tab control (tab strip included).

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

enum class ControlKind { GroupBox, Label, EditBox, Button, RadioButton, ComboBox, PictureBox };

// Edit box looks: the form gives input boxes border style 1 and output boxes 5.
enum class Border { Default, Single, Sunken };

struct ControlDefinition {
    ControlKind kind;
    QString name;           // the form name; it becomes the object name
    QString parent;         // the enclosing group box's form name; empty for a page-level control
    QRect geometry;
    QString text = {};      // caption, or an edit box's initial content (byte for byte)
    QStringList items = {}; // combo box items; a combo box opens on item 0
    bool checked = false;   // radio button
    bool indicatorOnly = false; // radio button: only its button shows, caption or not
    bool multiLine = false; // edit box
    bool scrollBar = false; // multi-line edit box: vertical scroll bar
    bool centred = false;   // edit box: centre-aligned text
    Border border = Border::Default;
    QColor textColour = {}; // label; invalid for the default colour
    QString picture = {};   // picture box: resource path of an SVG picture, empty for none
};

struct PageDefinition {
    QString caption;
    QList<ControlDefinition> controls; // parents before their children; later rows stack above earlier ones
};

struct MenuDefinition {
    QString name;
    QString caption;
    QStringList items; // each item's object name is its caption
};

struct WindowDefinition {
    QString name;
    QString caption;
    QRect geometry;    // left and top on the screen, width and height of the window
    QString icon;      // resource path
    MenuDefinition menu; // shown in the menu bar
    QString tabName;   // the tab control
    QRect tabGeometry; // relative to the window's client area below the menu bar
    QList<PageDefinition> pages;
    QList<ControlDefinition> controls; // window-level controls, in front of the tab control
};
