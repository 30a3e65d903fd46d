// orvel [--script FILE]: the game. With a script the window is driven by it (see
// Roteiro.h) and errors are printed instead of shown in boxes.
#include "Aplicacao.h"
#include "Roteiro.h"
#include "Unit1.h"

#include "AssimpReaders.h"
#include "Actor.h"
#include "FreeForm.h"

#include <QFile>
#include <QSurfaceFormat>
#include <QTextStream>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    // The default format is set before the application and the form are built, so GL surfaces
    // created afterwards ask for a 3.3 core context with a 24-bit depth buffer.
    QSurfaceFormat formato;
    formato.setVersion(3, 3);
    formato.setProfile(QSurfaceFormat::CoreProfile);
    formato.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(formato);

    TAplicacao app(argc, argv);
    scene::RegisterAssimpReaders(scene::MeshReaderRegistry::Instance(), scene::ActorReaderRegistry::Instance());

    QStringList roteiro;
    bool comRoteiro = false;
    const QStringList args = QCoreApplication::arguments();
    // Only "--script FILE" is accepted: any other argument, or "--script" with nothing after it,
    // prints the usage and exits with 2, and an unreadable script exits with 1.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--script" && i + 1 < args.size()) {
            QFile f(args[++i]);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                std::fprintf(stderr, "orvel: não foi possível abrir o roteiro %s\n", qPrintable(args[i]));
                return 1;
            }
            // The script is kept as lines split on '\n', so a final newline leaves an empty last
            // line.
            roteiro = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            comRoteiro = true;
        } else {
            std::fprintf(stderr, "uso: orvel [--script ROTEIRO]\n");
            return 2;
        }
    }
    if (comRoteiro)
        DefinirMostrarExcecao([](const QString& m) { std::fprintf(stderr, "error %s\n", qPrintable(m)); });

    auto* Form1 = new TForm1;
    Form1->show();
    std::unique_ptr<TRoteiro> script;
    if (comRoteiro) {
        script = std::make_unique<TRoteiro>(Form1, roteiro);
        script->Iniciar();
    }
    const int saida = app.exec();
    const int falhas = script ? script->Falhas() : 0;
    // The script is destroyed before the form it was given; a nonzero exit code from the event
    // loop wins, otherwise any script failure gives 3.
    script.reset();
    delete Form1;
    return saida != 0 ? saida : (falhas ? 3 : 0);
}
