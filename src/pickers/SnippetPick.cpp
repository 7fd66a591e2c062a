/*
 * Provides the two pick kinds and the copy action that every picker file builds on. A pick is a
 * Binding whose handler overwrites an output box's Content when its radio button is clicked.
 */
#include "pickers/SnippetPick.h"

#include "runtime/Services.h"

using namespace Qt::StringLiterals;

Binding ConstantPick(const QString &radio, const QString &output, const QString &text)
{
    // The text is captured when the binding is built.
    return {radio, [output, text](Window &window) { WriteProperty(window, output, Content, text); }};
}

Binding HolderPick(const QString &radio, const QString &output, const QString &holder)
{
    return {radio, [output, holder](Window &window) {
                // The holder is read at click time through Content, so its CR LF breaks reach the
                // output unchanged.
                WriteProperty(window, output, Content, ReadProperty(window, holder, Content));
            }};
}

void CopyOutputBox(Window &window, QStringView box, int style, const QString &title)
{
    // ToText turns a null read into an empty text.
    SetClipboardText(ToText(ReadProperty(window, box, Content)));
    ShowMessage(u"复制成功！"_s, style, title);
}
