// GoogleTest with a Qt application around the tests. Logic tests run on the offscreen
// platform; window tests use the display they are given (Xvfb).
#include "Aplicacao.h"

#include <gtest/gtest.h>

#include <QSurfaceFormat>

int main(int argc, char** argv)
{
#ifdef ORVEL_PLATAFORMA_OFFSCREEN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    ::testing::InitGoogleTest(&argc, argv);
    QSurfaceFormat formato;
    formato.setVersion(3, 3);
    formato.setProfile(QSurfaceFormat::CoreProfile);
    formato.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(formato);
    TAplicacao app(argc, argv);
    return RUN_ALL_TESTS();
}
