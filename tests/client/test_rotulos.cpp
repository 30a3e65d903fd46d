/*
 * Checks the label helpers and MontarUrl. InteiroTruncado drops the fraction toward zero.
 * TextoPosicao and TextoFPS put fixed prefixes before that truncated number. MontarUrl adds path
 * segments according to which of the given fragments the host contains. The last test joins
 * MontarUrl results with the page constants kPaginaInstrucoes and kPaginaLink.
 */
#include "Enderecos.h"
#include "Rotulos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Rotulos, CoordinatesAreTruncatedTowardZero)
{
    struct Caso {
        float v;
        const char* texto;
    };
    // Values between -1 and 0, and negative zero, all read "0" and never "-0"; 1e10 is exactly
    // representable as a float, so it prints in full.
    const Caso casos[] = {{-0.7f, "0"},   {-12.9f, "-12"}, {12.9f, "12"},    {0.0f, "0"},
                          {-0.0f, "0"},   {3.99f, "3"},    {-1.0f, "-1"},    {1e10f, "10000000000"}};
    for (const Caso& c : casos)
        EXPECT_EQ(InteiroTruncado(c.v), QString::fromUtf8(c.texto)) << c.v;
    // NaN is expected to read "0" rather than any text for not-a-number.
    EXPECT_EQ(InteiroTruncado(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0"));
}

TEST(Rotulos, PrefixesOfThePositionAndFrameRateLabels)
{
    EXPECT_EQ(TextoPosicao('X', -0.7f), QStringLiteral("X = : 0"));
    EXPECT_EQ(TextoPosicao('Y', -12.9f), QStringLiteral("Y = : -12"));
    EXPECT_EQ(TextoPosicao('Z', 7.5f), QStringLiteral("Z = : 7"));
    EXPECT_EQ(TextoFPS(59.99f), QStringLiteral("FPS....: 59"));
}

TEST(MontarUrl, PrefixesFollowTheFragmentsTheHostContains)
{
    // From the cases below: a host that contains the first or the second fragment gains one
    // segment for each, one that contains the third gains a final file segment after them, and one
    // that contains none gets only the scheme.
    const std::array<const char*, 3> f{"um.net", "dois.org", "tres."};
    struct Caso {
        const char* host;
        const char* url;
    };
    const Caso casos[] = {
        {"", "http://"},
        {"exemplo.com", "http://exemplo.com"},
        {"www.um.net", "http://www.um.net/dorodede"},
        {"pag.dois.org", "http://pag.dois.org/dorodede"},
        {"tres.um.net", "http://tres.um.net/dorodede/vank.zodu"},
        {"tres.dois.org.um.net", "http://tres.dois.org.um.net/dorodede/dorodede/vank.zodu"},
        {"WWW.UM.NET", "http://WWW.UM.NET"}, // case matters
    };
    for (const Caso& c : casos)
        EXPECT_EQ(MontarUrl(QString::fromUtf8(c.host), f), QString::fromUtf8(c.url)) << c.host;
}

TEST(MontarUrl, PageAddressesWithTheConfiguredFragments)
{
    // With an empty host only the scheme remains, and the page path follows it directly.
    EXPECT_EQ(MontarUrl(QString()) + kPaginaInstrucoes, QStringLiteral("http:///orvel/instr.htm"));
    EXPECT_EQ(MontarUrl(QString::fromUtf8(kHostWebPadrao)) + kPaginaLink,
              QStringLiteral("http://www.orvel.net.br/dorodede/orvel/lnk100.htm"));
    EXPECT_EQ(MontarUrl(QStringLiteral("zodu.orvel.net.br")), QStringLiteral("http://zodu.orvel.net.br/dorodede/vank.zodu"));
}
