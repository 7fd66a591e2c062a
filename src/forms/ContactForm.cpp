/*
 * Builds the contact page as two page-level labels: the program name, and "版本 " followed by
 * kVellumarkVersion read as Latin-1.
 */
#include "core/Version.h"
#include "forms/Pages.h"

using namespace Qt::StringLiterals;

QList<ControlDefinition> ContactPageControls()
{
    return {
        {.kind = ControlKind::Label, .name = u"标签_程序名称"_s, .parent = {}, .geometry = {40, 60, 300, 24},
         .text = u"Vellumark"_s},
        {.kind = ControlKind::Label, .name = u"标签_版本"_s, .parent = {}, .geometry = {40, 92, 300, 24},
         .text = u"版本 "_s + QString::fromLatin1(kVellumarkVersion)},
    };
}
