/*
 * Builds a page address from the web host and appends the prefix of each listed fragment the host
 * contains, in fragment order.
 */
#include "Enderecos.h"

QString MontarUrl(const QString& host, const std::array<const char*, 3>& fragmentos)
{
    static const char* const prefixos[3] = {"/dorodede", "/dorodede", "/vank.zodu"};
    QString result = QStringLiteral("http://") + host;
    for (std::size_t i = 0; i < fragmentos.size(); ++i)
        if (host.contains(QString::fromUtf8(fragmentos[i]), Qt::CaseSensitive))
            result += QString::fromUtf8(prefixos[i]);
    return result;
}
