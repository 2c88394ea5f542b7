/*
 * Tries OpenGL out on an offscreen surface, remembers the outcome for the process, and builds the
 * surface format that the probe requests too. Probe starts from a result that says nothing works
 * and returns it as soon as a step fails.
 */
#include "platform/qt/gl_environment.h"

#include "text3d/gl_functions.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace tavro {
namespace {

GlEnvironment Probe() {
    GlEnvironment environment;
    QOpenGLContext context;
    context.setFormat(ControlSurfaceFormat(0));
    if (!context.create()) return environment;
    QOffscreenSurface surface;
    // The surface takes the format the context really got, as makeCurrent needs the two to be
    // compatible.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return environment;
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    environment.renderer = name ? name : "";
    environment.contextWorks = true;
    environment.softwareRenderer = IsSoftwareRenderer(environment.renderer);
    context.doneCurrent();
    return environment;
}

}  // namespace

QSurfaceFormat ControlSurfaceFormat(int samples) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::DefaultRenderableType);
    format.setDepthBufferSize(24);
    format.setSamples(samples);
    // One swap per display refresh: the saver's own loop sets the pace, never a busy GPU.
    format.setSwapInterval(1);
    format.setOption(QSurfaceFormat::ResetNotification);
    return format;
}

const GlEnvironment& ProbeGlEnvironment() {
    // The static runs Probe on the first call only; a failed probe is kept as well.
    static const GlEnvironment environment = Probe();
    return environment;
}

}  // namespace tavro
