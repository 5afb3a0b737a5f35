/*
 * Fills the dialog registry with the distribution dialogs under their menu command names. Each
 * calculator dialog has its own subclass and is registered by type through addDialog. The
 * random-data dialogs share TNrmRd and are registered by distribution under "TNrmRd." plus a
 * suffix; the hypergeometric one is the exception and uses its own class THypGRd.
 */
#include "gui/stats/distributions/distribution_dialog_table.h"

#include "gui/dialogs/dialog_registry.h"
#include "gui/stats/distributions/calculator_dialogs.h"
#include "gui/stats/distributions/random_data_dialogs.h"

namespace tallyra {

namespace {

template <class Dialog> void addDialog(DialogRegistry& registry, const char* command) {
    // The registered factory builds a new Dialog with the parent it is given each time it is
    // invoked.
    registry.add(command, [](QWidget* parent) { return new Dialog(parent); });
}

void addRandomDialog(DialogRegistry& registry, const char* suffix,
                     RandomDistribution distribution) {
    // The distribution is captured by value, so each factory keeps its own. For example, suffix
    // "Beta" registers "TNrmRd.Beta", which builds TNrmRd(R::Beta, parent).
    registry.add(QString("TNrmRd.") + suffix,
                 [distribution](QWidget* parent) { return new TNrmRd(distribution, parent); });
}

} // namespace

void registerDistributionDialogs(DialogRegistry& registry) {
    addDialog<TBtDist>(registry, "TBtDist");
    addDialog<TBmDist>(registry, "TBmDist");
    addDialog<TCauDist>(registry, "TCauDist");
    addDialog<TChiDist>(registry, "TChiDist");
    addDialog<TExpDist>(registry, "TExpDist");
    addDialog<TFDist>(registry, "TFDist");
    addDialog<TGmDist>(registry, "TGmDist");
    addDialog<TGeoDist>(registry, "TGeoDist");
    addDialog<TNrmDist>(registry, "TNrmDist");
    addDialog<TPsDist>(registry, "TPsDist");
    addDialog<TtDist>(registry, "TtDist");
    addDialog<TWbDist>(registry, "TWbDist");

    using R = RandomDistribution;
    addRandomDialog(registry, "Beta", R::Beta);
    addRandomDialog(registry, "Binomial", R::Binomial);
    addRandomDialog(registry, "ChiSquared", R::ChiSquared);
    addRandomDialog(registry, "Exponential", R::Exponential);
    addRandomDialog(registry, "F", R::F);
    addRandomDialog(registry, "Gamma", R::Gamma);
    addRandomDialog(registry, "Geometric", R::Geometric);
    // Hypergeometric is registered under its own class name and not as a TNrmRd suffix, because
    // its dialog is THypGRd.
    addDialog<THypGRd>(registry, "THypGRd");
    addRandomDialog(registry, "LogNormal", R::LogNormal);
    addRandomDialog(registry, "NegativeBinomial", R::NegativeBinomial);
    addRandomDialog(registry, "Normal", R::Normal);
    addRandomDialog(registry, "Poisson", R::Poisson);
    addRandomDialog(registry, "Rayleigh", R::Rayleigh);
    addRandomDialog(registry, "T", R::T);
    addRandomDialog(registry, "Uniform", R::Uniform);
    addRandomDialog(registry, "UniformDiscrete", R::UniformDiscrete);
    addRandomDialog(registry, "Weibull", R::Weibull);
}

} // namespace tallyra
