/*
 * Describes the options of each 3-D plot command once, as a CommandBinder that maps option keys to
 * fields of its options struct. That binder registers the command with its run function and also
 * turns an options struct back into a command line, so both use the same keys and defaults.
 */
#include "core/charts/plots3d_commands.h"

#include "core/command/command.h"

namespace tallyra {

namespace {

// Adds the z, y, x and first-row options that all four plots share. Only the help for z varies,
// because the bubble plot's Z is its radius.
template <class Options>
CommandBinder<Options> withColumns(CommandBinder<Options> binder, const char* zHelp) {
    binder.column("z", &Options::z, zHelp)
        .column("y", &Options::y, "the Y column")
        .column("x", &Options::x, "the X column")
        .text("first-row", &Options::firstDataRow, "the first data row");
    return binder;
}

CommandBinder<ContourOptions> contourBinder() {
    using O = ContourOptions;
    return withColumns(CommandBinder<O>("contour", "Contour Plot"), "the Z column")
        .text("style", &O::style, "bands or lines")
        .text("smoothing", &O::smoothing, "the smoothing factor, 0 to 32");
}

CommandBinder<Dot3DOptions> dot3dBinder() {
    using O = Dot3DOptions;
    return withColumns(CommandBinder<O>("dot3d", "3D Dot Plot"), "the Z column")
        .flag("options", &O::options, "apply the chart options even at their defaults")
        .flag("log-x", &O::logX, "logarithmic bottom axis")
        .text("base-x", &O::baseX, "its base")
        .flag("log-y", &O::logY, "logarithmic left axis")
        .text("base-y", &O::baseY, "its base")
        .flag("overlay", &O::overlay, "overlay on another chart")
        .text("target", &O::target, "the caption of the chart to overlay on")
        .flag("marks", &O::marks, "value marks")
        .flag("animation", &O::animation, "animate the series");
}

CommandBinder<SurfaceOptions> surfaceBinder() {
    return withColumns(CommandBinder<SurfaceOptions>("surface", "3D Surface Plot"),
                       "the Z column");
}

CommandBinder<BubbleOptions> bubbleBinder() {
    return withColumns(CommandBinder<BubbleOptions>("bubble", "Bubble"), "the radius column");
}

} // namespace

// CommandRegistry::add throws Error for a name that is already registered, so calling this twice
// on one registry fails at "contour".
void registerPlot3DCommands(CommandRegistry& registry) {
    registry.add(contourBinder().build(runContourPlot));
    registry.add(dot3dBinder().build(runDot3DPlot));
    registry.add(surfaceBinder().build(runSurfacePlot));
    registry.add(bubbleBinder().build(runBubblePlot));
}

// A fresh binder is built on each call, so the line it writes uses exactly the keys registered
// above.
CommandLine toCommandLine(const ContourOptions& options) {
    return contourBinder().toCommandLine(options);
}
CommandLine toCommandLine(const Dot3DOptions& options) {
    return dot3dBinder().toCommandLine(options);
}
CommandLine toCommandLine(const SurfaceOptions& options) {
    return surfaceBinder().toCommandLine(options);
}
CommandLine toCommandLine(const BubbleOptions& options) {
    return bubbleBinder().toCommandLine(options);
}

} // namespace tallyra
