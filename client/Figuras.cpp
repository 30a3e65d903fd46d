/*
 * Loads the window's pictures from the compiled-in resource bundle, registering the bundle on
 * first use. Also reads the map picture from a BMP file, raising errors as exceptions.
 */
#include "Figuras.h"

#include <QFile>
#include <QImageReader>

#include <stdexcept>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this file-level helper.
static void IniciarRecursos() { Q_INIT_RESOURCE(figuras_janela); }

namespace {

QImage Recurso(const char* nome)
{
    // A function-local static, so the bundle is registered only once, on the first picture asked
    // for.
    static const bool iniciado = (IniciarRecursos(), true);
    (void)iniciado;
    return QImage(QStringLiteral(":/figuras/") + QLatin1String(nome));
}

} // namespace

QImage FiguraPele() { return Recurso("pele.bmp"); }
QImage FiguraTitulo() { return Recurso("titulo.bmp"); }
QImage FiguraBotaoPressionado() { return Recurso("botao_dw.bmp"); }
QImage FiguraBotaoSolto() { return Recurso("botao_up.bmp"); }

QImage CarregarBmp(const QString& caminho)
{
    if (!QFile::exists(caminho))
        throw std::runtime_error("Não foi possível abrir o arquivo \"" + caminho.toStdString() + "\".");
    QImageReader leitor(caminho, "BMP");
    QImage figura = leitor.read();
    if (figura.isNull())
        throw std::runtime_error("O arquivo \"" + caminho.toStdString() + "\" não é uma figura válida: " +
                                 leitor.errorString().toStdString());
    return figura;
}
