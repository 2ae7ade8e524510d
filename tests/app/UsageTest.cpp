/*
 * Checks the command line's usage handling. asksForUsage looks for --help or -h in any argument
 * after the first, which is the program's name. usageText must name each option, port and input
 * form and environment variable.
 */
#include "app/Usage.h"

#include <gtest/gtest.h>

namespace {

TEST(Usage, IsAskedForByEitherFormAnywhereAfterTheProgramsName)
{
    EXPECT_TRUE(asksForUsage({QStringLiteral("velkor"), QStringLiteral("--help")}));
    EXPECT_TRUE(asksForUsage({QStringLiteral("velkor"), QStringLiteral("--listen"), QStringLiteral("6789"), QStringLiteral("-h")}));
    EXPECT_FALSE(asksForUsage({QStringLiteral("velkor"), QStringLiteral("--listen"), QStringLiteral("6789")}));
    // The first argument is taken as the program's name, so --help standing there alone does not
    // ask for usage.
    EXPECT_FALSE(asksForUsage({QStringLiteral("--help")}));
}

TEST(Usage, ShowsEveryChoiceOfTheEnvironment)
{
    const QString usage = usageText();

    for (const char* expected : {"--listen [ADDRESS:]PORT", "VELKOR_PORT", "virtual[:space|loopback|play=FILE",
                                 "VELKOR_INPUT", "audio[:device=PCM][,pitch=HZ|auto][,file=PATH]", "VELKOR_READER",
                                 "sequence", "tolerant", "VELKOR_SIDETONE", "VELKOR_LISTEN", "VELKOR_HOME"})
        EXPECT_TRUE(usage.contains(QLatin1String(expected))) << expected;
}

} // namespace
