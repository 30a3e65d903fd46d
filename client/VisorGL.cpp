/*
 * Hosts the 3D view in a Qt GL widget. The widget asks for a 3.3 core context with a 24-bit depth
 * buffer, creates the renderer once that context exists, and frees the renderer's GL objects while
 * the context is current. Each paint sizes the viewer in device pixels, then either draws the
 * scene the callback returns or clears to the viewer's background. It then counts the frame and
 * calls AoDesenhar. Mouse presses, releases and moves are converted to device pixels and to the
 * engine's button and shift values before they reach the viewer.
 */
#include "VisorGL.h"

#include "EntradaQt.h"

#include "Scene.h"
#include "SceneViewer.h"

#ifdef ORVEL_RENDERIZADOR
#include "Renderer.h"
#endif

#include <QMouseEvent>

#include <stdexcept>
#include <string>

#ifndef ORVEL_RENDERIZADOR
namespace render {
// Until the renderer exists the view only shows the background colour.
class Renderer {
public:
    void Render(scene::Scene&, scene::SceneViewer& viewer)
    {
        const TColorVector& c = viewer.BackgroundColor();
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        viewer.FrameRendered();
    }
    void ReleaseResources() {}
};
} // namespace render
#endif

TVisorGL::TVisorGL(scene::SceneViewer* viewer, std::function<scene::Scene*()> cena, QWidget* parent)
    : QOpenGLWidget(parent), FViewer(viewer), FCena(std::move(cena))
{
    QSurfaceFormat formato = format();
    formato.setVersion(3, 3);
    formato.setProfile(QSurfaceFormat::CoreProfile);
    formato.setDepthBufferSize(24);
    setFormat(formato);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

TVisorGL::~TVisorGL() { LiberarRenderizador(); }

void TVisorGL::LiberarRenderizador()
{
    if (!FRenderizador)
        return;
    // Releasing GL objects needs the context current; without a context only the object is
    // dropped.
    if (context()) {
        makeCurrent();
        FRenderizador->ReleaseResources();
        FRenderizador.reset();
        doneCurrent();
    } else {
        FRenderizador.reset();
    }
}

void TVisorGL::initializeGL() { FRenderizador = std::make_unique<render::Renderer>(); }

void TVisorGL::resizeGL(int w, int h)
{
    if (FViewer)
        FViewer->SetSize(w, h);
}

void TVisorGL::paintGL()
{
    if (FViewer) {
        const qreal escala = devicePixelRatioF();
        // The size is also set here in device pixels; a 400 by 300 widget at ratio 2 gives 800 by
        // 600.
        FViewer->SetSize(static_cast<int>(width() * escala), static_cast<int>(height() * escala));
    }
    scene::Scene* cena = FCena ? FCena() : nullptr;
    bool desenhou = false;
    std::string erro;
    // After one failure the renderer is skipped for good, and only the background is cleared.
    if (FRenderizador && FViewer && cena && !FFalhouRenderizador) {
        try {
            FRenderizador->Render(*cena, *FViewer);
            desenhou = true;
        } catch (const std::exception& e) {
            // Shaders this context cannot build: the background from now on, told once.
            FFalhouRenderizador = true;
            erro = e.what();
        }
    }
    if (!desenhou) {
        const TColorVector c = FViewer ? FViewer->BackgroundColor() : TColorVector(0.0f, 0.0f, 0.0f, 1.0f);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ++FDesenhados;
    if (AoDesenhar)
        AoDesenhar();
    // The error is rethrown only on the failing frame, after the frame count and AoDesenhar, so
    // that frame still counts.
    if (!erro.empty())
        throw std::runtime_error(erro);
}

QPoint TVisorGL::PontoDoVisor(const QPointF& p) const
{
    const qreal escala = devicePixelRatioF();
    return QPoint(static_cast<int>(p.x() * escala), static_cast<int>(p.y() * escala));
}

void TVisorGL::mousePressEvent(QMouseEvent* e)
{
    TMouseButton botao;
    // Buttons that BotaoDeQt cannot map are ignored.
    if (!FViewer || !BotaoDeQt(e->button(), botao))
        return;
    const QPoint p = PontoDoVisor(e->position());
    FViewer->MouseDown(botao, ShiftDeQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TVisorGL::mouseReleaseEvent(QMouseEvent* e)
{
    TMouseButton botao;
    if (!FViewer || !BotaoDeQt(e->button(), botao))
        return;
    const QPoint p = PontoDoVisor(e->position());
    FViewer->MouseUp(botao, ShiftDeQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TVisorGL::mouseMoveEvent(QMouseEvent* e)
{
    if (!FViewer)
        return;
    const QPoint p = PontoDoVisor(e->position());
    FViewer->MouseMove(ShiftDeQt(e->modifiers(), e->buttons()), p.x(), p.y());
}
