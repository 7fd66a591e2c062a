#pragma once
// Texts of the arclist blocks as the tests expect them, byte for byte, kept apart from the
// program's own snippet files.

#include <QString>

using namespace Qt::StringLiterals;

// The block of the form's initial state, style 2: 134 bytes.
inline const QString kInitialBlock =
    u"{dede:arclist typeid=1 row=5 titlelen=20 orderby='pubdate' }\r\n"
    u"\r\n"
    u"<a href='[field:arcurl/]'>[field:title/]</a>  <br/>\r\n"
    u"\r\n"
    u"{/dede:arclist}"_s;

// The loop bodies of styles 3, 4 and 5: 184, 261 and 197 bytes; only style 4 ends with a line break.
inline const QString kPictureTemplate =
    u"<table cellspacing=2 cellpadding=0 width=\"98%\" border=0>\r\n"
    u"<tbody>\r\n"
    u"<tr>\r\n"
    u"<td align=middle>[field:imglink/]</td></tr>\r\n"
    u"<tr>\r\n"
    u"<td align=middle>[field:textlink/]</td></tr></tbody></table>"_s;

inline const QString kPictureSummaryTemplate =
    u"<table cellspacing=2 cellpadding=2 width=\"100%\" border=0>\r\n"
    u"<tbody>\r\n"
    u"<tr>\r\n"
    u"<td align=middle width=\"30%\" rowspan=2>[field:imglink/]</td>\r\n"
    u"<td width=\"70%\"><a href=\"[field:filename/]\">[field:title/]</a></td></tr>\r\n"
    u"<tr>\r\n"
    u"<td>[field:info/]</td></tr></tbody></table>\r\n"_s;

inline const QString kSummaryTemplate =
    u"<table cellspacing=2 cellpadding=2 width=\"100%\" border=0>\r\n"
    u"<tbody>\r\n"
    u"<tr>\r\n"
    u"<td width=\"70%\"><a href=\"[field:filename/]\">[field:title/]</a></td></tr>\r\n"
    u"<tr>\r\n"
    u"<td>[field:info/]</td></tr></tbody></table>"_s;
