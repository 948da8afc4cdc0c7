#pragma once

#include <QString>

// A name as an SQL identifier.
inline QString quotedName(QString strName)
{
    return QLatin1Char('"') + strName.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}
