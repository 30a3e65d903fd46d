// The 3D view: a GL widget that draws the manager's scene through the engine's viewer
// model and hands it the mouse (the keyboard is read application-wide).
#pragma once

#include <epoxy/gl.h>

#include <QOpenGLWidget>

#include <functional>
#include <memory>

namespace scene {
class Scene;
class SceneViewer;
} // namespace scene
namespace render {
class Renderer;
}

class TVisorGL : public QOpenGLWidget {
    Q_OBJECT
public:
    // viewer is the component the engine sees; cena gives the scene to draw (it may
    // change or be gone while the window lives).
    TVisorGL(scene::SceneViewer* viewer, std::function<scene::Scene*()> cena, QWidget* parent = nullptr);
    ~TVisorGL() override;

    scene::SceneViewer* Viewer() const { return FViewer; }
    // Called after each frame drawn.
    std::function<void()> AoDesenhar;
    // Frames drawn so far.
    long long Desenhados() const { return FDesenhados; }

    // Frees the renderer's GL objects while the context still exists.
    void LiberarRenderizador();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QPoint PontoDoVisor(const QPointF& p) const;

    scene::SceneViewer* FViewer;
    std::function<scene::Scene*()> FCena;
    std::unique_ptr<render::Renderer> FRenderizador;
    long long FDesenhados = 0;
    bool FFalhouRenderizador = false;
};
