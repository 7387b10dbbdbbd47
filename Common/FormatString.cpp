/*
 * Replaces only the first exact "%s" of the template with the argument.
 */
#include "FormatString.h"

CFString FormatString(const CFString& templateText, const CFString& argument)
{
    int at = templateText.Pos("%s");
    if (at < 0)
        return templateText;
    return templateText.SubString(0, at) + argument + templateText.SubString(at + 2, -1);
}
